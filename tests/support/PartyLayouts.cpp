/*
 * Builds the four party layouts from a few record helpers and writes them as .ui files. PartyFrame
 * supplies the size and background, and the layout functions then add controls whose order in the
 * vector is their index. The window's controls are grouped by kind, not by member row, so finding
 * a member's control takes a group start plus a stride. Positions come from the geometry structs
 * where rows or buttons repeat.
 */
#include "support/PartyLayouts.h"

#include <filesystem>

#include "support/HudStatusLayouts.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using Ids = HudStatusTextureIds;

UiRecord PartyButton(int x, int y, int w, int h, const std::string& caption = "") {
    return fixtures::UiCaptionButton(x, y, w, h, Ids::kButton, caption);
}

// A button without pictures: it takes clicks over the row and draws nothing.
UiRecord RowButton(int x, int y, int w, int h) {
    UiRecord r = fixtures::UiButtonRecord(0, x, y, "");
    r.width = w;
    r.height = h;
    r.absX = r.offsetX = x;
    r.absY = r.offsetY = y;
    return r;
}

UiRecord PartyText(int x, int y, int w, int h) {
    return fixtures::UiPlacedText(x, y, w, h);
}

UiRecord PartyBar(int x, int y, int w, int h, int32_t texture) {
    return fixtures::UiPlacedPicture(x, y, w, h, texture);
}

// Adds exactly one background picture, which PartyWindowLayout relies on when it changes the
// texture of the front record.
fixtures::UiLayout PartyFrame(int width, int height) {
    fixtures::UiLayout layout;
    layout.width = width;
    layout.height = height;
    layout.background.push_back(fixtures::UiPlacedPicture(0, 0, width, height, Ids::kPanel));
    return layout;
}

void WritePartyLayout(const std::string& folder, const char* file, const fixtures::UiLayout& layout) {
    const std::string path = folder + "/bitmaps/interface4/UI/" + file;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteSampleFile(path, fixtures::WriteUiLayout(layout));
}

}  // namespace

// Rows are numbered from 0. The texts start at 14 with four per row, so the name of row 2 is 14 +
// 2 * 4 + 1 = 23. The gauges start at 38 with two per row, so its HP bar is 38 + 2 * 2 = 42. The
// second effect lines are 50 to 55.
fixtures::UiLayout PartyWindowLayout() {
    using G = PartyWindowGeometry;
    fixtures::UiLayout layout = PartyFrame(G::kWidth, G::kHeight);
    layout.background.front().textureId = Ids::kWindow;
    std::vector<UiRecord>& c = layout.controls;
    c.push_back(PartyButton(0, 0, G::kWidth - 24, 20, "Party"));  // 0 title
    c.push_back(PartyButton(G::kWidth - 20, 2, 16, 16, "x"));     // 1 close
    // The last button has no caption. It starts at x 4 + 5 * 38 = 194 and ends at 230, inside the
    // 240 wide window.
    const char* captions[] = {"Inv", "Out", "Exi", "Div", "Ldr", ""};
    for (int i = 0; i < 6; ++i)
        c.push_back(PartyButton(G::ButtonX(i), G::kButtonY, 36, 20, captions[i]));                    // 2-7
    // Each row button is 60 high, which leaves a gap of 4: row 1 covers y 94 to 154 and row 2
    // begins at 158.
    for (int r = 0; r < 6; ++r) c.push_back(RowButton(0, G::RowY(r), G::kWidth, G::kRowHeight - 4));  // 8-13
    for (int r = 0; r < 6; ++r) {
        const int y = G::RowY(r);
        c.push_back(PartyText(4, y, 30, 14));       // level
        c.push_back(PartyText(36, y, 110, 14));     // name
        c.push_back(PartyText(150, y, 86, 14));     // class
        c.push_back(PartyText(4, y + 36, 80, 20));  // effect icons
    }
    for (int r = 0; r < 6; ++r) {
        const int y = G::RowY(r);
        c.push_back(PartyBar(36, y + 16, G::kGaugeWidth, 8, Ids::kHPBar));  // HP
        c.push_back(PartyBar(36, y + 26, G::kGaugeWidth, 8, Ids::kMPBar));  // MP
    }
    // Stands beside the first effect area, which ends at x 84. It has its own loop because these
    // indexes follow all the gauges.
    for (int r = 0; r < 6; ++r) c.push_back(PartyText(120, G::RowY(r) + 36, 110, 20));  // effects, line 2
    return layout;
}

// The name ends at x 210, short of the drag handle at 213. The portrait anchor has texture 0 and
// only marks a 32 x 32 place, which the hot key text overlaps.
fixtures::UiLayout MiniPartyLayout() {
    using G = MiniPartyGeometry;
    fixtures::UiLayout layout = PartyFrame(G::kWidth, G::kHeight);
    std::vector<UiRecord>& c = layout.controls;
    c.push_back(PartyButton(G::kWidth - 10, 0, 10, 10));          // 0 drag handle
    c.push_back(PartyBar(40, 12, G::kBarWidth, 8, Ids::kHPBar));  // 1 HP
    c.push_back(PartyBar(40, 22, G::kBarWidth, 8, Ids::kMPBar));  // 2 MP
    c.push_back(PartyText(60, 0, 150, 12));                       // 3 name
    c.push_back(PartyText(2, 10, 32, 12));                        // 4 hot key
    c.push_back(PartyText(40, 0, 20, 12));                        // 5 level
    c.push_back(PartyBar(2, 0, 32, 32, 0));                       // 6 portrait anchor
    return layout;
}

fixtures::UiLayout PartyKillCountLayout() {
    fixtures::UiLayout layout = PartyFrame(160, 30);
    layout.controls = {PartyText(4, 0, 152, 14), PartyText(4, 15, 152, 14)};
    return layout;
}

// The index order is not the order on screen: control 1 is the top choice at y 10, control 0 the
// middle one at y 30 and control 4 the lowest at y 50.
fixtures::UiLayout PartyDivisionLayout() {
    fixtures::UiLayout layout = PartyFrame(150, 110);
    layout.controls = {PartyButton(10, 30, 130, 16, "1"), PartyButton(10, 10, 130, 16, "0"),
                       PartyButton(10, 80, 60, 20, "OK"), PartyButton(80, 80, 60, 20, "Cancel"),
                       PartyButton(10, 50, 130, 16, "2")};
    return layout;
}

// Each layout is built just before it is written. An exception while a folder is created leaves
// the later files unwritten.
void WritePartyLayouts(const std::string& folder) {
    WritePartyLayout(folder, "Party.ui", PartyWindowLayout());
    WritePartyLayout(folder, "Mini_Party.ui", MiniPartyLayout());
    WritePartyLayout(folder, "Party_Count_New.ui", PartyKillCountLayout());
    WritePartyLayout(folder, "Item_DivisionWindow_New.ui", PartyDivisionLayout());
}

}  // namespace testsupport
