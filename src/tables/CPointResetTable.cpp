/*
 * Loads the four point reset files and answers lookups on them. Load reads them in a fixed order
 * and stops at the first that fails, so the lookups may then work on partly filled maps. Each
 * lookup gives 0 when it finds nothing, which lets GetResetValue add and subtract the results
 * without further checks.
 */
#include "tables/CPointResetTable.h"

#include <string>

#include "tables/CBinTableReader.h"
#include "tables/RecordView.h"

CPointResetTable::CPointResetTable() = default;
CPointResetTable::~CPointResetTable() = default;

int CPointResetTable::Load(const char* folder) {
    if (!folder) return 0;
    const std::string base = folder;
    {
        CBinTableReader reader(kItemRecordSize);
        if (!reader.Load((base + "\\InitItem.bin").c_str())) return 0;
        for (const TableRecord rec : reader.Records()) {
            RecordView v(rec.data(), rec.size());
            // Records whose first field is not 0 are left out.
            if (v.U32(0) != 0) continue;
            // Emplace keeps the first value of a repeated item type; the two maps below treat
            // their keys the same way.
            m_ItemValues.emplace(v.U32(8), v.I32(24));
        }
    }
    {
        CBinTableReader reader(kLimitStatusRecordSize);
        if (!reader.Load((base + "\\InitLimitStatus.bin").c_str())) return 0;
        for (const TableRecord rec : reader.Records()) {
            RecordView v(rec.data(), rec.size());
            InitLimitStatusRecord r;
            r.key = v.I32(0);
            // The four columns at offsets 4, 8, 12 and 16 must stay in the order of
            // kDeductedAttributes, since GetResetValue passes its index there as the column.
            for (size_t k = 0; k < r.deduction.size(); ++k) r.deduction[k] = v.I32(4 + 4 * k);
            m_LimitStatus.emplace(r.key, r);
        }
    }
    {
        CBinTableReader reader(kOptionRecordSize);
        if (!reader.Load((base + "\\InitOption.bin").c_str())) return 0;
        for (const TableRecord rec : reader.Records()) {
            RecordView v(rec.data(), rec.size());
            InitOptionRow row;
            row.optionId = v.I32(4);
            // Entry 159 is at 8 + 4 * 159 = 644, so the row ends exactly at the record size of
            // 648.
            for (size_t k = 0; k < row.values.size(); ++k) row.values[k] = v.I32(8 + 4 * k);
            m_OptionValues.emplace(row.optionId, row);
        }
    }
    CBinTableReader reader(kCreateRecordSize);
    if (!reader.Load((base + "\\InitCreate.bin").c_str())) return 0;
    for (const TableRecord rec : reader.Records()) {
        RecordView v(rec.data(), rec.size());
        // Each record adds one pair to both lists, so equal indexes in A and B come from the same
        // record, and duplicates are kept.
        m_CreatePairsA.emplace_back(v.I32(4), v.I32(8));
        m_CreatePairsB.emplace_back(v.I32(12), v.I32(16));
    }
    return 1;
}

int32_t CPointResetTable::GetOptionValue(int32_t optionId, int32_t value) const {
    // A row holds entries 0 to 159; 160 would read past it.
    if (value < 1 || value >= InitOptionRow::kEntries) return 0;
    auto it = m_OptionValues.find(optionId);
    return it == m_OptionValues.end() ? 0 : it->second.values[static_cast<size_t>(value)];
}

int32_t CPointResetTable::BaseValue(uint32_t itemType) const {
    auto it = m_ItemValues.find(itemType);
    return it == m_ItemValues.end() ? 0 : it->second;
}

// The attribute's value is the key itself, so a value without an exact record deducts nothing;
// there is no rounding to a nearby one.
int32_t CPointResetTable::Deduction(int32_t attributeValue, size_t column) const {
    auto it = m_LimitStatus.find(attributeValue);
    if (it == m_LimitStatus.end() || column >= it->second.deduction.size()) return 0;
    return it->second.deduction[column];
}
