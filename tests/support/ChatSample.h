#pragma once
// The sample's chat pieces. The words of the player slash commands and the labels of the chat input
// lines (texts of the text table), and the channel chat windows' layouts: the party, guild, alliance and rank
// conversation windows (popup button, handle, options button, chat list, input line, two spare
// pictures and nine frame pieces) and the system window (no input line; attach and detach buttons).
#include <cstdint>
#include <span>
#include <string>
#include <utility>

#include "fixtures/UiLayoutWriter.h"

namespace testsupport {

// controls: 16 as the party and alliance windows require; the guild and rank windows take any count.
fixtures::UiLayout ConversationChatLayout(int controls = 16);
// 17 controls.
fixtures::UiLayout SystemChatLayout();

// Text id and text, appended to the sample's text table.
std::span<const std::pair<int32_t, const char*>> SampleSlashCommandTexts();

// The sample's login reply names an internal version: typed in chat, these keywords of the debug channels
// (texts 1905270 on) switch them; the first lists the channels that are on.
struct SampleDebugChannels {
    static constexpr const char* kList = "dbglist";
    static constexpr const char* kNetwork = "dbgnet";
};

// folder/bitmaps/interface4/UI/Chatting_Party.ui, Chatting_Guild_2.ui, Chatting_Formation.ui,
// Chatting_Guild.ui and Chatting_System.ui.
void WriteChannelChatLayouts(const std::string& folder);

}  // namespace testsupport
