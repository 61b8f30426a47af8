/*
 * Loads experience entries into a map by level and looks them up, falling back to level 1. After a
 * failed load the map is empty.
 */
#include "tables/CExpTable.h"

#include <string>

#include "tables/CBinTableReader.h"
#include "tables/RecordView.h"

CExpTable::CExpTable(const char* dataFolder) {
    const std::string folder = dataFolder ? dataFolder : "";
    CBinTableReader reader(kRecordSize);
    if (!reader.LoadModeVariant((folder + "\\Exp.bin").c_str())) return;
    for (const TableRecord rec : reader.Records()) AddRecord(rec.data(), rec.size());
}

CExpTable::~CExpTable() {
    Clear();
}

void CExpTable::AddRecord(const uint8_t* record, size_t size) {
    RecordView v(record, size);
    auto e = std::make_unique<ExpEntry>();
    e->level = v.I16(0);
    // The words are read from byte 8 on: index 0 at 8 and index 7 at 36, ending at the 40-byte
    // record size.
    for (size_t i = 0; i < e->words.size(); ++i) e->words[i] = v.U32(8 + 4 * i);
    if (!v.Ok()) return;
    // A later record of a level replaces the earlier one.
    m_Levels[e->level] = std::move(e);
}

const ExpEntry* CExpTable::GetLevelRecord(int32_t level) const {
    auto it = m_Levels.find(level);
    if (it == m_Levels.end()) it = m_Levels.find(1);
    return it == m_Levels.end() ? nullptr : it->second.get();
}

void CExpTable::Clear() {
    m_Levels.clear();
}
