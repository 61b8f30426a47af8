#pragma once
// Option conversion records of the crafting system (data\ConverstionOptionInfo.bin), kept whole by key.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>

class CConversionOptionInfoTable {
public:
    static constexpr size_t kRecordSize = 124;
    using Record = std::array<uint8_t, kRecordSize>;

    CConversionOptionInfoTable() = default;
    virtual ~CConversionOptionInfoTable();

    // 0 only for a null path; per table mode.
    int Load(const char* path);
    const Record* Find(int32_t key) const;
    size_t Count() const { return m_Records.size(); }

private:
    std::map<int32_t, Record> m_Records;
};
