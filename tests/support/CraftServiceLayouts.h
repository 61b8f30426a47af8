#pragma once
// Layouts of the loot pages and of the extraction, reinforce, processing and steal windows: every
// control a see-through button on a grid over the page's picture (the title bar shows the picture too), so
// that a test can find control i at CraftGridRect(i) from the window's corner.
#include <cstdint>
#include <string>

#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

struct CraftGrid {
    static constexpr int kColumns = 8;
    static constexpr int kCellWidth = 56;
    static constexpr int kCellHeight = 22;
    static constexpr int kTop = 24;
    static constexpr int kWidth = kColumns * kCellWidth + 8;
};

// Where the sample's loot pages stand.
struct LootWindowGeometry {
    static constexpr int kLeft = 280;
    static constexpr int kTop = 90;
};

struct CraftRect {
    int x, y, width, height;
};

// Control i's place in its window (control 0 is the title bar across the top).
CraftRect CraftGridRect(int index);
// count controls; texture for the page and its title bar.
fixtures::UiLayout CraftGridLayout(int count, int32_t texture, int anchorX = 0, int anchorY = 0);
// The loot pages "07_Booty_01.ui" to "07_Booty_06.ui" (one control fewer on pages 1-5 without the
// automatic page), and "08_Made_4.ui", "08_Made_7.ui", "08_Made_10_2_01.ui", "08_Made_10_3.ui",
// "08_UIEffect.ui" under folder/bitmaps/interface4/UI. The person page's first price column (controls
// 31-36) are text boxes.
void WriteCraftServiceLayouts(const std::string& folder, bool autoPage, int32_t texture, int anchorX = 0,
                              int anchorY = 0);

}  // namespace testsupport
