#pragma once
// The visible text field: typing happens in the hidden edit window of its base, and every frame the
// control reads back text, selection, caret and the input method's composition and reading strings
// and draws them with the game's fonts. The hidden window measures with the same font as the
// drawing, so its caret and character positions are pixel offsets inside the drawn text.
#include <cstdint>
#include <string>

#include "ui/CTickTimer.h"
#include "ui/EditTextInputClass.h"

class EditControlClass : public EditTextInputClass {
public:
    static constexpr int kDrawBytes = 1024;
    static constexpr int kLineBytes = 2048;
    static constexpr uint32_t kSelectionColour = 0xFF008F4A;
    static constexpr uint32_t kCompositionColour = 0xFFFFFF00;
    static constexpr uint32_t kReadingColour = 0xFF4080FF;
    static constexpr uint32_t kComposingCaretColour = 0xFFFF00FF;

    EditControlClass(int fontIndex, int x, int y, int width, int height, int limit, uint32_t style);
    ~EditControlClass() override;

    void SetTextColor(int alpha, int red, int green, int blue);
    uint32_t GetTextColor() const;
    // Labels of 1024 bytes or more are dropped (empty label).
    void SetLabel(const char* label);
    const std::string& GetLabel() const { return m_Label; }
    void MoveCaretToEnd();
    bool FocusAndMoveCaretToEnd();
    void Draw();
    void DrawSingleLine();
    void DrawMultiLine();
    // The bytes [start, end) of the line, clamped to it, in the selection colour.
    void DrawLineSelection(const RECT& rect, const char* line, int start, int end);
    void DrawMultiLineCaret();

    using EditTextInputClass::SetText;
    void SetText(const std::string& text) { SetText(text.c_str()); }
    // The field's rectangle (draw size).
    RECT GetRect() const { return RECT{m_X, m_Y, m_X + m_DrawWidth, m_Y + m_DrawHeight}; }
    int GetFontIndex() const { return m_FontIndex; }
    // Active and the hidden window holds the keyboard focus.
    bool IsFocused() const { return HasFocus(); }

    bool IsPassword() const { return m_bPassword != 0; }
    void SetPassword(bool password) { m_bPassword = password ? 1 : 0; }
    // Chat inputs: the owner draws nothing while the input is inactive.
    bool IsChatInput() const { return m_bHideWhenInactive != 0; }
    void SetHideWhenInactive(bool hide) { m_bHideWhenInactive = hide ? 1 : 0; }
    int32_t GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(int32_t spacing) { m_LineSpacing = spacing; }
    // The owning window by window id (-1: none), for the chat key handlers.
    int32_t GetOwnerWindowId() const { return m_OwnerWindowId; }
    void SetOwnerWindowId(int32_t id) { m_OwnerWindowId = id; }
    CTickTimer& GetBlinkTimer() { return m_BlinkTimer; }

private:
    // Whether the caret shows this frame (updates the blink timer).
    bool CaretBlinkOn();
    int Width(const char* text) const;
    int WidthOf(const char* text, int bytes) const;
    void PutText(const RECT& rect, uint32_t colour, int layer, const char* text) const;

    int32_t m_FontIndex;
    CTickTimer m_BlinkTimer;
    int32_t m_Alpha = 255, m_Red = 255, m_Green = 255, m_Blue = 255;
    int32_t m_Reserved = 0;
    uint8_t m_bPassword = 0;
    int32_t m_LineSpacing = 3;
    uint8_t m_bHideWhenInactive = 0;
    std::string m_Label;
    int32_t m_OwnerWindowId = -1;
};
