#pragma once
// A toggle: children 0 normal, 1 hover, 2 pressed and 3 check-mark images. A release inside after a
// press inside flips the checked flag.
#include <cstdint>

#include "ui/CUIControlBase.h"

class CUIControlCheckBox : public CUIControlBase {
public:
    CUIControlCheckBox();

    void SetChecked(bool checked) { m_Checked = checked ? 1 : 0; }
    bool IsChecked() const { return m_Checked != 0; }

    void Arrange() override { SetPosition(m_X, m_Y); }
    bool CheckIntegrity() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonUpInside() override;
    bool OnRButtonDown() override;
    bool OnRButtonUp() override;
    bool OnMouseHover() override;
    void Draw() override;
    void SetPosition(int x, int y) override { MoveWithChildren(x, y); }

    uint8_t m_CheckPressed = 0;
    uint8_t m_CheckRightPressed = 0;
    uint8_t m_Checked = 0;

private:
    bool MouseInside() const { return IsMouseInRect(m_X, m_Y, m_Width, m_Height); }
};
