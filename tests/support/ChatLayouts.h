#pragma once
// The chat windows' layouts as the sample ships them: the main chat window (Chatting_common.ui), its
// filter popup (Chatting_Filter.ui) and its line-count popup (SizeWindow.ui), drawn with the
// front-end textures.
#include <string>

#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

// 23 controls: tabs 0-3, one-to-one 4, options 5, line count 6, chat list 7, notice strip 8, input
// line 9, docking area 10, frame reference 11, frame textures 12-20, guild tab 21, key help 22.
fixtures::UiLayout ChatCommonLayout();
// Eleven check boxes (kinds 0, 1, 17, 3, 4, whisper, 7-9, 10, 11-12, lock, 2).
fixtures::UiLayout ChatFilterLayout();
// Five buttons: 20, 15, 10, 5 and 1 lines.
fixtures::UiLayout ChatSizeWindowLayout();

// folder/bitmaps/interface4/UI/<the layouts above>.
void WriteChatLayouts(const std::string& folder);

}  // namespace testsupport
