/*
 * Flips a checked flag on a press and release inside, and draws the picture for the current state
 * with the mark on top. The press lives in m_CheckPressed, separate from the base class's
 * m_Pressed, and the handlers test the enabled flag but not visibility.
 */
#include "ui/CUIControlCheckBox.h"

CUIControlCheckBox::CUIControlCheckBox() : CUIControlBase(kUIControlCheckBox) {}

// Goes by the type code of each child, not its class, and accepts exactly four.
bool CUIControlCheckBox::CheckIntegrity() {
    if (GetChildCount() != 4) return false;
    for (int i = 0; i < 4; ++i)
        if (!GetChild(i) || GetChild(i)->m_Type != kUIControlImage) return false;
    return true;
}

bool CUIControlCheckBox::OnLButtonDown() {
    if (!m_Enabled || !MouseInside()) return false;
    m_CheckPressed = 1;
    return true;
}

bool CUIControlCheckBox::OnLButtonUp() {
    if (!m_Enabled) return false;
    if (MouseInside() && m_CheckPressed) {
        m_Checked = !m_Checked;
        m_CheckPressed = 0;
        return true;
    }
    m_CheckPressed = 0;
    return false;
}

// Ends the press without changing m_Checked.
bool CUIControlCheckBox::OnLButtonUpInside() {
    if (!m_Enabled || !MouseInside()) return false;
    m_CheckPressed = 0;
    return true;
}

bool CUIControlCheckBox::OnRButtonDown() {
    if (!m_Enabled || !MouseInside()) return false;
    m_CheckRightPressed = 1;
    return true;
}

bool CUIControlCheckBox::OnRButtonUp() {
    if (!m_Enabled || !MouseInside() || !m_CheckRightPressed) return false;
    m_CheckRightPressed = 0;
    return true;
}

bool CUIControlCheckBox::OnMouseHover() {
    if (!m_Enabled) return false;
    if (MouseInside()) return true;
    // Leaving the box cancels the press, so coming back and releasing does not toggle.
    m_CheckPressed = 0;
    return false;
}

void CUIControlCheckBox::Draw() {
    if (!m_Visible) return;
    // A pending press wins over hover, and a disabled box without one shows the normal picture.
    // Hover is not stored, so the mouse is tested on each draw.
    CUIControlBase* image = m_CheckPressed               ? GetChild(2)
                            : m_Enabled && MouseInside() ? GetChild(1)
                                                         : GetChild(0);
    if (image) image->Draw();
    if (CUIControlBase* mark = GetChild(3); m_Checked && mark) mark->Draw();
}
