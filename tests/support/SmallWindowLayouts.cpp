/*
 * Composes the layouts of the small windows from fixture records and writes them as .ui files into
 * one folder. Most builders start from SmallPanel, which supplies position, size and a full-size
 * background, and then assign their controls in a fixed order; the level-up notice and the minimap
 * strip have no background and fill in the layout themselves. Each builder returns a fresh layout
 * and shares no state with the others, so a test can call one alone and compare it with the file
 * that WriteSmallWindowLayouts makes from the same function.
 */
#include "support/SmallWindowLayouts.h"

#include "platform/win32/Paths.h"
#include "support/FrontEndLayouts.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using Ids = FrontEndTextureIds;

// Position and size go on the layout, while the background picture starts at 0, 0 because records
// are placed relative to the panel. anchorKind keeps its default here.
fixtures::UiLayout SmallPanel(int x, int y, int w, int h) {
    fixtures::UiLayout layout;
    layout.anchorX = x;
    layout.anchorY = y;
    layout.width = w;
    layout.height = h;
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, w, h, Ids::kPanel));
    return layout;
}

// Makes a list box by retyping a placed picture that has texture 0. Its children are placed
// relative to the list: a 14-pixel strip across the top and a full-height scroll bar 12 pixels in
// from the right edge, so at x 292 for a list 304 wide.
UiRecord SmallTipList(int x, int y, int w, int h) {
    UiRecord list = fixtures::UiPlacedPicture(x, y, w, h, 0);
    list.type = fixtures::kUiListBox;
    list.children = {fixtures::UiPictureRecord(0, 0, w, 14, Ids::kField), fixtures::UiScrollBarRecord(0, w - 12, 0, h)};
    return list;
}

}  // namespace

fixtures::UiLayout StartHelpLayout() {
    fixtures::UiLayout layout = SmallPanel(300, 120, 320, 300);
    // The title is 300 wide and the close button starts at 302, which fills the 320 exactly. The
    // two lists end at y 154 and 292, leaving 8 pixels between them and 8 below.
    layout.controls = {fixtures::UiCaptionButton(0, 0, 300, 18, Ids::kButton, "Start help"),
                       fixtures::UiCaptionButton(302, 0, 18, 18, Ids::kButton, "x"), SmallTipList(8, 24, 304, 130),
                       SmallTipList(8, 162, 304, 130)};
    return layout;
}

fixtures::UiLayout WatchLayout() {
    fixtures::UiLayout layout = SmallPanel(800, 40, 200, 24);
    // The frame is a button without a caption that covers the whole panel; the text sits 4 pixels
    // inside it on all sides.
    layout.controls = {fixtures::UiCaptionButton(0, 0, 200, 24, Ids::kField, ""),
                       fixtures::UiPlacedText(4, 4, 192, 16)};
    return layout;
}

fixtures::UiLayout KeyHelpLayout() {
    fixtures::UiLayout layout = SmallPanel(0, 0, 360, 260);
    layout.controls = {fixtures::UiCaptionButton(0, 0, 340, 18, Ids::kButton, "Keys"),
                       fixtures::UiCaptionButton(342, 0, 18, 18, Ids::kButton, "x"),
                       fixtures::UiPlacedPicture(10, 24, 340, 226, Ids::kField)};
    return layout;
}

fixtures::UiLayout LevelUpLayout() {
    fixtures::UiLayout layout;
    layout.width = 120;
    layout.height = 30;
    layout.controls = {fixtures::UiCaptionButton(0, 0, 120, 30, Ids::kButton, "Level up!")};
    return layout;
}

fixtures::UiLayout MiniMapSubLayout() {
    fixtures::UiLayout layout;
    // Seven cells of 26 pixels, each a 24-pixel button and a 2-pixel gap.
    layout.width = 7 * 26;
    layout.height = 26;
    // Where the strip stands until the minimap places it under itself.
    layout.anchorKind = 2;
    layout.anchorX = 10;
    layout.anchorY = 10;
    const char* captions[] = {"M", "Q", "T", "P", "E", "S"};
    for (int i = 0; i < 6; ++i)
        layout.controls.push_back(fixtures::UiCaptionButton(26 * i, 0, 24, 24, Ids::kButton, captions[i]));
    // The text lies over the lower part of the third button, whose x is also 52. It is control 6,
    // between the six captioned buttons and the last one, so the "PM" button cannot simply join
    // the loop above.
    layout.controls.push_back(fixtures::UiPlacedText(52, 14, 24, 10));
    layout.controls.push_back(fixtures::UiCaptionButton(26 * 6, 0, 24, 24, Ids::kButton, "PM"));
    return layout;
}

fixtures::UiLayout TreasureBoxLayout() {
    fixtures::UiLayout layout = SmallPanel(400, 200, 220, 160);
    layout.controls = {fixtures::UiCaptionButton(0, 0, 200, 18, Ids::kButton, "Treasure"),
                       fixtures::UiCaptionButton(202, 0, 18, 18, Ids::kButton, "x")};
    // The item slots are controls 2 to 4, at y 24, 60 and 96.
    for (int i = 0; i < 3; ++i)
        layout.controls.push_back(fixtures::UiPictureButton(10, 24 + 36 * i, 32, 32, Ids::kField));
    layout.controls.push_back(fixtures::UiCaptionButton(140, 134, 70, 20, Ids::kButton, "Take all"));
    // The scroll bar spans y 24 to 128, from the top of the first item slot to the bottom of the
    // third.
    layout.controls.push_back(fixtures::UiScrollBarRecord(0, 196, 24, 104));
    // Names use the same 36-pixel step as the slots and start 8 pixels lower. They come last, as
    // controls 7 to 9, so name i belongs to slot control 2 + i.
    for (int i = 0; i < 3; ++i) layout.controls.push_back(fixtures::UiPlacedText(50, 32 + 36 * i, 140, 14));
    return layout;
}

fixtures::UiLayout HomePortalLayout() {
    fixtures::UiLayout layout = SmallPanel(300, 150, 240, 220);
    layout.controls = {fixtures::UiCaptionButton(0, 0, 240, 18, Ids::kButton, "Home portal"),
                       SmallTipList(8, 24, 224, 160),
                       fixtures::UiCaptionButton(40, 192, 70, 20, Ids::kButton, "OK"),
                       fixtures::UiCaptionButton(130, 192, 70, 20, Ids::kButton, "Close")};
    return layout;
}

fixtures::UiLayout JukeBoxLayout() {
    // The panel and the list have the same rectangles as in HomePortalLayout, but the order
    // differs: here the list is the last control, there it is control 1.
    fixtures::UiLayout layout = SmallPanel(300, 150, 240, 220);
    layout.controls = {fixtures::UiCaptionButton(0, 0, 220, 18, Ids::kButton, "Jukebox"),
                       fixtures::UiCaptionButton(222, 0, 18, 18, Ids::kButton, "x"),
                       fixtures::UiCaptionButton(40, 192, 70, 20, Ids::kButton, "Play"),
                       fixtures::UiCaptionButton(130, 192, 70, 20, Ids::kButton, "Close"),
                       SmallTipList(8, 24, 224, 160)};
    return layout;
}

fixtures::UiLayout CostumePreviewLayout() {
    fixtures::UiLayout layout = SmallPanel(600, 120, 272, 320);
    UiRecord picture = fixtures::UiPlacedPicture(8, 24, 256, 256, 0);
    // The type has to be set before the controls are assigned, because the initializer list copies
    // the record.
    picture.type = fixtures::kUiBox;
    layout.controls = {fixtures::UiCaptionButton(0, 0, 252, 18, Ids::kButton, "Costume"),
                       fixtures::UiCaptionButton(254, 0, 18, 18, Ids::kButton, "x"),
                       picture,
                       fixtures::UiCaptionButton(8, 288, 60, 20, Ids::kButton, "<"),
                       fixtures::UiCaptionButton(72, 288, 60, 20, Ids::kButton, ">"),
                       fixtures::UiCaptionButton(140, 288, 60, 20, Ids::kButton, "+"),
                       fixtures::UiCaptionButton(204, 288, 60, 20, Ids::kButton, "-")};
    return layout;
}

void WriteSmallWindowLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI";
    win32::CreateDirectories(ui);
    WriteSampleFile(ui + "/Start_Help.ui", fixtures::WriteUiLayout(StartHelpLayout()));
    WriteSampleFile(ui + "/watch.ui", fixtures::WriteUiLayout(WatchLayout()));
    WriteSampleFile(ui + "/Key_Help.ui", fixtures::WriteUiLayout(KeyHelpLayout()));
    WriteSampleFile(ui + "/07_UP.ui", fixtures::WriteUiLayout(LevelUpLayout()));
    WriteSampleFile(ui + "/Treasure.ui", fixtures::WriteUiLayout(TreasureBoxLayout()));
    WriteSampleFile(ui + "/Portal.ui", fixtures::WriteUiLayout(HomePortalLayout()));
    WriteSampleFile(ui + "/Juke_Box.ui", fixtures::WriteUiLayout(JukeBoxLayout()));
    WriteSampleFile(ui + "/07_Style_Viewer.ui", fixtures::WriteUiLayout(CostumePreviewLayout()));
    // One layout goes out under two file names, so a change to MiniMapSubLayout alters both files.
    WriteSampleFile(ui + "/MiniMap_Sub.ui", fixtures::WriteUiLayout(MiniMapSubLayout()));
    WriteSampleFile(ui + "/08_MiniMap_Sub.ui", fixtures::WriteUiLayout(MiniMapSubLayout()));
}

}  // namespace testsupport
