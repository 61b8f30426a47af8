// The real client shows the sample's siege castle when the map server opens it: the keep, its closed door
// and the tower built at its slot appear ahead of the character (each by its block's colour, the door's
// look chosen by its status); the door's next status opens it, and the destroyed status takes it away
// while the keep stands.
#include <chrono>
#include <cstdint>
#include <thread>

#include "e2e/EndToEndSupport.h"
#include "support/SampleSiege.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using Siege = testsupport::SampleSiege;

// Pixels of any lit shade of the colour where the castle stands (below the status panel, above the chat
// window). The pink house to the right stays out: the wanderer's name and speech pass over it.
size_t SiegeShadesOf(const testsupport::WindowImage& image, uint32_t argb) {
    const Area scene{260, 70, 660, 550};
    return PixelsIn(image, scene, [&](size_t at) { return IsShadeOf(&image.rgba[at], argb, 0.3f); });
}

// A building's colour shows: well above what the scene held of it before the castle opened.
struct SiegeColours {
    uint32_t keep, door, open, tower;
};
constexpr SiegeColours kSiegeColours = {Siege::kKeepColour, Siege::kDoorClosedColour, Siege::kDoorOpenColour,
                                        Siege::kTowerColour};
constexpr size_t kSiegeBuildingPixels = 150;
// How many pixels of each colour a screen shows.
struct SiegeCounts {
    size_t keep, door, open, tower;
};

TEST_F(EndToEnd, TheOpenedSiegeCastleAppearsItsDoorOpensAndBreaks) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitForWorld(screen)) << m_Client->Log();
    WaitForFrames(50);
    screen = m_Display->Capture(m_Window);
    const SiegeCounts before = {
        SiegeShadesOf(screen, kSiegeColours.keep), SiegeShadesOf(screen, kSiegeColours.door),
        SiegeShadesOf(screen, kSiegeColours.open), SiegeShadesOf(screen, kSiegeColours.tower)};
    auto shows = [&](uint32_t argb, size_t baseline) {
        return SiegeShadesOf(screen, argb) > baseline + kSiegeBuildingPixels;
    };
    auto gone = [&](uint32_t argb, size_t baseline) { return SiegeShadesOf(screen, argb) < baseline + 30; };

    gate.World().OpenSiegeCastle();
    gate.World().SetSiegeBuildingStatus(Siege::kTower, Siege::kTowerId, Siege::kBuilt);
    const bool appeared = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return shows(kSiegeColours.keep, before.keep) && shows(kSiegeColours.door, before.door) &&
                   shows(kSiegeColours.tower, before.tower);
        },
        20000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/230-siege-castle.png"));
    ASSERT_TRUE(appeared) << "keep " << SiegeShadesOf(screen, kSiegeColours.keep) << " (" << before.keep
                          << "), door " << SiegeShadesOf(screen, kSiegeColours.door) << " (" << before.door
                          << "), tower " << SiegeShadesOf(screen, kSiegeColours.tower) << " (" << before.tower
                          << ")\n"
                          << m_Client->Log();
    // The keep's and tower's edges share a few of the open door's shades: shut means not showing as open.
    EXPECT_FALSE(shows(kSiegeColours.open, before.open)) << "the door is shut";

    gate.World().SetSiegeBuildingStatus(Siege::kDoor, Siege::kDoorId, Siege::kDoorOpen);
    const bool opened = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return shows(kSiegeColours.open, before.open) && gone(kSiegeColours.door, before.door);
        },
        15000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/231-siege-door-open.png"));
    ASSERT_TRUE(opened) << m_Client->Log();

    gate.World().SetSiegeBuildingStatus(Siege::kDoor, Siege::kDoorId, Siege::kDestroyed);
    const bool broken = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return gone(kSiegeColours.open, before.open) && gone(kSiegeColours.door, before.door);
        },
        15000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/232-siege-door-broken.png"));
    ASSERT_TRUE(broken) << m_Client->Log();
    EXPECT_TRUE(shows(kSiegeColours.keep, before.keep)) << "the keep stands without its door";
    EXPECT_TRUE(shows(kSiegeColours.tower, before.tower));

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
