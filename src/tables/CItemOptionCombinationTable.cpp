/*
 * Reads 32-byte option combination records during construction and makes each accepted one
 * reachable by group key and by item type.
 */
#include "tables/CItemOptionCombinationTable.h"

#include <string>

#include "tables/CBinTableReader.h"
#include "tables/RecordView.h"

CItemOptionCombinationTable::CItemOptionCombinationTable(const char* dataFolder,
                                                         const CItemScriptTable* scripts)
    : m_Scripts(scripts) {
    CBinTableReader reader(kRecordSize);
    const std::string path = std::string(dataFolder ? dataFolder : "") + "\\ItemOptionCombination.bin";
    if (!reader.LoadModeVariant(path.c_str())) return;
    for (const auto& rec : reader.Records()) AddRecord(rec.data(), rec.size());
}

CItemOptionCombinationTable::~CItemOptionCombinationTable() = default;

const CItemOptionCombinationTable::Group* CItemOptionCombinationTable::FindGroup(int32_t groupKey) const {
    // Using find means that asking for an unknown key does not create an empty group.
    auto it = m_Groups.find(groupKey);
    return it == m_Groups.end() ? nullptr : &it->second;
}

void CItemOptionCombinationTable::AddRecord(const uint8_t* record, size_t size) {
    RecordView v(record, size);
    if (size < kRecordSize || v.U32(0) != 0) return;
    auto entry = std::make_unique<ItemOptionCombinationEntry>();
    entry->m_ItemType = v.I32(8);
    entry->m_ItemType2 = v.I32(12);
    entry->m_Value1 = v.I32(16);
    entry->m_GroupKey = v.I32(20);
    entry->m_Value2 = v.I32(24);
    entry->m_Value3 = v.I32(28);
    const ItemOptionCombinationEntry* e = entry.get();
    // The list takes ownership first; the two maps below then store plain pointers to the same
    // entry.
    m_Owned.push_back(std::move(entry));
    m_Groups[e->m_GroupKey].push_back(e);
    // Two records of item type 5 in groups 1 and 2 appear in both groups, but m_Entries[5] stays
    // with the first, because emplace does not replace.
    m_Entries.emplace(e->m_ItemType, e);
}
