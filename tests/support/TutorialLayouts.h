#pragma once
// The nine tutorial window layouts with the controls their code addresses by index, written under
// "<program folder>\bitmaps\interface4\UI\".
#include <string>

#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

struct TutorialGeometry {
    static constexpr int kButton = 20;  // square buttons
    static constexpr int kWidth = 300;  // every window but the macro cursor
    static constexpr int kHeight = 200;
    static constexpr int kListHeight = 60;
};

// Window id 298-305 or 308.
fixtures::UiLayout TutorialLayout(int windowId);
void WriteTutorialLayouts(const std::string& programFolder);

}  // namespace testsupport
