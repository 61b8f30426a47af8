#include <gtest/gtest.h>

#include "fixtures/ItemTableWriter.h"
#include "support/TempDir.h"
#include "tables/CFishingItemTable.h"
#include "tables/CItemScriptTable.h"

using testsupport::TableRecordBuilder;
using testsupport::TempDir;
using testsupport::items::WriteRecords;

namespace {

void WriteFishingFiles(const std::string& folder) {
    auto bait = [](uint32_t skip, int32_t type, int32_t height) {
        TableRecordBuilder r(44);
        r.U32(0, skip).I32s(8, {type, 1, 2, 3, height, 77, 78, 79, 80});
        return r;
    };
    WriteRecords(folder, "ItemFishingBait.bin", 44, {bait(0, 500, 30), bait(0, 500, 99), bait(1, 501, 5)});
    auto reward = [](uint32_t skip, int32_t key, int32_t value) {
        TableRecordBuilder r(16);
        r.U32(0, skip).I32(8, key).I32(12, value);
        return r;
    };
    WriteRecords(folder, "ItemFishingReward.bin", 16,
                 {reward(0, 5, 0), reward(0, 5, 1234), reward(0, 6, -1), reward(1, 7, 9)});
    TableRecordBuilder special(32), special2(32);
    special.I32(4, 3).I32s(8, {1, 2, 3, 4, 5, 6});
    special2.I32(4, 3).I32s(8, {9, 9, 9, 9, 9, 9});
    WriteRecords(folder, "ItemFishingSpecialReward.bin", 32, {special, special2});
}

}  // namespace

TEST(FishingTables, BaitsRewardsAndSpecialRewards) {
    TempDir dir;
    WriteFishingFiles(dir.Path());
    CItemScriptTable scripts(dir.Path().c_str());
    CFishingItemTable table;
    ASSERT_TRUE(table.Load(dir.Path().c_str(), &scripts, 3));
    const FishingBait* bait = table.GetBait(500);
    ASSERT_NE(bait, nullptr);
    EXPECT_EQ(bait->m_CatchZoneHeight, 30) << "first wins";
    EXPECT_EQ(bait->m_Value2, 2);
    EXPECT_EQ(bait->m_Attributes.at(77), 77);
    EXPECT_EQ(bait->m_Attributes.at(80), 80);
    EXPECT_EQ(table.GetBait(501), nullptr) << "skip flag";
    ASSERT_EQ(table.m_RewardGroups.count(5), 1u);
    EXPECT_EQ(table.m_RewardGroups.at(5)->m_Rewards, std::vector<int32_t>{1234});
    EXPECT_TRUE(table.m_RewardGroups.at(6)->m_Rewards.empty())
        << "a value of 0 or below still makes its group";
    EXPECT_EQ(table.m_RewardGroups.count(7), 0u);
    EXPECT_EQ(table.m_SpecialRewards.at(3)->m_Values[5], 6);
}

TEST(FishingTables, LoadKinds) {
    TempDir dir;
    WriteFishingFiles(dir.Path());
    CItemScriptTable scripts(dir.Path().c_str());
    CFishingItemTable onlySpecial;
    EXPECT_TRUE(onlySpecial.Load(dir.Path().c_str(), &scripts, 2));
    EXPECT_TRUE(onlySpecial.m_Baits.empty());
    EXPECT_TRUE(onlySpecial.m_RewardGroups.empty());
    EXPECT_EQ(onlySpecial.m_SpecialRewards.size(), 1u);
    CFishingItemTable nothing;
    EXPECT_TRUE(nothing.Load(dir.Path().c_str(), &scripts, 4));
    EXPECT_TRUE(nothing.m_SpecialRewards.empty());
    EXPECT_FALSE(nothing.Load(nullptr, &scripts, 3));
    EXPECT_FALSE(nothing.Load(dir.Path().c_str(), nullptr, 3));
    TempDir empty;
    CFishingItemTable missing;
    EXPECT_TRUE(missing.Load(empty.Path().c_str(), &scripts, 3));
    EXPECT_FALSE(missing.LoadBaits(empty.Path().c_str()));
}
