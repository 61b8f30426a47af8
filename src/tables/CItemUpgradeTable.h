/*
 * Declares the upgrade rule entry and its table, which adds an index by item kind to what the base
 * rule table keeps.
 */
#pragma once
// Which item can be upgraded into which (IUpgrade.bin).
#include <cstddef>
#include <cstdint>
#include <map>

#include "tables/ItemRuleTable.h"

struct ItemUpgradeEntry {
    int32_t m_ItemType = 0;
    int32_t m_ItemType2 = 0;
    int32_t m_Value1 = 0;
    int32_t m_GroupKey = 0;
    int32_t m_Value2 = 0;
};

class CItemUpgradeTable : public ItemRuleTable<ItemUpgradeEntry> {
public:
    static constexpr size_t kRecordSize = 28;

    CItemUpgradeTable(const char* dataFolder, const CItemScriptTable* scripts);
    ~CItemUpgradeTable();

    void AddRecord(const uint8_t* record, size_t size);

    // Refers to entries handed to the base class, so it must not delete them or outlive them.
    std::map<int32_t, EntryList> m_ByKind;
};

using IUpgradeTable = CItemUpgradeTable;
