/*
 * Keeps enchant records by item type in two forms, the raw 180 bytes and the 21 value pairs
 * decoded from them. The public getters in the header turn their argument into an entry number,
 * and Entry does the range check for all of them.
 */
#include "tables/CItemEnchantTable.h"

#include <algorithm>

#include "core/ClientLog.h"
#include "tables/CBinTableReader.h"
#include "tables/RecordView.h"

CItemEnchantTable::CItemEnchantTable() = default;
CItemEnchantTable::~CItemEnchantTable() = default;

bool CItemEnchantTable::Load(const char* path) {
    if (!path) return false;
    CBinTableReader reader(kRecordSize);
    if (reader.LoadModeVariant(path))
        for (const auto& rec : reader.Records()) AddRecord(rec.data(), rec.size());
    return true;
}

void CItemEnchantTable::AddRecord(const uint8_t* record, size_t size) {
    RecordView v(record, size);
    if (size < kRecordSize || v.U32(0) != 0) return;
    const int32_t type = v.I32(8);
    Record copy{};
    std::copy_n(record, kRecordSize, copy.begin());
    // The first record of a type wins. Returning here keeps a duplicate from overwriting the pairs
    // already decoded, so both maps describe the same record.
    if (!m_Records.emplace(type, copy).second) return;
    auto& entries = m_Entries[type];
    // Pair k starts at byte 4 + 8k: pair 1 is read from 12 and 16, pair 21 from 172 and 176,
    // ending exactly at byte 180.
    for (int k = 1; k <= kEntryCount; ++k)
        entries[k - 1] = {v.I32(4 + 8 * static_cast<size_t>(k)), v.I32(8 + 8 * static_cast<size_t>(k))};
}

const CItemEnchantTable::Record* CItemEnchantTable::FindRecord(int32_t itemType) const {
    auto it = m_Records.find(itemType);
    return it == m_Records.end() ? nullptr : &it->second;
}

const ItemEnchantEntry* CItemEnchantTable::Entry(int32_t itemType, int64_t k) const {
    auto it = m_Entries.find(itemType);
    if (it == m_Entries.end()) return nullptr;
    // k is 64-bit so that adding 17 to a large int cannot overflow. With that offset, n = 4
    // reaches entry 21, the last, and n = 5 gives null.
    if (k < 1 || k > kEntryCount) {
        ClientLogOnce("item-enchant-entry-range",
                      "item enchant: entry %lld asked for, a record has entries 1 to %d",
                      static_cast<long long>(k), kEntryCount);
        return nullptr;
    }
    return &it->second[static_cast<size_t>(k - 1)];
}
