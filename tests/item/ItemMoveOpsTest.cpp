/*
 * Runs item moves, equips, splits, drops and destroys against a scripted fake server, checking the
 * bytes sent and the resulting slots. A Try call checks the request, sends it and leaves it
 * pending; Pump delivers the scripted reply, which confirms or undoes the change. In the old style
 * the slots change before the reply, in style 2 after it. A pending request blocks the next equip,
 * so tests end it with a reply or with FinishRequest.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ItemTestKit.h"
#include "ItemTextsKit.h"
#include "OpenWindowsKit.h"
#include "core/CFeatureSwitch.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMoveMessages.h"
#include "item/ItemSlotHooks.h"
#include "net/messages/ProtocolCatalogue.h"
#include "support/FakeItemDisposer.h"
#include "support/ItemLockInvariants.h"
#include "support/RecordingServices.h"

using itemtest::ItemTestKit;
using testsupport::FakeItemDisposer;
namespace reply = testsupport::itemreply;

namespace {

constexpr uint32_t kBlade = 0x280001;     // main-hand weapon (slot 5)
constexpr uint32_t kBag = 0x1C0001;       // bag of 10 slots
constexpr uint32_t kMoveHerb = 0x300001;  // stackable
constexpr uint32_t kBound = 0x300002;     // attribute 1 = 9: may not be dropped
constexpr int kStyle2 = 23;
// Serves both as the version the feature is set for and as the index of the version key, so the
// two calls in Style2 have to agree on it.
constexpr int kFeatureVersion = 15;

// Bytes written by hand from the request layouts.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out.push_back(static_cast<char>(v));
    return out;
}

class ItemMoveOpsTest : public ::testing::Test {
protected:
    // Scripts are registered before any Put asks for their types. Replies are delivered by message
    // id without naming a manager, so the one under test is made the local one.
    void SetUp() override {
        kit.AddScript(kBlade, 2, {}, "blade");
        kit.AddScript(kBag, 28, {{28, 10}}, "bag");
        kit.AddScript(kMoveHerb, 24, {{10, 50}}, "herb");
        kit.AddScript(kBound, 24, {{1, 9}}, "bound");
        items.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&items);
        Style2(false);
    }
    // Style2 sets the version key itself, so the key is emptied after it. The local pointer is
    // cleared because the manager it names is destroyed with the fixture.
    void TearDown() override {
        Style2(false);
        CFeatureSwitch::Instance().SetVersionKey("");
        HalixItemSlotManager::SetLocal(nullptr);
        GetItemSlotHooks() = ItemSlotHooks{};
    }
    // Writes the value for one version, then makes that version current; switching off stores an
    // explicit 0.
    static void Style2(bool on) {
        CFeatureSwitch::Instance().SetFeatureForVersions(kStyle2, on ? 1 : 0, {kFeatureVersion});
        CFeatureSwitch::Instance().SetVersionKey(CFeatureSwitch::kVersionKeys[kFeatureVersion]);
    }
    // Inventory 0 is the equipment, with the weapon in slot 5 and a bag in slot 16; inventory 1 is
    // the first bag page. Don't use the returned pointer after a reply that uses up the item, such
    // as a full destroy or a merge that empties the stack.
    HalixItem* Put(uint32_t type, uint32_t id, int inven, int slot, int stack = 1) {
        return kit.Put(items, type, id, inven, slot, stack);
    }
    // Reports every broken rule as a non-fatal failure, so the test goes on and later steps are
    // still checked.
    void ExpectLocksHold() {
        for (const std::string& rule : testsupport::CheckItemLocks(items)) ADD_FAILURE() << rule;
    }

    ItemTestKit kit;
    // The refusal texts these tests look for (bags full, drop and destroy refusals).
    itemtest::ScopedTexts texts{HalixItemManager::ItemResultText(4).text,
                                HalixItemManager::ItemResultText(27).text,
                                HalixItemManager::ItemResultText(69).text};
    HalixItemSlotManager items;
    FakeItemDisposer server;
    testsupport::RecordingChat chat;
    testsupport::RecordingSound sound;
    itemtest::OpenWindows openWindows;
};

// The cases depend on their order, since each starts from the slots the one before left behind.
// The blade goes from 1/2 to 0/5 to 1/9; the herb goes from 1/3 to 1/20, and the swap then puts it
// in 1/4, where split, drop and erase find it.
TEST_F(ItemMoveOpsTest, RequestsAreWrittenByteForByte) {
    HalixItem* blade = Put(kBlade, 0x11223344, 1, 2);
    HalixItem* herb = Put(kMoveHerb, 0x55, 1, 3, 7);
    Put(kMoveHerb, 0x56, 1, 4, 2);
    struct Case {
        const char* what;
        std::function<bool()> request;
        uint16_t id;
        std::string body;
    } cases[] = {
        {"equip", [&] { return items.TryEquip(5, 1, 2); }, 0x150B,
         Bytes({0x01, 0x00, 0x28, 0x00, 0x44, 0x33, 0x22, 0x11, 1, 2, 5})},
        {"unequip", [&] { return items.TryUnEquip(5, 1, 9, true); }, 0x150D,
         Bytes({0x01, 0x00, 0x28, 0x00, 0x44, 0x33, 0x22, 0x11, 0, 5, 1, 9})},
        {"move", [&] { return items.TryMoveItem(1, 3, 1, 20); }, 0x1507,
         Bytes({0x01, 0x00, 0x30, 0x00, 0x55, 0, 0, 0, 1, 3, 1, 20})},
        {"swap", [&] { return items.TryMoveExchange(1, 20, 4); }, 0x150A,
         Bytes({0x01, 0x00, 0x30, 0x00, 0x55, 0, 0, 0, 1, 20, 0x01, 0x00, 0x30, 0x00, 0x56, 0, 0, 0, 1, 4})},
        {"split", [&] { return items.TrySeparateItem(herb, 1, 4, 1, 21, 3); }, 0x1508,
         Bytes({0x01, 0x00, 0x30, 0x00, 0x55, 0, 0, 0, 1, 4, 1, 21, 3})},
        {"drop", [&] { return items.TryDropItem(herb, 1, 4, 2); }, 0x1502,
         Bytes({0x01, 0x00, 0x30, 0x00, 0x55, 0, 0, 0, 1, 4, 2})},
        {"erase", [&] { return items.TryEraseItem(herb, 1, 4, 7); }, 0x1512,
         Bytes({0x01, 0x00, 0x30, 0x00, 0x55, 0, 0, 0, 1, 4, 7})},
    };
    for (const Case& c : cases) {
        server.sent.clear();
        ASSERT_TRUE(c.request()) << c.what;
        ASSERT_EQ(server.sent.size(), 1u) << c.what;
        EXPECT_EQ(server.sent[0].id, c.id) << c.what;
        EXPECT_EQ(server.sent[0].body, c.body) << c.what;
        // Ends the request without undoing the local change; while it was pending, the next one
        // would be refused.
        items.FinishRequest();
    }
    // Exchange equip: the bag item first, then the equipped one.
    ASSERT_TRUE(items.TryEquip(5, 1, 9));
    items.FinishRequest();
    Put(kBlade, 0x77, 1, 6);
    server.sent.clear();
    ASSERT_TRUE(items.TryExchangeEquip(5, 1, 6));
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].id, 0x150F);
    EXPECT_EQ(server.sent[0].body, Bytes({0x01, 0x00, 0x28, 0x00, 0x77, 0,    0,    0,    1, 6,
                                          0x01, 0x00, 0x28, 0x00, 0x44, 0x33, 0x22, 0x11, 0, 5}));
    // The old blade is back in a bag without any reply, so the exchange was applied locally too.
    EXPECT_EQ(blade->GetInven(), 1);
}

TEST_F(ItemMoveOpsTest, OldStyleEquipChangesAtOnceAndRollsBackOnFailureOrAFailedSend) {
    HalixItem* bag = Put(kBag, 9, 1, 0);
    // The first argument of a reply is the result: 0 confirms, any other value used here is a
    // failure. The scripted reply waits for Pump, which leaves room to check the state in between.
    server.Script(0x150B, reply::Equip(5, bag->GetID(), 16));
    ASSERT_TRUE(items.TryEquip(16, 1, 0));
    EXPECT_EQ(items.GetItem(0, 16), bag);
    EXPECT_EQ(items.GetSelectedBag(), 3) << "the new bag's page is shown at once";
    EXPECT_TRUE(items.IsRequestPending());
    ExpectLocksHold();
    server.Pump();
    EXPECT_EQ(items.GetItem(1, 0), bag) << "a failure reply moves it back";
    EXPECT_EQ(items.GetSelectedBag(), 1);
    EXPECT_FALSE(items.IsRequestPending());
    ExpectLocksHold();

    // A send that fails has no reply to wait for, so TryEquip itself must undo the local change
    // and the pending state.
    server.FailSends(1);
    EXPECT_FALSE(items.TryEquip(16, 1, 0));
    EXPECT_EQ(items.GetItem(1, 0), bag) << "not sent: nothing stays changed";
    EXPECT_FALSE(items.IsRequestPending());
    ExpectLocksHold();

    server.Script(0x150B, reply::Equip(0, bag->GetID(), 16));
    ASSERT_TRUE(items.TryEquip(16, 1, 0));
    server.Pump();
    EXPECT_EQ(items.GetItem(0, 16), bag);
    EXPECT_TRUE(items.IsInvenActive(3));
    ExpectLocksHold();
}

TEST_F(ItemMoveOpsTest, Style2EquipWaitsForTheReply) {
    Style2(true);
    HalixItem* blade = Put(kBlade, 4, 1, 2);
    server.Script(0x150B, reply::Equip(3, blade->GetID(), 5));
    ASSERT_TRUE(items.TryEquip(5, 1, 2));
    EXPECT_EQ(items.GetItem(1, 2), blade) << "nothing moves before the reply";
    EXPECT_TRUE(blade->IsInUse());
    // Emptied so that the silence of the second attempt can be checked.
    chat.lines.clear();
    EXPECT_FALSE(items.TryEquip(5, 1, 2));
    EXPECT_TRUE(chat.lines.empty()) << "a pending request refuses without a text";
    server.Pump();
    EXPECT_EQ(items.GetItem(1, 2), blade);
    EXPECT_FALSE(blade->IsInUse());
    ExpectLocksHold();

    server.Script(0x150B, reply::Equip(0, blade->GetID(), 5));
    ASSERT_TRUE(items.TryEquip(5, 1, 2));
    server.Pump();
    EXPECT_EQ(items.GetItem(0, 5), blade);
    EXPECT_FALSE(items.IsRequestPending());
    ExpectLocksHold();
}

// An old-style equip reply for slot 30 is no answer to an equip, whichever item it names: the item
// handling is skipped (the request waits for its own answer or its time-out).
TEST_F(ItemMoveOpsTest, AnEquipReplyForSlot30LeavesThePendingEquipAlone) {
    HalixItem* blade = Put(kBlade, 4, 1, 2);
    ASSERT_TRUE(items.TryEquip(5, 1, 2));
    // The first name is a foreign item and the second the very blade being equipped, so it is the
    // slot that decides. Deliver hands the reply over directly, without a script or Pump.
    for (const HalixID2& named : {HalixID2(kBlade, 99), blade->GetID()}) {
        FakeItemDisposer::Deliver(0x150B, reply::Equip(0, named, 30).Bytes());
        EXPECT_TRUE(items.IsRequestPending()) << named.m_ID;
    }
    // The answer for slot 5 still completes the request, which shows that the two skipped replies
    // did no harm to it.
    FakeItemDisposer::Deliver(0x150B, reply::Equip(0, blade->GetID(), 5).Bytes());
    EXPECT_FALSE(items.IsRequestPending());
    EXPECT_EQ(items.GetItem(0, 5), blade);
    ExpectLocksHold();
}

TEST_F(ItemMoveOpsTest, UnEquip) {
    HalixItem* blade = Put(kBlade, 4, 1, 2);
    ASSERT_TRUE(items.TryEquip(5, 1, 2));
    server.Pump();
    // No reply was scripted for this equip, so the request is closed by hand; the blade stays in
    // slot 5 from the local change.
    items.FinishRequest();

    // Without sending: the local change and the pending request, no message.
    server.sent.clear();
    ASSERT_TRUE(items.TryUnEquip(5, 1, 7, false));
    EXPECT_TRUE(server.sent.empty());
    EXPECT_EQ(items.GetItem(1, 7), blade);
    EXPECT_TRUE(items.IsRequestPending());
    ExpectLocksHold();
    // With nothing sent, the result is passed in directly; false undoes the local unequip and is
    // also what the call returns.
    EXPECT_FALSE(items.UnEquipItemResult(false));
    EXPECT_EQ(items.GetItem(0, 5), blade) << "a failure puts it back on";
    ExpectLocksHold();

    // Style 2: a server-confirmed unequip is applied even while the production gauge is open.
    Style2(true);
    server.Script(0x150D, reply::UnEquip(0, blade->GetID(), 1, 8));
    ASSERT_TRUE(items.TryUnEquip(5, 1, 8, true));
    // The window opens after the request has gone out, so the case concerns the reply and not the
    // check made before sending.
    openWindows.insert(320);
    server.Pump();
    EXPECT_EQ(items.GetItem(1, 8), blade);
    EXPECT_EQ(items.GetItem(0, 5), nullptr);
    ExpectLocksHold();
}

TEST_F(ItemMoveOpsTest, ABagPutBackAfterARefusedUnequipShowsTheFirstBagPage) {
    std::vector<int32_t> shown;
    // The hook holds a reference to a local of this test, so it must not be called once the body
    // has ended; TearDown replaces the hooks.
    GetItemSlotHooks().bagSelected = [&shown](int32_t page) { shown.push_back(page); };
    HalixItem* bag = Put(kBag, 9, 1, 3);
    ASSERT_TRUE(items.TryEquip(16, 1, 3));
    server.Pump();
    items.FinishRequest();
    ASSERT_EQ(items.GetSelectedBag(), 3);
    ASSERT_TRUE(items.TryUnEquip(16, 1, 6, false));
    // Drops the pages reported by the equip and the unequip, so that the list holds just what the
    // failure reports.
    shown.clear();
    EXPECT_FALSE(items.UnEquipItemResult(false));
    EXPECT_EQ(items.GetItem(0, 16), bag);
    // The bag returns to slot 16, yet the selection goes to page 1 and not back to page 3, which
    // was shown before the unequip.
    EXPECT_EQ(items.GetSelectedBag(), 1);
    EXPECT_EQ(shown, std::vector<int32_t>{1}) << "the window is told the page it now shows";
    ExpectLocksHold();
}

TEST_F(ItemMoveOpsTest, MoveAndSwapRollBackOnFailure) {
    HalixItem* a = Put(kMoveHerb, 1, 1, 0);
    HalixItem* b = Put(kMoveHerb, 2, 1, 1);

    EXPECT_FALSE(items.TryMoveItem(1, 0, 1, -1));
    EXPECT_TRUE(server.sent.empty()) << "target -1 is refused before anything is sent";
    EXPECT_FALSE(chat.lines.empty());
    // Slot 1 holds b. A plain move does not trade places; that takes TryMoveExchange.
    EXPECT_FALSE(items.TryMoveItem(1, 0, 1, 1)) << "occupied target";

    server.Script(0x1507, reply::Move(1, a->GetID(), 1, 5));
    ASSERT_TRUE(items.TryMoveItem(1, 0, 1, 5));
    EXPECT_EQ(items.GetItem(1, 5), a);
    server.Pump();
    EXPECT_EQ(items.GetItem(1, 0), a);
    EXPECT_EQ(items.GetItem(1, 5), nullptr);
    ExpectLocksHold();

    // The reply names both items with their original slots, a in 0 and b in 1, and the failure
    // puts both back there.
    server.Script(0x150A, reply::Swap(1, a->GetID(), 1, 0, b->GetID(), 1));
    ASSERT_TRUE(items.TryMoveExchange(1, 0, 1));
    EXPECT_EQ(items.GetItem(1, 1), a);
    ExpectLocksHold();
    server.Pump();
    EXPECT_EQ(items.GetItem(1, 0), a);
    EXPECT_EQ(items.GetItem(1, 1), b);
    ExpectLocksHold();

    // Style 2: the reply's final place is applied.
    Style2(true);
    server.Script(0x1507, reply::Move(0, a->GetID(), 1, 9));
    ASSERT_TRUE(items.TryMoveItem(1, 0, 1, 9));
    // Still in the old slot: in style 2 the reply does the moving.
    EXPECT_EQ(items.GetItem(1, 0), a);
    server.Pump();
    EXPECT_EQ(items.GetItem(1, 9), a);
    ExpectLocksHold();
}

TEST_F(ItemMoveOpsTest, ASplitNeverOrphansTheNewStack) {
    HalixItem* herb = Put(kMoveHerb, 1, 1, 0, 10);
    Put(kMoveHerb, 2, 1, 4);
    // The server names an occupied slot: the new stack goes to a free one.
    server.Script(0x1508, reply::Split(0, herb->GetID(), 1, 0, 6, HalixID2(kMoveHerb, 3), 1, 4, 4));
    ASSERT_TRUE(items.TrySeparateItem(herb, 1, 0, 1, 4, 4));
    server.Pump();
    EXPECT_EQ(herb->GetAttribute(kItemAttrStack), 6);
    HalixItem* made = items.FindItemByID2(HalixID2(kMoveHerb, 3));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetAttribute(kItemAttrStack), 4);
    // The new stack must be reachable by its own inventory and slot as well as by id; a stack
    // known by id alone would lie in no slot.
    EXPECT_EQ(items.GetItem(made->GetInven(), made->GetSlot()), made);
    ExpectLocksHold();

    // Merge: the source stack runs out and is deleted.
    HalixItem* target = items.GetItem(1, 4);
    // Opens the merge request by hand, so that the reply delivered next finds one pending for this
    // source.
    ASSERT_TRUE(items.SendRequest(0x1509, "x", 1, herb, 1, 0));
    FakeItemDisposer::Deliver(0x1509,
                              reply::Split(0, herb->GetID(), 1, 0, 0, target->GetID(), 1, 4, 7).Bytes());
    // Looked up by id because the herb pointer may no longer be used once the stack is deleted.
    EXPECT_EQ(items.FindItemByID2(HalixID2(kMoveHerb, 1)), nullptr);
    EXPECT_EQ(target->GetAttribute(kItemAttrStack), 7);
    ExpectLocksHold();
}

TEST_F(ItemMoveOpsTest, DropAndErase) {
    HalixItem* bound = Put(kBound, 1, 1, 0);
    HalixItem* herb = Put(kMoveHerb, 2, 1, 1, 5);
    HalixItem* blade = Put(kBlade, 3, 1, 2);
    ASSERT_TRUE(items.TryEquip(5, 1, 2));
    items.FinishRequest();
    chat.lines.clear();

    EXPECT_FALSE(items.TryDropItem(bound, 1, 0, 1));
    EXPECT_FALSE(items.TryEraseItem(blade, 0, 5, 1)) << "equipped";
    // One line for the bound item and one for the equipped blade.
    EXPECT_EQ(chat.lines.size(), 2u);
    server.sent.clear();
    // The herb itself may be dropped, as the next step shows; the open window 33 is what refuses
    // it here.
    openWindows.insert(33);
    EXPECT_FALSE(items.TryDropItem(herb, 1, 1, 1));
    openWindows.clear();
    EXPECT_TRUE(server.sent.empty());

    // The last number is what remains in the stack: 5 minus the 2 dropped is 3.
    server.Script(0x1502, reply::Drop(0, herb->GetID(), 1, 1, 3));
    ASSERT_TRUE(items.TryDropItem(herb, 1, 1, 2));
    server.Pump();
    EXPECT_EQ(herb->GetAttribute(kItemAttrStack), 3);
    ExpectLocksHold();

    server.Script(0x1512, reply::Drop(7, herb->GetID(), 1, 1, 0));
    ASSERT_TRUE(items.TryEraseItem(herb, 1, 1, 3));
    server.Pump();
    EXPECT_EQ(items.GetItem(1, 1), herb) << "a refused destroy keeps the item";
    ExpectLocksHold();

    // A remaining count of 0 removes the item, so the check below goes by slot and no longer
    // touches herb.
    server.Script(0x1512, reply::Drop(0, herb->GetID(), 1, 1, 0));
    ASSERT_TRUE(items.TryEraseItem(herb, 1, 1, 3));
    server.Pump();
    EXPECT_EQ(items.GetItem(1, 1), nullptr);
    EXPECT_FALSE(items.IsRequestPending());
    ExpectLocksHold();
}

// Registration ties message ids to read functions in a catalogue that outlives the test, so the
// functions are reset at the end. The entry for 0x150B is compared by function address.
TEST(ItemMoveMessagesTest, TheRepliesTakeTheirReadFunctions) {
    EXPECT_EQ(RegisterItemMoveMessages(), 9);
    for (const ProtocolCatalogueEntry& e : ProtocolCatalogue()) {
        if (e.id == 0x150B) {
            EXPECT_EQ(e.read, &Unflat_150B);
        }
    }
    ResetMessageFunctions();
}

}  // namespace
