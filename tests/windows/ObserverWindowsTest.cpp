// The guild-war observer's windows through the program's wiring and the real dispatcher: the pages of
// window 198 and its area counters, and the observer board's war status.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "entity/CPlayer.h"
#include "fixtures/UiLayoutWriter.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/messages/MapLoginChain.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/SyncedDelivery.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/guildwar/ObserverWindows.h"

namespace {

// Writes the low `bytes` bytes of v, least significant first: ObsLe(0x212A, 2) gives 2A 21.
// `bytes` may be at most 8, because shifting a 64-bit value by 64 bits or more is undefined.
std::string ObsLe(uint64_t v, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
    return out;
}

// The 40-byte war status: value, count, seconds, three entries {value, guild, points}.
std::string ObsWarStatus(int32_t count, int32_t seconds,
                         std::initializer_list<std::pair<int32_t, int32_t>> entries) {
    std::string body =
        ObsLe(0, 2) + ObsLe(static_cast<uint32_t>(count), 4) + ObsLe(static_cast<uint32_t>(seconds), 4);
    for (const auto& [guild, points] : entries)
        body +=
            ObsLe(0, 2) + ObsLe(static_cast<uint32_t>(guild), 4) + ObsLe(static_cast<uint32_t>(points), 4);
    // The header takes 2 + 4 + 4 = 10 bytes and each entry another 10, so three entries fill the
    // 40 bytes exactly. Fewer are padded with zeros, and a fourth would be cut off.
    body.resize(40, '\0');
    return body;
}

// A layout of `count` picture buttons in a row, 20 pixels each, at (x, y) of the screen.
fixtures::UiLayout ObsButtonRow(int count, int x = 0, int y = 0) {
    // Button i spans x from 20 * i to 20 * i + 20 within the layout, and its place in the list is
    // the control number the tests click.
    fixtures::UiLayout layout;
    layout.anchorX = x;
    layout.anchorY = y;
    layout.width = 20 * count;
    layout.height = 20;
    for (int i = 0; i < count; ++i)
        layout.controls.push_back(fixtures::UiPictureButton(20 * i, 0, 20, 20, 100 + i));
    return layout;
}

// Puts an observer in the local player's place and connects the windows to a scripted server.
// Input enters through Press and Release and server messages through Deliver; the tests then read
// the outcome from the windows, the sounds or the server's record.
class ObserverWindowsTest : public ::testing::Test {
protected:
    void SetUp() override {
        world.clock.Advance(1000.0);
        const HalixID2 id(0x30100, 77);
        const D3DXVECTOR3 pos(1000, 0, 1000), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        hero.SetPlayerFlags(CPlayer::kObserver);
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(id);
        features = std::make_unique<testsupport::ScopedFeatures>(
            std::initializer_list<std::pair<uint32_t, int32_t>>{{122, 1}, {123, 1}});
        // The class table is emptied and refilled before the manager is constructed, since the
        // Find calls below expect its windows to exist already.
        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = std::make_unique<CUIWindowMgr>();
        // A fatal failure in SetUp skips the test body, but TearDown still runs, so TearDown has
        // to cope with a setup that stopped here.
        ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
        g_bGameStarted = 1;
        GuildDataManager::Instance().Clear();
        manager = CUIObserverGuildWarMgr::Find();
        board = CUIObserverGuildWarBoard::Find();
        ASSERT_TRUE(manager && board);
    }
    void TearDown() override {
        g_bGameStarted = 0;
        // The windows go first, while the hero, the features and the wiring they were built with
        // are still in place.
        windows.reset();
        interactiontest::ResetInteractionWiring();
        features.reset();
        // The graph was given only a pointer to `hero`, and `hero` is destroyed before `world`, so
        // it has to be taken out here.
        world.graph.RemoveEntity(&hero);
        world.graph.SetLocalPlayerKey(HalixID2());
        GuildDataManager::Instance().Clear();
        ResetMessageFunctions();
    }
    void Deliver(uint16_t id, const std::string& body) {
        // A fatal assertion in a helper returns from the helper alone; the test that called
        // Deliver carries on.
        ASSERT_TRUE(testsupport::DeliverAndSync(disposer, server, id, body));
    }
    // The window manager again, after the test wrote its layouts.
    void RebuildWindows() {
        // The old manager is destroyed before the new one is constructed; assigning the new one
        // directly would have both alive for a moment. Window pointers fetched before this call
        // are stale afterwards, which is why both members are looked up again.
        windows.reset();
        windows = std::make_unique<CUIWindowMgr>();
        manager = CUIObserverGuildWarMgr::Find();
        board = CUIObserverGuildWarBoard::Find();
    }
    void Press(uitest::UiEnv& env, int x, int y) {
        // The handler takes no arguments, so the cursor position and the button state must be set
        // before it is called.
        env.MoveMouse(x, y);
        env.input.m_LeftButton = 1;
        windows->OnLButtonDown();
    }
    void Release(uitest::UiEnv& env) {
        env.input.m_LeftButton = 0;
        windows->OnLButtonUp();
    }
    void Click(uitest::UiEnv& env, const CUIControlBase* control) {
        ASSERT_NE(control, nullptr);
        // Presses the middle of the control: one at (100, 100) of 20 by 20 pixels is pressed at
        // (110, 110).
        Press(env, control->m_X + control->m_Width / 2, control->m_Y + control->m_Height / 2);
        Release(env);
    }

    testsupport::FlatEntityWorld world;
    CPlayer hero;
    std::unique_ptr<testsupport::ScopedFeatures> features;
    std::unique_ptr<CUIWindowMgr> windows;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
    // Both pointers are borrowed from `windows` and die with it.
    CUIObserverGuildWarMgr* manager = nullptr;
    CUIObserverGuildWarBoard* board = nullptr;
};

TEST_F(ObserverWindowsTest, ReopeningStartsOnTheFirstPageAndTown) {
    manager->Show();
    auto* holder = dynamic_cast<CUIObserverTownHolder*>(manager->GetPage(0));
    ASSERT_NE(holder, nullptr);
    // Town and page are both moved off 0, so that the zeros read after reopening can only come
    // from a reset.
    holder->SwitchTown(2);
    manager->SelectPage(2);
    EXPECT_EQ(manager->GetCurrentPage(), 2);
    manager->Hide();
    manager->Show();
    EXPECT_EQ(manager->GetCurrentPage(), 0);
    EXPECT_EQ(holder->GetCurrentTown(), 0);

    // Leaving page 1 takes the area window with it.
    manager->SelectPage(1);
    manager->ShowAreaWindow(true);
    manager->SelectPage(3);
    EXPECT_FALSE(manager->IsAreaWindowVisible());
}

TEST_F(ObserverWindowsTest, AreaCountersTakeOnlyTheirOwnArea) {
    CUIObserver_GuildWar_AreaState* area = manager->GetAreaWindow();
    // A result byte of 0 is followed by three records of an area byte and an 8-byte count. Area 2
    // takes its count, while the nines sent for areas 7 and 0 must not turn up in the counters of
    // areas 1 to 3.
    Deliver(0x2231, std::string(1, '\0') + std::string(1, '\x02') + ObsLe(0x1122334455ull, 8) +
                        std::string(1, '\x07') + ObsLe(9, 8) + std::string(1, '\0') + ObsLe(9, 8));
    EXPECT_EQ(area->GetCounter(1), 0u);
    EXPECT_EQ(area->GetCounter(2), 0x1122334455ull);
    EXPECT_EQ(area->GetCounter(3), 0u);
    // 0x1122334455 needs more than 32 bits; cut to 32 it would read 573785173.
    EXPECT_EQ(area->GetCounterText(2), "73588229205");
    // This body is as long as the first, 1 + 9 + 18 = 28 bytes, and holds a usable record for area
    // 1, so only the result byte can be the reason for ignoring it.
    Deliver(0x2231, std::string(1, '\x01') + std::string(1, '\x01') + ObsLe(5, 8) + std::string(18, '\0'));
    EXPECT_EQ(area->GetCounter(1), 0u) << "a failed result changes nothing";
}

TEST_F(ObserverWindowsTest, BoardShowsThreeLeadersCountsDownAndAsksForUnknownNames) {
    ASSERT_NE(GuildDataManager::Instance().GetOrCreateGuild(10), nullptr);
    GuildDataManager::Instance().GetOrCreateGuild(10)->name = "Alpha";
    const size_t before = server.Received().size();
    // The entries cover three cases: guild 10 has a name, guild 0 stands for an empty place, and
    // guild 44 is not known yet. The time is 3725 = 1 * 3600 + 2 * 60 + 5 seconds.
    Deliver(0x2220, ObsWarStatus(7, 3725, {{10, 1500}, {0, 0}, {44, 3}}));
    EXPECT_EQ(board->GetFieldText(2), "Alpha");
    EXPECT_EQ(board->GetFieldText(3), "--");
    EXPECT_EQ(board->GetFieldText(4), "Receiving..");
    board->Update(0.1f);
    EXPECT_EQ(board->GetFieldText(9), "01: 02: 05");
    // The countdown follows the world clock and not the time passed to Update: 5 seconds on the
    // clock and an Update of 0.1 give 3720 seconds, or 01: 02: 00.
    world.clock.Advance(5.0);
    board->Update(0.1f);
    EXPECT_EQ(board->GetFieldText(9), "01: 02: 00");
    const auto sent = testsupport::SentSinceSync(server, before, 1);
    // One request in all, although the board was updated twice; neither the named guild nor the
    // empty entry is asked for.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x212A);
    EXPECT_EQ(sent[0].body, ObsLe(44, 4));

    board->Hide();
    for (int control : {2, 3, 4}) EXPECT_EQ(board->GetFieldText(control), "--");
    EXPECT_EQ(CUIObserverGuildWarBoard::FormatRemaining(-5), "00: 00: 00");
}

// The pages click only for the buttons that act: the title bar and the pictures of a layout are silent.
TEST_F(ObserverWindowsTest, PagesClickOnlyForTheButtonsThatAct) {
    uitest::UiEnv env;
    const char* const towns[] = {"07_Town_1_1.ui", "07_Town_1_2.ui", "07_Town_1_3.ui"};
    for (const char* town : towns)
        env.dir.Write(std::string("bitmaps/interface4/UI/") + town,
                      fixtures::WriteUiLayout(ObsButtonRow(14)));
    for (const char* town : {"07_Town_2_1.ui", "07_Town_2_2.ui", "07_Town_2_3.ui"})
        env.dir.Write(std::string("bitmaps/interface4/UI/") + town,
                      fixtures::WriteUiLayout(ObsButtonRow(10)));
    env.dir.Write("bitmaps/interface4/UI/07_Town_3.ui", fixtures::WriteUiLayout(ObsButtonRow(19)));
    env.dir.Write("bitmaps/interface4/UI/07_Town_6.ui", fixtures::WriteUiLayout(ObsButtonRow(6)));
    env.dir.Write("bitmaps/interface4/UI/07_Town_2_S.ui", fixtures::WriteUiLayout(ObsButtonRow(6, 0, 500)));
    // The manager was built in SetUp, before these layouts existed, so it has to be built again to
    // pick them up.
    RebuildWindows();
    ASSERT_TRUE(manager);
    testsupport::RecordingSound sound;
    windows->OpenWindowById(CUIObserverGuildWarMgr::kWindowId, 0);
    // OpenWindowById only files a request; the window opens when the requests are processed.
    windows->ProcessOpenRequests();
    manager->SetRect(100, 100, 400, 20);
    const struct {
        int page;
        int control;
        bool clicks;
    } cases[] = {{0, 0, false}, {0, 7, false}, {0, 13, false}, {0, 5, true},  {1, 0, false},
                 {1, 8, false}, {1, 9, true},  {2, 0, false},  {2, 5, false}, {2, 6, true},
                 {3, 0, false}, {3, 5, false}, {3, 4, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "page " << c.page << ", control " << c.control);
        manager->SelectPage(c.page);
        // A case may leave the area window open, so each one starts with it hidden.
        manager->ShowAreaWindow(false);
        CUIBase* page = manager->GetPage(c.page);
        ASSERT_NE(page, nullptr);
        // Page 0 is a holder whose buttons belong to the current town's page, so the control is
        // looked up there.
        if (auto* holder = dynamic_cast<CUIObserverTownHolder*>(page))
            page = holder->GetTownPage(holder->GetCurrentTown());
        ASSERT_NE(page, nullptr);
        // Cleared after the page switch, so that only sounds from the click itself are counted.
        sound.sounds.clear();
        Click(env, page->GetControl(c.control));
        EXPECT_EQ(std::count(sound.sounds.begin(), sound.sounds.end(), "click.wav"), c.clicks ? 1 : 0);
    }
    manager->ShowAreaWindow(false);
    // `env` and `sound` are locals and end before TearDown runs, so the windows that use them are
    // destroyed here; the reset in TearDown then finds nothing to do.
    windows.reset();
}

// The state window's sub-window follows the state window's drag, never a drag of its own close control;
// a click on that control closes it.
TEST_F(ObserverWindowsTest, TheStateSubWindowMovesOnlyWithTheStateWindow) {
    uitest::UiEnv env;
    fixtures::UiLayout state = ObsButtonRow(14, 100, 300);
    state.controls[0] = fixtures::UiPictureButton(0, 0, 280, 20, 100);  // the title bar
    // Control 12 moves below the title bar, which now covers the whole row of 14 * 20 = 280 pixels
    // and would otherwise lie over it.
    state.controls[12] = fixtures::UiPictureButton(0, 40, 20, 20, 112);
    env.dir.Write("bitmaps/interface4/UI/07_Town_5.ui", fixtures::WriteUiLayout(state));
    env.dir.Write("bitmaps/interface4/UI/07_Town_5_S.ui", fixtures::WriteUiLayout(ObsButtonRow(3)));
    RebuildWindows();
    auto* window =
        dynamic_cast<CUIObserverGuildWarState*>(windows->FindWindowById(CUIObserverGuildWarState::kWindowId));
    ASSERT_NE(window, nullptr);
    windows->OpenWindowById(CUIObserverGuildWarState::kWindowId, 0);
    windows->ProcessOpenRequests();
    // A height of 60 takes in control 12, which ends at 40 + 20.
    window->SetRect(100, 300, 280, 60);
    window->ArrangeControls();
    CUIObserverGuildWarStateGetMoney* sub = window->GetSubWindow();
    ASSERT_NE(sub, nullptr);
    Click(env, window->GetControl(12));
    ASSERT_TRUE(sub->IsVisible());
    EXPECT_EQ(sub->m_X, 100);
    EXPECT_EQ(sub->m_Y, 300);

    // Pressing the sub-window's close control and dragging moves nothing.
    const CUIControlBase* close = sub->GetControl(0);
    ASSERT_NE(close, nullptr);
    Press(env, close->m_X + 5, close->m_Y + 5);
    env.MoveMouse(close->m_X + 105, close->m_Y + 55);
    windows->OnMouseMove();
    EXPECT_EQ(sub->m_X, 100);
    EXPECT_EQ(sub->m_Y, 300);
    EXPECT_EQ(sub->GetControl(0)->m_X, 100);
    Release(env);

    // The state window's title bar drags both.
    Press(env, 100 + 250, 300 + 10);
    env.MoveMouse(100 + 350, 300 + 60);
    windows->OnMouseMove();
    Release(env);
    EXPECT_EQ(window->m_X, 200);
    EXPECT_EQ(sub->m_X, 200);
    EXPECT_EQ(sub->m_Y, 350);
    ASSERT_TRUE(sub->IsVisible());
    Click(env, sub->GetControl(0));
    EXPECT_FALSE(sub->IsVisible());
    windows.reset();
}

}  // namespace
