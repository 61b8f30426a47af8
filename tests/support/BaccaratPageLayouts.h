#pragma once
// Layouts of the baccarat side pages (channel list 9 controls, money booth 10, help 13) and of the table's
// picture sheet (39), written where the pages read them.
#include <string>

#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

struct BaccaratPageGeometry {
    static constexpr int kWidth = 400, kHeight = 300;
    // Buttons stand in a row at y = kButtonY, control i at x = ButtonX(i).
    static constexpr int kButtonY = 260;
    static int ButtonX(int control) { return 10 + control * 30; }
    // Picture sheet: image control i has the interface texture 100 + i and a size of 10 + i by 20.
    static int SheetWidth(int control) { return 10 + control; }
};

fixtures::UiLayout BaccaratChannelLayout(int controls = 9);
fixtures::UiLayout BaccaratBoothLayout(int controls = 10);
fixtures::UiLayout BaccaratHelpLayout(int controls = 13);
fixtures::UiLayout BaccaratSheetLayout(int controls = 39);
void WriteBaccaratPageLayouts(const std::string& folder);

}  // namespace testsupport
