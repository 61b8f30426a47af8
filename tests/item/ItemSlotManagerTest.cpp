/*
 * Checks the bookkeeping of the item slot manager: which slot holds which item, whether a request
 * is still open, and what blocks a new one. SendRequest goes through the send hook, which records
 * the message and answers with a result the test picks. Success marks the request pending and the
 * item in use until FinishRequest or a consuming call releases both. Items leave through
 * DeleteSlotItem, which also has to keep the quick slots and the dragged item in step. Hooks,
 * local manager and item log are shared by the process, so tests that change them put them back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "ItemTestKit.h"
#include "ItemTextsKit.h"
#include "OpenWindowsKit.h"
#include "core/CFeatureSwitch.h"
#include "core/DebugTrace.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "support/BugReportCapture.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/TempDir.h"

using itemtest::ItemTestKit;

namespace {

// Keeps its own copy of the payload, so the bytes can still be compared after SendRequest has
// returned.
struct SentItemMessage {
    uint16_t id;
    std::string body;
};

// Records what would go to the dispatcher; the result code decides whether it "went out".
class ItemSlotManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ItemSlotHooks& hooks = GetItemSlotHooks();
        hooks.send = [this](uint16_t id, const void* payload, size_t size) {
            // The explicit size keeps zero bytes inside the payload. The message is recorded
            // whatever the result, so a failed send counts in "sent" too.
            sent.push_back({id, std::string(static_cast<const char*>(payload), size)});
            return sendResult;
        };
        kit.AddScript(kSword, 15, {{2, 4}});
        items.Reset(nullptr);
    }
    // The send hook captures the fixture, so it is dropped here, before the fixture's members are
    // destroyed.
    void TearDown() override { GetItemSlotHooks() = ItemSlotHooks{}; }

    static constexpr uint32_t kSword = 0x280001;

    ItemTestKit kit;
    HalixItemSlotManager items;
    std::vector<SentItemMessage> sent;
    testsupport::RecordingChat chatWindows;
    // Members are initialised in the order of their declaration, so this reference has to stay
    // below chatWindows.
    std::vector<std::string>& chat = chatWindows.lines;
    itemtest::OpenWindows openWindows;
    // With 0 the message counts as sent; a test sets 1 to make SendRequest fail.
    int sendResult = 0;
};

TEST_F(ItemSlotManagerTest, BusyRulesInOrder) {
    // The point-reset (209) and guild (262) windows exist only under these switches.
    const testsupport::ScopedFeatures features{{5, 1}, {76, 0}, {93, 1}};
    // Rows with two windows pin down the order: 36 together with 33 gives 70, while 33 alone gives
    // 73, so window 36 wins. Different causes can share a code, as busy state 2 and window 33 both
    // give 73.
    struct Case {
        std::set<int32_t> windows;
        int32_t busyState;
        int32_t code;
    } cases[] = {
        {{}, 0, 0},    {{}, 6, 0},    {{}, 1, 0},        {{}, 12, 187},        {{}, 2, 73},
        {{}, 9, 74},   {{}, 15, 190}, {{36, 33}, 0, 70}, {{33}, 0, 73},        {{31}, 0, 71},
        {{32}, 0, 72}, {{38}, 0, 74}, {{209}, 5, 83},    {{323, 333}, 0, 189}, {{262}, 0, 0},
    };
    for (const Case& c : cases) {
        openWindows = c.windows;
        items.SetBusyState(c.busyState);
        EXPECT_EQ(items.GetBusyError(), c.code) << "busy " << c.busyState;
    }
    // The last row left busy state 0 and showed that window 262 alone blocks nothing. The
    // attachments are therefore what turns 0 into 195.
    openWindows = {262};
    GetItemSlotHooks().guildMessageHasAttachments = [] { return true; };
    EXPECT_EQ(items.GetBusyError(), 195);
}

TEST_F(ItemSlotManagerTest, PendingOnlyAfterASuccessfulSendAndAlwaysAWayOut) {
    HalixItem* sword = kit.Item(kSword, 5);
    ASSERT_EQ(items.SetItem(1, 2, sword, nullptr), 1);
    const uint8_t body[3] = {1, 2, 3};

    sendResult = 1;
    // After the size come the dragged item with its bag and slot, then the target item with its
    // bag and slot.
    EXPECT_FALSE(items.SendRequest(0x150B, body, sizeof(body), sword, 1, 2, nullptr, 0, 0));
    EXPECT_FALSE(items.IsRequestPending());
    EXPECT_FALSE(sword->IsInUse());

    sendResult = 0;
    ASSERT_TRUE(items.SendRequest(0x150B, body, sizeof(body), sword, 1, 2, nullptr, 0, 0));
    // Two messages, because the refused send was recorded as well; the accepted one is at index 1.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].id, 0x150B);
    EXPECT_EQ(sent[1].body, std::string("\x01\x02\x03", 3));
    EXPECT_TRUE(items.IsRequestPending());
    EXPECT_TRUE(sword->IsInUse());
    EXPECT_EQ(items.GetDragItem(), sword);
    EXPECT_EQ(items.GetTargetSlot(), 0);

    EXPECT_FALSE(items.CheckTryAllowed()) << "a second request waits";
    EXPECT_TRUE(chat.empty()) << "silently";
    // The sword itself is valid, so the open request is what refuses it here. Once that is
    // finished, a null item gets a code of its own.
    EXPECT_EQ(items.CheckTryAllowed2(sword), HalixItemSlotManager::kErrorPending);

    items.FinishRequest();
    EXPECT_FALSE(items.IsRequestPending());
    EXPECT_FALSE(sword->IsInUse());
    EXPECT_EQ(items.GetDragInven(), -1);
    EXPECT_TRUE(items.CheckTryAllowed());
    EXPECT_EQ(items.CheckTryAllowed2(nullptr), HalixItemSlotManager::kErrorNoItem);

    // A reply that deleted the dragged item leaves nothing dangling.
    ASSERT_TRUE(items.SendRequest(0x1502, body, 1, sword, 1, 2));
    // The item goes while its request is still open. The manager must let go of the drag pointer
    // at once, or FinishRequest would reach for a deleted item.
    items.DeleteSlotItem(sword, __LINE__, __FILE__, nullptr);
    EXPECT_EQ(items.GetDragItem(), nullptr);
    items.FinishRequest();
    EXPECT_FALSE(items.IsRequestPending());
}

TEST_F(ItemSlotManagerTest, TradeWindowRefusesBeforeBusyRules) {
    // The local check text of code 20, then the item result text of busy code 70.
    itemtest::ScopedTexts texts{{2314, 3510}};
    // By the busy rules these two windows would give code 70 and text 3510. The trade check comes
    // first and ends the matter, so a single line appears.
    openWindows = {33, 36};
    EXPECT_FALSE(items.CheckTryAllowed());
    EXPECT_EQ(chat, std::vector<std::string>{"T2314"});
    openWindows = {36};
    chat.clear();
    EXPECT_FALSE(items.CheckTryAllowed());
    EXPECT_EQ(chat, std::vector<std::string>{"T3510"});
}

TEST_F(ItemSlotManagerTest, ClearingAnItemWithoutScriptEmptiesItsSlot) {
    testsupport::BugReportCapture reports;
    // A type no table knows: the item is built directly, as an old record might have made it.
    auto* orphan = new HalixItem(HalixID2(0x999, 1), nullptr);
    ASSERT_EQ(items.SetItem(1, 0, orphan, nullptr), 1);
    // Removal has to work without any script to read. The line and file name passed in are made
    // up, so that they can be recognised in the report.
    items.DeleteSlotItem(orphan, 42, "caller.cpp", "Drop");
    EXPECT_EQ(items.GetItem(1, 0), nullptr);
    EXPECT_EQ(items.GetItemCount(1), 0);
    EXPECT_EQ(reports.Count("ClearSlotItem Caller : [caller.cpp(42)]"), 1u);
}

TEST_F(ItemSlotManagerTest, ClearingAConsumableRepointsQuickSlotsToAnotherStack) {
    constexpr uint32_t kPotion = 0x50010;
    kit.AddScript(kPotion, 24, {{2, 1}});
    HalixItem* first = kit.Item(kPotion, 1);
    HalixItem* second = kit.Item(kPotion, 2);
    ASSERT_EQ(items.SetItem(1, 0, first, nullptr), 1);
    ASSERT_EQ(items.SetItem(1, 1, second, nullptr), 1);
    std::vector<std::pair<const HalixItem*, const HalixItem*>> replaced;
    int dropped = 0;
    // The hook gets the stack that is going and the one that takes its place. The first pointer is
    // stored but must not be followed later, as that item is deleted by then.
    GetItemSlotHooks().replaceQuickSlotItem = [&](const HalixItem* a, HalixItem* b) {
        replaced.emplace_back(a, b);
    };
    GetItemSlotHooks().dropQuickSlotItem = [&](const HalixItem*) { ++dropped; };

    items.DeleteSlotItem(first, __LINE__, __FILE__, nullptr);
    ASSERT_EQ(replaced.size(), 1u);
    EXPECT_EQ(replaced[0].second, second);
    EXPECT_EQ(dropped, 0);
    items.DeleteSlotItem(second, __LINE__, __FILE__, nullptr);
    EXPECT_EQ(dropped, 1) << "the last stack leaves the quick slots";
    EXPECT_EQ(items.GetItemCount(1), 0);
}

TEST_F(ItemSlotManagerTest, SlotDuplicateIsReportedOnceAndNothingIsOverwritten) {
    testsupport::BugReportCapture reports;
    HalixItem* a = kit.Item(kSword, 1);
    HalixItem* b = kit.Item(kSword, 2);
    HalixItem* c = kit.Item(kSword, 3);
    ASSERT_EQ(items.SetItem(1, 4, a, "first"), 1);
    // A return of 0 means the slot keeps its first item and the newcomer stays outside the
    // manager, so b, c and e have to be deleted by the test itself.
    EXPECT_EQ(items.SetItem(1, 4, b, "second"), 0);
    EXPECT_EQ(items.SetItem(1, 4, c, "third"), 0);
    EXPECT_EQ(items.GetItem(1, 4), a);
    EXPECT_EQ(reports.Count("set item slot duplicate"), 1u);
    // The report stays spent for the rest of the run, even for another manager's slot.
    HalixItemSlotManager otherManager;
    otherManager.Reset(nullptr);
    HalixItem* d = kit.Item(kSword, 4);
    HalixItem* e = kit.Item(kSword, 5);
    ASSERT_EQ(otherManager.SetItem(1, 4, d, "first"), 1);
    EXPECT_EQ(otherManager.SetItem(1, 4, e, "second"), 0);
    EXPECT_EQ(reports.Count("set item slot duplicate"), 1u);
    delete e;
    EXPECT_EQ(b->GetInven(), -1);
    delete b;
    delete c;
}

TEST_F(ItemSlotManagerTest, StyleShopConsumptionTakesOneAndClearsPending) {
    HalixItem* stack = kit.Item(kSword, 7);
    stack->SetAttribute(kItemAttrStack, 2);
    ASSERT_EQ(items.SetItem(1, 0, stack, nullptr), 1);
    ASSERT_TRUE(items.SendRequest(0x1000, "x", 1, stack, 1, 0));
    // Consuming takes one from the stack, 2 to 1, and closes the request. The second call has no
    // request open and takes the last one, which empties the slot.
    EXPECT_TRUE(items.ConsumeStyleShopItem(stack));
    EXPECT_FALSE(items.IsRequestPending());
    EXPECT_FALSE(stack->IsInUse());
    EXPECT_EQ(stack->GetCurStack(), 1);
    EXPECT_TRUE(items.ConsumeStyleShopItem(stack));
    EXPECT_EQ(items.GetItem(1, 0), nullptr);
}

TEST_F(ItemSlotManagerTest, PoolHandsOutResetManagersAndGrowsWhenDry) {
    // One manager is ready at the start. The first Take leaves 0; the second finds the pool dry
    // and leaves kGrowCount besides the one it hands out.
    HalixItemSlotManagerPool pool(1);
    auto first = pool.Take(nullptr);
    EXPECT_EQ(pool.Available(), 0u);
    EXPECT_EQ(first->GetSelectedBag(), 1);
    auto second = pool.Take(nullptr);
    EXPECT_EQ(pool.Available(), HalixItemSlotManagerPool::kGrowCount);
    pool.Return(std::move(first));
    EXPECT_EQ(pool.Available(), HalixItemSlotManagerPool::kGrowCount + 1);
}

TEST_F(ItemSlotManagerTest, OnlyTheLocalManagerLogsAndOnlyWithALabel) {
    testsupport::TempDir dir;
    const std::string path = dir.Join("ZeravItem.log");
    SetItemLogPath(path.c_str());
    CFeatureSwitch& features = CFeatureSwitch::Instance();
    // The key belongs to a shared instance, so the old value is kept and put back at the end.
    const std::string key = features.GetVersionKey();
    features.SetVersionKey("ZV_1.1.0.0");  // an edition with the item log
    HalixItemSlotManager::SetLocal(&items);

    HalixItemSlotManager other;
    // Two of the three placements must stay out of the log: the first has a label but is not on
    // the local manager, the second is local but has no label.
    ASSERT_EQ(other.SetItem(1, 0, kit.Item(kSword, 1), "Try Equip"), 1);
    ASSERT_EQ(items.SetItem(1, 0, kit.Item(kSword, 2), nullptr), 1);
    ASSERT_EQ(items.SetItem(1, 1, kit.Item(kSword, 3), "Try Move"), 1);
    // No item is worn in equip slot 4, so the result is 0, yet the attempt is logged with the item
    // shown as NULL.
    EXPECT_EQ(items.UnequipToInvenLogged(4, 1, 5, "Try UnEquip"), 0);
    CloseItemLog();
    EXPECT_EQ(testsupport::ReadWholeFile(path),
              "SetItem Ret:1 item id:3 To Inven:1, slot:1 stack:1 [Try Move] \n"
              "UnEquip Ret:0 EquipSlot:4 Item NULL\n");

    // The local pointer would otherwise outlive the fixture's manager, and the log path would
    // outlive the temporary directory.
    HalixItemSlotManager::SetLocal(nullptr);
    features.SetVersionKey(key);
    SetItemLogPath(nullptr);
}

}  // namespace
