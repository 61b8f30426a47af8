#pragma once
// The event-item and item-mall storage windows. ItemInventory_Event.ui and ItemInventory_Mall.ui (12
// controls, 240 x 130): title bar, close, ten cells in two rows of five. 07_Moll_Inventory.ui (15 controls,
// 240 x 160): title bar, close, the page text, the ten cells, previous, next. Each lies on the trade panel
// picture of the interaction textures.
#include <string>

namespace testsupport {

struct ItemMallGeometry {
    static constexpr int kWidth = 240, kHeight = 130, kPagedHeight = 160;
    static int CellX(int i) { return 16 + (i % 5) * 44; }
    static int CellY(int i) { return 30 + (i / 5) * 44; }
};

void WriteItemMallLayouts(const std::string& folder);

}  // namespace testsupport
