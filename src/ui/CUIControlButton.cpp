/*
 * Turns mouse events into click answers and draws the button from the state they leave behind. The
 * press and hover handlers set m_Pressed, m_RightPressed and m_Hover, and Draw reads the first and
 * last to choose one picture and one caption colour. A normal click takes two calls in order:
 * OnLButtonDown inside the rectangle, then OnLButtonUp inside it with no hover update outside in
 * between. The handlers do nothing unless the button is both enabled and visible.
 */
#include "ui/CUIControlButton.h"

#include <cstdio>

#include "core/CVariableManagerClass.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlImage.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIToolTipBox.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"

namespace {

constexpr int kButtonToolTipColour = 13;
constexpr uint32_t kButtonTextIdColour = 0xB4FF0000;

// A missing variable manager counts as switched off, so text ids appear only when the variable
// exists and is not zero.
bool ButtonShowsTextIds() {
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    return variables && variables->GetFloat("SHOW_UI_TEXT_INDEX") != 0.0f;
}

bool ButtonUITookMouse() {
    CMouseHandler* handler = CMouseHandler::GetInstance();
    return handler && handler->IsUITookMouse();
}

}  // namespace

CUIControlButton::CUIControlButton() : CUIControlBase(kUIControlButton) {}

// Skipped children leave no gap: a template holding normal, null, pressed gives a clone with
// pressed at index 1. Child order carries the meaning of each picture, so a template needs its
// image and caption slots filled. m_DrawEmptyFrame is not taken over and starts at 1.
CUIControlButton::CUIControlButton(const CUIControlButton& tmpl) : CUIControlBase(kUIControlButton) {
    CopyFrom(tmpl);
    m_ShowToolTip = tmpl.m_ShowToolTip;
    m_ToolTipTextId = tmpl.m_ToolTipTextId;
    for (const CUIControlBase* child : tmpl.m_Children) {
        if (!child) continue;
        if (const auto* image = dynamic_cast<const CUIControlImage*>(child))
            AddChild(new CUIControlImage(*image));
        else if (const auto* text = dynamic_cast<const CUIControlTextBox*>(child))
            AddChild(new CUIControlTextBox(*text));
    }
}

void CUIControlButton::Arrange() {
    for (CUIControlBase* child : m_Children)
        if (child) child->SetPosition(m_X + child->m_OffsetX, m_Y + child->m_OffsetY);
    if (auto* caption = dynamic_cast<CUIControlTextBox*>(GetChild(kCaption))) caption->FindFramePieces();
}

// A button without children passes, which is how the item list box uses buttons as bare click
// areas. Otherwise it takes two to four children: the first two must be images and a fourth must
// be a text box.
bool CUIControlButton::CheckIntegrity() {
    if (m_Children.empty()) return true;
    const CUIControlBase* normal = GetChild(kNormalImage);
    const CUIControlBase* hover = GetChild(kHoverImage);
    if (!normal || !hover || !dynamic_cast<const CUIControlImage*>(normal) ||
        !dynamic_cast<const CUIControlImage*>(hover))
        return false;
    if (GetChildCount() > 4) return false;
    if (GetChildCount() == 4 && !dynamic_cast<const CUIControlTextBox*>(GetChild(kCaption))) return false;
    return true;
}

bool CUIControlButton::OnLButtonDown() {
    if (!IsLive() || !IsMouseInRect(m_X, m_Y, m_Width, m_Height)) return false;
    m_Pressed = 1;
    return true;
}

bool CUIControlButton::OnLButtonUp() {
    if (!IsLive()) return false;
    // The press is read before it is cleared. A release outside therefore answers false but still
    // ends the press.
    const bool clicked = IsMouseInRect(m_X, m_Y, m_Width, m_Height) && m_Pressed;
    m_Pressed = 0;
    return clicked;
}

// Needs no earlier press. Clearing m_Pressed keeps the release that follows the double click from
// counting as another click in OnLButtonUp.
bool CUIControlButton::OnLButtonDblClk() {
    if (!IsLive()) return false;
    m_Pressed = 0;
    return IsMouseInRect(m_X, m_Y, m_Width, m_Height);
}

// Unlike OnLButtonUp, this accepts a release whose press began somewhere else.
bool CUIControlButton::OnLButtonUpInside() {
    if (!IsLive() || !IsMouseInRect(m_X, m_Y, m_Width, m_Height)) return false;
    m_Pressed = 0;
    return true;
}

bool CUIControlButton::OnRButtonDown() {
    if (!IsLive() || !IsMouseInRect(m_X, m_Y, m_Width, m_Height)) return false;
    m_RightPressed = 1;
    return true;
}

bool CUIControlButton::OnRButtonUp() {
    if (!IsLive() || !IsMouseInRect(m_X, m_Y, m_Width, m_Height) || !m_RightPressed) return false;
    m_RightPressed = 0;
    return true;
}

bool CUIControlButton::OnMouseHover() {
    if (!IsLive()) return false;
    // When another part of the interface has taken the mouse, the button behaves as if the mouse
    // were outside.
    if (IsMouseInRect(m_X, m_Y, m_Width, m_Height) && !ButtonUITookMouse()) {
        m_Hover = 1;
        return true;
    }
    // Leaving the rectangle cancels the press, so dragging out, back in and then releasing is no
    // click.
    m_Pressed = 0;
    m_Hover = 0;
    return false;
}

void CUIControlButton::ShowToolTip(const std::string& extra) {
    CUIToolTipBox* tip = CUIToolTipBox::GetInstance();
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!tip || !input) return;
    tip->Hide();
    tip->Show();
    tip->SetPosition(input->m_CursorX, input->m_CursorY);
    std::string text = m_ToolTip + extra;
    if (ButtonShowsTextIds() && m_ToolTipTextId != 0) {
        // The longest int takes 11 characters, so with brackets and terminator 14 bytes are
        // needed.
        char id[24];
        std::snprintf(id, sizeof(id), "[%d]", m_ToolTipTextId);
        text += id;
    }
    tip->AddText(text.c_str(), kButtonToolTipColour);
}

// State is 0 for normal, 1 for hover and 2 for pressed. A caption at offset 10, 5 sized 80 by 20
// on a button at 100, 200 gets the rectangle 110, 205 to 190, 225; pressed, it becomes 111, 206 to
// 191, 226.
void CUIControlButton::DrawCaption(int state) {
    auto* caption = dynamic_cast<CUIControlTextBox*>(GetChild(kCaption));
    FontClass* fonts = FontClass::GetInstance();
    if (!caption) return;
    RECT rect{m_X + caption->m_OffsetX, m_Y + caption->m_OffsetY, 0, 0};
    rect.right = rect.left + caption->m_Width;
    rect.bottom = rect.top + caption->m_Height;
    uint32_t colour = caption->m_Colour;
    if (state == 1) {
        colour = caption->m_HoverColour;
        caption->DrawHoverFrame();
    } else if (state == 2) {
        colour = caption->m_PressedColour;
        rect.left += 1;
        rect.right += 1;
        rect.top += 1;
        rect.bottom += 1;
        // The text box itself moves with the text. The shift cannot add up over frames, because
        // the rectangle is computed afresh from the offsets on each call.
        caption->SetPosition(rect.left, rect.top);
    }
    // Must come before m_FontIndex is read below.
    caption->RefreshFontIndex();
    if (!fonts) return;
    fonts->PutStringToRectText(caption->m_FontIndex, rect, 3, colour, 2, caption->GetText().c_str());
    if (ButtonShowsTextIds() && caption->m_TextId != 0) {
        RECT strip{rect.left, rect.top - 12, rect.right, rect.top};
        fonts->PutStringToRect(2, strip, 3, kButtonTextIdColour, 2, "[%d]", caption->m_TextId);
    }
}

void CUIControlButton::Draw() {
    if (!m_Visible) return;
    int state = 0;
    int image = kNormalImage;
    // Pressed is tested first, so a held button shows its pressed picture even while hovered.
    if (m_Pressed) {
        state = 2;
        image = kPressedImage;
    } else if (m_Hover) {
        state = 1;
        image = kHoverImage;
    }
    // m_Hover only reflects the last hover update, so the mouse is tested again before the tooltip
    // is shown.
    if (state == 1 && IsMouseOverControl(this) && !m_ToolTip.empty() && m_ShowToolTip) ShowToolTip();
    // Clearing m_DrawEmptyFrame hides just the normal picture; hover and pressed pictures still
    // draw.
    if (CUIControlBase* picture = GetChild(image); picture && (image != kNormalImage || m_DrawEmptyFrame))
        picture->Draw();
    DrawCaption(state);
}
