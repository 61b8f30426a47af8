/*
 * Small item and mall tables are written to a temporary folder, read back through the table
 * classes, and checked for which sales reach which shop page. The item script table is built first
 * because the shop set takes a pointer to it, and the page builder in turn works on the set. One
 * test looks at the filtering and order of the groups, the other at the page count and at filling
 * the slots.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fixtures/ItemTableWriter.h"
#include "item/CInventorySlotManager.h"
#include "item/CMallShopPages.h"
#include "support/TempDir.h"
#include "tables/CItemScriptTable.h"
#include "tables/CItemTradeMallShopSet.h"

using testsupport::TableRecordBuilder;
using testsupport::TempDir;
using testsupport::items::ItemRecord;
using testsupport::items::WriteItemFile;
using testsupport::items::WriteRecords;

namespace {

// Sales are {shop, item type, page} and pageCounts are {shop, page count}. Pages count from 1 in
// the records but from 0 in GetGroup, so page 11 is read back as group 10. Rows are written in the
// order given, which the tests for file order and for the first matching record depend on.
void WriteMall(const std::string& folder, std::vector<std::pair<int32_t, int32_t>> items,
               std::vector<std::array<int32_t, 3>> sales,
               std::vector<std::pair<int32_t, int32_t>> pageCounts) {
    std::vector<TableRecordBuilder> records;
    for (auto [type, kind] : items) {
        auto r = ItemRecord(ItemFile::Etc, static_cast<uint32_t>(type));
        r.I32(108, kind);
        records.push_back(r);
    }
    WriteItemFile(folder, ItemFile::Etc, records);
    std::vector<TableRecordBuilder> trade;
    for (auto [shop, type, page] : sales) {
        TableRecordBuilder r(60);
        // The page is stored as one byte at offset 8, so only 0 to 255 survive the cast.
        r.I32(0, shop).I32(4, type).U8(8, static_cast<uint8_t>(page));
        trade.push_back(r);
    }
    WriteRecords(folder, "ItemTradeMall.bin", 60, trade);
    std::vector<TableRecordBuilder> mall;
    for (auto [shop, count] : pageCounts) {
        TableRecordBuilder r(108);
        r.I32(0, shop).I32(104, count);
        mall.push_back(r);
    }
    WriteRecords(folder, "ItemMall.bin", 108, mall);
}

}  // namespace

TEST(MallShop, PagesKindsAndOrder) {
    TempDir dir;
    // Item 1 is sold on pages 11, 0, 12 and 1. Only the last of these may appear in group 0,
    // behind items 3 and 5, so the row for page 0 must not slip into the first page.
    WriteMall(dir.Path(), {{1, 32}, {2, 31}, {3, 176}, {4, 177}, {5, 5}},
              {{1, 1, 11},
               {1, 1, 0},
               {1, 1, 12},
               {1, 2, 1},
               {1, 3, 1},
               {1, 4, 1},
               {1, 5, 1},
               {1, 1, 1},
               {1, 999, 1}},
              {});
    CItemScriptTable scripts(dir.Path().c_str());
    CItemTradeMallShopSet set(dir.Path().c_str(), &scripts);
    const CItemTradeMallShop* shop = set.GetShop(1);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->GetGroup(10).size(), 1u) << "page 11";
    const auto& first = shop->GetGroup(0);
    ASSERT_EQ(first.size(), 3u) << "kinds 31 and 177 and the unknown type are left out";
    EXPECT_EQ(first[0].m_Script->m_Type, 3u);
    EXPECT_EQ(first[1].m_Script->m_Type, 5u);
    EXPECT_EQ(first[2].m_Script->m_Type, 1u) << "file order within a page";
    EXPECT_EQ(set.GetShop(2), nullptr);
    EXPECT_TRUE(CItemTradeMallShop::IsOfferedKind(176));
    EXPECT_FALSE(CItemTradeMallShop::IsOfferedKind(0));
    int offered = 0;
    for (int k = 1; k <= 176; ++k) offered += CItemTradeMallShop::IsOfferedKind(k);
    // 95 of the kinds 1 to 176 are offered; 31 is among the 81 refused.
    EXPECT_EQ(offered, 176 - 81);
}

TEST(MallShop, PagesFromTheMallRecords) {
    TempDir dir;
    std::vector<std::array<int32_t, 3>> sales;
    for (int i = 0; i < 150; ++i) sales.push_back({1, 1, 2});
    sales.push_back({1, 1, 1});
    // Shop 1 has two mall records, 2 and 7 pages, and the 2 must win. Shop 3 has pages but no
    // sales, and the huge count of shop 4 must be cut to kMaxPages.
    WriteMall(dir.Path(), {{1, 5}}, sales, {{3, 9}, {1, 2}, {1, 7}, {4, 1000000}});
    CItemScriptTable scripts(dir.Path().c_str());
    CItemTradeMallShopSet set(dir.Path().c_str(), &scripts);

    CMallShopPages pages(1, &set);
    EXPECT_EQ(pages.PageCount(), 2) << "the first matching mall record";
    EXPECT_EQ(pages.Fill(0), 2);
    ASSERT_NE(pages.GetPages(), nullptr);
    EXPECT_NE(pages.GetPages()->GetItem(0, 0), nullptr);
    // The overfull page stays empty as a whole instead of showing its first entries, while page 0
    // is still filled.
    EXPECT_EQ(pages.GetPages()->GetSlotCount(1), 0) << "150 entries do not fit a page";
    EXPECT_EQ(pages.GetPages()->GetItem(1, 0), nullptr);
    EXPECT_EQ(pages.Fill(0), 2) << "refilling rebuilds the pages";
    EXPECT_NE(pages.GetPages()->GetItem(0, 0), nullptr);

    CMallShopPages unknown(9, &set);
    EXPECT_EQ(unknown.GetPages(), nullptr);
    EXPECT_EQ(unknown.Fill(0), 0);
    CMallShopPages noShop(3, &set);
    EXPECT_EQ(noShop.Fill(0), 0) << "pages but no shop of that id";
    CMallShopPages huge(4, &set);
    EXPECT_EQ(huge.PageCount(), CMallShopPages::kMaxPages);
}
