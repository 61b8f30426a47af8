/*
 * Runs the map login chain against a scripted server and checks both the requests that reach the
 * server and the calls its replies cause. Start connects and sends the first step; pumping the
 * disposer then lets each reader pass on its data and ask for the next step, until the game
 * starts, a step fails or a wait runs out. Data ends up in the recorder, failures in the recorded
 * screens. The chain, its wait state, the message cipher and the feature switches are
 * process-wide, so a run has to begin with them reset and the tests put changed features back.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/InitialRequestChain.h"
#include "core/PerformanceTime.h"
#include "fixtures/GrItemBuilder.h"
#include "fixtures/MapLoginBuilders.h"
#include "frontend/GateMessages.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/CServerPacketManager.h"
#include "net/LoginValues.h"
#include "net/NetTestUtil.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SharedWriters.h"
#include "platform/crypto/LibCrypto.h"
#include "shell/MapLoginMessages.h"
#include "shell/MapLoginReceivers.h"
#include "support/FakeMapServer.h"
#include "support/ManualClock.h"
#include "support/RecordingServices.h"

namespace map_login_chain_test {

using testsupport::FakeMapServer;
using testsupport::GrItemBuilder;

using LoginFail = std::pair<int32_t, int32_t>;  // protocol, result

// Everything the chain hands upwards, recorded in the receivers' place: the chain is tested apart
// from the items, skills and world the real receivers fill (MapLoginReceiversTest and the road test).
// Failures and steps go to the loading sheet through the screens service, recorded by the fixture.
struct MapLoginRecorder : MapLoginReceivers {
    std::vector<MapLoginCharacter> characters;
    std::vector<std::string> items;
    std::vector<MapLoginSkillSlot> skills;
    std::vector<std::vector<MapLoginEffect>> effects;
    std::vector<std::vector<MapLoginFinishedQuest>> finished;
    std::vector<uint32_t> questValues;
    std::vector<std::string> running;
    int timedRefreshes = 0;
    std::vector<MapLoginGuild> guilds;
    std::vector<MapLoginCastle> castles;
    int divorces = 0;
    std::vector<uint32_t> serverTimes;
    std::vector<MapLoginStartGame> starts;
    std::string startStatBlock;
    // The answer CreateLocalPlayer gives the chain; the tests here leave it true, so the chain
    // goes on past the character reply.
    bool playerCreated = true;

    bool CreateLocalPlayer(const MapLoginCharacter& c) override {
        characters.push_back(c);
        return playerCreated;
    }
    // The length is given, so all 55 bytes of the record are copied, zeros included, and can be
    // compared with GrItemBuilder's bytes after the packet is gone.
    void AddItem(const uint8_t* r) override { items.emplace_back(reinterpret_cast<const char*>(r), 55); }
    void AddSkillSlot(const MapLoginSkillSlot& s) override { skills.push_back(s); }
    void SetActiveEffects(const std::vector<MapLoginEffect>& e) override { effects.push_back(e); }
    void AddFinishedQuests(const std::vector<MapLoginFinishedQuest>& q) override { finished.push_back(q); }
    void SetQuestSystemValue(uint32_t v) override { questValues.push_back(v); }
    // Running quest records vary in length, so the size comes with the pointer and the bytes are
    // copied during the call.
    void AddRunningQuest(const uint8_t* r, int size) override {
        running.emplace_back(reinterpret_cast<const char*>(r), static_cast<size_t>(size));
    }
    void RefreshTimedQuests() override { ++timedRefreshes; }
    void ApplyGuild(const MapLoginGuild& g) override { guilds.push_back(g); }
    void CreateCastle(const MapLoginCastle& c) override { castles.push_back(c); }
    void Divorce() override { ++divorces; }
    void SetServerTime(uint32_t v, uint32_t) override { serverTimes.push_back(v); }
    void StartGame(const MapLoginStartGame& s) override {
        starts.push_back(s);
        startStatBlock.assign(reinterpret_cast<const char*>(s.statBlock), 50);
    }
};

// Stand-in for the friend, block and guild-list readers of the chain, which only need to take their
// body and ask for the next step here.
int MapLoginListStandIn(CPacketReader* reader) {
    // Moving the read position to the end marks the whole body as consumed. The step request after
    // it is what keeps the chain moving: without it the run would stop at the first of the four
    // list replies.
    reader->m_nReadPos = reader->m_nLength;
    SendMapLoginStep();
    return 0;
}

// Members are destroyed in reverse order, so the server goes first, then the disposer, and the
// packet pool outlives the disposer.
class MapLoginChainTest : public ::testing::Test {
protected:
    static constexpr char kKey[] = "map-login-key";

    void SetUp() override {
        if (!crypto::Available()) GTEST_SKIP() << "libcrypto.so.3 is not available";
        // The instance found here is kept so that TearDown can put it back before the fixture's
        // own variables object is destroyed.
        previous = CVariableManagerClass::GetInstance();
        CVariableManagerClass::SetInstance(&variables);
        screens.sheetId = kLoadingSheetId;  // the frame manager stands in, the loading sheet current
        for (uint16_t id : {0xD10B, 0xD10C, 0xD10D, 0xD10F})
            disposer.RegisterProtocol(id, 1, 1,
                                      id == 0xD10F ? Flat_0310 : static_cast<ProtocolWriteFn>(ReturnZero),
                                      MapLoginListStandIn, 1, 0, 1, 1023, 3600.0f);
        ASSERT_EQ(RegisterAllProtocols(), 712 - 4);
        RegisterMapLoginMessages();
        // Client and server need the same key before the first packet. The size minus one leaves
        // out the string's terminating zero, which the server's std::string does not carry either.
        CServerPacketManager::SetMessageCipherKey(kKey, sizeof(kKey) - 1);
        server.Wire().SetCipherKey(std::string(kKey, sizeof(kKey) - 1));
        MapLoginChain::Build();
        MapLoginChain::Reset();
        ResetMapLoginState();
        // This number is the body of the first request, 0xD101, and comes back as the serial id of
        // the character and in the connection's local id.
        g_SelectedCharacterNumber = 4242;
    }
    void TearDown() override {
        ResetMapLoginState();
        CServerPacketManager::ResetMessageCipher();
        CVariableManagerClass::SetInstance(previous);
        // The start-game request reads the performance clock; the next test may swap that clock.
        ResetPerformanceTime();
    }

    // The connection has to stand before the first step is sent. SendMapLoginStep returns 0 when a
    // request went out; later steps are sent by the reply readers, not by the tests.
    void Start() {
        const std::string address =
            std::string(testsupport::FakeGameServer::Host()) + ":" + std::to_string(server.Port());
        ASSERT_TRUE(disposer.ConnectServer(address.c_str(), true, server.Port()));
        ASSERT_EQ(SendMapLoginStep(), 0);
    }

    // The predicate is the condition a test waits for while packets are handled; the result tells
    // whether it was met, so callers assert on it.
    template <typename Done>
    bool Pump(Done done) {
        return nettest::PumpDisposer(disposer, kGateFrameId, done);
    }

    CVariableManagerClass variables;
    CVariableManagerClass* previous = nullptr;
    testsupport::RecordingScreens screens;
    MapLoginRecorder recorder;
    CProtocolDataPool pool{300, 50};
    CDisposer disposer{0};
    FakeMapServer server;
};

// Lays the value out in the machine's own byte order: 4242 is 0x1092, which gives 92 10 00 00 on a
// little-endian machine.
std::string U32Body(uint32_t v) {
    std::string s(4, '\0');
    std::memcpy(s.data(), &v, 4);
    return s;
}

TEST_F(MapLoginChainTest, RunsEveryStepInOrderAndHandsEachReplyToTheReceivers) {
    // The scripted body holds one running quest and the value 3; they show up below as one entry
    // in running and as the quest system value.
    server.Script().SetReply(0xD108, fixtures::RunningQuestBody(0, 1, 3, {{8, 0, 0}}));
    Start();
    ASSERT_TRUE(Pump([] { return g_bGameStarted != 0; }));

    const std::vector<uint16_t> order = {0xD101, 0xD109, 0xD102, 0xD102, 0xD102, 0xD102,
                                         0xD102, 0xD103, 0xD104, 0xD107, 0xD108, 0xD112,
                                         0xD10B, 0xD10C, 0xD10D, 0xD10F, 0xD111, 0xD10E};
    const auto sent = server.Wire().Received();
    // Comparing the ids first also guards the loop below: the item requests are then known to sit
    // at indexes 2 to 6, so i - 2 gives parts 0 to 4 and cannot wrap.
    ASSERT_EQ(server.RequestIds(), order);
    // Request bodies: the character id, the item part byte, a u32 0 for 0xD10F, otherwise empty.
    for (size_t i = 0; i < sent.size(); ++i) {
        std::string want;
        if (sent[i].id == 0xD101) want = U32Body(4242);
        if (sent[i].id == 0xD102) want = std::string(1, static_cast<char>(i - 2));
        if (sent[i].id == 0xD10F) want = U32Body(0);
        EXPECT_EQ(sent[i].body, want) << std::hex << sent[i].id;
    }

    ASSERT_EQ(recorder.characters.size(), 1u);
    EXPECT_EQ(recorder.characters[0].serialId, 4242u);
    EXPECT_STREQ(recorder.characters[0].name, "Walker");
    ASSERT_EQ(recorder.items.size(), 5u);
    // Each part brings one item built from its own number, so part 4 must yield type 0x10005 with
    // id 504. A swapped or repeated part would differ in its bytes.
    for (uint8_t part = 0; part < 5; ++part)
        EXPECT_EQ(recorder.items[part], GrItemBuilder(0x10001u + part, 500u + part).Bytes());
    EXPECT_EQ(GetMapLoginItemPart(), 4u);
    ASSERT_EQ(recorder.skills.size(), 1u);
    EXPECT_EQ(recorder.skills[0].skillId, 0x101);
    EXPECT_EQ(recorder.effects.size(), 1u);
    ASSERT_EQ(recorder.finished.size(), 1u);
    EXPECT_EQ(recorder.finished[0][0].questId, 7u);
    EXPECT_EQ(recorder.questValues, std::vector<uint32_t>{3});
    EXPECT_EQ(recorder.running.size(), 1u);
    ASSERT_EQ(recorder.guilds.size(), 1u);
    EXPECT_EQ(recorder.guilds[0].guildId, 77u);
    EXPECT_EQ(recorder.guilds[0].allianceId, 78u);
    EXPECT_STREQ(recorder.guilds[0].name, "Order");
    EXPECT_EQ(recorder.serverTimes, std::vector<uint32_t>{1000});
    EXPECT_EQ(recorder.starts.size(), 1u);
    EXPECT_EQ(disposer.m_bStartGameWait, 0);
    EXPECT_EQ(disposer.Current()->m_LocalId, HalixID2(0x30101, 4242));
    EXPECT_TRUE(screens.fails.empty());
    EXPECT_EQ(GetMapLoginWaitStep(), 0);
    // Past the end nothing more goes out.
    EXPECT_EQ(SendMapLoginStep(), 1);
}

// With feature 98 the start-game reply is followed by the guild skill points request, a u32 0 (without
// it the chain ends on 0xD10E: the test above).
TEST_F(MapLoginChainTest, StartGameAsksForTheGuildSkillPointsUnderItsFeature) {
    CFeatureSwitch& features = CFeatureSwitch::Instance();
    const std::string oldKey = features.GetVersionKey();
    // The feature is switched on for version 0 only, so the version key has to select that version
    // as well.
    features.SetFeatureForVersions(98, 1, {0});
    features.SetVersionKey(CFeatureSwitch::kVersionKeys[0]);
    Start();
    const bool sent = Pump([&] {
        // One copy of the list serves both the empty check and back(), since further requests may
        // arrive while the test is pumping.
        const std::vector<uint16_t> ids = server.RequestIds();
        return !ids.empty() && ids.back() == 0x160C;
    });
    // Restored before the assertion, because a failed ASSERT_TRUE returns at once and would leave
    // the feature on for later tests.
    features.SetFeatureForVersions(98, 0, {0});
    features.SetVersionKey(oldKey);
    ASSERT_TRUE(sent);
    EXPECT_NE(g_bGameStarted, 0);
    const auto received = server.Wire().Received();
    ASSERT_GE(received.size(), 2u);
    EXPECT_EQ(received[received.size() - 2].id, 0xD10E);
    EXPECT_EQ(received.back().body, U32Body(0));
}

TEST_F(MapLoginChainTest, AStalledStepReportsTheLoginFailureAfterFortySeconds) {
    // The clock is in place before Start, so the wait for 0xD103 is measured in manual time and
    // only Advance moves it.
    testsupport::ManualClock clock;
    server.SetSilent(0xD103);
    Start();
    ASSERT_TRUE(Pump([] { return GetMapLoginWaitStep() == 0xD103; }));
    clock.Advance(39.9);
    disposer.ReceivePackets(kGateFrameId);
    EXPECT_TRUE(screens.fails.empty());
    // Brings the wait to 40.1 s, just past the limit; at 39.9 s nothing was reported. The timeout
    // is noticed inside ReceivePackets, so each advance needs a call to it.
    clock.Advance(0.2);
    disposer.ReceivePackets(kGateFrameId);
    EXPECT_EQ(screens.fails, (std::vector<LoginFail>{{kMapLoginTimeoutProtocol, 0xD103}}));
    EXPECT_EQ(GetMapLoginItemPart(), 4u) << "the failure report's extra value";
    // The report clears the wait step, which is why another 100 s adds no second failure.
    EXPECT_EQ(GetMapLoginWaitStep(), 0);
    clock.Advance(100.0);
    disposer.ReceivePackets(kGateFrameId);
    EXPECT_EQ(screens.fails.size(), 1u);
}

TEST_F(MapLoginChainTest, AHeldReplyThatArrivesInTimeKeepsTheChainGoing) {
    testsupport::ManualClock clock;
    server.SetHeld(0xD104);
    Start();
    ASSERT_TRUE(Pump([] { return GetMapLoginWaitStep() == 0xD104; }));
    clock.Advance(30.0);
    // The client waits from the moment it sent; the server holds the request once it has read it.
    bool released = false;
    // Once the release has succeeded, the flag keeps a further call of the predicate from
    // releasing again. ReleaseHeld may fail at first, so it is retried while pumping.
    ASSERT_TRUE(Pump([&] { return released = released || server.ReleaseHeld(0xD104); }));
    // 30 s and 5 s make 35 s since the request, still under the 40 s limit.
    clock.Advance(5.0);
    ASSERT_TRUE(Pump([] { return g_bGameStarted != 0; }));
    EXPECT_TRUE(screens.fails.empty());
}

TEST_F(MapLoginChainTest, AFailedStepStopsTheChainAndReportsUnlessTheFeatureSilencesIt) {
    for (bool silenced : {false, true}) {
        SCOPED_TRACE(silenced);
        CFeatureSwitch& features = CFeatureSwitch::Instance();
        const std::string oldKey = features.GetVersionKey();
        features.SetFeatureForVersions(157, silenced ? 1 : 0, {0});
        features.SetVersionKey(CFeatureSwitch::kVersionKeys[0]);
        // Each turn gets its own server, whose skill list reply carries result 5; the fixture's
        // server is not used here. The chain and its state are reset too, as the second turn would
        // otherwise start where the first one stopped.
        FakeMapServer failing;
        failing.SetReply(0xD103, fixtures::SkillListBody(5, 0, {}));
        MapLoginChain::Reset();
        ResetMapLoginState();
        screens.fails.clear();
        const std::string address =
            std::string(testsupport::FakeGameServer::Host()) + ":" + std::to_string(failing.Port());
        CServerPacketManager::SetMessageCipherKey(kKey, sizeof(kKey) - 1);
        failing.Wire().SetCipherKey(std::string(kKey, sizeof(kKey) - 1));
        ASSERT_TRUE(disposer.ConnectServer(address.c_str(), true, failing.Port()));
        ASSERT_EQ(SendMapLoginStep(), 0);
        // Eight requests are the character, 0xD109, five item parts and 0xD103. The count alone is
        // reached while the last reply is still under way, so the wait step must be 0 as well.
        const bool settled =
            Pump([&] { return failing.RequestIds().size() >= 8 && GetMapLoginWaitStep() == 0; });
        // Gives a wrongly sent ninth request time to reach the server, so that the count of 8
        // below really shows the chain has stopped.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        disposer.ReceivePackets(kGateFrameId);
        features.SetFeatureForVersions(157, 0, {0});
        features.SetVersionKey(oldKey);
        ASSERT_TRUE(settled);
        EXPECT_EQ(failing.RequestIds().back(), 0xD103);
        EXPECT_EQ(failing.RequestIds().size(), 8u);
        if (silenced)
            EXPECT_TRUE(screens.fails.empty());
        else
            EXPECT_EQ(screens.fails, (std::vector<LoginFail>{{0xD103, 5}}));
        EXPECT_EQ(GetMapLoginItemPart(), 4u);
    }
}

}  // namespace map_login_chain_test
