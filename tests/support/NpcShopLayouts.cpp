/*
 * Builds the shop's layouts in memory and writes them, with two plain pictures, into the sample's
 * folders. Small helpers make single records, the layout functions push them in a fixed order, and
 * WriteNpcShopLayouts passes each result through NpcShopWrite to disk. A control's place in the
 * controls vector is its index, and the ids given here are that index plus one, so inserting or
 * dropping a record shifts what follows it. WriteNpcShopTextures is a separate step, tied to the
 * layouts through the ids in NpcShopTextureIds.
 */
#include "support/NpcShopLayouts.h"

#include <filesystem>

#include "support/ListedPictures.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

// The same x and y go into the absolute and the offset pair, so the two agree for a control placed
// directly in the window. No picture is set here, which suits the title bar and the cells.
fixtures::UiRecord NpcShopButton(int id, int x, int y, int w, int h) {
    fixtures::UiRecord r = fixtures::UiButtonRecord(id, x, y, "");
    r.width = w;
    r.height = h;
    r.absX = x;
    r.absY = y;
    r.offsetX = x;
    r.offsetY = y;
    return r;
}

// A button that shows: its three state pictures in the button colour.
fixtures::UiRecord NpcShopPictureButton(int id, int x, int y, int w, int h) {
    fixtures::UiRecord r = NpcShopButton(id, x, y, w, h);
    // Only children the button record already has are replaced; the size test keeps the index in
    // range and adds nothing when there are fewer than three.
    for (size_t i = 0; i < 3 && i < r.children.size(); ++i)
        r.children[i] = fixtures::UiPictureRecord(0, 0, w, h, NpcShopTextureIds::kButton);
    return r;
}

fixtures::UiRecord NpcShopPanel() {
    return fixtures::UiPictureRecord(0, 0, NpcShopGeometry::kWidth, NpcShopGeometry::kHeight,
                                     NpcShopTextureIds::kPanel);
}

// The parent folder has to exist before the file is written. Creating it again does no harm, so
// this runs for each file.
void NpcShopWrite(const std::string& path, const fixtures::UiLayout& layout) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteSampleFile(path, fixtures::WriteUiLayout(layout));
}

}  // namespace

// The table is built on the first call and lives until the program ends, so callers may keep the
// reference.
const std::vector<NpcTabLayoutInfo>& NpcTabLayouts() {
    static const std::vector<NpcTabLayoutInfo> tabs = {
        {"NpcTrade1_1.ui", 41},       {"NpcTrade1_2.ui", 41},       {"NpcTrade4_1.ui", 42},
        {"NpcTrade4_2.ui", 42},       {"NpcTrade4_3.ui", 42},       {"NpcTrade3_1.ui", 41},
        {"NpcTrade3_2.ui", 41},       {"NpcTrade2_1.ui", 41},       {"NpcTrade2_2.ui", 41},
        {"NpcTrade5_1.ui", 42},       {"NpcTrade5_3.ui", 42},       {"NpcTrade5_2.ui", 42},
        {"NpcTrade6.ui", 40},         {"NpcTrade7_1.ui", 41},       {"NpcTrade7_2.ui", 41},
        {"NpcTrade8.ui", 37},         {"NpcTrade9.ui", 37},         {"NpcTrade10.ui", 36},
        {"NpcTrade11.ui", 36},        {"NpcTrade12_1.ui", 39},      {"NpcTrade12_2.ui", 39},
        {"NpcTrade12_3.ui", 39},      {"08_NpcTrade13.ui", 37},     {"NJ_TRADER_CRAFT_1.ui", 40},
        {"NJ_TRADER_CRAFT_2.ui", 40}, {"NJ_TRADER_CRAFT_3.ui", 40},
    };
    return tabs;
}

// The fixed part takes indexes 0 to 35: four buttons, 30 cells at 4 to 33, the price box at 34 and
// the scroll bar at 35. A count below 36 therefore still gives 36 controls.
fixtures::UiLayout NpcTabLayout(int controls) {
    using G = NpcShopGeometry;
    fixtures::UiLayout layout;
    layout.width = G::kWidth;
    layout.height = G::kHeight;
    layout.background.push_back(NpcShopPanel());
    std::vector<fixtures::UiRecord>& c = layout.controls;
    c.push_back(NpcShopButton(1, 0, 0, G::kWidth - 24, 20));          // title bar
    c.push_back(NpcShopPictureButton(2, G::kWidth - 20, 2, 16, 16));  // close
    c.push_back(NpcShopPictureButton(3, 20, 260, 60, 20));            // buy
    c.push_back(NpcShopPictureButton(4, 170, 260, 60, 20));           // close
    // The last cell, i = 29, is column 5 of row 4: it starts at (200, 184) and ends at (232, 216),
    // clear of the scroll bar at x 236 and the price box at y 236.
    for (int i = 0; i < 30; ++i) c.push_back(NpcShopButton(5 + i, G::CellX(i), G::CellY(i), 32, 32));
    fixtures::UiRecord price = fixtures::UiTextBoxRecord(35, 90, 236, 120, 16, "");
    price.absX = price.offsetX = 90;
    price.absY = price.offsetY = 236;
    c.push_back(price);
    fixtures::UiRecord bar = fixtures::UiScrollBarRecord(36, 236, 40, 180);
    bar.absX = bar.offsetX = 236;
    bar.absY = bar.offsetY = 40;
    c.push_back(bar);
    // With 42 controls this adds six buttons at x 20 to 220. The last ends at 256, exactly the
    // window's width, so a larger count would run over the edge.
    for (int i = 36; i < controls; ++i) c.push_back(NpcShopButton(i + 1, 20 + (i - 36) * 40, 284, 36, 14));
    return layout;
}

fixtures::UiLayout NpcCommonTradeLayout() {
    using G = NpcShopGeometry;
    fixtures::UiLayout layout;
    layout.width = G::kWidth;
    layout.height = G::kHeight;
    layout.background.push_back(NpcShopPanel());
    std::vector<fixtures::UiRecord>& c = layout.controls;
    c.push_back(NpcShopButton(1, 0, 0, G::kWidth - 24, 20));
    c.push_back(NpcShopPictureButton(2, G::kWidth - 20, 2, 16, 16));
    // An empty record holds index 2, so buy lands at index 3 and the cells at 5 to 34, one later
    // than in a tab.
    c.push_back(fixtures::UiRecord{});
    c.push_back(NpcShopPictureButton(4, 20, 260, 60, 20));
    c.push_back(NpcShopPictureButton(5, 170, 260, 60, 20));
    for (int i = 0; i < 30; ++i) c.push_back(NpcShopButton(6 + i, G::CellX(i), G::CellY(i), 32, 32));
    fixtures::UiRecord price = fixtures::UiTextBoxRecord(36, 90, 236, 120, 16, "");
    price.absX = price.offsetX = 90;
    price.absY = price.offsetY = 236;
    c.push_back(price);
    c.push_back(fixtures::UiRecord{});
    fixtures::UiRecord bar = fixtures::UiScrollBarRecord(38, 236, 40, 180);
    bar.absX = bar.offsetX = 236;
    bar.absY = bar.offsetY = 40;
    c.push_back(bar);
    // Ten empty records fill indexes 38 to 47 and bring the count to 48.
    for (int i = 38; i < 48; ++i) c.push_back(fixtures::UiRecord{});
    return layout;
}

// Carries only a position and a size, with no background or controls. The tab layouts set no
// anchor of their own.
fixtures::UiLayout NpcTradeManagerLayout() {
    fixtures::UiLayout layout;
    layout.anchorX = 200;
    layout.anchorY = 120;
    layout.width = NpcShopGeometry::kWidth;
    layout.height = NpcShopGeometry::kHeight;
    return layout;
}

// Index 0 is the right-hand button and index 1 the left-hand one, so the order is not left to
// right. The 32 wide slot at x 64 is centred in the 160 wide box.
fixtures::UiLayout DiscountLayout() {
    fixtures::UiLayout layout;
    layout.anchorX = 400;
    layout.anchorY = 300;
    layout.width = 160;
    layout.height = 90;
    layout.controls = {NpcShopButton(1, 90, 60, 60, 20), NpcShopButton(2, 20, 60, 60, 20),
                       NpcShopButton(3, 64, 16, 32, 32)};
    return layout;
}

void WriteNpcShopLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI/";
    for (const NpcTabLayoutInfo& tab : NpcTabLayouts())
        NpcShopWrite(ui + tab.file, NpcTabLayout(tab.controls));
    NpcShopWrite(ui + "Siege_2.ui", NpcCommonTradeLayout());
    NpcShopWrite(ui + "NpcTrade_Mgr.ui", NpcTradeManagerLayout());
    NpcShopWrite(ui + "Discount.ui", DiscountLayout());
}

void WriteNpcShopTextures(const std::string& folder, fixtures::CitWriter& list) {
    const std::string dir = folder + "/bitmaps/npcshop";
    std::filesystem::create_directories(dir);
    list.Folder("npcshop");
    // The colour is captured by value, so the returned function stays valid after solid has
    // returned; it ignores the pixel position and gives one flat colour.
    auto solid = [](uint32_t argb) { return [argb](int, int) { return argb; }; };
    WriteListedPicture(list, dir, NpcShopTextureIds::kPanel, "npcshop_panel.gtx", 64, 64,
                       solid(NpcShopColours::kPanel));
    WriteListedPicture(list, dir, NpcShopTextureIds::kButton, "npcshop_button.gtx", 16, 16,
                       solid(NpcShopColours::kButton));
}

}  // namespace testsupport
