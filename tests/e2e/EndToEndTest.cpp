// The real client against the runnable sample, on the X display the tests run under.
#include "e2e/EndToEndSupport.h"

namespace e2e {
namespace {

TEST_F(EndToEnd, TheClientStartsAgainstTheSampleAndClosesCleanly) {
    testsupport::WindowImage first = m_Display->Capture(m_Window);
    EXPECT_EQ(first.width, 1024);
    EXPECT_EQ(first.height, 768);
    EXPECT_TRUE(first.SavePng(ScreenFolder() + "/01-start.png"));

    m_Display->RequestClose(m_Window);
    EXPECT_EQ(m_Client->WaitForExit(60000), 0) << m_Client->Log();
    const std::string log = m_Client->Log();
    EXPECT_NE(log.find("start-up: "), std::string::npos) << log;
}

// Types an account and password, the one-time code, picks the recommended server and sees the Gate
// frame log in to that server's gate.
TEST_F(EndToEnd, LoginThroughTheCodeAndTheServerListToTheGate) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
