/*
 * Places a text input and an optional three-piece frame, and passes text, focus and drawing on to
 * the input. The input does not exist until CreateEditControl is called; before that the box draws
 * nothing, takes no press and gives no text. Arrange calls CheckIntegrity, which decides through
 * m_Frame whether Draw paints the frame.
 */
#include "ui/CUIControlEditBox.h"

#include "ui/CUIIMEManager.h"
#include "ui/EditControlClass.h"
#include "ui/UIControlDraw.h"

CUIControlEditBox::CUIControlEditBox() : CUIControlBase(kUIControlEditBox) {}

CUIControlEditBox::~CUIControlEditBox() = default;

// m_EditStyle is read only here, so it must be set before this call. The rectangle goes to the
// input alone and does not change the control's own.
void CUIControlEditBox::CreateEditControl(int fontIndex, int x, int y, int width, int height, int limit,
                                          int) {
    m_pInput = std::make_unique<EditControlClass>(fontIndex, x, y, width, height, limit, m_EditStyle);
}

int CUIControlEditBox::GetText(char* buffer) const {
    if (!m_pInput || !buffer) return 0;
    return m_pInput->GetText(buffer);
}

HWND CUIControlEditBox::GetEditWindow() const {
    return m_pInput ? m_pInput->GetWindow() : nullptr;
}

void CUIControlEditBox::SetFocus() {
    if (!m_pInput) return;
    m_pInput->SetFocus();  // gives the hidden window the keyboard focus
    m_pInput->MoveCaretToEnd();
}

// Resizes the control and its input, but only moves the frame pieces; DrawFrame stretches the
// frame to the new width.
void CUIControlEditBox::SetRect(int x, int y, int width, int height) {
    m_X = x;
    m_Y = y;
    m_Width = width;
    m_Height = height;
    if (m_pInput) m_pInput->SetRect(x, y, width, height);
    for (CUIControlBase* child : m_Children)
        if (child) child->SetPosition(x + child->m_OffsetX, y + child->m_OffsetY);
}

// Moves the control and its input only. The frame pieces are placed by Arrange and SetRect.
void CUIControlEditBox::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    if (m_pInput) m_pInput->SetPosition(x, y);
}

bool CUIControlEditBox::CheckIntegrity() {
    // Any other child count passes and leaves m_Frame as it was, which is 0 at the start.
    if (GetChildCount() != 3) return true;
    for (int i = 0; i < 3; ++i) {
        if (!GetChild(i) || GetChild(i)->m_Type != kUIControlImage) {
            m_Frame = 0;
            return false;
        }
    }
    m_Frame = 1;
    return true;
}

void CUIControlEditBox::Arrange() {
    // Called for its effect on m_Frame; the answer is not needed.
    CheckIntegrity();
    for (CUIControlBase* child : m_Children)
        if (child) child->SetPosition(m_X + child->m_OffsetX, m_Y + child->m_OffsetY);
}

// Does not test the mouse here; the answer is the input's own.
bool CUIControlEditBox::OnLButtonDown() {
    if (!m_Enabled || !m_pInput) return false;
    return m_pInput->FocusAndMoveCaretToEnd();
}

bool CUIControlEditBox::OnMouseHover() {
    return false;
}

void CUIControlEditBox::DrawFrameMiddle(int x, int y, int width, int height) {
    const CUIControlBase* middle = GetChild(1);
    if (!middle) return;
    UIDrawRepeatedMiddle(UIGetTexture(middle->GetImageTextureId()), x, y, width, middle->m_Width, height);
}

// The right piece is set against the box's right edge and the middle fills the rest. For a box at
// x 100 and width 200, with side pieces 8 wide and a left offset of 0, the right piece starts at
// 292 and the middle runs from 108 for 184 pixels.
void CUIControlEditBox::DrawFrame() {
    CUIControlBase* left = GetChild(0);
    const CUIControlBase* right = GetChild(2);
    if (!left || !right) return;
    left->Draw();
    UIDrawTexture(UIGetTexture(right->GetImageTextureId()), m_X + m_Width - right->m_Width, right->m_Y);
    DrawFrameMiddle(left->m_X + left->m_Width, left->m_Y,
                    m_Width - left->m_OffsetX - right->m_Width - left->m_Width, left->m_Height);
}

void CUIControlEditBox::Draw() {
    if (!m_Visible || !m_pInput) return;
    if (m_pInput->IsChatInput() && !m_pInput->IsActive()) {
        // An inactive chat line shows nothing, nor its candidate window.
        CUIIMEManager* manager = CUIIMEManager::GetInstance();
        if (manager && manager->IsCandidateShown()) manager->Hide();
        return;
    }
    // The frame goes first so that the text lies over it.
    if (m_Frame) DrawFrame();
    m_pInput->Draw();
}
