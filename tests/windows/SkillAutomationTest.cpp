// The skill window's item operations (reinforcement 0x1606/0x1613, return 0x1616), automatic hunting
// (window 310, 0x1A1B) and the portal warp window (165) as the client installs them: the program's window
// classes and message readers, the real dispatcher on a scripted server. Fakes: sound, chat, the clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/CTimer.h"
#include "entity/CBioticTarget.h"
#include "entity/CPlayer.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/MapLoginBuilders.h"
#include "fixtures/SkillTableWriter.h"
#include "item/ItemTestKit.h"
#include "item/SkillTables.h"
#include "net/CDisposer.h"
#include "net/CPacketWriter.h"
#include "net/CPendingProtocolList.h"
#include "net/CProtocolDataPool.h"
#include "shell/CompositionRoot.h"
#include "shell/MapLoginMessages.h"
#include "shell/MapLoginReceivers.h"
#include "skill/CSkillSlotManager.h"
#include "skill/SkillRequestHooks.h"
#include "skill/SkillSlotHooks.h"
#include "support/AutomationLayouts.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/SkillWindowLayouts.h"
#include "support/SyncedDelivery.h"
#include "support/TextTables.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIGameWindow.h"
#include "ui/CUIInfoBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/chat/CPartyData.h"
#include "windows/hud/CUIGauge.h"
#include "windows/minigames/CUIBaccaratData.h"
#include "windows/skill/CAutoBattleMgr.h"
#include "windows/skill/CAutoControlSystem.h"
#include "windows/skill/CUIPortalWarp.h"
#include "windows/skill/CUIRaceSkillWindows.h"
#include "windows/skill/CUISkillBase.h"

namespace skillautomationtest {

namespace sk = testsupport::skills;

// Type and number of the local player's key. SetUp builds the player and the world graph's local
// key from the same pair, so code that looks up the local player finds this one.
constexpr uint32_t kKnight = 0x30104;
constexpr uint32_t kMe = 77;
// Skill ids travel as 16-bit words. kBanner, 36871 or 0x9007, is above 32767, so the casts to
// uint16_t matter: a signed 16-bit value would turn it negative.
constexpr int32_t kSkill = 156, kOtherSkill = 129, kPortal = 4115, kBanner = 36871;
// Item types for the tests. SetUp gives each a script, and the script kind decides what a window
// accepts: 52 for stones, 131 for the return book, 43 and 110 for scrolls.
constexpr uint32_t kStep1Item = 0x340001, kStep2Item = 0x340002, kReturnItem = 0x340003, kPotion = 0x340004,
                   kScroll = 0x340005, kOtherScroll = 0x340006, kSecondScroll = 0x340007;

// Low byte first. The braces build the string from two chars, so a zero byte is kept: skill 156
// becomes 9C 00, two bytes long, where a C string would end after the first.
std::string Le16(uint16_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
}
// The low half goes first, so 0x340001 becomes 01 00 34 00.
std::string Le32(uint32_t v) {
    return Le16(static_cast<uint16_t>(v)) + Le16(static_cast<uint16_t>(v >> 16));
}
// A reinforcement reply: code, success, the item, the stack left; with the expiry for 0x1613.
std::string ReinforceReply(int32_t code, bool success, const HalixID2& item, uint8_t stack) {
    // The body is 4 + 1 + 4 + 4 + 1 = 14 bytes. A test for 0x1613 appends the four expiry bytes
    // itself.
    return Le32(static_cast<uint32_t>(code)) + std::string(1, success ? 1 : 0) + Le32(item.m_Type) +
           Le32(item.m_ID) + std::string(1, static_cast<char>(stack));
}

class HuntPlayer : public CPlayer {
public:
    // Writes the current state directly, with no transition run, so a test can put the player into
    // a dying state at once.
    void ForceState(uint32_t state) { m_CurState = StateID(state); }
};

// Shared ground for the tests below: a local player, an item inventory, skill tables and a window
// manager with the program's own wiring. The server connection is left to each test, because one
// of them needs a send that fails. SetUp's order counts: tables, slots and player first, then the
// wiring, then the windows that use them.
class SkillAutomationTest : public uitest::EditFixture {
protected:
    void SetUp() override {
        EditFixture::SetUp();
        testsupport::WriteSkillWindowLayouts(env.dir.Path());
        testsupport::WriteAutomationLayouts(env.dir.Path());
        env.dir.Write("bitmaps/interface4/UI/Trade_Window.ui",
                      fixtures::WriteUiLayout(testsupport::ChildDialogLayout()));
        // Each text is "T" plus its own id, so a chat line tells which message was chosen: id 2600
        // shows as "T2600". An id a test expects has to be listed here or added by that test.
        for (int32_t id : {619,   620,   2600,  2115, 4201, 4334, 4338, 4339, 4343, 80000, 80001,
                           80002, 80003, 80004, 9040, 9042, 9048, 9070, 9200, 9201, 9202})
            testsupport::AddText(texts, id, "T" + std::to_string(id));
        // The global is pointed at a fixture member, so the old pointer is kept and put back in
        // TearDown before that member dies.
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;
        LoadSkills();
        // Both stones share kind 52 and differ by script value 88. The first has no such value and
        // acts as step 1; the second carries 2 and acts as step 2.
        kit.AddScript(kStep1Item, 52, {}, "step-1 stone");
        kit.AddScript(kStep2Item, 52, {{88, 2}}, "step-2 stone");
        kit.AddScript(kReturnItem, 131, {}, "return book");
        kit.AddScript(kPotion, 24, {}, "potion");
        kit.AddScript(kScroll, 43, {}, "warp scroll");
        kit.AddScript(kOtherScroll, 43, {}, "far scroll");
        kit.AddScript(kSecondScroll, 110, {}, "guild scroll");
        slots.Reset(nullptr);
        // Window code finds the inventory through this global pointer. TearDown sets it back to
        // null, since the slots are a fixture member.
        HalixItemSlotManager::SetLocal(&slots);

        InstallSkillSlotHooks();
        me = std::make_unique<HuntPlayer>();
        const HalixID2 key(kKnight, kMe);
        // The player stands at x = 1000, which the monster distances in the hunting test are
        // measured from.
        D3DXVECTOR3 pos(1000, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), scale(1, 1, 1);
        me->Setup(&key, "Me", &pos, &rot, &scale, 0, StateID(0x60006));
        // Level 10 is above the required level of 1 that LoadSkills gives each skill, so level
        // does not get in the way of a test.
        me->GetStats()->m_Level = 10;
        world.graph.AddEntity(me.get());
        world.graph.SetLocalPlayerKey(me->GetID());

        // Window classes are registered statically and outlast one test. They are cleared and
        // installed anew before the manager is constructed, so it works from this test's
        // registrations.
        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = std::make_unique<CUIWindowMgr>();
        // The call takes just the manager, so the local player must already be known to the world
        // graph here. The pointer found next belongs to the window manager and can be null, which
        // is why tests check it first.
        RefreshLocalRaceSkillWindow(*windows);
        skillWindow = CUISkillBase::Find();
        chat = std::make_unique<testsupport::RecordingChat>();
    }
    void TearDown() override {
        CPartyData::Instance().Clear();
        chat.reset();
        // The windows go while the player, slots and tables they refer to still exist. From here
        // on skillWindow is dangling.
        windows.reset();
        interactiontest::ResetInteractionWiring();
        // The hooks are global and reach into the portal window, which is already destroyed, so
        // they are replaced by empty ones.
        GetSkillRequestHooks() = SkillRequestHooks{};
        // The graph holds a plain pointer to the player, so he is taken out of it before the
        // unique_ptr deletes him.
        world.graph.RemoveEntity(me.get());
        world.graph.SetLocalPlayerKey(HalixID2());
        me.reset();
        CBiotic::SetSkillSlotHooks({});
        HalixItemSlotManager::SetLocal(nullptr);
        LoadSkillTables(nullptr, nullptr);
        g_pTextTable = savedTexts;
        // A test may end with a request unanswered. Its wait is dropped here so that it cannot
        // make a later test believe a request is still in flight.
        if (CPendingProtocolList* pending = CPendingProtocolList::GetInstance())
            for (int id : {0x1606, 0x1613, 0x1616}) pending->RemovePending(id);
        ResetMessageFunctions();
        EditFixture::TearDown();
    }

    // Writes one skill record and one level record per id, in the same order, then loads both
    // files. An id that a test wants to learn or place in a window belongs in this list.
    void LoadSkills() {
        std::vector<testsupport::TableRecordBuilder> records, levels;
        for (int32_t id : {kSkill, kOtherSkill, kPortal, kBanner}) {
            sk::SkillFields fields;
            fields.id = static_cast<uint16_t>(id);
            fields.textA = id == kSkill ? "Guard" : id == kBanner ? "Banner" : "Other";
            fields.kind = 8;
            records.push_back(sk::SkillRecord(fields));
            sk::SkillLevelFields level;
            level.requiredLevel = 1;
            levels.push_back(sk::SkillLevelRecord(static_cast<uint32_t>(id), level));
        }
        // A failed ASSERT leaves just this function. SetUp would carry on with unloaded tables,
        // and the test would then be reported as failed with more errors following.
        ASSERT_TRUE(LoadSkillTables(
            testsupport::items::WriteRecords(env.dir.Path(), "skill.bin", kSkillRecordSize, records).c_str(),
            testsupport::items::WriteRecords(env.dir.Path(), "skilllevel.bin", kSkillLevelRecordSize, levels)
                .c_str()));
    }
    // Tests call this themselves. Without it the dispatcher has no registration and a send fails,
    // which one test relies on.
    bool Connect() { return interactiontest::ConnectToScriptedServer(disposer, server); }
    void Deliver(uint16_t id, const std::string& body) {
        ASSERT_TRUE(testsupport::DeliverAndSync(disposer, server, id, body));
    }
    CSkillSlotManager* Skills() const { return me->GetSkillSlotManager(); }
    // The manager takes over the new object; RemoveLearnedSkill hands it back, and the caller then
    // deletes it. The returned pointer is looked up again, so it is the entry the manager really
    // holds.
    LearnedSkill* Learn(int32_t id, uint8_t level, uint8_t step) {
        Skills()->AddLearnedSkill(new LearnedSkill(static_cast<uint16_t>(id), level, step));
        return Skills()->FindSkill(static_cast<uint32_t>(id));
    }
    // OK in the confirm dialog that is open, then the 3-second gauge in frames.
    void ConfirmAndRunGauge() {
        // Serves both flows: the reinforcement dialog if one is open, otherwise the return dialog.
        // One of them must be open already.
        CUIChildDlg* dialog = skillWindow->GetReinforceDialog() ? skillWindow->GetReinforceDialog()
                                                                : skillWindow->GetReturnDialog();
        ASSERT_NE(dialog, nullptr);
        dialog->SetResult(1);
        // The zero-length update lets the window pick up the dialog's result and show the gauge
        // without using up any of its time. Four one-second updates then pass the three-second
        // limit with one to spare, and the request goes out when the gauge ends.
        skillWindow->Update(0.0f);
        ASSERT_TRUE(skillWindow->GetGauge()->IsVisible());
        for (int i = 0; i < 4; ++i) skillWindow->Update(1.0f);
        EXPECT_FALSE(skillWindow->GetGauge()->IsVisible());
    }
    bool Pending(int id) const {
        const CPendingProtocolList* pending = CPendingProtocolList::GetInstance();
        return pending && pending->IsPending(id);
    }
    // The placeholder keeps a comparison on an empty chat a readable failure; calling back() on an
    // empty vector is undefined.
    std::string LastLine() const { return chat->lines.empty() ? "(none)" : chat->lines.back(); }

    testsupport::ScopedFeatures features{{151, 1}, {154, 1}};
    testsupport::FlatEntityWorld world;
    itemtest::ItemTestKit kit;
    HalixItemSlotManager slots;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    std::unique_ptr<HuntPlayer> me;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<testsupport::RecordingChat> chat;
    testsupport::RecordingSound sound;
    CUISkillBase* skillWindow = nullptr;
    CPendingProtocolList pendingList;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
};

TEST_F(SkillAutomationTest, AReinforcementIsLockedConfirmedTimedSentByteForByteAndItsReplyRaisesTheStep) {
    ASSERT_NE(skillWindow, nullptr);
    ASSERT_TRUE(Connect());
    LearnedSkill* skill = Learn(kSkill, 0, 0);
    // The numbers are item id 501, inventory 1, slot 3 and a stack of 2. Id, inventory and slot
    // come back in the request body below, and the stack of 2 leaves one stone after a success.
    HalixItem* stone = kit.Put(slots, kStep1Item, 501, 1, 3, 2);

    ASSERT_TRUE(skillWindow->CanReinforce(kSkill, 1, 3));
    // CanReinforce just asks; PrepareReinforce stores the skill and locks. The stone and the slot
    // manager are both held from this moment, long before anything is sent, so the stone cannot be
    // moved or used while the dialog is open.
    skillWindow->PrepareReinforce(kSkill, 1, 3);
    EXPECT_EQ(skillWindow->m_ReinforceSkill1, kSkill);
    EXPECT_TRUE(stone->IsInUse());
    EXPECT_TRUE(slots.IsRequestPending());
    // A second reinforcement while one is stored.
    EXPECT_FALSE(skillWindow->CanReinforce(kOtherSkill, 1, 3));
    EXPECT_EQ(LastLine(), "T2600");

    skillWindow->OpenReinforceConfirm();
    // Remembers how much the server has received so far, so that connection traffic is not counted
    // among the messages checked below.
    const size_t mark = server.Received().size();
    ConfirmAndRunGauge();
    const auto sent = testsupport::SentSinceSync(server, mark, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1606);
    // Twelve bytes: 01 00 34 00 for the type, F5 01 00 00 for id 501, then inventory 01, slot 03
    // and skill 9C 00. The middle literal works because neither byte is zero; a slot of 0 would
    // end it early.
    EXPECT_EQ(sent[0].body, Le32(kStep1Item) + Le32(501) + "\x01\x03" + Le16(kSkill));
    EXPECT_TRUE(Pending(0x1606));

    // Code 0 with the success flag set and one stone left. The reply has to undo everything the
    // request held: the wait, the item lock, the slot manager's flag and the stored skill.
    Deliver(0x1606, ReinforceReply(0, true, HalixID2(kStep1Item, 501), 1));
    EXPECT_EQ(skill->m_BonusLevel, 1);
    EXPECT_EQ(LastLine(), "T80001");
    EXPECT_FALSE(Pending(0x1606));
    EXPECT_EQ(stone->GetCurStack(), 1);
    EXPECT_FALSE(stone->IsInUse());
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_EQ(skillWindow->m_ReinforceSkill1, 0);
}

// A reply cut inside the item's type word is applied with the missing bytes as zero: the result and the
// success flag came, so the skill rises, but no item of that key is held to be used up.
TEST_F(SkillAutomationTest, AReinforcementReplyCutShortIsAppliedAndEndsItsWait) {
    ASSERT_NE(skillWindow, nullptr);
    ASSERT_TRUE(Connect());
    LearnedSkill* skill = Learn(kSkill, 0, 0);
    kit.Put(slots, kStep1Item, 501, 1, 3, 2);
    skillWindow->PrepareReinforce(kSkill, 1, 3);
    skillWindow->OpenReinforceConfirm();
    ConfirmAndRunGauge();
    ASSERT_TRUE(Pending(0x1606));
    // Six bytes are the four of the code, the success flag and the first byte of the type. That
    // byte is 01, so with zeros filled in the type reads as 1 and the id as 0, which matches no
    // item, and the stack stays at 2.
    Deliver(0x1606, ReinforceReply(0, true, HalixID2(kStep1Item, 501), 1).substr(0, 6));
    EXPECT_FALSE(Pending(0x1606));
    EXPECT_EQ(skill->m_BonusLevel, 1);
    EXPECT_EQ(slots.GetItem(1, 3)->GetCurStack(), 2);
}

TEST_F(SkillAutomationTest, ReinforcementDropsThatDoNotFitAreRefusedWithTheirCode) {
    ASSERT_NE(skillWindow, nullptr);
    // Slot 0 holds the step-1 stone and slot 1 the step-2 stone; the slot column of the table
    // picks between them.
    kit.Put(slots, kStep1Item, 501, 1, 0);
    kit.Put(slots, kStep2Item, 502, 1, 1);
    const struct {
        const char* what;
        int level, step;  // -1: not learned
        int slot;
        const char* line;
    } cases[] = {
        {"step-2 stone on step 0", 0, 0, 1, "T619"},
        {"step-2 stone on step 2", 0, 2, 1, "T620"},
        {"step-1 stone on step 1", 0, 1, 0, "T80004"},
        {"not learned", -1, 0, 0, "T9040"},
    };
    for (const auto& c : cases) {
        // Each case starts from an unlearned skill, so no step carries over. The first round has
        // nothing to remove, and deleting a null pointer does nothing.
        delete Skills()->RemoveLearnedSkill(kSkill);
        if (c.level >= 0) Learn(kSkill, static_cast<uint8_t>(c.level), static_cast<uint8_t>(c.step));
        EXPECT_FALSE(skillWindow->CanReinforce(kSkill, 1, c.slot)) << c.what;
        EXPECT_EQ(LastLine(), c.line) << c.what;
    }
    // A step-2 stone on a step-1 skill is stored as a step-2 reinforcement.
    delete Skills()->RemoveLearnedSkill(kSkill);
    Learn(kSkill, 0, 1);
    ASSERT_TRUE(skillWindow->CanReinforce(kSkill, 1, 1));
    skillWindow->PrepareReinforce(kSkill, 1, 1);
    // A step-2 request is kept in its own field, apart from m_ReinforceSkill1, and the step is
    // stored beside it.
    EXPECT_EQ(skillWindow->m_ReinforceSkill2, kSkill);
    EXPECT_EQ(skillWindow->m_ReinforceStep, 2);
    skillWindow->CancelReinforce();
    EXPECT_FALSE(slots.GetItem(1, 1)->IsInUse());
    EXPECT_FALSE(slots.IsRequestPending());
    // After the cancel nothing is stored, so asking for the dialog gives a line of text and opens
    // none.
    skillWindow->OpenReinforceConfirm();
    EXPECT_EQ(LastLine(), "T80003");
    EXPECT_EQ(skillWindow->GetReinforceDialog(), nullptr);

    // A stone whose step value is neither 0 nor 2 fits no skill.
    constexpr uint32_t kOddStepItem = 0x340009;
    kit.AddScript(kOddStepItem, 52, {{88, 1}}, "odd stone");
    HalixItem* odd = kit.Put(slots, kOddStepItem, 503, 1, 2);
    // Steps 0 and 1 are the ones a proper stone can raise, so a refusal here is due to the stone's
    // value of 1 and not to the skill.
    for (const uint8_t step : {0, 1}) {
        delete Skills()->RemoveLearnedSkill(kSkill);
        Learn(kSkill, 0, step);
        // Called without asking CanReinforce first: PrepareReinforce must refuse by itself, and
        // must do so before it locks the stone or the slots.
        skillWindow->PrepareReinforce(kSkill, 1, 2);
        EXPECT_EQ(skillWindow->m_ReinforceStep, 0) << "skill step " << int{step};
        EXPECT_FALSE(odd->IsInUse());
        EXPECT_FALSE(slots.IsRequestPending());
    }
}

TEST_F(SkillAutomationTest, AReinforcementThatIsNotSentGivesItsItemBackAndWaitsForNothing) {
    ASSERT_NE(skillWindow, nullptr);
    // No dispatcher registration: the send fails.
    Learn(kSkill, 0, 0);
    HalixItem* stone = kit.Put(slots, kStep1Item, 501, 1, 3);
    skillWindow->PrepareReinforce(kSkill, 1, 3);
    skillWindow->OpenReinforceConfirm();
    ConfirmAndRunGauge();
    // The dialog and gauge run as usual and the failure comes at the send. If a wait were recorded
    // or the lock kept, no reply would ever come to end it and the stone would stay unusable.
    EXPECT_FALSE(Pending(0x1606));
    EXPECT_FALSE(stone->IsInUse());
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_EQ(skillWindow->m_ReinforceSkill1, 0);
}

TEST_F(SkillAutomationTest, AStepTwoRequestInFlightSurvivesClosingTheWindowAndItsReplySetsTheExpiry) {
    ASSERT_NE(skillWindow, nullptr);
    ASSERT_TRUE(Connect());
    // The skill is already at step 1, which a step-2 stone requires.
    LearnedSkill* skill = Learn(kSkill, 0, 1);
    HalixItem* stone = kit.Put(slots, kStep2Item, 502, 1, 4);
    ASSERT_TRUE(skillWindow->CanReinforce(kSkill, 1, 4));
    skillWindow->PrepareReinforce(kSkill, 1, 4);
    skillWindow->OpenReinforceConfirm();
    const size_t mark = server.Received().size();
    ConfirmAndRunGauge();
    const auto sent = testsupport::SentSinceSync(server, mark, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1613);
    EXPECT_EQ(sent[0].body, Le32(kStep2Item) + Le32(502) + "\x01\x04" + Le16(kSkill));
    // The window is opened first so that the close is a real one. Closing must leave the lock and
    // the stored skill alone, because the reply still needs them.
    windows->OpenWindowById(CUISkillBase::kWindowId, 0);
    windows->CloseWindowById(CUISkillBase::kWindowId);
    EXPECT_TRUE(stone->IsInUse()) << "the request is in flight";
    EXPECT_EQ(skillWindow->m_ReinforceSkill2, kSkill);

    // The three-day expiry, 259200, follows the common 14 bytes. Zero stones are left, so the slot
    // is checked for being empty and the old stone pointer is no longer touched.
    Deliver(0x1613, ReinforceReply(0, true, HalixID2(kStep2Item, 502), 0) + Le32(86400 * 3));
    EXPECT_EQ(skill->m_BonusLevel, 2);
    EXPECT_EQ(skill->m_ReinforceExpiry, 86400u * 3);
    EXPECT_EQ(slots.GetItem(1, 4), nullptr) << "the last stone is used up";
}

TEST_F(SkillAutomationTest, EachServerClockMessageWarnsOfAStepTwoReinforcementEndingWithinADay) {
    ASSERT_NE(skillWindow, nullptr);
    // Text 622 is not among those SetUp adds.
    testsupport::AddText(texts, 622, "T622");
    CTimer timer;
    MapLoginReceivers receivers;
    LearnedSkill* skill = Learn(kSkill, 0, 2);
    constexpr uint32_t kExpiry = 500000;
    skill->m_ReinforceExpiry = kExpiry;
    struct Case {
        const char* what;
        bool feature;
        uint8_t result;
        uint32_t now;
        int notices;
    };
    // With the expiry at 500000, a clock of 327200 leaves 172800 seconds and stays silent, while
    // 413600 leaves exactly 86400 and warns, so the one-day limit is inclusive. A time already
    // past warns as well. The last two cases would warn too if the feature or the result byte were
    // ignored.
    const Case cases[] = {
        {"two days left", true, 0, kExpiry - 2 * 86400, 0}, {"a day left", true, 0, kExpiry - 86400, 1},
        {"already past", true, 0, kExpiry + 10, 1},         {"feature 130 off", false, 0, kExpiry + 10, 0},
        {"a refused clock", true, 1, kExpiry + 10, 0},
    };
    for (const Case& c : cases) {
        // Set for one round and put back at the end of the loop body, so the cases do not affect
        // each other.
        testsupport::ScopedFeatures feature{{130, c.feature ? 1 : 0}};
        chat->lines.clear();
        const std::string body = fixtures::ServerTimeBody(c.result, c.now);
        CPacketReader reader(static_cast<int>(body.size()), body.data());
        EXPECT_EQ(Unflat_D111(&reader), 0) << c.what;
        EXPECT_EQ(std::count(chat->lines.begin(), chat->lines.end(), "T622"), c.notices) << c.what;
    }
    // Zero means that no expiry is held. Taken as a time it would lie far in the past and cause a
    // warning on every clock message.
    skill->m_ReinforceExpiry = 0;
    testsupport::ScopedFeatures feature{{130, 1}};
    chat->lines.clear();
    const std::string body = fixtures::ServerTimeBody(0, kExpiry + 10);
    CPacketReader reader(static_cast<int>(body.size()), body.data());
    Unflat_D111(&reader);
    EXPECT_TRUE(chat->lines.empty()) << "no step-2 expiry held";
}

TEST_F(SkillAutomationTest, AReturnLowersTheSkillAndAWrongItemStoresNothing) {
    ASSERT_NE(skillWindow, nullptr);
    ASSERT_TRUE(Connect());
    LearnedSkill* skill = Learn(kSkill, 2, 0);
    // A potion has kind 24 and a return needs kind 131, so it is refused before any dialog or
    // lock.
    HalixItem* potion = kit.Put(slots, kPotion, 600, 1, 5);
    skillWindow->PrepareReturn(kSkill, 1, 5);
    EXPECT_EQ(LastLine(), "T9042");
    EXPECT_EQ(skillWindow->m_ReturnSkill, 0);
    EXPECT_EQ(skillWindow->GetReturnDialog(), nullptr);
    EXPECT_FALSE(potion->IsInUse());
    EXPECT_FALSE(slots.IsRequestPending());

    HalixItem* book = kit.Put(slots, kReturnItem, 601, 1, 6, 3);
    // Starting from zero makes the point handed back by the lowered skill visible as exactly 1.
    me->GetStats()->m_SkillPoints = 0;
    // Unlike a reinforcement, a return opens its dialog from the prepare step, so there is no
    // second call before the confirmation.
    skillWindow->PrepareReturn(kSkill, 1, 6);
    ASSERT_NE(skillWindow->GetReturnDialog(), nullptr);
    EXPECT_TRUE(book->IsInUse());
    const size_t mark = server.Received().size();
    ConfirmAndRunGauge();
    const auto sent = testsupport::SentSinceSync(server, mark, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1616);
    EXPECT_EQ(sent[0].body, Le32(kReturnItem) + Le32(601) + "\x01\x06" + Le16(kSkill));

    // The length is given because the text starts with a zero byte and would otherwise be empty.
    // The reply ends in 0, yet the book's stack goes from 3 to 2, so that last byte is not the
    // stack left.
    std::string reply = std::string("\x00\x01", 2) + Le32(kReturnItem) + Le32(601) + std::string(1, '\0');
    Deliver(0x1616, reply);
    EXPECT_EQ(skill->m_Level, 1);
    EXPECT_EQ(me->GetStats()->m_SkillPoints, 1);
    EXPECT_EQ(LastLine(), "T4338");
    EXPECT_EQ(book->GetCurStack(), 2);
    EXPECT_FALSE(book->IsInUse());
}

TEST_F(SkillAutomationTest, ACutReinforceOrReturnAnswerChangesNothingButEndsItsWait) {
    ASSERT_TRUE(Connect());
    LearnedSkill* skill = Learn(kSkill, 2, 1);
    const int bonus = skill->m_BonusLevel;
    for (const int id : {0x1613, 0x1616}) {
        SCOPED_TRACE(id);
        // No request is sent here, so the wait is entered by hand for the cut reply to end.
        CPendingProtocolList::GetInstance()->AddPending(id);
        // Three bytes do not even fill the four-byte code of 0x1613, and for 0x1616 they stop
        // inside the item type. Unlike the cut 0x1606 reply, these change neither level nor bonus.
        Deliver(static_cast<uint16_t>(id), std::string("\x00\x01\x00", 3));
        EXPECT_FALSE(Pending(id));
        EXPECT_EQ(skill->m_Level, 2);
        EXPECT_EQ(skill->m_BonusLevel, bonus);
    }
}

// ---- automatic hunting ----

class AutoHuntTest : public SkillAutomationTest {
protected:
    void SetUp() override {
        // The base comes first because it creates the windows looked up next. A failed ASSERT in
        // this function keeps the test body from running, so the tests use both pointers
        // unchecked.
        SkillAutomationTest::SetUp();
        manager = CAutoBattleMgr::Find();
        ASSERT_NE(manager, nullptr);
        settings = manager->GetSettings();
        ASSERT_TRUE(settings->m_Openable);
        windows->OpenWindowById(CAutoBattleMgr::kWindowId, 0);
    }
    // Checks a box and reports its option number, as a click would. Controls 5 to 14 are the ten
    // skill slots and give options 1 to 10, so control 5 is option 1 and control 14 is option 10.
    // The five boxes from 38 on have their own numbers, with 12 for whatever is left.
    void Tick(int control) {
        auto* box = dynamic_cast<CUIControlCheckBox*>(settings->GetControl(control));
        ASSERT_NE(box, nullptr);
        box->SetChecked(true);
        settings->ToggleOption(control, control >= 5 && control <= 14 ? control - 4
                                        : control == 38               ? 13
                                        : control == 39               ? 14
                                        : control == 40               ? 15
                                        : control == 41               ? 11
                                                                      : 12);
    }
    // Presses two pixels inside the control's corner and goes through the manager, so the click
    // takes the same path as a player's. The control must exist.
    void Click(int control) {
        const CUIControlBase* c = settings->GetControl(control);
        MoveMouse(c->m_X + 2, c->m_Y + 2);
        manager->OnLButtonDown();
        manager->OnLButtonUp();
    }
    CAutoBattleMgr* manager = nullptr;
    CAutoControlSystem* settings = nullptr;
};

TEST_F(AutoHuntTest, StartSendsTheSettingsFieldByFieldAndArmsTheTimers) {
    ASSERT_TRUE(Connect());
    Learn(kSkill, 0, 0);
    HalixItem* potion = kit.Put(slots, kPotion, 600, 1, 5);
    ASSERT_TRUE(settings->PlaceSkill(0, kSkill));
    ASSERT_TRUE(settings->PlacePotion(0, potion));
    for (int control : {5, 38, 39, 40, 41}) Tick(control);
    // Box 67 is the interval of skill slot 0, box 77 the health percentage of potion slot 0 and
    // box 79 that potion's interval. The values 30, 50 and 60 differ so that swapped fields would
    // show in the body.
    settings->SetEditText(67, "30");
    settings->SetEditText(77, "50");
    settings->SetEditText(79, "60");
    const double now = GetPerformanceTime();
    const size_t mark = server.Received().size();
    Click(CAutoControlSystem::kStart);
    EXPECT_EQ(LastLine(), "T9200");
    EXPECT_TRUE(settings->IsRunning());
    EXPECT_EQ(me->m_AutoRunning, 1);
    // A timer is set two seconds later than its interval: 30 gives now + 32 and 60 gives now + 62.
    EXPECT_NEAR(settings->GetSkillTime(0), now + 32.0, 0.01);
    EXPECT_NEAR(settings->GetPotionTime(0), now + 62.0, 0.01);
    EXPECT_EQ(settings->GetSkillTime(1), 0.0f) << "an interval of 0 leaves the timer off";

    const auto sent = testsupport::SentSinceSync(server, mark, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1A1B);
    // The body is 8 bytes of head, two potion entries of 15 and ten skill entries of 7, which
    // makes 8 + 30 + 70 = 108. Unused slots are still sent, as zeros, and the resize adds 97 more
    // zero bytes to reach 205.
    std::string expected = std::string(1, 1) + Le32(1) + std::string("\x01\x01\x01", 3);
    expected += std::string(1, 1) + Le32(kPotion) + Le32(600) + Le16(50) + Le32(60);
    expected += std::string(1, 0) + Le32(0) + Le32(0) + Le16(0) + Le32(0);
    expected += std::string(1, 1) + Le16(kSkill) + Le32(30);
    for (int n = 1; n < 10; ++n) expected += std::string(1, 0) + Le16(0) + Le32(0);
    expected.resize(205, '\0');
    EXPECT_EQ(sent[0].body, expected);

    // While running only the first controls react.
    Click(10);
    EXPECT_EQ(LastLine(), "T9202");
    Click(CAutoControlSystem::kStop);
    EXPECT_EQ(LastLine(), "T9201");
    EXPECT_EQ(settings->GetSkillTime(0), 0.0f);
}

TEST_F(AutoHuntTest, IntervalStepsAndThresholdRule) {
    const struct {
        const char* text;
        bool up;
        const char* after;
        int32_t reads;
    } steps[] = {{"7200", true, "7210", 7210},
                 {"7210", true, "7210", 7210},
                 {"5", false, "-5", 0},
                 {"", true, "10", 10},
                 {"0", false, "0", 0}};
    // A step is 10 and the top is 7210: 7200 goes up to it and 7210 stays. An empty box counts as
    // 0, so one step up gives 10. Going down from 5 or from 0 reads back as 0, so a negative
    // interval cannot reach the timers.
    for (const auto& s : steps) {
        settings->SetEditText(67, s.text);
        settings->StepEditValue(67, s.up);
        EXPECT_EQ(settings->ReadEditValue(67), s.reads) << s.text;
    }
    EXPECT_EQ(settings->ReadEditValue(80), 0) << "box 80 starts empty";

    // 50 % of 101 is 50: at 50 no potion, at 49 one.
    HalixItem* potion = kit.Put(slots, kPotion, 600, 1, 5, 3);
    ASSERT_TRUE(settings->PlacePotion(0, potion));
    Tick(41);
    settings->SetEditText(77, "50");
    me->SetMaxHP(101);
    // Records the items used instead of using them and reports every cooldown as over, so that the
    // health threshold alone decides.
    struct PotionUses : testsupport::FakeItemWindows {
        std::vector<const HalixItem*> used;
        void UseItem(HalixItem* item) override { used.push_back(item); }
        bool IsCoolDownOver(const CItemIcon&) override { return true; }
    } uses;
    std::vector<const HalixItem*>& used = uses.used;
    me->SetHP(50);
    settings->CheckPotionThreshold(0);
    // The count is kept before the second check, because both checks add to the same list.
    const size_t atFifty = used.size();
    me->SetHP(49);
    settings->CheckPotionThreshold(0);
    EXPECT_EQ(atFifty, 0u);
    EXPECT_EQ(used, (std::vector<const HalixItem*>{potion}));
}

TEST_F(AutoHuntTest, TheCycleTargetsAttacksWaitsForTheFightToEndAndLeavesTheSlotsOfARemovedSkill) {
    Learn(kSkill, 0, 0);
    ASSERT_TRUE(settings->PlaceSkill(3, kSkill));
    Tick(39);  // auto attack only
    // Sets the window running without the Start button, so nothing is sent and the player's own
    // flags have to be set by hand.
    settings->SetRunning(true);
    me->m_AutoRunning = 1;
    me->m_AutoAttack = 1;
    // Makes the fight count as just now. The wait in state 4 depends on this time, which moves
    // when the test advances it.
    me->ResetOutOfCombatTime();
    std::vector<int32_t> states;
    for (int i = 0; i < 6; ++i) {
        manager->RunFrame();
        states.push_back(manager->GetCycleState());
    }
    // Each entry is the state after a frame: the first frame leads to 6, then 2 and 3, and state 4
    // repeats until the fight is over.
    EXPECT_EQ(states, (std::vector<int32_t>{6, 2, 3, 4, 4, 4})) << "waits while the fight goes on";
    // One and a half seconds without combat is enough to leave state 4.
    me->AdvanceOutOfCombatTime(1.5f);
    manager->RunFrame();
    EXPECT_EQ(manager->GetCycleState(), 5);
    manager->RunFrame();
    EXPECT_EQ(manager->GetCycleState(), 0) << "no pick-up: a new cycle";

    // Dying stops the settings window but not the player's flag.
    me->SetHP(0);
    me->ForceState(0x80002);
    manager->RunFrame();
    EXPECT_FALSE(settings->IsRunning());
    EXPECT_EQ(me->m_AutoRunning, 1);

    // A skill reset empties the slot's icon; its timer then does nothing.
    Skills()->LowerSkillLevel(static_cast<uint16_t>(kSkill), 1);
    EXPECT_EQ(settings->GetSkillIcon(3), nullptr);
    // There is no check after this call: using an emptied slot simply has to return without
    // touching the null icon.
    settings->UseSkillSlot(3);
}

TEST_F(AutoHuntTest, AHoveredSlotShowsTheGuildTooltipForAGuildSkillAndTheSkillTooltipOtherwise) {
    // The value 2 marks the skill as a guild skill, which is what selects the other tooltip.
    Learn(kBanner, 0, 0)->m_Enabled = 2;
    const LearnedSkill* guard = Learn(kSkill, 0, 0);
    ASSERT_TRUE(settings->PlaceSkill(0, kBanner));
    ASSERT_TRUE(settings->PlaceSkill(1, kSkill));
    // This lambda hides the fixture's text table of the same name for the rest of the test.
    auto texts = [](const std::vector<CSkillSlotManager::TooltipLine>& lines) {
        std::vector<std::string> out;
        for (const auto& line : lines) out.push_back(line.text);
        return out;
    };
    const std::vector<std::string> guildTip = texts(Skills()->ComposeGuildSkillTooltip(kBanner));
    // The expected lines come from the slot manager itself, so the test checks which tooltip is
    // chosen, not its wording. That proves something only if the two tooltips for this skill
    // differ.
    ASSERT_NE(guildTip, texts(Skills()->ComposeSkillTooltip(kBanner, Skills()->FindSkill(kBanner))));
    const struct {
        int slot;
        std::vector<std::string> lines;
    } cases[] = {{0, guildTip}, {1, texts(Skills()->ComposeSkillTooltip(kSkill, guard))}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        const CUIControlBase* cell = settings->GetControl(CAutoControlSystem::kFirstSkillCell + c.slot);
        MoveMouse(cell->m_X + 2, cell->m_Y + 2);
        // Closes the box from the round before, so the one found after Draw was opened by this
        // hover.
        windows->CloseWindowById(CUIInfoBox::kWindowId);
        settings->Draw();
        auto* box = dynamic_cast<CUIInfoBox*>(windows->FindWindowById(CUIInfoBox::kWindowId));
        ASSERT_NE(box, nullptr);
        std::vector<std::string> shown;
        for (const auto& line : box->GetLines()) shown.push_back(line->text);
        EXPECT_EQ(shown, c.lines);
    }
}

TEST_F(AutoHuntTest, WithTheHomeKeyOffTheHuntStillPicksTheNearestMonsterAndAttacksIt) {
    world.SetFeature(74, true);
    world.SetFeature(151, true);
    // The boar stands 150 units from the player and the other monster 2000, both along x. They
    // share a type, so distance is what tells them apart.
    testsupport::FlatWorldEntity* boar =
        world.Add(0x40001, 900, D3DXVECTOR3(1150, testsupport::FlatGround::kGround, 1000));
    world.Add(0x40001, 901, D3DXVECTOR3(3000, testsupport::FlatGround::kGround, 1000));
    Tick(38);
    Tick(39);
    settings->SetRunning(true);
    // SetRunning does not go through Start, so the flags the cycle reads are set here.
    me->m_AutoRunning = me->m_AutoTarget = me->m_AutoAttack = 1;
    const CBioticTarget& record = me->GetBioticTarget();
    world.clock.Advance(2.5);  // acting on a target waits two seconds from the record's last change
    manager->RunFrame();
    manager->RunFrame();
    EXPECT_EQ(record.GetCurrentTarget(), boar->GetID()) << "the nearer monster, as a first click picks it";
    EXPECT_EQ(record.GetSelectedTarget(), boar->GetID());
    // One more frame takes the cycle from choosing to attacking. The target must stay the same
    // while the record's state changes to approaching.
    manager->RunFrame();
    EXPECT_EQ(record.GetCurrentTarget(), boar->GetID());
    EXPECT_EQ(record.GetTargetState(), CBioticTarget::kApproachAndAttack) << "the attack step acts on it";
}

// ---- portal warp ----

class PortalWarpWindowTest : public SkillAutomationTest {
protected:
    void SetUp() override {
        SkillAutomationTest::SetUp();
        warp = CUIPortalWarp::Find();
        ASSERT_NE(warp, nullptr);
    }
    CUIPortalWarp* warp = nullptr;
};

TEST_F(PortalWarpWindowTest, ScrollsAreCountedPerTypeFilteredByThePartyAndHeldByKey) {
    Learn(kPortal, 0, 0);
    // Two stacks of one type, 5 and 3, make a single row with a count of 8. The other scroll makes
    // the second row, and the kind-110 scroll is left out while the portal skill is at level 0.
    kit.Put(slots, kScroll, 701, 1, 0, 5);
    kit.Put(slots, kScroll, 702, 1, 4, 3);
    kit.Put(slots, kOtherScroll, 703, 1, 6, 2);
    kit.Put(slots, kSecondScroll, 704, 1, 7, 9);
    windows->OpenWindowById(CUIPortalWarp::kWindowId, 0);
    ASSERT_EQ(warp->GetScrolls().size(), 2u) << "kind 110 only with a skill level";
    EXPECT_EQ(warp->GetScrolls()[0].count, 8);
    EXPECT_EQ(warp->GetRows().size(), 2u);

    // The request names the chosen row's scroll where it lies; once that scroll is gone, none.
    warp->Select(0);
    SkillRequestItem item;
    ASSERT_TRUE(GetSkillRequestHooks().portalWarpItem(&item));
    EXPECT_EQ(item.itemType, kScroll);
    EXPECT_EQ(item.itemId, 701u);
    EXPECT_EQ(item.inventory, 1);
    EXPECT_EQ(item.slot, 0);
    // Stack 702 of the same type still holds 3 scrolls, but the hook answers false: the row is
    // tied to the item's own key, so another stack is not taken in its place.
    slots.DeleteSlotItem(slots.GetItem(1, 0), __LINE__, __FILE__, "test");
    EXPECT_FALSE(GetSkillRequestHooks().portalWarpItem(&item));

    // A pending warp is refused with its line.
    GetSkillRequestHooks().setPortalWarpSent(true);
    warp->Warp();
    EXPECT_EQ(LastLine(), "T4201");
    GetSkillRequestHooks().setPortalWarpSent(false);
    EXPECT_FALSE(warp->IsRequestPending());
}

// A release on the list's scroll bar picks no row: it neither selects nor warps.
TEST_F(PortalWarpWindowTest, OnlyAPickedRowSelectsOrWarps) {
    Learn(kPortal, 0, 0);
    kit.Put(slots, kScroll, 701, 1, 0, 5);
    kit.Put(slots, kOtherScroll, 703, 1, 6, 2);
    windows->OpenWindowById(CUIPortalWarp::kWindowId, 0);
    ASSERT_EQ(warp->GetRows().size(), 2u);
    auto* list = dynamic_cast<CUIControlListBox*>(warp->GetControl(1));
    ASSERT_NE(list, nullptr);
    ASSERT_NE(list->m_pScrollBar, nullptr);
    // Plays a whole click in the middle of a control: move, press, release. An ASSERT that fails
    // inside the lambda leaves just the lambda, not the test.
    const auto clickAt = [&](const CUIControlBase* c) {
        ASSERT_NE(c, nullptr);
        MoveMouse(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        warp->OnMouseMove();
        warp->OnLButtonDown();
        warp->OnLButtonUp();
    };
    clickAt(list->GetCell(0));
    ASSERT_EQ(warp->GetSelection(), 0);
    ASSERT_TRUE(windows->IsWindowOpen(CUIPortalWarp::kWindowId));
    // Row 0 is already selected here, so a release on the scroll arrow mistaken for a click on
    // that row would warp and close the window.
    clickAt(list->m_pScrollBar->GetChild(0));
    EXPECT_TRUE(windows->IsWindowOpen(CUIPortalWarp::kWindowId)) << "the scroll arrow does not warp";
    EXPECT_EQ(warp->GetSelection(), 0);
    clickAt(list->GetCell(1));
    EXPECT_EQ(warp->GetSelection(), 1);
    // The first click on row 1 selected it; the second finds it selected and warps. No server is
    // connected, so the window closing is the visible sign.
    clickAt(list->GetCell(1));
    EXPECT_FALSE(windows->IsWindowOpen(CUIPortalWarp::kWindowId)) << "the selected row, clicked again, warps";
}

TEST_F(PortalWarpWindowTest, WithoutScrollsOrWithoutTheSkillTheWindowCloses) {
    windows->OpenWindowById(CUIPortalWarp::kWindowId, 0);
    EXPECT_FALSE(windows->IsWindowOpen(CUIPortalWarp::kWindowId)) << "skill not learned";
    // With the skill learned the next open gets further and stops at the empty inventory, which
    // has its own line, T9070.
    Learn(kPortal, 0, 0);
    windows->OpenWindowById(CUIPortalWarp::kWindowId, 0);
    EXPECT_EQ(LastLine(), "T9070");
}

// With feature 149 a card game in progress (window 306) keeps the window shut too; without it only
// baccarat is asked.
TEST_F(PortalWarpWindowTest, ARunningCardGameKeepsTheWindowShutWhileItsFeatureIsOn) {
    Learn(kPortal, 0, 0);
    kit.Put(slots, kScroll, 701, 1, 0, 5);
    // The card-game root window as the manager builds it while feature 149 is on.
    auto* cardGame = new CUIGameWindow(windows.get(), CUIWindowMgr::kCardGame, "CUICardGame");
    windows->RegisterWindow(cardGame);
    cardGame->m_GameRunning = 1;
    // The game is running in both rounds, so the feature alone makes the difference: on keeps the
    // window shut, off lets it open. The close at the end of a round makes the next open start
    // from a shut window.
    for (bool on : {true, false}) {
        testsupport::ScopedFeatures feature{{149, on ? 1 : 0}};
        windows->OpenWindowById(CUIPortalWarp::kWindowId, 0);
        EXPECT_EQ(windows->IsWindowOpen(CUIPortalWarp::kWindowId), !on) << on;
        windows->CloseWindowById(CUIPortalWarp::kWindowId);
    }
    // The reverse check: with the feature on but no game running the window opens, so the feature
    // by itself does not block it.
    cardGame->m_GameRunning = 0;
    testsupport::ScopedFeatures feature{{149, 1}};
    windows->OpenWindowById(CUIPortalWarp::kWindowId, 0);
    EXPECT_TRUE(windows->IsWindowOpen(CUIPortalWarp::kWindowId)) << "a card game not under way";
}

TEST_F(PortalWarpWindowTest, ARunningBaccaratGameKeepsTheWindowShut) {
    Learn(kPortal, 0, 0);
    kit.Put(slots, kScroll, 701, 1, 0, 5);
    // The object is not passed to the warp window, which has to find the running game by itself,
    // so it must stay alive until the last check.
    CUIBaccaratData baccarat;
    baccarat.SetInGame(true);
    windows->OpenWindowById(CUIPortalWarp::kWindowId, 0);
    EXPECT_FALSE(windows->IsWindowOpen(CUIPortalWarp::kWindowId));
    // Ending the game is the one change between the two opens, so the first refusal came from
    // baccarat and not from the skill or the scrolls.
    baccarat.SetInGame(false);
    windows->OpenWindowById(CUIPortalWarp::kWindowId, 0);
    EXPECT_TRUE(windows->IsWindowOpen(CUIPortalWarp::kWindowId));
}

}  // namespace skillautomationtest
