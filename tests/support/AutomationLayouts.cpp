/*
 * Builds two window layouts in memory, one for automatic hunting and one for the portal warp, and
 * writes them as .ui files. Small helpers make one control record each, and the layout functions
 * push these in a fixed order. A control's position in the controls vector is its index, so the
 * order of the pushes matters as much as the coordinates.
 */
#include "support/AutomationLayouts.h"

#include "platform/win32/Paths.h"
#include "support/FrontEndLayouts.h"
#include "support/SampleFiles.h"

namespace testsupport {
namespace {

using fixtures::UiRecord;
using Ids = FrontEndTextureIds;
using G = AutoHuntGeometry;

// Starts from a placed picture with texture 0 and overwrites only its type, so any kind of control
// gets its position and size filled in the same way.
UiRecord AutomationTyped(int32_t type, int x, int y, int w, int h) {
    UiRecord r = fixtures::UiPlacedPicture(x, y, w, h, 0);
    r.type = type;
    return r;
}

// Gives the box four children, all the same picture at the box's full 14 by 14, so its states look
// alike.
UiRecord AutomationCheck(int x, int y) {
    UiRecord check = AutomationTyped(fixtures::kUiCheckBox, x, y, 14, 14);
    for (int k = 0; k < 4; ++k)
        check.children.push_back(fixtures::UiPictureRecord(0, 0, 14, 14, Ids::kCheck));
    return check;
}

// Splits the field into a left end of 4, a middle of w - 8 and a right end of 4. For w = 50 the
// pieces cover 0-4, 4-46 and 46-50. A width of 8 or less would leave no middle; the narrowest used
// here is 40.
UiRecord AutomationEdit(int x, int y, int w) {
    UiRecord edit = AutomationTyped(fixtures::kUiEditBox, x, y, w, 18);
    edit.children = {fixtures::UiPlacedPicture(0, 0, 4, 18, Ids::kField),
                     fixtures::UiPlacedPicture(4, 0, w - 8, 18, Ids::kField),
                     fixtures::UiPlacedPicture(w - 4, 0, 4, 18, Ids::kField)};
    return edit;
}

UiRecord AutomationButton(int x, int y, int w, int h, const std::string& caption) {
    return fixtures::UiCaptionButton(x, y, w, h, Ids::kButton, caption);
}

UiRecord AutomationCell(int x, int y) {
    return fixtures::UiPictureButton(x, y, 28, 28, Ids::kField);
}

}  // namespace

// Rows are 30 apart and their cells 28 high, so row 9 starts at 294 and ends at 322, just above
// the options at 330. Inserting or dropping a push shifts the index of every control after it; new
// controls belong at the end.
fixtures::UiLayout AutoHuntLayout() {
    fixtures::UiLayout layout;
    layout.width = G::kWidth;
    layout.height = G::kHeight;
    layout.anchorX = 200;
    layout.anchorY = 100;
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, G::kWidth, G::kHeight, Ids::kPanel));
    std::vector<UiRecord>& c = layout.controls;
    c.push_back(AutomationButton(0, 0, 280, 18, "Hunting"));                       // 0 title
    c.push_back(AutomationButton(282, 0, 18, 18, "x"));                            // 1 close
    c.push_back(AutomationButton(20, G::kButtonsY, 80, 20, "Start"));              // 2
    c.push_back(AutomationButton(110, G::kButtonsY, 80, 20, "Stop"));              // 3
    c.push_back(AutomationButton(200, G::kButtonsY, 80, 20, "Close"));             // 4
    for (int n = 0; n < 10; ++n) c.push_back(AutomationCheck(6, G::RowY(n) + 7));  // 5-14
    // Plus and minus alternate row by row, so row n has its plus at 15 + 2n and its minus at 16 +
    // 2n; row 3 has 21 and 22.
    for (int n = 0; n < 10; ++n) {                                                 // 15-34
        c.push_back(AutomationButton(250, G::RowY(n), 16, 12, "+"));
        c.push_back(AutomationButton(270, G::RowY(n), 16, 12, "-"));
    }
    // These 1 by 1 boxes in the corner take up three indexes, which keeps the check boxes after
    // them at 38.
    for (int i = 0; i < 3; ++i) c.push_back(AutomationTyped(fixtures::kUiBox, 0, 0, 1, 1));  // 35-37
    for (int i = 0; i < 3; ++i) c.push_back(AutomationCheck(20 + 90 * i, G::kOptionsY));     // 38-40
    c.push_back(AutomationCheck(6, G::kHpY + 7));                                            // 41
    c.push_back(AutomationButton(250, G::kHpY, 16, 12, "+"));                                // 42
    c.push_back(AutomationButton(270, G::kHpY, 16, 12, "-"));                                // 43
    c.push_back(AutomationCheck(6, G::kMpY + 7));                                            // 44
    c.push_back(AutomationButton(250, G::kMpY, 16, 12, "+"));                                // 45
    c.push_back(AutomationButton(270, G::kMpY, 16, 12, "-"));                                // 46
    for (int n = 0; n < 10; ++n) {                                                           // 47-56
        UiRecord name = fixtures::UiPlacedText(60, G::RowY(n) + 6, 120, 16);
        c.push_back(name);
    }
    for (int n = 0; n < 10; ++n) c.push_back(AutomationCell(24, G::RowY(n)));           // 57-66
    // An offset of 5 centres the 18 high edit box on the 28 high cell, as 7 does for the 14 high
    // check boxes.
    for (int n = 0; n < 10; ++n) c.push_back(AutomationEdit(190, G::RowY(n) + 5, 50));  // 67-76
    // The last edit boxes go column by column, not row by row: both at x = 130 first, then both at
    // x = 190, each time HP before MP.
    c.push_back(AutomationEdit(130, G::kHpY + 5, 40));                                  // 77
    c.push_back(AutomationEdit(130, G::kMpY + 5, 40));                                  // 78
    c.push_back(AutomationEdit(190, G::kHpY + 5, 50));                                  // 79
    c.push_back(AutomationEdit(190, G::kMpY + 5, 50));                                  // 80
    c.push_back(AutomationCell(24, G::kHpY));                                           // 81
    c.push_back(AutomationCell(24, G::kMpY));                                           // 82
    return layout;
}

fixtures::UiLayout PortalWarpLayout() {
    fixtures::UiLayout layout;
    layout.width = 260;
    layout.height = 200;
    layout.anchorX = 300;
    layout.anchorY = 150;
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, 260, 200, Ids::kPanel));
    UiRecord list = AutomationTyped(fixtures::kUiListBox, 10, 24, 240, 140);
    // The row picture is 228 wide in a list of 240, which leaves 12 for the scroll bar.
    list.children = {fixtures::UiPictureRecord(0, 0, 228, 14, Ids::kField),
                     fixtures::UiScrollBarRecord(0, 228, 0, 140)};
    // The order sets the indexes: title 0, list 1, warp 2, the corner x 3 and Close 4.
    layout.controls = {AutomationButton(0, 0, 240, 18, "Portal"), list,
                       AutomationButton(40, 172, 80, 20, "Warp"), AutomationButton(242, 0, 18, 18, "x"),
                       AutomationButton(140, 172, 80, 20, "Close")};
    return layout;
}

// Creates the folder first, since both files go into it.
void WriteAutomationLayouts(const std::string& folder) {
    const std::string ui = folder + "/bitmaps/interface4/UI";
    win32::CreateDirectories(ui);
    WriteSampleFile(ui + "/07_Auto1.ui", fixtures::WriteUiLayout(AutoHuntLayout()));
    WriteSampleFile(ui + "/Portal_Warp.ui", fixtures::WriteUiLayout(PortalWarpLayout()));
}

}  // namespace testsupport
