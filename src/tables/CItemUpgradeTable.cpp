/*
 * Reads upgrade rules from IUpgrade.bin, hands each entry to the base class through Keep, and
 * indexes some of them by the kind of their item.
 */
#include "tables/CItemUpgradeTable.h"

#include <string>

#include "tables/CBinTableReader.h"
#include "tables/RecordView.h"

CItemUpgradeTable::CItemUpgradeTable(const char* dataFolder, const CItemScriptTable* scripts)
    : ItemRuleTable(scripts) {
    CBinTableReader reader(kRecordSize);
    const std::string path = std::string(dataFolder ? dataFolder : "") + "\\IUpgrade.bin";
    if (!reader.LoadModeVariant(path.c_str())) return;
    for (const auto& rec : reader.Records()) AddRecord(rec.data(), rec.size());
}

CItemUpgradeTable::~CItemUpgradeTable() = default;

void CItemUpgradeTable::AddRecord(const uint8_t* record, size_t size) {
    RecordView v(record, size);
    // Records whose first field is not 0 are skipped, as are short ones.
    if (size < kRecordSize || v.U32(0) != 0) return;
    auto entry = std::make_unique<ItemUpgradeEntry>();
    entry->m_ItemType = v.I32(8);
    entry->m_ItemType2 = v.I32(12);
    entry->m_Value1 = v.I32(16);
    entry->m_Value2 = v.I32(20);
    entry->m_GroupKey = v.I32(24);
    // Taken before the move, because entry is empty once Keep has it.
    const ItemUpgradeEntry* e = entry.get();
    const CItemScript* script = Keep(std::move(entry));
    if (!script) return;
    const int32_t kind = script->GetAttribute(kItemAttrKind);
    // The index takes only grade 11 items of kinds 1 to 12 or 18.
    if (((kind >= 1 && kind <= 12) || kind == 18) && script->GetAttribute(kItemAttrGrade) == 11)
        m_ByKind[kind].push_back(e);
}
