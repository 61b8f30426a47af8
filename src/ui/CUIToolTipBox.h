#pragma once
// The tool-tip box.
// Minimal for now: it keeps the shown flag, its position and the lines added with their colour
// indexes, and draws nothing; sizing, wrapping and the frame come with the tooltip issue.
#include <string>
#include <utility>
#include <vector>

class CUIToolTipBox {
public:
    CUIToolTipBox();
    virtual ~CUIToolTipBox();
    CUIToolTipBox(const CUIToolTipBox&) = delete;
    CUIToolTipBox& operator=(const CUIToolTipBox&) = delete;

    static CUIToolTipBox* GetInstance() { return s_pInstance; }

    // Hide empties the box.
    void Hide() {
        m_Visible = false;
        m_Lines.clear();
    }
    void Show() { m_Visible = true; }
    void SetPosition(int x, int y) {
        m_X = x;
        m_Y = y;
    }
    // A plain text (never a format) in a colour index of the common palette.
    void AddText(const char* text, int colourIndex) { m_Lines.emplace_back(text ? text : "", colourIndex); }

    bool IsVisible() const { return m_Visible; }
    int GetX() const { return m_X; }
    int GetY() const { return m_Y; }
    const std::vector<std::pair<std::string, int>>& GetLines() const { return m_Lines; }

private:
    inline static CUIToolTipBox* s_pInstance = nullptr;
    bool m_Visible = false;
    int m_X = 0;
    int m_Y = 0;
    std::vector<std::pair<std::string, int>> m_Lines;
};
