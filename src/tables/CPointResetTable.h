#pragma once
// Reset values of the skill and stat point reset's material items: a base value per item type
// (InitItem.bin), plus a value per option (InitOption.bin), minus deductions looked up from four
// attributes (InitLimitStatus.bin). InitCreate.bin is kept as two pair lists.
#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

struct InitLimitStatusRecord {
    int32_t key = 0;
    // Deductions for attributes 6, 7, 8 and 11.
    std::array<int32_t, 4> deduction{};
};

struct InitOptionRow {
    static constexpr int kEntries = 160;
    int32_t optionId = 0;
    std::array<int32_t, kEntries> values{};
};

class CPointResetTable {
public:
    static constexpr size_t kItemRecordSize = 28;
    static constexpr size_t kLimitStatusRecordSize = 20;
    static constexpr size_t kOptionRecordSize = 648;
    static constexpr size_t kCreateRecordSize = 20;
    static constexpr int kOptionCount = 85;
    static constexpr std::array<int, 4> kDeductedAttributes = {6, 7, 8, 11};

    CPointResetTable();
    ~CPointResetTable();

    // 1 when all four files were read; a failure stops at that file and keeps what came before.
    int Load(const char* folder);
    // Entry v of the option's row; 0 when v is outside 1 to 159 or the option has no row.
    int32_t GetOptionValue(int32_t optionId, int32_t value) const;

    // Item: anything with GetType(), GetOption(id) and GetAttribute(id), as the item base has.
    template <typename Item>
    int32_t GetResetValue(const Item* item) const {
        if (!item) return 0;
        int32_t v = BaseValue(static_cast<uint32_t>(item->GetType()));
        if (v == 0) return 0;
        for (int i = 0; i < kOptionCount; ++i) {
            const int32_t o = static_cast<int32_t>(item->GetOption(i));
            if (o > 0) v += GetOptionValue(i, o);
        }
        for (size_t k = 0; k < kDeductedAttributes.size(); ++k) {
            const int32_t a = static_cast<int32_t>(item->GetAttribute(kDeductedAttributes[k]));
            if (a > 0) v -= Deduction(a, k);
        }
        return v;
    }

    int32_t BaseValue(uint32_t itemType) const;
    // The deduction of column k (attributes 6, 7, 8, 11) for an attribute value, 0 when none.
    int32_t Deduction(int32_t attributeValue, size_t column) const;

    const std::vector<std::pair<int32_t, int32_t>>& CreatePairsA() const { return m_CreatePairsA; }
    const std::vector<std::pair<int32_t, int32_t>>& CreatePairsB() const { return m_CreatePairsB; }

private:
    std::map<uint32_t, int32_t> m_ItemValues;
    std::map<int32_t, InitLimitStatusRecord> m_LimitStatus;
    std::map<int32_t, InitOptionRow> m_OptionValues;
    std::vector<std::pair<int32_t, int32_t>> m_CreatePairsA;
    std::vector<std::pair<int32_t, int32_t>> m_CreatePairsB;
};

using CPointInitTable = CPointResetTable;
