// The real client in the world, driven with the mouse: a click on the grass walks the character there
// (its position reports reach the map server); a click on the boar selects it, a second one sends the
// character after it, and its attack requests come back as blows until the boar dies and is taken away.
// The wheel zooms the camera and a drag with the right button turns it.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/FrontEndLayouts.h"
#include "support/MapLoginScript.h"
#include "support/SampleEffects.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

// The character's last position report (0x1207): its position and where it is heading.
struct MoveReport {
    bool seen = false;
    float position[3] = {};
    float target[3] = {};
};

MoveReport LastMoveReport(testsupport::FakeGateServer& gate) {
    MoveReport report;
    const std::string body = GateBody(gate, 0x1207);
    if (body.size() < 28) return report;
    ByteReader r(body);
    r.U32();
    for (float& v : report.position) v = r.F32();
    for (float& v : report.target) v = r.F32();
    report.seen = true;
    return report;
}

float FlatDistance(const float* a, const float* b) {
    return std::hypot(a[0] - b[0], a[2] - b[2]);
}

size_t Differing(const testsupport::WindowImage& a, const testsupport::WindowImage& b) {
    if (a.width != b.width || a.height != b.height) return 0;
    size_t count = 0;
    // The scene above the chat window and the menu bar.
    for (int y = 70; y < 540; ++y)
        for (int x = 340; x < a.width; ++x) {
            const size_t at =
                (static_cast<size_t>(y) * static_cast<size_t>(a.width) + static_cast<size_t>(x)) * 4;
            count += std::memcmp(&a.rgba[at], &b.rgba[at], 3) != 0 ? 1 : 0;
        }
    return count;
}

// The topmost row of the colour's lit shades inside the area, or the area's bottom when none shows.
int TopRowOf(const testsupport::WindowImage& image, uint32_t argb, const Area& area) {
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, image.height); ++y)
        if (FindShadedColourIn(image, argb, Area{area.left, y, area.right, y + 1}) > 0u) return y;
    return area.bottom;
}

// The motes of the marker and of the death effect: their own pure green, which neither the scene, the
// bars over the creatures nor the other effects show.
bool IsMotePixel(const uint8_t* p) {
    return p[1] > 200 && p[0] < 60 && p[2] < 60;
}

TEST_F(EndToEnd, TheMouseWalksTheCharacterFightsTheBoarToItsDeathZoomsAndTurnsTheCamera) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    testsupport::WorldScript& world = gate.World();
    const uint32_t boarColour = testsupport::SampleCreatures::kWanderingBoar.argb;
    const uint32_t boar = testsupport::WorldScript::kBoarId;

    testsupport::WindowImage screen;
    const bool boarSeen = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return FindShadedColour(screen, boarColour).count > 200u;
        },
        30000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/30-before-walk.png"));
    ASSERT_TRUE(boarSeen) << m_Client->Log();

    // The first click on the boar selects it, the second sends the character after it. The boar is held
    // at a corner of its round first: a click that missed it would walk the character off over the grass.
    ASSERT_NO_FATAL_FAILURE(HoldTheBoar());
    auto attackedBoar = [&] {
        for (const auto& request : world.AttackRequests())
            if (request.targetId == boar) return true;
        return false;
    };
    // The selected boar wears the target marker: the orange ring with golden sparks over it, and the
    // green motes that are born inside the boar and only their affector's lift carries over its back.
    bool markerSeen = false, motesLifted = false;
    size_t ringPixels = 0, sparkPixels = 0, liftedMotes = 0;
    auto marked = [&](const testsupport::WindowImage& image, std::pair<int, int> at) {
        const Area near{at.first - 160, at.second - 200, at.first + 160, at.second + 160};
        ringPixels = FindShadedColourIn(image, testsupport::kSampleRingColour, near);
        sparkPixels = PixelsIn(image, near, [&](size_t i) {
            const uint8_t* p = &image.rgba[i];
            return p[0] > 200 && p[1] > 150 && p[2] < 140;
        });
        const int top = TopRowOf(image, boarColour, near);
        liftedMotes = PixelsIn(image, Area{near.left, near.top - 160, near.right, top - 4},
                               [&](size_t i) { return IsMotePixel(&image.rgba[i]); });
        if (liftedMotes > 3u && !motesLifted) {
            motesLifted = true;
            EXPECT_TRUE(image.SavePng(ScreenFolder() + "/32-motes-lifted.png"));
        }
        return ringPixels > 30u && sparkPixels > 5u;
    };
    // Around the boar, or where it stood when the character stands in front of it.
    auto LooksMarked = [&](std::pair<int, int> stood) {
        const testsupport::WindowImage after = m_Display->Capture(m_Window);
        const std::pair<int, int> now = Centroid(after, boarColour);
        if (!marked(after, now.first < 0 ? stood : now)) return false;
        EXPECT_TRUE(after.SavePng(ScreenFolder() + "/32-target-marker.png"));
        return true;
    };
    // A click selects the boar and the next one sends the character after it (the first does both when
    // the hover has made the boar the target); the pursuit is then left alone until the attack request
    // arrives.
    const bool attacked = WaitUntil(
        [&] {
            if (attackedBoar()) return true;
            const std::pair<int, int> at = DoubleClickStillCreature(boarColour);
            if (at.first < 0) return false;
            WaitForFrames(14);
            // The sparks twinkle, so a single capture may catch too few of them: look a while.
            if (!markerSeen) markerSeen = WaitUntil([&] { return LooksMarked(at); }, 3000);
            return WaitUntil(attackedBoar, 8000);
        },
        40000);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/32-attacking.png"));
    EXPECT_TRUE(markerSeen) << ringPixels << " ring and " << sparkPixels << " spark pixels near the boar";
    ASSERT_TRUE(attacked) << m_Client->Log();
    const bool killed = WaitUntil([&] { return world.MonsterLife(boar) <= 0; }, 30000);
    // The dead boar plays the sample's death effect (sparks and motes, no ring): the marker went with
    // the target.
    // The effect plays for a moment: every frame is looked at.
    bool dyingShown = false;
    std::vector<FleetingSight> dying{{"",
                                      [&](const testsupport::WindowImage& image) -> size_t {
                                          screen = image;
                                          const std::pair<int, int> at = Centroid(image, boarColour);
                                          if (at.first < 0) return 0u;
                                          marked(image, at);
                                          dyingShown = ringPixels == 0u && sparkPixels > 5u;
                                          return dyingShown ? 1u : 0u;
                                      },
                                      0u}};
    WatchFrames(dying, 10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/33-boar-dead.png"));
    ASSERT_TRUE(killed) << world.AttackRequests().size() << " attack requests, life "
                        << world.MonsterLife(boar) << "\n"
                        << m_Client->Log();
    EXPECT_GT(FindShadedColour(screen, boarColour).count, 0u) << "the body lies until it is taken away";
    EXPECT_TRUE(dyingShown) << ringPixels << " ring and " << sparkPixels << " spark pixels at the dead boar";
    EXPECT_TRUE(motesLifted) << liftedMotes << " mote pixels over the boar's back";

    // The dead stay 15 seconds.
    const bool removed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return FindShadedColour(screen, boarColour).count == 0u;
        },
        25000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/34-boar-removed.png"));
    EXPECT_TRUE(removed) << m_Client->Log();

    // The grass in front of the character, right of the innkeeper's name.
    const float* start = testsupport::MapLoginScript::kDefaultPosition;
    m_Display->Click(m_Window, 880, 520);
    MoveReport report;
    const bool heading = WaitUntil(
        [&] {
            report = LastMoveReport(gate);
            return report.seen && FlatDistance(report.target, start) > 100.0f;
        },
        10000);
    ASSERT_TRUE(heading) << m_Client->Log();
    const MoveReport goal = report;
    const bool arrived = WaitUntil(
        [&] {
            report = LastMoveReport(gate);
            return FlatDistance(report.position, goal.target) < 60.0f;
        },
        20000);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/31-walked.png"));
    EXPECT_TRUE(arrived) << "at " << report.position[0] << "," << report.position[2] << " for "
                         << goal.target[0] << "," << goal.target[2] << "\n"
                         << m_Client->Log();

    // The wheel brings the camera closer; a drag with the right button turns it.
    const testsupport::WindowImage beforeZoom = m_Display->Capture(m_Window);
    m_Display->MoveMouse(m_Window, 700, 300);
    m_Display->Wheel(4);
    const bool zoomed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return Differing(beforeZoom, screen) > 20000u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/35-zoomed.png"));
    EXPECT_TRUE(zoomed) << m_Client->Log();

    WaitForFrames(17);
    const testsupport::WindowImage beforeTurn = m_Display->Capture(m_Window);
    m_Display->MoveMouse(m_Window, 600, 300);
    // A frame between: a move and a press read in one frame turn by the move.
    WaitForFrames(2);
    m_Display->Button(3, true);
    WaitForFrames(2);
    // Steps from where the pointer is: the client warps it back each frame it turns, and a step to a fixed
    // point would be counted again by every frame before the warp lands, a turn of any size up to a full one.
    for (int step = 0; step < 10; ++step) {
        m_Display->MoveMouseBy(m_Window, 20, 0);
        WaitForFrames(2);
    }
    m_Display->Button(3, false);
    const bool turned = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return Differing(beforeTurn, screen) > 20000u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/36-turned.png"));
    EXPECT_TRUE(turned) << Differing(beforeTurn, screen) << " pixels changed\n" << m_Client->Log();

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
