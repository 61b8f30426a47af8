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
// button; at the top right, 10 pixels from the edges, until the minimap places it under itself.
fixtures::UiLayout MiniMapSubLayout();

// Treasure.ui: drag bar, close, three item slots, take-all, the scroll bar, three name boxes.
fixtures::UiLayout TreasureBoxLayout();
// Portal.ui: drag bar, portal list, OK, close. Juke_Box.ui: drag bar, close, play, close, track list.
fixtures::UiLayout HomePortalLayout();
fixtures::UiLayout JukeBoxLayout();
// 07_Style_Viewer.ui: title, close, the picture box, turn left and right, zoom in and out.
fixtures::UiLayout CostumePreviewLayout();

// folder/bitmaps/interface4/UI/<the layouts above>.
void WriteSmallWindowLayouts(const std::string& folder);

}  // namespace testsupport
