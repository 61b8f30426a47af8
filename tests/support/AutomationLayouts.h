#pragma once
// The automatic hunting settings window (07_Auto1.ui, 83 controls) and the portal warp window
// (Portal_Warp.ui, 5 controls) as the sample ships them, on the front end's pictures.
#include <string>

#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

// Where the automatic hunting window's rows stand (window coordinates).
struct AutoHuntGeometry {
    static constexpr int kWidth = 300, kHeight = 460;
    static int RowY(int n) { return 24 + n * 30; }
    static constexpr int kOptionsY = 330, kHpY = 360, kMpY = 392, kButtonsY = 430;
};

// Controls in the order the window takes them by index (see the window's control table).
fixtures::UiLayout AutoHuntLayout();
// Title bar, list, warp button, two close buttons.
fixtures::UiLayout PortalWarpLayout();

// folder/bitmaps/interface4/UI/07_Auto1.ui and Portal_Warp.ui.
void WriteAutomationLayouts(const std::string& folder);

}  // namespace testsupport
