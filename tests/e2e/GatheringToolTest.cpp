// The mining pick in the real client: every gathering of the ore the server grants spends one of its uses,
// which its tooltip on the collecting-tool page counts down; once they are spent the server refuses the
// next start, the refusal is printed and the stop request goes out once.
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "e2e/EndToEndSupport.h"
#include "support/CharacterWindowLayouts.h"
#include "support/FakeGateServer.h"
#include "support/FrontEndLayouts.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using Geometry = testsupport::CharacterWindowGeometry;
using Items = testsupport::SampleItems;

// The collecting-tool page (the fourth tab) under the status page, and the pick's cell on it (the tool
// slots 18 to 22 stand in a row).
const Area kPage{Geometry::kLeft, Geometry::kTop + Geometry::kAnchorY, Geometry::kLeft + Geometry::kWidth,
                 Geometry::kTop + Geometry::kAnchorY + Geometry::kPageHeight};
const Area kPickCell{kPage.left + 12 + 48 * (Items::kPickSlot - 18), kPage.top + 10,
                     kPage.left + 12 + 48 * (Items::kPickSlot - 18) + Geometry::kSlotSize,
                     kPage.top + 10 + Geometry::kSlotSize};
// The tooltip stands at the mouse, to the right of the page.
const Area kTooltip{kPickCell.left - 20, kPickCell.top - 240, 1024, kPickCell.bottom + 240};
// Gathering refusals are system lines: the system chat window at the right.
const Area kSystemChat{700, 150, 1024, 260};

class GatheringTool : public EndToEnd {
protected:
    // Opens the character window on its collecting-tool page, rests the mouse on the pick until its tooltip
    // shows, saves the picture and closes the window again; the capture with the tooltip.
    testsupport::WindowImage PickTooltip(const std::string& picture) {
        testsupport::WindowImage screen;
        m_Display->PressKey("c");
        EXPECT_TRUE(WaitUntil(
            [&] {
                return CountColourIn(m_Display->Capture(m_Window),
                                     testsupport::CharacterWindowColours::kPanel, kPage) > 10000u;
            },
            5000))
            << m_Client->Log();
        // The collecting-tool page: five tool slots where the equipment page has twelve, the pick's icon in
        // its own.
        const std::vector<std::pair<int, int>> cells = testsupport::CharacterPageSlotCorners();
        const bool shown = WaitUntil(
            [&] {
                m_Display->Click(m_Window, Geometry::kLeft + 6 + 62 * 3 + 30, Geometry::kTop + 312 + 10);
                return WaitUntil(
                    [&] {
                        const testsupport::WindowImage page = m_Display->Capture(m_Window);
                        return CellsShown(page, cells, Geometry::kSlotSize,
                                          testsupport::CharacterWindowColours::kPanel) == 5u &&
                               CountColourIn(page, Items::kPickColour, kPickCell) > 500u;
                    },
                    1500);
            },
            6000);
        EXPECT_TRUE(shown) << "the collecting-tool page\n" << m_Client->Log();
        const bool tooltip = WaitUntil(
            [&] {
                m_Display->MoveMouse(m_Window, kPickCell.left + 18, kPickCell.top + 18);
                screen = m_Display->Capture(m_Window);
                return CountColourIn(screen, testsupport::FrontEndColours::kMsgBoxFrame, kTooltip) > 400u;
            },
            5000);
        EXPECT_TRUE(screen.SavePng(ScreenFolder() + picture));
        EXPECT_TRUE(tooltip) << "the pick's tooltip\n" << m_Client->Log();
        m_Display->MoveMouse(m_Window, 900, 700);
        m_Display->PressKey("c");
        EXPECT_TRUE(WaitUntil(
            [&] {
                return CountColour(m_Display->Capture(m_Window),
                                   testsupport::CharacterWindowColours::kPanel) == 0u;
            },
            5000))
            << m_Client->Log();
        return screen;
    }

    // Clicks the ore until the gate has received the count-th start request.
    bool StartGathering(size_t count) {
        const uint32_t ore = testsupport::SampleCreatures::kOreNode.argb;
        testsupport::FakeGateServer& gate = m_World->Gate(0);
        return WaitUntil(
            [&] {
                const auto at = Centroid(m_Display->Capture(m_Window), ore);
                if (at.first >= 0) m_Display->Click(m_Window, at.first, at.second);
                return WaitUntil([&] { return GateBodies(gate, 0x2302).size() >= count; }, 1500);
            },
            20000);
    }
};

TEST_F(GatheringTool, EveryGatheringSpendsAUseOfThePickAndTheWornPickIsRefused) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    gate.World().PlaceOre();
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return StatusPanelShows(screen) &&
                   Centroid(screen, testsupport::SampleCreatures::kOreNode.argb).first >= 0;
        },
        30000))
        << m_Client->Log();

    const testsupport::WindowImage unused = PickTooltip("/410-pick-unused.png");

    // Two gatherings, each granted and ended: the end report goes out once for each.
    for (size_t n = 1; n <= static_cast<size_t>(Items::kPickUses); ++n) {
        SCOPED_TRACE(n);
        ASSERT_TRUE(StartGathering(n)) << m_Client->Log();
        ASSERT_TRUE(WaitUntil([&] { return GateBodies(gate, 0x2303).size() >= n; },
                              testsupport::SampleCreatures::kOreGatheringMs + 8000))
            << m_Client->Log();
    }
    EXPECT_EQ(GateBodies(gate, 0x2302).size(), static_cast<size_t>(Items::kPickUses));

    // The pick's tooltip counts the two uses: its uses line is no longer the unused pick's.
    const testsupport::WindowImage worn = PickTooltip("/411-pick-worn.png");
    EXPECT_GT(TextChangedIn(unused, worn, kTooltip), 10u) << "the uses line changed";

    // The next start is refused: the refusal is printed and the stop request goes out, once.
    const testsupport::WindowImage beforeRefusal = m_Display->Capture(m_Window);
    ASSERT_TRUE(StartGathering(Items::kPickUses + 1u)) << m_Client->Log();
    const size_t ends = static_cast<size_t>(Items::kPickUses) + 1u;
    ASSERT_TRUE(WaitUntil([&] { return GateBodies(gate, 0x2303).size() == ends; }, 5000)) << m_Client->Log();
    const bool printed = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return TextChangedIn(beforeRefusal, screen, kSystemChat) > 20u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/412-worn-pick-refused.png"));
    EXPECT_TRUE(printed) << m_Client->Log();
    EXPECT_EQ(GateBodies(gate, 0x2303).size(), ends) << "one stop request";

    CloseAndExpectCleanExit();
}

}  // namespace
}  // namespace e2e
