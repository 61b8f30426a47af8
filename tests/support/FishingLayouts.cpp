/*
 * Builds the three fishing layouts from one common window and writes them with their pictures and
 * a one-bait table. The layout functions append controls in a fixed order, and a control's place
 * in that list is its number. Layouts and pictures meet through the ids in FishingTextureIds: a
 * record names an id, and WriteFishingTextures ties that id to a file of one colour.
 */
#include "support/FishingLayouts.h"

#include <filesystem>

#include "fixtures/ItemTableWriter.h"
#include "support/ListedPictures.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using G = FishingGeometry;
using T = FishingTextureIds;

// Overwrites whatever position and size the record builder left. The absolute position and the
// offset get the same values, so a control moved by hand needs both changed.
UiRecord Placed(UiRecord r, int x, int y, int w, int h) {
    r.absX = r.offsetX = x;
    r.absY = r.offsetY = y;
    r.width = w;
    r.height = h;
    return r;
}

UiRecord Button(int x, int y, int w, int h) {
    return Placed(fixtures::UiPictureButton(x, y, w, h, T::kButton), x, y, w, h);
}

UiRecord Image(int x, int y, int w, int h, int32_t texture = 0) {
    return Placed(fixtures::UiImageRecord(0, x, y, w, h, texture), x, y, w, h);
}

// Starts from a plain record, so the type has to be set here and the place comes from Placed
// alone.
UiRecord Box(int x, int y, int w, int h) {
    UiRecord r;
    r.type = fixtures::kUiBox;
    return Placed(r, x, y, w, h);
}

// The panel goes into the background list, not the controls, so it takes no control number and the
// callers start counting at 0.
fixtures::UiLayout Window() {
    fixtures::UiLayout layout;
    layout.width = G::kWidth;
    layout.height = G::kHeight;
    layout.anchorKind = 4;
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, G::kWidth, G::kHeight, T::kPanel));
    return layout;
}

}  // namespace

// The order gives the numbers: title bar 0, close 1, decoration 2, bait slot 3, cast 4, strike 5,
// zones 6 and 7, cursors 8 and 9, gauge box 10, time bar 11, help 12. A control inserted in the
// middle shifts all that follow.
fixtures::UiLayout FishingWindowLayout(int controls) {
    fixtures::UiLayout layout = Window();
    auto& c = layout.controls;
    c.push_back(Button(0, 0, G::kWidth - 30, 20));                                         // title bar
    c.push_back(Button(G::kWidth - 25, 0, 20, 20));                                        // close
    c.push_back(Image(10, 30, 20, 20));                                                    // decoration
    c.push_back(Button(20, 60, 32, 32));                                                   // bait slot
    // ButtonX(4) is 10 + 3 * 30 = 100 and ButtonX(5) is 130, so the 28 wide buttons stand 2 apart.
    for (int i = 4; i <= 5; ++i) c.push_back(Button(G::ButtonX(i), G::kButtonY, 28, 20));  // cast, strike
    // Both zones, and both cursors below, start at the same spot at the top of the gauge box.
    for (int i = 0; i < 2; ++i)
        c.push_back(Image(G::kBoxX, G::kBoxY, G::kBoxWidth, G::kZoneHeight, T::kZone));
    for (int i = 0; i < 2; ++i)
        c.push_back(Image(G::kBoxX, G::kBoxY, G::kBoxWidth, G::kCursorHeight, T::kCursor));
    c.push_back(Box(G::kBoxX, G::kBoxY, G::kBoxWidth, G::kBoxHeight));
    c.push_back(Image(G::kBarX, G::kBarY, 10, G::kBarHeight, T::kBar));  // time bar
    c.push_back(Button(G::ButtonX(6), G::kButtonY, 28, 20));             // help
    // A smaller count cuts controls from the end, a larger one pads with 1 x 1 images: 12 loses
    // the help button, 14 adds one filler.
    c.resize(static_cast<size_t>(controls), Image(0, 0, 1, 1));
    return layout;
}

fixtures::UiLayout FishingRouletteLayout(int controls) {
    fixtures::UiLayout layout = Window();
    auto& c = layout.controls;
    // Two rows of four slots, 60 apart: slot 5 lies at x 80, y 80. The prize follows as 8, the
    // highlight as 9 and the pointer as 10.
    for (int i = 0; i < 8; ++i) c.push_back(Button(20 + (i % 4) * 60, 20 + (i / 4) * 60, 40, 40));
    c.push_back(Button(120, 160, 40, 40));             // prize
    c.push_back(Image(0, 0, 40, 40, T::kHighlight));   // highlight
    c.push_back(Image(140, 100, 8, 40, T::kPointer));  // pointer
    c.resize(static_cast<size_t>(controls), Image(0, 0, 1, 1));
    return layout;
}

fixtures::UiLayout FishingHelpLayout(int controls) {
    fixtures::UiLayout layout = Window();
    auto& c = layout.controls;
    c.push_back(Button(0, 0, G::kWidth - 30, 20));   // title bar
    c.push_back(Button(G::kWidth - 25, 0, 20, 20));  // close
    // Built as an image for its place and then retyped, so it carries texture 0.
    UiRecord list = Image(10, 30, G::kWidth - 20, G::kHeight - 40);
    list.type = fixtures::kUiListBox;
    c.push_back(list);
    c.resize(static_cast<size_t>(controls), Image(0, 0, 1, 1));
    return layout;
}

void WriteFishingLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI/";
    std::filesystem::create_directories(ui);
    WriteSampleFile(ui + "Fishing.ui", fixtures::WriteUiLayout(FishingWindowLayout()));
    WriteSampleFile(ui + "Fishing_Select.ui", fixtures::WriteUiLayout(FishingRouletteLayout()));
    WriteSampleFile(ui + "Fishing_Help.ui", fixtures::WriteUiLayout(FishingHelpLayout()));
}

// Only adds entries to the list; the caller saves the list afterwards, as WriteFrontEndTextures
// does.
void WriteFishingTextures(const std::string& folder, fixtures::CitWriter& list) {
    const std::string dir = folder + "/bitmaps/fishing";
    std::filesystem::create_directories(dir);
    list.Folder("fishing");
    const struct {
        int32_t id;
        const char* file;
        uint32_t argb;
    } pictures[] = {{T::kPanel, "fish_panel.gtx", FishingColours::kPanel},
                    {T::kButton, "fish_button.gtx", FishingColours::kButton},
                    {T::kZone, "fish_zone.gtx", FishingColours::kZone},
                    {T::kCursor, "fish_cursor.gtx", FishingColours::kCursor},
                    {T::kBar, "fish_bar.gtx", FishingColours::kBar},
                    {T::kHighlight, "fish_highlight.gtx", FishingColours::kHighlight},
                    {T::kPointer, "fish_pointer.gtx", FishingColours::kPointer}};
    for (const auto& p : pictures)
        WriteListedPicture(list, dir, p.id, p.file, 16, 16, [argb = p.argb](int, int) { return argb; });
}

void WriteFishingBaits(const std::string& dataFolder, const FishingBaitRow& bait) {
    // The record length stands here and in the WriteRecords call, and the two must agree.
    TableRecordBuilder r(44);
    r.I32(8, bait.itemType).I32(16, bait.periodMs).I32(24, bait.zoneHeight);
    items::WriteRecords(dataFolder, "ItemFishingBait.bin", 44, {r});
}

}  // namespace testsupport
