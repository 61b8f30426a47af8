#pragma once
// The game master's notice box (window 35): a drag handle, a list box with the notice and a close button.
// The chat family's game-master notices open it; it shows the last notice and the texts appended to it.
#include <cstdint>
#include <string>

#include "ui/CUIBase.h"

class CUIControlListBox;
class CUIWindowMgr;

class CUIGMNoticeBox : public CUIBase {
public:
    static constexpr int32_t kWindowId = 35;
    static constexpr int kControlCount = 3;
    static constexpr int kDragHandle = 0;
    static constexpr int kTextList = 1;
    static constexpr int kCloseButton = 2;
    static constexpr int kListFont = 8;
    static constexpr int kTextColour = 13;
    static constexpr int kPlacedX = 0;
    static constexpr int kPlacedY = 150;

    CUIGMNoticeBox(CUIWindowMgr* windows, int x, int y, int width, int height);
    ~CUIGMNoticeBox() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;
    void Hide() override;
    void SetPosition(int x, int y) override;

    void ClearText();
    // Each line of the text becomes a row; an empty text adds nothing.
    void AddText(const std::string& text);

    // A game master's notice: the box opens at its place with this text alone (replace) or appended.
    static void ShowNotice(const std::string& text, bool replace);

private:
    CUIControlListBox* TextList() const;

    CUIWindowMgr* m_pWindows;
    int m_DragX = 0;
    int m_DragY = 0;
};
