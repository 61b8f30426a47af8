/*
 * Reads damage rates per key from PlayerClassDamage.bin. Each record yields thirteen rates stored
 * by id plus two separate ones, and the getters return 0 when the key has no record.
 */
#include "tables/CPlayerClassDamageTable.h"

#include <string>

#include "tables/CBinTableReader.h"
#include "tables/RecordView.h"

CPlayerClassDamageTable::CPlayerClassDamageTable(const char* dataFolder) {
    CBinTableReader reader(kRecordSize);
    const std::string path = std::string(dataFolder ? dataFolder : "") + "\\PlayerClassDamage.bin";
    if (!reader.ReadFile(path.c_str(), -1)) return;
    for (const auto& rec : reader.Records()) AddRecord(rec.data(), rec.size());
}

void CPlayerClassDamageTable::AddRecord(const uint8_t* record, size_t size) {
    if (size < kRecordSize) return;
    RecordView v(record, size);
    ClassDamageRates rates;
    // Ids 1 to 5 lie in order at offsets 4, 6, 8, 10 and 12.
    for (int32_t id = 1; id <= 5; ++id) rates.m_Rates[id] = v.U16(4 + 2 * static_cast<size_t>(id - 1));
    // The rates after the first five are stored in this id order.
    constexpr int32_t kLaterIds[] = {8, 7, 6, 11, 12, 9, 10, 18};
    // The position in the list gives the offset and the value gives the id: position 0 puts offset
    // 14 under id 8, and position 7 puts offset 28 under id 18. Reordering the list would assign
    // rates to the wrong ids.
    for (size_t k = 0; k < std::size(kLaterIds); ++k) rates.m_Rates[kLaterIds[k]] = v.U16(14 + 2 * k);
    rates.m_RateA = v.U16(30);
    rates.m_RateB = v.U16(32);
    // Assignment replaces an earlier record with the same key.
    m_Records[v.I32(0)] = std::move(rates);
}

const ClassDamageRates* CPlayerClassDamageTable::Find(int32_t key) const {
    auto it = m_Records.find(key);
    return it == m_Records.end() ? nullptr : &it->second;
}

uint16_t CPlayerClassDamageTable::GetRateA(int32_t key) const {
    const ClassDamageRates* r = Find(key);
    return r ? r->m_RateA : 0;
}

uint16_t CPlayerClassDamageTable::GetRateB(int32_t key) const {
    const ClassDamageRates* r = Find(key);
    return r ? r->m_RateB : 0;
}

// A result of 0 can mean either no record or a stored rate of 0.
uint16_t CPlayerClassDamageTable::GetAttr18Rate(int32_t key) const {
    const ClassDamageRates* r = Find(key);
    if (!r) return 0;
    auto it = r->m_Rates.find(18);
    return it == r->m_Rates.end() ? 0 : it->second;
}
