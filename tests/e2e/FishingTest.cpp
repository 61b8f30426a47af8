// The real client's fishing against the scripted map server: placed on the pond's island, the character
// walks into the water and enters the fishing zone; the rod from the bag opens the fishing window, the
// bait goes in, the cast goes out, the fish bites and Space strikes: the fish lands in the bag. A second
// cast is reeled in. The fish, used from the bag, is exchanged: the prize roulette spins, stops on the
// prize, and a click on it puts the prize into the bag. Every request reaches the gate byte for byte.
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/ByteReader.h"
#include "e2e/EndToEndSupport.h"
#include "support/FakeGateServer.h"
#include "support/FishingLayouts.h"
#include "support/FishingReplies.h"
#include "support/SampleFishing.h"
#include "support/SampleWorld.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using Fish = testsupport::SampleFishing;
using FishColours = testsupport::FishingColours;

std::vector<std::string> FishingBodies(testsupport::FakeGateServer& gate, uint16_t id) {
    std::vector<std::string> bodies;
    for (const testsupport::FakeMessage& m : gate.World().FishingRequests())
        if (m.id == id) bodies.push_back(m.body);
    return bodies;
}

Area FishingArea(std::pair<int, int> corner, const fixtures::UiRecord& c) {
    return {corner.first + c.offsetX, corner.second + c.offsetY, corner.first + c.offsetX + c.width,
            corner.second + c.offsetY + c.height};
}

void FishingDoubleClick(testsupport::XDisplayDriver& display, unsigned long window, const Area& cell) {
    display.MoveMouse(window, cell.left + 16, cell.top + 16);
    display.WaitForFrames(window, 7, 12100);
    for (int i = 0; i < 2; ++i) {
        display.Button(1, true);
        display.Button(1, false);
    }
    display.WaitForFrames(window, 24, 17200);
}

// The sample with the fishing world: page (6, 0) holds the pond (SampleFishing).
class FishingEndToEnd : public EndToEnd {
protected:
    void PrepareSample() override { testsupport::WriteSampleFishingWorld(m_Dir.Path()); }
};

TEST_F(FishingEndToEnd, FishingCatchesAFishStrikesWithSpaceAndTheRouletteDeliversThePrize) {
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitForWorld()) << m_Client->Log();

    // The island lies in the fishing zone's map tile; the cells round its middle are not fishing zone.
    const int steps = gate.World().Steps();
    gate.World().PlaceOwnCharacterOnIsland();
    ASSERT_TRUE(WaitUntil([&] { return gate.World().Steps() >= steps + 2; }, 15000)) << m_Client->Log();
    // The far move reloads the view (a dark screen for a moment): the pond shows round the character.
    const Area middle{312, 200, 712, 560};
    const bool placed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return StatusPanelShows(screen) && LitPixelsIn(screen, middle, 120) > 100000u;
        },
        20000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/350-fishing-island.png"));
    ASSERT_TRUE(placed) << m_Client->Log();
    EXPECT_FALSE(GateReceived(gate, 0x030C)) << m_Client->Log();

    // Ahead into the lake: the zone entry goes out once.
    bool entered = false;
    for (int attempt = 0; attempt < 4 && !entered; ++attempt) {
        m_Display->Click(m_Window, 512, 330);
        entered = WaitUntil([&] { return !FishingBodies(gate, 0x030C).empty(); }, 6000);
    }
    ASSERT_TRUE(entered) << m_Client->Log();
    EXPECT_EQ(FishingBodies(gate, 0x030C)[0], std::string(1, '\0'));
    // Standing in the water once the walk has ended: no new position report for a second and a half.
    std::string lastReport = GateBody(gate, 0x1207);
    auto lastChange = std::chrono::steady_clock::now();
    ASSERT_TRUE(WaitUntil(
        [&] {
            const std::string report = GateBody(gate, 0x1207);
            const auto now = std::chrono::steady_clock::now();
            if (report != lastReport) {
                lastReport = report;
                lastChange = now;
            }
            return now - lastChange > std::chrono::milliseconds(1500);
        },
        20000));
    EXPECT_EQ(FishingBodies(gate, 0x030C).size(), 1u);

    // The rod from the bag opens the fishing window.
    m_Display->PressKey("i");
    const Area rodCell = InventoryCell(Fish::kRodBagSlot);
    const Area baitCell = InventoryCell(Fish::kBaitBagSlot);
    ASSERT_TRUE(WaitUntil(
        [&] { return CountColourIn(m_Display->Capture(m_Window), Fish::kRodColour, rodCell) > 500u; }, 5000))
        << m_Client->Log();
    FishingDoubleClick(*m_Display, m_Window, rodCell);
    std::pair<int, int> corner{-1, -1};
    const bool opened = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            corner = PanelCorner(screen, FishColours::kPanel);
            return corner.first >= 0;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/351-fishing-window.png"));
    ASSERT_TRUE(opened) << m_Client->Log();

    // The bait goes into the window's bait slot; the cast carries bait, rod and the gauge's heights.
    const fixtures::UiLayout layout = testsupport::FishingWindowLayout();
    const Area baitSlot = FishingArea(corner, layout.controls[3]);
    const Area gauge = FishingArea(corner, layout.controls[10]);
    FishingDoubleClick(*m_Display, m_Window, baitCell);
    ASSERT_TRUE(WaitUntil(
        [&] { return CountColourIn(m_Display->Capture(m_Window), Fish::kBaitColour, baitSlot) > 500u; },
        5000))
        << m_Client->Log();
    const std::string cast = testsupport::FishingCastRequest(
        Fish::kBait, Fish::kBaitId, Fish::kRod, Fish::kRodId, Fish::kBag, Fish::kBaitBagSlot,
        testsupport::FishingGeometry::kCursorHeight, testsupport::FishingGeometry::kBoxHeight);
    Click(WindowOrigin{corner.first, corner.second}, layout.controls[4]);
    ASSERT_TRUE(WaitUntil([&] { return FishingBodies(gate, 0x030E).size() == 1u; }, 5000)) << m_Client->Log();
    EXPECT_EQ(FishingBodies(gate, 0x030E)[0], cast);
    WaitForFrames(17);
    screen = m_Display->Capture(m_Window);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/352-fishing-cast.png"));

    // The bite is taken once the cast has settled into waiting: the zone and cursor show in the gauge.
    bool reeling = false;
    for (int attempt = 0; attempt < 6 && !reeling; ++attempt) {
        gate.World().BiteFish();
        reeling = WaitUntil(
            [&] {
                screen = m_Display->Capture(m_Window);
                return CountColourIn(screen, FishColours::kCursor, gauge) > 100u;
            },
            3000);
    }
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/353-fishing-bite.png"));
    ASSERT_TRUE(reeling) << m_Client->Log();

    // Space strikes: the cursor's offset from the box top, less the zone's drift (the zone fills the box,
    // so it drifts by one pixel at most).
    m_Display->PressKey("space");
    ASSERT_TRUE(WaitUntil([&] { return FishingBodies(gate, 0x0310).size() == 1u; }, 5000)) << m_Client->Log();
    const std::string strike = FishingBodies(gate, 0x0310)[0];
    ASSERT_EQ(strike.size(), 4u);
    ByteReader strikeReader(strike);
    EXPECT_NEAR(strikeReader.I32(), Fish::kCursorStart, 1);
    const Area fishCell = InventoryCell(Fish::kFishBagSlot);
    const bool caught = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Fish::kFishColour, fishCell) > 500u &&
                   CountColourIn(screen, Fish::kBaitColour, baitSlot) < 50u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/354-fishing-caught.png"));
    ASSERT_TRUE(caught) << m_Client->Log();

    // A second cast with the bait left, reeled in with the gauge's button.
    FishingDoubleClick(*m_Display, m_Window, baitCell);
    ASSERT_TRUE(WaitUntil(
        [&] { return CountColourIn(m_Display->Capture(m_Window), Fish::kBaitColour, baitSlot) > 500u; },
        5000))
        << m_Client->Log();
    Click(WindowOrigin{corner.first, corner.second}, layout.controls[4]);
    ASSERT_TRUE(WaitUntil([&] { return FishingBodies(gate, 0x030E).size() == 2u; }, 5000)) << m_Client->Log();
    EXPECT_EQ(FishingBodies(gate, 0x030E)[1], cast);
    WaitForFrames(24);
    Click(WindowOrigin{corner.first, corner.second}, layout.controls[5]);
    ASSERT_TRUE(WaitUntil([&] { return FishingBodies(gate, 0x0312).size() == 1u; }, 5000)) << m_Client->Log();
    EXPECT_EQ(FishingBodies(gate, 0x0312)[0], std::string(1, '\0'));
    const bool reeledIn = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Fish::kBaitColour, baitSlot) < 50u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/355-fishing-reeled-in.png"));
    ASSERT_TRUE(reeledIn) << m_Client->Log();

    // Closed, then the fish from the bag goes out for exchange and the roulette spins.
    WaitForFrames(24);
    Click(WindowOrigin{corner.first, corner.second}, layout.controls[1]);
    ASSERT_TRUE(WaitUntil(
        [&] { return PanelCorner(m_Display->Capture(m_Window), FishColours::kPanel).first < 0; }, 5000))
        << m_Client->Log();
    FishingDoubleClick(*m_Display, m_Window, fishCell);
    ASSERT_TRUE(WaitUntil([&] { return FishingBodies(gate, 0x0314).size() == 1u; }, 5000)) << m_Client->Log();
    ByteWriter exchange;
    exchange.U32(Fish::kFish).U32(Fish::kFishId).U8(Fish::kBag).U8(Fish::kFishBagSlot);
    EXPECT_EQ(FishingBodies(gate, 0x0314)[0], exchange.Str());
    std::pair<int, int> wheel{-1, -1};
    const bool spinning = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            wheel = PanelCorner(screen, FishColours::kPanel);
            return wheel.first >= 0 && CountColour(screen, FishColours::kPointer) > 50u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/356-fishing-roulette.png"));
    ASSERT_TRUE(spinning) << m_Client->Log();

    // Stopped on the prize's slot: the prize shows on its button; a click on it takes it.
    const fixtures::UiLayout roulette = testsupport::FishingRouletteLayout();
    const Area prizeButton = FishingArea(wheel, roulette.controls[8]);
    const bool stopped = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Fish::kPrizeColour, prizeButton) > 500u;
        },
        20000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/357-fishing-prize.png"));
    ASSERT_TRUE(stopped) << m_Client->Log();
    Click(WindowOrigin{wheel.first, wheel.second}, roulette.controls[8]);
    const Area prizeCell = InventoryCell(Fish::kPrizeBagSlot);
    const bool delivered = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Fish::kPrizeColour, prizeCell) > 500u &&
                   CountColourIn(screen, Fish::kFishColour, fishCell) < 50u &&
                   PanelCorner(screen, FishColours::kPanel).first < 0;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/358-fishing-prize-in-bag.png"));
    EXPECT_TRUE(delivered) << m_Client->Log();
}

}  // namespace
}  // namespace e2e
