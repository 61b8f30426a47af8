/*
 * Places the notice relative to the chat windows and turns a release on its button into a window
 * switch. PlaceAboveChat works out the spot, and Show applies it through SetPosition, which also
 * moves the controls.
 */
#include "windows/hud/CUILevelUp.h"

#include "core/ServiceHub.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CChannelChatWindows.h"

namespace {

constexpr int32_t kLevelUpSystemChat = 6;
constexpr int32_t kLevelUpMainChat = 2;

}  // namespace

CUILevelUp::CUILevelUp(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    LoadWindowLayout(*this, "07_UP.ui");
    ArrangeControls();
    PlaceAboveChat();
}

void CUILevelUp::PlaceAboveChat() {
    // These values stand when there is no manager or neither chat window is found; y = -35 is then
    // measured from the top of the screen.
    m_PlaceX = 20;
    m_PlaceY = -35;
    if (!m_pWindows) return;
    // Attached, the system window sits on top of the main chat window; free, it is elsewhere.
    const auto* system =
        dynamic_cast<const CSystemChatWindow*>(m_pWindows->FindWindowById(kLevelUpSystemChat));
    const CUIBase* chat = m_pWindows->FindWindowById(kLevelUpMainChat);
    // An attached system window wins over the main one: with its top at 500 the notice goes to y =
    // 465.
    if (system && !system->IsFree())
        m_PlaceY = system->m_Y - 35;
    else if (chat)
        m_PlaceY = chat->m_Y - 35;
}

bool CUILevelUp::OnLButtonDown() {
    return FirstControlTaking(&CUIControlBase::OnLButtonDown) >= 0;
}

bool CUILevelUp::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    if (index == kButton) {
        Services().Sound().PlayInterfaceSound("click.wav");
        if (m_pWindows) {
            m_pWindows->OpenWindowById(kCharacterWindow, 0);
            m_pWindows->CloseWindowById(kWindowId);
        }
    }
    return true;
}

void CUILevelUp::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

void CUILevelUp::Show() {
    // The place is worked out again at each showing, because the chat windows may have moved since
    // construction.
    PlaceAboveChat();
    SetPosition(m_PlaceX, m_PlaceY);
    CUIBase::Show();
}

void CUILevelUp::SetRect(int x, int y, int width, int height) {
    m_Width = width;
    m_Height = height;
    SnapWindowPosToScreen(x, y, width, height);
    SetPosition(x, y);
}

void CUILevelUp::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}
