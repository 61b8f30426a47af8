/*
 * Loads CPointResetTable from small binary tables written to a temporary folder and checks the
 * value it works out for an item. That value starts from the base for the item's type, gains an
 * amount per option and loses an amount per attribute. The second test leaves one table out to
 * show what a load that stops halfway keeps.
 */
#include <gtest/gtest.h>

#include <map>

#include "fixtures/TableWriter.h"
#include "support/TempDir.h"
#include "tables/CPointResetTable.h"

using testsupport::TableWriter;
using testsupport::TempDir;

namespace {

// Offers the three getters GetResetValue calls on an item; an id that is not set reads as 0.
struct FakeItem {
    uint32_t type = 0;
    std::map<int, int> options;
    std::map<int, int> attributes;

    uint32_t GetType() const { return type; }
    int GetOption(int id) const {
        auto it = options.find(id);
        return it == options.end() ? 0 : it->second;
    }
    int GetAttribute(int id) const {
        auto it = attributes.find(id);
        return it == attributes.end() ? 0 : it->second;
    }
};

void WriteTables(const TempDir& dir, bool withOption = true) {
    TableWriter item(CPointResetTable::kItemRecordSize);
    item.Add().U32(8, 0x30001).I32(24, 100);
    item.Add().U32(8, 0x30002).I32(24, 0);
    // The nonzero value at offset 0 is what makes the loader pass over this record.
    item.Add().U32(0, 1).U32(8, 0x30003).I32(24, 500);  // skipped
    item.Add().U32(8, 0x30001).I32(24, 999);            // duplicate
    item.WriteTo(dir.Join("InitItem.bin"));

    TableWriter limit(CPointResetTable::kLimitStatusRecordSize);
    // Column 0 is the attribute value; the columns after it hold the deductions for attribute 6,
    // for 7 and 8, and for 11. Attribute 6 at 5 takes 30 from 100 and leaves 70.
    limit.Add().I32s(0, {5, 30, 1, 2, 3});
    limit.Add().I32s(0, {6, 0, 0, 0, 40});
    limit.WriteTo(dir.Join("InitLimitStatus.bin"));

    if (withOption) {
        TableWriter option(CPointResetTable::kOptionRecordSize);
        // The amounts start at offset 8 and are indexed by the option's value, up to 159: option 3
        // at 2 adds 40, at 159 it adds 7.
        option.Add().I32(4, 3).I32(8 + 4 * 2, 40).I32(8 + 4 * 159, 7);
        option.Add().I32(4, 84).I32(8 + 4 * 1, 1000);
        option.WriteTo(dir.Join("InitOption.bin"));
    }

    TableWriter create(CPointResetTable::kCreateRecordSize);
    create.Add().I32s(4, {1, 2, 3, 4});
    create.WriteTo(dir.Join("InitCreate.bin"));
}

}  // namespace

TEST(PointResetTable, ResetValues) {
    TempDir dir;
    WriteTables(dir);
    CPointResetTable t;
    EXPECT_EQ(t.Load(nullptr), 0);
    ASSERT_EQ(t.Load(dir.Path().c_str()), 1);
    ASSERT_EQ(t.CreatePairsA().size(), 1u);
    EXPECT_EQ(t.CreatePairsB()[0], std::make_pair(3, 4));

    struct Case {
        const char* what;
        FakeItem item;
        int32_t value;
    } cases[] = {
        {"base only", {0x30001, {}, {}}, 100},
        {"first record of a type", {0x30001, {}, {}}, 100},
        {"option 3 at 2", {0x30001, {{3, 2}}, {}}, 140},
        {"last option id 84", {0x30001, {{84, 1}}, {}}, 1100},
        {"option 85 is not read", {0x30001, {{85, 1}}, {}}, 100},
        {"base 0 ignores options", {0x30002, {{3, 2}}, {}}, 0},
        {"skipped type", {0x30003, {}, {}}, 0},
        {"unknown type", {0x39999, {}, {}}, 0},
        {"attribute 6", {0x30001, {}, {{6, 5}}}, 70},
        {"attributes 7, 8", {0x30001, {}, {{7, 5}, {8, 5}}}, 97},
        {"attribute 11", {0x30001, {}, {{11, 6}}}, 60},
        {"attribute 0 or below", {0x30001, {}, {{6, 0}, {7, -5}}}, 100},
        {"option 160 is out of range", {0x30001, {{3, 160}}, {}}, 100},
        {"option 159", {0x30001, {{3, 159}}, {}}, 107},
    };
    for (const Case& c : cases) EXPECT_EQ(t.GetResetValue(&c.item), c.value) << c.what;
    // The cast names an item type for the template to deduce; a bare nullptr has none.
    EXPECT_EQ(t.GetResetValue(static_cast<const FakeItem*>(nullptr)), 0);
    EXPECT_EQ(t.GetOptionValue(3, 0), 0);
    EXPECT_EQ(t.GetOptionValue(3, 2), 40);
    EXPECT_EQ(t.GetOptionValue(4, 2), 0);
}

TEST(PointResetTable, MissingOptionFileStopsTheLoad) {
    TempDir dir;
    WriteTables(dir, false);
    CPointResetTable t;
    EXPECT_EQ(t.Load(dir.Path().c_str()), 0);
    EXPECT_TRUE(t.CreatePairsA().empty()) << "tables after the failing one are not read";
    // Option 3 would add 40, but its table was not loaded, so just the deduction counts: 100 - 30
    // = 70.
    FakeItem item{0x30001, {{3, 2}}, {{6, 5}}};
    EXPECT_EQ(t.GetResetValue(&item), 70) << "base values and deductions still work";
}
