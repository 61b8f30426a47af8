#pragma once
// The room chat of the card-game lobbies and tables (window id 311, chat kind 23): the room log the rules
// and the result report write, and the player's own input line to the table. Its list stays active, its
// input line lies just below its rectangle, and the owner hands it the keyboard when it shows its chat.
#include <cstdint>
#include <string>

#include "windows/minigames/CUIRoomChat.h"

class CUICardGameRoomChat : public CUIRoomChat {
public:
    static constexpr int32_t kWindowId = 311;
    static constexpr uint16_t kRoomKind = 23;

    CUICardGameRoomChat(CUIWindowMgr* windows, int x, int y, int width, int height);

    using CUIRoomChat::AddChatLine;
    // A room log line of the card-game kind.
    void AddChatLine(const std::string& text, int32_t colour) {
        AddChatLine(kRoomKind, text.c_str(), colour);
    }
    void Clear();
    void TakeInput();
    void ReleaseInput();

    int LineCount() const;
    std::string LineText(int index) const;
};
