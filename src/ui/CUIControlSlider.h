#pragma once
// A value control: child 0 the track image, 1 the decrease button, 2 the increase button, 3 the
// thumb (a button). Windows set minimum, maximum and value.
#include <cstdint>

#include "ui/CUIControlBase.h"

class CUIControlSlider : public CUIControlBase {
public:
    CUIControlSlider();

    // Raised to the minimum, then lowered to the maximum.
    void SetValue(int value);
    bool HitTestThumb(int x, int y) const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseHover() override;
    void Draw() override;
    void SetPosition(int x, int y) override { MoveWithChildren(x, y); }

    int32_t m_Minimum = 0;
    int32_t m_Maximum = 0;
    int32_t m_Value = 0;
    int32_t m_GrabX = 0;
    int32_t m_GrabY = 0;
};
