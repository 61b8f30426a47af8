#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "core/CMessageToken.h"
#include "core/CTimer.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientGlobals.h"
#include "core/HalixResource.h"
#include "core/HalixResourceManager.h"
#include "core/HalixSystemClass.h"
#include "core/PerformanceTime.h"
#include "entity/CEntityFactory.h"
#include "entity/CLocalModeSpawner.h"
#include "entity/CPlayer.h"
#include "entity/EntityObjectClass.h"
#include "entity/WarpPlacement.h"
#include "fixtures/RegionFileWriter.h"
#include "fixtures/UiLayoutWriter.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemTestKit.h"
#include "net/CDisposer.h"
#include "net/CEntityMessageRouter.h"
#include "net/CProtocol.h"
#include "net/CProtocolDataPool.h"
#include "net/LoginValues.h"
#include "net/NetMessageBoxes.h"
#include "net/ScreenChangeRequest.h"
#include "net/messages/ProtocolCatalogue.h"
#include "platform/win32/Display.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Window.h"
#include "shell/CompositionRoot.h"
#include "shell/GameDocFrameClass.h"
#include "shell/TutorialWiring.h"
#include "skill/FarDistanceAmbientSoundGenerator.h"
#include "support/BugReportCapture.h"
#include "support/BugReportScope.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/ManualClock.h"
#include "support/PlainSceneEntity.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/SyntheticTerrain.h"
#include "support/TempDir.h"
#include "support/TextTables.h"
#include "support/WarpFixtures.h"
#include "tables/CTextTable.h"
#include "ui/CUIBase.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIScreen.h"
#include "ui/UiControlTestEnv.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/hud/CMainInterface.h"
#include "windows/hud/CQuestItemDisplayer.h"
#include "windows/hud/CUIRestart.h"
#include "windows/npc/PortalWarps.h"
#include "windows/quest/CTutorialMgr.h"
#include "windows/quest/CTutorialScript.h"
#include "windows/quest/QuestSystemManager.h"
#include "windows/skill/CBasicAction.h"
#include "world/CCircumstancesHandler.h"
#include "world/HalixWorldClass.h"
#include "world/RegionSystem.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainPage.h"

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

// After the leave message the world stands still for the wait: no keep-alive, no hover, no request of
// any kind; the gate frame is asked for at the end and the connection speaks again.
TEST_F(GameFrameTest, WhileLeavingTheWorldTheFrameTakesNoInputAndSendsNothing) {
    RegisterRestartWindow();
    GameDocFrameClass frame(3);
    auto* restart =
        dynamic_cast<CUIRestart*>(CUIWindowMgr::GetInstance()->FindWindowById(CUIRestart::kWindowId));
    ASSERT_NE(restart, nullptr);
    g_InWorldFlag = true;
    g_ScreenChangeRequest.Clear();
    ASSERT_TRUE(server.WaitForMessages(1)) << "the chat login of the frame";
    const size_t before = server.Received().size();
    restart->DoRestart();
    ASSERT_TRUE(server.WaitForMessages(before + 1));
    EXPECT_EQ(server.Received().back().id, CUIRestart::kLeaveMessage);

    for (int i = 0; i < 42; ++i) frame.Update(0.4);  // 16.8 s
    EXPECT_EQ(frame.GetKeepAliveTimer(), 0.0f);
    EXPECT_EQ(frame.GetHoverTarget(), HalixID2());
    EXPECT_EQ(disposer.SendProtocol(GameDocFrameClass::kKeepAliveMessage, nullptr), 1);
    frame.OnMouseMove();
    frame.OnLButtonDown();
    frame.OnLButtonUp();
    EXPECT_EQ(g_ScreenChangeRequest.m_nKind, 0);
    EXPECT_FALSE(server.WaitForMessages(before + 2, -1, std::chrono::milliseconds(300)))
        << "nothing after the leave";

    frame.Update(0.4);
    EXPECT_EQ(g_ScreenChangeRequest.m_nKind, 2);
    EXPECT_FALSE(disposer.AreSendsHeld());
    for (int i = 0; i < 10; ++i) frame.Update(0.4);
    EXPECT_GE(KeepAlivesReceived(1), 1u);
    g_ScreenChangeRequest.Clear();
    g_bGateRestart = 0;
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
        CTutorialMgr::ResetFrameCounterForTesting();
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

// The basic actions, the guild data and the pending entity messages belong to the frame: a character
// entering after another that sat in a guild starts standing and without the other's guild.
TEST_F(GameFrameTest, TheNextCharactersFrameStartsStandingWithoutTheLastGuildOrItsPendingMessages) {
    GuildDataManager& guild = GuildDataManager::Instance();
    {
        GameDocFrameClass frame(3);
        guild.SetGuildId(77);
        guild.SetNotice("meet at the well");
        CBasicAction::Get().SetStandingFlag(0);
        ASSERT_FALSE(CBasicAction::Get().IsStanding());
    }
    EXPECT_EQ(guild.GetGuildId(), 0);
    guild.SetGuildId(78);
    guild.SetNotice("left over");
    CBasicAction::Get().SetStandingFlag(0);
    // A timed entity message still pending when the world is left is not delivered in the next one.
    EntityMessagePool messages;
    CEntityMessageRouter router(messages);
    const int freeMessages = messages.FreeCount();
    {
        GameDocFrameClass frame(3);
        router.SendDelayedEntityMessage(1.0f, CEntityMessageRouter::kStateMessage, player.m_Key, player.m_Key,
                                        StateID(0x60006));
        ASSERT_EQ(router.PendingCount(), 1u);
    }
    EXPECT_EQ(router.PendingCount(), 0u);
    EXPECT_EQ(messages.FreeCount(), freeMessages) << "the message goes back to the pool";
    GameDocFrameClass next(3);
    EXPECT_TRUE(CBasicAction::Get().IsStanding());
    EXPECT_EQ(guild.GetGuildId(), 0);
    EXPECT_EQ(guild.GetNotice(), "");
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

// A texture the resource manager can unload; its bytes count while it is loaded.
class PressureTexture : public HalixResource {
public:
    explicit PressureTexture(uint32_t bytes) {
        SetSize(bytes);
        TextureMemoryBytes += bytes;
    }
    bool Recreate() override { return true; }
    bool ReleaseData() override {
        if (m_Loaded) TextureMemoryBytes -= GetSize();
        m_Loaded = false;
        return true;
    }
    bool IsUnloaded() override { return !m_Loaded; }

private:
    bool m_Loaded = true;
};

TEST_F(GameFrameTest, TexturesTrimmedPastHalfTheirBudgetsResetTheCounterOnTheNextUpdate) {
    const int64_t savedTextureBytes = TextureMemoryBytes;
    const float half =
        (HalixResourceManager::kMinTextureBudget + HalixResourceManager::kMinVertexBudget) * 0.5f;  // 20 MB
    GameDocFrameClass frame(3);
    // Equal textures over the 30 MB texture budget; one trim pass unloads until 15 MB are freed.
    auto trimmedAfterUpdate = [&](uint32_t count, uint32_t megabytes, bool withPlayer, float* beforeUpdate) {
        TextureMemoryBytes = 0;
        HalixResourceManager resources;
        EXPECT_TRUE(resources.SetBudgets(
            HalixResourceManager::kMinCommonBudget, HalixResourceManager::kMinTextureBudget,
            HalixResourceManager::kMinVertexBudget, HalixResourceManager::kMinSoundBudget));
        for (uint32_t i = 0; i < count; ++i)
            EXPECT_TRUE(resources.AddLoadedResource(ResHandle{50u << 16 | 10u, 300 + i},
                                                    new PressureTexture(megabytes << 20)));
        resources.TrimTexture();
        *beforeUpdate = resources.GetTrimmedBytes();
        hasPlayer = withPlayer;
        frame.Update(0.03);
        hasPlayer = true;
        return resources.GetTrimmedBytes();
    };
    float before = 0.0f;
    EXPECT_EQ(trimmedAfterUpdate(3, 12, true, &before), 0.0f);
    EXPECT_GT(before, half) << "two of the three went";
    EXPECT_EQ(trimmedAfterUpdate(3, 12, false, &before), before)
        << "without a player the update does nothing";
    EXPECT_EQ(trimmedAfterUpdate(2, 16, true, &before), before);
    EXPECT_GT(before, 0.0f);
    EXPECT_LE(before, half);
    TextureMemoryBytes = savedTextureBytes;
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

// The game frame pumps the network every frame; the clock's tick accumulator and the last tick still move
// on with it, so a front-end frame after it starts in step.
TEST_F(GameFrameTest, EveryUpdateKeepsTheNetworkTickInStep) {
    HalixSystemClass system;
    GameDocFrameClass frame(3);
    const double start = system.GetNetTickAccumulator();
    frame.Update(0.25);
    EXPECT_DOUBLE_EQ(system.GetNetTickAccumulator(), start + 0.25);
    EXPECT_DOUBLE_EQ(system.GetLastNetTick(), start + 0.25);
    frame.Update(0.5);
    EXPECT_DOUBLE_EQ(system.GetNetTickAccumulator(), start + 0.75);
    EXPECT_DOUBLE_EQ(system.GetLastNetTick(), start + 0.75);
}

// Leaving takes the local player out of the scene graph and drops the frame's message token.
TEST_F(GameFrameTest, LocalModeStartsNoChainAndDestructionLeavesTheWorld) {
    variables.SetString("LOCALMODE", "1");
    // No terrain: the local-mode entry's height box.
    win32::PushMessageBoxAnswer(IDOK);
    SceneGraphClass graph{nullptr,  nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          10000.0f, 108140.0f, 15000.0f, 500.0f};
    SceneGraphClass::SetInstance(&graph);
    graph.AddEntity(&player);
    graph.SetLocalPlayerKey(player.m_Key);
    CCircumstancesHandler circumstances;
    {
        GameDocFrameClass frame(3);
        g_InWorldFlag = true;
        circumstances.SetActive(true);
        ASSERT_NE(GameDocFrameClass::GetMessageToken(), nullptr);
        EXPECT_EQ(GameDocFrameClass::GetMessageToken()->GetValue(), 0u);
    }
    EXPECT_EQ(chainSteps, 0);
    EXPECT_FALSE(g_InWorldFlag);
    EXPECT_EQ(GameDocFrameClass::GetInstance(), nullptr);
    EXPECT_EQ(GameDocFrameClass::GetMessageToken(), nullptr);
    EXPECT_EQ(graph.GetLocalPlayer(), nullptr);
    EXPECT_EQ(graph.FindEntity(player.m_Key), nullptr);
    EXPECT_FALSE(circumstances.IsActive());
    SceneGraphClass::SetInstance(nullptr);
}

// Local mode builds its own character without a server at the fixed point, loads the quests as the world
// does, and its first updates put a few monsters around the character; they leave with the frame.
TEST_F(GameFrameTest, LocalModeBuildsItsOwnCharacterAndPopulatesTheWorld) {
    variables.SetString("LOCALMODE", "1");
    // Feature 12: the quests.
    testsupport::ScopedFeatures features({{12, 1}});
    GameDocFrameClass::LocalPlayerSource() = savedSource;
    SceneGraphClass graph{nullptr,  nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          10000.0f, 108140.0f, 15000.0f, 500.0f};
    SceneGraphClass::SetInstance(&graph);
    CEntityFactory factory{1.0f};
    CCircumstancesHandler circumstances;
    win32::ClearMessageBoxAnswers();
    win32::PushMessageBoxAnswer(IDOK);
    std::vector<HalixID2> spawned;
    {
        GameDocFrameClass frame(3);
        EXPECT_EQ(chainSteps, 0) << "nothing is asked of a server";
        auto* local = dynamic_cast<EntityObjectClass*>(graph.GetLocalPlayer());
        ASSERT_NE(local, nullptr);
        EXPECT_EQ(local->GetID(), HalixID2(0x30180, 10000));
        EXPECT_EQ(local->GetState().m_Value, 0x60006u);
        EXPECT_FLOAT_EQ(local->GetScenePosition().x, 296056.0f);
        EXPECT_FLOAT_EQ(local->GetScenePosition().z, 285486.0f);
        EXPECT_EQ(graph.FindEntity(local->GetID()), local);
        EXPECT_TRUE(circumstances.IsActive());
        EXPECT_EQ(QuestSystemManager::Instance().GetNoticeDisplay(),
                  frame.GetMainInterface()->GetNoticeDisplayer(0));

        frame.Update(0.03);
        ASSERT_NE(frame.GetLocalModeSpawner(), nullptr) << "made on the first update";
        for (int i = 0; i < 10; ++i) frame.Update(1.0);
        spawned = frame.GetLocalModeSpawner()->GetSpawned();
        ASSERT_EQ(spawned.size(), static_cast<size_t>(CLocalModeSpawner::kCount));
        for (const HalixID2& id : spawned) {
            SceneGraphEntity* monster = graph.FindEntity(id);
            ASSERT_NE(monster, nullptr);
            const D3DXVECTOR3 d = monster->GetScenePosition() - local->GetScenePosition();
            EXPECT_NEAR(std::hypot(d.x, d.z), CLocalModeSpawner::kRadius, 1.0f);
        }
    }
    for (const HalixID2& id : spawned) EXPECT_EQ(graph.FindEntity(id), nullptr);
    EXPECT_EQ(graph.GetLocalPlayer(), nullptr);
    SceneGraphClass::SetInstance(nullptr);
}

// The siege count-down line goes to the first notice display: red, its right end 40 pixels short of the
// quest dialog host's left edge taken from the screen's right, 20 pixels down, six seconds in font 14.
// The flag shows it at full strength from the first frame.
TEST_F(GameFrameTest, TheCountdownNoticeIsRedAtTheTopBesideTheQuestDialogHost) {
    uitest::UiEnv ui;
    GameDocFrameClass frame(3);
    CUIBase* host = CUIWindowMgr::GetInstance()->FindWindowById(GameDocFrameClass::kCountdownBesideWindow);
    ASSERT_NE(host, nullptr);
    host->m_X = 300;
    CQuestItemDisplayer* notice = frame.GetMainInterface()->GetNoticeDisplayer(0);
    ASSERT_NE(notice, nullptr);
    frame.ShowCountdownNotice("Siege in 10");
    EXPECT_TRUE(notice->IsShowing());
    EXPECT_EQ(notice->GetDuration(), 6.0f);
    EXPECT_EQ(notice->GetFont(), 14);
    const auto drawn = [&] {
        ui.batcher.Clear();
        notice->Draw();
        EXPECT_EQ(ui.batcher.texts.size(), 1u);
        return ui.batcher.texts.empty() ? testsupport::Recording2DBatcher::Text{} : ui.batcher.texts.front();
    };
    const auto text = drawn();
    EXPECT_EQ(text.text, "Siege in 10");
    EXPECT_EQ(text.colour & 0xFFFFFFu, 0xFF0000u);
    EXPECT_EQ(text.rect.top, 20);
    EXPECT_EQ(text.rect.right, g_UIScreenWidth - (300 + 40));
    EXPECT_EQ(text.colour >> 24, 100u) << "fading in";
    frame.SetCountdownNoticeFlag(1);
    EXPECT_EQ(drawn().colour >> 24, 255u);
    frame.SetCountdownNoticeFlag(0);
    EXPECT_EQ(drawn().colour >> 24, 100u);
}

// Feature 150: every 10 s the frame announces the first held item that runs out in 300 +/- 5 s, then the
// first one in 60 +/- 5 s; an item at exactly the limit 1000000 has no clock and is passed over.
TEST_F(GameFrameTest, ItemsAboutToRunOutAreAnnouncedOncePerTenSecondPass) {
    testsupport::ScopedFeatures features({{GameDocFrameClass::kFeatureTimedItems, 1}});
    ResetPerformanceTime();
    testsupport::RecordingChat chat;
    CTextTable texts{"nodata"};
    CTextTable* const savedTexts = g_pTextTable;
    g_pTextTable = &texts;
    testsupport::AddText(texts, 500014, "runs out in");
    testsupport::AddText(texts, 500015, " min.");
    itemtest::ItemTestKit kit;
    kit.AddScript(0x10001, 1, {}, "Lantern");
    kit.AddScript(0x10002, 1, {}, "Charm");
    kit.AddScript(0x10003, 1, {}, "Token");
    HalixItemSlotManager items;
    items.Reset(nullptr);
    HalixItemSlotManager::SetLocal(&items);
    // In slot order: the fixed-limit item first, then one with an expiry time, then one with a duration
    // counted from its time stamp (70 s at the start).
    HalixItem* fixed = kit.Put(items, 0x10003, 1, HalixItemSlotManager::kMainBag, 0);
    fixed->SetAttribute(78, 1000000);
    fixed->SetExpiry(310.0);
    HalixItem* lantern = kit.Put(items, 0x10001, 2, HalixItemSlotManager::kMainBag, 1);
    lantern->SetAttribute(78, 1000001);
    lantern->SetExpiry(310.0);
    HalixItem* charm = kit.Put(items, 0x10002, 3, HalixItemSlotManager::kMainBag, 2);
    charm->SetAttribute(78, 30);
    charm->SetTimeStamp();
    charm->SetExpiry(70.0);
    {
        GameDocFrameClass frame(3);
        frame.Update(0.03);
        EXPECT_TRUE(chat.lines.empty()) << "the first pass comes 10 s in";
        struct Step {
            double advance;
            std::vector<std::string> lines;
        };
        const Step steps[] = {
            // 300 s left on the lantern, 60 on the charm: both passes announce.
            {10.0, {"Lantern runs out in 5 min.", "Charm runs out in 1 min."}},
            {4.0, {}},  // within the 10 s: no pass
            {6.0, {}},  // 290 and 50 left: outside both windows
            {5.0, {}},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.advance);
            chat.lines.clear();
            chat.kinds.clear();
            clock.Advance(step.advance);
            frame.Update(0.03);
            EXPECT_EQ(chat.lines, step.lines);
            EXPECT_EQ(chat.kinds, std::vector<int>(step.lines.size(), 12));
            EXPECT_EQ(items.IsExpiryNoticePending(), !step.lines.empty());
        }
        frame.Update(0.03);
        EXPECT_FALSE(items.IsExpiryNoticePending()) << "each frame clears the notice flag";
    }
    HalixItemSlotManager::SetLocal(nullptr);
    items.ResetInvens();
    g_pTextTable = savedTexts;
    ResetPerformanceTime();
}

// The local player "Hero" (a human, so its home portal is PORTAL_H01) in a world of one flat terrain page
// on region tile (1, 1), with the frame's chat line text.
class GameFramePositionRepair : public GameFrameTest {
protected:
    static constexpr float kGround = testsupport::FlatGround::kGround;
    // The page (5, 5) of 51200 units lies on region tile (1, 1), which starts at 262144.
    static constexpr float kPageStart = 5 * 51200.0f;
    static constexpr float kIn = 262144.0f + 1000.0f;

    void SetUp() override {
        GameFrameTest::SetUp();
        // The position report's writer comes with its message family.
        InstallMessageReaders();
        dir.Write("1-1.rdf", testsupport::BuildRdf([](int, int) { return uint16_t{1}; }));
        ASSERT_TRUE(CreateRegionSystem("", dir.Path().c_str()));
        ground.terrain.SetPageInSlot(
            5 + 5 * 16, new TerrainPage(5, 5, 100.0f,
                                        testsupport::SyntheticPageHeights([](int, int) { return kGround; })));
        SceneGraphClass::SetInstance(&graph);
        const HalixID2 id(0x30180, 77);
        const D3DXVECTOR3 start(kIn, kGround, kIn), rotation(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &start, &rotation, &scale, 0, StateID(0x60006));
        graph.AddEntity(&hero);
        graph.SetLocalPlayerKey(id);
        GameDocFrameClass::LocalPlayerSource() = [this]() -> SceneGraphEntity* { return &hero; };
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;
        testsupport::AddText(texts, GameDocFrameClass::kRepairedText, "You were returned home.");
    }
    void TearDown() override {
        g_pTextTable = savedTexts;
        graph.RemoveEntity(&hero);
        graph.SetLocalPlayerKey(HalixID2());
        SceneGraphClass::SetInstance(nullptr);
        DestroyRegionSystem();
        GameFrameTest::TearDown();
    }
    // Placed as a warp places it, so that it does not walk back.
    void PutHeroAt(float x, float y, float z) { PlaceWarpedEntity(&hero, D3DXVECTOR3(x, y, z)); }
    // The position reports the server got, waiting until there are at least `expected` of them.
    std::vector<testsupport::FakeMessage> PositionReports(size_t expected = 0) {
        disposer.ReceivePackets(GameDocFrameClass::kNetworkMode);
        for (;;) {
            std::vector<testsupport::FakeMessage> reports;
            const std::vector<testsupport::FakeMessage> got = server.Received();
            for (const auto& m : got)
                if (m.id == GameDocFrameClass::kPositionReportMessage) reports.push_back(m);
            if (reports.size() >= expected || !server.WaitForMessages(got.size() + 1)) return reports;
        }
    }

    testsupport::TempDir dir;
    testsupport::FlatGround ground;
    SceneGraphClass graph{nullptr, nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          100.0f,  108140.0f, 15000.0f, 500.0f};
    CPlayer hero;
    testsupport::PortalFixture portals;
    testsupport::RecordingChat chat;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
};

// A player under the ground, too high, or at x or z of 0 is taken to the ground at its home portal and
// the server is told; one at exactly y = 70000 stays.
TEST_F(GameFramePositionRepair, APlayerOutsideIsTakenToItsHomePortalAndTheServerIsTold) {
    const D3DXVECTOR3 home(kIn + 1000, kGround, kIn + 2000);
    portals.Add("PORTAL_H01", home.x, 0, home.z, 1);
    GameDocFrameClass frame(3);
    frame.Update(0.03);
    EXPECT_TRUE(PositionReports().empty()) << "a player on the ground stays where it is";

    struct Case {
        D3DXVECTOR3 at;
        bool repaired;
    };
    const Case cases[] = {
        {{kIn, -1, kIn}, true},       {{0, kGround, kIn}, true},         {{kIn, kGround, 0}, true},
        {{kIn, 70000.5f, kIn}, true}, {{kIn, std::nanf(""), kIn}, true}, {{kIn, 70000, kIn}, false}};
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y << ", " << c.at.z);
        chat.lines.clear();
        chat.kinds.clear();
        PutHeroAt(c.at.x, c.at.y, c.at.z);
        frame.Update(0.03);
        if (!c.repaired) {
            EXPECT_EQ(hero.GetPosition(), c.at);
            EXPECT_TRUE(chat.lines.empty());
            continue;
        }
        ++sent;
        // Grounded below the portal's point.
        EXPECT_EQ(hero.GetPosition(), home);
        EXPECT_EQ(hero.GetMoveTarget(), home);
        const std::vector<testsupport::FakeMessage> reports = PositionReports(sent);
        ASSERT_EQ(reports.size(), sent);
        const std::string& body = reports.back().body;
        ASSERT_EQ(body.size(), 21u);
        EXPECT_EQ(body.substr(0, 4), testsupport::WarpBytesF32(home.x));
        EXPECT_EQ(body.substr(4, 4), testsupport::WarpBytesF32(kGround));
        EXPECT_EQ(body.substr(8, 4), testsupport::WarpBytesF32(home.z));
        EXPECT_EQ(body[12], '\0');
        EXPECT_EQ(body.substr(13, 4), testsupport::WarpBytesU32(1)) << "the home portal's id";
        EXPECT_EQ(body.substr(17, 4), std::string(4, '\0'));
        EXPECT_EQ(chat.lines, std::vector<std::string>{"You were returned home."});
        EXPECT_EQ(chat.kinds, std::vector<int>{12});
        // Back on the ground the next frames leave the player alone.
        frame.Update(0.03);
        frame.Update(0.03);
    }
    EXPECT_EQ(PositionReports().size(), sent);
}

// Without a home portal position (the race has none in the table) the player stays where it is and the
// fault is reported once for the stretch of bad positions, however long it lasts; the repair is tried
// again only every few seconds.
TEST_F(GameFramePositionRepair, AnUnknownHomePortalIsReportedOnceAndThePlayerStays) {
    testsupport::BugReportCapture reports;
    portals.Add("PORTAL_E01", kIn, 0, kIn, 11);
    GameDocFrameClass frame(3);
    PutHeroAt(kIn, -20, kIn);
    for (int i = 0; i < 10; ++i) frame.Update(0.03);
    clock.Advance(GameDocFrameClass::kRepairRetryDelay + 1.0);
    PutHeroAt(kIn + 200, -30, kIn);
    for (int i = 0; i < 10; ++i) frame.Update(0.03);
    EXPECT_EQ(hero.GetPosition(), D3DXVECTOR3(kIn + 200, -30, kIn));
    const std::vector<testsupport::BugReportCapture::Report> sent = reports.Reports();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].subject, "Use Bind Position Teleport Error");
    EXPECT_NE(sent[0].body.find(
                  "Use Bind Position Teleport Error ( x : 0.000000 ,  y : 0.000000 ,  z : 0.000000 )"),
              std::string::npos);
    EXPECT_TRUE(PositionReports().empty());
    EXPECT_TRUE(chat.lines.empty());

    // A good position ends the stretch: the next bad one is reported again.
    PutHeroAt(kIn, kGround, kIn);
    frame.Update(0.03);
    PutHeroAt(kIn, -20, kIn);
    frame.Update(0.03);
    EXPECT_EQ(reports.Reports().size(), 2u);
}

// A home portal outside the loaded region tiles, or with no ground under it, is reported too.
TEST_F(GameFramePositionRepair, AHomePortalWithoutRegionTileOrGroundIsReported) {
    testsupport::BugReportCapture reports;
    // Region tile (0, 0) has no file; the second point is on tile (1, 1) beyond the terrain page.
    const D3DXVECTOR3 homes[] = {{2000, 0, 3000}, {kPageStart + 60000, 0, kIn}};
    size_t expected = 0;
    for (const D3DXVECTOR3& home : homes) {
        SCOPED_TRACE(home.x);
        testsupport::PortalFixture only;
        only.Add("PORTAL_H01", home.x, home.y, home.z, 1);
        GameDocFrameClass frame(3);
        PutHeroAt(kIn, -20, kIn);
        frame.Update(0.03);
        EXPECT_EQ(reports.Reports().size(), ++expected);
        EXPECT_EQ(hero.GetPosition(), D3DXVECTOR3(kIn, -20, kIn));
    }
    EXPECT_TRUE(PositionReports().empty());
}

}  // namespace
