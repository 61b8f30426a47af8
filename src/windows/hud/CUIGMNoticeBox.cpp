/*
 * Shows notice text in a list box that the static ShowNotice opens and fills through the window
 * manager. A replacing notice moves the box to its set place and empties the list first; an
 * appending one does neither. Hiding the box drops its text, so a notice does not outlive the
 * window's closing. Mouse presses and releases go to the controls in index order, and the first
 * one that takes the event ends the search.
 */
#include "windows/hud/CUIGMNoticeBox.h"

#include "core/HalixException.h"
#include "core/ServiceHub.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIWindowFrame.h"

namespace {
constexpr const char* kNoticeLayout = "GM_Messege.ui";
constexpr int32_t kLayoutCountLine = 47;
}  // namespace

CUIGMNoticeBox::CUIGMNoticeBox(CUIWindowMgr* windows, int x, int y, int width, int height)
    : CUIBase(kWindowId, x, y, width, height), m_pWindows(windows) {
    LoadWindowLayout(*this, kNoticeLayout);
    // A layout of another shape is reported; the box is kept all the same.
    if (GetControlCount() != kControlCount)
        HalixException(10, std::string("\\bitmaps\\interface4\\UI\\") + kNoticeLayout, "no function info",
                       "windows/hud/CUIGMNoticeBox.cpp", kLayoutCountLine);
    // TextList yields null when the control at that index is no list box, so each user of it tests
    // the result first.
    if (CUIControlListBox* list = TextList()) list->SetFont(kListFont);
    ArrangeControls();
}

CUIGMNoticeBox::~CUIGMNoticeBox() = default;

CUIControlListBox* CUIGMNoticeBox::TextList() const {
    return dynamic_cast<CUIControlListBox*>(GetControl(kTextList));
}

bool CUIGMNoticeBox::OnLButtonDown() {
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonDown()) continue;
        if (i == kDragHandle) GrabWindow(*this, m_DragX, m_DragY);
        return true;
    }
    return false;
}

bool CUIGMNoticeBox::OnLButtonUp() {
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control || !control->OnLButtonUp()) continue;
        if (i == kCloseButton) CloseWithClick(*this, m_pWindows);
        return true;
    }
    return false;
}

bool CUIGMNoticeBox::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kDragHandle), m_DragX, m_DragY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return false;
}

bool CUIGMNoticeBox::OnMouseWheel(int delta) {
    CUIControlListBox* list = TextList();
    return list && list->OnMouseWheel(delta);
}

void CUIGMNoticeBox::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

void CUIGMNoticeBox::Hide() {
    CUIBase::Hide();
    ClearText();
}

void CUIGMNoticeBox::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

void CUIGMNoticeBox::ClearText() {
    if (CUIControlListBox* list = TextList()) list->Clear();
}

void CUIGMNoticeBox::AddText(const std::string& text) {
    CUIControlListBox* list = TextList();
    if (text.empty() || !list) return;
    // The list makes a row of each line.
    list->AddText(text.c_str(), kTextColour, 0);
    // Returns to the first row, so the view starts at the oldest text even after an append.
    list->SetTopRow(0);
    ArrangeControls();
}

void CUIGMNoticeBox::ShowNotice(const std::string& text, bool replace) {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    if (!windows) return;
    // The window is opened before it is looked up, and the cast rejects a window of another type
    // under this id.
    windows->OpenWindowById(kWindowId, 0);
    auto* box = dynamic_cast<CUIGMNoticeBox*>(windows->FindWindowById(kWindowId));
    if (!box) return;
    if (replace) {
        // An appended notice skips this and leaves the box where the player has dragged it.
        box->SetPosition(kPlacedX, kPlacedY);
        box->ClearText();
    }
    box->AddText(text);
}
