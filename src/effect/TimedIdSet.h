#pragma once
// A bounded set of entity ids, each stamped with the millisecond clock of its last touch; ids older
// than the expiry go when the set is expired. Every operation holds the set's own lock.
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>

class TimedIdSet {
public:
    static constexpr size_t kMaxIds = 100;
    static constexpr uint32_t kDefaultExpiryMs = 40000;

    explicit TimedIdSet(uint32_t expiryMs = kDefaultExpiryMs) : m_ExpiryMs(expiryMs) {}
    ~TimedIdSet() { Clear(); }
    TimedIdSet(const TimedIdSet&) = delete;
    TimedIdSet& operator=(const TimedIdSet&) = delete;

    // A held id gets the current time; a new one is added while fewer than kMaxIds are held.
    bool Touch(uint32_t id);
    bool Contains(uint32_t id) const;
    // Removes every id whose age exceeds the expiry.
    void Expire();
    void Clear();
    size_t Size() const;

private:
    mutable std::mutex m_Lock;
    std::map<uint32_t, uint32_t> m_Stamps;
    uint32_t m_ExpiryMs;
};
