// The real client from the character selection into the world: the scripted gate plays the whole map
// login chain, the game frame takes over and keeps the connection alive.
#include <vector>

#include "e2e/EndToEndSupport.h"

namespace e2e {
namespace {

std::vector<uint16_t> GateChainIds(testsupport::FakeGateServer& gate) {
    std::vector<uint16_t> ids;
    for (const auto& message : gate.Wire().Received())
        if ((message.id & 0xFF00) == 0xD100) ids.push_back(message.id);
    return ids;
}

size_t GateKeepAlives(testsupport::FakeGateServer& gate) {
    size_t count = 0;
    for (const auto& message : gate.Wire().Received()) count += message.id == 0x8004 ? 1 : 0;
    return count;
}

TEST_F(EndToEnd, SelectionThroughTheMapLoginChainIntoTheWorld) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);

    // Every step of the chain, in order, each sent once its predecessor was answered.
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0xD10E); }, 30000)) << m_Client->Log();
    const std::vector<uint16_t> chain = {0xD101, 0xD109, 0xD102, 0xD102, 0xD102, 0xD102,
                                         0xD102, 0xD103, 0xD104, 0xD107, 0xD108, 0xD112,
                                         0xD10B, 0xD10C, 0xD10D, 0xD10F, 0xD111, 0xD10E};
    EXPECT_EQ(GateChainIds(gate), chain);

    // In the world: the game frame's keep-alive starts.
    ASSERT_TRUE(WaitUntil([&] { return GateKeepAlives(gate) >= 1; }, 20000)) << m_Client->Log();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    testsupport::WindowImage screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/10-world.png"));
    // The game frame is current: the selection panel and the loading window are gone.
    EXPECT_EQ(CountColour(screen, 0xFF304878), 0u);
    EXPECT_EQ(CountColour(screen, 0xFF6080B0), 0u);

    // About one every 1.5 s; a loaded machine draws fewer frames, never more keep-alives.
    const size_t before = GateKeepAlives(gate);
    std::this_thread::sleep_for(std::chrono::seconds(6));
    const size_t sent = GateKeepAlives(gate) - before;
    EXPECT_GE(sent, 2u);
    EXPECT_LE(sent, 5u);

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
