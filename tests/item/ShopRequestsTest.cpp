/*
 * Drives the item manager's shop, guild warehouse, money and mall requests against a fake server
 * and checks what leaves the client. A request passes local checks, is sent, and then stays
 * pending until a reply, FinishRequest or the timeout ends it; while it is pending, further
 * requests are refused. The tests cover the exact bytes, the refusals with their chat lines or
 * guild codes, a failed send and an unanswered request. The fixture's links, clock and recorders
 * are shared state, so tests clear the recorded lists before looking at the next step.
 */
#include <functional>
#include <string>
#include <vector>

#include "ShopStoreKit.h"
#include "item/HalixItemManager.h"
#include "support/ManualClock.h"

namespace shopstore {
namespace {
using Record = HalixItemSlotManager::NpcShopRecord;

constexpr uint32_t kNpcType = 0x50003;
constexpr uint32_t kNpcId = 9;

class ShopRequestsTest : public ShopStoreTest {
protected:
    void SetUp() override {
        ShopStoreTest::SetUp();
        // The shop NPC has to exist for the link, or a purchase is refused without a chat line, as
        // the refusal test shows with id 10.
        link.existing.insert(HalixID2(kNpcType, kNpcId));
        link.money = 1000;
    }
    // The shop bytes all differ, so a swapped or dropped one shows in the expected body.
    Record Shop(uint32_t scriptId) {
        Record shop;
        shop.npc = HalixID2(kNpcType, kNpcId);
        shop.scriptId = scriptId;
        shop.shopBytes[0] = 1;
        shop.shopBytes[1] = 2;
        shop.shopBytes[2] = 3;
        shop.shopBytes[3] = 4;
        shop.npcShopByte = 0x5A;
        return shop;
    }
    // scriptId stays 0 on purpose of the check: the sell bodies still expect the item's own type,
    // so it must be taken from the item and not from this field.
    Record Sale(HalixItem* item, int count) {
        Record shop = Shop(0);
        shop.item = item;
        shop.inven = item->GetInven();
        shop.slot = item->GetSlot();
        shop.count = count;
        return shop;
    }
    // A warehouse of 12 pages of 30 slots.
    void GiveWareHouse() {
        for (int page = 0; page < HalixItemSlotManager::kWareHousePages; ++page)
            wareHouse.ActivateInven(page, 30);
        ItemStorageLinks& links = GetItemStorageLinks();
        // These closures hold the fixture's address. The base TearDown resets the storage links
        // and guildMasterId, so they are not left behind for the next test.
        links.guildWareHouse = [this] { return &wareHouse; };
        GetItemUseLinks().guildMasterId = [] { return 0u; };
        links.guildWareHouseMoney = [this] { return wareHouseMoney; };
        links.showGuildResult = [this](int32_t code) { guildResults.push_back(code); };
    }

    CInventorySlotManager wareHouse{HalixItemSlotManager::kWareHousePages};
    uint64_t wareHouseMoney = 0;
    std::vector<int32_t> guildResults;
};

TEST_F(ShopRequestsTest, EachRequestIsWrittenByteForByte) {
    // Four different id bytes make the byte order visible: the body has to carry 44 33 22 11.
    HalixItem* herb = Put(kHerb, 0x11223344, 1, 2, 9);
    HalixItem* target = Put(kHerb, 0x55, 1, 7, 3);
    HalixItem* mallItem = kit.Item(kBlade, 0x66);
    GiveWareHouse();
    wareHouse.PutItem(10, 4, kit.Item(kHerb, 0x77));
    const std::string npc = Le32(kNpcType) + Le32(kNpcId);
    // The warehouse bodies hold a page code, not the page: page 0 is 151 and page 8 is 159, so
    // page + 151, while pages 10 and 11 are 171 and 172, so page + 161. Page 12 is past the last
    // one and gives 255.
    struct Case {
        const char* what;
        bool shopByte;
        std::function<bool()> request;
        uint16_t id;
        std::string body;
    } cases[] = {
        {"buy", false, [&] { return items.TryBuyFromNpc(Shop(kHerb)); }, 0x1513,
         npc + Le32(kHerb) + Le32(0) + Bytes({1, 2, 3, 4})},
        {"buy with the shop byte", true, [&] { return items.TryBuyFromNpc(Shop(kHerb)); }, 0x1515,
         npc + Le32(kHerb) + Le32(0) + Bytes({1, 2, 3, 4, 0x5A})},
        {"sell", false, [&] { return items.TrySellToNpc(Sale(herb, 4)); }, 0x1501,
         npc + Le32(kHerb) + Le32(0x11223344) + Bytes({1, 2, 4})},
        {"sell with the shop byte", true, [&] { return items.TrySellToNpc(Sale(herb, 4)); }, 0x1516,
         npc + Le32(kHerb) + Le32(0x11223344) + Bytes({1, 2, 4, 0x5A})},
        {"stack move", false, [&] { return items.TryMoveItemStack(herb, 1, 7, 5); }, 0x1509,
         Le32(kHerb) + Le32(0x11223344) + Bytes({1, 2}) + Le32(kHerb) + Le32(0x55) + Bytes({1, 7, 5})},
        {"warehouse deposit page 0", false,
         [&] { return items.TryDepositGuildWareHouse(0xA1, 0x11223344, 0, 0xEE); }, 0x1D21,
         Le32(0xA1) + Le32(0x11223344) + Bytes({1, 2, 151, 0xEE})},
        {"warehouse deposit page 8", false,
         [&] { return items.TryDepositGuildWareHouse(0xA1, 0x11223344, 8, 0); }, 0x1D21,
         Le32(0xA1) + Le32(0x11223344) + Bytes({1, 2, 159, 0})},
        {"warehouse deposit page 11", false,
         [&] { return items.TryDepositGuildWareHouse(0xA1, 0x11223344, 11, 0); }, 0x1D21,
         Le32(0xA1) + Le32(0x11223344) + Bytes({1, 2, 172, 0})},
        {"warehouse deposit no page", false,
         [&] { return items.TryDepositGuildWareHouse(0xA1, 0x11223344, 12, 0); }, 0x1D21,
         Le32(0xA1) + Le32(0x11223344) + Bytes({1, 2, 255, 0})},
        {"warehouse withdrawal page 10", false,
         [&] { return items.TryGetItemFromGuildWareHouse(0xB2, 0x77, 10, 7, 8, 9); }, 0x1D22,
         Le32(0xB2) + Le32(0x77) + Bytes({171, 7, 8, 9})},
        {"guild money deposit", false, [&] { return items.TryDepositGuildMoney(0xC3, 900, 0); }, 0x1D23,
         Le32(0xC3) + Le32(900) + Le32(0)},
        {"guild money withdrawal", false,
         [&] {
             // Low half 5 and high half 1 make 0x100000005, exactly what the warehouse holds, so
             // an equal amount is still granted. The link reads wareHouseMoney when the request
             // runs, so it can be set this late.
             wareHouseMoney = 0x100000005ull;
             return items.TryWithdrawGuildMoney(0xC3, 5, 1);
         },
         0x1D24, Le32(0xC3) + Le32(5) + Le32(1)},
        {"event item", false, [&] { return items.TryGetEventItem(3, 0xDD); }, 0x141B, Le32(3) + Le32(0xDD)},
        {"mall item", false, [&] { return items.TryGetMallItem(4, mallItem); }, 0x1426,
         Le32(4) + Le32(kBlade)},
        {"exchanged mall item", false, [&] { return items.TryGetExchangeMallItem(5, mallItem); }, 0x144E,
         Le32(5) + Le32(kBlade)},
    };
    for (const Case& c : cases) {
        // Set anew for each case, as the switch decides both the message id and whether the
        // trailing shop byte is written.
        Feature(94, c.shopByte);
        ASSERT_TRUE(c.request()) << c.what;
        const testsupport::FakeItemDisposer::Sent sent = TakeSent();
        EXPECT_EQ(sent.id, c.id) << c.what;
        EXPECT_EQ(sent.body, c.body) << c.what;
        // No reply comes in this loop, so the request is ended by hand; otherwise the next case
        // would be refused as pending.
        items.FinishRequest();
    }
    EXPECT_EQ(target->GetAttribute(kItemAttrStack), 3) << "nothing changes before a reply";
    // The mall item was not put into an inventory, so the test has to free it.
    delete mallItem;
}

TEST_F(ShopRequestsTest, RefusalsShowTheirCodeAndSendNothing) {
    itemtest::ScopedTexts texts({2314, 1101, 1102, 1103, 710, 5618, 2124, 6507});
    HalixItem* herb = Put(kHerb, 1, 1, 0, 5);
    HalixItem* bound = Put(kBound, 2, 1, 1);
    Put(kHerb, 3, 1, 2);
    GiveWareHouse();
    // Page 3 charges a fee, which the player can't pay once the money is set to 30 below.
    wareHouse.PutItem(3, 0, kit.Item(kHerb, 0x30));
    kit.AddScript(0x700001, 112, {{88, 2}}, "potion of the mall");
    HalixItem* mallItem = kit.Item(0x700001, 0x99);
    std::set<int32_t> effects{41000};
    // Captures the set by reference, so clearing it later in the test lifts the refusal.
    GetItemStorageLinks().hasSkillEffect = [&](int32_t id) { return effects.count(id) != 0; };
    const std::string noText;
    struct Case {
        const char* what;
        std::function<bool()> request;
        std::string chatLine;  // empty: no line
        std::vector<int32_t> guild;
    } cases[] = {
        {"price above the money", [&] { return items.TryBuyFromNpc(Shop(kBlade)); }, ErrorText(7), {}},
        {"shop NPC gone",
         [&] {
             Record shop = Shop(kHerb);
             shop.npc.m_ID = 10;
             return items.TryBuyFromNpc(shop);
         },
         noText,
         {}},
        {"sell a group-9 item", [&] { return items.TrySellToNpc(Sale(bound, 1)); }, ErrorText(30), {}},
        {"stack onto an empty slot", [&] { return items.TryMoveItemStack(herb, 1, 20, 1); }, noText, {}},
        {"stack onto itself", [&] { return items.TryMoveItemStack(herb, 1, 0, 1); }, noText, {}},
        {"deposit a missing item",
         [&] { return items.TryDepositGuildWareHouse(0, 404, 0, 0); },
         ErrorText(2),
         {}},
        {"deposit a group-9 item", [&] { return items.TryDepositGuildWareHouse(0, 2, 0, 0); }, "T2124", {}},
        {"withdraw without the fee",
         [&] { return items.TryGetItemFromGuildWareHouse(0, 0x30, 3, 0, 0, 0); },
         noText,
         {111}},
        {"withdraw an item the warehouse lacks",
         [&] { return items.TryGetItemFromGuildWareHouse(0, 0x31, 3, 0, 0, 0); },
         noText,
         {}},
        {"guild money above ours", [&] { return items.TryDepositGuildMoney(0, 0, 1); }, noText, {105}},
        {"guild money above the warehouse's",
         [&] { return items.TryWithdrawGuildMoney(0, 1, 0); },
         noText,
         {106}},
        {"mall item with its effect carried",
         [&] { return items.TryGetMallItem(0, mallItem); },
         ErrorText(135),
         {}},
    };
    // Guild amounts are passed as a low and a high half: the deposit (0, 1) is 4294967296 and
    // exceeds these 30, and the withdrawal (1, 0) exceeds the warehouse's 0.
    link.money = 30;
    for (const Case& c : cases) {
        chat.lines.clear();
        guildResults.clear();
        EXPECT_FALSE(c.request()) << c.what;
        EXPECT_TRUE(server.sent.empty()) << c.what;
        // Cleared even after a failure, so that a request sent by mistake counts against its own
        // case and not the following ones.
        server.sent.clear();
        if (c.chatLine.empty())
            EXPECT_TRUE(chat.lines.empty()) << c.what;
        else
            EXPECT_EQ(chat.lines, std::vector<std::string>{c.chatLine}) << c.what;
        EXPECT_EQ(guildResults, c.guild) << c.what;
        ExpectLocksHold();
    }

    // The group-9 deposit line is of kind 6.
    chat.kinds.clear();
    items.TryDepositGuildWareHouse(0, 2, 0, 0);
    EXPECT_EQ(chat.kinds, std::vector<int>{6});

    // A page of 9 and above charges no fee.
    wareHouse.PutItem(10, 0, kit.Item(kHerb, 0x40));
    // Succeeds with the same 30 that were too little for page 3.
    EXPECT_TRUE(items.TryGetItemFromGuildWareHouse(0, 0x40, 10, 0, 0, 0));
    EXPECT_EQ(TakeSent().id, 0x1D22);
    items.FinishRequest();

    // A guild master other than the player: no withdrawal.
    GetItemUseLinks().guildMasterId = [] { return 12345u; };
    // Granting the permission shows that it does not outweigh the guild master check, which still
    // answers 110.
    GetItemStorageLinks().guildPermits = [] { return true; };
    guildResults.clear();
    EXPECT_FALSE(items.TryGetItemFromGuildWareHouse(0, 0x40, 10, 0, 0, 0));
    EXPECT_EQ(guildResults, std::vector<int32_t>{110});

    // Trade window open: the local check text 20; bags full: the bag text.
    windows[33] = 0;
    chat.lines.clear();
    EXPECT_FALSE(items.TrySellToNpc(Sale(herb, 1)));
    EXPECT_EQ(chat.lines.size(), 1u);
    windows.clear();
    // With the effect still carried, the mall request would stop at that refusal and not reach the
    // check for a free slot.
    effects.clear();
    // Slots 0 to 2 are taken by the three items put at the start, so this fills the bag through
    // slot 29.
    for (int slot = 3; slot < 30; ++slot) Put(kHerb, 100 + slot, 1, slot);
    chat.lines.clear();
    EXPECT_FALSE(items.TryGetMallItem(0, mallItem)) << "no free bag slot";
    EXPECT_EQ(chat.lines, std::vector<std::string>{"T1102"});
    EXPECT_FALSE(items.TryBuyFromNpc(Shop(kHerb)));
    EXPECT_TRUE(server.sent.empty());
    delete mallItem;
}

TEST_F(ShopRequestsTest, APendingRequestRefusesWithoutAWordAndAFailedSendLeavesNothingWaiting) {
    itemtest::ScopedTexts texts({1102});
    HalixItem* herb = Put(kHerb, 1, 1, 0, 5);
    HalixItem* other = Put(kHerb, 2, 1, 1, 5);
    // Makes the next send fail. The source item must then be released and no request left pending,
    // or the identical move below would be refused.
    server.FailSends(1);
    EXPECT_FALSE(items.TryMoveItemStack(herb, 1, 1, 2)) << "a failed send is no success";
    EXPECT_FALSE(herb->IsInUse());
    ExpectLocksHold();

    ASSERT_TRUE(items.TryMoveItemStack(herb, 1, 1, 2));
    // The source stack is marked as in use during the move, the target is not.
    EXPECT_TRUE(herb->IsInUse());
    EXPECT_FALSE(other->IsInUse());
    server.sent.clear();
    chat.lines.clear();
    EXPECT_FALSE(items.TryBuyFromNpc(Shop(kHerb)));
    EXPECT_FALSE(items.TrySellToNpc(Sale(other, 1)));
    EXPECT_FALSE(items.TryGetEventItem(0, 0));
    EXPECT_FALSE(items.TryDepositGuildWareHouse(0, 2, 0, 0));
    EXPECT_TRUE(server.sent.empty());
    EXPECT_TRUE(chat.lines.empty()) << "code 96 prints nothing";

    // The merge reply applies both stacks.
    testsupport::FakeItemDisposer::Deliver(
        0x1509, testsupport::itemreply::Split(0, herb->GetID(), 1, 0, 3, other->GetID(), 1, 1, 7).Bytes());
    // Moving 2 between two stacks of 5 leaves 3 and 7. The reply carries these final sizes, and
    // applying it also ends the pending request, without a call to FinishRequest.
    EXPECT_EQ(herb->GetAttribute(kItemAttrStack), 3);
    EXPECT_EQ(other->GetAttribute(kItemAttrStack), 7);
    ExpectLocksHold();
}

// A request the server never answers is given up after its time: its items are free and the next
// request goes out.
TEST_F(ShopRequestsTest, AnUnansweredRequestIsGivenUpAfterItsTime) {
    // Has to exist before the request goes out, so that the waiting time is measured on this
    // clock.
    testsupport::ManualClock clock;
    HalixItem* herb = Put(kHerb, 1, 1, 0, 5);
    Put(kHerb, 2, 1, 1, 5);
    ASSERT_TRUE(items.TryMoveItemStack(herb, 1, 1, 2));
    server.sent.clear();
    // Advance takes seconds. This stops 100 ms short of the limit, and the 0.2 s below end 100 ms
    // past it.
    clock.Advance((HalixItemSlotManager::kRequestTimeoutMs - 100) / 1000.0);
    EXPECT_TRUE(items.IsRequestPending());
    EXPECT_TRUE(herb->IsInUse());
    EXPECT_FALSE(items.TryBuyFromNpc(Shop(kHerb)));
    clock.Advance(0.2);
    EXPECT_FALSE(items.IsRequestPending());
    EXPECT_FALSE(herb->IsInUse());
    EXPECT_TRUE(items.TryBuyFromNpc(Shop(kHerb)));
    // The list was emptied after the stack move, so the one entry is the last purchase and the
    // refused one sent nothing.
    EXPECT_EQ(server.sent.size(), 1u);
}

}  // namespace
}  // namespace shopstore
