#pragma once
// The level-up notice (window 307, tutorial feature 153): a button above the chat window whose click opens
// the character window (313) and closes the notice. The level-up message opens it.
#include <cstdint>

#include "ui/CUIBase.h"

class CUIWindowMgr;

class CUILevelUp : public CUIBase {
public:
    static constexpr int32_t kWindowId = 307;
    static constexpr int32_t kCharacterWindow = 313;
    static constexpr int kButton = 0;

    explicit CUILevelUp(CUIWindowMgr* windows);

    // x 20, 35 above the top of the system chat window while it is open, else of the main chat window.
    void PlaceAboveChat();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override { return false; }
    bool OnMouseMove() override { return IsMouseOver(); }
    void Draw() override;
    void Show() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;

private:
    CUIWindowMgr* m_pWindows;
    int32_t m_PlaceX = 0;
    int32_t m_PlaceY = 0;
};
