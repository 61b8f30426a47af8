// The requests the owners mark as sent: each goes out through its catalogue writer and a real socket,
// and the wiring check fails on a sent request whose writer is a placeholder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "core/CMessageToken.h"
#include "core/CVariableManagerClass.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/CServerPacketManager.h"
#include "net/messages/KeepAliveMessage.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CharacterWindowWiring.h"
#include "shell/CompositionRoot.h"
#include "shell/MsgBoxAnswerWiring.h"
#include "shell/WiringCheck.h"
#include "support/FakeGameServer.h"

namespace {

// What the composition root's installations mark.
void MarkEveryOwner() {
    ResetMessageFunctions();
    RegisterAllProtocols();
    InstallMessageReaders();
    InstallMsgBoxAnswers();
    InstallCharacterWindowWiring();
    InstallHudWiring();
}

TEST(SentRequests, EveryMarkedRequestReachesTheServerThroughItsWriter) {
    CServerPacketManager::ResetMessageCipher();
    CVariableManagerClass variables;
    CVariableManagerClass* previous = CVariableManagerClass::GetInstance();
    CVariableManagerClass::SetInstance(&variables);
    // The dispatcher first: the registration puts the catalogue's functions into its protocols.
    CProtocolDataPool pool{300, 50};
    CDisposer disposer{0};
    MarkEveryOwner();
    // The map login chain's requests write the login state, not their payload: the map login tests send
    // them through this same path with a real state.
    std::vector<SentMessage> sent = SentMessages();
    std::erase_if(sent, [](const SentMessage& m) { return (m.id >> 8) == 0xD1; });
    ASSERT_FALSE(sent.empty());
    testsupport::FakeGameServer server;
    ASSERT_TRUE(disposer.ConnectServer(server.Address().c_str(), true, server.Port()) &&
                server.WaitForClients(1));
    // The keep-alive goes out once the server has given its sequence.
    CMessageToken token;
    SetKeepAliveToken(&token);
    SeedKeepAlive(7, 1);
    // Zeros are a body of the right size for every copy writer.
    const std::vector<uint8_t> zeros(4096, 0);
    std::vector<uint16_t> refused;
    for (const SentMessage& message : sent)
        if (disposer.SendProtocol(message.id, zeros.data()) != 0) refused.push_back(message.id);
    SetKeepAliveToken(nullptr);
    EXPECT_TRUE(refused.empty()) << "first refused: 0x" << std::hex << (refused.empty() ? 0 : refused[0]);
    disposer.ReceivePackets(3);
    server.WaitForMessages(sent.size() - refused.size());
    std::set<uint16_t> arrived;
    for (const testsupport::FakeMessage& message : server.Received()) arrived.insert(message.id);
    for (const SentMessage& message : sent)
        EXPECT_TRUE(arrived.count(message.id)) << std::hex << "0x" << message.id << " of " << message.owner;
    ResetMessageFunctions();
    CVariableManagerClass::SetInstance(previous);
}

TEST(SentRequests, ASentRequestOnAPlaceholderWriterFailsTheWiringCheck) {
    MarkEveryOwner();
    EXPECT_TRUE(BuildWiringReport().sentWithoutWriter.empty());
    // 0x181F is only ever read.
    const uint16_t planted[] = {0x181F};
    MarkSentMessages("a test", planted);
    const WiringReport report = BuildWiringReport();
    UnmarkSentMessages(planted);
    ASSERT_EQ(report.sentWithoutWriter.size(), 1u);
    EXPECT_EQ(report.sentWithoutWriter[0], "message 0x181F sent by a test: no writer");
    EXPECT_FALSE(report.Passes());
    const std::string text = FormatWiringReport(report);
    EXPECT_NE(text.find("SENT WITHOUT A REAL WRITER: message 0x181F"), std::string::npos);
    EXPECT_NE(text.find("wiring: FAILED"), std::string::npos);
    ResetMessageFunctions();
}

}  // namespace
