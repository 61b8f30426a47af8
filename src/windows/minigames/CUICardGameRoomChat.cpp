#include "windows/minigames/CUICardGameRoomChat.h"

#include "core/ClientLog.h"
#include "ui/CUIControlListBox.h"

CUICardGameRoomChat::CUICardGameRoomChat(int x, int y, int width, int height)
    : m_pList(std::make_unique<CUIControlListBox>()) {
    m_pList->SetMaxRows(200);
    SetRect(x, y, width, height);
}

CUICardGameRoomChat::~CUICardGameRoomChat() = default;

void CUICardGameRoomChat::SetRect(int x, int y, int width, int height) {
    m_pList->SetRect(x, y, width, height);
}

void CUICardGameRoomChat::AddChatLine(const std::string& text, int32_t colour) {
    m_pList->AddText(text.c_str(), colour, 0);
    // The newest line stays in view.
    const int visible = m_pList->GetVisibleRowCount();
    if (visible > 0 && m_pList->GetRowCount() > visible) m_pList->SetTopRow(m_pList->GetRowCount() - visible);
}

void CUICardGameRoomChat::Clear() {
    m_pList->Clear();
}

void CUICardGameRoomChat::TakeInput() {
    ClientLogOnce("cardgame.room-chat",
                  "card games: the room chat input is not built; the room log shows only");
}

void CUICardGameRoomChat::ReleaseInput() {}

bool CUICardGameRoomChat::OnLButtonDown() {
    return false;
}

bool CUICardGameRoomChat::OnLButtonUp() {
    return false;
}

bool CUICardGameRoomChat::OnMouseMove() {
    return false;
}

bool CUICardGameRoomChat::OnMouseWheel(int delta) {
    return m_pList->OnMouseWheel(delta);
}

void CUICardGameRoomChat::Draw() {
    m_pList->Draw();
}

int CUICardGameRoomChat::LineCount() const {
    return m_pList->GetRowCount();
}

std::string CUICardGameRoomChat::LineText(int index) const {
    const char* text = m_pList->GetRowText(index);
    return text ? text : "";
}
