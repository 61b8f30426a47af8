#pragma once
// The line-count popup of a chat window: five buttons choosing how many text lines the window shows
// (20, 15, 10, 5 or 1). Its owner creates, shows, feeds and draws it; it is not a registered window.
#include <cstdint>

#include "ui/CUIBase.h"

class CUIChatBaseWindow;

class CUIChatWindowSize : public CUIBase {
public:
    static constexpr int32_t kWindowId = 253;
    static constexpr int kControlCount = 5;
    static constexpr int32_t kLineCounts[kControlCount] = {20, 15, 10, 5, 1};

    explicit CUIChatWindowSize(CUIChatBaseWindow* owner);
    ~CUIChatWindowSize() override;

    bool OnLButtonDown() override;
    // True when a button was clicked: m_LineCount then holds its count.
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;

    CUIChatBaseWindow* m_pOwner;
    int32_t m_LineCount = 5;
};
