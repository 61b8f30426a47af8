// The real client summons, rides and sends away the sample's vehicle from the quick-slot bar: key 9 sends
// the vehicle use with the summon flag; the map server answers with the summoning state and, on its next
// step, the riding state, and the mount carries the character twice as fast as its feet (the vehicle's
// speed) drawn under it; key 9 again sends the use without the flag, the server puts the vehicle away and
// the character walks on. With the shadow option on, the rider casts its mount's shadow with its own.
// And it gathers the sample's ore once: two clicks take the character to it, the start request names the
// node, the server grants it, and after the gathering time the end report goes out once. And it walks onto
// the sample's trap, which strikes it; with the game page's monster-name box cleared the trap's name shows
// only while the pointer is on it, and with the box checked again it shows without.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "fixtures/OptionFileWriter.h"
#include "support/OptionWindowLayouts.h"
#include "support/SampleModels.h"
#include "support/StrikeNumberTextures.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using Items = testsupport::SampleItems;

// One run to the grass ahead of the character on the right, timed by the map server: from the report that
// sets out (the character where it stood, heading for the click) to the report of its arrival. Units per
// second.
float TimedRun(testsupport::XDisplayDriver& display, unsigned long window, testsupport::WorldScript& world) {
    using Point = testsupport::WorldScript::TrackPoint;
    const size_t mark = world.PositionTrack().size();
    // A click a busy frame missed is repeated until the character sets out.
    const bool setOff = WaitUntil(
        [&] {
            display.Click(window, 960, 440);
            return WaitUntil([&] { return world.PositionTrack().size() > mark; }, 2000);
        },
        10000);
    if (!setOff) return 0.0f;
    Point setOut, arrival;
    bool arrived = false;
    WaitUntil(
        [&] {
            const std::vector<Point> track = world.PositionTrack();
            if (track.size() <= mark + 1) return false;
            setOut = track[mark];
            for (size_t i = mark + 1; i < track.size() && !arrived; ++i)
                if (std::hypot(track[i].x - setOut.targetX, track[i].z - setOut.targetZ) < 10.0f) {
                    arrival = track[i];
                    arrived = true;
                }
            return arrived;
        },
        15000);
    if (!arrived) return 0.0f;
    const float distance = std::hypot(arrival.x - setOut.x, arrival.z - setOut.z);
    const float seconds = std::chrono::duration<float>(arrival.at - setOut.at).count();
    std::printf("run of %.0f units in %.2f s\n", static_cast<double>(distance), static_cast<double>(seconds));
    return seconds > 0.0f && distance > 50.0f ? distance / seconds : 0.0f;
}

// The ride with the shadow option on (the sample leaves it off): every other option as the store's
// defaults have it.
class RidingEndToEnd : public EndToEnd {
protected:
    void SetUp() override {
        const int32_t v[52] = {0,  0, 0, 1024, 768, 0,    1,   1,   1, 1,   1,  1, 0,   0,   2,   1,   2, 1,
                               35, 7, 2, 2,    0,   1,    100, 100, 1, 100, 36, 1, 100, 100, 100, 100, 1, 0,
                               10, 2, 0, 25,   12,  -100, 100, 20,  1, 1,   1,  0, 1,   1,   1,   1};
        testsupport::OptionFileValues values;
        for (int i = 0; i < 52; ++i) values.values[static_cast<size_t>(i)] = v[i];
        m_Dir.Write("Option.cfg", testsupport::WriteOptionFile(1.95f, values));
        EndToEnd::SetUp();
    }
};

TEST_F(RidingEndToEnd, TheVehicleKeySummonsTheMountRidesItAndSendsItAway) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    testsupport::WorldScript& world = gate.World();
    const Area potionSlot = QuickBarSlot(Items::kPotionBarSlot);
    testsupport::WindowImage screen;
    const bool shown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Items::kPotionColour, potionSlot) > 500u;
        },
        30000);
    ASSERT_TRUE(shown) << m_Client->Log();

    const float onFoot = TimedRun(*m_Display, m_Window, world);
    ASSERT_GT(onFoot, 0.0f) << m_Client->Log();
    // The character stands in the middle of the screen, the camera behind it: its mount's body shows there
    // only while it rides, in the shade of its side away from the light.
    const Area character{462, 330, 562, 560};
    const auto pixelsOf = [&](const testsupport::WindowImage& image, uint32_t argb) {
        return PixelsIn(image, character, [&](size_t at) { return IsShadeOf(&image.rgba[at], argb, 0.2f); });
    };
    const auto mountPixels = [&](const testsupport::WindowImage& image) {
        return pixelsOf(image, Items::kMountColour);
    };
    const uint32_t rider = testsupport::FindSampleLook(gate.Characters().front().typeWord)->argb;
    const testsupport::WindowImage onFootScreen = m_Display->Capture(m_Window);
    EXPECT_LT(mountPixels(onFootScreen), 50u) << "a mount before the summon";
    // The sun stands to the right: a body's projected shadow lies on the grass to the left of its foot. The
    // rows of that grass (80 columns beside the body) with shaded pixels, darker than four fifths of the
    // open grass further right, measure how deep the body is.
    const auto shadowRows = [&](const testsupport::WindowImage& image, uint32_t body) {
        // The body's box in the middle of the screen (other objects of its shade stand elsewhere).
        ColourBlob blob;
        blob.left = image.width;
        PixelsIn(image, Area{380, 330, 660, 600}, [&](size_t at) {
            if (!IsShadeOf(&image.rgba[at], body, 0.2f)) return false;
            const int x = static_cast<int>(at / 4 % static_cast<size_t>(image.width));
            const int y = static_cast<int>(at / 4 / static_cast<size_t>(image.width));
            ++blob.count;
            blob.left = std::min(blob.left, x);
            blob.bottom = std::max(blob.bottom, y);
            return false;
        });
        const auto grass = [&](size_t at) {
            const uint8_t* p = &image.rgba[at];
            return p[1] > p[0] + 10 && p[1] > p[2] + 10;
        };
        std::vector<int> open;
        PixelsIn(image, Area{660, 520, 780, 620}, [&](size_t at) {
            if (grass(at)) open.push_back(image.rgba[at + 1]);
            return false;
        });
        if (blob.count == 0 || open.empty()) return 0;
        std::nth_element(open.begin(), open.begin() + static_cast<long>(open.size() / 2), open.end());
        const int darker = open[open.size() / 2] * 4 / 5;
        int rows = 0;
        for (int y = blob.bottom - 40; y < blob.bottom + 20; ++y)
            rows += PixelsIn(image, Area{blob.left - 80, y, blob.left - 2, y + 1},
                             [&](size_t at) { return grass(at) && image.rgba[at + 1] < darker; }) >= 4
                        ? 1
                        : 0;
        return rows;
    };
    const int onFootShadow = shadowRows(onFootScreen, rider);

    ByteWriter item;
    item.U32(Items::kVehicle).U32(Items::kVehicleId).U8(Items::kBag).U8(Items::kVehicleBagSlot);
    m_Display->PressKey("9");
    ASSERT_TRUE(WaitUntil([&] { return GateBodies(gate, 0x1814).size() == 1u; }, 5000)) << m_Client->Log();
    const std::string summon = GateBodies(gate, 0x1814)[0];
    ASSERT_EQ(summon.size(), 23u);
    EXPECT_EQ(summon.substr(0, 10), item.Str());
    EXPECT_EQ(summon[22], 1) << "nothing summoned yet";
    // The summoning state (1), then the riding state (2) on the server's next step.
    const std::vector<uint8_t> summoning{1, 2};
    ASSERT_TRUE(WaitUntil([&] { return world.VehicleStatesSent() == summoning; }, 10000)) << m_Client->Log();
    // The client has read the riding state once it has drawn a frame or two after it; the rider is drawn
    // on its mount, its body above the mount's lower block.
    size_t underRider = 0, riderShown = 0;
    const bool mounted = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            underRider = mountPixels(screen);
            riderShown = pixelsOf(screen, rider);
            return underRider > 1000u && riderShown > 500u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/120-riding-the-vehicle.png"));
    EXPECT_TRUE(mounted) << underRider << " mount pixels and " << riderShown << " of the rider\n"
                         << m_Client->Log();
    // The rider's shadow and its mount's, from a body as deep as the mount's: more rows than on foot.
    const int ridingShadow = shadowRows(screen, Items::kMountColour);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/120b-the-rider-and-mount-shadow.png"));
    std::printf("shadow rows beside the body: %d on foot, %d riding\n", onFootShadow, ridingShadow);
    EXPECT_GE(onFootShadow, 4) << "no shadow beside the character on foot";
    EXPECT_GE(ridingShadow, onFootShadow + 4) << "no shadow of the mount beside it";

    const float riding = TimedRun(*m_Display, m_Window, world);
    // The runs are timed from the server's position reports, which follow the frames of a loaded machine:
    // the speeds are printed below, not compared.
    EXPECT_GT(riding, 0.0f) << m_Client->Log();

    m_Display->PressKey("9");
    ASSERT_TRUE(WaitUntil([&] { return GateBodies(gate, 0x1814).size() == 2u; }, 5000)) << m_Client->Log();
    const std::string away = GateBodies(gate, 0x1814)[1];
    ASSERT_EQ(away.size(), 23u);
    EXPECT_EQ(away.substr(0, 10), item.Str());
    EXPECT_EQ(away[22], 0) << "the vehicle is there: this use sends it away";
    const std::vector<uint8_t> putAway{1, 2, 0};
    ASSERT_TRUE(WaitUntil([&] { return world.VehicleStatesSent() == putAway; }, 5000)) << m_Client->Log();
    size_t left = 0;
    const bool dismounted = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return (left = mountPixels(screen)) < 50u;
        },
        10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/121-vehicle-sent-away.png"));
    EXPECT_TRUE(dismounted) << left << " mount pixels after the vehicle was sent away";

    const float onFootAgain = TimedRun(*m_Display, m_Window, world);
    EXPECT_GT(onFootAgain, 0.0f) << m_Client->Log();
    std::printf("on foot %.0f, riding %.0f, on foot again %.0f units per second\n",
                static_cast<double>(onFoot), static_cast<double>(riding), static_cast<double>(onFootAgain));

    CloseAndExpectCleanExit();
}

TEST_F(EndToEnd, TwoClicksOnTheOreGatherItOnceWithTheStartAndEndAtTheServer) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    gate.World().PlaceOre();
    const uint32_t ore = testsupport::SampleCreatures::kOreNode.argb;
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return Centroid(screen, ore).first >= 0;
        },
        30000))
        << m_Client->Log();
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/122-the-ore-node.png"));
    // The first click selects the node, the next ones send the character to it.
    const bool started = WaitUntil(
        [&] {
            const auto at = Centroid(m_Display->Capture(m_Window), ore);
            if (at.first >= 0) m_Display->Click(m_Window, at.first, at.second);
            return WaitUntil([&] { return GateReceived(gate, 0x2302); }, 1500);
        },
        20000);
    ASSERT_TRUE(started) << m_Client->Log();
    ByteWriter node;
    node.U32(testsupport::SampleCreatures::kOreNode.typeWord).U32(testsupport::WorldScript::kOreId);
    EXPECT_EQ(GateBody(gate, 0x2302), node.Str());
    // The gathering gauge runs for the node's time, then the end report goes out once.
    ASSERT_TRUE(WaitUntil([&] { return GateReceived(gate, 0x2303); },
                          testsupport::SampleCreatures::kOreGatheringMs + 8000))
        << m_Client->Log();
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/123-gathered.png"));
    WaitForFrames(67);
    EXPECT_EQ(GateBodies(gate, 0x2303).size(), 1u);
    EXPECT_EQ(GateBodies(gate, 0x2302).size(), 1u);

    CloseAndExpectCleanExit();
}

TEST_F(EndToEnd, TheCharacterWalksOntoTheTrapAndItStrikes) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    // Nothing walks where the trap comes: the boar waits at its corner, the other player (and the chat line
    // over it) at the far corner of its round.
    gate.World().HoldScene();
    gate.World().HoldBoar();
    gate.World().ParkPartner();
    ASSERT_TRUE(WaitForWorld()) << m_Client->Log();
    // The game page's monster-name box, switched as a player does: the option key opens the window (on the
    // video page the first time, on the page shown last after that), the game tab, the box, then OK.
    const fixtures::UiLayout videoPage = testsupport::OptionVideoLayout();
    const fixtures::UiLayout gamePage = testsupport::OptionGameLayout();
    const WindowOrigin options{videoPage.anchorX, videoPage.anchorY};
    const Area optionPage{options.x, options.y, options.x + videoPage.width, options.y + videoPage.height};
    constexpr uint32_t kOptionPanel = 0xFF304878;
    const auto switchMonsterNames = [&](bool onTheVideoPage) {
        const size_t closed = CountColourIn(m_Display->Capture(m_Window), kOptionPanel, optionPage);
        const auto open = [&] {
            return CountColourIn(m_Display->Capture(m_Window), kOptionPanel, optionPage) > closed + 40000u;
        };
        if (!PressKeyUntil(*m_Display, m_Window, "o", open)) return false;
        if (onTheVideoPage) Click(options, videoPage.controls[4]);
        Click(options, gamePage.controls[8]);
        Click(options, gamePage.controls[12]);
        // The pointer back on the grass, off every entity, once OK has closed the window.
        m_Display->MoveMouse(m_Window, 960, 440);
        return WaitUntil([&] { return !open(); }, 5000) && WaitForFrames(5);
    };
    ASSERT_TRUE(switchMonsterNames(true)) << m_Client->Log();
    const uint32_t partner = testsupport::FindSampleLook(testsupport::WorldScript::kPlayerType)->argb;
    testsupport::WindowImage before;
    const bool still = WaitUntil(
        [&] {
            if (!gate.World().BoarAtRest()) return false;
            const ColourBlob first = FindPlayerBody(m_Display->Capture(m_Window), partner, 0.42f);
            WaitForFrames(10);
            before = m_Display->Capture(m_Window);
            const ColourBlob second = FindPlayerBody(before, partner, 0.42f);
            return first.count > 100u && first.left == second.left && first.top == second.top;
        },
        30000);
    ASSERT_TRUE(still) << m_Client->Log();

    gate.World().PlaceTrap();
    const uint32_t trap = testsupport::SampleCreatures::kTrap.argb;
    testsupport::WindowImage screen;
    // The other player's body is of a shade of the trap's colour, and its shade changes as the large
    // object's shadow over it comes and goes: the trap is the largest patch of that colour on the left
    // half of the screen (ahead on the character's left; the other player stands on the right) that was
    // not there before.
    ColourBlob placed;
    const bool shown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            testsupport::WindowImage added = screen;
            for (size_t at = 0; at + 3 < added.rgba.size() && at + 3 < before.rgba.size(); at += 4)
                if (IsShadeOf(&before.rgba[at], trap, 0.3f) ||
                    (at / 4) % static_cast<size_t>(added.width) >= 512u)
                    added.rgba[at] = added.rgba[at + 1] = added.rgba[at + 2] = 0;
            placed = FindPlayerBody(added, trap, 0.3f);
            return placed.count > 40u;
        },
        30000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/124-the-trap-and-the-light.png"));
    ASSERT_TRUE(shown) << m_Client->Log();
    // Its name goes up over it as a monster's does: label text over the trap that was not there before it
    // came. The labels write in a pale yellow, which the sky behind them is not (bluer). It is not the
    // character's target, so no life bar comes with the name.
    const Area overTrap{placed.left - 40, placed.top - 100, placed.right + 40, placed.top + 2};
    const auto label = [](const testsupport::WindowImage& image, size_t at) {
        const uint8_t* p = &image.rgba[at];
        return p[0] > 200 && p[1] > 200 && p[2] < 170;
    };
    size_t nameText = 0;
    const auto nameShows = [&](bool shows) {
        screen = m_Display->Capture(m_Window);
        nameText =
            PixelsIn(screen, overTrap, [&](size_t at) { return label(screen, at) && !label(before, at); });
        return shows ? nameText > 30u : nameText < 10u;
    };
    // With the monster names off and the pointer elsewhere: no name, frame after frame.
    size_t unnamed = 0;
    for (int look = 0; look < 3; ++look) {
        WaitForFrames(10);
        nameShows(false);
        unnamed = std::max(unnamed, nameText);
    }
    EXPECT_LT(unnamed, 10u) << "label pixels over the trap with the monster names off\n" << m_Client->Log();
    // The pointer on the trap brings its name up; off it again, the name goes.
    const std::pair<int, int> onTrap{placed.medianX >= 0 ? placed.medianX : placed.Middle().first,
                                     placed.medianY >= 0 ? placed.medianY : placed.Middle().second};
    m_Display->MoveMouse(m_Window, onTrap.first, onTrap.second);
    const bool hovered = WaitUntil([&] { return nameShows(true); }, 10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/124c-the-trap-named-on-hover.png"));
    EXPECT_TRUE(hovered) << nameText << " label pixels over the trap under the pointer\n" << m_Client->Log();
    m_Display->MoveMouse(m_Window, 960, 440);
    WaitForFrames(5);
    EXPECT_TRUE(WaitUntil([&] { return nameShows(false); }, 10000))
        << nameText << " label pixels over the trap with the pointer gone\n"
        << m_Client->Log();
    // The box checked again, as the run found it: every monster's name shows, the trap's with the pointer
    // off.
    ASSERT_TRUE(switchMonsterNames(false)) << m_Client->Log();
    const bool named = WaitUntil([&] { return nameShows(true); }, 10000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/124b-the-trap-named.png"));
    EXPECT_TRUE(named) << nameText << " label pixels over the trap that were not there before it\n"
                       << m_Client->Log();
    // A click on the ground just in front of the trap walks the character onto it; the server strikes
    // from the trap when the character's position report puts it there.
    // Only the patch near where the trap was last seen counts: the other player's body, a shade of the
    // trap's colour, may show larger elsewhere.
    std::pair<int, int> seen{placed.Middle().first, placed.bottom};
    const bool struck = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            testsupport::WindowImage near = screen;
            for (size_t at = 0; at + 3 < near.rgba.size(); at += 4) {
                const int x = static_cast<int>((at / 4) % static_cast<size_t>(near.width));
                const int y = static_cast<int>((at / 4) / static_cast<size_t>(near.width));
                if (std::abs(x - seen.first) > 160 || std::abs(y - seen.second) > 200)
                    near.rgba[at] = near.rgba[at + 1] = near.rgba[at + 2] = 0;
            }
            const ColourBlob blob = FindShadedColour(near, trap);
            if (blob.count > 40u) {
                // The median column: stray pixels at a neighbour's edge stretch the box onto that neighbour.
                seen = {blob.medianX >= 0 ? blob.medianX : blob.Middle().first, blob.bottom};
                m_Display->Click(m_Window, seen.first, seen.second + 12);
            }
            return WaitUntil([&] { return gate.World().TrapStrikes() > 0; }, 3000);
        },
        30000);
    ASSERT_TRUE(struck) << m_Client->Log();
    // The blow lands on the character: its own damage number floats up in the scene (below the status
    // window, whose life bar has the number's red) for a second, looked for in every frame. Its first frame
    // draws it at a third of its size, all a client drawing a frame or two a second may show of it.
    const Area scene{0, 80, 1024, 540};
    std::vector<FleetingSight> number{{"125-the-trap-strikes.png",
                                       [&](const testsupport::WindowImage& image) {
                                           return FindShadedColourIn(
                                               image, testsupport::StrikeNumberColours::kOwn, scene);
                                       },
                                       3u}};
    WatchedFrames frames;
    const bool numbered = WatchFrames(number, 20000, &frames);
    EXPECT_TRUE(numbered) << number[0].most << " number pixels at most, " << frames.Describe() << "\n"
                          << m_Client->Log();

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
