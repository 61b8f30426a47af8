#pragma once
// Which item can be upgraded into which (IUpgrade.bin).
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>

class CItemScriptTable;

struct ItemUpgradeEntry {
    int32_t m_ItemType = 0;
    int32_t m_ItemType2 = 0;
    int32_t m_Value1 = 0;
    int32_t m_GroupKey = 0;
    int32_t m_Value2 = 0;
};

class CItemUpgradeTable {
public:
    static constexpr size_t kRecordSize = 28;

    CItemUpgradeTable(const char* dataFolder, const CItemScriptTable* scripts);
    ~CItemUpgradeTable();
    CItemUpgradeTable(const CItemUpgradeTable&) = delete;
    CItemUpgradeTable& operator=(const CItemUpgradeTable&) = delete;

    void AddRecord(const uint8_t* record, size_t size);
    const ItemUpgradeEntry* Find(int32_t itemType) const;

    const CItemScriptTable* m_Scripts;
    std::map<int32_t, const ItemUpgradeEntry*> m_Entries;  // first wins
    std::map<int32_t, std::list<const ItemUpgradeEntry*>> m_ByGroup;
    std::map<int32_t, std::list<const ItemUpgradeEntry*>> m_ByKind;

private:
    std::list<std::unique_ptr<ItemUpgradeEntry>> m_Owned;
};
