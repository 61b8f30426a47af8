/*
 * Builds plain layouts for the baccarat side pages and the picture sheet, then writes each as a
 * .ui file. The three pages start from one empty page, push their controls in index order and are
 * finally resized to the requested count. The sample layouts start from these and replace controls
 * by index, so a changed order here also changes what they replace.
 */
#include "support/BaccaratPageLayouts.h"

#include <filesystem>

#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using G = BaccaratPageGeometry;

// Buttons are 24 wide and 30 apart, so control 12, the highest used, covers 370 to 394 and still
// fits the width of 400.
UiRecord PageButton(int control) {
    return fixtures::UiPictureButton(G::ButtonX(control), G::kButtonY, 24, 20, 100);
}

fixtures::UiLayout Page() {
    fixtures::UiLayout layout;
    layout.width = G::kWidth;
    layout.height = G::kHeight;
    layout.anchorKind = 4;
    return layout;
}

}  // namespace

fixtures::UiLayout BaccaratChannelLayout(int controls) {
    fixtures::UiLayout layout = Page();
    auto& c = layout.controls;
    c.push_back(fixtures::UiPlacedPicture(0, 0, G::kWidth, 20, 100));  // title
    c.push_back(PageButton(1));                                        // leave
    // Made as a picture for its placement, then turned into a list box; its one child is the row
    // picture.
    UiRecord list = fixtures::UiPlacedPicture(10, 30, 380, 200, 0);
    list.type = fixtures::kUiListBox;
    list.children = {fixtures::UiPictureRecord(0, 0, 380, 14, 101)};
    c.push_back(list);
    for (int i = 3; i <= 6; ++i) c.push_back(PageButton(i));  // booth, help, enter, leave
    c.push_back(fixtures::UiPlacedText(250, 235, 60, 16));    // chips
    c.push_back(fixtures::UiPlacedText(320, 235, 60, 16));    // shown amount
    // Does nothing at the default 9. A smaller count drops controls from the end, a larger one
    // adds 1 by 1 pictures, which gives tests a layout of the wrong length. The count must not be
    // negative, since the cast would make it huge.
    c.resize(static_cast<size_t>(controls), fixtures::UiPlacedPicture(0, 0, 1, 1, 100));
    return layout;
}

fixtures::UiLayout BaccaratBoothLayout(int controls) {
    fixtures::UiLayout layout = Page();
    auto& c = layout.controls;
    c.push_back(fixtures::UiPlacedPicture(0, 0, G::kWidth, 20, 100));
    for (int i = 1; i <= 4; ++i) c.push_back(PageButton(i));  // back, to chips, to money, close
    for (int i = 5; i <= 9; ++i) c.push_back(fixtures::UiPlacedText(10, 30 + (i - 5) * 20, 100, 16));
    c.resize(static_cast<size_t>(controls), fixtures::UiPlacedPicture(0, 0, 1, 1, 100));
    return layout;
}

fixtures::UiLayout BaccaratHelpLayout(int controls) {
    fixtures::UiLayout layout = Page();
    auto& c = layout.controls;
    c.push_back(fixtures::UiPlacedPicture(0, 0, G::kWidth, 20, 100));
    c.push_back(PageButton(1));  // back to the channels
    // The five help pictures share one place and differ by texture, 102 to 106.
    for (int i = 2; i <= 6; ++i) c.push_back(fixtures::UiPlacedPicture(10, 30, 380, 200, 100 + i));
    for (int i = 7; i <= 12; ++i) c.push_back(PageButton(i));
    c.resize(static_cast<size_t>(controls), fixtures::UiPlacedPicture(0, 0, 1, 1, 100));
    return layout;
}

// Takes its length straight from the loop, with no filler. Each image has its own width, so
// control 38 is 48 wide with texture 138.
fixtures::UiLayout BaccaratSheetLayout(int controls) {
    fixtures::UiLayout layout = Page();
    for (int i = 0; i < controls; ++i)
        layout.controls.push_back(fixtures::UiPlacedPicture(0, 0, G::SheetWidth(i), 20, 100 + i));
    return layout;
}

void WriteBaccaratPageLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI/";
    std::filesystem::create_directories(ui);
    WriteSampleFile(ui + "Bakara_Channel.ui", fixtures::WriteUiLayout(BaccaratChannelLayout()));
    WriteSampleFile(ui + "Bakara_Money.ui", fixtures::WriteUiLayout(BaccaratBoothLayout()));
    WriteSampleFile(ui + "Bakara_Help.ui", fixtures::WriteUiLayout(BaccaratHelpLayout()));
    WriteSampleFile(ui + "Bakara_Etc.ui", fixtures::WriteUiLayout(BaccaratSheetLayout()));
}

}  // namespace testsupport
