#pragma once
// An integer range control: two arrow buttons, a track and a thumb whose length follows the page.
// Children: 0 first arrow (up or left), 1 second arrow, 2 track (its child 0 is the track image),
// 3 thumb (a button: the hit region only), 4-6 the thumb's start, middle and end images.
#include <cstdint>

#include "ui/CUIControlBase.h"

class CUIControlScrollBar : public CUIControlBase {
public:
    CUIControlScrollBar();

    // Each setter recomputes the maximum position (maximum - page, at least 0), clamps the position
    // (up to the minimum, then down to the maximum position) and updates the thumb.
    void SetRange(int minimum, int maximum, int page, int position);
    using CUIControlBase::SetPosition;
    void SetPosition(int position);
    void SetPageSize(int page);
    void StepUp() { SetPosition(m_Position - 1); }
    void StepDown() { SetPosition(m_Position + 1); }

    // Stores the rectangle and lays out arrows, track and thumb.
    void SetRect(int x, int y, int width, int height);
    int GetTrackWidth() const { return m_pTrack ? m_pTrack->m_Width : 0; }
    void UpdateThumb();
    bool IsVertical() const { return m_Orientation != 2 && m_Orientation != 3; }

    void Arrange() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseHover() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;

    // Lays the texture down from (x, y): whole copies while the step is shorter than what is left,
    // then one copy cut to (0, 0, source width, length left). A step of 0 or less draws that one copy.
    static void TileDown(int x, int y, int sourceWidth, int length, int step, int32_t textureId);

    int32_t m_GrabX = 0;
    int32_t m_GrabY = 0;
    CUIControlBase* m_pThumb = nullptr;
    CUIControlBase* m_pFirstArrow = nullptr;
    CUIControlBase* m_pSecondArrow = nullptr;
    CUIControlBase* m_pTrack = nullptr;
    int32_t m_Minimum = 0;
    int32_t m_Maximum = 0;
    int32_t m_Page = 0;
    int32_t m_MaxPosition = 0;
    int32_t m_Position = 0;
    uint8_t m_Dragging = 0;
    uint8_t m_FirstHeld = 0;
    uint8_t m_SecondHeld = 0;
    int32_t m_Orientation = 1;

private:
    void ClampPosition();
    // Extent along the bar: heights of a vertical bar, widths of a horizontal one.
    int Along(const CUIControlBase* c) const { return c ? (IsVertical() ? c->m_Height : c->m_Width) : 0; }
    void DragTo(int mouse);
};
