/*
 * Implements the window base: hit tests, event routing, placement and control lifetime, plus the
 * clipped texture drawing at the end. A mouse event is offered to the entries of m_Controls in
 * list order until one takes it. Placement runs from the window outwards: the anchor or the
 * rescaling sets the window's corner, then ArrangeControls derives control positions from that
 * corner plus stored offsets. Moving the window with the base SetPosition alone therefore leaves
 * its controls where they were until they are arranged again. The window owns the controls in both
 * lists and deletes them in ClearControls.
 */
#include "ui/CUIBase.h"

#include <algorithm>
#include <cstdint>

#include "render/HalixTexture.h"
#include "ui/CUIControlBase.h"
#include "ui/CUITextureMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIScreen.h"

CUIBase::CUIBase(int32_t id) : m_Id(id) {}

CUIBase::CUIBase(int32_t id, int x, int y, int width, int height)
    : m_Id(id), m_X(x), m_Y(y), m_Width(width), m_Height(height) {}

CUIBase::~CUIBase() {
    ClearControls();
}

bool CUIBase::OnLButtonDown() {
    return IsMouseOver();
}

bool CUIBase::OnLButtonUp() {
    return IsMouseOver();
}

bool CUIBase::OnLButtonDblClk() {
    // Goes through the virtual press handler, so a window that overrides OnLButtonDown gets double
    // clicks there as well.
    return OnLButtonDown();
}

bool CUIBase::OnMouseMove() {
    return false;
}

bool CUIBase::OnRButtonDown() {
    return IsMouseOver();
}

bool CUIBase::OnRButtonUp() {
    return IsMouseOver();
}

bool CUIBase::OnRButtonDblClk() {
    return IsMouseOver();
}

void CUIBase::OnEditReturn(int32_t) {}

int32_t CUIBase::FindEditControlId(HWND window) {
    for (CUIControlBase* control : m_Controls) {
        if (!control) continue;
        // Each control answers for itself with an id or a negative number, and the first id of 0
        // or more wins.
        int32_t id = control->FindEditControlId(window);
        if (id >= 0) return id;
    }
    return -1;
}

bool CUIBase::OnKeyDown(WPARAM, LPARAM) {
    return false;
}

bool CUIBase::OnKeyUp(WPARAM, LPARAM) {
    return false;
}

bool CUIBase::OnSysKey(WPARAM, LPARAM) {
    return false;
}

bool CUIBase::OnKeyMessage(WPARAM, LPARAM) {
    return false;
}

bool CUIBase::OnChar(WPARAM, LPARAM) {
    return false;
}

bool CUIBase::OnMouseWheel(int) {
    return false;
}

void CUIBase::Update(float) {}

void CUIBase::SetRectAnchored(int x, int y, int width, int height, bool reanchor) {
    m_X = x;
    m_Y = y;
    m_Width = width;
    m_Height = height;
    // ApplyAnchor computes the position from the stored offsets and the new size, so with reanchor
    // set the x and y passed in are overwritten.
    if (reanchor) ApplyAnchor(m_AnchorKind);
}

void CUIBase::SetRect(int x, int y, int width, int height) {
    m_X = x;
    m_Y = y;
    m_Width = width;
    m_Height = height;
}

void CUIBase::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
}

bool CUIBase::IsMouseOver() {
    return IsMouseInRect(m_X, m_Y, m_Width, m_Height);
}

// Asking a control means running its handler, so controls listed before the taker have handled the
// event too, and those after it never see it. A handler that declines must leave m_Controls
// unchanged, since the loop goes on iterating over it.
bool CUIBase::RouteToControls(CUIControlBase** out, bool (CUIControlBase::*operation)()) {
    if (!IsMouseOver()) return false;
    for (CUIControlBase* control : m_Controls) {
        if (control && (control->*operation)()) {
            // When no control takes the event, out keeps the caller's value, so callers should set
            // it to null beforehand.
            if (out) *out = control;
            break;
        }
    }
    return true;
}

int CUIBase::FirstControlTaking(bool (CUIControlBase::*operation)()) {
    // The count is read again on each pass and GetControl checks the index, so a handler may
    // change the list length during the search.
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i); control && (control->*operation)()) return i;
    return -1;
}

int CUIBase::PressFirstControl(int grabControl, int32_t& grabX, int32_t& grabY) {
    const int pressed = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    // The offsets are written only for the grab control. With the window at x 100 and the mouse at
    // 130, grabX becomes 30, and a drag puts the window at mouse x minus 30.
    if (pressed >= 0 && pressed == grabControl && input) {
        grabX = input->GetMouseX() - m_X;
        grabY = input->GetMouseY() - m_Y;
    }
    return pressed;
}

bool CUIBase::GetLButtonDownControl(CUIControlBase** out) {
    return RouteToControls(out, &CUIControlBase::OnLButtonDown);
}

bool CUIBase::GetLButtonUpControl(CUIControlBase** out) {
    return RouteToControls(out, &CUIControlBase::OnLButtonUp);
}

bool CUIBase::GetLButtonDblClkControl(CUIControlBase** out) {
    // The window's own press handler decides here instead of the bare hit test, so any effect of
    // an override happens before the controls are asked.
    if (!OnLButtonDown()) return false;
    for (CUIControlBase* control : m_Controls) {
        if (control && control->OnLButtonDblClk()) {
            if (out) *out = control;
            break;
        }
    }
    return true;
}

bool CUIBase::GetRButtonDownControl(CUIControlBase** out) {
    return RouteToControls(out, &CUIControlBase::OnRButtonDown);
}

bool CUIBase::GetRButtonUpControl(CUIControlBase** out) {
    return RouteToControls(out, &CUIControlBase::OnRButtonUp);
}

bool CUIBase::GetRButtonDblClkControl(CUIControlBase** out) {
    return RouteToControls(out, &CUIControlBase::OnRButtonDblClk);
}

int CUIBase::GetControlIndex(const CUIControlBase* control) const {
    // A null argument skips the loop, so it never matches a null entry in the list.
    for (int i = 0; control && i < GetControlCount(); ++i)
        if (GetControl(i) == control) return i;
    return -1;
}

int32_t CUIBase::GetControlIndexByName(std::string) {
    return 0;
}

CUIControlBase* CUIBase::GetControl(int index) const {
    if (index < 0 || index >= GetControlCount()) return nullptr;
    return m_Controls[static_cast<size_t>(index)];
}

CUIControlBase* CUIBase::GetBackControl(int index) const {
    if (index < 0 || index >= GetBackControlCount()) return nullptr;
    return m_BackControls[static_cast<size_t>(index)];
}

bool CUIBase::IsPointInside(int px, int py) const {
    return IsPointInRect(px, py, m_X, m_Y, m_Width, m_Height);
}

// Works from the current screen size, m_Width, m_Height and the anchor offsets, all of which must
// be set first; the old m_X and m_Y are ignored. On right and bottom edges the offset counts
// inwards: kind 8 with a 200 by 100 window, offsets 10 and 20 and a 1024 by 768 screen gives x =
// 1024 - 10 - 200 = 814 and y = 768 - 20 - 100 = 648.
void CUIBase::ApplyAnchor(int32_t kind) {
    m_AnchorKind = kind;
    const int32_t sw = g_UIScreenWidth;
    const int32_t sh = g_UIScreenHeight;
    const int32_t ox = m_AnchorOffsetX;
    const int32_t oy = m_AnchorOffsetY;
    switch (kind) {
        case 1:
            m_X = sw / 2 - m_Width / 2 + ox;
            m_Y = oy;
            break;
        case 2:
            m_X = sw - ox - m_Width;
            m_Y = oy;
            break;
        case 3:
            m_X = ox;
            m_Y = sh / 2 - m_Height / 2 + oy;
            break;
        case 4:
            // Centring on both axes ignores the offsets, unlike the other kinds.
            m_X = sw / 2 - m_Width / 2;
            m_Y = sh / 2 - m_Height / 2;
            break;
        case 5:
            m_X = sw - ox - m_Width;
            m_Y = sh / 2 - m_Height / 2 + oy;
            break;
        case 6:
            m_X = ox;
            m_Y = sh - oy - m_Height;
            break;
        case 7:
            m_X = sw / 2 - m_Width / 2 + ox;
            m_Y = sh - oy - m_Height;
            break;
        case 8:
            m_X = sw - ox - m_Width;
            m_Y = sh - oy - m_Height;
            break;
        // Kind 0 and any unknown kind from a layout end up at the top left.
        default:
            m_X = ox;
            m_Y = oy;
            break;
    }
}

// Keeps the share of free space to the left of and above the window. If the reference width is
// 1024, a window 224 wide at x 400 has 800 free; on a screen 1824 wide it moves to 400 * 1600 /
// 800 = 800, still the middle. The input is the current m_X and m_Y, so a second call on the same
// screen scales the result again.
std::pair<int32_t, int32_t> CUIBase::RescaleToScreen() {
    const int64_t sw = g_UIScreenWidth;
    const int64_t sh = g_UIScreenHeight;
    const int64_t spanW = g_UIReferenceScreenWidth - static_cast<int64_t>(m_Width);
    const int64_t spanH = g_UIReferenceScreenHeight - static_cast<int64_t>(m_Height);
    // The 64-bit operands keep the product from overflowing. A window as large as the reference
    // screen has no free space to divide by and goes to 0.
    int64_t x = spanW > 0 ? m_X * (sw - m_Width) / spanW : 0;
    int64_t y = spanH > 0 ? m_Y * (sh - m_Height) / spanH : 0;
    if (x + m_Width > sw) x = sw - m_Width;
    if (y + m_Height > sh) y = sh - m_Height;
    // Comes after the right and bottom limits, so a window larger than the screen shows its top
    // left corner.
    if (x < 0) x = 0;
    if (y < 0) y = 0;
    m_X = static_cast<int32_t>(x);
    m_Y = static_cast<int32_t>(y);
    return {m_X, m_Y};
}

void CUIBase::KeepRelativePlace() {
    const auto [x, y] = RescaleToScreen();
    // The position is already stored; the virtual call lets an overriding window react to the
    // move.
    SetPosition(x, y);
}

void CUIBase::RestoreLayoutPlace() {
    m_X = m_AnchorOffsetX;
    m_Y = m_AnchorOffsetY;
    // The layout size must be back before ApplyAnchor, which uses it for centred, right and bottom
    // anchors.
    m_Width = m_LayoutWidth;
    m_Height = m_LayoutHeight;
    ApplyAnchor(m_AnchorKind);
    SetPosition(m_X, m_Y);
}

void CUIBase::CopyLayout(const CUIBase* other) {
    if (!other) {
        m_AnchorOffsetX = m_AnchorOffsetY = 0;
        m_LayoutWidth = m_LayoutHeight = 0;
        m_AnchorKind = kAnchorCentre;
        m_X = m_Y = m_Width = m_Height = 0;
        return;
    }
    m_AnchorOffsetX = other->m_AnchorOffsetX;
    m_AnchorOffsetY = other->m_AnchorOffsetY;
    m_LayoutWidth = other->m_LayoutWidth;
    m_LayoutHeight = other->m_LayoutHeight;
    m_AnchorKind = other->m_AnchorKind;
    m_LayoutFlags = other->m_LayoutFlags;
    m_X = other->m_X;
    m_Y = other->m_Y;
    m_Width = other->m_Width;
    m_Height = other->m_Height;
}

void CUIBase::ArrangeControls() {
    for (CUIControlBase* control : m_BackControls) PlaceControl(control, nullptr);
    for (CUIControlBase* control : m_Controls) PlaceControl(control, nullptr);
}

// Sets the parent's position before descending, because children add their offsets to it. Arrange
// runs last, when the whole subtree stands in its new place.
void CUIBase::PlaceControl(CUIControlBase* control, CUIControlBase* parent) {
    if (!control) return;
    const int baseX = parent ? parent->m_X : m_X;
    const int baseY = parent ? parent->m_Y : m_Y;
    control->SetPosition(baseX + control->m_OffsetX, baseY + control->m_OffsetY);
    for (CUIControlBase* child : control->m_Children) PlaceControl(child, control);
    control->Arrange();
}

// Pointers obtained earlier from GetControl or an event route are invalid after this.
void CUIBase::ClearControls() {
    for (CUIControlBase* control : m_BackControls) delete control;
    m_BackControls.clear();
    for (CUIControlBase* control : m_Controls) delete control;
    m_Controls.clear();
}

void CUIBase::DrawControl(CUIControlBase* control) {
    if (!control) return;
    if (control->m_Type == kUIControlBox) return;
    // For type codes up to the text box, the object must confirm that it really is of the class
    // its code names before it is drawn.
    if (control->m_Type <= kUIControlTextBox && !control->IsOfItsType()) return;
    control->Draw();
}

void CUIBase::DrawTextureById(int32_t textureId, int x, int y) {
    if (textureId == 0) return;
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    if (!textures) return;
    UI2DBatcher& batcher = GetUI2DBatcher();
    if (HalixTexture* texture = batcher.GetTexture(textures->GetTexture(textureId)))
        batcher.DrawTexture(texture, x, y, 2);
}

void DrawUITexture(int x32, int y32, int width32, int height32, HalixTexture* texture, int sourceX32,
                   int sourceY32, float transparency, uint32_t flags, const RECT* clip) {
    if (!texture) return;
    // Layout values can be any int: the cuts are made in 64 bits, and what is drawn lies on the screen.
    int64_t x = x32, y = y32, width = width32, height = height32, sourceX = sourceX32, sourceY = sourceY32;
    const int64_t textureWidth = texture->GetWidth();
    const int64_t textureHeight = texture->GetHeight();
    // The -1 default is resolved before any cutting, since cutting can itself produce negative
    // widths.
    if (width == -1) width = textureWidth;
    if (height == -1) height = textureHeight;
    // Centring uses half of the full texture size, even when a smaller width or height is
    // requested.
    if (flags & 1) x -= textureWidth / 2;
    if (flags & 2) y -= textureHeight / 2;

    UI2DBatcher& batcher = GetUI2DBatcher();
    const int64_t screenWidth = batcher.GetScreenWidth();
    const int64_t screenHeight = batcher.GetScreenHeight();
    if (x > screenWidth || y > screenHeight) return;
    // Cutting at the left moves the source by the same amount, so the picture is not shifted: x
    // -10 with width 50 becomes x 0, width 40 and source 10 further right.
    if (x < 0) {
        width += x;
        sourceX -= x;
        x = 0;
    }
    if (y < 0) {
        height += y;
        sourceY -= y;
        y = 0;
    }
    // The smallest of the requested size, the room left on screen and the texture left after the
    // source offset. A 64 wide texture read from source 10 gives at most 54.
    width = std::min({width, screenWidth - x, textureWidth - sourceX});
    height = std::min({height, screenHeight - y, textureHeight - sourceY});

    if (clip) {
        if (x > clip->right || y > clip->bottom) return;
        if (x < clip->left) {
            const int64_t cut = clip->left - x;
            width -= cut;
            sourceX += cut;
            x = clip->left;
        }
        if (y < clip->top) {
            const int64_t cut = clip->top - y;
            height -= cut;
            sourceY += cut;
            y = clip->top;
        }
        width = std::min({width, int64_t{clip->right} - x, textureWidth - sourceX});
        height = std::min({height, int64_t{clip->bottom} - y, textureHeight - sourceY});
    }
    if (width <= 0 || height <= 0) return;
    // A source outside the texture draws nothing rather than wrap.
    if (sourceX < 0 || sourceY < 0) return;

    RECT source{static_cast<int32_t>(sourceX), static_cast<int32_t>(sourceY),
                static_cast<int32_t>(sourceX + width), static_cast<int32_t>(sourceY + height)};
    // The fraction is dropped: transparency 0.25 gives 0.75 * 255 = 191.25, so alpha 191.
    const int alpha = static_cast<int>((1.0f - transparency) * 255.0f);
    batcher.DrawTextureRectColorEx(texture, &source, static_cast<int>(x), static_cast<int>(y), alpha, 255,
                                   255, 255, 2, 0.0f, 1.0f);
}
