/*
 * Answers mouse events by testing the cursor against the button's rectangle at call time. The
 * pressed flags link a down event to its later release.
 */
#include "ui/CUIButton.h"

#include "ui/CUIControlBase.h"

bool CUIButton::IsMouseInside() const {
    return IsMouseInRect(m_X, m_Y, m_Width, m_Height);
}

bool CUIButton::OnLButtonDown() {
    if (!IsMouseInside()) return false;
    m_Pressed = 1;
    return true;
}

bool CUIButton::OnLButtonUp() {
    const bool clicked = IsMouseInside() && m_Pressed;
    m_Pressed = 0;
    return clicked;
}

// Accepts a release inside even when no press was recorded, unlike OnLButtonUp.
bool CUIButton::OnLButtonUpInside() {
    if (!IsMouseInside()) return false;
    m_Pressed = 0;
    return true;
}

bool CUIButton::OnRButtonDown() {
    if (!IsMouseInside()) return false;
    m_RightPressed = 1;
    return true;
}

// A release outside leaves m_RightPressed set.
bool CUIButton::OnRButtonUp() {
    if (!IsMouseInside() || !m_RightPressed) return false;
    m_RightPressed = 0;
    return true;
}

bool CUIButton::IsMouseOver() {
    if (IsMouseInside()) return true;
    m_Pressed = 0;
    return false;
}
