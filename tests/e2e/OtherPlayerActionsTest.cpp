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

// The other player's body: its top row and how much of it shows.
struct Stance {
    int top = -1;
    size_t count = 0;
};

Stance StanceOf(const testsupport::WindowImage& image, uint32_t argb) {
    const ColourBlob body = FindShadedColour(image, argb, kBodyShade);
    return {body.count > 0 ? body.top : -1, body.count};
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
            const Stance was = StanceOf(m_Display->Capture(m_Window), other);
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            screen = m_Display->Capture(m_Window);
            standing = StanceOf(screen, other);
            return StatusPanelShows(screen) && standing.count > 100u && was.count > 100u &&
                   was.top == standing.top &&
                   std::abs(static_cast<long>(was.count) - static_cast<long>(standing.count)) < 20;
        },
        30000))
        << m_Client->Log();
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/395-other-player-standing.png"));

    // Its bow comes as the server's social motion broadcast: the body sinks, holds and comes back up.
    gate.World().BowAsPartner();
    Stance bowing;
    const bool bowed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            bowing = StanceOf(screen, other);
            return bowing.count > 0u && bowing.top >= standing.top + 8;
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
    const size_t before = StanceOf(screen, other).count;
    m_Display->Click(m_Window, menu.first + Menu::kWidth / 2, menu.second + 3 * Menu::kEntryHeight + 9);
    Stance near;
    const bool followed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            near = StanceOf(screen, other);
            return ExactCorner(screen, testsupport::InteractionColours::kMenuEntry, 5000).first < 0 &&
                   near.count > before * 2;
        },
        15000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/398-following.png"));
    EXPECT_TRUE(followed) << near.count << " pixels of the other player, " << before << " before\n"
                          << m_Client->Log();
}

}  // namespace
}  // namespace otherplayer
}  // namespace e2e
