/*
 * Converts a position in an integer range into the place and length of a thumb between two arrows,
 * and mouse input back into a position. Arrange caches the first four children and has to run
 * before SetRect can lay them out. The range and position setters go through ClampPosition, which
 * ends in UpdateThumb; DragTo works the other way and sets both m_Position and the thumb itself. A
 * held arrow repeats from Draw, so drawing can change the position. No callback reports a change:
 * an owner reads m_Position after a handler returns true.
 */
#include "ui/CUIControlScrollBar.h"

#include <algorithm>
#include <cstdint>

#include "ui/InputDeviceClass.h"
#include "ui/UIControlDraw.h"

namespace {
// Tests where the mouse is now, not where it was pressed, so moving off a held arrow pauses its
// repeat and moving back resumes it.
bool ScrollBarMouseOn(const CUIControlBase* c) {
    return c && IsMouseInRect(c->m_X, c->m_Y, c->m_Width, c->m_Height);
}
}  // namespace

CUIControlScrollBar::CUIControlScrollBar() : CUIControlBase(kUIControlScrollBar) {}

void CUIControlScrollBar::ClampPosition() {
    // With maximum 14 and page 10 the last position is 4; with maximum 5 and page 10 it is 0, not
    // -5. The subtraction is done in 64 bits because a negative page could overflow an int.
    m_MaxPosition = static_cast<int32_t>(std::clamp<int64_t>(int64_t{m_Maximum} - m_Page, 0, INT32_MAX));
    // The order decides what happens when the minimum lies above m_MaxPosition: with minimum 3 and
    // m_MaxPosition 0 the position is first raised to 3, then lowered to 0.
    if (m_Position < m_Minimum) m_Position = m_Minimum;
    if (m_Position > m_MaxPosition) m_Position = m_MaxPosition;
    UpdateThumb();
}

void CUIControlScrollBar::SetRange(int minimum, int maximum, int page, int position) {
    m_Minimum = minimum;
    m_Maximum = maximum;
    m_Page = page;
    m_Position = position;
    ClampPosition();
}

void CUIControlScrollBar::SetPosition(int position) {
    m_Position = position;
    ClampPosition();
}

void CUIControlScrollBar::SetPageSize(int page) {
    m_Page = page;
    ClampPosition();
}

void CUIControlScrollBar::Arrange() {
    m_pFirstArrow = GetChild(0);
    m_pSecondArrow = GetChild(1);
    m_pTrack = GetChild(2);
    m_pThumb = GetChild(3);
}

void CUIControlScrollBar::SetRect(int x, int y, int width, int height) {
    m_X = x;
    m_Y = y;
    m_Width = width;
    m_Height = height;
    // Until all four parts are cached, only the rectangle is stored.
    if (!m_pThumb || !m_pFirstArrow || !m_pSecondArrow || !m_pTrack) return;
    m_pFirstArrow->MoveWithChildren(x + m_pFirstArrow->m_OffsetX, y + m_pFirstArrow->m_OffsetY);
    if (IsVertical()) {
        // The order matters: the track is placed from the first arrow, and the second arrow from
        // the track's new length. A height of 132 with two 16-pixel arrows gives a track of 100
        // and puts the second arrow at y + 116.
        m_pTrack->SetRect(m_pFirstArrow->m_X, y + m_pTrack->m_OffsetY, width,
                          height - m_pSecondArrow->m_Height - m_pFirstArrow->m_Height);
        m_pSecondArrow->MoveWithChildren(m_pFirstArrow->m_X,
                                         y + m_pFirstArrow->m_Height + m_pTrack->m_Height);
    } else {
        m_pTrack->SetRect(x + m_pTrack->m_OffsetX, m_pFirstArrow->m_Y,
                          width - m_pSecondArrow->m_Width - m_pFirstArrow->m_Width, height);
        m_pSecondArrow->MoveWithChildren(x + m_pFirstArrow->m_Width + m_pTrack->m_Width, m_pFirstArrow->m_Y);
    }
    // This fixes the thumb's coordinate across the bar, which UpdateThumb leaves alone;
    // UpdateThumb then replaces the coordinate along the bar.
    m_pThumb->MoveWithChildren(x + m_pThumb->m_OffsetX, y + m_pThumb->m_OffsetY);
    UpdateThumb();
}

void CUIControlScrollBar::UpdateThumb() {
    CUIControlBase* start = GetChild(4);
    CUIControlBase* end = GetChild(6);
    const bool vertical = IsVertical();
    const int barStart = vertical ? m_Y : m_X;
    const int barLength = vertical ? m_Height : m_Width;
    const int first = Along(m_pFirstArrow);
    const int second = Along(m_pSecondArrow);
    const int usable = barLength - second - first;
    const int minimum = Along(start) + Along(end);
    // A bar with no room for more than the thumb's two end images is disabled, and so is one that
    // lacks either image. Along returns 0 for a null child, so the sums above work before this
    // test. A later call enables the bar again once there is room.
    if (!start || !end || minimum >= usable) {
        SetEnable(false);
        return;
    }
    SetEnable(true);
    if (!m_pThumb) return;
    // The thumb gets one share of the usable length per position from 0 to m_MaxPosition: 100
    // pixels and m_MaxPosition 4 give 100 / 5 = 20. Widening before adding 1 keeps an
    // m_MaxPosition of INT32_MAX from overflowing.
    int thumb = m_MaxPosition < 1 ? usable : static_cast<int>(usable / (int64_t{m_MaxPosition} + 1));
    thumb = std::max(thumb, minimum);
    int at;
    // On a 132-pixel bar with 16-pixel arrows, maximum 14, page 10 and a 20-pixel thumb, position
    // 4 shows the last page, so the thumb starts 132 - 16 - 20 - 1 = 95 pixels into the bar.
    // Position 2 takes the proportional case: 16 + 80 / 4 * 2 = 56.
    if (int64_t{m_Position} + m_Page >= m_Maximum)
        at = barStart + barLength - second - thumb - 1;
    else if (m_Position <= 0 || m_MaxPosition <= 0)  // a negative minimum allows positions below 0
        at = barStart + first;
    else if (vertical)  // m_MaxPosition > m_Position > 0 here
        at = barStart + first +
             static_cast<int>(static_cast<float>(usable - thumb) / m_MaxPosition * m_Position);
    else
        at = barStart + first + (usable - thumb) / m_MaxPosition * m_Position;
    if (vertical)
        m_pThumb->SetRect(m_pThumb->m_X, at, m_pThumb->m_Width, thumb);
    else
        m_pThumb->SetRect(at, m_pThumb->m_Y, thumb, m_pThumb->m_Height);
}

bool CUIControlScrollBar::OnLButtonDown() {
    if (!m_Enabled) return false;
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input) return false;
    // The thumb is asked before the track because it lies over it; otherwise pressing the thumb
    // could page instead of drag. The press is consumed even when there is nothing to scroll, but
    // a drag starts only if m_MaxPosition is above 0.
    if (m_pThumb && m_pThumb->OnLButtonDown()) {
        if (m_MaxPosition > 0) {
            m_Dragging = 1;
            // Remembers where inside the thumb it was grabbed. OnMouseHover subtracts this, so the
            // thumb does not jump to the cursor: grabbed at 60 with its start at 56, it moves to
            // 66 when the cursor reaches 70.
            m_GrabX = input->m_CursorX - m_pThumb->m_X;
            m_GrabY = input->m_CursorY - m_pThumb->m_Y;
        }
        return true;
    }
    if (m_pFirstArrow && m_pFirstArrow->OnLButtonDown()) {
        // The first step happens on the press itself; the flag set next lets Draw continue
        // stepping until OnLButtonUp clears it.
        StepUp();
        m_FirstHeld = 1;
        return true;
    }
    if (m_pSecondArrow && m_pSecondArrow->OnLButtonDown()) {
        StepDown();
        m_SecondHeld = 1;
        return true;
    }
    if (m_pTrack && m_pTrack->OnLButtonDown()) {
        const int thumbStart = m_pThumb ? (IsVertical() ? m_pThumb->m_Y : m_pThumb->m_X) : 0;
        const int mouse = IsVertical() ? input->m_CursorY : input->m_CursorX;
        // The thumb has already declined this press, so a point at or past its start lies beyond
        // it and pages forward; a point before it pages back.
        if (thumbStart <= mouse)
            SetPosition(std::min(m_Position + m_Page, m_MaxPosition));
        else
            SetPosition(std::max(m_Position - m_Page, 0));
        return true;
    }
    return false;
}

bool CUIControlScrollBar::OnLButtonUp() {
    if (!m_Enabled) return false;
    m_FirstHeld = 0;
    m_SecondHeld = 0;
    if (m_Dragging) {
        m_Dragging = 0;
        if (m_pThumb && m_pThumb->OnLButtonUp()) return true;
    }
    if (m_pFirstArrow && m_pFirstArrow->OnLButtonUp()) return true;
    return m_pSecondArrow && m_pSecondArrow->OnLButtonUp();
}

// Takes the wanted start of the thumb, not the cursor. m_Position is written directly instead of
// through SetPosition, because UpdateThumb would snap the thumb to the place computed for the
// whole position; here it stays under the mouse.
void CUIControlScrollBar::DragTo(int mouse) {
    const bool vertical = IsVertical();
    const int barStart = vertical ? m_Y : m_X;
    const int barLength = vertical ? m_Height : m_Width;
    const int first = Along(m_pFirstArrow);
    const int second = Along(m_pSecondArrow);
    const int thumb = Along(m_pThumb);
    auto moveThumb = [&](int at) {
        if (vertical)
            m_pThumb->SetRect(m_pThumb->m_X, at, m_pThumb->m_Width, m_pThumb->m_Height);
        else
            m_pThumb->SetRect(at, m_pThumb->m_Y, m_pThumb->m_Width, m_pThumb->m_Height);
    };
    if (mouse > barStart + first && mouse + thumb < barStart + barLength - first) {
        moveThumb(mouse);
        // A thumb as long as the track leaves no room to move: the position stays at the start.
        const int room = barLength - thumb - second - first;
        // Inverts the placement in UpdateThumb. With the bar at 0, a 16-pixel first arrow, room 80
        // and m_MaxPosition 4, a start of 56 gives (56 - 16) * 4 / 80 = 2; a start of 54 gives 1,
        // as the division truncates. The product is 64-bit so that a large range cannot overflow
        // it.
        const int64_t position =
            room > 0 ? int64_t{mouse - first - barStart} * m_MaxPosition / room : int64_t{m_Minimum};
        m_Position = static_cast<int32_t>(std::clamp<int64_t>(position, 0, m_MaxPosition));
    } else if (mouse > barStart + first) {
        m_Position = std::max(m_Maximum - m_Page, m_Minimum);
        moveThumb(barStart + barLength - thumb - second - 1);
    } else {
        m_Position = 0;
        moveThumb(barStart + first);
    }
}

bool CUIControlScrollBar::OnMouseHover() {
    if (!m_Enabled) return false;
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    // Only a drag returns true, which tells the owner that the position may have moved; plain
    // hovering over the arrows returns false.
    if (m_Dragging && m_pThumb && input) {
        DragTo(IsVertical() ? input->m_CursorY - m_GrabY : input->m_CursorX - m_GrabX);
        return true;
    }
    if (m_pFirstArrow) m_pFirstArrow->OnMouseHover();
    if (m_pSecondArrow) m_pSecondArrow->OnMouseHover();
    return false;
}

bool CUIControlScrollBar::OnMouseWheel(int delta) {
    if (!m_Enabled) return false;
    m_Position -= delta;
    // std::clamp requires its low bound not to exceed its high one. With minimum 5, maximum 8 and
    // page 6, m_MaxPosition is 2, so the low bound is taken as 2 as well.
    m_Position = std::clamp(m_Position, std::min(m_Minimum, m_MaxPosition), m_MaxPosition);
    UpdateThumb();
    return true;
}

void CUIControlScrollBar::TileDown(int x, int y, int sourceWidth, int length, int step, int32_t textureId) {
    UIDrawRepeated(UIGetTexture(textureId), x, y, length, step, sourceWidth, true);
}

void CUIControlScrollBar::Draw() {
    if (!m_Visible) return;
    // Runs before any drawing so that the thumb appears at its new place in the same call. There
    // is no timer: a held arrow moves one position per Draw.
    if (m_FirstHeld && ScrollBarMouseOn(m_pFirstArrow))
        StepUp();
    else if (m_SecondHeld && ScrollBarMouseOn(m_pSecondArrow))
        StepDown();

    const bool vertical = IsVertical();
    const int firstW = m_pFirstArrow ? m_pFirstArrow->m_Width : 0;
    const int firstH = m_pFirstArrow ? m_pFirstArrow->m_Height : 0;
    const int secondW = m_pSecondArrow ? m_pSecondArrow->m_Width : 0;
    const int secondH = m_pSecondArrow ? m_pSecondArrow->m_Height : 0;
    if (m_pTrack) {
        const CUIControlBase* image = m_pTrack->GetChild(0);
        const int32_t trackTexture = m_pTrack->GetChildImageId(0);
        if (vertical)
            TileDown(m_X, m_Y + firstH, m_Width, m_Height - secondH - firstH, image ? image->m_Height2 : 0,
                     trackTexture);
        else
            TileDown(m_X + firstW, m_Y, m_Width - secondW - firstW, m_Height, m_pTrack->m_Width2,
                     trackTexture);
    }
    if (m_pFirstArrow) m_pFirstArrow->Draw();
    if (m_pSecondArrow) m_pSecondArrow->Draw();

    const CUIControlBase* start = GetChild(4);
    const CUIControlBase* middle = GetChild(5);
    const CUIControlBase* end = GetChild(6);
    if (!m_pThumb || !start || !end) return;
    const CUIControlBase& t = *m_pThumb;
    // The thumb control supplies just the rectangle; its look comes from the separate images. For
    // a vertical thumb at 56 with length 20 and 5-pixel ends, the start is drawn at 56, the end at
    // 71, and the middle fills the 10 pixels from 61.
    UIDrawTexture(UIGetTexture(start->GetImageTextureId()), t.m_X, t.m_Y);
    if (vertical)
        UIDrawTexture(UIGetTexture(end->GetImageTextureId()), t.m_X, t.m_Y + t.m_Height - end->m_Height);
    else
        UIDrawTexture(UIGetTexture(end->GetImageTextureId()), t.m_X + t.m_Width - end->m_Width, t.m_Y);
    if (!middle) return;
    if (vertical)
        TileDown(t.m_X, t.m_Y + start->m_Height2, t.m_Width, t.m_Height - end->m_Height2 - start->m_Height2,
                 middle->m_Height2, middle->GetImageTextureId());
    else
        TileDown(t.m_X + start->m_Width2, t.m_Y, t.m_Width - end->m_Width2 - start->m_Width2, t.m_Height,
                 middle->m_Width2, middle->GetImageTextureId());
}
