/*
 * Reads fixed-size records from a table file and stores the item type of those that qualify, keyed
 * by that type.
 */
#include "tables/CDecompositionTable.h"

#include "tables/CBinTableReader.h"
#include "tables/RecordView.h"

bool CDecompositionTable::Load(const char* path) {
    if (!path) return false;
    CBinTableReader reader(kRecordSize);
    if (!reader.LoadModeVariant(path)) return false;
    for (const auto& rec : reader.Records()) AddRecord(rec.data(), rec.size());
    return true;
}

void CDecompositionTable::AddRecord(const uint8_t* record, size_t size) {
    RecordView v(record, size);
    // The size test comes first, so the leading word is not read from a short record.
    if (size < kRecordSize || v.U32(0) != 0) return;
    DecompositionInfoRecord r;
    r.m_ItemType = v.I32(8);
    Insert(r.m_ItemType, r);
}
