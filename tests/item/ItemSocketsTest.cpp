/*
 * Exercises the catalogue's socket queries and its readers for messages 0x2311 and 0x2319 against
 * a fake server. Each fixture test registers its own scripts in memory, asks about an item with
 * RequestSocketInfo, feeds a reply through Pump or Deliver, and reads the outcome back from the
 * catalogue. The order matters: a 0x2311 reply makes a record only while its item's question is
 * open, so a test that needs a record must ask first. The closing registration test works without
 * the fixture.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "ItemTestKit.h"
#include "ItemTextsKit.h"
#include "item/ItemSockets.h"
#include "net/CPendingProtocolList.h"
#include "net/messages/ProtocolCatalogue.h"
#include "support/FakeItemDisposer.h"
#include "support/RecordingServices.h"
#include "tables/CItemScript.h"

namespace {

using testsupport::FakeItemDisposer;
using testsupport::ItemReply;
namespace itemreply = testsupport::itemreply;

class ItemSocketsTest : public ::testing::Test {
protected:
    static constexpr uint32_t kMail = 0x290001;    // kind 5, packed number 3210
    static constexpr uint32_t kRing = 0x2A0001;    // kind 20
    static constexpr uint32_t kRuby = 0x600001;    // socket kind 1
    static constexpr uint32_t kGarnet = 0x600002;  // socket kind 1
    static constexpr uint32_t kOpal = 0x600003;    // socket kind 2

    void SetUp() override {
        kit.AddScript<CArmorItemScript>(kMail, 5).m_PackedDigits = 3210;
        kit.AddScript<CAccessoryItemScript>(kRing, 20).m_PackedDigits = 3210;
        // Attribute 98 holds the socket kind. Ruby and garnet are different types with the same
        // kind, which lets the kind comparison be told apart from a type comparison; opal is the
        // mismatch.
        kit.AddScript(kRuby, 60, {{98, 1}});
        kit.AddScript(kGarnet, 60, {{98, 1}});
        kit.AddScript(kOpal, 60, {{98, 2}});
    }
    HalixItem* Mail(uint32_t id, int32_t selector) {
        HalixItem* item = kit.Item(kMail, id);
        item->SetOption(HalixItemManager::kSocketSelectorOption, selector);
        owned.emplace_back(item);
        return item;
    }
    HalixItemManager& catalogue() { return kit.catalogue; }
    // The question a hovered item sends; only its reply is kept.
    void Ask(uint32_t id) { ASSERT_EQ(catalogue().RequestSocketInfo(Mail(id, 4), 500), 0); }

    itemtest::ItemTestKit kit;
    CPendingProtocolList pending;
    FakeItemDisposer server;
    // Items from the kit belong to the caller. Being declared after kit, this vector is destroyed
    // first, so the items go before the catalogue and scripts they came from.
    std::vector<std::unique_ptr<HalixItem>> owned;
};

TEST_F(ItemSocketsTest, CountsFollowTheScriptDigitTheOptionSelects) {
    // The selector counts the decimal digits of 3210 from the right, starting at 1: selector 2
    // picks 1, selector 4 picks 3 and selector 1 picks 0. Selectors 0, -2 and 12 reach no digit
    // and give no sockets.
    struct Case {
        int32_t selector;
        int32_t count;
    } cases[] = {{2, 1}, {4, 3}, {1, 0}, {0, 0}, {-2, 0}, {12, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(catalogue().GetSocketCount(Mail(1, c.selector)), c.count) << c.selector;
    // The first argument is a kind, not a selector. With no item to carry the option, the fourth
    // digit of 3210 is used, giving 3.
    EXPECT_EQ(catalogue().GetSocketCountOfType(5, kMail), 3) << "digit 4";
    EXPECT_EQ(catalogue().GetSocketCountOfType(20, kMail), 0) << "kinds past 18 have none";
    EXPECT_EQ(catalogue().GetSocketCountOfType(5, 0x999999), 0) << "unknown type";

    // Without a packed number the selector itself is the count, at most the five a record holds.
    kit.AddScript<CArmorItemScript>(0x290002, 5);
    HalixItem* plain = kit.Item(0x290002, 9);
    owned.emplace_back(plain);
    plain->SetOption(HalixItemManager::kSocketSelectorOption, 3);
    EXPECT_EQ(catalogue().GetSocketCount(plain), 3);
    plain->SetOption(HalixItemManager::kSocketSelectorOption, 40);
    EXPECT_EQ(catalogue().GetSocketCount(plain), 5);

    // The ring has the same packed number as the mail, so selector 4 would give 3 there too; the
    // zero comes from its kind, 20.
    HalixItem* ring = kit.Item(kRing, 2);
    owned.emplace_back(ring);
    ring->SetOption(HalixItemManager::kSocketSelectorOption, 4);
    EXPECT_EQ(catalogue().GetSocketCount(ring), 0);
    EXPECT_TRUE(catalogue().IsSocketInfoReady(ring)) << "no sockets: nothing to ask";
    EXPECT_FALSE(catalogue().IsSocketInfoReady(nullptr));
}

TEST_F(ItemSocketsTest, RequestGoesOutOnceAndItsReplyFillsTheTable) {
    HalixItem* mail = Mail(0x77, 4);
    EXPECT_FALSE(catalogue().IsSocketInfoReady(mail));

    // A wait left behind by a failed send would hold back the retry below. The failed attempt is
    // not recorded in server.sent either, which is why one entry is expected later.
    server.FailSends(1);
    EXPECT_EQ(catalogue().RequestSocketInfo(mail, 500), 1);
    EXPECT_FALSE(pending.IsPending(0x2311)) << "nothing sent, nothing waits";

    server.Script(0x2311, itemreply::SocketContents(0, 0x77, 2, {{3, kRuby, 10}, {0, -1, 5}}));
    EXPECT_EQ(catalogue().RequestSocketInfo(mail, 500), 0);
    EXPECT_EQ(catalogue().RequestSocketInfo(mail, 500), 0);
    ASSERT_EQ(server.sent.size(), 1u) << "a hovered item asks once while the answer is due";
    // The length is given because the body contains zero bytes, at which a plain C string would
    // end. Numbers are little-endian: 500 is 0x1F4 and becomes F4 01 00 00, and type 0x290001
    // becomes 01 00 29 00.
    const std::string expected("\xF4\x01\x00\x00\x01\x00\x29\x00\x77\x00\x00\x00", 12);
    EXPECT_EQ(server.sent[0].id, 0x2311);
    EXPECT_EQ(server.sent[0].body, expected) << "owner id, item type, item id";
    EXPECT_TRUE(pending.IsPending(0x2311));

    server.Pump();
    EXPECT_FALSE(pending.IsPending(0x2311));
    ASSERT_TRUE(catalogue().IsSocketInfoReady(mail));
    const ItemSocketInfo* info = catalogue().FindSocketInfo(mail);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->entryCount, 2);
    EXPECT_EQ(info->entries[3].itemType, static_cast<int32_t>(kRuby));
    EXPECT_EQ(info->entries[3].index, 3);
    // Type -1 and type 0 differ: -1 is a socket the server reported as empty, 0 an entry the reply
    // did not carry. IsSocketEmpty is true for the first alone.
    EXPECT_EQ(info->entries[0].itemType, -1);
    EXPECT_TRUE(catalogue().IsSocketEmpty(mail, 0));
    for (int n : {1, 2, 4}) {
        EXPECT_FALSE(catalogue().IsSocketEmpty(mail, n)) << "not carried: stays (0, 0, 0)";
        EXPECT_EQ(info->entries[static_cast<size_t>(n)].itemType, 0);
    }
    EXPECT_EQ(catalogue().GetSocketItemType(mail, 3), static_cast<int32_t>(kRuby));
    EXPECT_EQ(catalogue().GetSocketItemType(mail, 0), -1);
    // Index 5 lies past the last entry, 4, and reads as 0, the same as an unfilled entry.
    EXPECT_EQ(catalogue().GetSocketItemType(mail, 5), 0);

    // A second reply for the same item keeps the record; replies nobody asked for make none.
    FakeItemDisposer::Deliver(0x2311, itemreply::SocketContents(0, 0x77, 1, {{3, kOpal, 1}}).Bytes());
    EXPECT_EQ(catalogue().GetSocketItemType(mail, 3), static_cast<int32_t>(kRuby));
    for (uint32_t stranger : {0x78u, 0x79u, 0xFFFFFFFFu})
        FakeItemDisposer::Deliver(0x2311, itemreply::SocketContents(0, stranger, 1, {{3, kOpal, 1}}).Bytes());
    for (uint32_t stranger : {0x78u, 0x79u, 0xFFFFFFFFu})
        EXPECT_EQ(catalogue().FindSocketInfo(stranger), nullptr) << stranger;
    // An erased record is asked again.
    catalogue().EraseSocketInfo(mail);
    EXPECT_FALSE(catalogue().IsSocketInfoReady(mail));
    EXPECT_EQ(catalogue().RequestSocketInfo(mail, 500), 0);
    EXPECT_EQ(server.sent.size(), 2u);
}

TEST_F(ItemSocketsTest, RepliesAreCheckedBeforeTheyTouchTheTable) {
    itemtest::ScopedTexts texts{{6470}};
    testsupport::RecordingChat chat;
    Ask(0x10);
    FakeItemDisposer::Deliver(0x2311, itemreply::SocketContents(1, 0x10, 1, {{0, kRuby, 1}}).Bytes());
    EXPECT_EQ(catalogue().FindSocketInfo(0x10), nullptr);
    EXPECT_EQ(chat.lines, std::vector<std::string>{"T6470"}) << "a failure is the player's chat line";
    EXPECT_FALSE(pending.IsPending(0x2311));
    FakeItemDisposer::Deliver(0x2311, itemreply::SocketContents(0, 0x10, 1, {{0, kRuby, 1}}).Bytes());
    EXPECT_EQ(catalogue().FindSocketInfo(0x10), nullptr) << "a failure ends the question";

    // An entry count past five reads five entries; indices past 4 are dropped.
    Ask(0x11);
    // The bad index 9 stands between two good ones on purpose: it must cost its own entry and
    // leave the garnet behind it to be stored at 4.
    ItemReply wide = itemreply::SocketContents(0, 0x11, 255, {{1, kRuby, 1}, {9, kOpal, 1}, {4, kGarnet, 1}});
    FakeItemDisposer::Deliver(0x2311, wide.Bytes());
    const ItemSocketInfo* info = catalogue().FindSocketInfo(0x11);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->entries[1].itemType, static_cast<int32_t>(kRuby));
    EXPECT_EQ(info->entries[4].itemType, static_cast<int32_t>(kGarnet));

    // A cut reply is stored with its missing tail as zero, and the wait ends.
    Ask(0x12);
    std::string cut = itemreply::SocketContents(0, 0x12, 1, {{0, kRuby, 1}}).Bytes();
    cut.resize(40);
    FakeItemDisposer::Deliver(0x2311, cut);
    EXPECT_NE(catalogue().FindSocketInfo(0x12), nullptr);
    EXPECT_FALSE(pending.IsPending(0x2311));
}

TEST_F(ItemSocketsTest, SingleEntriesChangeByResultRecordAndClearMessage) {
    HalixItem* mail = Mail(0x20, 4);
    ASSERT_EQ(catalogue().RequestSocketInfo(mail, 500), 0);
    FakeItemDisposer::Deliver(0x2311,
                              itemreply::SocketContents(0, 0x20, 2, {{0, kRuby, 1}, {1, -1, 0}}).Bytes());

    // The slot-booster's record: item id at 5, type at 11, socket index at 22, value at 23.
    auto result = [](uint32_t itemId, uint32_t type, int index, uint32_t value) {
        // The value at 23 takes four bytes and ends the record at 27.
        return ItemReply(27).U32(5, itemId).U32(11, type).U8(22, index).U32(23, value).Bytes();
    };
    const std::string set = result(0x20, kOpal, 2, 7);
    catalogue().SetSocketEntry(reinterpret_cast<const uint8_t*>(set.data()), set.size());
    EXPECT_EQ(catalogue().GetSocketItemType(mail, 2), static_cast<int32_t>(kOpal));
    // Index 5 is the first one out of range, and item 0x21 has no record. Neither result may
    // disturb the opal just set in socket 2.
    const std::string wrongIndex = result(0x20, kOpal, 5, 7), stranger = result(0x21, kOpal, 1, 7);
    catalogue().SetSocketEntry(reinterpret_cast<const uint8_t*>(wrongIndex.data()), wrongIndex.size());
    catalogue().SetSocketEntry(reinterpret_cast<const uint8_t*>(stranger.data()), stranger.size());
    EXPECT_EQ(catalogue().FindSocketInfo(0x21), nullptr) << "no record is made for an unknown item";

    // The last argument is the socket to leave out. Leaving out 1 still meets the ruby in socket
    // 0; leaving out 0 leaves the opal in socket 2, whose kind is 2, so nothing matches garnet.
    EXPECT_TRUE(catalogue().HasSameSocketKind(mail, kGarnet, 1)) << "ruby in socket 0 shares kind 1";
    EXPECT_FALSE(catalogue().HasSameSocketKind(mail, kGarnet, 0)) << "the socket itself is not compared";
    EXPECT_FALSE(catalogue().HasSameSocketKind(mail, 0x999999, 1)) << "unknown type";

    // The message is an item id followed by a one-byte socket index. Clearing sets the type to 0,
    // not -1, and takes the ruby out of the kind comparison.
    FakeItemDisposer::Deliver(0x2319, ItemReply(5).U32(0, 0x20).U8(4, 0).Bytes());
    EXPECT_EQ(catalogue().FindSocketInfo(mail)->entries[0].itemType, 0);
    EXPECT_FALSE(catalogue().HasSameSocketKind(mail, kGarnet, 1));
    FakeItemDisposer::Deliver(0x2319, ItemReply(5).U32(0, 0x20).U8(4, 7).Bytes());
    EXPECT_EQ(catalogue().GetSocketItemType(mail, 2), static_cast<int32_t>(kOpal)) << "index 7 ignored";
}

TEST(ItemSocketsRegistration, BothReadersTakeTheirIds) {
    EXPECT_EQ(RegisterItemSocketMessages(), 2);
    // Counting the matches makes the test fail when an id is absent from the catalogue, which the
    // comparisons inside the loop alone would let pass.
    int found = 0;
    for (const ProtocolCatalogueEntry& e : ProtocolCatalogue()) {
        if (e.id == 0x2311) {
            EXPECT_EQ(e.read, &Unflat_2311);
            ++found;
        }
        if (e.id == 0x2319) {
            EXPECT_EQ(e.read, &Unflat_2319);
            ++found;
        }
    }
    EXPECT_EQ(found, 2);
    ResetMessageFunctions();
}

}  // namespace
