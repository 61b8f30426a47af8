// The real client opens the character window with its key (C): the status page with the equipment page
// under it; the tab buttons switch to the costume, craft-tool and collecting-tool pages (each with its
// own slots); the key closes it again.
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>

#include "e2e/EndToEndSupport.h"
#include "support/CharacterWindowLayouts.h"

namespace e2e {
namespace {

using Geometry = testsupport::CharacterWindowGeometry;
using Colours = testsupport::CharacterWindowColours;

TEST_F(EndToEnd, TheCharacterKeyOpensTheStatusPageWithTheEquipmentPageUnderIt) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    const Area status{Geometry::kLeft, Geometry::kTop, Geometry::kLeft + Geometry::kWidth,
                      Geometry::kTop + Geometry::kStatusHeight};
    const Area page{Geometry::kLeft, Geometry::kTop + Geometry::kAnchorY, Geometry::kLeft + Geometry::kWidth,
                    Geometry::kTop + Geometry::kAnchorY + Geometry::kPageHeight};
    testsupport::WindowImage screen;
    // The world is up once the player's panel shows.
    ASSERT_TRUE(WaitUntil(
        [&] {
            screen = m_Display->Capture(m_Window);
            return StatusPanelShows(screen);
        },
        30000))
        << m_Client->Log();
    EXPECT_EQ(CountColour(screen, Colours::kPanel), 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(1000));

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
    // The equipment page's twelve slots.
    const size_t slotPixels = Geometry::kSlotSize * Geometry::kSlotSize;
    EXPECT_GT(CountColourIn(screen, Colours::kSlot, page), 11 * slotPixels);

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
                const size_t shown = CountColourIn(screen, Colours::kSlot, page);
                return shown > (tab.slots - 1) * slotPixels && shown < (tab.slots + 1) * slotPixels;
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

}  // namespace
}  // namespace e2e
