#include <gtest/gtest.h>

#include "fixtures/ItemTableWriter.h"
#include "support/TempDir.h"
#include "tables/CBinTableReader.h"
#include "tables/CCraftActionTable.h"
#include "tables/CDecompositionTable.h"
#include "tables/CItemRecipeInfoTable.h"
#include "tables/CRecipeListTable.h"

using testsupport::TableRecordBuilder;
using testsupport::TempDir;
using testsupport::items::WriteRecords;

TEST(CraftingTables, DecompositionSkipFlagAndFailure) {
    TempDir dir;
    TableRecordBuilder a(96), b(96);
    a.I32(8, 100);
    b.U32(0, 1).I32(8, 101);
    WriteRecords(dir.Path(), "data/DecompositionInfo.bin", 96, {a, b});
    CDecompositionTable table;
    EXPECT_FALSE(table.Load(nullptr));
    EXPECT_FALSE(table.Load((dir.Path() + "\\data\\missing.bin").c_str()));
    ASSERT_TRUE(table.Load((dir.Path() + "\\data\\DecompositionInfo.bin").c_str()));
    EXPECT_NE(table.Find(100), nullptr);
    EXPECT_EQ(table.Find(101), nullptr);
}

TEST(CraftingTables, RecipeInfoFirstWinsWithItsFields) {
    TempDir dir;
    TableRecordBuilder a(148), b(148);
    a.I32s(0, {7, 8, 1, 2, 1000, 250000, 100000}).I32(40, 5).I32s(52, {30, 2, 0, 0, 31, 1}).I32(124, 39);
    a.I32(128, 4).I32(132, 66).I32(136, 12);
    b.I32(0, 7).I32(4, 999);
    WriteRecords(dir.Path(), "data/itemrecipeinfo.bin", 148, {a, b});
    CItemRecipeInfoTable table;
    EXPECT_TRUE(table.Load((dir.Path() + "\\data\\missing.bin").c_str()));
    ASSERT_TRUE(table.Load((dir.Path() + "\\data\\itemrecipeinfo.bin").c_str()));
    const ItemRecipeInfoRecord* r = table.Find(7);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->m_ProductType, 8);
    EXPECT_EQ(r->m_GaugeLength, 1000);
    EXPECT_EQ(r->m_ZoneStart, 250000);
    EXPECT_EQ(r->m_ZoneWidth, 100000);
    EXPECT_EQ(r->m_RecipeValue, 5);
    EXPECT_EQ(r->m_Materials[0].m_Count, 2);
    EXPECT_EQ(r->m_Materials[1].m_ItemType, 0);
    EXPECT_EQ(r->m_Materials[2].m_ItemType, 31);
    EXPECT_EQ(r->m_Materials[9].m_ItemType, 39);
    EXPECT_EQ(r->m_Materials[9].m_Count, 4);
    EXPECT_EQ(r->m_GaugeValue, 66);
    EXPECT_EQ(r->m_CounterLimit, 12);
}

TEST(CraftingTables, CraftActionKeysCollideFirstWins) {
    TempDir dir;
    auto action = [](int32_t craftType, int32_t number, const char* text) {
        TableRecordBuilder r(428);
        r.I32(108, craftType).I32(112, number).I32(168, 4242).Text(172, 256, text);
        return r;
    };
    WriteRecords(dir.Path(), "data/CraftAction.bin", 428,
                 {action(5, 2, "hammer"), action(0, 1282, "other"), action(INT32_MAX, 4, "wraps")});
    CCraftActionTable table;
    ASSERT_TRUE(table.Load((dir.Path() + "\\data\\CraftAction.bin").c_str()));
    ASSERT_NE(table.Find(1282), nullptr);
    EXPECT_EQ(table.Find(1282)->m_Description, "hammer");
    EXPECT_EQ(table.Find(CCraftActionTable::MakeKey(5, 2))->m_IconItemType, 4242);
    EXPECT_EQ(table.Size(), 2u);
    EXPECT_EQ(table.Find(CCraftActionTable::MakeKey(INT32_MAX, 4))->m_Description, "wraps");
}

TEST(CraftingTables, RecipeListEntries) {
    TempDir dir;
    TableRecordBuilder r(176);
    r.I32(4, 3).I32s(8, {17, 0, 0, 9000});
    r.I32(8 + 8 * 20, 5).I32(12 + 8 * 20, 77);
    WriteRecords(dir.Path(), "data/RecipeList.bin", 176, {r});
    CRecipeListTable table;
    ASSERT_TRUE(table.Load((dir.Path() + "\\data\\RecipeList.bin").c_str()));
    const RecipeListRecord* list = table.Find(3);
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->m_Entries[0].IsEmpty()) << "(17, 0) is empty";
    EXPECT_FALSE(list->m_Entries[1].IsEmpty()) << "(0, 9000) is shown";
    EXPECT_EQ(list->m_Entries[20].m_IconId, 77);
    CRecipeListTable missing;
    EXPECT_TRUE(missing.Load((dir.Path() + "\\data\\none.bin").c_str()));
    EXPECT_EQ(missing.Size(), 0u);
}
