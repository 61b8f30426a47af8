/*
 * Checks that 55-byte item records become items and items become records again without losing or
 * inventing fields, and that an item's attributes combine its own values, its script and a
 * reinforce table. GrItemBuilder supplies the bytes on both sides: input for the parse tests,
 * expected output for the write test. The script is passed by pointer and shared, so a test can
 * change it after the item exists and see the effect. The last fixture writes a table file and
 * loads it before its test body runs.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/ByteReader.h"
#include "fixtures/GrItemBuilder.h"
#include "fixtures/TableWriter.h"
#include "item/HalixItem.h"
#include "support/BugReportCapture.h"
#include "support/TempDir.h"
#include "tables/CItemScript.h"
#include "tables/ProductReinforceMgr.h"

using testsupport::GrItemBuilder;

namespace {

// Uses EXPECT, not ASSERT, because a fatal assertion cannot leave a function that returns a value.
// The remaining count must be 0, so a reader that stops early fails here, even if the fields it
// did read look right.
GR_Item ParseItemRecord(const std::string& bytes) {
    ByteReader reader(bytes);
    GR_Item record{};
    EXPECT_TRUE(ReadGRItem(reader, record));
    EXPECT_EQ(reader.Remaining(), 0u);
    return record;
}

// Takes the memory image of the struct. Comparing it with the builder's bytes also checks the
// field order and that the struct has no padding, because either would shift the bytes.
std::string ItemRecordBytes(const GR_Item& record) {
    return std::string(reinterpret_cast<const char*>(&record), sizeof(record));
}

TEST(ItemRecord, ReadsEveryFieldAndKeepsZeroValuedOptions) {
    CItemScript script;
    script.m_DefaultOptions.Set(3, 9);  // a script option: not copied for server items
    const std::string bytes = GrItemBuilder(0x280001, 77)
                                  .Option(0, 7, 0)
                                  .Option(1, 0, 55)  // id 0: an empty slot whatever its value
                                  .Option(2, 79, -3)
                                  .Option(3, 90, 4)
                                  .Inven(0)
                                  .Slot(5)
                                  .Stack(20)
                                  .Rank(2)
                                  .Level(41)
                                  .Abilities(-5, 300, 0)
                                  .Bytes();
    HalixItem item(ParseItemRecord(bytes), &script);

    EXPECT_EQ(item.GetID(), HalixID2(0x280001, 77));
    EXPECT_EQ(item.GetInven(), 0);
    EXPECT_EQ(item.GetSlot(), 5);
    // Pairs of attribute id and expected value: inventory is 12, slot 13, stack 9, rank 11, level
    // 5 and the three abilities 6 to 8. Inventory 0 and ability 0 must be found as stored values,
    // not treated as missing.
    const std::pair<int32_t, int32_t> attributes[] = {{12, 0}, {13, 5}, {9, 20},  {11, 2},
                                                      {5, 41}, {6, -5}, {7, 300}, {8, 0}};
    for (const auto& [id, value] : attributes) {
        // Starts at -1 so that a stored 0 differs from an output that was never written.
        int32_t stored = -1;
        EXPECT_TRUE(item.FindAttribute(id, &stored)) << id;
        EXPECT_EQ(stored, value) << id;
    }
    int32_t value = -1;
    EXPECT_TRUE(item.FindOption(7, &value));
    EXPECT_EQ(value, 0);
    EXPECT_FALSE(item.FindOption(0, &value));
    EXPECT_EQ(item.GetOption(79), -3);
    EXPECT_EQ(item.GetOption(90), 4);
    EXPECT_FALSE(item.FindOption(3, nullptr));
}

TEST(ItemRecord, ShortRecordIsRefused) {
    // Keeps 54 of the 55 bytes, the longest record that is still too short.
    const std::string bytes = GrItemBuilder(1, 2).Bytes().substr(0, 54);
    ByteReader reader(bytes);
    GR_Item record{};
    EXPECT_FALSE(ReadGRItem(reader, record));
    EXPECT_EQ(record.type, 0u);
    // A refused record reads as empty. Its inventory is 255 because 0 is a real inventory number,
    // as the first test shows.
    EXPECT_EQ(record.inven, 255);
}

// Sorted, the ids run 2, 3, 5, 11 to 19, 40, 84. Twelve places hold the ids up to 19, so 40 and 84
// drop out, whatever order they were set in.
TEST(ItemRecord, WritesTwelveLowestNonZeroOptionsAndCutsFields) {
    CItemScript script;
    script.m_Type = 0x280001;
    HalixItem item(HalixID2(0x280001, 9), &script);
    // 14 non-zero options among 1-84 plus a zero one and one above 84.
    for (int32_t id : {84, 2, 40, 11, 3, 12, 13, 5, 14, 15, 16, 17, 18, 19}) item.SetOption(id, id * 10);
    item.SetOption(1, 0);
    item.SetOption(90, 7);
    // The stack field is one byte wide: 300 - 256 = 44, the value expected below.
    item.SetAttribute(kItemAttrStack, 300);
    item.SetAttribute(kItemAttrAbility1, -5);
    item.SetInven(1);
    item.SetSlot(29);

    GR_Item record = GR_Item::Empty();
    item.GetItemGR(&record);

    GrItemBuilder expected(0x280001, 9);
    const int ids[] = {2, 3, 5, 11, 12, 13, 14, 15, 16, 17, 18, 19};
    for (int i = 0; i < 12; ++i)
        expected.Option(i, static_cast<uint8_t>(ids[i]), static_cast<int16_t>(ids[i] * 10));
    expected.Inven(1).Slot(29).Stack(44).Rank(0).Level(0).Abilities(-5, 0, 0);
    EXPECT_EQ(ItemRecordBytes(record), expected.Bytes());

    // Reads the written bytes back to prove that -5 keeps its sign; the same bytes taken as
    // unsigned would give a large positive number.
    HalixItem back(ParseItemRecord(ItemRecordBytes(record)), &script);
    EXPECT_EQ(back.GetAttribute(kItemAttrAbility1), -5);
}

TEST(ItemRecord, ItemWithoutScriptReportsAndLeavesRecord) {
    testsupport::BugReportCapture reports;
    HalixItem item(HalixID2(0x123, 4), nullptr);
    EXPECT_EQ(item.GetInven(), -1);
    // Unset place attributes read as 255, although GetInven gives -1 for the same item, and an
    // unset stack counts as 1.
    EXPECT_EQ(item.GetAttribute(12), 255);
    EXPECT_EQ(item.GetAttribute(13), 255);
    EXPECT_EQ(item.GetAttribute(9), 1);
    EXPECT_STREQ(item.HalixItemBase::GetItemName().c_str(), "");

    EXPECT_EQ(item.GetAttribute(2), 0);
    GR_Item record = GR_Item::Empty();
    // The marker 99 would change if GetItemGR wrote or cleared the record before it noticed the
    // null script.
    record.type = 99;
    item.GetItemGR(&record);
    EXPECT_EQ(record.type, 99u);
    EXPECT_EQ(item.GetItemEntityType(), 0);
    EXPECT_EQ(reports.Count("item script is NULL"), 3u);
    // The report prints the type in decimal: 0x123 is 291.
    EXPECT_EQ(reports.Count("GetAttribute(2) itembase item type:291, id:4  script is NULL"), 1u);
}

// Option 4 is copied, 5 is dropped for its negative value and 85 for lying past the 1-84 range.
// The 60-character name comes back cut to 49.
TEST(ItemRecord, NewItemCopiesPositiveScriptOptionsAndName) {
    CItemScript script;
    script.m_Name = std::string(60, 'n');
    script.m_DefaultOptions.Set(4, 2);
    script.m_DefaultOptions.Set(5, -1);
    script.m_DefaultOptions.Set(85, 3);
    HalixItem item(HalixID2(1, 1), &script);
    EXPECT_EQ(item.GetOption(4), 2);
    EXPECT_FALSE(item.FindOption(5, nullptr));
    EXPECT_FALSE(item.FindOption(85, nullptr));
    EXPECT_EQ(item.HalixItemBase::GetItemName(), std::string(49, 'n'));
}

class ReinforceTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::TableWriter file(ProductReinforceMgr::kRecordSize);
        // Attribute 22: level n gives n * 10 percent, level 5 a negative percentage.
        auto& record = file.Add().U8(0, 0).I32(4, 22);
        // Level n sits at offset 4 + 4n, right after the attribute id at 4: level 1 at 8, level 30
        // at 124.
        for (int n = 1; n <= 30; ++n) record.I32(4 + 4 * static_cast<size_t>(n), n == 5 ? -25 : n * 10);
        // Fatal on purpose: without the table every enchant bonus would be missing and the later
        // failures would mislead.
        ASSERT_TRUE(m_Reinforce.Load(file.WriteTo(m_Dir.Join("ProductReinforce.bin")).c_str()));
        m_Script.m_Attributes.Set(22, 50);
        m_Script.m_Attr121 = 100;
    }

    testsupport::TempDir m_Dir;
    ProductReinforceMgr m_Reinforce;
    CWeaponItemScript m_Script;
};

// The expected value is the script's 50 plus percent * base / 100, in whole numbers. Level 3 with
// base 100 gives 50 + 30 = 80.
TEST_F(ReinforceTest, EnchantLevelAddsPercentOfReinforceBase) {
    struct Case {
        int32_t level, base, expected;
    } cases[] = {
        {0, 100, 50},   // no enchant
        {-1, 100, 50},  // below the table
        {31, 100, 50},  // above the table
        {3, 100, 80},   // 30 % of 100
        {30, 7, 71},    // 300 % of 7 = 21
        {5, 10, 48},    // -250 / 100 truncates to -2
    };
    for (const Case& c : cases) {
        HalixItem item(HalixID2(1, 1), &m_Script);
        // The base changes after the item is built and must still count, so it cannot be captured
        // in the constructor.
        m_Script.m_Attr121 = c.base;
        item.SetOption(kItemOptionEnchant, c.level);
        EXPECT_EQ(item.GetAttribute(22), c.expected) << "level " << c.level;
    }
    HalixItem item(HalixID2(1, 1), &m_Script);
    item.SetOption(kItemOptionEnchant, 3);
    // Without this own value the result would be 50 + 30 = 80.
    item.SetAttribute(22, 0);
    EXPECT_EQ(item.GetAttribute(22), 0) << "the item's own value, even 0, overrides";
    EXPECT_EQ(item.GetAttribute(23), 0) << "an attribute the table lacks gets no bonus";
}

}  // namespace
