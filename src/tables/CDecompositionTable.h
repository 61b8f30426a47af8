#pragma once
// Which equipment item types can be extracted (DecompositionInfo.bin).
#include <cstddef>
#include <cstdint>

#include "tables/KeyedRecordTable.h"

struct DecompositionInfoRecord {
    int32_t m_ItemType = 0;
};

class CDecompositionTable : public KeyedRecordTable<DecompositionInfoRecord> {
public:
    static constexpr size_t kRecordSize = 96;

    // False for a null path or a file that cannot be read.
    bool Load(const char* path);
    void AddRecord(const uint8_t* record, size_t size);
};
