#pragma once
// The item information box (window 84): coloured text lines next to the mouse pointer. It lives for
// one frame at a time: a window that wants it opens window 84, places it at the mouse and adds its
// lines during its own update or drawing; the window manager draws it above the others and then
// closes it, which empties it. Any mouse movement or click on it closes it too. The frame comes from
// the background pictures of "ChildDlg.ui" and lies 10 pixels outside the text area.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/CUIBase.h"

class CUIFlexibleSizeWindow;
class CUIWindowMgr;

class CUIInfoBox : public CUIBase {
public:
    static constexpr int32_t kWindowId = 84;
    static constexpr int kFont = 8;
    // The colours are the list boxes' 47-entry text palette.
    static constexpr int kColourCount = 47;
    static constexpr int32_t kPlainColour = 13;
    static constexpr int kLineSpacing = 5;
    static constexpr size_t kLineWarning = 50;

    struct Line {
        int32_t colour = kPlainColour;
        std::string text;
        int32_t width = 0;
        int32_t height = 0;  // with the line spacing
        bool wrap = false;
    };

    CUIInfoBox(CUIWindowMgr* windows, int x, int y, int width, int height);
    ~CUIInfoBox() override;

    // What a window wanting the box does each frame before adding its lines: opens window 84 on top
    // and places it at the mouse. Null when the manager has no information box.
    static CUIInfoBox* OpenAtMouse(CUIWindowMgr* windows);

    // The ARGB colour of a table index; an index outside the table gives the plain white.
    static uint32_t GetColour(int32_t index);

    // Appends a line (never a format): 1, or 0 for an empty text.
    int AddLine(const char* text, int32_t colour, bool wrap);
    void ClearLines();
    // The width and height of a text laid out no wider than limit (0: no limit) when wrapping.
    void MeasureLine(const std::string& text, int limit, bool wrap, int& width, int& height) const;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override {}
    void Hide() override;
    void SetPosition(int x, int y) override;

    const std::vector<std::unique_ptr<Line>>& GetLines() const { return m_Lines; }
    CUIFlexibleSizeWindow* GetFrame() const { return m_pFrame.get(); }

    int32_t m_FontIndex = kFont;
    int32_t m_MarginX = 10;
    int32_t m_MarginY = 10;

private:
    void Relayout(int width, int height);
    void PlaceFrame();
    bool CloseOnMouse();

    CUIWindowMgr* m_pWindows;
    std::vector<std::unique_ptr<Line>> m_Lines;
    std::unique_ptr<CUIFlexibleSizeWindow> m_pFrame;
    bool m_ReportedNoFrame = false;
    bool m_ReportedTooMany = false;
};
