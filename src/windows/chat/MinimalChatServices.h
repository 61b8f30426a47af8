#pragma once
// The chat services before the game frame makes the chat window set: system lines go to the client
// log (the player has no chat window to see them in), and there is no input line to open.
#include "core/ServiceHub.h"

class MinimalChatServices final : public ChatServices {
public:
    bool IsStandIn() const override { return true; }
    void AddSystemMessage(const char* text, int kind) override;
    void OpenInput() override;
    bool ProcessInputText(const char* text) override;
};
