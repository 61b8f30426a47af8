#pragma once
// The enchant windows' layouts (the stat and rank pages of window 38) and the fee table ItemEnchant.bin,
// written field by field.
#include <cstdint>
#include <initializer_list>
#include <string>

#include "fixtures/TableWriter.h"

namespace testsupport {

struct EnchantGeometry {
    static constexpr int kWidth = 300, kHeight = 260;
    // Where the windows stand: left of the bag. A panel lies under each, a frame under every cell (the
    // composition windows' pictures).
    static constexpr int kX = 100, kY = 150;
    static constexpr int kEnchantButtonX = 60, kEnchantButtonY = 230;
    // Cell c of a page: four to a row.
    static constexpr int CellX(int c) { return 10 + (c % 4) * 70; }
    static constexpr int CellY(int c) { return 30 + (c / 4) * 60; }
};

// "Enchant_Stat.ui" (29 controls), "Enchant_Rank.ui" (23 controls) and the level-down window's
// "Enchant.ui" (10 controls) and the enchant point window's "07_Enchant_S.ui" (6 controls) under the
// folder's UI folder.
void WriteEnchantLayouts(const std::string& folder);

// One ItemEnchant.bin record (180 bytes): kept only with a first word of 0, found by the type at 8. Every
// fee entry is 8 bytes {unused word, signed fee}: rank t at 4 + 8t, strength n at 76 + 8n, dexterity n at
// 108 + 8n, intelligence n at 140 + 8n.
class ItemEnchantRecord {
public:
    explicit ItemEnchantRecord(uint32_t itemType) : m_Record(180) { m_Record.U32(8, itemType); }
    ItemEnchantRecord& Skipped() {
        m_Record.U32(0, 1);
        return *this;
    }
    ItemEnchantRecord& RankFee(int t, int32_t fee) { return Fee(4 + 8 * t, fee); }
    ItemEnchantRecord& StrengthFee(int n, int32_t fee) { return Fee(76 + 8 * n, fee); }
    ItemEnchantRecord& DexterityFee(int n, int32_t fee) { return Fee(108 + 8 * n, fee); }
    ItemEnchantRecord& IntelligenceFee(int n, int32_t fee) { return Fee(140 + 8 * n, fee); }
    const TableRecordBuilder& Record() const { return m_Record; }

private:
    ItemEnchantRecord& Fee(int entry, int32_t fee) {
        m_Record.U32(static_cast<size_t>(entry), 0xA5A5A5A5u).I32(static_cast<size_t>(entry) + 4, fee);
        return *this;
    }
    TableRecordBuilder m_Record;
};

// Writes "data/ItemEnchant.bin" under the folder.
void WriteItemEnchantTable(const std::string& folder,
                           const std::initializer_list<ItemEnchantRecord>& records);

}  // namespace testsupport
