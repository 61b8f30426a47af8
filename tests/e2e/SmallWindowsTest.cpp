// The real client's small HUD windows: the watch stands at the top right from the start and shows the
// server's clock once it arrives; the level-up (0x180A) puts the level-up notice above the chat; the chat's
// "?" button opens the key help in the middle of the screen.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "e2e/EndToEndSupport.h"
#include "support/FakeGateServer.h"
#include "support/FrontEndLayouts.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using Colours = testsupport::FrontEndColours;

// On the 1024 x 768 screen: the watch's layout place; the notice at x 20, 35 above the docked system chat's
// top (else the chat's), so in the strip left of the world above the chat tabs; the key help centred
// (360 x 260); the chat's "?" button at (4, 158) in the chat, whose top is 768 - 40 - 180.
constexpr Area kWatch{800, 40, 1000, 64};
constexpr Area kLevelUp{0, 60, 200, 540};
constexpr Area kKeyHelp{332, 254, 692, 514};
constexpr int kHelpButtonX = 13;
constexpr int kHelpButtonY = 548 + 158 + 8;

TEST_F(EndToEnd, TheWatchShowsTheServersClockALevelUpShowsItsNoticeAndTheChatOpensTheKeyHelp) {
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return StatusPanelShows(screen);
        },
        30000))
        << m_Client->Log();
    EXPECT_LT(CountColourIn(screen, Colours::kButton, kLevelUp), 100u);

    // 2026-12-14 03:00 UTC, then level 2.
    gate.World().TellTimeAndLevelUp(1797217200u, 2);
    const bool shown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Colours::kButton, kLevelUp) > 2000u &&
                   TextPixelsIn(screen, kWatch) > 0u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/140-watch-and-level-up.png"));
    ASSERT_TRUE(shown) << m_Client->Log();

    m_Display->Click(m_Window, kHelpButtonX, kHelpButtonY);
    const bool help = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Colours::kButton, kKeyHelp) > 5000u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/141-key-help.png"));
    EXPECT_TRUE(help) << m_Client->Log();
}

}  // namespace
}  // namespace e2e
