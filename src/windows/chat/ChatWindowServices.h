#pragma once
// The chat services over the chat window set, installed in the service hub while the set exists (the
// window manager's life); before and after it the minimal chat services hold the slot.
#include "core/ServiceHub.h"

class CChatWindows;
class CUIChatBaseWindow;

class ChatWindowServices final : public ChatServices {
public:
    explicit ChatWindowServices(CChatWindows& set) : m_Set(set) {}

    void AddSystemMessage(const char* text, int kind) override;
    void OpenInput() override;
    bool ProcessInputText(const char* text) override;

private:
    // The first registered window with an input line (the main chat window).
    CUIChatBaseWindow* InputWindow() const;

    CChatWindows& m_Set;
};
