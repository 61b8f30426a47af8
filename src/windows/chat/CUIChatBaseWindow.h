#pragma once
// The base of every window that shows chat lines: the main chat window, the channel windows and the
// room chat panes. The chat window set talks to each of them through the three operations below.
#include <cstdint>

#include "ui/CUIBase.h"

class CUIControlEditBox;

class CUIChatBaseWindow : public CUIBase {
public:
    // The rectangle arguments are not kept: every chat window takes its rectangle from its layout.
    CUIChatBaseWindow(int32_t id, int x, int y, int width, int height);
    ~CUIChatBaseWindow() override;

    virtual void AddChatLine(uint16_t kind, const char* text, int32_t colourIndex);
    // Shows the current chat kind's label before the input line.
    virtual void RefreshChatKind();
    virtual CUIControlEditBox* GetInputEditBox();

    // "/" and a channel word typed before Space: true when the text switched m_ChatKind.
    bool ParseChannelCommand(const char* text);

    uint16_t GetChatKind() const { return m_ChatKind; }
    void SetChatKind(uint16_t kind) { m_ChatKind = kind; }

    uint16_t m_ChatKind = 0;
    bool m_FollowDrag = false;
};
