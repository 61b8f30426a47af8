/*
 * Checks which item kinds a player's race may use, first over the whole kind-by-race matrix and
 * then for inputs outside it. A kind becomes a row, a type word becomes a column, and IsAllowed is
 * compared with the character where they cross. If either lookup gives -1, the answer is a
 * refusal.
 */
#include <gtest/gtest.h>

#include "tables/CClassItemRestriction.h"

TEST(RaceRestriction, TheWholeMatrix) {
    // Rows in order of the kinds they stand for; race bits in column order.
    const int32_t kinds[13] = {1, 2, 3, 4, 5, 7, 11, 12, 6, 8, 9, 10, 18};
    // The columns don't follow bit value: 0x400 is column 1 and 0x200 is column 2.
    const uint32_t races[8] = {0x100, 0x400, 0x200, 0x800, 0x1000, 0x4000, 0x2000, 0x8000};
    const char* expected[13] = {"11111111", "11111111", "10101000", "10001000", "00001000",
                                "00001000", "01000100", "01000100", "00010000", "00000001",
                                "00100010", "00100010", "10100000"};
    const auto& r = CClassItemRestriction::Instance();
    for (int row = 0; row < 13; ++row) {
        EXPECT_EQ(CClassItemRestriction::GetItemKindRow(kinds[row]), row);
        for (int col = 0; col < 8; ++col) {
            for (uint32_t sex : {0u, 0x80u}) {
                // Neither sex nor the low bits 0x05 may change the column.
                const uint32_t word = 0x30000 | races[col] | sex | 0x05;
                EXPECT_EQ(CClassItemRestriction::GetRaceColumn(word), col);
                EXPECT_EQ(r.IsAllowed(kinds[row], word), expected[row][col] == '1')
                    << "kind " << kinds[row] << " race 0x" << std::hex << races[col];
            }
        }
    }
}

TEST(RaceRestriction, KindsAndWordsOutsideTheMatrix) {
    const auto& r = CClassItemRestriction::Instance();
    EXPECT_EQ(CClassItemRestriction::GetItemKindRow(53), 0);
    // Kind 53 shares row 0, where race bit 0x8000 (column 7) is a '1'.
    EXPECT_TRUE(r.IsAllowed(53, 0x38081));
    EXPECT_EQ(CClassItemRestriction::GetItemKindRow(13), -1);
    EXPECT_FALSE(r.IsAllowed(13, 0x30181));
    EXPECT_TRUE(r.IsAllowed(3, 0x30181));
    EXPECT_FALSE(r.IsAllowed(4, 0x30289));
    EXPECT_EQ(CClassItemRestriction::GetRaceColumn(0x80181), -1) << "a third-byte bit 0x17 lacks";
    EXPECT_FALSE(r.IsAllowed(1, 0x80181));
    EXPECT_EQ(CClassItemRestriction::GetRaceColumn(0x30381), -1) << "two race bits";
    EXPECT_EQ(CClassItemRestriction::GetRaceColumn(0x30001), -1) << "no race bit";
}
