/*
 * Checks how sale records become a merchant's stock: the shop set sorts a shop's entries into
 * numbered groups, and the page object turns the groups picked by the NPC's function code into
 * item slots. The fixture writes small item and trade files and loads them through the table
 * classes. Write has to run first in a test, since scripts and shops are null until then.
 */
#include <gtest/gtest.h>

#include <vector>

#include "fixtures/ItemTableWriter.h"
#include "item/CInventorySlotManager.h"
#include "item/CNpcShopPages.h"
#include "item/HalixItemBase.h"
#include "item/HalixItem.h"
#include "support/TempDir.h"
#include "tables/CItemScriptTable.h"
#include "tables/CItemTradeShopSet.h"
#include "tables/EntityScript.h"

using testsupport::TableRecordBuilder;
using testsupport::TempDir;
using testsupport::items::ItemRecord;
using testsupport::items::WriteItemFile;
using testsupport::items::WriteRecords;

namespace {

// Serves both as the shop id of a sale and as the NPC's m_Type, which is how a merchant finds its
// entries.
constexpr int32_t kShop = 0x50007;

struct Item {
    int32_t type, kind, grade;
};

// An entry is offered when its level is at least the number given to Fill.
struct Sale {
    int32_t shop, type;
    uint8_t level;
};

class ShopTablesTest : public ::testing::Test {
protected:
    void Write(const std::vector<Item>& items, const std::vector<Sale>& sales) {
        std::vector<TableRecordBuilder> records;
        for (const Item& i : items) {
            auto r = ItemRecord(ItemFile::Etc, static_cast<uint32_t>(i.type), "CODE", "name");
            // The 3 at offset 132 and the 30 sixteen bytes later belong together: they give
            // attribute 3 the base value 30.
            r.I32(108, i.kind).I32(112, i.grade).I32s(132, {3, 0, 0, 0, 30, 0, 0, 0});
            records.push_back(r);
        }
        WriteItemFile(dir.Path(), ItemFile::Etc, records);
        std::vector<TableRecordBuilder> trade;
        for (const Sale& s : sales) {
            TableRecordBuilder r(60);
            r.I32(0, s.shop).I32(4, s.type).U8(8, s.level);
            trade.push_back(r);
        }
        WriteRecords(dir.Path(), "ItemTrade.bin", 60, trade);
        // The shop set takes a pointer to the script table, so that table is built first.
        scripts = std::make_unique<CItemScriptTable>(dir.Path().c_str());
        shops = std::make_unique<CItemTradeShopSet>(dir.Path().c_str(), scripts.get());
    }

    static NpcScript Merchant(int32_t code, uint32_t type = kShop) {
        NpcScript npc;
        npc.m_Type = type;
        npc.m_FunctionCode = code;
        return npc;
    }

    // Counts over the full slot range, not just up to the page's slot count. GetPages must not be
    // null here.
    static int Filled(const CNpcShopPages& pages, int page) {
        int n = 0;
        for (int s = 0; s < CInventorySlotManager::kMaxSlots; ++s)
            n += pages.GetPages()->GetItem(page, s) != nullptr;
        return n;
    }

    TempDir dir;
    std::unique_ptr<CItemScriptTable> scripts;
    std::unique_ptr<CItemTradeShopSet> shops;
};

}  // namespace

TEST_F(ShopTablesTest, GroupsByKindAndGrade) {
    // The order of the sales matters, because an entry without a script joins the group filled
    // last. Type 999 follows kind 32 into group 10, and the unoffered type 3 in between does not
    // change that. Type -1 reaches group 12 in the same way, past type 6.
    Write({{1, 3, 0}, {2, 32, 17}, {3, 5, 2}, {4, 53, 9}, {5, 99, 7}, {6, 31, 0}, {7, 176, 0}},
          {{kShop, 1, 0},
           {kShop, 2, 0},
           {kShop, 3, 0},
           {kShop, 999, 0},
           {kShop, 4, 0},
           {kShop, 5, 0},
           {kShop, 6, 0},
           {kShop, -1, 0},
           {kShop, 7, 0},
           {kShop + 1, 999, 0}});
    const CItemTradeShop* shop = shops->GetShop(kShop);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->GetGroup(0).size(), 1u);
    EXPECT_EQ(shop->GetGroup(22).size(), 1u) << "kind 32 goes to group 22 and then group 10";
    EXPECT_EQ(shop->GetGroup(10).size(), 2u) << "and the unknown type follows the group filled last";
    EXPECT_EQ(shop->GetGroup(1).size(), 0u) << "grade 2 of kind 5 is not offered";
    EXPECT_EQ(shop->GetGroup(14).size(), 1u) << "kind 53 whatever its grade";
    EXPECT_EQ(shop->GetGroup(12).size(), 2u) << "grade 7, then the entry without a script after it";
    EXPECT_EQ(shop->GetGroup(16).size(), 1u);
    EXPECT_EQ(shop->GetGroup(13).size(), 0u);
    EXPECT_EQ(shop->LastGroup(), 16);
    ASSERT_NE(shops->GetShop(kShop + 1), nullptr);
    EXPECT_EQ(shops->GetShop(kShop + 1)->LastGroup(), -1) << "no group yet: the entry is left out";
}

TEST_F(ShopTablesTest, PagesOfAMerchantWithThresholds) {
    Write({{1, 3, 0}, {2, 13, 0}, {3, 14, 0}, {4, 32, 0}},
          {{kShop, 2, 0}, {kShop, 3, 3}, {kShop, 2, 5}, {kShop, 4, 1}});
    NpcScript npc = Merchant(269);
    CNpcShopPages pages(&npc, shops.get());
    ASSERT_NE(pages.GetPages(), nullptr);
    // Page 1 collects types 2, 3 and 2 with levels 0, 3 and 5. An entry below the threshold keeps
    // its slot but leaves it empty, so there are three slots and items in slots 1 and 2.
    pages.Fill(3);
    EXPECT_FALSE(pages.GetPages()->IsInvenActive(0)) << "an empty group leaves its page unused";
    ASSERT_EQ(pages.GetPages()->GetSlotCount(1), 3);
    EXPECT_EQ(pages.GetPages()->GetItem(1, 0), nullptr) << "level 0 is below the threshold";
    ASSERT_NE(pages.GetPages()->GetItem(1, 1), nullptr);
    const HalixItemBase* item = pages.GetPages()->GetItem(1, 2);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->GetID(), HalixID2(2, 0));
    EXPECT_EQ(item->GetAttribute(9), 1);
    EXPECT_EQ(item->GetAttribute(3), 30) << "the script's base value";
    EXPECT_EQ(item->GetItemName(), "name");
    EXPECT_EQ(Filled(pages, 2), 0) << "the kind-32 item is below the threshold";
    pages.Fill(0);
    EXPECT_EQ(Filled(pages, 1), 3);
    EXPECT_EQ(Filled(pages, 2), 1);

    NpcScript twice = Merchant(271);
    CNpcShopPages other(&twice, shops.get());
    other.Fill(0);
    EXPECT_EQ(Filled(other, 1), 1) << "kind 32 is offered on the group-22 page as well";

    NpcScript banker = Merchant(1);
    CNpcShopPages none(&banker, shops.get());
    // A function code without shop pages yields no page manager, and Fill has to accept that. With
    // a shop code but an unknown shop the pages exist and stay empty.
    EXPECT_EQ(none.GetPages(), nullptr);
    none.Fill(0);
    NpcScript unknownShop = Merchant(269, kShop + 5);
    CNpcShopPages empty(&unknownShop, shops.get());
    empty.Fill(0);
    EXPECT_EQ(Filled(empty, 1), 0);
}

TEST_F(ShopTablesTest, APageHoldsAtMost140Items) {
    std::vector<Sale> sales;
    // 200 entries exceed what a page can hold and 140 match it exactly, so the two pages lie on
    // either side of the limit.
    for (int i = 0; i < 200; ++i) sales.push_back({kShop, 1, 0});
    for (int i = 0; i < 140; ++i) sales.push_back({kShop, 2, 0});
    Write({{1, 3, 0}, {2, 5, 0}}, sales);
    NpcScript npc = Merchant(257);
    CNpcShopPages pages(&npc, shops.get());
    pages.Fill(0);
    EXPECT_TRUE(pages.GetPages()->IsInvenActive(0));
    EXPECT_EQ(pages.GetPages()->GetSlotCount(0), 0) << "200 entries: the page opens without slots";
    EXPECT_EQ(Filled(pages, 0), 0);
    EXPECT_EQ(pages.GetPages()->GetSlotCount(1), 140);
    EXPECT_EQ(Filled(pages, 1), 140);
    // Under the sanitizer a leaked item of the oversized page would fail the run here.
}

TEST_F(ShopTablesTest, FunctionCodeTable) {
    // -1 stands for a page position without a group: code 261 uses three positions, 2307 just the
    // first and 264 none.
    EXPECT_EQ(CNpcShopPages::PageGroups(261), (std::array<int, 3>{9, 10, 11}));
    EXPECT_EQ(CNpcShopPages::PageGroups(2307), (std::array<int, 3>{9, -1, -1}));
    EXPECT_EQ(CNpcShopPages::PageGroups(2312), (std::array<int, 3>{12, -1, -1}));
    EXPECT_EQ(CNpcShopPages::PageGroups(264), (std::array<int, 3>{-1, -1, -1}));
    EXPECT_EQ(CNpcShopPages::PageGroups(2316), (std::array<int, 3>{-1, -1, -1}));
}
