/*
 * Collects the message lines of a small dialog and places it on the screen; SetMessage adds a line
 * and replaces none.
 */
#include "frontend/CUIChildDlg.h"

#include "ui/UIScreen.h"

CUIChildDlg::CUIChildDlg(int32_t id, int x, int y, int width, int height, const char* message, bool hasOk,
                         bool hasCancel, bool hasEdit)
    : CUIBase(id, x, y, width, height), m_HasOk(hasOk), m_HasCancel(hasCancel), m_HasEdit(hasEdit) {
    m_Lines.emplace_back(message ? message : "");
}

void CUIChildDlg::SetMessage(const char* text, int32_t /*style*/) {
    m_Lines.emplace_back(text ? text : "");
}

void CUIChildDlg::CenterHorizontally(int y) {
    // A screen 1024 wide and a dialog 300 wide give x 362.
    SetPosition((g_UIScreenWidth - m_Width) / 2, y);
}
