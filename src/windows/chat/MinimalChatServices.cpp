/*
 * Answers the chat calls with log lines: system messages are logged each time, the input calls
 * only once.
 */
#include "windows/chat/MinimalChatServices.h"

#include "core/ClientLog.h"

void MinimalChatServices::AddSystemMessage(const char* text, int kind) {
    // Null becomes an empty string, because %s must not receive a null pointer.
    ClientLog("chat (kind %d): %s", kind, text ? text : "");
}

void MinimalChatServices::OpenInput() {
    ClientLogOnce("chat.standin.OpenInput",
                  "chat: no chat window before the game, the input line does not open");
}

bool MinimalChatServices::ProcessInputText(const char*) {
    ClientLogOnce("chat.standin.ProcessInputText",
                  "chat: no chat window before the game, typed input is not processed");
    return false;
}
