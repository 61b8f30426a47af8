#pragma once
// A rectangle that shows one text with one font, colour, alignment key and style; also the caption
// of a button (its child 3), which reads the three colours and draws the hover frame. Children 0-2,
// when they are images, are the hover frame's left, middle and right pieces. Wrapping comes from
// the alignment key (3, 5 and 6 break words).
#include <cstdint>
#include <string>

#include "ui/CUIControlBase.h"

class CUIControlTextBox : public CUIControlBase {
public:
    static constexpr int kFitByteBuffer = 264;
    static constexpr size_t kFitMaxBytes = 256;
    // The fitted text leaves this many pixels of the width free.
    static constexpr int kFitMargin = 18;

    CUIControlTextBox();
    // From a template (a button's caption being cloned): base fields, text, colours, size code, flags,
    // style, text id and alignment key; fit flag 0, no display text, no frame pieces, no children.
    explicit CUIControlTextBox(const CUIControlTextBox& tmpl);

    // With the fit flag set, builds the display text first; then stores the text.
    void SetText(const char* text);
    void SetText(const std::string& text) { SetText(text.c_str()); }
    const std::string& GetText() const { return m_Text; }
    void SetFont(int32_t sizeCode);
    void RefreshFontIndex();
    // The display text: the text cut with "..." after the last UTF-16 unit whose prefix stays narrower
    // than the width less kFitMargin, in the font's code page.
    void FitText(const char* text);
    void FindFramePieces();
    void DrawHoverFrame();
    void DrawFrameMiddle(int x, int y, int width);
    // Draws into (x, y, width, height) instead of the box's own rectangle.
    void DrawAt(int x, int y, int width, int height);
    void Draw() override;

    std::string m_Text;
    uint32_t m_Colour = 0xFFFFFFFF;
    uint32_t m_HoverColour = 0xFFFFFFFF;
    uint32_t m_PressedColour = 0xFFFFFFFF;
    int32_t m_FontSize = 0;
    uint8_t m_FirstFlag = 0;
    uint8_t m_BoldFlag = 0;
    uint8_t m_ThirdFlag = 0;
    int32_t m_FontIndex = 0;
    int32_t m_Style = 1;
    int32_t m_TextId = 0;
    int32_t m_AlignKey = 3;
    int32_t m_FitText = 0;
    std::string m_DisplayText;
    char m_FitBytes[kFitByteBuffer] = {};
    CUIControlBase* m_pFrameLeft = nullptr;
    CUIControlBase* m_pFrameMiddle = nullptr;
    CUIControlBase* m_pFrameRight = nullptr;

private:
    void DrawInRect(const RECT& rect);
};
