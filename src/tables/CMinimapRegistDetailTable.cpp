/*
 * Loads minimap detail records into a map keyed by their first number. Records too short to read
 * in full are dropped, and a failed load leaves the table empty.
 */
#include "tables/CMinimapRegistDetailTable.h"

#include "tables/CBinTableReader.h"
#include "tables/RecordView.h"

CMinimapRegistDetailTable::CMinimapRegistDetailTable(const char* dataFolder) {
    const std::string folder = dataFolder ? dataFolder : "";
    CBinTableReader reader(kRecordSize);
    if (!reader.LoadDirect((folder + "\\MinimapRegistDetail.bin").c_str())) return;
    for (const TableRecord rec : reader.Records()) AddRecord(rec.data(), rec.size());
}

CMinimapRegistDetailTable::~CMinimapRegistDetailTable() = default;

void CMinimapRegistDetailTable::AddRecord(const uint8_t* record, size_t size) {
    RecordView v(record, size);
    MinimapRegistDetailEntry e;
    // The five numbers sit at offsets 0, 4, 8, 12 and 16, and the text begins at 20.
    for (size_t i = 0; i < e.values.size(); ++i) e.values[i] = v.I32(4 * i);
    e.text = v.Text(20, kTextSize);
    if (!v.Ok()) return;
    // When a key repeats, emplace keeps the earlier record.
    m_Entries.emplace(e.values[0], std::move(e));
}

const MinimapRegistDetailEntry* CMinimapRegistDetailTable::Find(int32_t key) const {
    auto it = m_Entries.find(key);
    return it == m_Entries.end() ? nullptr : &it->second;
}
