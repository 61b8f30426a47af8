#pragma once
// The help page (270) of the third-generation guild window: a list of fixed help texts, the guild name and
// the buttons to the other pages.
#include <cstdint>

#include "ui/CUIBase.h"

class CGuildWindowMgr3;

class CUIGuildHelp : public CUIBase {
public:
    static constexpr int32_t kWindowId = 270;
    static constexpr int kControlCount = 7;
    static constexpr int kGuildName = 2, kHelpList = 6, kMaxRows = 80;
    static constexpr int32_t kFirstText = 1905100, kLastText = 1905153;

    explicit CUIGuildHelp(CGuildWindowMgr3* owner);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void SetPosition(int x, int y) override;
    bool CanOpen() override { return m_Openable != 0; }

private:
    CGuildWindowMgr3* m_pOwner;
    int32_t m_DragX = 0;
    int32_t m_DragY = 0;
};
