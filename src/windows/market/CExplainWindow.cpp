/*
 * Gives explain windows their common frame, placement, title drag and closing. The constructor
 * loads the layout, centres the window and then builds the frame; once the list box has its rows,
 * FitToRows resizes box, window and frame together. SetRect does not touch m_pFrame, so FitToRows
 * and FollowTitleDrag place the frame themselves. Closing goes through the window manager when
 * there is one and otherwise just hides the window.
 */
#include "windows/market/CExplainWindow.h"

#include "core/ServiceHub.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIFlexibleSizeWindow.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"

namespace {

constexpr int kExplainIconLayer = 2;

// A dynamic_cast of null gives null, so a missing control and one that is no text box are both
// passed over.
void ExplainSetText(CUIControlBase* control, const std::string& text) {
    if (auto* box = dynamic_cast<CUIControlTextBox*>(control)) box->SetText(text);
}

}  // namespace

CExplainWindow::CExplainWindow(int32_t id, CUIWindowMgr* windows, const char* layoutFile, int controlCount)
    : CUIBase(id), m_pWindows(windows) {
    // On failure the frame stays null, which is why later uses of m_pFrame check it.
    if (!LoadCountedLayout(*this, layoutFile, controlCount)) return;
    int x = 0, y = 0;
    CentreOnScreen(x, y);
    SetRect(x, y, m_Width, m_Height);
    m_pFrame = CreateWindowFrame(*this);
    // Without its nine pieces the window would never be drawn.
    if (!m_pFrame) m_Openable = 0;
}

CExplainWindow::~CExplainWindow() = default;

void CExplainWindow::CentreOnScreen(int& x, int& y) const {
    // Both halves are whole numbers: a screen 1024 wide and a window 300 wide give 512 - 150 =
    // 362.
    x = g_UIScreenWidth / 2 - m_Width / 2;
    y = g_UIScreenHeight / 2 - m_Height / 2;
}

CUIControlListBox* CExplainWindow::GetListBox() const {
    return dynamic_cast<CUIControlListBox*>(GetControl(kListBox));
}

void CExplainWindow::Close() {
    if (m_pWindows)
        m_pWindows->CloseWindowById(m_Id);
    else
        Hide();
}

void CExplainWindow::RequestClose() {
    if (m_pWindows)
        m_pWindows->RequestCloseWindow(m_Id);
    else
        Hide();
}

void CExplainWindow::FitToRows() {
    CUIControlListBox* box = GetListBox();
    if (!box) return;
    const int rowsHeight = box->GetRowCount() * (box->m_FontHeight + box->m_RowGap);
    // Measured before the box gets its new height. Twelve rows of 12 + 3 need 180, so a box of 100
    // adds 80 to the window; fewer rows give a negative growth and shrink it.
    const int growth = rowsHeight - box->m_Height;
    box->SetRect(box->m_X, box->m_Y, box->m_Width, rowsHeight);
    // Must come before CentreOnScreen, which reads m_Height.
    m_Height += growth;
    int x = 0, y = 0;
    CentreOnScreen(x, y);
    if (m_pFrame) m_pFrame->SetRect(x, y, m_Width, m_Height);
    SetRect(x, y, m_Width, m_Height);
}

// The width and height passed in are ignored, so a caller that resizes the window sets m_Width and
// m_Height first, as FitToRows does.
void CExplainWindow::SetRect(int x, int y, int, int) {
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    m_X = x;
    m_Y = y;
    ArrangeControls();
}

bool CExplainWindow::OnLButtonDown() {
    return PressFirstControl(kTitle, m_DragX, m_DragY) >= 0;
}

bool CExplainWindow::OnLButtonUp() {
    const int released = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    // Any control that takes the release makes the result true, though only the close button acts
    // on it.
    if (released < 0) return false;
    if (released == kCloseButton) {
        Services().Sound().PlayInterfaceSound("click.wav");
        Close();
    }
    return true;
}

bool CExplainWindow::FollowTitleDrag() {
    CUIControlBase* title = GetControl(kTitle);
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!title || !title->m_Pressed || !input) return false;
    // The grab offset keeps the window under the same point of the mouse: with an offset of 20, a
    // mouse at 500 puts the left edge at 480 before snapping.
    int x = input->GetMouseX() - m_DragX;
    int y = input->GetMouseY() - m_DragY;
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    m_X = x;
    m_Y = y;
    if (m_pFrame) m_pFrame->SetRect(m_X, m_Y, m_Width, m_Height);
    ArrangeControls();
    return true;
}

bool CExplainWindow::OnMouseMove() {
    // The drag comes first so that the hover checks below see the controls at their new places.
    FollowTitleDrag();
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

void CExplainWindow::OnDeactivate() {
    Close();
}

void CExplainWindow::DrawFrameAndControls(const std::string& name) {
    if (m_pFrame) m_pFrame->Draw();
    // Both name boxes get their text before they are drawn, so a changed name shows in the same
    // frame.
    ExplainSetText(GetBackControl(kBackName), name);
    DrawControl(GetBackControl(kBackName));
    DrawControl(GetBackControl(kBackOverlay));
    ExplainSetText(GetControl(kName), name);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

void CExplainWindow::DrawAtControl(HalixTexture* texture, const CUIControlBase* control) {
    if (texture && control)
        GetUI2DBatcher().DrawTexture(texture, control->m_X, control->m_Y, kExplainIconLayer);
}
