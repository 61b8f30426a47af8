#pragma once
// Experience per level (Exp.bin, per table mode). Several windows each keep their own copy.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>

struct ExpEntry {
    virtual ~ExpEntry() = default;

    int32_t level = 0;
    // The record's words from byte 8 on: the 64-bit experience, then six values kept as they are.
    std::array<uint32_t, 8> words{};

    int64_t Experience() const {
        return static_cast<int64_t>(static_cast<uint64_t>(words[1]) << 32 | words[0]);
    }
};

class CExpTable {
public:
    static constexpr size_t kRecordSize = 40;

    explicit CExpTable(const char* dataFolder);
    ~CExpTable();

    void AddRecord(const uint8_t* record, size_t size);
    // The level's entry, else level 1's, else null.
    const ExpEntry* GetLevelRecord(int32_t level) const;
    void Clear();
    size_t Count() const { return m_Levels.size(); }

private:
    std::map<int32_t, std::unique_ptr<ExpEntry>> m_Levels;
};
