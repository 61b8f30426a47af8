#pragma once
// The chat windows' layouts as the sample ships them: the main chat window (Chatting_common.ui), its
// filter popup (Chatting_Filter.ui) and its line-count popup (SizeWindow.ui), drawn with the
// front-end textures.
#include <cstdint>
#include <string>

#include "fixtures/CitWriter.h"
#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

// The chat windows' own pictures, in colours no other sample window uses (captures tell them apart).
struct ChatTextureIds {
    static constexpr int32_t kPanel = 0x5301;
    static constexpr int32_t kButton = 0x5302;
    static constexpr int32_t kButtonHover = 0x5303;
    static constexpr int32_t kField = 0x5304;
    static constexpr int32_t kCheck = 0x5305;
    static constexpr int32_t kFrame = 0x5306;
};
struct ChatColours {
    static constexpr uint32_t kPanel = 0xFF1C2A22;
    static constexpr uint32_t kButton = 0xFF3C6A50;
    static constexpr uint32_t kButtonHover = 0xFF5A8A6C;
    static constexpr uint32_t kField = 0xFF0E1410;
    static constexpr uint32_t kCheck = 0xFFB8C8B0;
    static constexpr uint32_t kFrame = 0xFF70A088;
};

// 23 controls: tabs 0-3, one-to-one 4, options 5, line count 6, chat list 7, notice strip 8, input
// line 9, docking area 10, frame reference 11, frame textures 12-20, guild tab 21, key help 22.
fixtures::UiLayout ChatCommonLayout();
// Eleven check boxes (kinds 0, 1, 17, 3, 4, whisper, 7-9, 10, 11-12, lock, 2).
fixtures::UiLayout ChatFilterLayout();
// Five buttons: 20, 15, 10, 5 and 1 lines.
fixtures::UiLayout ChatSizeWindowLayout();

// The game master's notice box: drag handle 0, text list 1, close button 2 (controls: how many are written).
fixtures::UiLayout GmNoticeLayout(int controls = 3);
// The penalty window: drag handle 0, cancel 1 and 3, send 2, texts 4-6 (points, name, server), reasons 7
// (a drop-down list), points 8 (an edit box).
fixtures::UiLayout GmScoreLayout();
// The help window: drag area 0, close button 1, the page's place 2.
fixtures::UiLayout GmHelpLayout();

// folder/bitmaps/interface4/UI/<the layouts above>.
void WriteChatLayouts(const std::string& folder);
// The pictures under folder/bitmaps/chat, listed in the interface texture list being written.
void WriteChatTextures(const std::string& folder, fixtures::CitWriter& list);

}  // namespace testsupport
