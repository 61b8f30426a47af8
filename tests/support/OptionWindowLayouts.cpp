/*
 * Builds the option window's manager layout and its three pages, then writes the four files. The
 * pages start from OptionPage, get their first five controls from OptionHeader and append the rest
 * in index order. A control is found by its place in the vector, so the order of the push_back
 * calls matters more than the position on screen. The loops that add several controls count with
 * the real control index and subtract the first one to get the row.
 */
#include "support/OptionWindowLayouts.h"

#include "platform/win32/Paths.h"
#include "support/FrontEndLayouts.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;

constexpr int32_t kOptionPanel = FrontEndTextureIds::kPanel;
constexpr int32_t kOptionButton = FrontEndTextureIds::kButton;
constexpr int32_t kOptionCheck = FrontEndTextureIds::kCheck;
// The slider track and the combo's fields share one picture; the two names only tell the uses
// apart.
constexpr int32_t kOptionTrack = FrontEndTextureIds::kField;
constexpr int32_t kOptionField = FrontEndTextureIds::kField;

fixtures::UiLayout OptionPage() {
    fixtures::UiLayout layout;
    layout.anchorX = 200;
    layout.anchorY = 100;
    layout.width = 300;
    layout.height = 320;
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, 300, 320, kOptionPanel));
    return layout;
}

UiRecord OptionButton(int x, int y, int w, const std::string& caption) {
    return fixtures::UiCaptionButton(x, y, w, 18, kOptionButton, caption);
}

// Starts as a placed picture with texture 0 and then changes the type. Children are left to the
// caller, since each control type needs its own set.
UiRecord OptionTyped(int32_t type, int x, int y, int w, int h) {
    UiRecord r = fixtures::UiPlacedPicture(x, y, w, h, 0);
    r.type = type;
    return r;
}

// All four children use the same picture, so the box looks alike whichever of them is drawn.
UiRecord OptionCheck(int x, int y) {
    UiRecord check = OptionTyped(fixtures::kUiCheckBox, x, y, 14, 14);
    for (int k = 0; k < 4; ++k) check.children.push_back(fixtures::UiPictureRecord(0, 0, 14, 14, kOptionCheck));
    return check;
}

// The track is inset by the width of the end buttons: 10 + 100 + 10 = 120. The third button starts
// at x 10, the left end of the track.
UiRecord OptionSlider(int x, int y) {
    UiRecord slider = OptionTyped(fixtures::kUiSlider, x, y, 120, 10);
    slider.children = {fixtures::UiPlacedPicture(10, 0, 100, 10, kOptionTrack),
                       fixtures::UiPictureButton(0, 0, 10, 10, kOptionButton),
                       fixtures::UiPictureButton(110, 0, 10, 10, kOptionButton),
                       fixtures::UiPictureButton(10, 0, 10, 10, kOptionButton)};
    return slider;
}

// The list starts at y 18, right below the 18 high box, and is placed relative to the combo. Field
// and drop button share the width as 140 + 20 = 160. The list is finished before it is copied in
// as the third child.
UiRecord OptionCombo(int x, int y) {
    UiRecord combo = OptionTyped(fixtures::kUiComboBox, x, y, 160, 18);
    UiRecord list = OptionTyped(fixtures::kUiListBox, 0, 18, 160, 120);
    list.children = {fixtures::UiPictureRecord(0, 0, 160, 14, kOptionField),
                     fixtures::UiScrollBarRecord(0, 148, 0, 120)};
    combo.children = {fixtures::UiPlacedPicture(0, 0, 140, 18, kOptionField),
                      fixtures::UiPictureButton(140, 0, 20, 18, kOptionButton), list};
    return combo;
}

// Title, close and the three tabs: control 0 to 4 of every page, in the page's tab order.
void OptionHeader(fixtures::UiLayout& layout, const char* tab2, const char* tab3, const char* tab4) {
    // This assigns the whole vector, so it must run before a page appends anything; a later call
    // would throw away the controls already there.
    layout.controls = {OptionButton(0, 0, 280, "Options"), OptionButton(282, 0, 18, "x"),
                       OptionButton(10, 22, 80, tab2), OptionButton(100, 22, 80, tab3),
                       OptionButton(190, 22, 80, tab4)};
}

}  // namespace

// Keeps the anchor and size of the pages but drops the panel, so this layout draws no background
// of its own.
fixtures::UiLayout OptionManagerLayout() {
    fixtures::UiLayout layout = OptionPage();
    layout.background.clear();
    return layout;
}

// After the header come check boxes 5 to 11, the combo at 12, sliders 13 to 16, OK and Cancel at
// 17 and 18, then a check box, a slider and a check box at 19 to 21. The last three stand higher
// on the page than the buttons but must stay behind them in the vector.
fixtures::UiLayout OptionVideoLayout() {
    fixtures::UiLayout layout = OptionPage();
    OptionHeader(layout, "Video", "Sound", "Game");
    for (int i = 5; i <= 11; ++i) layout.controls.push_back(OptionCheck(10, 50 + (i - 5) * 18));
    layout.controls.push_back(OptionCombo(120, 50));
    for (int i = 13; i <= 16; ++i) layout.controls.push_back(OptionSlider(160, 180 + (i - 13) * 16));
    layout.controls.push_back(OptionButton(60, 295, 80, "OK"));
    layout.controls.push_back(OptionButton(160, 295, 80, "Cancel"));
    layout.controls.push_back(OptionCheck(10, 180));
    layout.controls.push_back(OptionSlider(160, 250));
    layout.controls.push_back(OptionCheck(10, 250));
    return layout;
}

// Check boxes take 5 to 7, sliders 8 to 10, the buttons 11 and 12, and more check boxes 13 to 17.
// The tab captions stand in another order than on the video page.
fixtures::UiLayout OptionSoundLayout() {
    fixtures::UiLayout layout = OptionPage();
    OptionHeader(layout, "Game", "Video", "Sound");
    for (int i = 5; i <= 7; ++i) layout.controls.push_back(OptionCheck(10, 50 + (i - 5) * 20));
    // Sliders start 2 lower than the check boxes beside them, so a 10 high slider is centred on a
    // 14 high box: both have their middle at y 57 in the first row.
    for (int i = 8; i <= 10; ++i) layout.controls.push_back(OptionSlider(60, 52 + (i - 8) * 20));
    layout.controls.push_back(OptionButton(60, 295, 80, "OK"));
    layout.controls.push_back(OptionButton(160, 295, 80, "Cancel"));
    for (int i = 13; i <= 17; ++i) layout.controls.push_back(OptionCheck(10, 130 + (i - 13) * 20));
    return layout;
}

fixtures::UiLayout OptionGameLayout() {
    fixtures::UiLayout layout = OptionPage();
    OptionHeader(layout, "Game", "Video", "Sound");
    for (int i = 5; i <= 11; ++i) layout.controls.push_back(OptionCheck(10, 50 + (i - 5) * 18));
    layout.controls.push_back(OptionButton(60, 295, 80, "OK"));
    layout.controls.push_back(OptionButton(160, 295, 80, "Cancel"));
    layout.controls.push_back(OptionCheck(10, 190));
    layout.controls.push_back(OptionCheck(10, 210));
    // Index 16 is a bare box without children or picture.
    layout.controls.push_back(OptionTyped(fixtures::kUiBox, 0, 230, 10, 10));
    return layout;
}

void WriteOptionWindowLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI";
    win32::CreateDirectories(ui);
    // All four layouts are built before the first file is written; the array owns them until the
    // loop ends.
    const std::pair<const char*, fixtures::UiLayout> files[] = {{"Option_Mgr.ui", OptionManagerLayout()},
                                                                {"Option_Video.ui", OptionVideoLayout()},
                                                                {"Option_Odio.ui", OptionSoundLayout()},
                                                                {"Option_Name.ui", OptionGameLayout()}};
    for (const auto& [name, layout] : files) WriteSampleFile(ui + "/" + name, fixtures::WriteUiLayout(layout));
}

}  // namespace testsupport
