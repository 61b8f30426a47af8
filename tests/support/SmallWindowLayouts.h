#pragma once
// The small HUD windows as the sample ships them: the start help (Start_Help.ui: title, close, two tip
// lists), the watch (watch.ui: frame and time line), the key help (Key_Help.ui: title, close, the key
// picture), the level-up notice (07_UP.ui: its button) and the minimap side buttons.
#include <string>

#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

fixtures::UiLayout StartHelpLayout();
fixtures::UiLayout WatchLayout();
fixtures::UiLayout KeyHelpLayout();
fixtures::UiLayout LevelUpLayout();
// MiniMap_Sub.ui and 08_MiniMap_Sub.ui: six buttons in a row, the waiting-talk count, the party matching
// button; at the top right, 10 pixels from the edges.
fixtures::UiLayout MiniMapSubLayout();

// folder/bitmaps/interface4/UI/<the four layouts>.
void WriteSmallWindowLayouts(const std::string& folder);

}  // namespace testsupport
