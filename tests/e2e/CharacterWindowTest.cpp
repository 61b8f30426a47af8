// The real client opens the character window with its key (C): the status page with the tab page
// under it; the key closes it again.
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
            return PixelsIn(screen, Area{0, 0, 300, 62}, [&](size_t at) { return screen.rgba[at] > 150; }) >
                   200u;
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
    EXPECT_TRUE(screen.SavePng(ScreenFolder() + "/70-character-window.png"));
    ASSERT_TRUE(opened) << m_Client->Log();
    // The equipment page's twelve slots.
    EXPECT_GT(CountColourIn(screen, Colours::kSlot, page), 5000u);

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
