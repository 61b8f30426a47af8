/*
 * Feeds the RecipeList.bin records through AddRecord into the keyed base table, with the craft
 * type as key.
 */
#include "tables/CRecipeListTable.h"

#include "tables/CBinTableReader.h"
#include "tables/RecordView.h"

bool CRecipeListTable::Load(const char* path) {
    if (!path) return false;
    CBinTableReader reader(kRecordSize);
    if (reader.LoadModeVariant(path))
        for (const auto& rec : reader.Records()) AddRecord(rec.data(), rec.size());
    return true;
}

void CRecipeListTable::AddRecord(const uint8_t* record, size_t size) {
    if (size < kRecordSize) return;
    RecordView v(record, size);
    RecipeListRecord r;
    r.m_CraftType = v.I32(4);
    // Entries are 8-byte pairs from offset 8; the last, entry 20, fills bytes 168 to 175 and so
    // ends the record.
    for (size_t n = 0; n < r.m_Entries.size(); ++n) r.m_Entries[n] = {v.I32(8 + 8 * n), v.I32(12 + 8 * n)};
    Insert(r.m_CraftType, r);
}
