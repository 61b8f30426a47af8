/*
 * Tests two tables loaded from fixed-size binary records: a bonus by attribute and level, and
 * guild skill costs by id. In both the first record of a key is kept and later ones are ignored.
 */
#include <gtest/gtest.h>

#include "fixtures/TableWriter.h"
#include "support/TempDir.h"
#include "tables/CGuildSkillInfoTable.h"
#include "tables/ProductReinforceMgr.h"

using testsupport::TableWriter;
using testsupport::TempDir;

TEST(ProductReinforceMgr, BonusByLevel) {
    TempDir dir;
    TableWriter w(ProductReinforceMgr::kRecordSize);
    std::vector<int32_t> bonus;
    for (int n = 1; n <= 30; ++n) bonus.push_back(n * 3);
    // The bonuses for levels 1 to 30 lie from offset 8, so level n reads entry n - 1; levels
    // outside that range give 0.
    w.Add().I32(4, 12).I32s(8, bonus);
    w.Add().U8(0, 1).I32(4, 13).I32(8, 99);  // skipped although unique
    w.Add().I32(4, 12).I32(8, 77);           // later duplicate
    const std::string path = w.WriteTo(dir.Join("data/ProductReinforce.bin"));

    ProductReinforceMgr mgr;
    // The constructor publishes the manager through the global pointer, before any load.
    EXPECT_EQ(g_pProductReinforceMgr, &mgr);
    ASSERT_TRUE(mgr.Load(path.c_str()));
    struct Case {
        int32_t attribute, level, bonus;
    } cases[] = {{12, 0, 0}, {12, 1, 3}, {12, 30, 90}, {12, 31, 0}, {12, -1, 0}, {13, 1, 0}, {14, 5, 0}};
    for (const Case& c : cases) EXPECT_EQ(mgr.GetBonusPercent(c.attribute, c.level), c.bonus) << c.level;

    EXPECT_FALSE(mgr.Load((dir.Path() + "\\none.bin").c_str()));
    EXPECT_EQ(mgr.Count(), 0u) << "a failed reload leaves the table empty";
}

TEST(GuildSkillInfoTable, FirstRecordOfAnIdWins) {
    TempDir dir;
    TableWriter w(CGuildSkillInfoTable::kRecordSize);
    // Fields in file order: id, guild points, level, material count, learn cost, use cost.
    w.Add().I32s(0, {36865, 100, 30, 2, 50000, 700});
    w.Add().I32s(0, {36865, 1, 1, 1, 1, 1});
    w.Add().I32s(0, {36939, 5, 6, 7, 8, 9});
    w.WriteTo(dir.Join("SkillInfoGuild.bin"));

    CGuildSkillInfoTable t;
    EXPECT_EQ(t.Load(nullptr), 0);
    // A null path and a folder that is not there both come back as 0.
    EXPECT_EQ(t.Load((dir.Path() + "/missing").c_str()), 0);
    ASSERT_EQ(t.Load(dir.Path().c_str()), 1);
    const GuildSkillInfo* s = t.Find(36865);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->requiredGuildPoints, 100u);
    EXPECT_EQ(s->requiredLevel, 30u);
    EXPECT_EQ(s->requiredMaterialCount, 2u);
    EXPECT_EQ(s->learnCost, 50000u);
    EXPECT_EQ(s->useCost, 700u);
    EXPECT_EQ(t.Find(36939)->useCost, 9u);
    EXPECT_EQ(t.Find(1), nullptr);
}
