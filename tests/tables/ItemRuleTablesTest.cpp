/*
 * Writes small rule tables into a temporary folder, loads them and checks the lookups and
 * secondary lists built from them. The upgrade and combination tables group their rules by the
 * kind and grade of an item, so those tests first write item scripts and build a CItemScriptTable,
 * which is then passed to the rule table. The set and enchant tables load without it. Many of the
 * records are duplicates or should be left out of a list, because the rules for these cases differ
 * from table to table.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fixtures/ItemTableWriter.h"
#include "support/TempDir.h"
#include "tables/CItemCombinationTable.h"
#include "tables/CItemEnchantTable.h"
#include "tables/CItemOptionCombinationTable.h"
#include "tables/CItemScriptTable.h"
#include "tables/CItemUpgradeTable.h"
#include "tables/ClientSetItemScript.h"

using testsupport::TableRecordBuilder;
using testsupport::TempDir;
using testsupport::items::ItemRecord;
using testsupport::items::WriteItemFile;
using testsupport::items::WriteRecords;

namespace {

// Item scripts of the given (type, kind, grade).
void WriteScripts(const std::string& folder, std::initializer_list<std::array<int32_t, 3>> items) {
    // Kind and grade go to offsets 108 and 112, the first two attributes of an Etc record, so
    // {100, 18, 11} gives item 100 the kind 18 and the grade 11.
    std::vector<TableRecordBuilder> records;
    for (const auto& [type, kind, grade] : items) {
        auto r = ItemRecord(ItemFile::Etc, static_cast<uint32_t>(type));
        r.I32(108, kind).I32(112, grade);
        records.push_back(r);
    }
    WriteItemFile(folder, ItemFile::Etc, records);
}

// Six values fill the record from offset 8 to its end at 32. The fourth one, at offset 20, is the
// group in both tables that use this helper.
TableRecordBuilder Rule(uint32_t skip, std::initializer_list<int32_t> fromOffset8) {
    TableRecordBuilder r(32);
    r.U32(0, skip).I32s(8, fromOffset8);
    return r;
}

}  // namespace

TEST(ItemRuleTables, UpgradeIndexesByGroupOrByKindOfGradeEleven) {
    TempDir dir;
    WriteScripts(dir.Path(), {{100, 18, 11}, {101, 18, 10}, {102, 13, 11}});
    auto up = [](uint32_t skip, int32_t type, int32_t v1, int32_t v2, int32_t group) {
        TableRecordBuilder r(28);
        r.U32(0, skip).I32(8, type).I32(12, type + 1000).I32(16, v1).I32(20, v2).I32(24, group);
        return r;
    };
    // Group 0 sends a rule to the lists by kind, and group 4 to the list of that group. Type 555
    // has no script, and the last record has its skip word set.
    WriteRecords(dir.Path(), "IUpgrade.bin", 28,
                 {up(0, 100, 1, 2, 0), up(0, 100, 3, 4, 0), up(0, 101, 5, 6, 0), up(0, 102, 7, 8, 0),
                  up(0, 555, 9, 9, 0), up(0, 100, 5, 5, 4), up(1, 103, 0, 0, 4)});
    CItemScriptTable scripts(dir.Path().c_str());
    CItemUpgradeTable table(dir.Path().c_str(), &scripts);
    ASSERT_NE(table.Find(100), nullptr);
    EXPECT_EQ(table.Find(100)->m_Value1, 1) << "first wins in the entries";
    EXPECT_EQ(table.Find(100)->m_Value2, 2);
    EXPECT_EQ(table.Find(100)->m_ItemType2, 1100);
    ASSERT_EQ(table.m_ByKind.count(18), 1u);
    EXPECT_EQ(table.m_ByKind.at(18).size(), 2u) << "both records of type 100; grade 10 in no list";
    // Item 102 has grade 11 like item 100, yet kind 13 gets no list, so the grade alone is not
    // enough.
    EXPECT_EQ(table.m_ByKind.count(13), 0u);
    EXPECT_NE(table.Find(555), nullptr) << "kept without a script, indexed nowhere";
    ASSERT_EQ(table.m_ByGroup.count(4), 1u);
    // The group 4 record of type 100 is listed here although an earlier record of that type holds
    // its place in the entries.
    EXPECT_EQ(table.m_ByGroup.at(4).size(), 1u);
    EXPECT_EQ(table.Find(103), nullptr);
}

TEST(ItemRuleTables, SetKindListsAreSortedStably) {
    TempDir dir;
    auto set = [](int32_t type, int32_t kind, const char* name) {
        TableRecordBuilder r(184);
        r.I32(4, type)
            .Text(8, 50, "code")
            .Text(58, 50, name)
            .I32s(108, {kind, 1, 2, 3, 4, 5})
            .Text(132, 52, "i.gtx");
        return r;
    };
    WriteRecords(dir.Path(), "ItemSet.bin", 184,
                 {set(9, 3, "a"), set(4, 3, "b"), set(9, 3, "c"), set(7, 5, "d"), set(2, 11, "e")});
    ClientSetItemScript sets(dir.Path().c_str());
    const auto* kind3 = sets.GetKindTable(3);
    // Sorting is by type, so b with type 4 moves ahead. Sets a and c both have type 9 and keep
    // their file order.
    ASSERT_NE(kind3, nullptr);
    ASSERT_EQ(kind3->size(), 3u);
    EXPECT_EQ((*kind3)[0]->m_Name, "b");
    EXPECT_EQ((*kind3)[1]->m_Name, "a");
    EXPECT_EQ((*kind3)[2]->m_Name, "c");
    // No list exists for kind 5 even though set d has that kind, and d can still be found by its
    // type. Kind 4 does have a list, merely an empty one, so callers must tell null from empty.
    EXPECT_EQ(sets.GetKindTable(5), nullptr);
    EXPECT_TRUE(sets.GetKindTable(4)->empty());
    EXPECT_EQ(sets.m_SetsByType.at(9)->m_Name, "c") << "later wins by type";
    // The array starts with the kind itself, so index 5 holds the last of the six integers.
    EXPECT_EQ(sets.m_SetsByType.at(7)->m_Values[5], 5);
    EXPECT_EQ(sets.GetKindTable(11)->front()->m_IconName, "i.gtx");
}

TEST(ItemRuleTables, OptionCombinationAndCombination) {
    TempDir dir;
    WriteScripts(dir.Path(), {{200, 25, 4}, {201, 5, 3}, {202, 30, 3}});
    WriteRecords(
        dir.Path(), "ItemOptionCombination.bin", 32,
        {Rule(0, {50, 51, 1, 0, 2, 3}), Rule(0, {50, 52, 4, -2, 5, 6}), Rule(1, {60, 0, 0, 0, 0, 0})});
    // Items 200, 201 and 202 have the kinds and grades 25/4, 5/3 and 30/3. The second rule for 200
    // has group 7 and so tests the list by group.
    WriteRecords(dir.Path(), "ItemCombination.bin", 32,
                 {Rule(0, {200, 1, 2, -1, 3, 4}), Rule(0, {201, 1, 2, 0, 3, 4}),
                  Rule(0, {202, 1, 2, 0, 3, 4}), Rule(0, {200, 9, 9, 7, 9, 9})});
    CItemScriptTable scripts(dir.Path().c_str());

    CItemOptionCombinationTable options(dir.Path().c_str(), &scripts);
    ASSERT_NE(options.FindGroup(0), nullptr);
    EXPECT_EQ(options.FindGroup(0)->size(), 1u);
    // A negative group is an ordinary key in this table, and the rule is found under -2 itself.
    EXPECT_EQ(options.FindGroup(-2)->front()->m_Value3, 6);
    EXPECT_EQ(options.FindGroup(1), nullptr);
    // Two rules share type 50, and the first one read, with 51 as its second type, stays in the
    // entries.
    EXPECT_EQ(options.m_Entries.at(50)->m_ItemType2, 51);
    EXPECT_EQ(options.m_Entries.count(60), 0u);
    EXPECT_TRUE(options.m_Selection.empty());

    CItemCombinationTable combos(dir.Path().c_str(), &scripts);
    ASSERT_EQ(combos.m_Grade4ByKind.count(25), 1u);
    EXPECT_EQ(combos.m_Grade3ByKind.at(5).size(), 1u);
    EXPECT_EQ(combos.m_Grade3ByKind.count(30), 0u) << "kind 30 is not combined";
    EXPECT_EQ(combos.m_ByGroup.at(7).size(), 1u);
    // The first rule for 200 stays the one found by type, while the later one is reachable through
    // group 7.
    EXPECT_EQ(combos.Find(200)->m_GroupKey, -1);
    EXPECT_EQ(combos.Find(200)->m_Value2, 4);
}

TEST(ItemRuleTables, EnchantEntriesStayInsideTheRecord) {
    TempDir dir;
    TableRecordBuilder r(180), dup(180);
    r.I32(8, 77);
    // Entry k takes eight bytes from 4 + 8 * k. Entry 1 is at 12, right after the key, and entry
    // 21 is at 172 and ends exactly at 180.
    for (int k = 1; k <= 21; ++k)
        r.I32(4 + 8 * static_cast<size_t>(k), k).I32(8 + 8 * static_cast<size_t>(k), -k);
    dup.I32(8, 77).I32(12, 999);
    WriteRecords(dir.Path(), "data/ItemEnchant.bin", 180, {r, dup});
    CItemEnchantTable table;
    EXPECT_FALSE(table.Load(nullptr));
    // A missing file counts as success, so the return value alone doesn't prove that records were
    // read. The lookups after the next load do.
    EXPECT_TRUE(table.Load((dir.Path() + "\\data\\missing.bin").c_str()));
    ASSERT_TRUE(table.Load((dir.Path() + "\\data\\ItemEnchant.bin").c_str()));
    ASSERT_NE(table.GetRankDownEntry(77, 1), nullptr);
    EXPECT_EQ(table.GetRankDownEntry(77, 1)->m_Value1, 1) << "first wins";
    EXPECT_EQ(table.GetAbilityDownEntryA(77, 2)->m_Value1, 11);
    EXPECT_EQ(table.GetAbilityDownEntryB(77, 3)->m_Value2, -16);
    // Index 4 reaches entry 21, the last in the record. One step further would read past the end,
    // so it has to give null.
    EXPECT_EQ(table.GetAbilityDownEntryC(77, 4)->m_Value1, 21);
    EXPECT_EQ(table.GetAbilityDownEntryC(77, 4)->m_Value2, -21);
    EXPECT_EQ(table.GetAbilityDownEntryC(77, 5), nullptr) << "entry 22 does not exist";
    EXPECT_EQ(table.GetRankDownEntry(77, 0), nullptr);
    // Adding an offset to this index would overflow, so the range check must reject it before any
    // such sum.
    EXPECT_EQ(table.GetAbilityDownEntryC(77, INT32_MAX), nullptr);
    EXPECT_EQ(table.GetRankDownEntry(78, 1), nullptr);
    ASSERT_NE(table.FindRecord(77), nullptr);
    EXPECT_EQ((*table.FindRecord(77))[8], 77);
}
