#pragma once
// The key help page (window 231): a static picture of the keys with a close button, centred on the screen.
#include <cstdint>

#include "ui/CUIBase.h"

class CUIWindowMgr;

class CUIKeyHelp : public CUIBase {
public:
    static constexpr int32_t kWindowId = 231;
    static constexpr int kControlCount = 3;
    static constexpr int kTitle = 0;
    static constexpr int kClose = 1;

    explicit CUIKeyHelp(CUIWindowMgr* windows);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    CUIWindowMgr* m_pWindows;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
};
