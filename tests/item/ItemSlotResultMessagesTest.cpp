/*
 * Feeds item, shop and trade replies in as raw bytes and checks what they change in the bag, the
 * money and the linked windows. Deliver passes a body to the handling for its message id; from
 * there the item record goes into the bag, and links report to the event, mall, exchange or trade
 * side. Byte 0 is the result: 0 applies the reply, and the refusals tested leave bag and money
 * alone. An item record takes 55 bytes, which fixes the offsets of the fields behind it.
 */
#include <map>
#include <string>
#include <vector>

#include "ShopStoreKit.h"
#include "item/ItemSlotResultMessages.h"
#include "net/messages/ProtocolCatalogue.h"

namespace shopstore {
namespace {
using testsupport::FakeItemDisposer;
using testsupport::GrItemBuilder;
using testsupport::ItemReply;

class ItemSlotResultMessagesTest : public ShopStoreTest {};

TEST(ItemSlotResultMessagesRegistration, EveryReplyTakesItsReadFunction) {
    // The 19 ids share 17 functions: 0x1516 uses the reader of 0x1501, and 0x1515 that of 0x1513.
    EXPECT_EQ(RegisterItemSlotResultMessages(), 19);
    const std::map<uint16_t, ProtocolReadFn> expected = {
        {0x1501, Unflat_1501}, {0x1516, Unflat_1501}, {0x1503, Unflat_1503}, {0x1504, Unflat_1504},
        {0x1513, Unflat_1513}, {0x1515, Unflat_1513}, {0x1514, Unflat_1514}, {0x1B09, Unflat_1B09},
        {0x1903, Unflat_1903}, {0x1D0E, Unflat_1D0E}, {0x1D0F, Unflat_1D0F}, {0x1D10, Unflat_1D10},
        {0x1D11, Unflat_1D11}, {0x1D1D, Unflat_1D1D}, {0x1D21, Unflat_1D21}, {0x1D22, Unflat_1D22},
        {0x141B, Unflat_141B}, {0x1426, Unflat_1426}, {0x144E, Unflat_144E},
    };
    // The loop looks at catalogue entries, so an expected id absent from the catalogue would go
    // unnoticed without this count.
    size_t found = 0;
    for (const ProtocolCatalogueEntry& e : ProtocolCatalogue()) {
        auto it = expected.find(e.id);
        if (it == expected.end()) continue;
        ++found;
        EXPECT_EQ(e.read, it->second) << std::hex << e.id;
    }
    EXPECT_EQ(found, expected.size());
    // Registration changes a catalogue shared by the process. Undoing it is part of the test and
    // also leaves placeholder readers behind for later tests.
    ResetMessageFunctions();
    for (const ProtocolCatalogueEntry& e : ProtocolCatalogue()) {
        if (expected.count(e.id)) {
            EXPECT_TRUE(IsPlaceholderReader(e.read)) << std::hex << e.id;
        }
    }
}

TEST_F(ItemSlotResultMessagesTest, BodiesAreReadAtTheirOffsets) {
    Put(kHerb, 0x31, 1, 4, 3);  // the discount coupon
    // 0x1503: result, money low at 1, high at 5.
    FakeItemDisposer::Deliver(0x1503, ItemReply(9).U8(0, 0).U32(1, 0x01020304).U32(5, 2).Bytes());
    // The high word is moved up by 32 bits and joined to the low one: 2 and 0x01020304 make
    // 0x201020304.
    EXPECT_EQ(link.money, 0x201020304ull);
    FakeItemDisposer::Deliver(0x1503, ItemReply(9).U8(0, 4).U32(1, 7).Bytes());
    EXPECT_EQ(link.money, 0x201020304ull) << "a refusal keeps the money";

    // 0x1514: result, coupon id at 1, its place at 5 and 6, the record at 7, money at 62 and 66, the
    // coupon's stack left at 70.
    const GrItemBuilder record = GrItemBuilder(kBlade, 0x32).Inven(1).Slot(6).Stack(1);
    // The record fills bytes 7 to 61, so the money starts at 62, and the last field at 70 makes a
    // body of 71 bytes. Low word 77, which is 0x4D, and high word 1 give 0x10000004D.
    FakeItemDisposer::Deliver(0x1514, ItemReply(71)
                                          .U8(0, 0)
                                          .U32(1, 0x31)
                                          .U8(5, 1)
                                          .U8(6, 4)
                                          .Raw(7, record.Bytes())
                                          .U32(62, 77)
                                          .U32(66, 1)
                                          .U8(70, 2)
                                          .Bytes());
    EXPECT_EQ(items.GetItem(1, 6), items.FindItemByID(0x32));
    EXPECT_EQ(link.money, 0x10000004Dull);
    EXPECT_EQ(items.FindItemByID(0x31), nullptr) << "the coupon is used up";

    // 0x1B09: result, record at 1.
    FakeItemDisposer::Deliver(
        0x1B09, shopreply::WithRecord(0, GrItemBuilder(kHerb, 0x33).Inven(1).Slot(7).Stack(4)).Bytes());
    ASSERT_NE(items.GetItem(1, 7), nullptr);
    EXPECT_EQ(items.GetItem(1, 7)->GetAttribute(kItemAttrStack), 4);
    // The record is complete, but result 2 is a refusal, so no item may be made from it.
    FakeItemDisposer::Deliver(0x1B09,
                              shopreply::WithRecord(2, GrItemBuilder(kHerb, 0x34).Inven(1).Slot(8)).Bytes());
    EXPECT_EQ(items.FindItemByID(0x34), nullptr);

    // 0x141B: result, record at 1, event slot at 56; 0x1426 and 0x144E: result, slot or index at 1, record
    // at 5.
    std::vector<std::pair<char, int64_t>> taken;
    ItemStorageLinks& links = GetItemStorageLinks();
    links.eventItemTaken = [&](int32_t slot) { taken.emplace_back('e', slot); };
    links.mallItemTaken = [&](int32_t slot) { taken.emplace_back('m', slot); };
    links.exchangeEntryTaken = [&](int32_t index, uint32_t type) {
        taken.emplace_back('x', index * 0x1000000ll + type);
    };
    FakeItemDisposer::Deliver(0x141B, ItemReply(60)
                                          .U8(0, 0)
                                          .Raw(1, GrItemBuilder(kHerb, 0x35).Inven(1).Slot(9).Bytes())
                                          .U32(56, 6)
                                          .Bytes());
    FakeItemDisposer::Deliver(0x1426, ItemReply(60)
                                          .U8(0, 0)
                                          .U32(1, 8)
                                          .Raw(5, GrItemBuilder(kHerb, 0x36).Inven(1).Slot(10).Bytes())
                                          .Bytes());
    FakeItemDisposer::Deliver(0x144E, ItemReply(60)
                                          .U8(0, 0)
                                          .U32(1, 2)
                                          .Raw(5, GrItemBuilder(kHerb, 0x37).Inven(1).Slot(11).Bytes())
                                          .Bytes());
    // Result 9 refuses, so the mall link must not be called for slot 5 and the list stays at three
    // entries.
    FakeItemDisposer::Deliver(0x1426, ItemReply(60).U8(0, 9).U32(1, 5).Bytes());
    EXPECT_EQ(taken,
              (std::vector<std::pair<char, int64_t>>{{'e', 6}, {'m', 8}, {'x', 2 * 0x1000000ll + kHerb}}));
    EXPECT_EQ(items.GetItem(1, 9), items.FindItemByID(0x35));
    EXPECT_EQ(items.GetItem(1, 10), items.FindItemByID(0x36));
    EXPECT_EQ(items.GetItem(1, 11), items.FindItemByID(0x37));

    // 0x1D1D: result, record at 1 (the place the record names).
    FakeItemDisposer::Deliver(
        0x1D1D, shopreply::WithRecord(0, GrItemBuilder(kBlade, 0x38).Inven(1).Slot(12).Stack(1)).Bytes());
    EXPECT_EQ(items.GetItem(1, 12), items.FindItemByID(0x38));
    ExpectLocksHold();
}

// A cut body is applied with its missing bytes as zero.
TEST_F(ItemSlotResultMessagesTest, ACutBodyIsAppliedWithItsMissingBytesAsZero) {
    // A starting value that differs from both results shows that each reply really set the money.
    link.money = 5;
    // 0x1513: result, record at 1, money low at 56 and high at 60; the high word did not come.
    const std::string full = shopreply::Buy(0, GrItemBuilder(kBlade, 0x42).Inven(1).Slot(1), 9, 3).Bytes();
    // Sixty of the 64 bytes arrive. The high word 3 is cut off and counts as 0, so the money
    // becomes 9 and not 0x300000009.
    FakeItemDisposer::Deliver(0x1513, full.substr(0, 60));
    ASSERT_NE(items.FindItemByID(0x42), nullptr);
    EXPECT_EQ(items.GetItem(1, 1), items.FindItemByID(0x42));
    EXPECT_EQ(link.money, 9u);
    // 0x1503: result, money low at 1 and high at 5.
    FakeItemDisposer::Deliver(0x1503, ItemReply(9).U32(1, 7).U32(5, 1).Bytes().substr(0, 5));
    EXPECT_EQ(link.money, 7u);
    ExpectLocksHold();
}

TEST_F(ItemSlotResultMessagesTest, TradeOfferRegistration) {
    bool open = false;
    std::vector<int32_t> refused;
    int ownDone = 0;
    std::vector<std::pair<uint32_t, int32_t>> partner;
    ItemStorageLinks& links = GetItemStorageLinks();
    links.tradeWindowOpen = [&] { return open; };
    links.tradeRefused = [&](int32_t code) { refused.push_back(code); };
    links.tradeOwnOfferDone = [&] { ++ownDone; };
    // The callback owns the item it is given, so it deletes it after noting the id. The trade slot
    // is already set on the item when the call comes.
    links.tradePartnerOffer = [&](HalixItem* item, int32_t slot) {
        partner.emplace_back(item->GetID().m_ID, slot);
        EXPECT_EQ(item->GetSlot(), slot);
        delete item;
        return true;
    };
    // 0x1903: result, registering player at 1, trade slot at 5, record at 6.
    auto offer = [](int result, uint32_t player, int slot, uint32_t id) {
        return ItemReply(61)
            .U8(0, result)
            .U32(1, player)
            .U8(5, slot)
            .Raw(6, GrItemBuilder(kHerb, id).Bytes())
            .Bytes();
    };
    Put(kHerb, 0x50, 1, 0);
    ASSERT_TRUE(items.TryTradeOfferItem(kHerb, 0x50, 1, 0));
    // The request just made has recorded a message of its own. It is cleared so that the later
    // checks see what the replies cause, and nothing else.
    server.sent.clear();
    FakeItemDisposer::Deliver(0x1903, offer(0, 77, 2, 0x51));
    EXPECT_FALSE(items.IsRequestPending()) << "answered even without the trade window";
    EXPECT_TRUE(partner.empty());

    open = true;
    // The player at byte 1 picks the path: 500 completes our own offer, while 77 brings in an item
    // from the partner.
    FakeItemDisposer::Deliver(0x1903, offer(0, 500, 0, 0x50));
    EXPECT_EQ(ownDone, 1);
    EXPECT_TRUE(partner.empty()) << "our own registration adds no item";
    FakeItemDisposer::Deliver(0x1903, offer(0, 77, 3, 0x52));
    EXPECT_EQ(partner, (std::vector<std::pair<uint32_t, int32_t>>{{0x52, 3}}));
    EXPECT_TRUE(server.sent.empty());
    FakeItemDisposer::Deliver(0x1903, offer(6, 77, 3, 0x53));
    EXPECT_EQ(refused, std::vector<int32_t>{6});
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].id, 0x1906) << "a refusal cancels the trade";
    EXPECT_TRUE(server.sent[0].body.empty());
    ExpectLocksHold();
}

}  // namespace
}  // namespace shopstore
