/*
 * Declares the combination entry and a table that adds two by-kind indexes to the rule table it
 * derives from.
 */
#pragma once
// Item combinations of the composition windows (ItemCombination.bin).
#include <cstddef>
#include <cstdint>
#include <map>

#include "tables/ItemRuleTable.h"

struct ItemCombinationEntry {
    int32_t m_ItemType = 0;
    int32_t m_ItemType2 = 0;
    int32_t m_ItemType3 = 0;
    int32_t m_GroupKey = 0;
    int32_t m_Value1 = 0;
    int32_t m_Value2 = 0;
};

class CItemCombinationTable : public ItemRuleTable<ItemCombinationEntry> {
public:
    static constexpr size_t kRecordSize = 32;

    CItemCombinationTable(const char* dataFolder, const CItemScriptTable* scripts);
    ~CItemCombinationTable();

    void AddRecord(const uint8_t* record, size_t size);

    // A kind without entries has no key, so look it up with find; operator[] would add an empty
    // list.
    std::map<int32_t, EntryList> m_Grade3ByKind;
    std::map<int32_t, EntryList> m_Grade4ByKind;
};

using ItemCombinationTable = CItemCombinationTable;
