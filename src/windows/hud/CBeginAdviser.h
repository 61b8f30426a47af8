#pragma once
// The start help window (window 285): two scrolling lists of beginner tips from the text table, a close
// button and a title bar to drag it by. The map character reply opens it for a new character.
#include <cstdint>
#include <string>

#include "ui/CUIBase.h"

class CUIWindowMgr;

class CBeginAdviser : public CUIBase {
public:
    static constexpr int32_t kWindowId = 285;
    static constexpr int kTitle = 0;
    static constexpr int kClose = 1;
    static constexpr int kFirstList = 2;
    static constexpr int kSecondList = 3;
    static constexpr int32_t kFirstTips[2] = {6100001, 6100199};
    static constexpr int32_t kSecondTips[2] = {6100201, 6100399};

    explicit CBeginAdviser(CUIWindowMgr* windows);

    // Rows of the texts first..last that exist, in order, in the list box at that index; nothing when
    // the control is no list box.
    void FillTipList(int control, int32_t first, int32_t last);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override { return false; }
    bool OnMouseMove() override;
    void Draw() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    void KeepPositionOnResize() override;
    void ResetToLayoutPosition() override;

private:
    CUIWindowMgr* m_pWindows;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
};
