// The road from the character selection into the world through the real frames and sheets: the gate
// frame on a scripted gate that answers the map login chain, the loading sheet watching each step, and
// the game frame that the last reply makes current. The clock is manual; the network is real.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "DocFrameTestSupport.h"
#include "core/ByteReader.h"
#include "core/CVariableManagerClass.h"
#include "core/ClientGlobals.h"
#include "core/LoginState.h"
#include "entity/CEntityFactory.h"
#include "fixtures/MapLoginBuilders.h"
#include "frontend/GateMessages.h"
#include "frontend/SheetListClass.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/CServerPacketManager.h"
#include "net/LoginValues.h"
#include "net/NetMessageBoxes.h"
#include "net/ScreenChangeRequest.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "shell/GameDocFrameClass.h"
#include "shell/GateDocFrameClass2.h"
#include "shell/MapLoginMessages.h"
#include "shell/MapLoginReceivers.h"
#include "support/BugReportCapture.h"
#include "support/FakeGateServer.h"
#include "support/ManualClock.h"
#include "support/PlainSceneEntity.h"
#include "windows/guild/GuildDataManager.h"
#include "world/SceneGraphClass.h"

namespace {

// The local player the chain creates: only its place in the scene graph matters here.
class RoadPlayer : public testsupport::PlainSceneEntity {
public:
    explicit RoadPlayer(const EntityCreateInfo& info) : PlainSceneEntity(info.m_ID, info.m_Position) {}
};

constexpr uint32_t kRoadCharacter = 5001;

class MapLoginRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        CVariableManagerClass::SetInstance(&variables);
        NetMessageBoxes::Recorder().Reset();
        CServerPacketManager::ResetMessageCipher();
        g_ScreenChangeRequest.Clear();
        savedLogin = g_LoginState;
        g_InWorldFlag = false;
        g_bQuitGame = false;
        g_SelectedCharacterNumber = 0;
        ClearGateCharacterSlots();
        ResetMapLoginState();
        ASSERT_GT(RegisterAllProtocols(), 0);
        InstallServices();
        InstallMessageReaders();
        g_LoginState.gateAddress = "127.0.0.1";
        g_LoginState.gatePort = gate.Port();
        g_LoginState.accountNumber = 1000;
        g_LoginState.sessionKey = "road-ticket";
        gate.AddTicket(1000, "road-ticket");
        fixtures::CharacterEntryFields character;
        character.id = kRoadCharacter;
        character.name = "Aldric";
        character.typeWord = 0x30101;
        character.level = 12;
        gate.SetCharacters({character});

        SceneGraphClass::SetInstance(&graph);
        savedSceneHooks = SceneGraphClass::Hooks();
        // Only this test's player creation: an earlier client manager's entity hooks name a factory gone.
        SceneGraphClass::Hooks() = SceneGraphHooks{};
        SceneGraphHooks& hooks = SceneGraphClass::Hooks();
        hooks.recordKey = [](const EntityCreateInfo& info) { return info.m_ID; };
        hooks.recordPosition = [](EntityCreateInfo& info) { return &info.m_Position; };
        hooks.createLocalPlayer = [this](EntityCreateInfo& info) -> SceneGraphEntity* {
            players.push_back(std::make_unique<RoadPlayer>(info));
            return players.back().get();
        };
        GateDocFrameClass2::InstallGateSheetHooks();
        receivers = std::make_unique<MapLoginReceivers>();
        manager.SetFadeWaitLimitForTesting(0.0);
    }
    void TearDown() override {
        // The game frame is the manager's once current; before that it is the test's.
        if (GameDocFrameClass* game = GameDocFrameClass::GetInstance();
            game && manager.GetCurrentFrame() != game)
            delete game;
        receivers.reset();
        SceneGraphClass::Hooks() = savedSceneHooks;
        SceneGraphClass::SetInstance(nullptr);
        g_LoginState = savedLogin;
        g_InWorldFlag = false;
        g_bQuitGame = false;
        g_SelectedCharacterNumber = 0;
        g_ScreenChangeRequest.Clear();
        ResetMapLoginState();
        NetMessageBoxes::Recorder().Reset();
        CServerPacketManager::ResetMessageCipher();
        CVariableManagerClass::SetInstance(nullptr);
    }

    void Pass(double step) {
        manager.ProcessInput(step);
        manager.Update(step);
    }
    // Passes until the condition holds; the server answers in real time between them. A pass is as long
    // as the wall time it stands for (at most `step`), so a slow machine never runs into the 40-s step
    // time-out while the answers are on their way.
    bool PumpUntil(const std::function<bool()>& condition, double step = 0.03) {
        using WallClock = std::chrono::steady_clock;
        const auto deadline = WallClock::now() + std::chrono::seconds(30);
        auto last = WallClock::now();
        while (WallClock::now() < deadline) {
            if (condition()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(3));
            const auto now = WallClock::now();
            Pass(std::min(step, std::chrono::duration<double>(now - last).count()));
            last = now;
        }
        return condition();
    }
    std::vector<uint16_t> GateIds() {
        std::vector<uint16_t> ids;
        for (const auto& m : gate.Wire().Received()) ids.push_back(m.id);
        return ids;
    }
    bool GateGot(uint16_t id) {
        for (uint16_t got : GateIds())
            if (got == id) return true;
        return false;
    }
    // The character number the client's 0xD101 carried (0 when none was sent).
    uint32_t AskedCharacter() {
        for (const auto& m : gate.Wire().Received())
            if (m.id == 0xD101 && m.body.size() >= 4) return ByteReader(m.body.data(), 4).U32();
        return 0;
    }
    std::vector<uint16_t> ChainIds() {
        std::vector<uint16_t> ids;
        for (uint16_t id : GateIds())
            if ((id & 0xFF00) == 0xD100) ids.push_back(id);
        return ids;
    }
    int CurrentSheet() {
        SheetListClass* sheets =
            manager.GetCurrentFrame() ? manager.GetCurrentFrame()->GetSheetList() : nullptr;
        return sheets && sheets->GetCurrent() ? sheets->GetCurrent()->GetId() : 0;
    }
    // Into the gate, through its login to the character list, then the first character is started.
    void LoginAndStart() {
        frametest::ChangeTo(manager, DocFrameManagerClass::kGateFrame);
        ASSERT_TRUE(PumpUntil([&] { return GateGot(0xE002) && CurrentSheet() == 6; }));
        // The list must have arrived: its reply may still be on the way when the request is seen.
        ASSERT_TRUE(PumpUntil([&] { return GetGateCharacterSlots()[0].id == kRoadCharacter; }));
        for (int i = 0; i < 5; ++i) Pass(0.03);
        g_SelectedCharacterNumber = kRoadCharacter;
        g_ScreenChangeRequest.RequestSheet(ScreenChangeRequest::kConnectGame, true);
        ASSERT_TRUE(PumpUntil([&] { return GameDocFrameClass::GetInstance() != nullptr; }));
    }

    testsupport::ManualClock clock;
    CVariableManagerClass variables;
    LoginState savedLogin;
    testsupport::FakeGateServer gate;
    CProtocolDataPool pool{300, 50};
    CDisposer disposer{0};
    std::vector<std::unique_ptr<RoadPlayer>> players;  // outlives the graph that lists them
    SceneGraphClass graph{nullptr,  nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          10000.0f, 108140.0f, 15000.0f, 500.0f};
    SceneGraphHooks savedSceneHooks;
    std::unique_ptr<MapLoginReceivers> receivers;
    frametest::TestFrameManager manager;
};

TEST_F(MapLoginRoadTest, TheChainFillsThePlayerAndTheGameFrameSendsKeepAlives) {
    gate.MapLogin().SetReply(0xD108, fixtures::RunningQuestBody(0, 1, 3, {{8, 0, 0}}));
    ASSERT_NO_FATAL_FAILURE(LoginAndStart());
    ASSERT_TRUE(PumpUntil([&] { return manager.GetCurrentFrame() == GameDocFrameClass::GetInstance(); }))
        << "chain so far: " << ChainIds().size() << ", character asked for: " << AskedCharacter();
    const std::vector<uint16_t> chain = {0xD101, 0xD109, 0xD102, 0xD102, 0xD102, 0xD102,
                                         0xD102, 0xD103, 0xD104, 0xD107, 0xD108, 0xD112,
                                         0xD10B, 0xD10C, 0xD10D, 0xD10F, 0xD111, 0xD10E};
    EXPECT_EQ(ChainIds(), chain);
    EXPECT_TRUE(GateGot(GameDocFrameClass::kChatLoginMessage));
    EXPECT_TRUE(g_InWorldFlag);
    EXPECT_FALSE(g_bQuitGame);
    EXPECT_TRUE(NetMessageBoxes::Recorder().Boxes().empty());

    // The replies reached the local player and its keepers.
    const MapLoginPlayerRecord& record = receivers->GetRecord();
    ASSERT_TRUE(record.hasCharacter);
    EXPECT_STREQ(record.character.name, "Aldric");
    EXPECT_EQ(record.character.serialId, kRoadCharacter);
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(graph.GetLocalPlayer(), players[0].get());
    EXPECT_EQ(players[0]->m_Key, HalixID2(0x30101, kRoadCharacter));
    EXPECT_EQ(record.itemParts, 5);
    ASSERT_TRUE(record.hasGuild);
    EXPECT_STREQ(record.guild.name, "Order");
    const GuildDataManager& guilds = GuildDataManager::Instance();
    EXPECT_EQ(guilds.GetGuildName(), "Order");
    EXPECT_EQ(guilds.GetGuildId(), 77);
    EXPECT_EQ(guilds.GetAllianceId(), 78);
    EXPECT_EQ(guilds.GetGuildRate(), 3);
    GuildDataManager::Instance().Clear();
    ASSERT_EQ(record.finishedQuests.size(), 1u);
    EXPECT_EQ(record.finishedQuests[0].questId, 7u);
    EXPECT_EQ(record.runningQuests.size(), 1u);
    EXPECT_TRUE(record.gameStarted);

    // In the world: a keep-alive about every 1.5 s of game time.
    const auto keepAlives = [&] {
        size_t n = 0;
        for (uint16_t id : GateIds()) n += id == GameDocFrameClass::kKeepAliveMessage ? 1 : 0;
        return n;
    };
    for (int i = 0; i < 40; ++i) {
        Pass(0.25);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // 10 s in passes of 0.25 s: a keep-alive once the timer passes 1.5 s, every eighth pass.
    for (int i = 0; i < 500 && keepAlives() < 5; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_GE(keepAlives(), 5u);
    EXPECT_LE(keepAlives(), 6u);
}

TEST_F(MapLoginRoadTest, AStepLeftUnansweredForFortySecondsReportsTheLoginFailure) {
    gate.MapLogin().SetSilent(0xD103);
    ASSERT_NO_FATAL_FAILURE(LoginAndStart());
    ASSERT_TRUE(PumpUntil([&] { return GateGot(0xD103); }));
    // Caught from the stall on: the start may report its own troubles first, and the reporter sends at most
    // a hundred a run.
    testsupport::BugReportCapture reports;
    for (int i = 0; i < 5; ++i) Pass(0.03);
    EXPECT_EQ(CurrentSheet(), GateDocFrameClass2::kLoadingSheet);
    EXPECT_TRUE(NetMessageBoxes::Recorder().Boxes().empty());

    for (int i = 0; i < 38; ++i) Pass(1.0);
    EXPECT_TRUE(NetMessageBoxes::Recorder().Boxes().empty()) << "not before 40 s";
    for (int i = 0; i < 4; ++i) Pass(1.0);
    ASSERT_EQ(NetMessageBoxes::Recorder().Boxes().size(), 1u);
    EXPECT_EQ(NetMessageBoxes::Recorder().Boxes()[0].key, HalixID2(0x10000, 100));
    EXPECT_EQ(reports.Count("Login fail Network Time Long!"), 1u);
    bool named = false;
    for (const auto& r : reports.Reports())
        named = named || r.body.find("protocol : 100,  err:53507,  Extra Value:4") != std::string::npos;
    EXPECT_TRUE(named) << "the report names the stalled step and the last item part";
    EXPECT_FALSE(g_InWorldFlag);
    EXPECT_NE(manager.GetCurrentFrame(), GameDocFrameClass::GetInstance());
}

}  // namespace
