#include <gtest/gtest.h>

#include "tables/CCharacterStatCalculator.h"

TEST(CharacterStatCalculator, EmptyBeforeStats) {
    CCharacterStatCalculator c;
    for (int id = -1; id <= 22; ++id) EXPECT_EQ(c.GetStat(id), 0) << id;
}

TEST(CharacterStatCalculator, Formulas) {
    CCharacterStatCalculator c;
    // Level 12, stats 0..5 = 11, 10, 13, 14, 15, 16 (given as level, 0, 3, 1, 2, 4, 5, 18, 19).
    c.SetBaseStats(0x30104, 12, 11, 14, 10, 13, 15, 16, 600, 2000);
    EXPECT_EQ(c.GetStat(21), 12);
    EXPECT_EQ(c.GetStat(3), 14);
    EXPECT_EQ(c.GetStat(18), 600);
    EXPECT_EQ(c.GetStat(19), 2000);
    EXPECT_EQ(c.GetStat(6), 3 * 11 + 2 * 12);
    EXPECT_EQ(c.GetStat(7), 3 * 14 + 2 * 12);
    EXPECT_EQ(c.GetStat(8), 3 * 13 + 2 * 12);
    EXPECT_EQ(c.GetStat(9), 11 + 2 * 10 + 12);
    EXPECT_EQ(c.GetStat(10), 13 + 2 * 15 + 12);
    EXPECT_EQ(c.GetStat(11), 14 + 6);
    EXPECT_EQ(c.GetStat(12), 16 * 120 / 100 + 6);
    EXPECT_EQ(c.GetStat(13), 338);
    EXPECT_EQ(c.GetStat(14), 24);
    EXPECT_EQ(c.GetStat(15), 150 + 5 * 12 + (0 + 5 + 10));
    EXPECT_EQ(c.GetStat(16), (225 - 30) / 15 + 3);
    EXPECT_EQ(c.GetStat(17), (15 + 13) / 15);
}

TEST(CharacterStatCalculator, LevelBandsRacesAndTableSums) {
    struct Case {
        uint32_t type;
        int16_t level;
        int32_t stat6, stat9, stat12, stat13, stat15;
    } cases[] = {
        // stats 0..5 all 10: stat 6 = 30 + k L; stat 9 = G(10, 10).
        {0x30104, 50, 30 + 100, 10 + 20 + 50, 12 + 25, 200 + 450 + 550, 100 + 250 + 275},
        {0x30104, 51, 30 + 153, 10 + 2 * (10 + 51), 12 + 25, 200 + 459 + 550, 100 + 255 + 275},
        {0x30104, 70, 30 + 210, 10 + 2 * (10 + 70), 12 + 35, 200 + 630 + 1050, 100 + 350 + 525},
        {0x30104, 71, 30 + 284, 10 + 20 + 213, 12 + 35, 200 + 639 + 1050, 100 + 355 + 525},
        {0x30104, 200, 30 + 800, 10 + 20 + 600, 12 + 100, 200 + 1800 + 2100, 100 + 1000 + 1050},
        {0x34000, 10, 30 + 20, 10 + 20 + 10, 12 + 5, 200 + 60 + 30, 100 + 50 + 15},
        {0x30004, 12, 30 + 24, 10 + 20 + 12, 0, 30, 15},
        {0x30104, -7, 30 - 14, 10 + 20 - 7, 12 - 3, 200 - 63, 100 - 35},
    };
    for (const Case& c : cases) {
        CCharacterStatCalculator calc;
        calc.SetBaseStats(c.type, c.level, 10, 10, 10, 10, 10, 10, 0, 0);
        EXPECT_EQ(calc.GetStat(6), c.stat6) << c.level;
        EXPECT_EQ(calc.GetStat(9), c.stat9) << c.level;
        EXPECT_EQ(calc.GetStat(12), c.stat12) << std::hex << c.type;
        EXPECT_EQ(calc.GetStat(13), c.stat13) << c.level << " " << std::hex << c.type;
        EXPECT_EQ(calc.GetStat(15), c.stat15) << c.level << " " << std::hex << c.type;
    }
    CCharacterStatCalculator calc;
    calc.Set(30, 5);
    calc.ComputeDerivedStat(30);
    EXPECT_EQ(calc.GetStat(30), 0) << "ids outside 6 to 17 store 0";
}
