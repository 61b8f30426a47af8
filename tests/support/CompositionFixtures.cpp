/*
 * Writes the composition windows' test data: binary recipe tables, window layouts and the
 * solid-colour pictures they show. Each table function fills one fixed-size record per row at
 * explicit byte offsets and passes the records on to be written. Each layout function numbers its
 * controls from 1 in the order they are added, so the order of the calls decides both a control's
 * id and its index (id - 1). Positions come from shared geometry helpers, which keeps related
 * windows on the same grid. The folder writers create their directory first and then save the
 * serialised layouts.
 */
#include "support/CompositionFixtures.h"

#include <filesystem>

#include "fixtures/ItemTableWriter.h"
#include "fixtures/TableWriter.h"
#include "support/ListedPictures.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using testsupport::items::WriteRecords;

// Works on its own copy and returns it. The position goes into both the absolute and the offset
// fields, so the two agree; children and all other fields stay as the record came in.
fixtures::UiRecord Placed(fixtures::UiRecord r, int x, int y, int w, int h) {
    r.width = w;
    r.height = h;
    r.absX = r.offsetX = x;
    r.absY = r.offsetY = y;
    return r;
}

// The position is given twice, but the size comes from Placed alone, which overrides whatever the
// standard button record starts with.
fixtures::UiRecord Button(int id, int x, int y, int w, int h) {
    return Placed(fixtures::UiButtonRecord(id, x, y, ""), x, y, w, h);
}

}  // namespace

// An empty row list still reaches WriteRecords, with no records. The path it returns is passed on.
std::string WriteItemCombinationTable(const std::string& folder,
                                      const std::vector<ItemCombinationRow>& rows) {
    std::vector<TableRecordBuilder> records;
    for (const ItemCombinationRow& row : rows) {
        // A new builder for each row, so nothing carries over from the row before. The size must
        // match the 32 given to WriteRecords below.
        TableRecordBuilder r(32);
        // Offsets are bytes and follow the file's order, not the struct's: group at 20 stands
        // before the two values. The last field starts at 28 and ends the record at 32. Nothing is
        // set at offset 4.
        r.U32(0, row.skip).I32(8, row.product).I32(12, row.mainA).I32(16, row.mainB).I32(20, row.group);
        r.I32(24, row.value1).I32(28, row.value2);
        records.push_back(r);
    }
    return WriteRecords(folder, "data/ItemCombination.bin", 32, records);
}

// Here the group comes last, at 24, after both values, unlike the item combination record. The two
// layouts cannot share one filling routine.
std::string WriteIUpgradeTable(const std::string& folder, const std::vector<IUpgradeRow>& rows) {
    std::vector<TableRecordBuilder> records;
    for (const IUpgradeRow& row : rows) {
        TableRecordBuilder r(28);
        // Five fields from 8 to 27 follow the skip word, which gives the 28-byte record; bytes 4
        // to 7 are not set.
        r.U32(0, row.skip).I32(8, row.product).I32(12, row.base).I32(16, row.value1).I32(20, row.value2);
        r.I32(24, row.group);
        records.push_back(r);
    }
    return WriteRecords(folder, "data/IUpgrade.bin", 28, records);
}

// Same record size as the item combination table but with other columns, so the offsets have to be
// kept apart when either one changes.
std::string WriteItemOptionCombinationTable(const std::string& folder,
                                            const std::vector<ItemOptionCombinationRow>& rows) {
    std::vector<TableRecordBuilder> records;
    for (const ItemOptionCombinationRow& row : rows) {
        TableRecordBuilder r(32);
        r.U32(0, row.skip).I32(8, row.result).I32(12, row.material).I32(16, row.count).I32(20, row.page);
        r.I32(24, row.further).I32(28, row.cost);
        records.push_back(r);
    }
    return WriteRecords(folder, "data/ItemOptionCombination.bin", 32, records);
}

// The only table here that holds text and that fills offset 4, where the set id goes.
std::string WriteItemSetTable(const std::string& folder, const std::vector<ItemSetRow>& rows) {
    std::vector<TableRecordBuilder> records;
    for (const ItemSetRow& row : rows) {
        TableRecordBuilder r(184);
        // The two 50-byte text fields, at 8 and 58, both receive the name and end at 108.
        r.U32(0, row.skip).I32(4, row.type).Text(8, 50, row.name).Text(58, 50, row.name);
        // The kind is the first of six integers, 24 bytes in all, so the icon text starts at 132.
        // Its 52 bytes end the record at 184; changing any one width shifts everything after it.
        r.I32s(108, {row.kind, 0, 0, 0, 0, 0}).Text(132, 52, row.icon);
        records.push_back(r);
    }
    return WriteRecords(folder, "data/ItemSet.bin", 184, records);
}

// The slot count sets the number of material columns and the window width: 4 slots give 60 + 34 *
// 5 + 40 = 270 pixels, 5 give 304. It also shifts the ids after the cells: the compose button is
// 36 with 4 slots and 41 with 5. The totals are 44 and 49 controls.
fixtures::UiLayout CompositionRecipeLayout(int slots) {
    using G = CompositionGeometry;
    using Ids = CompositionTextureIds;
    fixtures::UiLayout layout;
    layout.width = G::CellX(slots + 1) + 40;
    layout.height = G::CellY(7);
    layout.anchorX = G::kX;
    layout.anchorY = G::kY;
    // The panel goes in first, ahead of the cell frames and the compose picture that lie within
    // its area.
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, layout.width, layout.height, Ids::kPanel));
    for (int row = 0; row < 5; ++row) {
        // The product column sits at x = 20, left of the material grid, which starts at 60. The
        // product icons added at the end use the same rectangles.
        layout.background.push_back(fixtures::UiPictureRecord(20, G::CellY(row), 32, 32, Ids::kCell));
        for (int column = 0; column < slots; ++column)
            layout.background.push_back(
                fixtures::UiPictureRecord(G::CellX(column), G::CellY(row), 32, 32, Ids::kCell));
    }
    // Same rectangle as the compose control below: y = 230 + 10 = 240, size 60 x 20. Its centre
    // (50, 250) is the point that kComposeX and ComposeY() give, so the three must move together.
    layout.background.push_back(fixtures::UiPictureRecord(20, G::CellY(5) + 10, 60, 20, Ids::kButton));
    int id = 1;
    // Captures by reference, so each call uses up one id and appends one control. A call inserted
    // in the middle renumbers everything after it.
    auto add = [&](int x, int y, int w, int h) { layout.controls.push_back(Button(id++, x, y, w, h)); };
    add(0, 0, layout.width - 24, 20);                           // title
    add(layout.width - 20, 2, 16, 16);                          // close
    add(4, 24, 50, 20);                                         // switch
    for (int t = 0; t < 12; ++t) add(60 + 20 * t, 28, 18, 18);  // tabs
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < slots; ++column) add(G::CellX(column), G::CellY(row), 32, 32);
    add(20, G::CellY(5) + 10, 60, 20);   // compose
    add(100, G::CellY(5) + 10, 60, 20);  // second close
    // Two 12-pixel bars side by side: at width 270 they start at 240 and 254. The inert one is
    // added first and so gets the lower id.
    const int inertX = layout.width - 30, recipeX = layout.width - 16;
    layout.controls.push_back(Placed(fixtures::UiScrollBarRecord(id++, inertX, 60, 40), inertX, 60, 12, 40));
    layout.controls.push_back(
        Placed(fixtures::UiScrollBarRecord(id++, recipeX, 60, G::kCell * 5), recipeX, 60, 12, G::kCell * 5));
    // The icons are added after the bars, so they hold the last five ids, although they stand left
    // of the cells on the screen.
    for (int row = 0; row < 5; ++row) add(20, G::CellY(row), 32, 32);  // product icons
    return layout;
}

// Always three material columns and no tabs, which makes 26 controls: cells 4 to 18, compose 19,
// second close 20, the bar 21 and icons 22 to 26. The background is the panel alone.
fixtures::UiLayout CompositionShieldLayout() {
    using G = CompositionGeometry;
    using Ids = CompositionTextureIds;
    fixtures::UiLayout layout;
    layout.width = G::CellX(4) + 40;
    layout.height = G::CellY(7);
    layout.anchorX = G::kX;
    layout.anchorY = G::kY;
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, layout.width, layout.height, Ids::kPanel));
    int id = 1;
    auto add = [&](int x, int y, int w, int h) { layout.controls.push_back(Button(id++, x, y, w, h)); };
    add(0, 0, layout.width - 24, 20);   // title
    add(layout.width - 20, 2, 16, 16);  // close
    add(4, 24, 50, 20);                 // switch
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 3; ++column) add(G::CellX(column), G::CellY(row), 32, 32);
    add(20, G::CellY(5) + 10, 60, 20);   // compose
    add(100, G::CellY(5) + 10, 60, 20);  // second close
    const int recipeX = layout.width - 16;
    layout.controls.push_back(
        Placed(fixtures::UiScrollBarRecord(id++, recipeX, 60, G::kCell * 5), recipeX, 60, 12, G::kCell * 5));
    for (int row = 0; row < 5; ++row) add(20, G::CellY(row), 32, 32);  // product icons
    return layout;
}

namespace {

// Title, close, `first` leading buttons, twelve selectors in two rows of six, five rows of three cells,
// compose, a second close, the scroll bars and five product icons.
fixtures::UiLayout SelectorGridLayout(int leading, bool inertScroll) {
    using G = CompositionGeometry;
    // Both callers end up with 38 controls, because the armor set window trades the inert bar for
    // one leading button. Selectors, cells, compose and second close have ids one higher there,
    // while the list bar (33) and the product icons (34 to 38) keep the same ids in both.
    fixtures::UiLayout layout;
    layout.width = G::CellX(4) + 60;
    layout.height = G::CellY(7);
    layout.anchorX = G::kX;
    layout.anchorY = G::kY;
    int id = 1;
    auto add = [&](int x, int y, int w, int h) { layout.controls.push_back(Button(id++, x, y, w, h)); };
    add(0, 0, layout.width - 24, 20);   // title
    add(layout.width - 20, 2, 16, 16);  // close
    // Runs before the selectors, so each leading button moves their first id up by one: 3 without
    // any, 4 with one.
    for (int i = 0; i < leading; ++i) add(4, 24, 50, 20);
    // The remainder gives the column and the quotient the row: k = 7 lands at column 1, row 1,
    // which is x = 80, y = 40. The second row ends at y = 56, just above the grid at 60.
    for (int k = 0; k < 12; ++k) add(60 + 20 * (k % 6), 22 + 18 * (k / 6), 18, 16);
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 3; ++column) add(G::CellX(column), G::CellY(row), 32, 32);
    add(20, G::CellY(5) + 10, 60, 20);   // compose
    add(100, G::CellY(5) + 10, 60, 20);  // second close
    // The offsets count from the right edge, so both bars follow the window width.
    const int inertX = layout.width - 30, listX = layout.width - 16;
    if (inertScroll)
        layout.controls.push_back(
            Placed(fixtures::UiScrollBarRecord(id++, inertX, 60, 40), inertX, 60, 12, 40));
    layout.controls.push_back(
        Placed(fixtures::UiScrollBarRecord(id++, listX, 60, G::kCell * 5), listX, 60, 12, G::kCell * 5));
    for (int row = 0; row < 5; ++row) add(20, G::CellY(row), 32, 32);  // product icons
    return layout;
}

}  // namespace

// No leading button, so the selectors start at id 3, and both scroll bars are present.
fixtures::UiLayout CompositionUpgradeLayout() {
    return SelectorGridLayout(0, true);
}

// One leading button, the switch, puts the selectors at ids 4 to 15; only the list bar is added.
fixtures::UiLayout CompositionArmorSetLayout() {
    return SelectorGridLayout(1, false);
}

// Sets no anchor and no background, unlike the recipe and shield windows. Cells have ids 6 to 20,
// the bar 23 and the extra cells 24 to 28.
fixtures::UiLayout CompositionPotionLayout() {
    using G = CompositionGeometry;
    fixtures::UiLayout layout;
    layout.width = G::CellX(4) + 40;
    layout.height = G::CellY(7);
    int id = 1;
    auto add = [&](int x, int y, int w, int h) { layout.controls.push_back(Button(id++, x, y, w, h)); };
    add(0, 0, layout.width - 24, 20);                          // title
    add(layout.width - 20, 2, 16, 16);                         // close
    for (int t = 0; t < 3; ++t) add(60 + 40 * t, 28, 36, 18);  // tabs
    for (int row = 0; row < 5; ++row)
        for (int column = 0; column < 3; ++column) add(G::CellX(column), G::CellY(row), 32, 32);
    add(20, G::CellY(5) + 10, 60, 20);   // compose
    add(100, G::CellY(5) + 10, 60, 20);  // second close
    const int barX = layout.width - 16;
    layout.controls.push_back(
        Placed(fixtures::UiScrollBarRecord(id++, barX, 60, G::kCell * 5), barX, 60, 12, G::kCell * 5));
    // Column 3 is the first one right of the three-column grid, at x = 162, so these cells overlap
    // neither the grid nor the bar at 220.
    for (int row = 0; row < 5; ++row) add(G::CellX(3), G::CellY(row), 32, 32);  // extra cells
    return layout;
}

// Layouts used by several files are serialised once and the same bytes written under each name, so
// those files cannot differ.
void WriteCompositionLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI";
    std::filesystem::create_directories(ui);
    // The two weapon-slot variants differ only in the number of material columns, 4 against 5, and
    // in what follows from it.
    WriteSampleFile(ui + "/Collate_W_R.ui", fixtures::WriteUiLayout(CompositionRecipeLayout(4)));
    WriteSampleFile(ui + "/Collate_W_U.ui", fixtures::WriteUiLayout(CompositionRecipeLayout(5)));
    const std::string shield = fixtures::WriteUiLayout(CompositionShieldLayout());
    WriteSampleFile(ui + "/Collate_D_R.ui", shield);
    WriteSampleFile(ui + "/Collate_D_U.ui", shield);
    WriteSampleFile(ui + "/Collate_P.ui", fixtures::WriteUiLayout(CompositionPotionLayout()));
    const std::string upgrade = fixtures::WriteUiLayout(CompositionUpgradeLayout());
    for (const char* name : {"/Collate_A.ui", "/Collate_A_U.ui", "/Collate_A_D.ui"})
        WriteSampleFile(ui + name, upgrade);
    const std::string armor = fixtures::WriteUiLayout(CompositionArmorSetLayout());
    WriteSampleFile(ui + "/Collate_S_R.ui", armor);
    WriteSampleFile(ui + "/Collate_S_U.ui", armor);
}

// The picture files go to the directory that the list's folder entry names, so the two spellings
// of "composition" must stay equal.
void WriteCompositionTextures(const std::string& folder, fixtures::CitWriter& list) {
    using Ids = CompositionTextureIds;
    const std::string dir = folder + "/bitmaps/composition";
    std::filesystem::create_directories(dir);
    list.Folder("composition");
    // Returns a function that gives the same colour for every pixel. The colour is captured by
    // value, because the returned function is used after this call has ended.
    auto solid = [](uint32_t argb) { return [argb](int, int) { return argb; }; };
    WriteListedPicture(list, dir, Ids::kPanel, "composition_panel.gtx", 16, 16,
                       solid(CompositionColours::kPanel));
    WriteListedPicture(list, dir, Ids::kCell, "composition_cell.gtx", 16, 16,
                       solid(CompositionColours::kCell));
    WriteListedPicture(list, dir, Ids::kButton, "composition_button.gtx", 16, 16,
                       solid(CompositionColours::kButton));
}

// Holds 37 controls: four buttons, icons 5 to 34, the text box 35, the spare 36 and the page
// switch 37.
fixtures::UiLayout OptionItemLayout() {
    using G = OptionItemGeometry;
    fixtures::UiLayout layout;
    layout.width = 240;
    layout.height = 290;
    int id = 1;
    auto add = [&](int x, int y, int w, int h) { layout.controls.push_back(Button(id++, x, y, w, h)); };
    add(0, 0, 200, 20);     // title
    add(220, 2, 16, 16);    // close
    add(20, 260, 60, 20);   // compose
    add(100, 260, 60, 20);  // close
    // Icon 29, the last, is at x = 190, y = 174 and ends at 206, which leaves the text box at 220
    // clear.
    for (int i = 0; i < 30; ++i) add(G::IconX(i), G::IconY(i), 32, 32);
    layout.controls.push_back(
        Placed(fixtures::UiTextBoxRecord(id++, 20, 220, 120, 16, ""), 20, 220, 120, 16));
    add(150, 220, 20, 16);  // spare
    add(180, 260, 50, 20);  // page switch
    return layout;
}

// The four buttons take ids 1 to 4, which leaves 5 for the list box.
fixtures::UiLayout AscentSkillLayout() {
    fixtures::UiLayout layout;
    layout.width = 240;
    layout.height = 200;
    int id = 1;
    auto add = [&](int x, int y, int w, int h) { layout.controls.push_back(Button(id++, x, y, w, h)); };
    add(0, 0, 200, 20);     // title
    add(220, 2, 16, 16);    // close
    add(20, 170, 60, 20);   // compose
    add(100, 170, 60, 20);  // close
    // Starts as a picture record and becomes a list box through its type, id and children, so it
    // is pushed directly instead of through add. The row picture takes 208 of the 220 pixels and
    // the scroll bar starts where it ends.
    fixtures::UiRecord list = Placed(fixtures::UiPictureRecord(10, 30, 220, 120, 0), 10, 30, 220, 120);
    list.type = fixtures::kUiListBox;
    list.id = id++;
    list.children = {fixtures::UiPictureRecord(0, 0, 208, 14, 0),
                     fixtures::UiScrollBarRecord(0, 208, 0, 120)};
    layout.controls.push_back(list);
    return layout;
}

// Both option pages share one serialised layout.
void WriteOptionItemLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI";
    std::filesystem::create_directories(ui);
    const std::string bytes = fixtures::WriteUiLayout(OptionItemLayout());
    WriteSampleFile(ui + "/08_Trade_Collate_1.ui", bytes);
    WriteSampleFile(ui + "/08_Trade_Collate_2.ui", bytes);
    WriteSampleFile(ui + "/07_Skill_A.ui", fixtures::WriteUiLayout(AscentSkillLayout()));
}

}  // namespace testsupport
