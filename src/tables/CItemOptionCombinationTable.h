/*
 * Declares a table whose entries have one owner, a private list, and are reached through plain
 * pointers in the public maps.
 */
#pragma once
// Option combinations of the option-item composition (ItemOptionCombination.bin).
#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <vector>

class CItemScriptTable;

struct ItemOptionCombinationEntry {
    int32_t m_ItemType = 0;
    int32_t m_ItemType2 = 0;
    int32_t m_Value1 = 0;
    int32_t m_GroupKey = 0;
    int32_t m_Value2 = 0;
    int32_t m_Value3 = 0;
};

class CItemOptionCombinationTable {
public:
    static constexpr size_t kRecordSize = 32;
    using Group = std::vector<const ItemOptionCombinationEntry*>;

    CItemOptionCombinationTable(const char* dataFolder, const CItemScriptTable* scripts);
    ~CItemOptionCombinationTable();
    // A copied map would point at entries that the other table owns, so copying is ruled out.
    CItemOptionCombinationTable(const CItemOptionCombinationTable&) = delete;
    CItemOptionCombinationTable& operator=(const CItemOptionCombinationTable&) = delete;

    const Group* FindGroup(int32_t groupKey) const;
    void AddRecord(const uint8_t* record, size_t size);

    const CItemScriptTable* m_Scripts;
    std::map<int32_t, const ItemOptionCombinationEntry*> m_Entries;  // first wins
    // Each group keeps its entries in the order they were added. Adding to a group can reallocate
    // its vector, so do not hold iterators into it across AddRecord.
    std::map<int32_t, Group> m_Groups;
    Group m_Selection;  // left empty here, for the owner

private:
    // Entries stay at a fixed address for the table's lifetime, which keeps the pointers in the
    // maps and in m_Selection valid.
    std::list<std::unique_ptr<ItemOptionCombinationEntry>> m_Owned;
};
