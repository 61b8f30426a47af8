/*
 * Builds the storage windows for event and mall items and writes them as three .ui files. One
 * builder serves both shapes: the paged form is taller and adds a page text and two arrows. Ids
 * are handed out by a running counter in push order, so id and list position stay in step. The
 * small helpers at the top give a record its place and size.
 */
#include "support/ItemMallLayouts.h"

#include <filesystem>

#include "fixtures/UiLayoutWriter.h"
#include "support/InteractionLayouts.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

// Takes the record by value and returns the changed copy. Absolute and offset positions are set to
// the same point.
fixtures::UiRecord Placed(fixtures::UiRecord r, int x, int y, int w, int h) {
    r.width = w;
    r.height = h;
    r.absX = r.offsetX = x;
    r.absY = r.offsetY = y;
    return r;
}

fixtures::UiRecord Button(int id, int x, int y, int w, int h) {
    return Placed(fixtures::UiButtonRecord(id, x, y, ""), x, y, w, h);
}

void Write(const std::string& folder, const char* file, const fixtures::UiLayout& layout) {
    const std::string path = folder + "/bitmaps/interface4/UI/" + file;
    // Repeated calls are fine: folders that already exist are left as they are.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteSampleFile(path, fixtures::WriteUiLayout(layout));
}

// Title bar and close button, then (paged) the page text, then the ten cells, then (paged) the arrows.
fixtures::UiLayout StorageLayout(bool paged) {
    using G = ItemMallGeometry;
    const int height = paged ? G::kPagedHeight : G::kHeight;
    fixtures::UiLayout layout;
    layout.width = G::kWidth;
    layout.height = height;
    layout.anchorX = 300;
    layout.anchorY = 120;
    layout.background.push_back(
        fixtures::UiPictureRecord(0, 0, G::kWidth, height, InteractionTextureIds::kTradePanel));
    int id = 1;
    // Braced lists are evaluated left to right, so the title bar gets id 1 and close gets 2.
    layout.controls = {Button(id++, 0, 0, G::kWidth - 24, 20), Button(id++, G::kWidth - 20, 2, 16, 16)};
    if (paged)
        layout.controls.push_back(
            Placed(fixtures::UiTextBoxRecord(id++, 90, 130, 60, 20, ""), 90, 130, 60, 20));
    // Cells have ids 3 to 12 without pages and 4 to 13 with them, since the page text takes 3.
    // Cell 7 stands at x = 16 + 2 * 44 = 104, y = 74.
    for (int i = 0; i < 10; ++i) layout.controls.push_back(Button(id++, G::CellX(i), G::CellY(i), 32, 32));
    if (paged) {
        layout.controls.push_back(Button(id++, 40, 130, 40, 20));
        layout.controls.push_back(Button(id++, 160, 130, 40, 20));
    }
    return layout;
}

}  // namespace

void WriteItemMallLayouts(const std::string& folder) {
    Write(folder, "ItemInventory_Event.ui", StorageLayout(false));
    Write(folder, "ItemInventory_Mall.ui", StorageLayout(false));
    Write(folder, "07_Moll_Inventory.ui", StorageLayout(true));
}

}  // namespace testsupport
