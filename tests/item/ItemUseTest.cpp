/*
 * Drives UseItem from the player's side: an item is put in a slot and used, and the test checks
 * the request id and bytes, the chat lines and the locks. Some items send at once; others open a
 * message box, and the request leaves only when Answer gives OK. Replies are scripted beforehand
 * and arrive with Pump, or the test ends the request with FinishRequest. A pending request refuses
 * the next use, so each one must be settled before another item is tried.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ItemTextsKit.h"
#include "ItemUseKit.h"
#include "entity/AttackRules.h"
#include "item/ItemUseBoxes.h"
#include "support/ScopedFeatures.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "world/SceneGraphClass.h"

namespace reply = testsupport::itemreply;
using testsupport::ScopedFeatures;

namespace itemusetest {

constexpr uint32_t kSword = 0x280001;             // kind 1: the weapon slot (5)
constexpr uint32_t kAxe = 0x280002;               // kind 1
constexpr uint32_t kHelmet = 0x290001;            // kind 13: slot 1
constexpr uint32_t kBankScroll = 0x300081;        // kind 129, 6 more bank slots
constexpr uint32_t kGuildPoints = 0x300072;       // kind 114
constexpr uint32_t kExpBack = 0x300068;           // kind 104
constexpr uint32_t kClassChange = 0x30004B;       // kind 75
constexpr uint32_t kPingBag = 0x300086;           // kind 134
constexpr uint32_t kFirstUse = 0x290002;          // kind 13 with the first-use option
constexpr uint32_t kDownEnchant = 0x300076;       // kind 118
constexpr uint32_t kStyleCoupon = 0x300091;       // kind 145
constexpr uint32_t kFishingRod = 0x30004C;        // kind 76
constexpr uint32_t kStatReset = 0x300036;         // kind 54
constexpr uint32_t kTargetItem = 0x300082;        // kind 130
constexpr uint32_t kGradedTargetItem = 0x300083;  // kind 130 for grades 11 and above
// The class is the upper half of the type word: 0x2B001B >> 16 is 43, 0x370032 gives 55 and
// 0x4B0001 gives 75. The kind comes from the script added in SetUp.
constexpr uint32_t kRestrictedPotion = 0x2B001B;  // class 43, kind 27
constexpr uint32_t kLifePotion = 0x2B0018;        // class 43, kind 24
constexpr uint32_t kCracker = 0x300056;           // kind 86
constexpr uint32_t kPetEgg = 0x300042;            // kind 66
constexpr uint32_t kSubDeed = 0x370032;           // class 55, kind 50
constexpr uint32_t kCastleDeed = 0x370033;        // class 55, kind 51
constexpr uint32_t kRecipeItem = 0x3000A2;        // kind 162
constexpr uint32_t kRecipeScroll = 0x4B0001;      // class 75, production kind 3, grade 2
constexpr uint32_t kAutoItem = 0x300051;          // kind 81
constexpr int32_t kAttrBankSlots = 28;
constexpr int32_t kAttrCoolTime = 23;
constexpr int32_t kAttrAutoGrade = 75;
constexpr int32_t kOptionFirstUse = 76;

// The local player's target as the targeting services report it.
class TargetState final : public NeutralTargetingServices {
public:
    // Takes the place of the installed service for the life of the object; the destructor puts the
    // former one back, so such overrides must end in reverse order.
    TargetState() : m_Previous(Services().InstalledTargeting()) { Services().SetTargeting(this); }
    ~TargetState() override { Services().SetTargeting(m_Previous); }
    TargetState(const TargetState&) = delete;
    TargetState& operator=(const TargetState&) = delete;
    HalixID2 GetTarget(const NetEntityClass2*) override { return target; }
    // A default key means that nothing is targeted.
    HalixID2 target;

private:
    TargetingServices* m_Previous;
};

// The vehicle use-item's state as the item windows report it.
class VehicleState final : public NeutralItemWindowServices {
public:
    VehicleState() : m_Previous(Services().InstalledItemWindows()) { Services().SetItemWindows(this); }
    ~VehicleState() override { Services().SetItemWindows(m_Previous); }
    VehicleState(const VehicleState&) = delete;
    VehicleState& operator=(const VehicleState&) = delete;
    bool IsUseItemIdle(const NetEntityClass2*) override { return idle; }
    bool IsUseItemCasting(const NetEntityClass2*) override { return false; }
    // False stands for a summoned vehicle, which refuses a weapon but not a helmet.
    bool idle = true;

private:
    ItemWindowServices* m_Previous;
};

class ItemUseTest : public itemtest::ItemUseFixture {
protected:
    void SetUp() override {
        ItemUseFixture::SetUp();
        kit.AddScript(kSword, 1, {}, "sword");
        kit.AddScript(kAxe, 1, {}, "axe");
        kit.AddScript(kHelmet, 13, {}, "helmet");
        kit.AddScript(kBankScroll, 129, {{kAttrBankSlots, 6}}, "bank");
        kit.AddScript(kGuildPoints, 114, {{kAttrCoolTime, 60000}}, "guild");
        kit.AddScript(kExpBack, 104, {}, "exp");
        kit.AddScript(kClassChange, 75, {}, "class");
        kit.AddScript(kPingBag, 134, {}, "ping");
        // AddScript returns the script it stored, so the first-use option can be set on it
        // afterwards.
        kit.AddScript(kFirstUse, 13, {}, "bound helmet").m_DefaultOptions.Set(kOptionFirstUse, 1);
        kit.AddScript(kDownEnchant, 118, {}, "down");
        kit.AddScript(kStyleCoupon, 145, {}, "coupon");
        kit.AddScript(kFishingRod, 76, {}, "rod");
        kit.AddScript(kStatReset, 54, {}, "reset");
        kit.AddScript(kTargetItem, 130, {{kAttrCoolTime, 1000}}, "target");
        kit.AddScript(kGradedTargetItem, 130, {{kAttrAutoGrade, 1}}, "graded target");
        kit.AddScript(kRestrictedPotion, 27, {}, "pill");
        kit.AddScript(kLifePotion, 24, {}, "red");
        kit.AddScript(kCracker, 86, {}, "cracker");
        kit.AddScript(kPetEgg, 66, {}, "egg");
        kit.AddScript(kSubDeed, 50, {}, "sub deed");
        kit.AddScript(kCastleDeed, 51, {}, "castle deed");
        kit.AddScript(kRecipeItem, 162, {}, "recipe");
        kit.AddScript(kRecipeScroll, 7, {{88, 3}, {79, 2}}, "recipe scroll");
        kit.AddScript(kAutoItem, 81, {}, "auto");
        // Connects the box kinds with the code that runs on their answers; without it Answer would
        // send nothing.
        InstallItemUseBoxes();
    }
    void TearDown() override {
        // The answers belong to the class and not to the boxes member, so they would outlive the
        // fixture if they were not cleared here.
        CUIMsgBox::ClearKindAnswers();
        ItemUseFixture::TearDown();
    }
    // Answers the one open box of a kind.
    void Answer(int kind, int answer) {
        CUIMsgBox* box = boxes.FindBoxByKind(kind);
        // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own
        // checks.
        ASSERT_NE(box, nullptr) << "box " << kind;
        // The box is answered while it still exists and closed afterwards. Closing it first would
        // leave the pointer invalid.
        box->OnAnswer(answer);
        boxes.CloseBox(box);
    }
    // Lowest byte first, the same order as in Record: 0x0102 becomes 02 01 00 00.
    static std::string Le32(uint32_t v) {
        std::string out;
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
        return out;
    }

    itemtest::ScopedTexts texts{{1626, 1900019, 1900023, 1900024, 4201, 105,    1105, 1400021, 1900107,
                                 2314, 2319,    2907,    2909,    3103, 3521,   6549, 70395,   1905262,
                                 2812, 2813,    2814,    2815,    2816, 4321,   6509, 19078,   19079,
                                 3101, 1700,    2800,    2801,    108,  1900020}};
    CUIMsgBoxMgr boxes;
    VehicleState vehicle;
    TargetState targeting;
};

TEST_F(ItemUseTest, AWeaponFromTheBagIsSwappedWithTheWornOne) {
    HalixItem* sword = Put(kSword, 0x11, 1, 0);
    HalixItem* axe = Put(kAxe, 0x22, 1, 1);
    // The reply is only prepared here. UseItem sends the request, and the item moves when Pump
    // delivers the answer, so the sent request can be checked in between.
    server.Script(0x150B, reply::Equip(0, sword->GetID(), 5));
    ASSERT_TRUE(items.UseItem(sword));
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].id, 0x150B) << "an empty slot: equip";
    server.Pump();
    EXPECT_EQ(items.GetItem(0, 5), sword);
    ExpectLocksHold();

    server.sent.clear();
    server.Script(0x150F, reply::ExchangeEquip(0, axe->GetID(), 1, 1, sword->GetID(), 5));
    // Record reads the axe's current place, so the expected body has to be built before the swap
    // moves it. The last two bytes are the worn sword's place, inven 0 and slot 5; the explicit
    // length 2 is needed because the first of them is zero.
    const std::string expected = Record(axe) + Le32(kSword) + Le32(0x11) + std::string("\x00\x05", 2);
    ASSERT_TRUE(items.UseItem(axe));
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].id, 0x150F);
    EXPECT_EQ(server.sent[0].body, expected);
    server.Pump();
    EXPECT_EQ(items.GetItem(0, 5), axe);
    // The sword takes the bag slot that the axe left, not the one it came from. Slot (1, 0)
    // therefore stays free for the unequip below.
    EXPECT_EQ(items.GetItem(1, 1), sword);
    ExpectLocksHold();

    // The worn item used again comes off into the first free bag slot.
    server.sent.clear();
    server.Script(0x150D, reply::UnEquip(0, axe->GetID(), 1, 0));
    ASSERT_TRUE(items.UseItem(axe));
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].id, 0x150D);
    server.Pump();
    EXPECT_EQ(items.GetItem(1, 0), axe);
    ExpectLocksHold();
}

TEST_F(ItemUseTest, TheDispatchRefusesFirst) {
    HalixItem* sword = Put(kSword, 1, 1, 0);
    HalixItem* helmet = Put(kHelmet, 2, 1, 1);
    HalixItem* pill = Put(kRestrictedPotion, 3, 1, 2);
    HalixItem* red = Put(kLifePotion, 4, 1, 3);
    // Each row sets one obstacle and lists the complete chat output. The two potions share class
    // 43 and differ in kind, which shows that the restricted state decides by kind: 27 passes and
    // 24 does not.
    struct Case {
        const char* what;
        std::function<void()> arrange;
        HalixItem* item;
        std::vector<std::string> lines;
        bool sent;
    } cases[] = {
        {"observer", [&] { player.SetPlayerFlags(CPlayer::kObserver); }, sword, {"T70395"}, false},
        {"trade window", [&] { openWindows.insert(33); }, sword, {"T2314"}, false},
        {"state family 8", [&] { player.ForceState(0x80003); }, sword, {"T2319"}, false},
        {"restricted state, a sword", [&] { player.ForceState(0x120001); }, sword, {"T3521"}, false},
        {"restricted state, a kind-24 potion", [&] { player.ForceState(0x120001); }, red, {"T3521"}, false},
        {"restricted state, a kind-27 potion", [&] { player.ForceState(0x120001); }, pill, {}, true},
        {"vehicle summoned, a sword", [&] { vehicle.idle = false; }, sword, {"T1400021"}, false},
        {"vehicle summoned, a helmet", [&] { vehicle.idle = false; }, helmet, {}, true},
        {"first-use box open",
         [&] { boxes.ShowMessageBox(0, 62, HalixID2(1, 1), 0, 0, 0, 0, "?", true, true, 0); },
         sword,
         {"T6549"},
         false},
    };
    for (const Case& c : cases) {
        c.arrange();
        chat.lines.clear();
        server.sent.clear();
        // The return value is not looked at; a refusal shows in the chat line and in the missing
        // request.
        items.UseItem(c.item);
        EXPECT_EQ(chat.lines, c.lines) << c.what;
        EXPECT_EQ(!server.sent.empty(), c.sent) << c.what;
        // Ends the request of the rows that do send. The lines after it undo whatever arrange set,
        // so that the rows do not depend on each other.
        items.FinishRequest();
        player.SetPlayerFlags(0);
        player.ForceState(0x60006);
        openWindows.clear();
        vehicle.idle = true;
        boxes.CloseAll();
        ExpectLocksHold();
    }
}

TEST_F(ItemUseTest, BankExpansionTakesTheStandardChecks) {
    HalixItem* scroll = Put(kBankScroll, 5, 1, 4);
    // The link reads this variable by reference, so changing it below changes the bank without
    // setting the link again.
    int32_t bankSlots = 54;
    GetItemUseLinks().bankSlotCount = [&] { return bankSlots; };
    // 54 slots plus the scroll's 6 make 60, which is still allowed. With 60 already there the same
    // scroll is refused below, and -1 is the answer when no bank window exists.
    ASSERT_TRUE(items.UseItem(scroll));
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].id, 5188);
    EXPECT_EQ(server.sent[0].body, Record(scroll));
    EXPECT_FALSE(items.UseItem(scroll)) << "one request at a time";
    EXPECT_EQ(server.sent.size(), 1u);
    items.FinishRequest();

    struct Case {
        const char* what;
        int32_t slots;
        int window;
    } refused[] = {{"bank at capacity 54 + 6", 60, 0}, {"no bank window", -1, 0}, {"trade window", 54, 33}};
    for (const Case& c : refused) {
        bankSlots = c.slots;
        if (c.window) openWindows.insert(c.window);
        server.sent.clear();
        EXPECT_FALSE(items.UseItem(scroll)) << c.what;
        EXPECT_TRUE(server.sent.empty()) << c.what;
        openWindows.clear();
        ExpectLocksHold();
    }
}

TEST_F(ItemUseTest, GuildPointItemLocksOnlyASentRequest) {
    HalixItem* item = Put(kGuildPoints, 6, 1, 5, 2);
    // The player's id is 77, set in SetUp. Master 12 is somebody else and is refused with a line;
    // 77 is the player.
    uint32_t master = 12;
    GetItemUseLinks().guildMasterId = [&] { return master; };
    EXPECT_FALSE(items.UseItem(item));
    EXPECT_EQ(chat.lines, std::vector<std::string>{"T1905262"});
    EXPECT_TRUE(server.sent.empty());

    master = 77;
    // Makes the next send fail. The use must then leave neither a mark nor a pending flag,
    // otherwise the good attempt after it would be refused.
    server.FailSends(1);
    EXPECT_FALSE(items.UseItem(item));
    ExpectLocksHold();

    ASSERT_TRUE(items.UseItem(item));
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].id, 5178);
    EXPECT_EQ(server.sent[0].body, Record(item));
    EXPECT_TRUE(items.IsRequestPending());
    EXPECT_FALSE(items.UseItem(item)) << "a pending request refuses the next";
    EXPECT_EQ(server.sent.size(), 1u);

    // The reply (0x143A) settles the request and its cool-down then refuses the next use.
    uint32_t points = 0;
    GetItemUseLinks().guildPointsChanged = [&](uint32_t p) { points = p; };
    // The body holds the result at 0, the key at 1 to 8, inven, slot and stack at 9, 10 and 11,
    // and the guild's points at 12 to 15. The stack goes from 2 to 1, so the item is still there
    // for the cool-down check.
    testsupport::FakeItemDisposer::Deliver(
        0x143A,
        testsupport::ItemReply(16).Id(1, item->GetID()).U8(9, 1).U8(10, 5).U8(11, 1).U32(12, 4321).Bytes());
    EXPECT_EQ(points, 4321u);
    ExpectLocksHold();
    chat.lines.clear();
    // The manual clock has not moved since the reply, so the 60000 of attribute 23 is still
    // running.
    EXPECT_FALSE(items.UseItem(item));
    EXPECT_EQ(chat.lines, std::vector<std::string>{"T1105"});
}

TEST_F(ItemUseTest, ConfirmationBoxesSendOnOkAndReleaseOnCancel) {
    GetItemUseLinks().recoverableExperience = [] { return -1.0f; };
    HalixItem* exp = Put(kExpBack, 7, 1, 6);
    ASSERT_TRUE(items.UseItem(exp));
    EXPECT_TRUE(server.sent.empty()) << "nothing is sent before the answer";
    CUIMsgBox* box = boxes.FindBoxByKind(36);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetKey(), exp->GetID());
    // The mark is set as soon as the box opens, although no request has left yet. It is what keeps
    // the item in place while the player decides.
    EXPECT_TRUE(exp->IsInUse());
    // A different item of the same kind, so the refusal comes from the waiting request and not
    // from the first item's own mark.
    EXPECT_FALSE(items.UseItem(Put(kExpBack, 8, 1, 7))) << "the waiting box holds the request";
    Answer(36, CUIMsgBox::kOk);
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].id, 6174);
    EXPECT_EQ(server.sent[0].body, Record(exp));
    items.FinishRequest();

    // Cancel hands code 104 (shown as nothing) to the result operation, which frees the item.
    ASSERT_TRUE(items.UseItem(exp));
    chat.lines.clear();
    Answer(36, CUIMsgBox::kCancel);
    EXPECT_TRUE(chat.lines.empty());
    EXPECT_EQ(items.FindItemByID2(exp->GetID()), exp) << "a refused use consumes nothing";
    ExpectLocksHold();
}

TEST_F(ItemUseTest, ClassChangeSendsThePairedTypeWord) {
    HalixItem* item = Put(kClassChange, 9, 1, 8);
    // 0x30101 has bit 1 clear and is refused; 0x30103 has it set. The id stays the same, so only
    // the type word decides.
    player.SetKey(HalixID2(0x30101, 77));
    EXPECT_FALSE(items.UseItem(item)) << "a type word without bit 1";
    player.SetKey(HalixID2(0x30103, 77));
    ASSERT_TRUE(items.UseItem(item));
    CUIMsgBox* box = boxes.FindBoxByKind(34);
    ASSERT_NE(box, nullptr);
    EXPECT_GE(box->GetLines().size(), 3u) << "the text, line 2813 and the class line";
    Answer(34, CUIMsgBox::kOk);
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].id, 5148);
    // The paired type is derived from the player's own type word and follows the record, which
    // makes the body 14 bytes.
    EXPECT_EQ(server.sent[0].body, Record(item) + Le32(GetPairedType(0x30103)));
    items.FinishRequest();
    ExpectLocksHold();
}

TEST_F(ItemUseTest, ThePingBagWaitsByKeyWithoutAMark) {
    ScopedFeatures on({{158, 1}});
    HalixItem* bag = Put(kPingBag, 10, 1, 9);
    ASSERT_TRUE(items.UseItem(bag));
    EXPECT_FALSE(bag->IsInUse());
    // The manager remembers the bag by key and looks it up again on OK, so the bag may vanish
    // while the box is open. The key is cleared by the answer, as checked after the send.
    EXPECT_EQ(items.GetPingBagItemID(), bag->GetID());
    Answer(56, CUIMsgBox::kOk);
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].id, 851);
    EXPECT_EQ(server.sent[0].body, Record(bag));
    EXPECT_TRUE(items.GetPingBagItemID().IsNull());
    items.FinishRequest();

    // The bag gone before the answer: nothing is sent and nothing dangles.
    server.sent.clear();
    ASSERT_TRUE(items.UseItem(bag));
    // Frees the item while box 56 still waits for it; bag must not be used from here on.
    items.DeleteSlotItem(bag, __LINE__, __FILE__, nullptr);
    Answer(56, CUIMsgBox::kOk);
    EXPECT_TRUE(server.sent.empty());
    ExpectLocksHold();
}

TEST_F(ItemUseTest, FirstUseBoxEquipsOnOk) {
    HalixItem* helmet = Put(kFirstUse, 11, 1, 10);
    ASSERT_TRUE(items.UseItem(helmet));
    EXPECT_TRUE(server.sent.empty());
    EXPECT_TRUE(helmet->IsInUse());
    EXPECT_EQ(items.GetConfirmItemID(), helmet->GetID());
    // Scripted before the answer, since it is the OK that sends the equip request.
    server.Script(0x150B, reply::Equip(0, helmet->GetID(), 1));
    Answer(62, CUIMsgBox::kOk);
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].id, 0x150B);
    server.Pump();
    EXPECT_EQ(items.GetItem(0, 1), helmet);
    ExpectLocksHold();

    // The first helmet is now worn in slot 1. Cancelling the second must send neither an equip nor
    // an exchange and must release the mark that the box had set.
    HalixItem* second = Put(kFirstUse, 12, 1, 11);
    server.sent.clear();
    ASSERT_TRUE(items.UseItem(second));
    Answer(62, CUIMsgBox::kCancel);
    EXPECT_TRUE(server.sent.empty());
    ExpectLocksHold();
}

TEST_F(ItemUseTest, TargetItemAsksFirstAndCools) {
    ScopedFeatures on({{148, 1}});
    HalixItem* item = Put(kTargetItem, 13, 1, 12);
    ASSERT_TRUE(items.UseItem(item));
    EXPECT_FALSE(item->IsInUse()) << "box 54 waits without a mark";
    Answer(54, CUIMsgBox::kOk);
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].id, 5190);
    EXPECT_EQ(server.sent[0].body, Record(item));
    items.FinishRequest();
    // Started by hand because no reply is delivered in this test.
    items.StartItemCoolTime(item);
    server.sent.clear();
    // The box opens although the item is cooling down: that check is made on OK, so the refusal
    // appears only after the answer.
    ASSERT_TRUE(items.UseItem(item));
    chat.lines.clear();
    Answer(54, CUIMsgBox::kOk);
    EXPECT_TRUE(server.sent.empty());
    EXPECT_EQ(chat.lines, std::vector<std::string>{"T1105"});
    ExpectLocksHold();
}

TEST_F(ItemUseTest, TargetItemIsRefusedForTheTargetsStateAFightAndTheGrade) {
    ScopedFeatures on({{148, 1}});
    SceneGraphClass graph(nullptr, nullptr, nullptr, D3DXVECTOR3(0, 0, 0), 10000.0f, 108140.0f, 15000.0f,
                          500.0f);
    SceneGraphClass::SetInstance(&graph);
    itemtest::UsePlayer other;
    other.SetKey(HalixID2(kPlayerType, 902));
    graph.AddEntity(&other);
    targeting.target = other.GetID();
    // The state family alone does not decide: 0xD0001 passes while 0xD0002, 0xD0005 and 0xD0006
    // are refused. The other limits are tested from both sides, with 5 seconds after a fight
    // refused and 6 allowed, and grade 10 refused without a line and 11 allowed.
    struct Case {
        const char* what;
        uint32_t type;
        uint32_t targetState;
        float sinceFight;
        uint8_t grade;
        std::vector<std::string> lines;
        bool sent;
    } cases[] = {
        {"a trading target", kTargetItem, 0xD0002, 60.0f, 0, {"T1900024"}, false},
        {"a target in its shop", kTargetItem, 0xD0005, 60.0f, 0, {"T1900019"}, false},
        {"a target setting up its shop", kTargetItem, 0xD0006, 60.0f, 0, {"T1900019"}, false},
        {"just after a fight", kTargetItem, 0x60006, 5.0f, 0, {"T108"}, false},
        {"a graded item below grade 11", kGradedTargetItem, 0x60006, 60.0f, 10, {}, false},
        {"a graded item at grade 11", kGradedTargetItem, 0x60006, 60.0f, 11, {}, true},
        {"a free target", kTargetItem, 0xD0001, 6.0f, 0, {}, true},
    };
    int slot = 0;
    for (const Case& c : cases) {
        HalixItem* item = Put(c.type, 0x40 + static_cast<uint32_t>(slot), 1, slot);
        ++slot;
        other.ForceState(c.targetState);
        // Advance adds to the time already counted, so the reset must come first for sinceFight to
        // be the exact value.
        player.ResetOutOfCombatTime();
        player.AdvanceOutOfCombatTime(c.sinceFight);
        player.SetGrade(c.grade);
        // The use succeeds in all rows, the refused ones included, because these conditions are
        // examined when the box is answered.
        ASSERT_TRUE(items.UseItem(item)) << c.what;
        chat.lines.clear();
        server.sent.clear();
        Answer(54, CUIMsgBox::kOk);
        EXPECT_EQ(chat.lines, c.lines) << c.what;
        ASSERT_EQ(server.sent.size(), c.sent ? 1u : 0u) << c.what;
        if (c.sent) {
            EXPECT_EQ(server.sent[0].id, 5190) << c.what;
        }
        items.FinishRequest();
    }
    // other is destroyed before graph, so it must be removed from it first.
    graph.RemoveEntity(&other);
}

TEST_F(ItemUseTest, ItemsForWindowsNotThereAreLeftFree) {
    HalixItem* down = Put(kDownEnchant, 14, 1, 13);
    HalixItem* coupon = Put(kStyleCoupon, 15, 1, 14);
    HalixItem* reset = Put(kStatReset, 16, 1, 15);
    EXPECT_FALSE(items.UseItem(down));
    ExpectLocksHold();
    EXPECT_FALSE(items.UseItem(coupon)) << "then the tail, which has no slot for a coupon";
    ExpectLocksHold();
    // The point-reset box: OK hands the item to the point-reset window, which is not there.
    ASSERT_TRUE(items.UseItem(reset));
    // While the box waits the request counts as pending although nothing was sent. OK must end it
    // even when no window takes the item over.
    EXPECT_TRUE(items.IsRequestPending());
    Answer(26, CUIMsgBox::kOk);
    ExpectLocksHold();
    EXPECT_TRUE(server.sent.empty());
}

TEST_F(ItemUseTest, FishingToolRemembersItsItemByKey) {
    ScopedFeatures on({{53, 1}});
    HalixItem* rod = Put(kFishingRod, 17, 1, 16);
    ASSERT_TRUE(items.UseItem(rod));
    ASSERT_EQ(server.sent.size(), 1u);
    EXPECT_EQ(server.sent[0].id, 788);
    EXPECT_EQ(server.sent[0].body, Record(rod));
    EXPECT_EQ(items.GetFishingUseItemID(), rod->GetID());
    items.FinishRequest();
    // Both overrides are alive from here on and the later one counts. They end in reverse order
    // when the test returns.
    ScopedFeatures off({{53, 0}});
    server.sent.clear();
    EXPECT_FALSE(items.UseItem(rod)) << "switched off: the tail, and a rod has no slot";
    EXPECT_TRUE(server.sent.empty());
    ExpectLocksHold();
}

TEST_F(ItemUseTest, RequestsAreWrittenByteForByte) {
    ScopedFeatures on({{57, 1}});
    HalixItem* cracker = Put(kCracker, 0x10, 1, 20);
    HalixItem* egg = Put(kPetEgg, 0x11, 1, 21);
    HalixItem* subDeed = Put(kSubDeed, 0x12, 1, 22);
    HalixItem* castleDeed = Put(kCastleDeed, 0x13, 1, 23);
    HalixItem* recipe = Put(kRecipeItem, 0x14, 1, 24);
    HalixItem* scroll = Put(kRecipeScroll, 0x15, 1, 25);
    bool subBuilding = true;
    // The answer follows subBuilding, which the castle row and the end of the test change. A
    // sub-building deed needs true and a castle deed false.
    GetItemUseLinks().deedTarget = [&](bool* sub, int32_t* castle, int32_t* binder) {
        *sub = subBuilding;
        *castle = 0x0102;
        *binder = 7;
        return true;
    };
    // Kind 3 and grade 2 are the values of attributes 88 and 79 in the recipe scroll's script, so
    // the scroll fits this production.
    GetItemUseLinks().production = [](int32_t* kind, int32_t* grade) {
        *kind = 3;
        *grade = 2;
        return true;
    };
    // The bodies are compared whole. Most start with the item's record, but the guild-war request
    // puts its two words in front of it. The castle deed sends 0 as its last word even though the
    // link reports binder 7.
    struct Case {
        const char* what;
        std::function<void()> use;
        uint16_t id;
        std::string body;
    } cases[] = {
        {"fire cracker", [&] { items.UseItem(cracker); }, 5153, Record(cracker)},
        {"pet item", [&] { items.UseItem(egg); }, 258, Record(egg)},
        {"sub-building deed", [&] { items.UseItem(subDeed); }, 5141,
         Record(subDeed) + Le32(0x0102) + Le32(7)},
        {"castle deed",
         [&] {
             // Switched inside the row, just before the use, because the sub-building row ahead of
             // it needs the other value.
             subBuilding = false;
             items.UseItem(castleDeed);
         },
         5141, Record(castleDeed) + Le32(0x0102) + Le32(0)},
        {"guild-war register", [&] { items.TryUseGuildWarRegisterItem(cracker, 0xA1, 0xB2); }, 8717,
         Le32(0xA1) + Le32(0xB2) + Record(cracker)},
        {"recipe item, box 63",
         [&] {
             items.UseItem(recipe);
             Answer(63, CUIMsgBox::kOk);
         },
         5202, Record(recipe)},
        {"recipe scroll, box 57",
         [&] {
             items.UseItem(scroll);
             Answer(57, CUIMsgBox::kOk);
         },
         8966, Record(scroll)},
    };
    for (const Case& c : cases) {
        server.sent.clear();
        c.use();
        ASSERT_EQ(server.sent.size(), 1u) << c.what;
        EXPECT_EQ(server.sent[0].id, c.id) << c.what;
        EXPECT_EQ(server.sent[0].body, c.body) << c.what;
        EXPECT_TRUE(items.IsRequestPending()) << c.what;
        items.FinishRequest();
        ExpectLocksHold();
        // Moves time on between the rows, so that no wait started by one use can hold up the next.
        clock.Advance(600.0);
    }
    // A deed whose target does not fit its kind, and a request while one waits.
    subBuilding = true;
    server.sent.clear();
    // A castle deed aimed at a sub-building is refused without leaving a request behind, which is
    // why the cracker can be used right after it.
    EXPECT_FALSE(items.UseItem(castleDeed));
    ASSERT_TRUE(items.UseItem(cracker));
    chat.lines.clear();
    EXPECT_FALSE(items.UseItem(egg));
    // The one request is the cracker's: neither the refused deed nor the egg used while it was
    // pending sent anything.
    EXPECT_EQ(server.sent.size(), 1u);
    items.FinishRequest();
}

TEST_F(ItemUseTest, TheAutomaticItemNeedsAnotherPlayerAsTarget) {
    SceneGraphClass graph(nullptr, nullptr, nullptr, D3DXVECTOR3(0, 0, 0), 10000.0f, 108140.0f, 15000.0f,
                          500.0f);
    SceneGraphClass::SetInstance(&graph);
    itemtest::UsePlayer other;
    other.SetKey(HalixID2(kPlayerType, 901));
    graph.AddEntity(&other);
    // The player is in the graph as well, so the row that targets the player itself is refused for
    // being the player and not for a key that cannot be found.
    graph.AddEntity(&player);
    HalixItem* item = Put(kAutoItem, 0x20, 1, 26);
    // The accusation window refuses here, so the item stays free.
    HalixItem* offered = nullptr;
    // Returning false makes UseItem fail in the last row too, so the return value cannot tell the
    // rows apart. offered does: it is set only when all the checks before the window were passed.
    GetItemUseLinks().takeAccusationItem = [&offered](HalixItem* taken) {
        offered = taken;
        return false;
    };
    int32_t activeEffect = 0;
    // Reports just the effect chosen by the row. The value 0 equals neither 1070 nor 1089, so
    // those rows run without a blocking effect.
    GetItemUseLinks().localSkillEffect = [&activeEffect](int32_t effect) { return effect == activeEffect; };
    // Unlike the target item, this one opens no box: the checks run within UseItem, so the lines
    // appear at once. The two effect rows are refused without a line.
    struct Case {
        const char* what;
        HalixID2 target;
        uint32_t targetState;
        float sinceFight;
        int32_t effect;
        std::vector<std::string> lines;
        bool offeredToWindow;
    } cases[] = {
        {"no target", HalixID2(), 0x60006, 60.0f, 0, {"T1626"}, false},
        {"the player itself", player.GetID(), 0x60006, 60.0f, 0, {"T1900023"}, false},
        {"a trading player", other.GetID(), 0xD0002, 60.0f, 0, {"T1900024"}, false},
        {"a player in a shop", other.GetID(), 0xD0006, 60.0f, 0, {"T1900019"}, false},
        {"just after a fight", other.GetID(), 0x60006, 5.0f, 0, {"T1900020"}, false},
        {"under effect 1070", other.GetID(), 0x60006, 60.0f, 1070, {}, false},
        {"under effect 1089", other.GetID(), 0x60006, 60.0f, 1089, {}, false},
        {"another player", other.GetID(), 0x60006, 6.0f, 0, {}, true},
    };
    for (const Case& c : cases) {
        targeting.target = c.target;
        other.ForceState(c.targetState);
        player.ResetOutOfCombatTime();
        player.AdvanceOutOfCombatTime(c.sinceFight);
        activeEffect = c.effect;
        chat.lines.clear();
        // Cleared for each row, or the pointer from an earlier offer could satisfy a later check.
        offered = nullptr;
        EXPECT_FALSE(items.UseItem(item)) << c.what;
        EXPECT_EQ(chat.lines, c.lines) << c.what;
        EXPECT_EQ(offered, c.offeredToWindow ? item : nullptr) << c.what;
        ExpectLocksHold();
    }
    EXPECT_TRUE(server.sent.empty());
    // Both entities were added to a graph that ends with this test. other would be destroyed
    // before it, and player belongs to the fixture and lives on.
    graph.RemoveEntity(&player);
    graph.RemoveEntity(&other);
}

}  // namespace itemusetest
