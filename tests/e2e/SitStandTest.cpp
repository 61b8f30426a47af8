// The real client sits down and stands up with the sit key: the request goes to the map server, whose
// broadcast of the sitting turns the next press into the stand-up request.
#include <chrono>
#include <thread>

#include "e2e/EndToEndSupport.h"
#include "support/FakeGateServer.h"

namespace e2e {
namespace {

TEST_F(EndToEnd, TheSitKeySitsDownAndStandsUp) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    ASSERT_TRUE(WaitForWorld()) << m_Client->Log();
    WaitForFrames(34);

    m_Display->PressKey("z");
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1802); }, 5000)) << m_Client->Log();
    EXPECT_FALSE(GateReceived(gate, 0x1804));
    // Seated once the sitting down has played; the same key now stands up.
    WaitForFrames(84);
    m_Display->PressKey("z");
    EXPECT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x1804); }, 5000)) << m_Client->Log();
    EXPECT_EQ(GateBodies(gate, 0x1802).size(), 1u);
}

}  // namespace
}  // namespace e2e
