/*
 * Starts basic actions through the hook an action icon uses and checks what each one causes:
 * messages at a scripted server, recorded chat lines, the info box, or a change in the local
 * player's target record. The fixture puts two players 200 units apart in a flat world, installs
 * the window classes and hooks, and connects the dispatcher. Its Do helper returns the messages
 * sent for one action, so a refusal shows as an empty result, often together with a chat line
 * kind. The hooks, the standing flag and the auto-run switch are reached through static accessors
 * and outlive a test, so SetUp puts them into a known state first. The last test needs no fixture
 * and reads just the icon and name tables.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "InteractionWiringReset.h"
#include "core/ClientGlobals.h"
#include "entity/CBioticTarget.h"
#include "entity/CPlayer.h"
#include "fixtures/RegionFileWriter.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemTextsKit.h"
#include "item/PlayerItemHooks.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/CServerPacketManager.h"
#include "net/messages/MapLoginChain.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/SyncedDelivery.h"
#include "support/TempDir.h"
#include "support/TextTables.h"
#include "ui/CIconBase.h"
#include "ui/CUIBase.h"
#include "ui/CUIGameWindow.h"
#include "ui/CUIInfoBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/hud/CMainInterface.h"
#include "windows/hud/CUIQuickSlotMgr.h"
#include "windows/minigames/CFishManager.h"
#include "windows/skill/CBasicAction.h"
#include "world/CRegionAttrMap.h"
#include "world/RegionSystem.h"

namespace basicaction {
namespace {

constexpr uint32_t kPlayerType = 0x30100;
// The two ids differ so that a message body with the asker and the target swapped would not
// compare equal.
constexpr uint32_t kMe = 77, kPartner = 88;

// Writes the lowest byte first, the order in which the message bodies hold their numbers. For 500,
// which is 0x1F4, the result is the bytes F4 01 00 00. The string is sized up front, so zero bytes
// stay part of it.
std::string Le32(uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}

// The local player and a second player close by in a flat world, the program's window classes and hooks,
// and the real dispatcher connected to a scripted server that records what the client sends. The
// actions are started as an action icon starts them.
class BasicActionTest : public ::testing::Test {
protected:
    // The hooks are cleared and the window classes registered before the manager is constructed,
    // because the manager builds its windows from the classes it finds at that moment. The
    // connection comes last. If it fails, the ASSERT leaves SetUp, gtest skips the test body and
    // still runs TearDown.
    void SetUp() override {
        AddPlayer(me, kMe, "Me", {1000, testsupport::FlatGround::kGround, 1000});
        AddPlayer(partner, kPartner, "Partner", {1200, testsupport::FlatGround::kGround, 1000});
        world.graph.SetLocalPlayerKey(me.GetID());
        slots.Reset(nullptr);
        HalixItemSlotManager::SetLocal(&slots);

        CUIWindowMgr::ClearWindowClasses();
        GetItemSlotHooks() = ItemSlotHooks{};
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        InstallPlayerItemHooks();
        windows = std::make_unique<CUIWindowMgr>();
        chat = std::make_unique<testsupport::RecordingChat>();
        // CBasicAction is one shared object, so a flag left by an earlier test would change the
        // first press. With 1 the player counts as standing and kSitStand asks to sit; with 0 it
        // asks to stand up.
        CBasicAction::Get().SetStandingFlag(1);
        CBasicAction::Get().ClearActing();
        CMainInterface::SetAutoRunSwitch(false);

        ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
        g_bGameStarted = 1;
    }
    // The recorder and the windows go before the wiring is reset, so they are destroyed with their
    // hooks still installed. Both players are fixture members that the graph knows by address, so
    // they must leave it before the members are destroyed.
    void TearDown() override {
        g_bGameStarted = 0;
        chat.reset();
        windows.reset();
        interactiontest::ResetInteractionWiring();
        HalixItemSlotManager::SetLocal(nullptr);
        world.graph.RemoveEntity(&me);
        world.graph.RemoveEntity(&partner);
        world.graph.SetLocalPlayerKey(HalixID2());
        ResetMessageFunctions();
    }
    // The graph receives the address of the caller's object, so whoever adds a player has to
    // remove it before it goes out of scope. StopMoving matters because a walking player sends a
    // position report ahead of its action, which would upset the expected message counts.
    void AddPlayer(CPlayer& player, uint32_t id, const char* name, D3DXVECTOR3 pos) {
        const HalixID2 key(kPlayerType, id);
        const D3DXVECTOR3 rot(0, 0, 0), scale(1, 1, 1);
        player.Setup(&key, name, &pos, &rot, &scale, 0, StateID(0x60006));
        player.StopMoving();
        world.graph.AddEntity(&player);
    }
    // The action as an icon runs it; what the client sent for it.
    std::vector<testsupport::FakeMessage> Do(int32_t action, size_t expected) {
        // Remembers how many messages the server already had, so that traffic from the connection
        // or from earlier actions is not taken for an answer to this one.
        const size_t mark = server.Received().size();
        CIconBase::Hooks().doAction(action);
        return testsupport::SentSinceSync(server, mark, expected);
    }

    // Members are destroyed in reverse order, so the world, declared first, outlives the players,
    // the windows and the connection.
    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    itemtest::ScopedTexts texts{3601, 34};
    HalixItemSlotManager slots;
    CPlayer me, partner;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<testsupport::RecordingChat> chat;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
};

TEST_F(BasicActionTest, SitAndStandFollowTheStandingFlagAndAWalkingPlayerReportsFirst) {
    auto sent = Do(CBasicAction::kSitStand, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, CBasicAction::kSitDown);
    // The server's sit broadcast for the local player turns the flag; the next press stands up.
    CBasicAction::Get().SetStandingFlag(0);
    // Sets the player walking from x 1000 to x 1100. That is what makes the second press send two
    // messages, and the position report has to be the first of them.
    me.SetMoveTarget(D3DXVECTOR3(1100, testsupport::FlatGround::kGround, 1000), 0, 0);
    sent = Do(CBasicAction::kSitStand, 2);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].id, CBasicAction::kPositionReport);
    EXPECT_EQ(sent[1].id, CBasicAction::kStandUp);
    EXPECT_TRUE(sent[1].body.empty());
}

TEST_F(BasicActionTest, EmotesSendTheirMotionCodeWithTheSelectedTarget) {
    me.GetBioticTarget().SetSelectedTarget(partner.GetID());
    // The motion code cannot be computed from the action number: 13 gives 500 and 14 gives 505,
    // while 27 and 28 happen to lie 500 below theirs. That is why the pairs are spelled out.
    const struct {
        int32_t action;
        uint32_t code;
    } cases[] = {{13, 500}, {14, 505}, {19, 506}, {20, 520}, {27, 527}, {28, 528}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        const auto sent = Do(c.action, 1);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].id, CBasicAction::kSocialMotion);
        // The body is twelve bytes: the target's type, the target's id and the motion code, four
        // bytes each. The id alone would not do, since the receiver gets the full two-part key.
        EXPECT_EQ(sent[0].body, Le32(kPlayerType) + Le32(kPartner) + Le32(c.code));
        EXPECT_EQ(me.GetPendingSocialMotion(), static_cast<int32_t>(c.code));
    }
    // An action that is no emote sends no motion.
    EXPECT_TRUE(Do(32, 0).empty());
}

// While one of the crafting windows that hold the player is open, no action starts.
TEST_F(BasicActionTest, AnOpenBusyWindowStopsEveryAction) {
    // With a target selected, a missing target cannot be the reason why the trade below sends
    // nothing.
    me.GetBioticTarget().SetSelectedTarget(partner.GetID());
    for (int32_t id : {320, 333, 324, 323}) {
        SCOPED_TRACE(id);
        CUIBase* busy = windows->FindWindowById(id);
        // Not all of these ids need to have a window in this setup. Where the lookup returns null,
        // a plain game window is registered under the id, since the check goes by the id being
        // open.
        if (!busy) windows->RegisterWindow(busy = new CUIGameWindow(windows.get(), id, "busy"));
        busy->m_Openable = 1;  // as the craft flow allows it while it runs
        windows->OpenWindowById(id, 0);
        ASSERT_TRUE(windows->IsWindowOpen(id));
        EXPECT_TRUE(Do(13, 0).empty());
        EXPECT_TRUE(Do(CBasicAction::kTrade, 0).empty());
        // Closed in each round, so that the next round is stopped by its own window alone and the
        // final emote finds none open.
        windows->CloseWindowById(id);
    }
    EXPECT_EQ(Do(13, 1).size(), 1u) << "with the windows shut the emote goes out";
}

// A quick-slot action entry under the mouse shows the action's name in the info box; an action without a
// name shows nothing.
TEST_F(BasicActionTest, AnActionEntrysTooltipIsTheActionsName) {
    // Gives each listed text id the text "T" plus its number, so text 801 reads "T801" and the
    // table below shows which id an action's name came from.
    itemtest::ScopedTexts names{801, 805, 811, 826, 829};
    const auto& tooltip = CUIQuickSlotMgr::Hooks().tooltip;
    // Calling an empty std::function throws, so the test stops here if the wiring did not install
    // the hook.
    ASSERT_TRUE(tooltip);
    // Closes the info box first, so that a box left over from the previous case cannot supply the
    // text. It returns the last line of the box, or an empty string if the box is missing, closed
    // or has no lines. Action 32 runs after a named action, and without the close it could report
    // "T829".
    const auto shown = [&](int32_t action) {
        windows->CloseWindowById(CUIInfoBox::kWindowId);
        const CActionIcon icon(nullptr, 0, 0, 32, 32, 0, 0, action);
        tooltip(icon);
        const auto* box = dynamic_cast<CUIInfoBox*>(windows->FindWindowById(CUIInfoBox::kWindowId));
        if (!box || !windows->IsWindowOpen(CUIInfoBox::kWindowId) || box->GetLines().empty())
            return std::string();
        return box->GetLines().back()->text;
    };
    const struct {
        int32_t action;
        const char* name;
    } cases[] = {{CBasicAction::kSitStand, "T801"},
                 {CBasicAction::kTrade, "T805"},
                 {13, "T811"},
                 {28, "T826"},
                 {CBasicAction::kDance, "T829"},
                 {32, ""}};
    for (const auto& c : cases) EXPECT_EQ(shown(c.action), c.name) << c.action;
}

TEST_F(BasicActionTest, TheTradeActionAsksTheSelectedPlayer) {
    me.GetBioticTarget().SetSelectedTarget(partner.GetID());
    const auto sent = Do(CBasicAction::kTrade, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x1901);
    // Eight bytes, the asker's id and then the asked player's id. Unlike the emote body, this one
    // carries no entity types.
    EXPECT_EQ(sent[0].body, Le32(kMe) + Le32(kPartner));
}

TEST_F(BasicActionTest, FollowAndAssistTakeTheChosenPlayer) {
    // Lives on the stack while the graph holds its address, so the RemoveEntity at the end has to
    // be reached. Between the two stand EXPECT checks, which do not return; an ASSERT here could
    // leave a dangling entry in the graph.
    NetEntityClass2 wolf;
    const HalixID2 wolfKey(0x40001, 5);
    const D3DXVECTOR3 at(1300, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), scale(1, 1, 1);
    wolf.Setup(&wolfKey, "wolf", &at, &rot, &scale, 0, StateID(0x60006));
    world.graph.AddEntity(&wolf);
    // Nothing chosen: neither does anything.
    Do(CBasicAction::kFollow, 0);
    EXPECT_TRUE(me.GetBioticTarget().GetTarget().IsNull());

    // Follow: the chosen player becomes the current target, which the player walks after.
    me.GetBioticTarget().SetPendingTarget(partner.GetID());
    Do(CBasicAction::kFollow, 0);
    EXPECT_EQ(me.GetBioticTarget().GetTarget(), partner.GetID());
    // Assist: the other player's own target becomes the player's.
    partner.GetBioticTarget().SetCurrentTarget(wolfKey);
    Do(CBasicAction::kAssist, 0);
    // Assist copies the partner's current target into the local player's pending slot. The partner
    // is still the chosen player from the follow step, so no new choice is needed in between.
    EXPECT_EQ(me.GetBioticTarget().GetPendingTarget(), wolfKey);
    world.graph.RemoveEntity(&wolf);
}

// An attack request stamps the target record; acting on the target again waits two seconds from then.
TEST_F(BasicActionTest, ActingOnTheTargetWaitsTwoSecondsAfterTheTargetLastChanged) {
    testsupport::AddText(*g_pTextTable, 1303, "too soon");
    NetEntityClass2 wolf;
    const HalixID2 wolfKey(0x40001, 6);
    const D3DXVECTOR3 at(1300, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), scale(1, 1, 1);
    wolf.Setup(&wolfKey, "wolf", &at, &rot, &scale, 0, StateID(0x60006));
    world.graph.AddEntity(&wolf);
    CBioticTarget& record = me.GetBioticTarget();
    // The clock runs only as far as the test moves it. The stamp is taken at 10 seconds past the
    // start, the first press comes at the same instant and is refused, and the second comes 2.1
    // seconds later, just past the limit of two.
    world.clock.Advance(10.0);
    record.SetAttackRequestTime(world.system.GetElapsedTime());
    record.SetSelectedTarget(wolfKey);
    Do(CBasicAction::kActOnTarget, 0);
    EXPECT_EQ(chat->lines, std::vector<std::string>{"too soon"});
    EXPECT_EQ(chat->kinds, std::vector<int>{9});
    EXPECT_EQ(record.GetSelectedTarget(), wolfKey) << "the targets stay as they were";

    chat->lines.clear();
    world.clock.Advance(2.1);
    Do(CBasicAction::kActOnTarget, 0);
    EXPECT_TRUE(chat->lines.empty());
    EXPECT_EQ(record.GetSelectedTarget(), wolfKey) << "selected again and pursued";
    world.graph.RemoveEntity(&wolf);
}

TEST_F(BasicActionTest, EventEmotesNeedTheirSwitchAndTheEventSlotItemAndPlayTheirMusic) {
    testsupport::RecordingSound sound;
    // Stands for the zone's own music, so that a later change of this field shows that an emote
    // started its track.
    sound.music = "zone01.mp3";
    // Switch off: nothing at all.
    EXPECT_TRUE(Do(CBasicAction::kCheer, 0).empty());
    EXPECT_TRUE(chat->lines.empty());
    // Both switches are on from here, so the empty event slot is what still stops the emotes. Each
    // refused press adds one line, which is why the count goes from none to one to two.
    testsupport::ScopedFeatures features({{55, 1}, {79, 1}});
    EXPECT_TRUE(Do(CBasicAction::kCheer, 0).empty());
    ASSERT_EQ(chat->kinds.size(), 1u);
    EXPECT_EQ(chat->kinds[0], 6) << "no event item";
    EXPECT_TRUE(Do(CBasicAction::kDance, 0).empty());
    EXPECT_EQ(chat->kinds.size(), 2u);

    // An item in the event slot whose script is unknown allows every motion.
    auto* costume = new HalixItem(HalixID2(0x5A0001, 61), nullptr);
    // PutItem answers 0 when it could not place the item. Slot 14 of container 0 is the one the
    // event emotes look at, and the loop below depends on it being filled.
    ASSERT_NE(slots.PutItem(0, 14, costume), 0);
    const struct {
        int32_t action;
        uint32_t code;
        const char* music;
    } cases[] = {{CBasicAction::kCheer, 530, "EventMusic\\worldcupevent1.mp3"},
                 {CBasicAction::kCheer2, 531, "EventMusic\\daehan.mp3"},
                 {CBasicAction::kDance, 601, "tango.mp3"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.action);
        const auto sent = Do(c.action, 1);
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].id, CBasicAction::kSocialMotion);
        // No target is selected in this test, so the first eight bytes, the target's type and id,
        // are skipped and just the motion code is compared. substr throws if the body is shorter
        // than eight bytes.
        EXPECT_EQ(sent[0].body.substr(8), Le32(c.code));
        EXPECT_EQ(sound.music, c.music) << "the event music replaced the zone's";
    }
}

TEST_F(BasicActionTest, TheSpecialWalkNeedsTheDanceSwitchAndItsItem) {
    Do(CBasicAction::kSpecialWalkOn, 0);
    EXPECT_FALSE(me.IsWalking()) << "switch 79 off";
    testsupport::ScopedFeatures features({{79, 1}});
    Do(CBasicAction::kSpecialWalkOn, 0);
    EXPECT_FALSE(me.IsWalking());
    // The list holds exactly one entry after two presses, which also shows that the press with the
    // switch off left no chat line.
    EXPECT_EQ(chat->kinds, (std::vector<int>{6})) << "no item in the event slot";
    ASSERT_NE(slots.PutItem(0, 14, new HalixItem(HalixID2(0x5A0001, 62), nullptr)), 0);
    Do(CBasicAction::kSpecialWalkOn, 0);
    EXPECT_TRUE(me.IsWalking());
    Do(CBasicAction::kSpecialWalkOff, 0);
    EXPECT_FALSE(me.IsWalking());
}

TEST_F(BasicActionTest, TheOwnStoreWaitsForLevelFifteenWithItsSwitch) {
    testsupport::AddText(*g_pTextTable, 1500300, "level {0}");
    // One level below the limit. The placeholder in the text is filled with the required level and
    // not with the player's own, so the line reads "level 15" and not "level 14".
    me.GetStats()->m_Level = 14;
    testsupport::ScopedFeatures features({{189, 1}});
    Do(CBasicAction::kOwnStore, 0);
    ASSERT_EQ(chat->lines.size(), 1u);
    EXPECT_EQ(chat->lines[0], "level 15");
    EXPECT_EQ(chat->kinds[0], 12);
}

TEST_F(BasicActionTest, InPrisonTradingAndTheOwnStoreAreRefused) {
    testsupport::AddText(*g_pTextTable, 1900094, "no trade in prison");
    testsupport::AddText(*g_pTextTable, 1900095, "no store in prison");
    testsupport::TempDir regions;
    regions.Write("5-0.rdf", testsupport::BuildRdf([](int, int) { return static_cast<uint16_t>(124); }));
    // The region system is global, so it must be destroyed before the test ends. After this ASSERT
    // just EXPECT checks follow, so the call at the end is reached on a failed check too.
    ASSERT_TRUE(CreateRegionSystem("", regions.Path().c_str()));
    // The x coordinate lies 5121 units into column 5 and z lies in row 0, which matches the file
    // 5-0.rdf. The generator gives each cell the same value, so the exact spot within the region
    // does not matter.
    me.SetPosition(
        D3DXVECTOR3(5 * CRegionAttrMap::kTileSize + 10 * 512.0f + 1, testsupport::FlatGround::kGround, 1));
    me.GetBioticTarget().SetSelectedTarget(partner.GetID());
    EXPECT_TRUE(Do(CBasicAction::kTrade, 0).empty());
    EXPECT_TRUE(Do(CBasicAction::kOwnStore, 0).empty());
    EXPECT_EQ(chat->lines, (std::vector<std::string>{"no trade in prison", "no store in prison"}));
    EXPECT_EQ(chat->kinds, (std::vector<int>{12, 12}));
    EXPECT_FALSE(windows->IsWindowOpen(31));
    DestroyRegionSystem();
}

// The switch is the main interface's auto-run switch: a change of target through the player's targeting
// turns it off, clearing the targets does not.
TEST_F(BasicActionTest, TheSwitchFlipsAndATargetChangeTurnsItOff) {
    CMainInterface::SetAutoRunSwitch(false);
    Do(CBasicAction::kSwitch, 0);
    EXPECT_TRUE(CBasicAction::Get().IsSwitchOn());
    EXPECT_TRUE(CMainInterface::IsAutoRunSwitchOn());
    // Writing to the target record directly leaves the switch alone. It is CPlayerTarget, the
    // wrapper used in the loop below, that turns it off.
    me.GetBioticTarget().SetCurrentTarget(partner.GetID());
    me.GetBioticTarget().ClearTargets();
    EXPECT_TRUE(CBasicAction::Get().IsSwitchOn());
    // Covers both entry points of CPlayerTarget, SetTarget first and then ChangeTarget. The switch
    // has to be set again in each round because the round before turned it off.
    for (bool change : {false, true}) {
        CMainInterface::SetAutoRunSwitch(true);
        if (change)
            CPlayerTarget(me.GetBioticTarget()).ChangeTarget(&partner);
        else
            CPlayerTarget(me.GetBioticTarget()).SetTarget(&partner);
        EXPECT_FALSE(CBasicAction::Get().IsSwitchOn()) << change;
    }
    // The loop ended with the switch off, so two presses turn it on and off again.
    Do(CBasicAction::kSwitch, 0);
    Do(CBasicAction::kSwitch, 0);
    EXPECT_FALSE(CBasicAction::Get().IsSwitchOn());
}

// While the local player fishes no action starts at all; after the fishing mode ends they start again.
TEST_F(BasicActionTest, NoActionStartsWhileTheLocalPlayerFishes) {
    testsupport::TempDir regions;
    regions.Write("6-0.rdf", testsupport::BuildRdf([](int, int) { return static_cast<uint16_t>(141); }));
    ASSERT_TRUE(CreateRegionSystem("", regions.Path().c_str()));
    me.SetPosition(
        D3DXVECTOR3(6 * CRegionAttrMap::kTileSize + 10 * 512.0f + 1, testsupport::FlatGround::kGround, 1));
    me.GetBioticTarget().SetSelectedTarget(partner.GetID());
    CFishManager* fishing = CFishManager::OfLocalPlayer();
    ASSERT_NE(fishing, nullptr);
    // Enters fishing mode by calling the result handler directly. The ASSERT after it is needed
    // because the checks that follow expect nothing to happen and would mean little if the mode
    // had not begun.
    fishing->OnEnterZoneResult();
    ASSERT_TRUE(fishing->IsFishingMode());
    EXPECT_TRUE(Do(13, 0).empty());
    EXPECT_TRUE(Do(CBasicAction::kSitStand, 0).empty());
    EXPECT_TRUE(Do(CBasicAction::kTrade, 0).empty());
    Do(CBasicAction::kSwitch, 0);
    EXPECT_FALSE(CBasicAction::Get().IsSwitchOn());
    // This action normally writes the position lines to the chat, so an empty chat shows that it
    // did not start although it sends no message either way.
    Do(CBasicAction::kPosition, 0);
    EXPECT_TRUE(chat->lines.empty());

    fishing->OnLeaveZoneResult();
    EXPECT_EQ(Do(13, 1).size(), 1u);
    Do(CBasicAction::kSwitch, 0);
    EXPECT_TRUE(CBasicAction::Get().IsSwitchOn());
    // The manager is kept by player id outside the fixture, and each test uses the same id for the
    // local player, so it has to be dropped here.
    CFishManager::Forget(me.GetID());
    DestroyRegionSystem();
}

// Next NPC walks the monsters around by distance, nearest first; switch 74 turns the action off.
TEST_F(BasicActionTest, NextNpcWalksTheNearbyMonstersNearestFirst) {
    NetEntityClass2 wolf, bear;
    const HalixID2 wolfKey(0x40001, 5), bearKey(0x40001, 6);
    const D3DXVECTOR3 wolfAt(1300, testsupport::FlatGround::kGround, 1000),
        bearAt(1100, testsupport::FlatGround::kGround, 1000), rot(0, 0, 0), scale(1, 1, 1);
    wolf.Setup(&wolfKey, "wolf", &wolfAt, &rot, &scale, 0, StateID(0x60006));
    bear.Setup(&bearKey, "bear", &bearAt, &rot, &scale, 0, StateID(0x60006));
    world.graph.AddEntity(&wolf);
    world.graph.AddEntity(&bear);

    std::vector<HalixID2> targets;
    // The bear stands 100 units away and the wolf 300, though the wolf was added first, so the
    // order must come from distance. The third press passes the end of the list and starts again
    // with the bear.
    for (int press = 0; press < 3; ++press) {
        Do(CBasicAction::kNextNpc, 0);
        targets.push_back(me.GetBioticTarget().GetTarget());
    }
    EXPECT_EQ(targets, (std::vector<HalixID2>{bearKey, wolfKey, bearKey}));

    {
        // Without the switch, a fourth press would move on from the bear to the wolf, so an
        // unchanged target shows that the press did nothing.
        testsupport::ScopedFeatures off({{74, 1}});
        Do(CBasicAction::kNextNpc, 0);
        EXPECT_EQ(me.GetBioticTarget().GetTarget(), bearKey) << "switch 74: nothing";
    }
    world.graph.RemoveEntity(&wolf);
    world.graph.RemoveEntity(&bear);
}

// Next target walks the players around by distance; one beyond 2000 units is never chosen.
TEST_F(BasicActionTest, NextTargetWalksThePlayersAroundWithinReach) {
    CPlayer stranger;
    // At x 4000 this player is 3000 units from the local one, beyond the reach of 2000. The
    // partner is 200 units away.
    AddPlayer(stranger, 99, "Stranger", {4000, testsupport::FlatGround::kGround, 1000});
    std::vector<HalixID2> targets;
    // Two candidates lie within reach, the local player and the partner, so four presses go round
    // twice and would bring up the stranger if the distance were not checked.
    for (int press = 0; press < 4; ++press) {
        Do(CBasicAction::kNextTarget, 0);
        targets.push_back(me.GetBioticTarget().GetTarget());
    }
    EXPECT_EQ(targets[1], partner.GetID())
        << "the local player comes first (no target on oneself), then the nearest other";
    EXPECT_EQ(std::count(targets.begin(), targets.end(), stranger.GetID()), 0);
    world.graph.RemoveEntity(&stranger);
}

TEST(BasicActionIcons, TheTableAndItsSwitchedEntries) {
    const CBasicAction& actions = CBasicAction::Get();
    EXPECT_EQ(actions.GetIconTextureId(0), 0xF303);
    // Each action has two pictures, at twice its number and at the index after that: 23 is 2 * 11
    // + 1, and 64 is 2 * 32. An index with no picture answers 0, as 100 does.
    EXPECT_EQ(actions.GetIconTextureId(23), 0xF323) << "action 11's second picture";
    EXPECT_EQ(actions.GetIconTextureId(62), 0xF525);
    EXPECT_EQ(actions.GetIconTextureId(64), 0) << "action 32 has no picture";
    EXPECT_EQ(actions.GetIconTextureId(100), 0);
    // From here feature 111 changes what some entries answer. The lookup asks for the switch at
    // each call, so the table object need not be rebuilt.
    testsupport::ScopedFeatures features({{111, 1}});
    EXPECT_EQ(actions.GetIconTextureId(58), 0xF525);
    EXPECT_EQ(actions.GetIconTextureId(61), 15);
    EXPECT_EQ(actions.GetIconTextureId(70), 0xF523);
    EXPECT_EQ(actions.GetIconTextureId(72), 0);
    // Names are looked up by the action number itself, not by the doubled picture index. A result
    // of 0 means that the action has no name.
    EXPECT_EQ(CBasicAction::ActionNameText(11), 827);
    EXPECT_EQ(CBasicAction::ActionNameText(28), 826);
    EXPECT_EQ(CBasicAction::ActionNameText(29), 0);
}

}  // namespace
}  // namespace basicaction
