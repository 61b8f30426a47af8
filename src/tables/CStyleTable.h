#pragma once
// Offers of the appearance (style) shop (data\Style.bin): per row a name, a price, one value per
// player race and sex and one per item part kind. Rows are grouped by style key; key 0 rows are common.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "tables/RaceSexIndex.h"

class CEntityScriptTable;

struct StyleRow {
    uint8_t skip = 0;
    int32_t order = 0;
    std::string text1;
    std::string name;
    uint32_t styleKey = 0;
    int32_t price = 0;
    std::array<int32_t, 16> raceValues{};
    std::array<int32_t, 9> partValues{};
};

class CStyleTable {
public:
    static constexpr size_t kRecordSize = 216;
    static constexpr size_t kTextSize = 50;

    explicit CStyleTable(const CEntityScriptTable* scripts);
    ~CStyleTable();
    CStyleTable(const CStyleTable&) = delete;
    CStyleTable& operator=(const CStyleTable&) = delete;

    bool Load(const char* path);

    int32_t GetStyleCount() const { return static_cast<int32_t>(m_StyleRows.size()); }
    // -1 past the last key; a key that passes but has no rows is added with none (the shop relies on it).
    int32_t GetRowCount(int32_t key);
    // Out row zeroed, then the row or an order number of -1.
    void GetRow(int32_t key, int32_t index, StyleRow& out) const;
    std::string GetRowName(int32_t key, int32_t index) const;
    int64_t GetRowPrice(int32_t key, int32_t index) const;
    int64_t GetPartPrice(int32_t partKind, int32_t key, int32_t index) const;
    int32_t GetPartValue(int32_t partKind, int32_t key, int32_t index) const;
    int32_t GetRaceValue(uint32_t typeWord, int32_t key, int32_t index) const;
    int32_t GetCommonRaceValue(uint32_t typeWord, int32_t index) const;
    int64_t GetCommonRowPrice(int32_t index) const;
    std::string GetStyleName(int32_t index) const;
    // The key and row of a flat index over all keyed rows, keys in ascending order; false past the last.
    bool FindFlatRow(int32_t flat, int32_t& key, int32_t& row) const;
    static int32_t GetTabIndex(int32_t styleType);
    static int32_t GetPartIndex(int32_t partKind);

    int32_t KeyedRowCount() const { return m_KeyedRowCount; }
    int32_t CommonRowCount() const { return m_CommonRowCount; }

private:
    const StyleRow* FindRow(int32_t key, int32_t index) const;
    int RaceColumn(uint32_t typeWord) const;

    std::map<uint32_t, std::vector<StyleRow>> m_StyleRows;
    std::vector<StyleRow> m_CommonRows;
    const CEntityScriptTable* m_Scripts;
    int32_t m_KeyedRowCount = 0;
    int32_t m_CommonRowCount = 0;
};

extern CStyleTable* g_pStyleTable;
