/*
 * Lays interface controls out on one computed grid and writes the results as .ui files.
 * CraftGridRect is the single source of positions: CraftGridLayout places controls with it, and
 * the writer asks it again when it swaps some of them for text boxes, so both kinds stand where
 * the index says. A control is known by its index in the controls vector.
 */
#include "support/CraftServiceLayouts.h"

#include "platform/win32/Paths.h"
#include "support/SampleFiles.h"

namespace testsupport {

CraftRect CraftGridRect(int index) {
    if (index == 0) return {0, 0, CraftGrid::kWidth - 4, 20};
    // Control 0 is the title bar, so grid cells start at control 1. Control 31 is cell 30, column
    // 6 of row 3: x = 4 + 6 * 56 = 340, y = 24 + 3 * 22 = 90.
    const int cell = index - 1;
    return {4 + (cell % CraftGrid::kColumns) * CraftGrid::kCellWidth,
            CraftGrid::kTop + (cell / CraftGrid::kColumns) * CraftGrid::kCellHeight,
            CraftGrid::kCellWidth - 4, CraftGrid::kCellHeight - 4};
}

fixtures::UiLayout CraftGridLayout(int count, int32_t texture, int anchorX, int anchorY) {
    fixtures::UiLayout layout;
    layout.anchorX = anchorX;
    layout.anchorY = anchorY;
    layout.width = CraftGrid::kWidth;
    // The last control's row sets the height: 9 controls end in row 0 and give 24 + 22 + 4 = 50, a
    // tenth opens row 1 and gives 72.
    layout.height = CraftGridRect(count - 1).y + CraftGrid::kCellHeight + 4;
    // The page's picture behind see-through controls, so that the icons drawn before the controls show.
    layout.background.push_back(fixtures::UiPictureRecord(0, 0, layout.width, layout.height, texture));
    for (int i = 0; i < count; ++i) {
        const CraftRect r = CraftGridRect(i);
        layout.controls.push_back(
            fixtures::UiCaptionButton(r.x, r.y, r.width, r.height, i == 0 ? texture : 0, ""));
    }
    return layout;
}

void WriteCraftServiceLayouts(const std::string& folder, bool autoPage, int32_t texture, int anchorX,
                              int anchorY) {
    const std::string ui = folder + "/bitmaps/interface4/UI/";
    win32::CreateDirectories(ui);
    const int reduced = autoPage ? 0 : 1;
    const struct {
        const char* file;
        int count;
        int firstText = 0;  // controls firstText to lastText are text boxes
        int lastText = -1;
    } kFiles[] = {{"07_Booty_01.ui", 71 - reduced},
                  // List 1's price column.
                  {"07_Booty_02.ui", 83 - reduced, 31, 36},
                  {"07_Booty_03.ui", 82 - reduced},
                  {"07_Booty_04.ui", 68 - reduced},
                  {"07_Booty_05.ui", 9 - reduced},
                  {"07_Booty_06.ui", 32},
                  {"08_Made_4.ui", 10},
                  {"08_Made_7.ui", 17},
                  {"08_Made_10_2_01.ui", 36},
                  {"08_Made_10_3.ui", 24},
                  {"08_UIEffect.ui", 6}};
    for (const auto& f : kFiles) {
        fixtures::UiLayout layout = CraftGridLayout(f.count, texture, anchorX, anchorY);
        // The default range, 0 to -1, makes no pass. Replacing in place keeps the other indices;
        // lastText must stay below count.
        for (int i = f.firstText; i <= f.lastText; ++i) {
            const CraftRect r = CraftGridRect(i);
            layout.controls[static_cast<size_t>(i)] = fixtures::UiPlacedText(r.x, r.y, r.width, r.height);
        }
        WriteSampleFile(ui + f.file, fixtures::WriteUiLayout(layout));
    }
}

}  // namespace testsupport
