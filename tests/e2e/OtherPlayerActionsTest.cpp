// The sample's other player seen by the real client: it bows (the server's social motion broadcast), it
// steals (the server tells everybody near of its steal effect: it holds the use pose until the effect
// ends), the player menu's follow entry walks the character after it, and its class change shows its effect.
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
    const ColourBlob body = FindPlayerBody(image, argb, kBodyShade, 101);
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

    // Its steal: while the effect lasts it crouches in the use pose where it stands, and holds it.
    gate.World().StealAsPartner();
    Stance stealing;
    const auto crouched = [&](const Stance& s) {
        return s.count > 0u && s.top >= standing.top + 8 && std::abs(s.left - standing.left) <= 2;
    };
    const bool stole = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            stealing = StanceOf(screen, other);
            return crouched(stealing);
        },
        15000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/396b-a-bystander-sees-a-steal.png"));
    ASSERT_TRUE(stole) << "top " << stealing.top << " standing at " << standing.top << "\n"
                       << m_Client->Log();
    // Still crouched twenty frames later: a pose held while the effect lasts, not a motion played once.
    WaitForFrames(20);
    const Stance held = StanceOf(m_Display->Capture(m_Window), other);
    EXPECT_TRUE(crouched(held)) << "top " << held.top << " standing at " << standing.top;
    gate.World().EndPartnersSteal();
    const bool stoodUp = WaitUntil(
        [&] {
            const Stance now = StanceOf(m_Display->Capture(m_Window), other);
            return now.count > 0u && std::abs(now.top - standing.top) <= 2;
        },
        10000);
    EXPECT_TRUE(stoodUp) << m_Client->Log();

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

// The sample's class-change effect is the death effect's: green motes of their own pure green.
size_t MotesNear(const testsupport::WindowImage& image, const Stance& body) {
    const Area near{body.left - 120, body.top - 160, body.right + 120, body.top + body.height + 60};
    return PixelsIn(image, near, [&](size_t i) {
        const uint8_t* p = &image.rgba[i];
        return p[1] > 200 && p[0] < 60 && p[2] < 60;
    });
}

// The server tells of the other player's new class (0x180C): the client files it under its new key and it
// shows the class-change effect where it stands.
TEST_F(EndToEnd, AClassChangeOfTheOtherPlayerShowsItsEffectOnIt) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    gate.World().HoldScene();
    gate.World().ParkPartner();
    const uint32_t other = testsupport::FindSampleLook(WorldScript::kPlayerType)->argb;
    testsupport::WindowImage screen;
    // Parked: the body stands at the same place over three captures 20 frames apart.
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
    // Its guild tag above it is written in a green of the same kind: what shows before counts for nothing.
    const size_t quiet = MotesNear(screen, standing);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/393-before-the-class-change.png"));

    gate.World().ChangePartnerClass();
    size_t motes = 0;
    const bool shown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            motes = MotesNear(screen, standing);
            return motes > quiet + 8u;
        },
        15000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/394-class-change-effect.png"));
    EXPECT_TRUE(shown) << motes << " mote pixels at the other player, " << quiet << " before\n"
                       << m_Client->Log();
    EXPECT_GT(StanceOf(screen, other).count, 100u) << "still standing there";
}

}  // namespace
}  // namespace otherplayer
}  // namespace e2e
