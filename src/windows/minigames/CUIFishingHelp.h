#pragma once
// The fishing rules (window 229): a close button and a list of help lines, opened from the fishing window.
#include <cstdint>

#include "ui/CUIBase.h"

class CUIWindowMgr;

class CUIFishingHelp : public CUIBase {
public:
    static constexpr int32_t kWindowId = 229;
    static constexpr int kControlCount = 3;
    static constexpr int kClose = 1, kList = 2;
    static constexpr const char* kLayoutFile = "Fishing_Help.ui";

    explicit CUIFishingHelp(CUIWindowMgr* windows);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;

private:
    CUIWindowMgr* m_winmgr;
};
