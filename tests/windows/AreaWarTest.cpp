// The area-occupation war through the program's wiring and the real dispatcher: the NPC manager's guild
// lists, phase and result texts, the state display, the points window and the score board.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ClientGlobals.h"
#include "entity/CPlayer.h"
#include "entity/EntityKinds.h"
#include "entity/EntityTemplateDb.h"
#include "fixtures/AreaWarMessageBuilders.h"
#include "fixtures/GrItemBuilder.h"
#include "fixtures/UiLayoutWriter.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemTestKit.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/messages/MapLoginChain.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "sound/CZoneBgmPlayer.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/SyncedDelivery.h"
#include "support/TextTables.h"
#include "tables/CEntityScriptTable.h"
#include "tables/CTextTable.h"
#include "tables/EntityScript.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIInfoBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/UiControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/guildwar/AreaWarEntrance.h"
#include "windows/guildwar/AreaWarPages.h"
#include "windows/guildwar/AreaWarPossession.h"
#include "windows/guildwar/AreaWarWindows.h"
#include "windows/guildwar/CUIAreaOccupyGuildWarNpcMgr.h"
#include "windows/hud/CMainInterface.h"
#include "windows/hud/CQuestItemDisplayer.h"
#include "windows/npc/CUINpcMenu.h"

namespace {

using fixtures::AreaWarGuildFields;

// Each text is built from its own id, so a check on a chat line shows exactly which table entry
// was printed: 70271 prints as <70271>.
std::string AreaWarText(int32_t id) {
    return "<" + std::to_string(id) + ">";
}

// Joins a hero, a text table, a scripted server and the real window classes. Tests push server
// messages in with Deliver, then read the windows, the guild store, the chat recorder or the
// requests that the client sent back. Much of this hangs on global pointers and singletons, which
// SetUp points at the fixture's members and TearDown resets before those members are destroyed.
class AreaWarTest : public ::testing::Test {
protected:
    static constexpr uint32_t kHeroType = 0x30100;
    static constexpr uint32_t kHeroId = 77;
    // Differs from the hero's id 77 on purpose: the founder checks compare the guild id with the
    // player's own id, so with 900 the hero is a plain member and with 77 (see MakeFounder) the
    // founder.
    static constexpr int32_t kOwnGuild = 900;

    void SetUp() override {
        // A text missing from this list is not in the table, so a new test that expects another id
        // must add it, as the capture test does with its four.
        for (int32_t id : {70230, 70255, 70261, 70262, 70263, 70264, 70271, 70293, 70327, 70398, 2411,
                           70100, 70101, 70268, 70297, 70316, 70226, 70227, 70251, 70265, 70296, 70298,
                           70304, 70370, 70301, 70303, 70319, 70276, 70315, 2135,  70329, 70269})
            testsupport::AddText(texts, id, AreaWarText(id));
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;
        world.clock.Advance(1000.0);
        const HalixID2 id(kHeroType, kHeroId);
        const D3DXVECTOR3 pos(1000, 0, 1000), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(id);
        features = std::make_unique<testsupport::ScopedFeatures>(
            std::initializer_list<std::pair<uint32_t, int32_t>>{{94, 1}});
        // The window classes have to be registered before the manager is made, because the Find()
        // calls at the end expect the war windows to exist without any of them having been opened.
        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = std::make_unique<CUIWindowMgr>();
        chat = std::make_unique<testsupport::RecordingChat>();
        ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
        g_bGameStarted = 1;
        GuildDataManager::Instance().Clear();
        GuildDataManager::Instance().SetGuildId(kOwnGuild);
        manager = CUIAreaOccupyGuildWarNpcMgr::Find();
        score = CUIAreaOccupyGuildWarScore::Find();
        ASSERT_TRUE(manager && score);
    }

    // The recorder goes before the windows, for the reason given at RebuildWindows. The
    // occupyWarState hook is static and would otherwise outlive this test, and g_pTextTable must
    // stop pointing at texts before that member dies.
    void TearDown() override {
        g_bGameStarted = 0;
        chat.reset();
        windows.reset();
        interactiontest::ResetInteractionWiring();
        features.reset();
        CUINpcMenu::Hooks().occupyWarState = nullptr;
        world.graph.RemoveEntity(&hero);
        world.graph.SetLocalPlayerKey(HalixID2());
        g_pTextTable = savedTexts;
        GuildDataManager::Instance().Clear();
        ResetMessageFunctions();
    }

    void Deliver(uint16_t id, const std::string& body) {
        // A failed ASSERT in a helper leaves just the helper; the test body goes on with its next
        // line.
        ASSERT_TRUE(testsupport::DeliverAndSync(disposer, server, id, body));
    }

    // What the client sent with that id since the mark (the bodies in order).
    std::vector<std::string> SentOf(uint16_t id, size_t from) {
        std::vector<std::string> out;
        for (const auto& m : testsupport::SentSinceSync(server, from))
            if (m.id == id) out.push_back(m.body);
        return out;
    }
    // A position in the server's log. Take it right before the action under test and hand it to
    // SentOf, so that earlier requests with the same id are not counted.
    size_t Mark() { return server.Received().size(); }
    // Replaces kOwnGuild with 77, so from here on list entries with id 900 are no longer the
    // hero's guild. Tests that need both roles set the id back themselves.
    void MakeFounder() { GuildDataManager::Instance().SetGuildId(static_cast<int32_t>(kHeroId)); }
    bool SaidLast(int32_t id) { return !chat->lines.empty() && chat->lines.back() == AreaWarText(id); }
    // A test's own window manager (made after its layouts were written). Each manager's chat set takes
    // the chat slot: the recorder leaves before and comes back after, so the slot never keeps a freed set.
    void RebuildWindows() {
        // The members manager and score are not renewed here and still refer to the dropped set,
        // so a test that rebuilds has to fetch its windows again with Find().
        DropWindows();
        windows = std::make_unique<CUIWindowMgr>();
        chat = std::make_unique<testsupport::RecordingChat>();
    }
    void DropWindows() {
        // Tests with a UiEnv of their own call this as their last step: the environment is a local
        // variable and is gone before TearDown runs, so windows built on it must be gone earlier
        // still.
        chat.reset();
        windows.reset();
    }

    testsupport::FlatEntityWorld world;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    CPlayer hero;
    std::unique_ptr<testsupport::ScopedFeatures> features;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<testsupport::RecordingChat> chat;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
    CUIAreaOccupyGuildWarNpcMgr* manager = nullptr;
    CUIAreaOccupyGuildWarScore* score = nullptr;
};

TEST_F(AreaWarTest, GuildListsPageInKeepTheFirstEntryAndBoundTheCount) {
    AreaWarGuildFields a{10, "Alpha", "Master A", 3, 7, 2, "Partner", 0x5};
    AreaWarGuildFields b{11, "Beta", "Master B", 1, 2, 0, "", 0x7};
    // This is page 1 of 2 with two entries. They are stored at once, but the version, which tells
    // that a complete list can be shown, moves on with page 2.
    Deliver(0x2204, fixtures::AreaWarGuildListBody(false, 0, 1, 2, 2, {a, b}));
    EXPECT_EQ(manager->GetApplicationListVersion(), 0) << "not shown before the last page";
    // The same guild id 10 under another name on the second page: the entry that came first wins,
    // so the name stays Alpha and the size stays 2.
    AreaWarGuildFields again = a;
    again.name = "Changed";
    Deliver(0x2204, fixtures::AreaWarGuildListBody(false, 0, 2, 2, 1, {again}));
    EXPECT_EQ(manager->GetApplicationListVersion(), 1);
    // The reference follows the manager's live list, so the later checks on it see the state after
    // each further message.
    const auto& list = manager->GetApplicationList();
    ASSERT_EQ(list.size(), 2u);
    const AreaWarGuildEntry& first = list.at(10);
    EXPECT_EQ(first.guildName, "Alpha");
    EXPECT_EQ(first.secondName, "Master A");
    EXPECT_EQ(first.countA, 3);
    EXPECT_EQ(first.countB, 7);
    EXPECT_EQ(first.valueC, 2);
    EXPECT_EQ(first.partnerName, "Partner");
    // The mask 0x5 has bits 1 and 4, which set f1 and f4 and leave f2 at 0, giving a flag count of
    // 2. Guild Beta's 0x7 has all three.
    EXPECT_EQ(first.f1 + first.f4, 2);
    EXPECT_EQ(first.f2, 0);
    EXPECT_EQ(first.flagCount, 2);
    EXPECT_EQ(list.at(11).flagCount, 3);

    // The alliance list has the two names the other way round.
    Deliver(0x2216, fixtures::AreaWarGuildListBody(true, 0, 1, 1, 1, {a}));
    ASSERT_EQ(manager->GetAllianceList().size(), 1u);
    EXPECT_EQ(manager->GetAllianceList().at(10).guildName, "Alpha");
    EXPECT_EQ(manager->GetAllianceList().at(10).secondName, "Master A");
    EXPECT_EQ(manager->GetAllianceList().at(10).countB, 7);

    // A first page empties the list even without entries; a count past the block's room stops at 60, and
    // a negative one (the count is signed) reads nothing.
    std::vector<AreaWarGuildFields> many;
    for (int32_t i = 0; i < 60; ++i) {
        AreaWarGuildFields g;
        g.guildId = 1000 + i;
        many.push_back(g);
    }
    Deliver(0x2204, fixtures::AreaWarGuildListBody(false, 0, 1, 1, 0x7FFF, many));
    EXPECT_EQ(list.size(), 60u);
    // As a signed 16-bit number 0xFFFF is -1. The message is a first page, so the sixty entries
    // from before are dropped, and then none is read.
    Deliver(0x2204, fixtures::AreaWarGuildListBody(false, 0, 1, 1, 0xFFFF, many));
    EXPECT_TRUE(list.empty());
    Deliver(0x2204, fixtures::AreaWarGuildListBody(false, 0, 1, 1, 0, {}));
    EXPECT_TRUE(list.empty());

    // A refusal prints its text and keeps the list; a cut body changes nothing.
    Deliver(0x2216, fixtures::AreaWarGuildListBody(true, 167, 1, 1, 0, {}));
    EXPECT_EQ(manager->GetAllianceList().size(), 1u);
    ASSERT_FALSE(chat->lines.empty());
    EXPECT_EQ(chat->lines.back(), AreaWarText(70271));
    // Uncut, this first page without entries would empty the list. The size staying at 1 shows
    // that the length is checked before anything is cleared.
    Deliver(0x2216, fixtures::AreaWarGuildListBody(true, 0, 1, 1, 0, {}).substr(0, 100));
    EXPECT_EQ(manager->GetAllianceList().size(), 1u);
}

TEST_F(AreaWarTest, ResultCodesPrintTheirTextOrAnEmptyLine) {
    // Codes 6 and 255 still add one line, an empty one, so the number of chat lines does not tell
    // whether a code has a text.
    for (auto [code, line] : std::vector<std::pair<uint32_t, std::string>>{{167, AreaWarText(70271)},
                                                                           {190, AreaWarText(70398)},
                                                                           {11, AreaWarText(70255)},
                                                                           {6, ""},
                                                                           {255, ""}}) {
        chat->lines.clear();
        CUIAreaOccupyGuildWarNpcMgr::PrintResultMessage(code);
        ASSERT_EQ(chat->lines.size(), 1u) << code;
        EXPECT_EQ(chat->lines[0], line) << code;
        EXPECT_EQ(chat->kinds[0], 6);
    }
}

TEST_F(AreaWarTest, PhaseMessageSetsThePhaseTheStatuesTheDisplayAndTheGuildFlags) {
    auto* display = CUIAreaOccupyGuildWar_StateDisplayer::Find();
    ASSERT_TRUE(display);
    // A value other than zero, so that phase 2 leaving the flags alone and phase 4 clearing them
    // can be told apart.
    GuildDataManager::Instance().SetGuildFlags(5);
    Deliver(0x2201, fixtures::AreaWarPhaseBody(2, 3));
    EXPECT_EQ(manager->GetWarPhase(), 2);
    EXPECT_EQ(hero.GetGuildWarPhase(), 2);
    EXPECT_EQ(hero.GetGuildWarSide(), 3);
    EXPECT_EQ(display->GetPicture(), 1);
    EXPECT_EQ(CUINpcMenu::Hooks().occupyWarState(), 2);
    EXPECT_EQ(GuildDataManager::Instance().GetGuildFlags(), 5);
    ASSERT_FALSE(chat->lines.empty());
    EXPECT_EQ(chat->lines.back(), AreaWarText(70262));

    // Phase 4 outside the war zone: the flags go, no zone line; a side outside 1-5 becomes 5.
    Deliver(0x2201, fixtures::AreaWarPhaseBody(4, 9));
    EXPECT_EQ(display->GetPicture(), 7);
    EXPECT_EQ(hero.GetGuildWarSide(), 5);
    EXPECT_EQ(GuildDataManager::Instance().GetGuildFlags(), 0);
    EXPECT_EQ(chat->lines.back(), AreaWarText(70264));
    for (const std::string& line : chat->lines) EXPECT_NE(line, AreaWarText(2411));

    // Phase 7 has no picture, which the display reports as -1. The side 1 sent with it is the war
    // status that the NPC menu reads next.
    Deliver(0x2201, fixtures::AreaWarPhaseBody(7, 1));
    EXPECT_EQ(display->GetPicture(), -1);

    // The NPC menu's ticket and war-zone rules read the stored side as the player's war status.
    EXPECT_EQ(CUINpcMenu::Hooks().playerValue(NpcPlayerValue::kWarStatus), 1);
    EXPECT_EQ(CUINpcMenu::Hooks().playerValue(NpcPlayerValue::kHasItemPet), 0);
    // The hook answers 1 as soon as the pet key is not null; the null key at the end takes the pet
    // away again.
    hero.SetItemPetKey(HalixID2(0x90001, 7));
    EXPECT_EQ(CUINpcMenu::Hooks().playerValue(NpcPlayerValue::kHasItemPet), 1);
    hero.SetItemPetKey(HalixID2());
}

// The information window (8 text fields) and the observer board (10) as files, so that both can open.
fixtures::UiLayout AreaWarTextLayout(int fields) {
    fixtures::UiLayout layout;
    layout.width = 200;
    // Each field takes 20 units and field i starts at 20 * i, so 8 fields need a height of 160.
    layout.height = 20 * fields;
    for (int i = 0; i < fields; ++i) layout.controls.push_back(fixtures::UiPlacedText(0, 20 * i, 200, 20));
    return layout;
}

TEST_F(AreaWarTest, PhaseOutsideTheZoneResetsTheInformationWindowAndLeavesTheObserverBoard) {
    uitest::UiEnv env;
    // Both files have to exist before RebuildWindows, since the new manager makes its windows from
    // them. The windows of SetUp were made without these layouts.
    env.dir.Write("bitmaps/interface4/UI/GuildWar_info.ui", fixtures::WriteUiLayout(AreaWarTextLayout(8)));
    env.dir.Write("bitmaps/interface4/UI/guildwar_info_ob.ui",
                  fixtures::WriteUiLayout(AreaWarTextLayout(10)));
    testsupport::ScopedFeatures board{{122, 1}};
    RebuildWindows();

    auto* info = CUIAreaOccupyGuildWarInfo::Find();
    ASSERT_TRUE(info);
    windows->OpenWindowById(CUIAreaOccupyGuildWarInfo::kWindowId, 0);
    ASSERT_TRUE(windows->IsWindowOpen(CUIAreaOccupyGuildWarInfo::kWindowId));
    // Stands in for a guild name left from an earlier war; the phase message must replace it with
    // Unknown as well as close the window.
    info->SetFieldText(2, "Last war");
    Deliver(0x2201, fixtures::AreaWarPhaseBody(1, 5));
    EXPECT_FALSE(windows->IsWindowOpen(CUIAreaOccupyGuildWarInfo::kWindowId));
    EXPECT_EQ(info->GetFieldText(2), "Unknown") << "the next war must not show the last war's guilds";

    constexpr int32_t kObserverBoard = 201;
    hero.SetPlayerFlags(CPlayer::kObserver);
    windows->OpenWindowById(kObserverBoard, 0);
    ASSERT_TRUE(windows->IsWindowOpen(kObserverBoard));
    // Phases 2 and 3 leave the observer board open even for a player outside the zone; phase 4
    // below is the one that closes it.
    for (uint8_t phase : {2, 3}) {
        Deliver(0x2201, fixtures::AreaWarPhaseBody(phase, 5));
        EXPECT_TRUE(windows->IsWindowOpen(kObserverBoard)) << "outside the zone phase " << int(phase);
    }
    Deliver(0x2201, fixtures::AreaWarPhaseBody(4, 5));
    EXPECT_FALSE(windows->IsWindowOpen(kObserverBoard));
    hero.SetPlayerFlags(0);
    DropWindows();
}

TEST_F(AreaWarTest, StateDisplayKeepsItsPictureSixSecondsFromTheLastEvent) {
    auto* display = CUIAreaOccupyGuildWar_StateDisplayer::Find();
    Deliver(0x221F, std::string(1, '\0'));
    EXPECT_EQ(display->GetPicture(), 3);
    // The show time is a moment on the test clock, not a remaining time. With an event at t and
    // another at t + 4, the six seconds end at t + 10 and not at t + 6.
    const double first = display->GetShowTime();
    world.clock.Advance(4.0);
    Deliver(0x221F, std::string(1, '\0'));
    EXPECT_DOUBLE_EQ(display->GetShowTime(), first + 4.0) << "a second event restarts the six seconds";
    // 0x221D needs an entity script for its type word: none here, so nothing changes.
    Deliver(0x221D, std::string(8, '\x7F'));
    EXPECT_EQ(display->GetPicture(), 3);
}

TEST_F(AreaWarTest, PointsReplyFillsTheFieldsAndARefusalPrints) {
    auto* points = CUIAreaOccupyGuildWarCurPoint::Find();
    ASSERT_TRUE(points);
    // The window is not opened in this test, so the reply has to fill a closed window too. Field 3
    // is worked out on the client: 1200 + 34 gives 1234, which the message does not carry.
    Deliver(0x2218, fixtures::AreaWarPointsBody(0, 1200, 34, 5000000, "Hero"));
    std::string sum, a, b, v;
    FontClass::FormatMoney(sum, 1234);
    FontClass::FormatMoney(a, 1200);
    FontClass::FormatMoney(b, 34);
    FontClass::FormatMoney(v, 5000000);
    EXPECT_EQ(points->GetFieldText(3), sum);
    EXPECT_EQ(points->GetFieldText(4), a);
    EXPECT_EQ(points->GetFieldText(5), b);
    EXPECT_EQ(points->GetFieldText(6), v);
    EXPECT_EQ(points->GetFieldText(7), "Hero");
    chat->lines.clear();
    // The refusal carries values and a name of its own. Field 7 keeping Hero shows that the result
    // is looked at before any field is written.
    Deliver(0x2218, fixtures::AreaWarPointsBody(190, 1, 1, 1, "Other"));
    EXPECT_EQ(points->GetFieldText(7), "Hero");
    ASSERT_EQ(chat->lines.size(), 1u);
    EXPECT_EQ(chat->lines[0], AreaWarText(70398));
}

// The points window's close and refresh buttons answer a click through the window manager, and both it and
// the score board are dragged by their title bars (control 0), their controls moving with them.
TEST_F(AreaWarTest, PointsWindowButtonsClickAndBothWindowsDragByTheirTitleBars) {
    uitest::UiEnv env;
    fixtures::UiLayout points;
    points.width = 200;
    points.height = 160;
    // The order of the push_back calls fixes the control numbers used below: 0 is the title bar, 1
    // closes, 2 refreshes, and the five texts become 3 to 7, which makes the 8 controls checked
    // later.
    points.controls.push_back(fixtures::UiPictureButton(0, 0, 150, 20, 100));
    points.controls.push_back(fixtures::UiPictureButton(180, 0, 20, 20, 101));
    points.controls.push_back(fixtures::UiPictureButton(160, 0, 20, 20, 102));
    for (int i = 0; i < 5; ++i) points.controls.push_back(fixtures::UiPlacedText(0, 20 + 20 * i, 200, 20));
    env.dir.Write("bitmaps/interface4/UI/GuildWar_Point.ui", fixtures::WriteUiLayout(points));
    fixtures::UiLayout board = AreaWarTextLayout(5);
    // AreaWarTextLayout gives plain text fields, so control 0 is swapped for a button, the same
    // kind of control as the title bar of the points window.
    board.controls[0] = fixtures::UiPictureButton(0, 0, 200, 20, 100);
    for (int row = 0; row < 9; ++row)
        board.controls.push_back(fixtures::UiPictureButton(0, 100 + 20 * row, 20, 20, 100 + row));
    env.dir.Write("bitmaps/interface4/UI/Score.ui", fixtures::WriteUiLayout(board));
    RebuildWindows();
    // The mouse is moved and the button state set before the manager is told, so that its handler
    // finds the new position and state in the input.
    const auto press = [&](int x, int y) {
        env.MoveMouse(x, y);
        env.input.m_LeftButton = 1;
        windows->OnLButtonDown();
    };
    const auto release = [&] {
        env.input.m_LeftButton = 0;
        windows->OnLButtonUp();
    };
    const auto click = [&](CUIBase& window, int control) {
        const CUIControlBase* c = window.GetControl(control);
        ASSERT_NE(c, nullptr);
        // The centre is worked out from the control's current place at each click, so clicks still
        // hit after the window has been dragged.
        press(c->m_X + c->m_Width / 2, c->m_Y + c->m_Height / 2);
        release();
    };
    const auto drag = [&](CUIBase& window) {
        const int x = window.m_X, y = window.m_Y;
        const int lastX = window.GetControl(1)->m_X;
        // The grab point lies 5 units inside the title bar. Moving from (x + 5, y + 5) to (x +
        // 105, y + 55) shifts the window by 100 and 50, and control 1 must shift by the same 100,
        // because controls hold their own positions.
        press(x + 5, y + 5);
        env.MoveMouse(x + 105, y + 55);
        windows->OnMouseMove();
        release();
        EXPECT_EQ(window.m_X, x + 100) << window.GetId();
        EXPECT_EQ(window.m_Y, y + 50) << window.GetId();
        EXPECT_EQ(window.GetControl(1)->m_X, lastX + 100) << window.GetId();
    };

    auto* pointsWindow = CUIAreaOccupyGuildWarCurPoint::Find();
    ASSERT_TRUE(pointsWindow);
    ASSERT_EQ(pointsWindow->GetControlCount(), 8);
    size_t mark = Mark();
    windows->OpenWindowById(CUIAreaOccupyGuildWarCurPoint::kWindowId, 0);
    EXPECT_EQ(SentOf(0x2218, mark).size(), 1u) << "opening asks for the points";
    drag(*pointsWindow);
    mark = Mark();
    click(*pointsWindow, 2);
    EXPECT_EQ(SentOf(0x2218, mark).size(), 1u) << "the refresh button asks again";
    click(*pointsWindow, 1);
    // The click leaves a request to close; the window is checked once these requests have been
    // processed.
    windows->ProcessCloseRequests();
    EXPECT_FALSE(windows->IsWindowOpen(CUIAreaOccupyGuildWarCurPoint::kWindowId));

    auto* scoreBoard = CUIAreaOccupyGuildWarScore::Find();
    ASSERT_TRUE(scoreBoard);
    windows->OpenWindowById(CUIAreaOccupyGuildWarScore::kWindowId, 0);
    drag(*scoreBoard);
    DropWindows();
}

TEST_F(AreaWarTest, ScoreBoardCountsOwnObjectsCountsDownAndBlinksKnownRows) {
    // Of the six owners four are 900 and two are other guilds, so the board counts 4.
    Deliver(0x2223, fixtures::AreaWarOwnersBody(6, {kOwnGuild, 5, kOwnGuild, kOwnGuild, 6, kOwnGuild}));
    EXPECT_EQ(score->GetOwnedCount(), 4);
    // A count past the nine rows reads the nine.
    Deliver(0x2223, fixtures::AreaWarOwnersBody(200, std::vector<int32_t>(9, kOwnGuild)));
    EXPECT_EQ(score->GetOwnedCount(), 9);

    // Each 0x2221 adds one to the counter, so two of them give 2.
    Deliver(0x2221, std::string(1, '\0'));
    Deliver(0x2221, std::string(1, '\0'));
    EXPECT_EQ(score->GetCounter(), 2);

    // The war status reaches the board only while the information window exists (it is made at start-up).
    Deliver(0x2220, fixtures::AreaWarStatusBody(99, 3661, {kOwnGuild}));
    EXPECT_EQ(CUIAreaOccupyGuildWarScore::FormatCountdown(score->GetSecondsLeft()), "01: 01: 01");
    // 3661 seconds are 1 hour, 1 minute and 1 second. Once the clock has passed that, the rest
    // stays at 0 and does not turn negative, which would spoil the countdown text.
    world.clock.Advance(3661.5);
    EXPECT_EQ(score->GetSecondsLeft(), 0);
    world.clock.Advance(100.0);
    EXPECT_EQ(CUIAreaOccupyGuildWarScore::FormatCountdown(score->GetSecondsLeft()), "00: 00: 00");

    // An alert finds its row through the key stored here and sets that row's timer to 20. The
    // second alert below has a type that no row holds, so all timers must stay as they were.
    score->SetRowKey(2, HalixID2(0x470005, 1));
    Deliver(0x222A, fixtures::AreaWarAlertBody(0, 0x470005, 99, 1));
    EXPECT_FLOAT_EQ(score->GetBlinkTimer(2), 20.0f);
    // A key in no row touches no row and nothing past the ten.
    Deliver(0x222A, fixtures::AreaWarAlertBody(0, 0x470777, 1, 1));
    for (int row = 0; row < CUIAreaOccupyGuildWarScore::kRows; ++row)
        EXPECT_FLOAT_EQ(score->GetBlinkTimer(row), row == 2 ? 20.0f : 0.0f) << row;
    // An index one past the last row is answered with 0 and not read from the array.
    EXPECT_FLOAT_EQ(score->GetBlinkTimer(10), 0.0f);
}

TEST_F(AreaWarTest, ABlinkingRowDrawsItsPictureWithOnePulsingAlphaWhileItsButtonShows) {
    uitest::UiEnv env;
    fixtures::UiLayout layout = AreaWarTextLayout(5);
    // The five text fields come first, so the button of row r is control 5 + r with picture 100 +
    // r. Row 2 is therefore control 7 with picture 102, and the total is 5 + 9 = 14.
    for (int row = 0; row < 9; ++row)
        layout.controls.push_back(fixtures::UiPictureButton(0, 100 + 20 * row, 20, 20, 100 + row));
    env.dir.Write("bitmaps/interface4/UI/Score.ui", fixtures::WriteUiLayout(layout));
    RebuildWindows();
    auto* board = CUIAreaOccupyGuildWarScore::Find();
    ASSERT_TRUE(board);
    ASSERT_EQ(board->GetControlCount(), 14);
    board->SetRowVisible(1, true);
    board->SetRowVisible(2, true);
    board->SetBlinkTimer(2, 20.0f);
    // All blinking rows share one alpha, which a drawn row moves on. If this hidden row moved it
    // too, the steps below would be 40 a frame and not 20.
    board->SetBlinkTimer(3, 20.0f);  // its button is hidden: nothing drawn, the pulse does not move

    std::vector<int> alphas;
    for (int frame = 0; frame < 16; ++frame) {
        // The sprites are dropped before each frame, so the counts below stand for one Draw call.
        env.batcher.sprites.clear();
        board->Draw();
        int blinking = 0, steady = 0;
        for (const auto& sprite : env.batcher.sprites) {
            const int32_t id = env.IdOf(sprite.texture);
            // Picture 103 belongs to row 3, whose timer runs while its button is hidden.
            EXPECT_NE(id, 103);
            if (id == 101) ++steady;
            if (id != 102) continue;
            ++blinking;
            alphas.push_back(sprite.alpha);
            EXPECT_EQ(sprite.x, board->GetControl(7)->m_X);
            EXPECT_EQ(sprite.y, board->GetControl(7)->m_Y);
            EXPECT_EQ(sprite.layer, 2);
        }
        EXPECT_EQ(blinking, 1) << "the tinted picture instead of the button";
        EXPECT_EQ(steady, 1);
    }
    // The alpha climbs by 20 a frame. After 240 the next step would be 260, so it is held at 255,
    // and from there it falls by 20 again: 235, 215, 195.
    const std::vector<int> expected{20,  40,  60,  80,  100, 120, 140, 160,
                                    180, 200, 220, 240, 255, 235, 215, 195};
    EXPECT_EQ(alphas, expected);
    DropWindows();
}

TEST_F(AreaWarTest, PossessionPageOnlyForTheGuildFounder) {
    // Starts from a page that has no founder rule, so that the refused switch can be seen to leave
    // the current page as it was.
    manager->SwitchPage(CUIAreaOccupyGuildWarNpcMgr::kRankingPage);
    chat->lines.clear();
    manager->SwitchPage(CUIAreaOccupyGuildWarNpcMgr::kPossessionPage);
    EXPECT_EQ(manager->GetCurrentPage(), CUIAreaOccupyGuildWarNpcMgr::kRankingPage);
    ASSERT_EQ(chat->lines.size(), 1u);
    EXPECT_EQ(chat->lines[0], AreaWarText(70255));
    GuildDataManager::Instance().SetGuildId(static_cast<int32_t>(kHeroId));
    manager->SwitchPage(CUIAreaOccupyGuildWarNpcMgr::kPossessionPage);
    EXPECT_EQ(manager->GetCurrentPage(), CUIAreaOccupyGuildWarNpcMgr::kPossessionPage);
}

TEST_F(AreaWarTest, CategoryFlagsAskForTheFirstMarkedCategory) {
    struct Case {
        uint8_t flags;
        int code;
    };
    // Bit 0x1 stands for category 1, 0x2 for 4 and 0x4 for 6, and the lowest set bit wins. So 0x6
    // asks for 4, 0x5 asks for 1, 0x4 alone asks for 6, and no bit sends no request.
    for (const Case& c : {Case{0x6, 4}, Case{0x1 | 0x4, 1}, Case{0x4, 6}, Case{0x0, -1}}) {
        const size_t before = server.Received().size();
        // The flags are the middle one of the three bytes.
        Deliver(0x2215, std::string{'\0', static_cast<char>(c.flags), '\0'});
        const auto sent = testsupport::SentSinceSync(server, before);
        std::vector<testsupport::FakeMessage> requests;
        for (const auto& m : sent)
            if (m.id == 0x2210) requests.push_back(m);
        if (c.code < 0) {
            EXPECT_TRUE(requests.empty()) << int(c.flags);
        } else {
            ASSERT_EQ(requests.size(), 1u) << int(c.flags);
            ASSERT_FALSE(requests[0].body.empty());
            EXPECT_EQ(static_cast<uint8_t>(requests[0].body[0]), c.code) << int(c.flags);
        }
    }
}

}  // namespace

namespace {

using fixtures::AreaWarNpcFields;
using fixtures::AreaWarRankFields;

// Uses the program's own formatter, so the expected texts follow its way of grouping digits and
// the tests check the amount alone.
std::string AreaMoneyText(int64_t v) {
    std::string out;
    FontClass::FormatMoney(out, v);
    return out;
}

// Writes a number as four bytes with the lowest first, the way the message bodies hold it: 900 is
// 0x384 and becomes 84 03 00 00.
std::string AreaLe32(uint32_t v) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[static_cast<size_t>(i)] = static_cast<char>(v >> (8 * i));
    return out;
}

TEST_F(AreaWarTest, ApplicationPageRefusesNonFoundersAndWrongPhasesAndSendsTheCheckedAreas) {
    auto& page = manager->GetApplicationPage();
    auto& popup = page.GetAreaSelect();
    // A member who did not found the guild: refused whatever the phase.
    page.Click(6);
    EXPECT_TRUE(SaidLast(70100));
    page.Click(12);
    EXPECT_TRUE(SaidLast(70268));
    MakeFounder();
    // Being the founder is not enough: in phase 2 the application is refused with 70101 and the
    // popup stays shut, in phase 1 it opens.
    Deliver(0x2201, fixtures::AreaWarPhaseBody(2, 5));
    page.Click(6);
    EXPECT_TRUE(SaidLast(70101));
    EXPECT_FALSE(popup.IsVisible());
    Deliver(0x2201, fixtures::AreaWarPhaseBody(1, 5));
    page.Click(6);
    EXPECT_TRUE(popup.IsVisible());

    // Side 5 with the side switch on: all three checked; side 2: only area 1 is offered.
    testsupport::ScopedFeatures sides{{124, 1}};
    popup.Show();
    EXPECT_EQ(popup.AreaMask(), 7);
    // The popup takes the side when it is shown, so the change needs another Show() before the
    // offered areas follow it.
    hero.SetGuildWarSide(2);
    popup.Show();
    EXPECT_EQ(popup.AreaMask(), 1);
    EXPECT_FALSE(popup.IsOffered(2));
    size_t from = Mark();
    popup.Click(2);
    // The length is given because the body ends in a zero byte, which a plain C string would lose.
    // The sent value 1 is the mask of area 1.
    EXPECT_EQ(SentOf(0x2202, from), (std::vector<std::string>{std::string("\x01\x00", 2)}));
    from = Mark();
    popup.Click(4);  // unchecks area 1
    // With no area left checked the popup prints 70316 and sends nothing, so an empty mask does
    // not reach the server.
    popup.Click(2);
    EXPECT_TRUE(SaidLast(70316));
    EXPECT_TRUE(SentOf(0x2202, from).empty());
    // Only a success closes the popup.
    Deliver(0x2202, std::string(1, '\x05'));
    EXPECT_TRUE(popup.IsVisible());
    Deliver(0x2202, std::string(1, '\0'));
    EXPECT_FALSE(popup.IsVisible());

    // Cancelling needs the own guild in the list; the request's byte is sent as 0.
    page.Click(12);
    EXPECT_TRUE(SaidLast(70297));
    // The hero is founder by now, so the own guild's entry needs id 77 and not 900 to be found by
    // the cancel button.
    AreaWarGuildFields own{static_cast<int32_t>(kHeroId), "Mine", "Hero", 1, 2, 3, "", 0x3};
    AreaWarGuildFields other{5, "Other", "Them", 4, 5, 6, "Ally", 0};
    Deliver(0x2204, fixtures::AreaWarGuildListBody(false, 0, 1, 1, 2, {own, other}));
    from = Mark();
    page.Click(12);
    EXPECT_EQ(SentOf(0x2203, from), (std::vector<std::string>{std::string(1, '\0')}));

    // The rows: own guild yellow, the cells as the list shows them.
    const auto& rows = page.GetRows().Rows();
    ASSERT_EQ(rows.size(), 2u);
    // The own guild came first in the message but its row is the second one, as 5 comes before 77.
    // The third cell puts countB before countA: counts 4 and 5 read 5/4.
    EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"Other", "Them ", "5/4", "6", "Ally"}));
    EXPECT_EQ(rows[1].colour, 0xFFFFFF00u);
    EXPECT_EQ(rows[0].colour, 0xFFFFFFFFu);
    // Flag icons are centred in a 100-wide cell at x 10 by the row's flag count.
    for (auto [count, x] : {std::pair{1, 50}, std::pair{2, 40}, std::pair{3, 30}, std::pair{0, 10}})
        EXPECT_EQ(CUIAreaOccupyGuildWarNpc_Application::FlagIconX(10, 100, count), x) << count;
}

TEST_F(AreaWarTest, NpcWindowOpensOnTheApplicationPageAndItsPagesAskForTheirLists) {
    size_t from = Mark();
    windows->OpenWindowById(CUIAreaOccupyGuildWarNpcMgr::kWindowId, 0);
    EXPECT_EQ(manager->GetCurrentPage(), CUIAreaOccupyGuildWarNpcMgr::kApplicationPage);
    EXPECT_TRUE(manager->GetApplicationPage().IsVisible());
    EXPECT_EQ(SentOf(0x2204, from), (std::vector<std::string>{std::string(1, '\0')}));
    // The navigation buttons: the ranking page asks for area 1 only for a guild member.
    manager->GetApplicationPage().Click(2);
    // The page changes even for a player without a guild; what is withheld is the request, and
    // 70269 is printed in its place.
    EXPECT_EQ(manager->GetCurrentPage(), CUIAreaOccupyGuildWarNpcMgr::kRankingPage);
    EXPECT_FALSE(manager->GetApplicationPage().IsVisible());
    EXPECT_TRUE(SaidLast(70269));
    hero.SetGuildGrade(1);
    from = Mark();
    // Button 2 of the help page leads to the ranking page just as button 2 of the application page
    // did. With a guild grade of 1 the switch now sends the request.
    manager->GetHelpPage().Click(2);
    EXPECT_EQ(SentOf(0x2205, from), (std::vector<std::string>{std::string(1, '\1')}));
    // Closing forgets the page: the next opening starts on the application page again.
    manager->GetRankingPage().Click(1);
    EXPECT_FALSE(windows->IsWindowOpen(CUIAreaOccupyGuildWarNpcMgr::kWindowId));
    EXPECT_FALSE(manager->GetRankingPage().IsVisible());
    // The window was closed on the ranking page, so opening it on the application page shows that
    // the last page was not kept.
    windows->OpenWindowById(CUIAreaOccupyGuildWarNpcMgr::kWindowId, 0);
    EXPECT_EQ(manager->GetCurrentPage(), CUIAreaOccupyGuildWarNpcMgr::kApplicationPage);
}

TEST_F(AreaWarTest, RankingRowsReadTheScoreUnsignedAndAnEmptyReplyKeepsTheArea) {
    auto& page = manager->GetRankingPage();
    // The last value is 4294967280 unsigned. A tenth of it is 429496728.0, the number in brackets,
    // and the 5 before it is added for the first number, 429496733.0. Read as signed it would be
    // -16 and the cell would be wrong.
    AreaWarRankFields top{1, 7, -3, "Alpha", "Lead", 5, 0xFFFFFFF0u};
    Deliver(0x2205, fixtures::AreaWarRankingBody(0, 2, 1, {top}));
    EXPECT_EQ(page.GetSelectedArea(), 2);
    ASSERT_EQ(page.GetRows().Count(), 1);
    EXPECT_EQ(page.GetRows().Rows()[0].cells,
              (std::vector<std::string>{"1", "7 ", "-3 ", "Alpha", "Lead", "429496733.0/(429496728.0)"}));
    // The reply names area 3 but has no entries: the old rows go, while the selected area stays at
    // 2.
    Deliver(0x2205, fixtures::AreaWarRankingBody(0, 3, 0, {}));
    EXPECT_EQ(page.GetRows().Count(), 0);
    EXPECT_EQ(page.GetSelectedArea(), 2);
    // A count past the ten entries reads ten; a refusal prints and keeps the rows.
    Deliver(0x2205, fixtures::AreaWarRankingBody(0, 1, 5000, std::vector<AreaWarRankFields>(10, top)));
    EXPECT_EQ(page.GetRows().Count(), 10);
    Deliver(0x2205, fixtures::AreaWarRankingBody(167, 1, 0, {}));
    EXPECT_EQ(page.GetRows().Count(), 10);
    EXPECT_TRUE(SaidLast(70271));
}

TEST_F(AreaWarTest, AlliancePageRequestsBreaksSearchesAndFollowsTheAnswers) {
    auto& page = manager->GetAlliancePage();
    GuildDataManager::Instance().SetGuildNameText("Mine");
    AreaWarGuildFields own{kOwnGuild, "Mine", "Hero", 1, 1, 0, "", 0};
    AreaWarGuildFields free{20, "Free", "F", 1, 1, 0, "", 0};
    AreaWarGuildFields taken{30, "Taken", "T", 1, 1, 0, "Someone", 0};
    Deliver(0x2216, fixtures::AreaWarGuildListBody(true, 0, 1, 1, 3, {free, taken, own}));
    ASSERT_EQ(page.GetRows().Count(), 3);
    page.UpdateRowButtons();
    // The button state follows the partner name: 0 for a guild without a partner, 2 for one that
    // has a partner, -1 where there is no row. The own guild's row shows 0 as well and is refused
    // when clicked.
    EXPECT_EQ(page.GetRowButtonState(0), 0);
    EXPECT_EQ(page.GetRowButtonState(1), 2);
    EXPECT_EQ(page.GetRowButtonState(2), 0);
    EXPECT_EQ(page.GetRowButtonState(3), -1);

    size_t from = Mark();
    // The request buttons start at control 6, one for each row. The four clicks share one mark, so
    // the single request for guild 20 proves that the other three sent nothing.
    page.Click(6 + 2);  // own guild
    EXPECT_TRUE(SaidLast(70265));
    page.Click(6 + 1);  // an allied row has no request button there
    page.Click(6 + 5);  // no row
    page.Click(6);
    EXPECT_EQ(SentOf(0x2206, from), (std::vector<std::string>{AreaLe32(20)}));

    Deliver(0x2206, std::string(1, '\0') + AreaLe32(20));
    // The reply carries just the guild id 20; the name at the start of the line is looked up in
    // the alliance list.
    EXPECT_EQ(chat->lines.back(), "Free" + AreaWarText(70227));

    // Search is exact and case-sensitive; only founders search and break.
    page.SetSearchText("taken");
    // Control 46 searches and control 45 breaks the alliance. The first click is refused because
    // the hero is not yet the founder.
    page.Click(46);
    EXPECT_TRUE(SaidLast(70255));
    MakeFounder();
    page.Click(46);
    EXPECT_TRUE(SaidLast(70226));
    page.SetSearchText("Taken");
    page.Click(46);
    EXPECT_EQ(page.GetSelectedRow(), 1);
    page.Click(45);
    // Breaking needs an alliance name in the guild store. Having selected the row of an allied
    // guild does not replace it.
    EXPECT_TRUE(SaidLast(70298));
    GuildDataManager::Instance().SetAllianceName("Ally");
    Deliver(0x2201, fixtures::AreaWarPhaseBody(2, 5));
    // The mark is taken before both clicks, so one request in total shows that phase 2 refused
    // without sending.
    from = Mark();
    page.Click(45);
    EXPECT_TRUE(SaidLast(70296));
    Deliver(0x2201, fixtures::AreaWarPhaseBody(1, 5));
    page.Click(45);
    EXPECT_EQ(SentOf(0x2217, from), (std::vector<std::string>{std::string(1, '\0')}));

    // Accepted: guild B (when listed) gets the own guild's name, then the own guild gets the partner's; a
    // guild B not in the list changes nothing. The guild store's alliance is not the notice's to write.
    GuildDataManager::Instance().SetGuildId(kOwnGuild);
    GuildDataManager::Instance().SetAllianceName("");
    Deliver(0x2208, fixtures::AreaWarAllianceAnswerBody(0, true, kOwnGuild, 99, "Ghost"));
    EXPECT_TRUE(manager->GetAllianceList().at(kOwnGuild).partnerName.empty());
    EXPECT_EQ(manager->GetAllianceList().count(99), 0u);
    Deliver(0x2208, fixtures::AreaWarAllianceAnswerBody(0, true, kOwnGuild, 20, "Free"));
    // Guild 20 receives the name Mine, which was set in the guild store at the start of the test
    // and is not part of the message.
    EXPECT_EQ(manager->GetAllianceList().at(20).partnerName, "Mine");
    EXPECT_EQ(manager->GetAllianceList().at(kOwnGuild).partnerName, "Free");
    EXPECT_TRUE(GuildDataManager::Instance().GetAllianceName().empty());
    MakeFounder();
    page.Click(45);
    EXPECT_TRUE(SaidLast(70298)) << "no alliance in the guild store yet: nothing to break";
    GuildDataManager::Instance().SetGuildId(kOwnGuild);
    // The text of a declined request depends on which place the own guild has in the message: as
    // guild A it reads 70230, as guild B 70293.
    Deliver(0x2208, fixtures::AreaWarAllianceAnswerBody(0, false, kOwnGuild, 20, ""));
    EXPECT_TRUE(SaidLast(70230));
    Deliver(0x2208, fixtures::AreaWarAllianceAnswerBody(0, false, 20, kOwnGuild, ""));
    EXPECT_TRUE(SaidLast(70293));
    // A break reaches the list only while the page is shown.
    Deliver(0x2217, std::string(1, '\0') + AreaLe32(20) + std::string(18, '\0'));
    EXPECT_EQ(manager->GetAllianceList().at(20).partnerName, "Mine");
    // The same message that was ignored just before now takes effect. It names guild 20 alone, yet
    // both partner names are emptied, the own guild's included.
    page.Show();
    Deliver(0x2217, std::string(1, '\0') + AreaLe32(20) + std::string(18, '\0'));
    EXPECT_TRUE(manager->GetAllianceList().at(20).partnerName.empty());
    EXPECT_TRUE(manager->GetAllianceList().at(kOwnGuild).partnerName.empty());
}

TEST_F(AreaWarTest, AllianceQuestionOpensOnThePushAndAnswersWithTheRequester) {
    auto* dialog = CUIAreaOccupyGuildWarAllianceReqDlg::Find();
    ASSERT_TRUE(dialog);
    Deliver(0x2207, fixtures::AreaWarAllianceRequestBody(4242, "Asker"));
    EXPECT_EQ(dialog->GetRequester(), 4242);
    EXPECT_EQ(dialog->GetFieldText(2), "Asker" + AreaWarText(70304));
    const size_t from = Mark();
    dialog->Click(2);  // the text box answers nothing
    // Control 1 sends a leading 0 and control 0 a leading 1, each followed by the requester's id.
    // Both clicks carry 4242, so the first answer does not forget who asked.
    dialog->Click(1);
    dialog->Click(0);
    EXPECT_EQ(SentOf(0x2207, from), (std::vector<std::string>{std::string(1, '\0') + AreaLe32(4242),
                                                              std::string(1, '\1') + AreaLe32(4242)}));
}

TEST_F(AreaWarTest, ACaptureByTheOwnGuildShowsTheCentreNoticeAndBothLines) {
    // These four are not in the fixture's list and would be missing from the lines compared below.
    for (int32_t id : {2402, 2403, 2404, 70310}) testsupport::AddText(texts, id, AreaWarText(id));
    CEntityScriptTable scripts{""};
    auto script = std::make_unique<EntityScript>();
    script->m_Text2 = "North Statue";
    scripts.RegisterScript(0x470001, std::move(script));
    const CEntityScriptTable* savedScripts = EntityTemplateDb::GetScriptTable();
    EntityTemplateDb::SetScriptTable(&scripts);
    // The main interface brings its own window manager: the war windows below are its.
    DropWindows();
    // The recorder is made after the main interface, so that it takes the chat slot over from the
    // interface's own chat set.
    auto hud = std::make_unique<CMainInterface>();
    chat = std::make_unique<testsupport::RecordingChat>();
    CQuestItemDisplayer* notice = hud->GetNoticeDisplayer(0);
    ASSERT_TRUE(notice && CUIAreaOccupyGuildWarNpcMgr::Find());
    Deliver(0x2201, fixtures::AreaWarPhaseBody(3, 5));

    chat->lines.clear();
    // The body holds the statue's type and id, then the guild that captured it, then the guild
    // that lost it. Here the own guild is the third value, and in the second half of the test the
    // fourth.
    Deliver(0x221B, AreaLe32(0x470001) + AreaLe32(9) + AreaLe32(kOwnGuild) + AreaLe32(5));
    ASSERT_TRUE(notice->IsShowing());
    EXPECT_EQ(notice->GetText(), "North Statue " + AreaWarText(70310));
    EXPECT_FLOAT_EQ(notice->GetDuration(), 6.0f);
    EXPECT_EQ(chat->lines,
              (std::vector<std::string>{"North Statue " + AreaWarText(2404), AreaWarText(2402)}));

    // The losing guild hears of it in the chat only.
    chat.reset();
    // A new interface starts with no notice showing; on the old one the first capture's notice
    // could still be up and hide a wrong second one.
    hud.reset();
    hud = std::make_unique<CMainInterface>();
    chat = std::make_unique<testsupport::RecordingChat>();
    Deliver(0x2201, fixtures::AreaWarPhaseBody(3, 5));
    chat->lines.clear();
    Deliver(0x221B, AreaLe32(0x470001) + AreaLe32(9) + AreaLe32(5) + AreaLe32(kOwnGuild));
    EXPECT_FALSE(hud->GetNoticeDisplayer(0)->IsShowing());
    EXPECT_EQ(chat->lines,
              (std::vector<std::string>{"North Statue " + AreaWarText(2404), AreaWarText(2403)}));
    // The recorder leaves first, then the interface with its windows. The script table is put back
    // last, before the local one it replaced goes out of scope.
    chat.reset();
    hud.reset();
    EntityTemplateDb::SetScriptTable(savedScripts);
}

TEST_F(AreaWarTest, PossessionKeepsWholeAmountsAndSendsRatesWithinTheirLimits) {
    CEntityScriptTable scripts{""};
    // Two types get a script, and 0x77777 below gets none. The row shows m_Text2 as the name and
    // m_Text1 beside it, so Anna comes before Shop.
    for (uint32_t type : {0x50010u, 0x50011u}) {
        auto script = std::make_unique<EntityScript>();
        script->m_Text1 = "Shop";
        script->m_Text2 = type == 0x50010u ? "Anna" : "Bert";
        scripts.RegisterScript(type, std::move(script));
    }
    const CEntityScriptTable* savedScripts = EntityTemplateDb::GetScriptTable();
    EntityTemplateDb::SetScriptTable(&scripts);
    auto& page = manager->GetPossessionPage();
    // Larger than 4294967295, so an amount that passes through 32 bits anywhere comes out changed.
    constexpr int64_t kBig = 5'000'000'123LL;

    // The second NPC has no script: one row, no NPC list, no rates asked for.
    size_t from = Mark();
    Deliver(0x2210,
            fixtures::AreaWarNpcListBody(0, 4, 2, kBig, {{0x50010, 1, kBig, 10, 20}, {0x77777, 2, 1, 1, 1}}));
    EXPECT_EQ(page.GetRows().Count(), 1);
    EXPECT_TRUE(page.GetNpcList().empty());
    EXPECT_TRUE(SentOf(0x2227, from).empty());
    EXPECT_EQ(page.GetFieldText(CUIAreaOccupyGuildWarNpc_NpcPossession::kTotalText), AreaMoneyText(kBig));

    // A count past the hundred entries reads the hundred; a negative one reads none.
    const std::vector<fixtures::AreaWarNpcFields> hundred(100, {0x50010, 1, 5, 1, 1});
    Deliver(0x2210, fixtures::AreaWarNpcListBody(0, 4, 5000, 7, hundred));
    EXPECT_EQ(page.GetRows().Count(), 100);
    Deliver(0x2210, fixtures::AreaWarNpcListBody(0, 4, -1, 7, hundred));
    EXPECT_EQ(page.GetRows().Count(), 0);

    from = Mark();
    Deliver(0x2210,
            fixtures::AreaWarNpcListBody(0, 4, 2, 7, {{0x50010, 1, kBig, 10, 20}, {0x50011, 2, 3, 1, 2}}));
    ASSERT_EQ(page.GetRows().Count(), 2);
    // The entry holds its rates as 10 and then 20, while the cell shows them the other way round.
    EXPECT_EQ(page.GetRows().Rows()[0].cells,
              (std::vector<std::string>{"Anna", "Shop", "20%/10%", AreaMoneyText(kBig)}));
    EXPECT_EQ(page.GetCategoryCode(), 4);
    EXPECT_EQ(page.GetHighlightedCode(), 4);
    EXPECT_EQ(SentOf(0x2227, from), (std::vector<std::string>{std::string(1, '\4')}));
    // The picker has one row in front of the NPCs, so two NPCs give 3 rows: row 1 is 0x50010 and
    // row 2 is 0x50011, the row the sell page reports after the next reply.
    EXPECT_EQ(page.GetBuyPage().GetNpcPickerRows().size(), 3u);

    // Whole 64-bit amounts from 0x2211 and 0x2227; a rate of 255 keeps the stored one and empties the field.
    Deliver(0x2211, fixtures::AreaWarNpcRatesBody(0, 0x50011, 2, 9, kBig, 8, -kBig));
    EXPECT_EQ(page.GetSellAmount(), kBig);
    EXPECT_EQ(page.GetBuyAmount(), -kBig);
    EXPECT_EQ(page.GetSellPage().GetNpcPickerRow(), 2);
    // The sell rate comes as 255, so the stored 9 remains, while the amount beside it is still
    // replaced by kBig + 1. The buy rate 3 is an ordinary value and is taken over.
    Deliver(0x2227, fixtures::AreaWarCategoryRatesBody(0, 255, kBig + 1, 3, 4));
    EXPECT_EQ(page.GetSellRate(), 9);
    EXPECT_EQ(page.GetSellAmount(), kBig + 1);
    EXPECT_EQ(page.GetSellPage().GetFieldText(12), "");
    EXPECT_EQ(page.GetBuyRate(), 3);

    // Without the server's limits (the table answers -1) the rates stay within 1 and 20.
    auto& buy = page.GetBuyPage();
    // Control 7 raises the rate and control 8 lowers it. Starting at 3, thirty clicks run well
    // past both ends, so the result shows the limits 20 and 1.
    for (int i = 0; i < 30; ++i) buy.Click(7);
    EXPECT_EQ(page.BuyRateToSend(), 20);
    for (int i = 0; i < 30; ++i) buy.Click(8);
    EXPECT_EQ(page.BuyRateToSend(), 1);
    // The sell field was emptied by the 255 above, and the rate to send is then the lower limit 1,
    // not the stored 9.
    EXPECT_EQ(page.SellRateToSend(), 1);

    // One NPC: 0x2212 with its unused byte 0; the whole category at most once a minute.
    from = Mark();
    // Picking row 1 asks with 0x2211 about 0x50010 in category 4. The 0x2212 that ApplyRates(1)
    // sends names 0x50011 with id 2, so the two requests do not concern the same NPC.
    buy.PickNpcRow(1);
    page.ApplyRates(1);
    page.ApplyRates(0);
    // The second call for the whole category comes at the same clock time, so it prints 70370 and
    // sends nothing; that is why a single 0x2228 is expected.
    page.ApplyRates(0);
    EXPECT_TRUE(SaidLast(70370));
    EXPECT_EQ(SentOf(0x2211, from),
              (std::vector<std::string>{std::string(1, '\4') + AreaLe32(0x50010) + AreaLe32(1)}));
    EXPECT_EQ(SentOf(0x2212, from),
              (std::vector<std::string>{AreaLe32(0x50011) + AreaLe32(2) + std::string("\0\1\1", 3)}));
    EXPECT_EQ(SentOf(0x2228, from), (std::vector<std::string>{std::string("\4\1\1", 3)}));
    // Just over the minute, so the next call for the whole category goes out again.
    world.clock.Advance(60.5);
    from = Mark();
    page.ApplyRates(0);
    EXPECT_EQ(SentOf(0x2228, from).size(), 1u);

    // While a rate page is shown the reply leaves list 14 alone, but the pickers and rates still follow it.
    buy.Show();
    from = Mark();
    Deliver(0x2210, fixtures::AreaWarNpcListBody(0, 6, 2, 7, {{0x50011, 2, 1, 1, 1}, {0x77777, 3, 1, 1, 1}}));
    EXPECT_EQ(page.GetRows().Count(), 2);
    EXPECT_EQ(page.GetCategoryCode(), 6);
    // With the rate page shown the NPC list takes both entries, the one without a script as well,
    // whereas the first reply of this test left it empty.
    EXPECT_EQ(page.GetNpcList().size(), 2u);
    EXPECT_EQ(buy.GetNpcPickerRows().size(), 2u) << "the picker stops at the NPC without a script";
    EXPECT_EQ(SentOf(0x2227, from), (std::vector<std::string>{std::string(1, '\6')}));
    buy.Hide();
    EntityTemplateDb::SetScriptTable(savedScripts);
}

TEST_F(AreaWarTest, EntranceChoosesTheAreaStepTwoSendsOnCloseAndResultsAreHandled) {
    auto* entrance = CUIAreaOccupyGuildWarEntrance::Find();
    auto* step2 = CUIAreaOccupyGuildWarEntranceStep2::Find();
    auto* info = CUIAreaOccupyGuildWarInfo::Find();
    ASSERT_TRUE(entrance && step2 && info);
    {
        // The block limits the feature to this check; the rest of the test runs with it off and
        // with areas to choose from.
        testsupport::ScopedFeatures sides{{124, 1}};
        hero.SetGuildWarSide(3);
        entrance->Show();
        EXPECT_EQ(entrance->GetArea(), 1);
        EXPECT_FALSE(entrance->IsAreaOffered(2));
        entrance->Hide();
    }
    hero.SetGuildWarSide(5);
    entrance->Show();
    // Side 5 has no area chosen in advance, so pressing control 2 at once is refused with 70301.
    // After control 4 has picked area 2, the same button hands that area to the second step.
    EXPECT_EQ(entrance->GetArea(), 0);
    entrance->Click(2);
    EXPECT_TRUE(SaidLast(70301));
    entrance->Show();
    entrance->Click(4);
    EXPECT_EQ(entrance->GetArea(), 2);
    EXPECT_TRUE(entrance->IsAreaChecked(2));
    entrance->Click(2);
    EXPECT_EQ(step2->GetArea(), 2);

    // Closing without a gate sends nothing; gate 3 sends the area.
    size_t from = Mark();
    step2->Show();
    // Control 1 closes without a gate. A gate button is the gate number plus one, so control 4
    // picks gate 3 and closes the window, and the closing sends the request.
    step2->Click(1);
    EXPECT_TRUE(SentOf(0x2209, from).empty());
    step2->Show();
    step2->Click(4);
    EXPECT_EQ(step2->GetGate(), 3);
    EXPECT_EQ(SentOf(0x2209, from), (std::vector<std::string>{std::string(1, '\2')}));
    EXPECT_EQ(info->GetFieldText(1), AreaWarText(70276));

    // 167 asks to leave the party; yes sends again, no only closes.
    Deliver(0x2209, fixtures::AreaWarEnterReplyBody(167, 0));
    ASSERT_TRUE(entrance->GetConfirmation());
    from = Mark();
    // The question knows three answers: 0 leaves it standing, 1 means yes and 2 means no. The yes
    // repeats the request with the area chosen earlier.
    entrance->OnConfirmAnswer(0);
    EXPECT_TRUE(entrance->GetConfirmation());
    entrance->OnConfirmAnswer(1);
    EXPECT_FALSE(entrance->GetConfirmation());
    EXPECT_EQ(SentOf(0x2209, from), (std::vector<std::string>{std::string(1, '\2')}));
    Deliver(0x2209, fixtures::AreaWarEnterReplyBody(167, 0));
    from = Mark();
    entrance->OnConfirmAnswer(2);
    EXPECT_FALSE(entrance->GetConfirmation());
    EXPECT_FALSE(entrance->IsVisible());
    EXPECT_TRUE(SentOf(0x2209, from).empty());

    // Another refusal prints; a success outside phase 3 closes the information window and the board.
    Deliver(0x2209, fixtures::AreaWarEnterReplyBody(190, 0));
    EXPECT_TRUE(SaidLast(70398));
    // Both windows are opened so that their closing can be seen. No phase message was delivered in
    // this test, so the successful reply arrives outside phase 3.
    windows->OpenWindowById(CUIAreaOccupyGuildWarInfo::kWindowId, 0);
    windows->OpenWindowById(CUIAreaOccupyGuildWarScore::kWindowId, 0);
    Deliver(0x2209, fixtures::AreaWarEnterReplyBody(0, 4));
    EXPECT_FALSE(windows->IsWindowOpen(CUIAreaOccupyGuildWarInfo::kWindowId));
    EXPECT_FALSE(windows->IsWindowOpen(CUIAreaOccupyGuildWarScore::kWindowId));
}

TEST_F(AreaWarTest, WarStartReplyStartsTheMusicAndBoardWhateverTheEntryResult) {
    // The entrance window takes the result; the music and the board's value follow every reply.
    for (const uint8_t result : {uint8_t{0}, uint8_t{190}}) {
        SCOPED_TRACE(result);
        // Sets another tune in each round. Without it the second round would find the start music
        // of the first and pass without the reply having done anything.
        ChangeBackgroundMusic("zone05.mp3", 0);
        windows->OpenWindowById(CUIAreaOccupyGuildWarScore::kWindowId, 0);
        Deliver(0x2209, fixtures::AreaWarEnterReplyBody(result, 7));
        EXPECT_EQ(GetCurrentBackgroundMusic(), "guildwar_bgm_start.mp3");
        EXPECT_EQ(score->GetCounter(), 7);
    }
}

TEST_F(AreaWarTest, InformationWindowNamesKnownGuildsAndAsksForUnknownOnes) {
    auto* info = CUIAreaOccupyGuildWarInfo::Find();
    const size_t from = Mark();
    // The ids fill the fields from 2 on. Id 0 means no guild, shows Unknown and asks for nothing;
    // 555 also shows Unknown but sends one 0x212A with its id.
    Deliver(0x2220, fixtures::AreaWarStatusBody(2, 100, {0, 555}));
    EXPECT_EQ(info->GetFieldText(2), "Unknown");
    EXPECT_EQ(info->GetFieldText(3), "Unknown");
    EXPECT_EQ(info->GetFieldText(4), "Unknown");
    EXPECT_EQ(SentOf(0x212A, from), (std::vector<std::string>{AreaLe32(555)}));
    // 555 was the second id, so its name goes to field 3 when the answer comes in.
    info->OnGuildInfo(555, "Found");
    EXPECT_EQ(info->GetFieldText(3), "Found");
}

TEST_F(AreaWarTest, ItemRegistrationRefusesAndLeavesAPendingRequestToItsReply) {
    auto* reg = CUIAreaOccupyGuildWarItemRegister::Find();
    ASSERT_TRUE(reg);
    CHalixStatue statue;
    const HalixID2 key(0x470001, 9);
    const D3DXVECTOR3 pos(1100, 0, 1000), rot(0, 0, 0), scale(1, 1, 1);
    statue.Setup(&key, "Statue", &pos, &rot, &scale, 0, StateID(0x60006));
    world.graph.AddEntity(&statue);
    HalixItemSlotManager slots;
    slots.Reset(nullptr);
    HalixItemSlotManager::SetLocal(&slots);

    struct Case {
        int32_t grade, owner, state, text;
    };
    // Each case departs in one value from grade 5, a foreign owner and state 0x1001: first the
    // grade, then the owner, then the state. The wrong state is refused without a text, which the
    // 0 stands for.
    for (const Case& c : {Case{4, 1, 0x1001, 70255}, Case{5, kOwnGuild, 0x1001, 70303}, Case{5, 1, 0, 0}}) {
        hero.SetGuildGrade(c.grade);
        statue.SetOwnerGuildId(c.owner);
        statue.SetOwnerStatus(c.state);
        chat->lines.clear();
        reg->OpenForObject(key.m_Type, key.m_ID);
        EXPECT_TRUE(reg->GetObjectKey().IsNull()) << c.text;
        EXPECT_FALSE(windows->IsWindowOpen(CUIAreaOccupyGuildWarItemRegister::kWindowId));
        if (c.text)
            EXPECT_TRUE(SaidLast(c.text)) << (chat->lines.empty() ? "" : chat->lines.back());
        else
            EXPECT_TRUE(chat->lines.empty()) << chat->lines.back();
    }
    reg->OpenForObject(0x480001, 9);  // not a war object
    EXPECT_TRUE(reg->GetObjectKey().IsNull());

    // A request in flight survives the window's close; a refusal in the reply ends it.
    ASSERT_TRUE(slots.SendPlainRequest(0x220D, std::string(18, '\0').data(), 18));
    // Closing the window must not free the slot manager, because the server's reply is still on
    // its way. That reply ends the wait even though it is a refusal.
    reg->Hide();
    EXPECT_TRUE(slots.IsRequestPending());
    Deliver(0x220D, fixtures::AreaWarRegisterReplyBody(
                        190, testsupport::GrItemBuilder(0x6C0001, 3).Inven(1).Slot(2).Stack(1).Bytes()));
    EXPECT_FALSE(slots.IsRequestPending());
    EXPECT_TRUE(SaidLast(70398));
    // The slot manager is a local variable and its address is held globally, so the global pointer
    // is cleared before the test returns.
    HalixItemSlotManager::SetLocal(nullptr);
    world.graph.RemoveEntity(&statue);
}

// The registered war item's tooltip shows while the mouse rests on its slot, and only there.
TEST_F(AreaWarTest, TheRegisteredItemShowsItsTooltipUnderTheMouse) {
    uitest::UiEnv env;
    fixtures::UiLayout layout;
    layout.width = 200;
    layout.height = 100;
    layout.controls.push_back(fixtures::UiPictureButton(150, 0, 20, 20, 100));
    layout.controls.push_back(fixtures::UiPictureButton(100, 70, 40, 20, 101));
    layout.controls.push_back(fixtures::UiPictureButton(20, 30, 32, 32, 102));
    env.dir.Write("bitmaps/interface4/UI/GuildWar_Item.ui", fixtures::WriteUiLayout(layout));
    // Registered before RebuildWindows, so that the new manager knows the class of the tooltip
    // window.
    CUIWindowMgr::RegisterWindowClass(
        "CUIInfoBox", [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect& r, uint32_t) {
            return new CUIInfoBox(&manager, r.x, r.y, r.width, r.height);
        });
    RebuildWindows();
    auto* reg = CUIAreaOccupyGuildWarItemRegister::Find();
    ASSERT_TRUE(reg);
    HalixItemSlotManager slots;
    slots.Reset(nullptr);
    HalixItemSlotManager::SetLocal(&slots);
    itemtest::ItemTestKit kit;
    // The item gets the kind that the registration window asks for; the DropItem below has to
    // accept it, or there would be no tooltip to show.
    kit.AddScript(0x6C0001, CUIAreaOccupyGuildWarItemRegister::kWarItemKind, {{10, 1}}, "war token");
    HalixItem* token = kit.Put(slots, 0x6C0001, 3, 1, 2);
    ASSERT_TRUE(reg->DropItem(token));
    windows->OpenWindowById(CUIAreaOccupyGuildWarItemRegister::kWindowId, 0);
    const CUIControlBase* slot = reg->GetControl(2);
    ASSERT_NE(slot, nullptr);
    for (const bool onSlot : {false, true}) {
        SCOPED_TRACE(onSlot);
        // Closes the tooltip and processes the request before each round, so that a box found open
        // afterwards was opened by this round's Draw.
        windows->CloseWindowById(CUIInfoBox::kWindowId);
        windows->ProcessCloseRequests();
        // The point away from the slot is (5, 95) in a window of 200 by 100. It hits no control
        // but still lies inside, so the registration window is under the mouse in both rounds and
        // the slot alone makes the difference.
        env.MoveMouse(onSlot ? slot->m_X + 10 : reg->m_X + 5, onSlot ? slot->m_Y + 10 : reg->m_Y + 95);
        windows->OnMouseMove();
        ASSERT_EQ(windows->GetWindowUnderMouse(), reg);
        reg->Draw();
        EXPECT_EQ(windows->IsWindowOpen(CUIInfoBox::kWindowId), onSlot);
    }
    HalixItemSlotManager::SetLocal(nullptr);
    DropWindows();
}

TEST_F(AreaWarTest, AnOccupationStateOtherThanTheKeepingOneClearsTheStatuesOwner) {
    CHalixStatue statue;
    const HalixID2 key(0x470001, 9);
    const D3DXVECTOR3 pos(1100, 0, 1000), rot(0, 0, 0), scale(1, 1, 1);
    statue.Setup(&key, "Statue", &pos, &rot, &scale, 0, StateID(0x60006));
    world.graph.AddEntity(&statue);
    statue.SetOwnerGuildId(kOwnGuild);
    statue.SetOwnerText("Owners");
    // Entity type, entity id, occupation state.
    Deliver(0x181F, AreaLe32(key.m_Type) + AreaLe32(key.m_ID) + AreaLe32(0x1000));
    EXPECT_EQ(statue.GetOwnerStatus(), 0x1000);
    EXPECT_EQ(statue.GetOwnerGuildId(), kOwnGuild) << "4096 keeps the owner";
    EXPECT_EQ(statue.GetOwnerText(), "Owners");
    // State 7 is not the keeping one: the status is stored and the owner's guild id goes back to
    // 0, while the owner text is replaced by another.
    Deliver(0x181F, AreaLe32(key.m_Type) + AreaLe32(key.m_ID) + AreaLe32(7));
    EXPECT_EQ(statue.GetOwnerStatus(), 7);
    EXPECT_EQ(statue.GetOwnerGuildId(), 0);
    EXPECT_NE(statue.GetOwnerText(), "Owners");
    // Eight of the twelve bytes, with the state missing. The statue's key is complete, so the
    // length has to be checked before the statue is touched.
    Deliver(0x181F, AreaLe32(key.m_Type) + AreaLe32(key.m_ID));
    EXPECT_EQ(statue.GetOwnerStatus(), 7) << "a cut body changes nothing";
    world.graph.RemoveEntity(&statue);
}

}  // namespace
