#pragma once
// The minimap window's layout (MiniMap.ui): its 59 controls in their fixed order over a 256 x 256 window,
// the 128 x 128 render box at (64, 40).
#include <string>

#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

fixtures::UiLayout MiniMapLayout();
void WriteMapLayouts(const std::string& folder);

}  // namespace testsupport
