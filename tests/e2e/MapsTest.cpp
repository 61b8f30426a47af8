// The real client's maps over the sample: the minimap in the top-right corner shows the ground around
// the character with the character's arrow, and the world-map key opens the world map on the
// character's own tile.
#include <cstdlib>

#include "e2e/EndToEndSupport.h"

namespace e2e {
namespace {

// Pixels of the sample's minimap tile colours inside the render box (128 x 128 at (64, 40) of the
// 256-wide window at the right edge), and pixels of anything else within 6 pixels of its centre.
struct MinimapPixels {
    int ground = 0;
    int centreOther = 0;
};

MinimapPixels CountMinimap(const testsupport::WindowImage& image) {
    MinimapPixels n;
    const int left = image.width - 256 + 64, top = 40;
    for (int y = top; y < top + 128 && y < image.height; ++y)
        for (int x = left; x < left + 128 && x < image.width; ++x) {
            const uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
            const bool ground = (p[0] == 0x3C && p[1] == 0x8C && p[2] == 0x3C) ||
                                (p[0] == 0x28 && p[1] == 0x5A && p[2] == 0x28);
            if (ground) ++n.ground;
            if (!ground && std::abs(x - (left + 64)) <= 6 && std::abs(y - (top + 64)) <= 6) ++n.centreOther;
        }
    return n;
}

TEST_F(EndToEnd, TheMinimapShowsTheGroundAndTheCharacterAndTheWorldMapKeyOpensIt) {
    ASSERT_NO_FATAL_FAILURE(LoginToGate());
    ASSERT_NO_FATAL_FAILURE(StartGameWithFirstCharacter());
    ASSERT_TRUE(WaitUntil([&] { return StatusPanelShows(m_Display->Capture(m_Window)); }, 30000))
        << m_Client->Log();
    MinimapPixels shown;
    const bool minimapShown = WaitUntil(
        [&] {
            shown = CountMinimap(m_Display->Capture(m_Window));
            return shown.ground > 128 * 128 / 2 && shown.centreOther > 0;
        },
        10000);
    EXPECT_TRUE(m_Display->Capture(m_Window).SavePng(ScreenFolder() + "/150-minimap.png"));
    ASSERT_TRUE(minimapShown) << shown.ground << " ground pixels, " << shown.centreOther
                              << " others at the centre\n"
                              << m_Client->Log();

    const testsupport::WindowImage before = m_Display->Capture(m_Window);
    m_Display->PressKey("m");
    testsupport::WindowImage after;
    EXPECT_TRUE(WaitUntil(
        [&] {
            after = m_Display->Capture(m_Window);
            // The world map's 700 x 600 panel covers most of the screen's left part.
            size_t changed = 0;
            for (size_t i = 0; i < after.rgba.size() && i < before.rgba.size(); i += 4)
                changed += after.rgba[i] != before.rgba[i] || after.rgba[i + 1] != before.rgba[i + 1];
            return changed > 700u * 600u / 2;
        },
        5000))
        << m_Client->Log();
    EXPECT_TRUE(after.SavePng(ScreenFolder() + "/151-world-map.png"));
}

}  // namespace
}  // namespace e2e
