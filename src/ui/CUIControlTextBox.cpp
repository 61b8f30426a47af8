#include "ui/CUIControlTextBox.h"

#include <cstring>

#include "core/CVariableManagerClass.h"
#include "ui/FontClass.h"
#include "ui/UIControlDraw.h"

namespace {
bool TextBoxShowsTextIndex() {
    const CVariableManagerClass* vars = CVariableManagerClass::GetInstance();
    return vars && vars->GetFloat("SHOW_UI_TEXT_INDEX") != 0.0f;
}
}  // namespace

CUIControlTextBox::CUIControlTextBox() : CUIControlBase(kUIControlTextBox) {
    RefreshFontIndex();
}

CUIControlTextBox::CUIControlTextBox(const CUIControlTextBox& tmpl) : CUIControlBase(kUIControlTextBox) {
    CopyFrom(tmpl);
    m_Text = tmpl.m_Text;
    m_Colour = tmpl.m_Colour;
    m_HoverColour = tmpl.m_HoverColour;
    m_PressedColour = tmpl.m_PressedColour;
    m_FontSize = tmpl.m_FontSize;
    m_FirstFlag = tmpl.m_FirstFlag;
    m_BoldFlag = tmpl.m_BoldFlag;
    m_ThirdFlag = tmpl.m_ThirdFlag;
    m_Style = tmpl.m_Style;
    m_TextId = tmpl.m_TextId;
    m_AlignKey = tmpl.m_AlignKey;
    RefreshFontIndex();
}

void CUIControlTextBox::SetText(const char* text) {
    if (!text) text = "";
    if (m_FitText) FitText(text);
    m_Text = text;
}

void CUIControlTextBox::SetFont(int32_t sizeCode) {
    m_FontSize = sizeCode;
    RefreshFontIndex();
}

void CUIControlTextBox::RefreshFontIndex() {
    m_FontIndex = FontClass::GetFontIndexBySize(m_FontSize, m_BoldFlag != 0);
}

void CUIControlTextBox::FitText(const char* text) {
    const size_t length = std::strlen(text);
    if (!m_Text.empty() && m_Text == text) return;
    const int limit = m_Width - kFitMargin;
    FontClass* font = FontClass::GetInstance();
    if (length == 0 || length >= kFitMaxBytes || limit <= 0 || !font) {
        m_DisplayText = text;
        return;
    }
    // Prefixes grow by whole characters: a byte with the high bit set leads a two-byte character.
    size_t end = 0;
    while (end < length) {
        const size_t start = end;
        end += (static_cast<unsigned char>(text[end]) & 0x80) && end + 1 < length ? 2 : 1;
        std::memcpy(m_FitBytes, text, end);
        m_FitBytes[end] = '\0';
        if (font->GetTextWidth(m_FitBytes, m_FontIndex) < limit) continue;
        std::memcpy(m_FitBytes + start, "...", 4);
        m_DisplayText = m_FitBytes;
        return;
    }
    m_DisplayText = text;
}

void CUIControlTextBox::FindFramePieces() {
    auto piece = [this](int i) {
        CUIControlBase* c = GetChild(i);
        return c && c->m_Type == kUIControlImage ? c : nullptr;
    };
    m_pFrameLeft = piece(0);
    m_pFrameMiddle = piece(1);
    m_pFrameRight = piece(2);
}

void CUIControlTextBox::DrawFrameMiddle(int x, int y, int width) {
    if (!m_pFrameMiddle) return;
    UIDrawRepeatedMiddle(UIGetTexture(m_pFrameMiddle->GetImageTextureId()), x, y, width,
                         m_pFrameMiddle->m_Width2, m_pFrameMiddle->m_Height2);
}

void CUIControlTextBox::DrawHoverFrame() {
    if (!m_pFrameLeft || !m_pFrameMiddle || !m_pFrameRight) return;
    const CUIControlBase& l = *m_pFrameLeft;
    const CUIControlBase& r = *m_pFrameRight;
    UIDrawTexturePart(UIGetTexture(l.GetImageTextureId()), l.m_Width2, l.m_Height2, m_X, m_Y);
    UIDrawTexturePart(UIGetTexture(r.GetImageTextureId()), r.m_Width2, r.m_Height2,
                      UIFarEdge(m_X, int64_t{m_Width} - r.m_Width2), m_Y);
    DrawFrameMiddle(UIFarEdge(m_X, l.m_Width2), m_Y, UIFarEdge(m_Width, -int64_t{r.m_Width2} - l.m_Width2));
}

void CUIControlTextBox::DrawInRect(const RECT& rect) {
    FontClass* font = FontClass::GetInstance();
    if (!font) return;
    const std::string& shown = m_FitText ? m_DisplayText : m_Text;
    font->DrawTextInRect(m_FontIndex, rect, m_AlignKey, m_Colour, 2, m_Style, shown.c_str());
    if (m_TextId == 0 || !TextBoxShowsTextIndex()) return;
    char index[16];
    std::snprintf(index, sizeof index, "[%d]", m_TextId);
    RECT above{rect.left, UIFarEdge(rect.top, -12), rect.right, rect.top};
    font->DrawTextInRect(2, above, m_AlignKey, 0xB4FF0000, 2, m_Style, index);
}

void CUIControlTextBox::DrawAt(int x, int y, int width, int height) {
    if (!m_Visible) return;
    DrawInRect(RECT{x, y, UIFarEdge(x, width), UIFarEdge(y, height)});
}

void CUIControlTextBox::Draw() {
    if (!m_Visible) return;
    DrawInRect(RECT{m_X, m_Y, UIFarEdge(m_X, m_Width), UIFarEdge(m_Y, m_Height)});
}
