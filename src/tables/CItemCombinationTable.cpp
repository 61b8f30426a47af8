/*
 * Reads 32-byte combination records during construction and passes each accepted entry to the base
 * class, which returns the item's script. Attributes of that script then decide whether the entry
 * is also listed by kind under grade 3 or grade 4.
 */
#include "tables/CItemCombinationTable.h"

#include <string>

#include "tables/CBinTableReader.h"
#include "tables/RecordView.h"

namespace {

bool IsCombinedKind(int32_t kind) {
    return (kind >= 1 && kind <= 12) || kind == 18 || (kind >= 24 && kind <= 27) ||
           (kind >= 82 && kind <= 84);
}

}  // namespace

CItemCombinationTable::CItemCombinationTable(const char* dataFolder, const CItemScriptTable* scripts)
    : ItemRuleTable(scripts) {
    CBinTableReader reader(kRecordSize);
    const std::string path = std::string(dataFolder ? dataFolder : "") + "\\ItemCombination.bin";
    if (!reader.LoadModeVariant(path.c_str())) return;
    for (const auto& rec : reader.Records()) AddRecord(rec.data(), rec.size());
}

CItemCombinationTable::~CItemCombinationTable() = default;

void CItemCombinationTable::AddRecord(const uint8_t* record, size_t size) {
    RecordView v(record, size);
    // Records whose first word is not 0 are skipped. The size test covers the furthest read, bytes
    // 28 to 31.
    if (size < kRecordSize || v.U32(0) != 0) return;
    auto entry = std::make_unique<ItemCombinationEntry>();
    entry->m_ItemType = v.I32(8);
    entry->m_ItemType2 = v.I32(12);
    entry->m_ItemType3 = v.I32(16);
    entry->m_GroupKey = v.I32(20);
    entry->m_Value1 = v.I32(24);
    entry->m_Value2 = v.I32(28);
    // Taken before the move, which leaves entry null; Keep returns the script, not the entry.
    const ItemCombinationEntry* e = entry.get();
    const CItemScript* script = Keep(std::move(entry));
    if (!script) return;
    const int32_t kind = script->GetAttribute(kItemAttrKind);
    if (!IsCombinedKind(kind)) return;
    // An item of kind 18 and grade 4 lands in m_Grade4ByKind[18]; one of grade 2 lands in neither
    // map.
    const int32_t grade = script->GetAttribute(kItemAttrGrade);
    if (grade == 3)
        m_Grade3ByKind[kind].push_back(e);
    else if (grade == 4)
        m_Grade4ByKind[kind].push_back(e);
}
