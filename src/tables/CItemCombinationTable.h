#pragma once
// Item combinations of the composition windows (ItemCombination.bin).
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>

class CItemScriptTable;

struct ItemCombinationEntry {
    int32_t m_ItemType = 0;
    int32_t m_ItemType2 = 0;
    int32_t m_ItemType3 = 0;
    int32_t m_GroupKey = 0;
    int32_t m_Value1 = 0;
    int32_t m_Value2 = 0;
};

class CItemCombinationTable {
public:
    static constexpr size_t kRecordSize = 32;
    using EntryList = std::list<const ItemCombinationEntry*>;

    CItemCombinationTable(const char* dataFolder, const CItemScriptTable* scripts);
    ~CItemCombinationTable();
    CItemCombinationTable(const CItemCombinationTable&) = delete;
    CItemCombinationTable& operator=(const CItemCombinationTable&) = delete;

    void AddRecord(const uint8_t* record, size_t size);
    const ItemCombinationEntry* Find(int32_t itemType) const;

    const CItemScriptTable* m_Scripts;
    std::map<int32_t, const ItemCombinationEntry*> m_Entries;  // first wins
    std::map<int32_t, EntryList> m_ByGroup;
    std::map<int32_t, EntryList> m_Grade3ByKind;
    std::map<int32_t, EntryList> m_Grade4ByKind;

private:
    std::list<std::unique_ptr<ItemCombinationEntry>> m_Owned;
};
