/*
 * Loads a window layout and fills its two list boxes once, at construction, from two ranges of
 * text ids. After that it handles only dragging by the title, hovering and the close button. Both
 * ways of moving the window end in ArrangeControls, which brings the controls along.
 */
#include "windows/hud/CBeginAdviser.h"

#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIWindowFrame.h"

CBeginAdviser::CBeginAdviser(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    LoadWindowLayout(*this, "Start_Help.ui");
    ArrangeControls();
    FillTipList(kFirstList, kFirstTips[0], kFirstTips[1]);
    FillTipList(kSecondList, kSecondTips[0], kSecondTips[1]);
}

// Both ends are included, so 6100001 to 6100199 gives at most 199 rows. A missing or empty text
// adds no row and leaves no gap.
void CBeginAdviser::FillTipList(int control, int32_t first, int32_t last) {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(control));
    if (!list) return;
    for (int32_t id = first; id <= last; ++id) {
        const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
        if (text && *text) list->AddText(text, 13, 0, 15, 0, 0, 2);
    }
    list->SetRect(list->m_X, list->m_Y, list->m_Width, list->m_Height);
    list->SetTopRow(0);
}

bool CBeginAdviser::OnLButtonDown() {
    return PressFirstControl(kTitle, m_DragX, m_DragY) >= 0;
}

bool CBeginAdviser::OnLButtonUp() {
    // A release taken by another control still counts as handled, though only the close button
    // acts on it.
    const int index = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (index < 0) return false;
    if (index == kClose) CloseWithClick(*this, m_pWindows);
    return true;
}

bool CBeginAdviser::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kTitle), m_DragX, m_DragY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

void CBeginAdviser::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

// The width and height are ignored; only the position changes.
void CBeginAdviser::SetRect(int x, int y, int, int) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

void CBeginAdviser::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

void CBeginAdviser::KeepPositionOnResize() {
    KeepRelativePlace();
}

void CBeginAdviser::ResetToLayoutPosition() {
    RestoreLayoutPlace();
}
