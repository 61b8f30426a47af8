#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "core/CMessageToken.h"
#include "core/CTimer.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientGlobals.h"
#include "core/HalixSystemClass.h"
#include "core/PerformanceTime.h"
#include "fixtures/UiLayoutWriter.h"
#include "net/CDisposer.h"
#include "net/CProtocol.h"
#include "net/CProtocolDataPool.h"
#include "net/NetMessageBoxes.h"
#include "net/messages/ProtocolCatalogue.h"
#include "platform/win32/Display.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Window.h"
#include "shell/GameDocFrameClass.h"
#include "shell/TutorialWiring.h"
#include "skill/FarDistanceAmbientSoundGenerator.h"
#include "support/BugReportScope.h"
#include "support/FakeGameServer.h"
#include "support/ManualClock.h"
#include "support/PlainSceneEntity.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIScreen.h"
#include "ui/UiControlTestEnv.h"
#include "windows/npc/PortalWarps.h"
#include "windows/quest/CTutorialMgr.h"
#include "windows/quest/CTutorialScript.h"
#include "world/HalixWorldClass.h"
#include "world/SceneGraphClass.h"

namespace {

class GameFramePlayer : public testsupport::PlainSceneEntity {
public:
    GameFramePlayer() : PlainSceneEntity(HalixID2(0x30180, 77), D3DXVECTOR3(1000, 10, 1000)) {}
};

int GameFrameWriteNothing(CPacketWriter*, const void*) {
    return 0;
}

// A game frame on a connection to a fake server, with a player the test can take away. The
// keep-alive's body comes with its message family; here it is written empty.
class GameFrameTest : public ::testing::Test {
protected:
    void SetUp() override {
        CVariableManagerClass::SetInstance(&variables);
        // The frame's main interface builds the window table; here every window is a stub, whatever
        // classes an earlier client manager registered (their missing layouts would be reported).
        CUIWindowMgr::ClearWindowClasses();
        NetMessageBoxes::Recorder().Reset();
        g_InWorldFlag = false;
        ASSERT_EQ(RegisterAllProtocols(), 712);
        CProtocol* keepAlive = disposer.FindProtocol(GameDocFrameClass::kKeepAliveMessage);
        ASSERT_NE(keepAlive, nullptr);
        keepAlive->m_pWrite = GameFrameWriteNothing;
        ASSERT_TRUE(disposer.ConnectServer(server.Address().c_str(), true, server.Port()));
        ASSERT_TRUE(server.WaitForClients(1));
        GameDocFrameClass::MapLoginStepSender() = [this] { ++chainSteps; };
        savedSource = GameDocFrameClass::LocalPlayerSource();
        GameDocFrameClass::LocalPlayerSource() = [this]() -> SceneGraphEntity* {
            return hasPlayer ? &player : nullptr;
        };
    }
    void TearDown() override {
        GameDocFrameClass::MapLoginStepSender() = nullptr;
        GameDocFrameClass::LocalPlayerSource() = savedSource;
        NetMessageBoxes::Recorder().Reset();
        g_InWorldFlag = false;
        CVariableManagerClass::SetInstance(nullptr);
    }

    // The keep-alives the server got, waiting until there are at least `expected` of them.
    size_t KeepAlivesReceived(size_t expected) {
        disposer.ReceivePackets(GameDocFrameClass::kNetworkMode);
        server.WaitForMessages(expected);
        for (;;) {
            size_t keepAlives = 0;
            std::vector<testsupport::FakeMessage> got = server.Received();
            for (const auto& m : got) keepAlives += m.id == GameDocFrameClass::kKeepAliveMessage ? 1 : 0;
            if (keepAlives >= expected || !server.WaitForMessages(got.size() + 1)) return keepAlives;
        }
    }

    testsupport::ManualClock clock;
    CVariableManagerClass variables;
    testsupport::FakeGameServer server;
    CProtocolDataPool pool{300, 50};
    CDisposer disposer{0};
    GameFramePlayer player;
    bool hasPlayer = true;
    int chainSteps = 0;
    std::function<SceneGraphEntity*()> savedSource;
};

TEST_F(GameFrameTest, KeepAliveEveryFewFramesOnlyOnceTheGameIsEntered) {
    GameDocFrameClass frame(3);
    EXPECT_EQ(chainSteps, 1);
    EXPECT_EQ(GameDocFrameClass::GetInstance(), &frame);
    // Before the game is entered the timer runs on and nothing is sent.
    for (int i = 0; i < 10; ++i) frame.Update(0.4);
    EXPECT_NEAR(frame.GetKeepAliveTimer(), 4.0f, 1e-4f);
    g_InWorldFlag = true;
    frame.Update(0.4);  // long overdue: at once
    EXPECT_EQ(frame.GetKeepAliveTimer(), 0.0f);
    // Then 0.4, 0.8, 1.2, 1.6 gather and the fifth frame sends.
    for (int i = 0; i < 10; ++i) frame.Update(0.4);
    EXPECT_EQ(KeepAlivesReceived(3), 3u);
    EXPECT_EQ(frame.GetHoverTarget(), player.m_Key);
}

TEST_F(GameFrameTest, TheFrameHoldsTheTutorialRunsItAndTheClassStartWarpEndsIt) {
    InstallTutorialWiring();
    {
        GameDocFrameClass frame(3);
        GetTutorialSlotHooks().create();
        CTutorialMgr* tutorial = frame.GetTutorial();
        ASSERT_NE(tutorial, nullptr);
        EXPECT_EQ(CTutorialMgr::GetInstance(), tutorial);
        EXPECT_TRUE(tutorial->IsStarted());
        tutorial->GetScript().LoadFromText("{\nALWAYS\n[\nSWITCH 0 1\n]\n}\n");
        CTutorialMgr::ResetFrameCounter();
        for (int i = 0; i < 7; ++i) frame.Update(0.03);
        EXPECT_EQ(tutorial->GetScript().GetSwitch(0), 0);
        frame.Update(0.03);
        EXPECT_EQ(tutorial->GetScript().GetSwitch(0), 1) << "the eighth frame runs a pass";
        GetPortalWarpHooks().endTutorial();
        EXPECT_EQ(frame.GetTutorial(), nullptr);
        EXPECT_EQ(CTutorialMgr::GetInstance(), nullptr);
        GetTutorialSlotHooks().create();
        EXPECT_NE(frame.GetTutorial(), nullptr);
    }
    EXPECT_EQ(CTutorialMgr::GetInstance(), nullptr) << "the frame's end takes the tutorial with it";
    GetTutorialSlotHooks() = TutorialSlotHooks{};
    GetPortalWarpHooks() = PortalWarpHooks{};
}

TEST_F(GameFrameTest, EachUpdateDrivesTheFarAmbience) {
    FarDistanceAmbientSoundGenerator ambience;
    ambience.Init(6, 5000.0f, 2000.0f);
    GameDocFrameClass frame(3);
    for (int i = 0; i < 3; ++i) frame.Update(0.4);
    EXPECT_NEAR(ambience.GetBurstTimer(), 1.2f, 1e-5f);
    hasPlayer = false;
    for (int i = 0; i < 3; ++i) frame.Update(0.4);
    EXPECT_NEAR(ambience.GetBurstTimer(), 1.2f, 1e-5f) << "the world's update stage needs a player";
}

TEST_F(GameFrameTest, WithoutAPlayerNothingRunsAndTheFaultIsReportedOnce) {
    testsupport::BugReportScope reports;
    g_InWorldFlag = true;
    hasPlayer = false;
    GameDocFrameClass frame(3);
    for (int i = 0; i < 5; ++i) {
        frame.ProcessInput(1.0);
        frame.Update(1.0);
        frame.Display(1.0);
    }
    EXPECT_EQ(reports.reporter.GetReportCount(), 1);
    EXPECT_EQ(frame.GetKeepAliveTimer(), 0.0f);
    // The player arrives: the overdue check starts from an empty timer.
    hasPlayer = true;
    frame.Update(1.0);
    frame.Update(1.0);
    frame.Update(1.0);
    EXPECT_EQ(KeepAlivesReceived(1), 1u);
}

TEST_F(GameFrameTest, ANetworkErrorDropsTheConnections) {
    GameDocFrameClass frame(3);
    NetMessageBoxes::Recorder().ShowNetworkError(HalixID2(0x10000, 1), -1);
    g_InWorldFlag = true;
    frame.Update(2.0);
    EXPECT_EQ(disposer.Current(), nullptr);
    EXPECT_EQ(frame.GetKeepAliveTimer(), 0.0f);
}

// Entering the world draws the loading window while it works, makes both keyboard devices for the main
// window and starts the clock's rate afresh. A close request that destroyed the main window in the same
// pass leaves the devices unmade without a box that nobody could answer.
TEST_F(GameFrameTest, EnteringTheWorldDrawsTheLoadingWindowAndMakesTheKeyboardsForALiveWindowOnly) {
    win32::SetHeadless(true);
    win32::ClearMessageBoxHistory();
    static const bool registered = [] {
        win32::WNDCLASS windowClass;
        windowClass.lpfnWndProc = win32::DefWindowProc;
        windowClass.lpszClassName = "GameFrameTestWindow";
        return win32::RegisterClass(windowClass) != 0;
    }();
    ASSERT_TRUE(registered);
    HWND window = win32::CreateWindowEx(0, "GameFrameTestWindow", "Zerav", WS_CAPTION, 0, 0, 1024, 768,
                                        nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    g_hWnd = window;
    InputDeviceClass input;
    HalixSystemClass system;
    system.Update(2.0);
    ASSERT_NE(system.GetFrameRate(), 20.0f);
    {
        GameDocFrameClass frame(3);
        frame.EnterWorld(D3DXVECTOR3(1000, 10, 1000));
        EXPECT_GE(frame.GetLoadingFramesDrawn(), 1);
        EXPECT_TRUE(frame.GetKeyboardInput().HasDevice());
        EXPECT_TRUE(frame.GetKeyStateMap().HasDevice());
        EXPECT_EQ(system.GetFrameRate(), 20.0f);
        EXPECT_TRUE(win32::MessageBoxHistory().empty());
    }
    win32::DestroyWindow(window);
    {
        GameDocFrameClass frame(3);
        frame.EnterWorld(D3DXVECTOR3(1000, 10, 1000));
        EXPECT_FALSE(frame.GetKeyboardInput().HasDevice());
        EXPECT_TRUE(win32::MessageBoxHistory().empty());
    }
    g_hWnd = nullptr;
}

// The server goes away while the player is in the world: the network layer's box comes up, the next update
// drops the connections, and the display draws the box over the world (fonts, interface textures and the
// screen are the recording neighbours).
TEST_F(GameFrameTest, ADisconnectShowsTheNetworkErrorBoxOverTheWorld) {
    uitest::UiEnv ui;
    g_UIScreenWidth = 1024;
    g_UIScreenHeight = 768;
    fixtures::UiLayout layout;
    for (int i = 0; i < 9; ++i) {
        fixtures::UiRecord piece = fixtures::UiImageRecord(0, 0, 0, 8, 8, 120 + i);
        piece.width2 = piece.height2 = 8;
        layout.background.push_back(piece);
    }
    fixtures::UiRecord spare;
    spare.type = fixtures::kUiBox;
    layout.controls = {fixtures::UiButtonRecord(1, 0, 0, "OK"), fixtures::UiButtonRecord(2, 0, 0, "Cancel"),
                       spare};
    ui.dir.Write("bitmaps/interface4/UI/MSGBOX.UI", fixtures::WriteUiLayout(layout));
    CUIMsgBoxMgr boxes;
    HalixWorldClass world(nullptr, nullptr);
    GameDocFrameClass frame(3);
    g_InWorldFlag = true;

    server.CloseClient();
    for (int i = 0; i < 200 && !NetMessageBoxes::Instance().IsBusy(); ++i) {
        frame.Update(0.03);
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(NetMessageBoxes::Instance().IsBusy());
    frame.Update(0.03);
    EXPECT_EQ(disposer.Current(), nullptr);

    ui.batcher.Clear();
    frame.Display(0.03);
    size_t framePieces = 0;
    for (const auto& sprite : ui.batcher.sprites) framePieces += ui.IdOf(sprite.texture) >= 120 ? 1 : 0;
    EXPECT_GE(framePieces, 9u);
    bool codeDrawn = false;
    for (const auto& text : ui.batcher.texts)
        codeDrawn = codeDrawn || text.text.find("101") != std::string::npos;
    EXPECT_TRUE(codeDrawn);
    g_InWorldFlag = false;
}

TEST_F(GameFrameTest, TheClockWatchAddsAMinuteForEachMinutePassed) {
    ResetPerformanceTime();
    CTimer timer;
    timer.SetServerTime(1000);
    std::string savedKey = CFeatureSwitch::Instance().GetVersionKey();
    CFeatureSwitch& features = CFeatureSwitch::Instance();
    features.SetFeatureForVersions(GameDocFrameClass::kFeatureGameClockWatch, 1, {4});
    features.SetVersionKey(CFeatureSwitch::kVersionKeys[4]);
    {
        GameDocFrameClass frame(3);
        frame.Update(0.03);  // the first minute starts here
        clock.Advance(60.0);
        frame.Update(0.03);
        EXPECT_EQ(timer.GetServerTime(), 1000u);
        clock.Advance(0.5);
        frame.Update(0.03);
        EXPECT_EQ(timer.GetServerTime(), 1060u);
        // The next minute counts from the update after the step.
        frame.Update(0.03);
        clock.Advance(59.9);
        frame.Update(0.03);
        EXPECT_EQ(timer.GetServerTime(), 1060u);
        clock.Advance(0.2);
        frame.Update(0.03);
        EXPECT_EQ(timer.GetServerTime(), 1120u);
    }
    features.SetFeatureForVersions(GameDocFrameClass::kFeatureGameClockWatch, 0, {4});
    features.SetVersionKey(savedKey);
    ResetPerformanceTime();
}

TEST_F(GameFrameTest, WithItsFeatureTheWarWindowClosesOutsideTheWarZone) {
    std::string savedKey = CFeatureSwitch::Instance().GetVersionKey();
    CFeatureSwitch& features = CFeatureSwitch::Instance();
    features.SetVersionKey(CFeatureSwitch::kVersionKeys[4]);
    {
        GameDocFrameClass frame(3);
        CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
        ASSERT_NE(windows, nullptr);
        for (int on : {0, 1}) {
            features.SetFeatureForVersions(GameDocFrameClass::kFeatureWarWindowInZoneOnly, on, {4});
            windows->OpenWindowById(GameDocFrameClass::kWarZoneWindowId, 0);
            ASSERT_TRUE(windows->IsWindowOpen(GameDocFrameClass::kWarZoneWindowId));
            frame.Update(0.03);
            EXPECT_EQ(windows->IsWindowOpen(GameDocFrameClass::kWarZoneWindowId), on == 0) << on;
        }
    }
    features.SetFeatureForVersions(GameDocFrameClass::kFeatureWarWindowInZoneOnly, 0, {4});
    features.SetVersionKey(savedKey);
}

// Leaving takes the local player out of the scene graph and drops the frame's message token.
TEST_F(GameFrameTest, LocalModeStartsNoChainAndDestructionLeavesTheWorld) {
    variables.SetString("LOCALMODE", "1");
    SceneGraphClass graph{nullptr,  nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          10000.0f, 108140.0f, 15000.0f, 500.0f};
    SceneGraphClass::SetInstance(&graph);
    graph.AddEntity(&player);
    graph.SetLocalPlayerKey(player.m_Key);
    {
        GameDocFrameClass frame(3);
        g_InWorldFlag = true;
        ASSERT_NE(GameDocFrameClass::GetMessageToken(), nullptr);
        EXPECT_EQ(GameDocFrameClass::GetMessageToken()->GetValue(), 0u);
    }
    EXPECT_EQ(chainSteps, 0);
    EXPECT_FALSE(g_InWorldFlag);
    EXPECT_EQ(GameDocFrameClass::GetInstance(), nullptr);
    EXPECT_EQ(GameDocFrameClass::GetMessageToken(), nullptr);
    EXPECT_EQ(graph.GetLocalPlayer(), nullptr);
    EXPECT_EQ(graph.FindEntity(player.m_Key), nullptr);
    SceneGraphClass::SetInstance(nullptr);
}

}  // namespace
