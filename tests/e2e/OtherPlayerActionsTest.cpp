// The sample's other player seen by the real client: it bows (the server's social motion broadcast), and
// the player menu's follow entry walks the character after it.
#include <chrono>
#include <cstdlib>
#include <thread>
#include <utility>

#include "e2e/EndToEndSupport.h"
#include "e2e/PlayerMenuSupport.h"
#include "support/FakeGateServer.h"
#include "support/InteractionLayouts.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"

namespace e2e {
namespace otherplayer {
namespace {

using testsupport::WorldScript;
using Menu = testsupport::PlayerMenuGeometry;

// The other player's body: its top row, its height and how much of it shows.
struct Stance {
    int top = -1, left = -1, right = -1, height = 0;
    size_t count = 0;
};

Stance StanceOf(const testsupport::WindowImage& image, uint32_t argb) {
    const ColourBlob body = FindShadedColour(image, argb, kBodyShade);
    if (body.count == 0) return {};
    return {body.top, body.left, body.right, body.bottom - body.top, body.count};
}

// Standing clear of the character, which stands in the middle of the screen.
bool ClearOfTheCharacter(const Stance& s) {
    return s.count > 100u && (s.left > 570 || s.right < 454);
}

TEST_F(EndToEnd, TheOtherPlayerBowsAndThePlayerMenuFollowsIt) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    gate.World().HoldScene();
    gate.World().ParkPartner();
    const uint32_t other = testsupport::FindSampleLook(WorldScript::kPlayerType)->argb;

    // The other player stands still at the far corner of its round.
    testsupport::WindowImage screen;
    Stance standing;
    ASSERT_TRUE(WaitUntil(
        [&] {
            const Stance first = StanceOf(m_Display->Capture(m_Window), other);
            WaitForFrames(20);
            const Stance second = StanceOf(m_Display->Capture(m_Window), other);
            WaitForFrames(20);
            screen = m_Display->Capture(m_Window);
            standing = StanceOf(screen, other);
            return StatusPanelShows(screen) && ClearOfTheCharacter(standing) && first.top == standing.top &&
                   second.top == standing.top && first.left == standing.left && second.left == standing.left;
        },
        40000))
        << m_Client->Log();
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/395-other-player-standing.png"));

    // Its bow comes as the server's social motion broadcast: the body sinks, holds and comes back up.
    gate.World().BowAsPartner();
    Stance bowing;
    const bool bowed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            bowing = StanceOf(screen, other);
            return bowing.count > 0u && bowing.top >= standing.top + 8 &&
                   std::abs(bowing.left - standing.left) <= 2;
        },
        15000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/396-other-player-bows.png"));
    ASSERT_TRUE(bowed) << "top " << bowing.top << " standing at " << standing.top << "\n" << m_Client->Log();
    const bool upAgain = WaitUntil(
        [&] {
            const Stance now = StanceOf(m_Display->Capture(m_Window), other);
            return now.count > 0u && std::abs(now.top - standing.top) <= 2;
        },
        10000);
    EXPECT_TRUE(upAgain) << m_Client->Log();

    // The player menu's follow entry: the character walks up to the other player, which grows on the screen.
    std::pair<int, int> menu, pointer;
    const bool menuShown = OpenPlayerMenuOn(
        *m_Display, m_Window, other, testsupport::InteractionColours::kMenuEntry, screen, menu, pointer);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/397-player-menu.png"));
    ASSERT_TRUE(menuShown) << m_Client->Log();
    const int before = StanceOf(screen, other).height;
    m_Display->Click(m_Window, menu.first + Menu::kWidth / 2, menu.second + 3 * Menu::kEntryHeight + 9);
    Stance near;
    const bool followed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            near = StanceOf(screen, other);
            return ExactCorner(screen, testsupport::InteractionColours::kMenuEntry, 5000).first < 0 &&
                   near.height * 20 > before * 23;
        },
        15000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/398-following.png"));
    EXPECT_TRUE(followed) << "the other player " << near.height << " pixels high, " << before << " before\n"
                          << m_Client->Log();
}

}  // namespace
}  // namespace otherplayer
}  // namespace e2e
