/*
 * Writes four enchant window layouts and the item enchant fee table as sample files. Each layout
 * starts from EnchantFrame, which fills control indices 0-3, and then appends its own cells and
 * labels, so the order of the loops fixes the indices. Record ids run one ahead of the indices:
 * the control at index 4 has id 5. Positions come from the cell grid in EnchantGeometry.
 */
#include "support/EnchantLayouts.h"

#include <filesystem>

#include "fixtures/UiLayoutWriter.h"
#include "support/CompositionFixtures.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

// Works on its own copy of the record and sets size, absolute position and offset together, so
// that they agree whatever the record maker filled in.
fixtures::UiRecord EnchantPlaced(fixtures::UiRecord r, int x, int y, int w, int h) {
    r.width = w;
    r.height = h;
    r.absX = r.offsetX = x;
    r.absY = r.offsetY = y;
    return r;
}

fixtures::UiRecord EnchantButton(int id, int x, int y, int w, int h) {
    return EnchantPlaced(fixtures::UiButtonRecord(id, x, y, ""), x, y, w, h);
}

fixtures::UiRecord EnchantLabel(int id, int x, int y) {
    return EnchantPlaced(fixtures::UiTextBoxRecord(id, x, y, 60, 14, ""), x, y, 60, 14);
}

void WriteEnchantLayout(const std::string& folder, const char* file, const fixtures::UiLayout& layout) {
    const std::string path = folder + "/bitmaps/interface4/UI/" + file;
    // Does nothing when the folder is already there, so each layout can repeat it; a real failure
    // throws.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteSampleFile(path, fixtures::WriteUiLayout(layout));
}

// Title, close, Enchant, close: the first four controls of both pages.
fixtures::UiLayout EnchantFrame() {
    using G = EnchantGeometry;
    fixtures::UiLayout layout;
    layout.width = G::kWidth;
    layout.height = G::kHeight;
    layout.anchorX = G::kX;
    layout.anchorY = G::kY;
    layout.background.push_back(
        fixtures::UiPictureRecord(0, 0, G::kWidth, G::kHeight, CompositionTextureIds::kPanel));
    // The Enchant button's picture lies in the background at the same rectangle as control 2,
    // which is added below without a texture of its own.
    layout.background.push_back(fixtures::UiPictureRecord(G::kEnchantButtonX, G::kEnchantButtonY, 60, 20,
                                                          CompositionTextureIds::kButton));
    layout.controls = {
        EnchantButton(1, 0, 0, G::kWidth - 24, 20), EnchantButton(2, G::kWidth - 20, 2, 16, 16),
        EnchantButton(3, G::kEnchantButtonX, G::kEnchantButtonY, 60, 20), EnchantButton(4, 180, 230, 60, 20)};
    return layout;
}

void AddCellFrame(fixtures::UiLayout& layout, int x, int y) {
    layout.background.push_back(fixtures::UiPictureRecord(x, y, 32, 32, CompositionTextureIds::kCell));
}

}  // namespace

void WriteEnchantLayouts(const std::string& folder) {
    using G = EnchantGeometry;
    // The stat page: cells of amount 1-3 at 4-12 and their labels at 13-21, the page button at 22, the
    // cells of amount 4 at 23-25 and their labels at 26-28.
    fixtures::UiLayout stat = EnchantFrame();
    // Maps a control index to its grid cell, with one stat per row and one amount per column.
    // Control 8 gives stat 1, n 1 and cell 5. Amount 4 sits apart in the index order, so control
    // 24 gives stat 1, n 3 and cell 7, the end of the same row.
    auto statCell = [](int control) {
        const int stat = control <= 12 ? (control - 4) / 3 : control - 23;
        const int n = control <= 12 ? (control - 4) % 3 : 3;
        return stat * 4 + n;
    };
    for (int cell = 0; cell < 12; ++cell) AddCellFrame(stat, G::CellX(cell), G::CellY(cell));
    for (int control = 4; control <= 12; ++control)
        stat.controls.push_back(
            EnchantButton(control + 1, G::CellX(statCell(control)), G::CellY(statCell(control)), 32, 32));
    // The loop runs over the cells' indices, not the labels' own: cell 4 yields the label with id
    // 14, at index 13. Each label starts 34 below its cell's top, 2 past the 32 high cell.
    for (int control = 4; control <= 12; ++control)
        stat.controls.push_back(
            EnchantLabel(control + 10, G::CellX(statCell(control)), G::CellY(statCell(control)) + 34));
    // This button takes index 22 and so must come between the two groups. At y = 200 it clears the
    // lowest labels, which end at 150 + 34 + 14 = 198.
    stat.controls.push_back(EnchantButton(23, 120, 200, 60, 20));
    for (int control = 23; control <= 25; ++control)
        stat.controls.push_back(
            EnchantButton(control + 1, G::CellX(statCell(control)), G::CellY(statCell(control)), 32, 32));
    // Cells 23-25 yield ids 27-29, at indices 26-28, which completes the 29 controls.
    for (int control = 23; control <= 25; ++control)
        stat.controls.push_back(
            EnchantLabel(control + 4, G::CellX(statCell(control)), G::CellY(statCell(control)) + 34));
    WriteEnchantLayout(folder, "Enchant_Stat.ui", stat);

    // The rank page: nine cells at 4-12 (target rank 9 down to 1), their labels at 13-21, the page button.
    fixtures::UiLayout rank = EnchantFrame();
    // Here c is the grid cell itself, four to a row, so c = 8 stands alone in the third row at x =
    // 10, y = 150.
    for (int c = 0; c < 9; ++c)
        rank.controls.push_back(EnchantButton(5 + c, G::CellX(c), G::CellY(c), 32, 32));
    for (int c = 0; c < 9; ++c) rank.controls.push_back(EnchantLabel(14 + c, G::CellX(c), G::CellY(c) + 34));
    rank.controls.push_back(EnchantButton(23, 120, 200, 60, 20));
    WriteEnchantLayout(folder, "Enchant_Rank.ui", rank);

    // The level-down window: cells for 1, 2, 3 levels at 4-6, their labels at 7-9.
    fixtures::UiLayout levels = EnchantFrame();
    // The three cells stay in the top row at x = 10, 80 and 150.
    for (int c = 0; c < 3; ++c)
        levels.controls.push_back(EnchantButton(5 + c, G::CellX(c), G::CellY(0), 32, 32));
    for (int c = 0; c < 3; ++c) levels.controls.push_back(EnchantLabel(8 + c, G::CellX(c), G::CellY(0) + 34));
    WriteEnchantLayout(folder, "Enchant.ui", levels);

    // The enchant point item window: the target cell at 4 and the point item's label at 5.
    fixtures::UiLayout point = EnchantFrame();
    // The cell stands in the second column at x = 80, y = 30, its label at the left of the next
    // row, x = 10, y = 90.
    point.controls.push_back(EnchantButton(5, G::CellX(1), G::CellY(0), 32, 32));
    point.controls.push_back(EnchantLabel(6, G::CellX(0), G::CellY(1)));
    WriteEnchantLayout(folder, "07_Enchant_S.ui", point);
}

void WriteItemEnchantTable(const std::string& folder,
                           const std::initializer_list<ItemEnchantRecord>& records) {
    // The size must match the 180 bytes that each ItemEnchantRecord builds. Records keep the order
    // of the list.
    TableWriter table(180);
    for (const ItemEnchantRecord& record : records) table.AppendRecord(record.Record());
    table.WriteTo(folder + "/data/ItemEnchant.bin");
}

}  // namespace testsupport
