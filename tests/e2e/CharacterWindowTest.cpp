// The real client opens the character window with its key (C): the status page with the equipment page
// under it; the tab buttons switch to the costume, craft-tool and collecting-tool pages (each with its
// own slots); the key closes it again. With the stat points the sample character enters with, a raise
// button sends the raise (0x1807) and the server's stat update is shown.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "e2e/EndToEndSupport.h"
#include "support/CharacterWindowLayouts.h"
#include "support/FakeGateServer.h"
#include "support/SampleModels.h"
#include "support/WorldScript.h"

namespace e2e {
namespace {

using Geometry = testsupport::CharacterWindowGeometry;
using Colours = testsupport::CharacterWindowColours;

// The pixels of a screen area, to see a text in it change.
std::vector<uint8_t> Crop(const testsupport::WindowImage& image, const Area& area) {
    std::vector<uint8_t> out;
    for (int y = std::max(area.top, 0); y < std::min(area.bottom, image.height); ++y)
        for (int x = std::max(area.left, 0); x < std::min(area.right, image.width); ++x) {
            const size_t at =
                (static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)) * 4;
            out.insert(out.end(), image.rgba.begin() + static_cast<long>(at),
                       image.rgba.begin() + static_cast<long>(at) + 3);
        }
    return out;
}

TEST_F(EndToEnd, TheCharacterKeyOpensTheStatusPageWithTheEquipmentPageUnderIt) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    const Area status{Geometry::kLeft, Geometry::kTop, Geometry::kLeft + Geometry::kWidth,
                      Geometry::kTop + Geometry::kStatusHeight};
    const Area page{Geometry::kLeft, Geometry::kTop + Geometry::kAnchorY, Geometry::kLeft + Geometry::kWidth,
                    Geometry::kTop + Geometry::kAnchorY + Geometry::kPageHeight};
    testsupport::WindowImage screen;
    // The world is up once the player's panel shows.
    ASSERT_TRUE(WaitForWorld(screen)) << m_Client->Log();
    EXPECT_EQ(CountColour(screen, Colours::kPanel), 0u);
    WaitForFrames(34);

    m_Display->PressKey("c");
    const bool opened = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Colours::kPanel, status) > 20000u &&
                   CountColourIn(screen, Colours::kPanel, page) > 10000u;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/110-character-window.png"));
    ASSERT_TRUE(opened) << m_Client->Log();
    // The equipment page's twelve slots: empty frames, and the icons of what the character wears.
    const std::vector<std::pair<int, int>> cells = testsupport::CharacterPageSlotCorners();
    EXPECT_EQ(CellsShown(screen, cells, Geometry::kSlotSize, Colours::kPanel), 12u);
    EXPECT_GT(CountColourIn(screen, testsupport::SampleItems::kBowIconColour, page), 500u);
    EXPECT_GT(CountColourIn(screen, testsupport::SampleItems::kArrowsIconColour, page), 500u);

    // The tabs under the status page: costume (four slots), craft and collecting tools (five each).
    const struct {
        int tab;
        size_t slots;
        const char* picture;
    } tabs[] = {
        {1, 4, "/111-costume-page.png"}, {2, 5, "/112-craft-page.png"}, {3, 5, "/113-collect-page.png"}};
    for (const auto& tab : tabs) {
        SCOPED_TRACE(tab.picture);
        m_Display->Click(m_Window, Geometry::kLeft + 6 + 62 * tab.tab + 30, Geometry::kTop + 312 + 10);
        const bool switched = WaitUntil(
            [&] {
                screen = m_Display->Capture(m_Window);
                return CellsShown(screen, cells, Geometry::kSlotSize, Colours::kPanel) == tab.slots;
            },
            5000);
        EXPECT_TRUE(screen.SavePng(ScreenFolder() + tab.picture));
        EXPECT_TRUE(switched) << m_Client->Log();
    }

    m_Display->PressKey("c");
    EXPECT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColour(screen, Colours::kPanel) == 0u;
        },
        5000))
        << m_Client->Log();
}

TEST_F(EndToEnd, ARaiseButtonSpendsAStatPointAndTheServersStatUpdateShows) {
    testsupport::FakeGateServer& gate = m_World->Gate(0);
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    const Area status{Geometry::kLeft, Geometry::kTop, Geometry::kLeft + Geometry::kWidth,
                      Geometry::kTop + Geometry::kStatusHeight};
    // The status page's strength value and points texts (controls 14 and 20).
    const Area strength{Geometry::kLeft + 52, Geometry::kTop + 100, Geometry::kLeft + 96,
                        Geometry::kTop + 114};
    const Area points{Geometry::kLeft + 52, Geometry::kTop + 208, Geometry::kLeft + 96, Geometry::kTop + 222};
    testsupport::WindowImage screen;
    ASSERT_TRUE(WaitForWorld(screen)) << m_Client->Log();
    WaitForFrames(34);
    m_Display->PressKey("c");
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return CountColourIn(screen, Colours::kPanel, status) > 20000u &&
                   TextPixelsIn(screen, points) > 0u;
        },
        5000))
        << m_Client->Log();
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/114-stat-points.png"));
    const std::vector<uint8_t> strengthBefore = Crop(screen, strength);
    const std::vector<uint8_t> pointsBefore = Crop(screen, points);

    // Strength's raise button (control 2).
    m_Display->Click(m_Window, Geometry::kLeft + 108, Geometry::kTop + 107);
    ASSERT_TRUE(WaitUntil([&] { return GateBodies(gate, 0x1807).size() == 1u; }, 5000)) << m_Client->Log();
    EXPECT_EQ(GateBodies(gate, 0x1807)[0], std::string(4, '\0')) << "stat index 0, strength";
    const bool shown = WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return Crop(screen, strength) != strengthBefore && Crop(screen, points) != pointsBefore;
        },
        5000);
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/115-stat-raised.png"));
    EXPECT_TRUE(shown) << m_Client->Log();

    // The answer cleared the pending raise: the next press is sent too.
    m_Display->Click(m_Window, Geometry::kLeft + 108, Geometry::kTop + 107);
    EXPECT_TRUE(WaitUntil([&] { return GateBodies(gate, 0x1807).size() == 2u; }, 5000)) << m_Client->Log();
}

}  // namespace
}  // namespace e2e
