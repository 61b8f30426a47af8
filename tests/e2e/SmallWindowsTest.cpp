// The real client's small HUD windows: the watch stands at the top right from the start and shows the
// server's clock once it arrives; the level-up (0x180A) puts the level-up notice above the chat; the chat's
// "?" button opens the key help in the middle of the screen; the costume page opens the costume preview.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "e2e/EndToEndSupport.h"
#include "support/CharacterWindowLayouts.h"
#include "support/FakeGateServer.h"
#include "support/FrontEndLayouts.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using FrontColours = testsupport::FrontEndColours;

// On the 1024 x 768 screen: the watch's layout place; the notice at x 20, 35 above the docked system chat's
// top (else the chat's), so in the strip left of the world above the chat tabs; the key help centred
// (360 x 260); the chat's "?" button at (4, 158) in the chat, whose top is 768 - 40 - 180.
constexpr Area kWatch{800, 40, 1000, 64};
constexpr Area kLevelUp{0, 60, 200, 540};
constexpr Area kKeyHelp{332, 254, 692, 514};
// The costume preview's picture box (its layout at (600, 120), the box at (8, 24), 256 x 256) and the
// snapshot target's clear colour.
constexpr Area kPreviewPicture{608, 144, 864, 400};
constexpr uint32_t kSnapshotClear = 0xFF0E1922;
using Character = testsupport::CharacterWindowGeometry;
constexpr int kHelpButtonX = 13;
constexpr int kHelpButtonY = 548 + 158 + 8;

TEST_F(EndToEnd, TheWatchLevelUpNoticeKeyHelpAndCostumePreviewShow) {
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitForWorld(screen)) << m_Client->Log();
    EXPECT_LT(CountColourIn(screen, FrontColours::kButton, kLevelUp), 100u);

    // 2026-12-14 03:00 UTC, then level 2.
    gate.World().TellTimeAndLevelUp(1797217200u, 2);
    const bool shown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, FrontColours::kButton, kLevelUp) > 2000u &&
                   TextPixelsIn(screen, kWatch) > 0u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/140-watch-and-level-up.png"));
    ASSERT_TRUE(shown) << m_Client->Log();

    m_Display->Click(m_Window, kHelpButtonX, kHelpButtonY);
    const bool help = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, FrontColours::kButton, kKeyHelp) > 5000u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/141-key-help.png"));
    EXPECT_TRUE(help) << m_Client->Log();

    // The character window's costume page opens the costume preview, whose picture box shows the player's
    // copy rendered into the snapshot target: the target's clear colour around the model.
    m_Display->Click(m_Window, kKeyHelp.left + 342 + 9, kKeyHelp.top + 9);
    m_Display->PressKey("c");
    const Area status{Character::kLeft, Character::kTop, Character::kLeft + Character::kWidth,
                      Character::kTop + Character::kStatusHeight};
    EXPECT_TRUE(WaitUntil(
        [&] {
            return CountColourIn(m_Display->Capture(m_Window), testsupport::CharacterWindowColours::kPanel,
                                 status) > 20000u;
        },
        5000));
    m_Display->Click(m_Window, Character::kLeft + 6 + 62 + 30, Character::kTop + 312 + 10);
    WaitForFrames(17);
    m_Display->Click(m_Window, Character::kLeft + 208, Character::kTop + Character::kAnchorY + 70);
    const bool previewed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            const size_t clear = CountColourIn(screen, kSnapshotClear, kPreviewPicture);
            const size_t all = static_cast<size_t>(kPreviewPicture.right - kPreviewPicture.left) *
                               static_cast<size_t>(kPreviewPicture.bottom - kPreviewPicture.top);
            return clear > 20000u && all - clear > 2000u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/142-costume-preview.png"));
    EXPECT_TRUE(previewed) << m_Client->Log();
}

}  // namespace
}  // namespace e2e
