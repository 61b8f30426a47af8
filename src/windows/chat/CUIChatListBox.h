#pragma once
// The scrolling line list of a chat window, laid over a plain list box control of the window's layout:
// the newest 60 rows, each drawn in its own colour, the scroll bar on the left or the right edge. It
// keeps no text of its own (the rows are the control's) and does not own the control.
#include <cstdint>

class CUIControlListBox;

class CUIChatListBox {
public:
    static constexpr int kMaxRows = 60;
    static constexpr int kFont = 7;
    static constexpr int kRowGap = 5;
    static constexpr int kMaxDrawnText = 1023;

    explicit CUIChatListBox(CUIControlListBox* listBox);
    virtual ~CUIChatListBox();
    CUIChatListBox(const CUIChatListBox&) = delete;
    CUIChatListBox& operator=(const CUIChatListBox&) = delete;

    // Button events drive the scroll bar; only while shown.
    bool OnLButtonDown();
    bool OnLButtonUp();
    // The wheel scrolls whether or not shown.
    bool OnMouseWheel(int delta);
    // Draws the visible rows (and the scroll bar while shown) in place of the control's own Draw.
    void Draw();
    // Applies the scroll bar side and the font again after m_ScrollBarRight changed.
    void Refit();
    // Shows the newest rows.
    void ScrollToEnd();

    CUIControlListBox* GetListBox() const { return m_pListBox; }

    CUIControlListBox* m_pListBox;
    bool m_Shown = true;
    int32_t m_Font = kFont;
    bool m_ScrollBarRight = false;
};
