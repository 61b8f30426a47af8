/*
 * Loads the page from a three-control layout and handles dragging by the title and closing by the
 * close control, whose release goes through the window manager.
 */
#include "windows/hud/CUIKeyHelp.h"

#include "core/ClientGlobals.h"
#include "ui/CUIControlBase.h"
#include "ui/UIWindowFrame.h"

CUIKeyHelp::CUIKeyHelp(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    if (!LoadCountedLayout(*this, "Key_Help.ui", kControlCount)) return;
    // Centring reads the window size, so it follows a successful load. On a 1024 wide screen a 400
    // wide page gets x = 512 - 200 = 312.
    SetPosition(g_ScreenWidth / 2 - m_Width / 2, g_ScreenHeight / 2 - m_Height / 2);
}

bool CUIKeyHelp::OnLButtonDown() {
    return PressFirstControl(kTitle, m_DragX, m_DragY) >= 0;
}

bool CUIKeyHelp::OnLButtonUp() {
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    if (index == kClose) CloseWithClick(*this, m_pWindows);
    return true;
}

bool CUIKeyHelp::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kTitle), m_DragX, m_DragY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

void CUIKeyHelp::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

void CUIKeyHelp::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}
