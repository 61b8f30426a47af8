/*
 * Runs the gate login from connection to character list between the real disposer and a fake gate
 * server. A test connects and sends 0x2001, then pumps incoming packets until a character slot
 * fills or an error box appears; the login, adapter address and list request follow from what
 * arrives. Results are checked at both ends: the messages the server recorded, and the client's
 * slots, server id and recorded boxes. Login state, hooks, cipher and variable manager are shared
 * by the whole process, so the fixture sets them up for each test and restores or resets them
 * afterwards.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "NetTestUtil.h"
#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/LoginState.h"
#include "fixtures/GateMessageBuilders.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/CServerPacketManager.h"
#include "net/LoginValues.h"
#include "net/NetMessageBoxes.h"
#include "net/messages/GateMessageHooks.h"
#include "net/messages/ProtocolCatalogue.h"
#include "platform/crypto/LibCrypto.h"
#include "platform/net/AdapterInfo.h"
#include "support/FakeGateServer.h"
#include "support/SampleWorld.h"
#include "support/TempDir.h"

namespace {

using testsupport::FakeGateServer;

// The gate registers this ticket and the client gets it as its session key. A test that wants a
// refusal changes just the client's copy.
const std::string kGateTicket = "A1B2C3D4E5F60718293A4B5C6D7E8F90-XY";
// Fills its 172-byte field without a terminator: the key is the whole field.
const std::string kGateKeyText = std::string(100, 'k') + std::string(72, 'q');

class GateLoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Messages after the key exchange are enciphered, so without the library the login could
        // not get past its first step.
        if (!crypto::Available()) GTEST_SKIP() << "libcrypto.so.3 is not available";
        previous = CVariableManagerClass::GetInstance();
        CVariableManagerClass::SetInstance(&variables);
        savedLogin = g_LoginState;
        savedHooks = GetGateMessageHooks();
        NetMessageBoxes::Recorder().Reset();
        // The cipher is static state. A key left by an earlier test would affect the opening
        // message, which has to go out before the new key is known.
        CServerPacketManager::ResetMessageCipher();
        // Tests wait for a slot's present flag, and a slot still filled by an earlier test would
        // end that wait at once.
        ClearGateCharacterSlots();
        // The exact total of registered protocols, so adding or removing one means changing this
        // number. It runs before each test and must give the same total when repeated.
        ASSERT_EQ(RegisterAllProtocols(), 712);

        g_LoginState.accountNumber = 7001;
        g_LoginState.sessionKey = kGateTicket;
        g_LoginState.groupNumber = 1;
        g_LoginState.serverNumber = 2;
        g_LoginState.accountId = "tester";
        g_LoginState.nationCode = "KR";
        GetGateMessageHooks() = GateMessageHooks();
        // Only the gate frame's id: the frame itself is the neighbour left out.
        GetGateMessageHooks().currentFrameId = [] { return kGateFrameId; };

        gate.AddTicket(7001, kGateTicket);
        gate.SetServerId(9);
        // Entry 2, for example, has id 102, name "Hero2", level 30 and one item of type 0x40002,
        // which the client is expected to put into equipment[3].
        std::vector<fixtures::CharacterEntryFields> characters(4);
        for (size_t i = 0; i < characters.size(); ++i) {
            characters[i].id = static_cast<uint32_t>(100 + i);
            characters[i].name = "Hero" + std::to_string(i);
            characters[i].level = static_cast<uint16_t>(10 * (i + 1));
            characters[i].equipment = {{0x40000u + static_cast<uint32_t>(i), 5, 3}};
        }
        gate.SetCharacters(characters);
    }
    void TearDown() override {
        g_LoginState = savedLogin;
        GetGateMessageHooks() = savedHooks;
        // The key exchange test passes a pointer to its own local vector, so the override has to
        // be gone before another test asks for the adapters.
        platformnet::SetAdaptersForTesting(nullptr);
        CServerPacketManager::ResetMessageCipher();
        CVariableManagerClass::SetInstance(previous);
    }

    // Uses the fixture's gate unless another is given. An ASSERT that fails in here leaves just
    // this helper; the test body goes on to its own checks.
    void ConnectAndStart(FakeGateServer* to = nullptr) {
        const uint16_t port = (to ? to : &gate)->Port();
        std::string address = std::string(testsupport::FakeGameServer::Host()) + ":" + std::to_string(port);
        ASSERT_TRUE(disposer.ConnectServer(address.c_str(), true, port));
        ASSERT_EQ(disposer.SendProtocol(0x2001, nullptr), 0);
    }

    // The result tells whether done was met, so callers assert on it before they read slots or
    // boxes.
    template <typename Done>
    bool PumpGate(Done done) {
        return nettest::PumpDisposer(disposer, kGateFrameId, done);
    }

    CVariableManagerClass variables;
    CVariableManagerClass* previous = nullptr;
    LoginState savedLogin;
    GateMessageHooks savedHooks;
    // Members are destroyed in reverse order: the disposer goes first, then the pool, and the
    // server it talked to after both.
    FakeGateServer gate{kGateKeyText};
    CProtocolDataPool pool{300, 50};
    CDisposer disposer{0};
};

TEST_F(GateLoginTest, KeyExchangeLoginAdapterAddressAndCharacterList) {
    CFeatureSwitch& features = CFeatureSwitch::Instance();
    std::string oldKey = features.GetVersionKey();
    // Feature 152 decides whether the adapter address is sent. It is turned on for version key 0,
    // which then has to be made the current key to take effect.
    features.SetFeatureForVersions(152, 1, {0});
    features.SetVersionKey(CFeatureSwitch::kVersionKeys[0]);
    const std::vector<platformnet::AdapterInfo> adapters{{"eth0", {0x02, 0x11, 0x22, 0x33, 0x44, 0x55}}};
    platformnet::SetAdaptersForTesting(&adapters);

    ConnectAndStart();
    // Slot 3 is the last of the four characters, so once it is present the earlier ones can be
    // compared too.
    bool listed = PumpGate([] { return GetGateCharacterSlots()[3].present != 0; });
    // The switches are put back before the assertion, because a failing ASSERT_TRUE returns at
    // once and would leave the feature on for later tests.
    features.SetFeatureForVersions(152, 0, {0});
    features.SetVersionKey(oldKey);
    ASSERT_TRUE(listed);

    auto sent = gate.Wire().Received();
    ASSERT_EQ(sent.size(), 4u);
    EXPECT_EQ(sent[0], (testsupport::FakeMessage{0x2001, ""}));
    // Enciphered on the wire from here on; the server read them with the key's MD5.
    EXPECT_EQ(sent[1].id, 0xE001);
    EXPECT_EQ(sent[1].body, fixtures::GateLoginBody({7001, kGateTicket, 1, 2, "tester", "KR"}));
    // The six address bytes travel raw, and they go out before the list request 0xE002.
    EXPECT_EQ(sent[2], (testsupport::FakeMessage{0xE003, "\x02\x11\x22\x33\x44\x55"}));
    EXPECT_EQ(sent[3], (testsupport::FakeMessage{0xE002, ""}));
    EXPECT_EQ(g_GateServerId, 9);
    for (int i = 0; i < 4; ++i) {
        const GateCharacterSlot& s = GetGateCharacterSlots()[i];
        EXPECT_EQ(s.id, static_cast<uint32_t>(100 + i));
        EXPECT_EQ(std::string(s.name), "Hero" + std::to_string(i));
        EXPECT_EQ(s.level, 10 * (i + 1));
        EXPECT_EQ(s.equipment[3].type, 0x40000u + static_cast<uint32_t>(i));
    }
    EXPECT_TRUE(NetMessageBoxes::Recorder().Boxes().empty());
}

TEST_F(GateLoginTest, WithoutTheAdapterFeatureTheListFollowsTheLogin) {
    ConnectAndStart();
    ASSERT_TRUE(PumpGate([] { return GetGateCharacterSlots()[0].present != 0; }));
    auto sent = gate.Wire().Received();
    // The same exchange without 0xE003: the opening message, the login, then the list request in
    // third place.
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[2].id, 0xE002);
    std::string address;
    EXPECT_FALSE(gate.ReceivedAdapterAddress(&address));
}

TEST_F(GateLoginTest, RefusedTicketShowsTheGateErrorBoxAndAsksForNoList) {
    g_LoginState.sessionKey = "not-the-ticket";
    ConnectAndStart();
    ASSERT_TRUE(PumpGate([] { return !NetMessageBoxes::Recorder().Boxes().empty(); }));
    // The box id is the refusal code OR-ed into 3000. The lowest three bits of 3000 are clear, so
    // codes up to 7 simply add: a code of 1 would give 3001.
    EXPECT_EQ(NetMessageBoxes::Recorder().Boxes()[0].key,
              HalixID2(0x10000, 3000 | FakeGateServer::kWrongTicket));
    // A message that must not be sent gives no condition to wait for. The pause and one more
    // receive give a late list request its chance before the two expected messages are counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    disposer.ReceivePackets(kGateFrameId);
    EXPECT_EQ(gate.Wire().Received().size(), 2u);
    EXPECT_EQ(GetGateCharacterSlots()[0].present, 0);
}

TEST_F(GateLoginTest, TheSampleGatesLogInTheSampleAccount) {
    testsupport::TempDir folder;
    testsupport::SampleWorld world(folder.Path());
    ASSERT_EQ(world.GateCount(), 2u);
    g_LoginState.accountNumber = testsupport::SampleAccount::kAccountNumber;
    // The login server's helper derives the session key from the account number, so the sample
    // gate accepts it without a login exchange first.
    g_LoginState.sessionKey =
        testsupport::ScriptedLoginServer::SessionKey(testsupport::SampleAccount::kAccountNumber);
    // The second of the two sample gates, which is why the server id checked at the end is 2.
    ConnectAndStart(&world.Gate(1));
    ASSERT_TRUE(PumpGate([] { return GetGateCharacterSlots()[3].present != 0; }));
    const char* const names[kGateCharacterSlots] = {"Aldric", "Brynn", "Cedric", "Dagny"};
    for (int i = 0; i < kGateCharacterSlots; ++i) EXPECT_STREQ(GetGateCharacterSlots()[i].name, names[i]);
    EXPECT_EQ(g_GateServerId, 2);
}

}  // namespace
