/*
 * Decodes 148-byte recipe records into structs and inserts them under the recipe's type.
 */
#include "tables/CItemRecipeInfoTable.h"

#include "tables/CBinTableReader.h"
#include "tables/RecordView.h"

bool CItemRecipeInfoTable::Load(const char* path) {
    if (!path) return false;
    CBinTableReader reader(kRecordSize);
    if (reader.Load(path))
        for (const auto& rec : reader.Records()) AddRecord(rec.data(), rec.size());
    return true;
}

void CItemRecipeInfoTable::AddRecord(const uint8_t* record, size_t size) {
    // The full size is required up front, which covers the furthest read, bytes 136 to 139.
    if (size < kRecordSize) return;
    RecordView v(record, size);
    ItemRecipeInfoRecord r;
    r.m_RecipeType = v.I32(0);
    r.m_ProductType = v.I32(4);
    r.m_ProcessValue1 = v.I32(8);
    r.m_ProcessValue2 = v.I32(12);
    r.m_GaugeLength = v.I32(16);
    r.m_ZoneStart = v.I32(20);
    r.m_ZoneWidth = v.I32(24);
    r.m_RecipeValue = v.I32(40);
    // Pair k starts at byte 52 + 8k, so pair 9 takes bytes 124 to 131 and ends where the field at
    // 132 begins.
    for (size_t k = 0; k < r.m_Materials.size(); ++k)
        r.m_Materials[k] = {v.I32(52 + 8 * k), v.I32(56 + 8 * k)};
    r.m_GaugeValue = v.I32(132);
    r.m_CounterLimit = v.I32(136);
    Insert(r.m_RecipeType, r);
}
