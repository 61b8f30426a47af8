/*
 * Reads the style shop's records into rows, split into a map of keyed rows and a list of common
 * ones, and answers lookups of names, prices and values. Load has to run first; it sorts each
 * group by order number, so a row index is a position in that order. Lookups by key and index go
 * through FindRow, and a miss comes back as 0, an empty string or an order of -1. Race values also
 * need the entity scripts, which turn a type word into a column.
 */
#include "tables/CStyleTable.h"

#include <algorithm>

#include "tables/CBinTableReader.h"
#include "tables/CEntityScriptTable.h"
#include "tables/RecordView.h"

CStyleTable* g_pStyleTable = nullptr;

namespace {

// Style.bin keeps the two dekan columns (index 14, 15) right after dan, before giant.
constexpr std::array<int, 16> kRaceSexColumn = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 8, 9};

// Kinds 151 and 152 pass here but have no column in PartColumn, so they get a row's price while
// their part value is 0.
bool IsStylePartKind(int32_t kind) {
    return (kind >= 66 && kind <= 68) || kind == 93 || (kind >= 121 && kind <= 123) ||
           (kind >= 148 && kind <= 152);
}

// The part-value column of a kind, -1 for kinds without one.
int PartColumn(int32_t kind) {
    switch (kind) {
        case 66:
            return 0;
        case 67:
            return 1;
        case 68:
            return 2;
        case 93:
            return 3;
        case 121:
            return 4;
        case 122:
            return 5;
        case 123:
            return 6;
        case 148:
            return 7;
        // These two kinds share the last of the nine part values.
        case 149:
        case 150:
            return 8;
        default:
            return -1;
    }
}

void SortByOrder(std::vector<StyleRow>& rows) {
    std::sort(rows.begin(), rows.end(),
              [](const StyleRow& a, const StyleRow& b) { return a.order < b.order; });
}

}  // namespace

CStyleTable::CStyleTable(const CEntityScriptTable* scripts) : m_Scripts(scripts) {
    g_pStyleTable = this;
}

CStyleTable::~CStyleTable() {
    // A newer table may have taken over the global, and its pointer has to survive this one's end.
    if (g_pStyleTable == this) g_pStyleTable = nullptr;
}

bool CStyleTable::Load(const char* path) {
    // Cleared before the path is checked, so a failed load leaves an empty table, not the old
    // rows.
    m_CommonRows.clear();
    m_StyleRows.clear();
    m_KeyedRowCount = 0;
    m_CommonRowCount = 0;
    CBinTableReader reader(kRecordSize);
    if (!path || !reader.LoadDirect(path)) return false;
    for (const TableRecord rec : reader.Records()) {
        RecordView v(rec.data(), rec.size());
        StyleRow row;
        row.skip = v.U8(0);
        if (row.skip) continue;
        row.order = v.I32(4);
        row.text1 = v.Text(8, kTextSize);
        row.name = v.Text(58, kTextSize);
        row.styleKey = v.U32(108);
        row.price = v.I32(112);
        // The race values fill bytes 116 to 179 and the part values 180 to 215, which ends exactly
        // at the record size.
        for (size_t i = 0; i < row.raceValues.size(); ++i) row.raceValues[i] = v.I32(116 + 4 * i);
        for (size_t i = 0; i < row.partValues.size(); ++i) row.partValues[i] = v.I32(180 + 4 * i);
        if (row.styleKey != 0) {
            m_StyleRows[row.styleKey].push_back(std::move(row));
            ++m_KeyedRowCount;
        } else {
            m_CommonRows.push_back(std::move(row));
            ++m_CommonRowCount;
        }
    }
    // Rows with equal order numbers may land either way round, because std::sort is not stable.
    SortByOrder(m_CommonRows);
    for (auto& [key, rows] : m_StyleRows) SortByOrder(rows);
    return true;
}

int32_t CStyleTable::GetRowCount(int32_t key) {
    // The limit is the number of keys, not the highest key. With styles 1 and 2 loaded, key 2
    // gives -1 until a call for key 0 adds an empty entry and raises the count to 3.
    if (key > GetStyleCount() - 1) return -1;
    return static_cast<int32_t>(m_StyleRows[static_cast<uint32_t>(key)].size());
}

const StyleRow* CStyleTable::FindRow(int32_t key, int32_t index) const {
    // Unlike operator[], find adds no entry for an unknown key. The returned pointer holds until
    // the next Load, since adding keys to the map moves no rows.
    auto it = m_StyleRows.find(static_cast<uint32_t>(key));
    if (it == m_StyleRows.end() || index < 0 || static_cast<size_t>(index) >= it->second.size())
        return nullptr;
    return &it->second[static_cast<size_t>(index)];
}

void CStyleTable::GetRow(int32_t key, int32_t index, StyleRow& out) const {
    out = StyleRow{};
    if (const StyleRow* row = FindRow(key, index))
        out = *row;
    else
        out.order = -1;
}

std::string CStyleTable::GetRowName(int32_t key, int32_t index) const {
    const StyleRow* row = FindRow(key, index);
    return row ? row->name : std::string();
}

int64_t CStyleTable::GetRowPrice(int32_t key, int32_t index) const {
    const StyleRow* row = FindRow(key, index);
    return row ? row->price : 0;
}

int64_t CStyleTable::GetPartPrice(int32_t partKind, int32_t key, int32_t index) const {
    // The kind only decides whether there is a price; the accepted kinds all cost the row's single
    // price.
    if (!m_Scripts || !IsStylePartKind(partKind)) return 0;
    return GetRowPrice(key, index);
}

int32_t CStyleTable::GetPartValue(int32_t partKind, int32_t key, int32_t index) const {
    if (!m_Scripts || !IsStylePartKind(partKind)) return 0;
    const StyleRow* row = FindRow(key, index);
    const int column = PartColumn(partKind);
    if (!row || column < 0) return 0;
    return row->partValues[static_cast<size_t>(column)];
}

int CStyleTable::RaceColumn(uint32_t typeWord) const {
    if (!m_Scripts) return -1;
    // The cast gives null both for a null script and for one that is not a player's.
    const auto* player = dynamic_cast<const PlayerScript*>(m_Scripts->FindScript(typeWord));
    if (!player) return -1;
    const int index = GetRaceSexIndex(player->m_ModelCode);
    // Converts to the file's column order: index 8 reads column 10, and index 14 reads column 8.
    return index < 0 ? -1 : kRaceSexColumn[static_cast<size_t>(index)];
}

int32_t CStyleTable::GetRaceValue(uint32_t typeWord, int32_t key, int32_t index) const {
    const StyleRow* row = FindRow(key, index);
    // Without a row the column stays -1, which also keeps the next line from using the null row.
    const int column = row ? RaceColumn(typeWord) : -1;
    return column < 0 ? 0 : row->raceValues[static_cast<size_t>(column)];
}

int32_t CStyleTable::GetCommonRaceValue(uint32_t typeWord, int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_CommonRows.size()) return 0;
    const int column = RaceColumn(typeWord);
    return column < 0 ? 0 : m_CommonRows[static_cast<size_t>(index)].raceValues[static_cast<size_t>(column)];
}

int64_t CStyleTable::GetCommonRowPrice(int32_t index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_CommonRows.size()) return 0;
    return m_CommonRows[static_cast<size_t>(index)].price;
}

std::string CStyleTable::GetStyleName(int32_t index) const {
    // The index counts common rows, not style keys.
    if (index < 0 || static_cast<size_t>(index) >= m_CommonRows.size()) return {};
    return m_CommonRows[static_cast<size_t>(index)].name;
}

bool CStyleTable::FindFlatRow(int32_t flat, int32_t& key, int32_t& row) const {
    key = 0;
    row = 0;
    if (flat < 0) return false;
    size_t before = 0;
    for (const auto& [k, rows] : m_StyleRows) {
        const size_t at = static_cast<size_t>(flat);
        // With 3 rows under the first key and 2 under the second, flat index 4 is row 1 of the
        // second key. Keys without rows are passed over.
        if (at < before + rows.size()) {
            key = static_cast<int32_t>(k);
            row = static_cast<int32_t>(at - before);
            return true;
        }
        before += rows.size();
    }
    return false;
}

int32_t CStyleTable::GetTabIndex(int32_t styleType) {
    switch (styleType) {
        case 1:
        case 5:
        case 6:
        case 7:
            return 0;
        case 2:
            return 1;
        case 3:
            return 2;
        case 4:
            return 3;
        default:
            return -1;
    }
}

int32_t CStyleTable::GetPartIndex(int32_t partKind) {
    const int column = PartColumn(partKind);
    // A kind without a column gives 0, the same answer as kind 66.
    return column < 0 ? 0 : column;
}
