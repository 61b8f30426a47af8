/*
 * Gathers hover text into a single entry, sizes and places the box around it, and draws frame and
 * text. Each accepted AddText runs Layout and then moves the controls and the frame to the new
 * rectangle, so Draw works from finished geometry. Clicks and mouse moves both end in Hide, which
 * drops the entries, and report false. Without a loaded frame nothing is drawn.
 */
#include "ui/CUIToolTipBox.h"

#include <algorithm>

#include "core/HalixException.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlListBox.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"

CUIToolTipBox::CUIToolTipBox() : CUIBase(kWindowId) {
    s_pInstance = this;
    m_pFrame = LoadFramedLayout(*this, "ChildDlg.ui", 1);
    if (m_pFrame) ArrangeControls();
}

CUIToolTipBox::~CUIToolTipBox() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

int CUIToolTipBox::TextWidth(const std::string& text) const {
    FontClass* fonts = FontClass::GetInstance();
    return fonts
               ? std::max(0, fonts->GetStringWidth(m_FontIndex, text.c_str(), static_cast<int>(text.size())))
               : 0;
}

// Later texts join the first entry, so their colour index is ignored. Layout takes the position
// from the mouse again, which replaces coordinates set earlier through SetPosition.
void CUIToolTipBox::AddText(const char* text, int32_t colourIndex) {
    if (!text || !*text) return;
    if (!m_Entries.empty()) {
        m_Entries.front()->text += '\n';
        m_Entries.front()->text += text;
    } else {
        auto entry = std::make_unique<Entry>();
        entry->colourIndex = colourIndex;
        entry->text = text;
        m_Entries.push_back(std::move(entry));
    }
    Layout();
    ArrangeControls();
    if (m_pFrame) m_pFrame->SetRect(m_X, m_Y, m_Width, m_Height);
}

// With the default sizes, a text 400 pixels wide counts 400 / 170 = 2 extra lines, 3 in all; the
// width is 170 + 6 * 2 = 182 and the height 3 * 18 + 2 * 10 = 74.
void CUIToolTipBox::Layout() {
    int widest = 0;
    int lines = 0;
    for (const auto& entry : m_Entries) {
        int w = TextWidth(entry->text);
        if (w > widest) {
            if (w > m_WrapWidth) {
                lines += w / m_WrapWidth;
                w = m_WrapWidth;
            }
            widest = w;
        }
        ++lines;
    }
    m_Width = widest + 6 * m_PaddingX;
    m_Height = lines * (m_LineHeight + m_LineSpacing) + 2 * m_PaddingY;
    UI2DBatcher& batcher = GetUI2DBatcher();
    const int screenWidth = static_cast<int>(batcher.GetViewportWidth());
    const int screenHeight = static_cast<int>(batcher.GetViewportHeight());
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    int x = input ? input->GetMouseX() : 0;
    int y = (input ? input->GetMouseY() : 0) - m_Height;
    // On a 1024-pixel screen a 182-pixel box at mouse x 1000 moves to 841. The test for y below 0
    // comes last, so a box too tall for the space above the mouse keeps its top on screen.
    if (x + m_Width > screenWidth) x = screenWidth - m_Width - 1;
    if (y + m_Height > screenHeight) y = screenHeight - m_Height - 1;
    if (y < 0) y = 0;
    m_X = x;
    m_Y = y;
}

void CUIToolTipBox::Hide() {
    m_Entries.clear();
    m_Visible = 0;
}

bool CUIToolTipBox::HideOnClick() {
    // The mouse is marked as taken before Hide runs, because Hide clears the visible flag tested
    // here.
    if (m_Visible && IsMouseOver())
        if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(true);
    Hide();
    return false;
}

bool CUIToolTipBox::OnMouseMove() {
    Hide();
    return false;
}

void CUIToolTipBox::Update(float) {
    if (m_pFrame || m_ReportedNoFrame) return;
    // Reported once: the box stays without a frame for good.
    m_ReportedNoFrame = true;
    HalixException(10, "m_pBackground", "no function info", "Interface3/UITooltipBox", 273);
}

void CUIToolTipBox::Draw() {
    if (!m_pFrame || !m_Visible) return;
    m_pFrame->Draw();
    FontClass* fonts = FontClass::GetInstance();
    if (!fonts) return;
    const int pitch = m_LineHeight + m_LineSpacing;
    int top = m_Y + m_PaddingY;
    for (const auto& entry : m_Entries) {
        const int w = TextWidth(entry->text);
        // This has to match the line count in Layout, or the text would outgrow the box or leave
        // part of it empty.
        const int extra = w > m_WrapWidth ? w / m_WrapWidth : 0;
        const RECT rect{m_X, top, m_X + m_Width, top + (extra + 1) * pitch};
        fonts->DrawTextInRect(m_FontIndex, rect, 3, CUIControlListBox::GetPaletteColour(entry->colourIndex),
                              2, FontClass::kDrawOutline, entry->text.c_str());
        top += (extra + 1) * pitch;
    }
}

void CUIToolTipBox::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
    if (m_pFrame) m_pFrame->SetRect(m_X, m_Y, m_Width, m_Height);
}
