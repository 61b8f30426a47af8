/*
 * Passes typed text to the slash commands or to the window set's chat. The input window is looked
 * up anew on each call, so no pointer to a closed window is kept.
 */
#include "windows/chat/ChatWindowServices.h"

#include "entity/CPlayer.h"
#include "ui/CUIControlEditBox.h"
#include "windows/chat/CChatWindows.h"
#include "windows/chat/CSlashCommandMgr.h"
#include "windows/chat/CUIChatBaseWindow.h"

void ChatWindowServices::AddSystemMessage(const char* text, int kind) {
    m_Set.AddSystemMessage(text, kind);
}

CUIChatBaseWindow* ChatWindowServices::InputWindow() const {
    for (CUIChatBaseWindow* window : m_Set)
        if (window && window->GetInputEditBox()) return window;
    return nullptr;
}

void ChatWindowServices::OpenInput() {
    CUIChatBaseWindow* window = InputWindow();
    if (!window) return;
    window->RefreshChatKind();
    window->GetInputEditBox()->SetFocus();
}

bool ChatWindowServices::ProcessInputText(const char* text) {
    if (!text) return false;
    CUIChatBaseWindow* window = InputWindow();
    // Without an input window the text still goes on while the set holds any entry, with a null
    // window and chat kind 0.
    if (!window && m_Set.empty()) return false;
    if (text[0] == '/') {
        CSlashCommandMgr* commands = CSlashCommandMgr::GetInstance();
        return commands && commands->ExecuteCommand(text + 1, window);
    }
    // Empty input counts as handled, but nothing is sent.
    if (!text[0]) return true;
    const uint16_t kind = window ? window->GetChatKind() : 0;
    CPlayer* player = CPlayer::GetLocalPlayer();
    const std::string own = player ? player->GetName() : std::string();
    // Kind 5 passes the whisper name in place of the player's own.
    m_Set.SendChat(kind, text, kind == 5 ? m_Set.m_WhisperName.c_str() : own.c_str(), window);
    return true;
}
