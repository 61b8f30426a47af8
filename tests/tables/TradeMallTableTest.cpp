// The item mall's trade table (ItemTradeMall.bin) as the mall shop set reads it, written row by row.
#include <gtest/gtest.h>

#include "fixtures/ItemTableWriter.h"
#include "support/TempDir.h"
#include "tables/CItemScript.h"
#include "tables/CItemScriptTable.h"
#include "tables/CItemTradeMallShopSet.h"

namespace {

using testsupport::TempDir;
using testsupport::items::TradeRow;

TEST(TradeMallTableTest, RowsGatherPerPageKeyInFileOrderAndAnUnknownTypeKeepsANullItem) {
    TempDir dir;
    // The folder does not exist, so the two scripts entered below by hand are the ones the rows
    // can find.
    CItemScriptTable scripts("no-such-data-folder");
    CItemScript potion, sword;
    potion.m_Type = 11;
    sword.m_Type = 12;
    scripts.m_Scripts[11] = &potion;
    scripts.m_Scripts[12] = &sword;
    // A row holds the page key, the item type and the tab byte. The row for page 3 sits between
    // rows for page 7, so grouping cannot depend on equal keys being neighbours.
    testsupport::items::WriteTradeTable(dir.Path(), "ItemTradeMall.bin",
                                        {TradeRow{7, 11, 2}, TradeRow{3, 12, 1}, TradeRow{7, 0, 5},
                                         TradeRow{7, 99, 3}, TradeRow{7, 12, 255}});
    const CItemTradeMallTable table(dir.Path().c_str(), &scripts);
    // Five rows fall under two keys: one row for page 3 and four for page 7. Rows without a known
    // item still count, which keeps later rows at their positions.
    ASSERT_EQ(table.m_ShopItems.size(), 2u);
    const ShopItemList* three = table.FindShop(3);
    ASSERT_NE(three, nullptr);
    ASSERT_EQ(three->size(), 1u);
    EXPECT_EQ(three->front().m_Script, &sword);
    const ShopItemList* seven = table.FindShop(7);
    ASSERT_NE(seven, nullptr);
    std::vector<std::pair<const CItemScript*, int32_t>> rows;
    for (const ShopItemEntry& entry : *seven) rows.emplace_back(entry.m_Script, entry.m_Level);
    const std::vector<std::pair<const CItemScript*, int32_t>> expected{
        {&potion, 2}, {nullptr, 5}, {nullptr, 3}, {&sword, 255}};
    EXPECT_EQ(rows, expected) << "file order; type 0 and an unknown type keep no item; the tab byte unsigned";

    // A missing file gives a table without shops instead of a failed construction.
    EXPECT_TRUE(CItemTradeMallTable((dir.Path() + "/missing").c_str(), &scripts).m_ShopItems.empty());
}

}  // namespace
