/*
 * Runs a card-game room's chat log and lets its input line take over the shared chat input and
 * later give it back. TakeInput and ReleaseInput form a pair around the time the room's chat is
 * shown, and both do nothing when the input pool does not exist. The log can also be read back
 * line by line through LineCount and LineText.
 */
#include "windows/minigames/CUICardGameRoomChat.h"

#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/EditControlClass.h"
#include "ui/EditTextInputPoolClass.h"
#include "windows/chat/CUIChatListBox.h"

CUICardGameRoomChat::CUICardGameRoomChat(CUIWindowMgr* windows, int x, int y, int width, int height)
    : CUIRoomChat(windows, Variant::CardGame) {
    SetRect(x, y, width, height);
}

void CUICardGameRoomChat::Clear() {
    if (CUIChatListBox* list = GetChatList()) list->GetListBox()->Clear();
}

void CUICardGameRoomChat::TakeInput() {
    EditTextInputPoolClass* pool = EditTextInputPoolClass::GetInstance();
    if (!pool) return;
    if (EditControlClass* input = GetInputControl()) {
        // Registering comes first, then the line is emptied and focused, so typing starts on a
        // blank line.
        pool->SetChatInput(input);
        input->ClearText();
        input->SetFocus();
    }
    Clear();
    RefreshChatKind();
}

void CUICardGameRoomChat::ReleaseInput() {
    if (!EditTextInputPoolClass::GetInstance()) return;
    RestoreMainChatInput();
    if (CUIChatListBox* list = GetChatList())
        if (CUIControlScrollBar* bar = list->GetListBox()->m_pScrollBar) bar->SetRange(0, 0, 0, 0);
}

int CUICardGameRoomChat::LineCount() const {
    const CUIChatListBox* list = const_cast<CUICardGameRoomChat*>(this)->GetChatList();
    return list ? list->GetListBox()->GetRowCount() : 0;
}

std::string CUICardGameRoomChat::LineText(int index) const {
    const CUIChatListBox* list = const_cast<CUICardGameRoomChat*>(this)->GetChatList();
    const char* text = list ? list->GetListBox()->GetRowText(index) : nullptr;
    // A std::string must not be built from a null pointer, so a missing list or row text becomes
    // an empty string.
    return text ? text : "";
}
