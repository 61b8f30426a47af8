#include <gtest/gtest.h>

#include <cstdint>

#include "tables/RaceSexIndex.h"

namespace {

// Every race bit, male (bit 0x80) on the even index and female on the odd one; race 0x4000 is 12 and 13.
TEST(RaceSexIndex, EachRaceAndSexHasItsIndexAndEveryOtherCodeNone) {
    const int32_t races[8] = {0x100, 0x200, 0x400, 0x800, 0x1000, 0x2000, 0x4000, 0x8000};
    for (int r = 0; r < 8; ++r) {
        EXPECT_EQ(GetRaceSexIndex(0x170000 | races[r] | 0x80), 2 * r) << std::hex << races[r];
        EXPECT_EQ(GetRaceSexIndex(0x170000 | races[r]), 2 * r + 1) << std::hex << races[r];
    }
    const int32_t others[] = {
        0x170380,  // two race bits
        0x000180,  // no 0x17 in the high half
        0x030180,  // a player type word as it is
        0x370180,  // more than 0x17 in the high half
        0x170181,  // a bit below 0x80
        0x1701C0, 0x170000, -1, 0,
    };
    for (int32_t code : others) EXPECT_EQ(GetRaceSexIndex(code), -1) << std::hex << code;
}

// A player's type word becomes its appearance code by its race and sex bits alone.
TEST(RaceSexIndex, ATypeWordsModelCodeKeepsOnlyRaceAndSex) {
    const struct {
        uint32_t typeWord;
        int index;
    } cases[] = {{0x30104, 1}, {0x30187, 0},  {0x3020C, 3},  {0x30493, 4}, {0x3081C, 7},
                 {0x310A3, 8}, {0x3202F, 11}, {0x380B8, 14}, {0x3803C, 15}};
    for (const auto& c : cases)
        EXPECT_EQ(GetRaceSexIndex(PlayerModelCode(c.typeWord)), c.index) << std::hex << c.typeWord;
}

}  // namespace
