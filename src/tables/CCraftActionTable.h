#pragma once
// The actions of each craft type offered on the production gauge (CraftAction.bin).
#include <cstddef>
#include <cstdint>
#include <string>

#include "tables/KeyedRecordTable.h"

struct CraftActionRecord {
    int32_t m_CraftType = 0;
    int32_t m_ActionNumber = 0;  // 1 to 4
    int32_t m_IconItemType = 0;
    std::string m_Description;
};

class CCraftActionTable : public KeyedRecordTable<CraftActionRecord> {
public:
    static constexpr size_t kRecordSize = 428;

    // action number + craft type x 256, wrapping as 32-bit arithmetic does.
    static int32_t MakeKey(int32_t craftType, int32_t actionNumber);

    bool Load(const char* path);
    void AddRecord(const uint8_t* record, size_t size);
};
