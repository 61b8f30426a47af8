/*
 * Maps a value between a minimum and a maximum to a thumb on a track. Presses and releases are
 * offered to the children in index order, and the thumb's own m_Pressed serves as the drag state.
 * OnMouseHover turns the cursor into m_Value, and Draw then places the thumb from m_Value, so the
 * thumb's hit area is the one set by the last Draw.
 */
#include "ui/CUIControlSlider.h"

#include "ui/InputDeviceClass.h"
#include "ui/UIControlDraw.h"

CUIControlSlider::CUIControlSlider() : CUIControlBase(kUIControlSlider) {}

void CUIControlSlider::SetValue(int value) {
    if (value < m_Minimum) value = m_Minimum;
    if (value > m_Maximum) value = m_Maximum;
    m_Value = value;
}

bool CUIControlSlider::HitTestThumb(int x, int y) const {
    const CUIControlBase* thumb = GetChild(3);
    return thumb && thumb->HitTest(x, y);
}

bool CUIControlSlider::OnLButtonDown() {
    if (!m_Enabled) return false;
    for (int i = 0; i < GetChildCount(); ++i) {
        CUIControlBase* child = GetChild(i);
        if (!child || !child->OnLButtonDown()) continue;
        const InputDeviceClass* input = InputDeviceClass::GetInstance();
        // Keeps the grab point inside the thumb, so that a drag starts without a jump.
        if (i == 3 && input) {
            m_GrabX = input->m_CursorX - child->m_X;
            m_GrabY = input->m_CursorY - child->m_Y;
        }
        return true;
    }
    return false;
}

bool CUIControlSlider::OnLButtonUp() {
    if (!m_Enabled) return false;
    for (int i = 0; i < GetChildCount(); ++i) {
        CUIControlBase* child = GetChild(i);
        if (!child || !child->OnLButtonUp()) continue;
        // The buttons step on release, not on press, and holding one does not repeat.
        if (i == 1) SetValue(m_Value - 1 < m_Minimum ? m_Minimum : m_Value - 1);
        if (i == 2) SetValue(m_Value + 1 > m_Maximum ? m_Maximum : m_Value + 1);
        return true;
    }
    return false;
}

bool CUIControlSlider::OnMouseHover() {
    if (!m_Enabled) return false;
    const CUIControlBase* track = GetChild(0);
    const CUIControlBase* thumb = GetChild(3);
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!track || !thumb || !thumb->m_Pressed || !input) return false;
    // A thumb as wide as the track has no room to move.
    const int room = track->m_Width - thumb->m_Width;
    if (room <= 0) return false;
    // With the track at 100, room 200, range 0 to 10, cursor 165 and grab offset 5, this gives
    // (165 - 5 - 100) * 10 / 200 = 3. A cursor outside the track gives a value outside the range,
    // which SetValue limits.
    const int64_t moved =
        int64_t{input->m_CursorX - m_GrabX - track->m_X} * (int64_t{m_Maximum} - m_Minimum) / room;
    const int64_t value = m_Minimum + moved;
    // Limited to the int range before narrowing, since a far cursor and a wide range can exceed
    // it.
    SetValue(value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : static_cast<int>(value));
    return false;
}

void CUIControlSlider::Draw() {
    if (!m_Visible) return;
    CUIControlBase* track = GetChild(0);
    if (track)
        UIDrawTexturePart(UIGetTexture(track->GetImageTextureId()), track->m_Width, track->m_Height,
                          track->m_X, track->m_Y);
    if (CUIControlBase* down = GetChild(1)) down->Draw();
    if (CUIControlBase* up = GetChild(2)) up->Draw();
    CUIControlBase* thumb = GetChild(3);
    // An empty range would make the division below divide by zero, so no thumb is drawn for it.
    if (!thumb || m_Maximum == m_Minimum) return;
    const int trackX = track ? track->m_X : m_X;
    const int room = (track ? track->m_Width : m_Width) - thumb->m_Width;
    // The reverse of the drag formula: value 3 of 0 to 10 with room 200 puts the thumb 60 pixels
    // along the track. During a drag it therefore moves in whole value steps.
    const int64_t at = int64_t{m_Value - m_Minimum} * room / (int64_t{m_Maximum} - m_Minimum);
    thumb->SetPosition(trackX + static_cast<int>(at), m_Y - 1);
    thumb->Draw();
}
