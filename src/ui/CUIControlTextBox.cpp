/*
 * Draws one text in a rectangle, optionally shortened to fit, and supplies the hover frame drawn
 * around it. SetText stores the text and, with the fit flag set, has FitText prepare a separate
 * display text, which DrawInRect then picks. The font index is derived from the size code and the
 * bold flag, so RefreshFontIndex has to follow a change to either. FindFramePieces has to run
 * before the frame can be drawn.
 */
#include "ui/CUIControlTextBox.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/CVariableManagerClass.h"
#include "platform/ime/Imm.h"
#include "platform/win32/CodePage.h"
#include "ui/FontClass.h"
#include "ui/UIControlDraw.h"

namespace {
// Read again on each call, so a change of the variable shows at the next draw.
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
    // The index is computed from the copied size code and bold flag, so this has to come after
    // both assignments.
    RefreshFontIndex();
}

void CUIControlTextBox::SetText(const char* text) {
    if (!text) text = "";
    // Has to run before m_Text is replaced: FitText compares the new text with the old one, and in
    // the opposite order it would find them equal and skip the work.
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
    // The same text keeps its earlier result, so the cut reflects the width and font at the time
    // the text last changed.
    if (!m_Text.empty() && m_Text == text) return;
    // Empty texts and those of 256 bytes or more are shown uncut.
    if (length == 0 || length >= kFitMaxBytes) {
        m_DisplayText = text;
        return;
    }
    FontClass* font = FontClass::GetInstance();
    UINT codePage = font ? font->GetCodePage() : win32::CP_ACP;
    // CP_ACP only stands for the system's code page, so it is resolved to the actual number before
    // converting.
    if (codePage == win32::CP_ACP) codePage = win32::GetACP();
    const std::vector<uint16_t> units = ime::CodePageToUtf16(text, codePage);
    const int limit = m_Width - kFitMargin;
    if (limit <= 0 || !font) {
        m_DisplayText = text;
        return;
    }
    // Measured one UTF-16 unit at a time, as the font's code page gives them.
    std::u16string prefix;
    for (size_t i = 0; i < units.size(); ++i) {
        prefix.push_back(static_cast<char16_t>(units[i]));
        // With width 118 the limit is 100. If 8 units measure 97 and 9 measure 104, the loop stops
        // at i = 8 and keeps 8 units. The dots are not measured, and a text 105 pixels wide is cut
        // too, although it is narrower than the box.
        if (font->GetWideTextWidth(prefix.c_str(), m_FontIndex) < limit) continue;
        std::vector<uint16_t> cut(units.begin(), units.begin() + static_cast<std::ptrdiff_t>(i));
        cut.insert(cut.end(), 3, u'.');
        std::string bytes = ime::Utf16ToCodePage(cut.data(), cut.size(), codePage);
        // The dots can lengthen a text: 255 single-byte characters that lose one and gain three
        // dots make 257 bytes. Capped at 256, the text and its terminating zero fit the 264-byte
        // buffer.
        if (bytes.size() > kFitMaxBytes) bytes.resize(kFitMaxBytes);
        std::memcpy(m_FitBytes, bytes.c_str(), bytes.size() + 1);
        m_DisplayText = bytes;
        return;
    }
    m_DisplayText = text;
}

void CUIControlTextBox::FindFramePieces() {
    auto piece = [this](int i) {
        CUIControlBase* c = GetChild(i);
        // A child of another type counts as missing, and DrawHoverFrame draws nothing unless all
        // three pieces are found.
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
    // The middle fills what the ends leave: a width of 100 with 8-pixel ends gives 84 pixels,
    // starting 8 from the left.
    DrawFrameMiddle(UIFarEdge(m_X, l.m_Width2), m_Y, UIFarEdge(m_Width, -int64_t{r.m_Width2} - l.m_Width2));
}

void CUIControlTextBox::DrawInRect(const RECT& rect) {
    FontClass* font = FontClass::GetInstance();
    if (!font) return;
    const std::string& shown = m_FitText ? m_DisplayText : m_Text;
    font->DrawTextInRect(m_FontIndex, rect, m_AlignKey, m_Colour, 2, m_Style, shown.c_str());
    if (m_TextId == 0 || !TextBoxShowsTextIndex()) return;
    // The longest int, -2147483648, takes 13 characters with its brackets and 14 bytes with the
    // terminator, so 16 are enough.
    char index[16];
    std::snprintf(index, sizeof index, "[%d]", m_TextId);
    // The id goes into a 12-pixel strip directly above the text's rectangle, leaving the text
    // itself uncovered.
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
