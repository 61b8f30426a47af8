#pragma once
// The one tooltip box: the hover text of whatever the mouse rests on. The owner of the hovered
// element rebuilds it every frame (Hide, Show, SetPosition, AddText with colour 13); any mouse
// movement or click empties and hides it. It sizes itself to its text, counts extra lines for text
// wider than 170 pixels and stands on the mouse pointer, kept inside the viewport. The layout
// "\bitmaps\interface4\UI\ChildDlg.ui" gives one control and the nine frame pieces.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ui/CUIBase.h"

class CUIFlexibleSizeWindow;

class CUIToolTipBox : public CUIBase {
public:
    static constexpr int32_t kWindowId = 86;

    struct Entry {
        int32_t colourIndex = 13;
        std::string text;
    };

    CUIToolTipBox();
    ~CUIToolTipBox() override;

    static CUIToolTipBox* GetInstance() { return s_pInstance; }

    // A plain text (never a format); appended to the first entry after a line feed.
    void AddText(const char* text, int32_t colourIndex);
    // Size from the entries, placed with its bottom edge on the mouse pointer.
    void Layout();

    void Show() override { m_Visible = 1; }
    // Empties the box.
    void Hide() override;
    bool OnLButtonDown() override { return HideOnClick(); }
    bool OnLButtonUp() override { return HideOnClick(); }
    bool OnMouseMove() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void SetPosition(int x, int y) override;

    const std::vector<std::unique_ptr<Entry>>& GetEntries() const { return m_Entries; }
    bool HasFrame() const { return m_pFrame != nullptr; }
    int GetX() const { return m_X; }
    int GetY() const { return m_Y; }

    int32_t m_FontIndex = 8;
    std::vector<std::unique_ptr<Entry>> m_Entries;
    int32_t m_WrapWidth = 170;
    int32_t m_LineHeight = 15;
    int32_t m_LineSpacing = 3;
    int32_t m_PaddingX = 2;
    int32_t m_PaddingY = 10;
    std::unique_ptr<CUIFlexibleSizeWindow> m_pFrame;

private:
    bool HideOnClick();
    int TextWidth(const std::string& text) const;

    bool m_ReportedNoFrame = false;
    inline static CUIToolTipBox* s_pInstance = nullptr;
};
