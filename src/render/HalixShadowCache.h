#pragma once
// Receiver grids of static casters kept by id, so their terrain heights are read once. Records are
// shared with the shadow lists that draw them, so a flush never leaves a list pointing at nothing.
#include <map>
#include <memory>

class Halix3DClass;
struct HalixShadowReceiver;

class HalixShadowCache {
public:
    static constexpr int kFlushBytes = 0x80000;

    explicit HalixShadowCache(Halix3DClass* owner) : m_Owner(owner) {}

    // The record of id; an unknown id with more than kFlushBytes held empties the cache first.
    std::shared_ptr<HalixShadowReceiver> Find(int id);
    // Stores the record under a new id and returns it (the first is 2).
    int Add(std::shared_ptr<HalixShadowReceiver> record);
    void Clear();

    int GetTotalBytes() const { return m_TotalBytes; }
    void SetTotalBytesForTesting(int bytes) { m_TotalBytes = bytes; }
    size_t GetCount() const { return m_Records.size(); }

private:
    [[maybe_unused]] Halix3DClass* m_Owner;
    std::map<int, std::shared_ptr<HalixShadowReceiver>> m_Records;
    int m_NextId = 1;
    int m_TotalBytes = 0;
};
