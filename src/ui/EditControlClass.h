#pragma once
#include <cstdint>
#include <string>

#include "platform/win32/WinDefs.h"

// The text field of an edit box.
// Minimal for now: it keeps its rectangle, limit, style and a text (set in code), takes the focus on a
// click inside and draws the text; the edit control over the hidden edit-window input
// (EditTextInputClass: typing, caret, selection and input method) replaces it.
class EditControlClass {
public:
    explicit EditControlClass(HWND window = nullptr) : m_hWnd(window) {}
    EditControlClass(int fontIndex, int x, int y, int width, int height, int limit, uint32_t style)
        : m_hWnd(nullptr), m_FontIndex(fontIndex), m_Limit(limit), m_Style(style) {
        SetRect(x, y, width, height);
    }
    HWND GetWindow() const { return m_hWnd; }
    bool HasFocus() const { return m_bFocus; }
    void SetFocus() { m_bFocus = true; }
    void KillFocus() { m_bFocus = false; }

    void SetRect(int x, int y, int width, int height) { m_Rect = RECT{x, y, x + width, y + height}; }
    const RECT& GetRect() const { return m_Rect; }
    // At most 1023 bytes and the terminator; the byte count.
    int GetText(char* buffer) const {
        const size_t n = m_Text.size() < 1023 ? m_Text.size() : 1023;
        m_Text.copy(buffer, n);
        buffer[n] = '\0';
        return static_cast<int>(n);
    }
    void SetText(const std::string& text) {
        m_Text = m_Limit > 0 && text.size() > static_cast<size_t>(m_Limit) ? text.substr(0, m_Limit) : text;
    }
    void MoveCaretToEnd() {}
    bool IsChatInput() const { return false; }
    int GetFontIndex() const { return m_FontIndex; }
    uint32_t GetStyle() const { return m_Style; }

private:
    HWND m_hWnd;
    bool m_bFocus = false;
    int m_FontIndex = 0;
    int m_Limit = 0;
    uint32_t m_Style = 0;
    RECT m_Rect{};
    std::string m_Text;
};
