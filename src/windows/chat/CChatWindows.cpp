#include "windows/chat/CChatWindows.h"

#include <cstdarg>
#include <cstdio>

#include "windows/chat/CUIChatBaseWindow.h"

CChatWindows::CChatWindows() { s_pInstance = this; }

CChatWindows::~CChatWindows() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

void CChatWindows::BroadcastLine(uint16_t kind, const char* text, int32_t colourIndex) {
    for (CUIChatBaseWindow* window : *this)
        if (window) window->AddChatLine(kind, text, colourIndex);
}

CUIChatBaseWindow* CChatWindows::FindWindowByEditHwnd(const void*) const { return nullptr; }

void CChatWindows::AddSystemMessage(const char* text, int kind) {
    if (text) BroadcastLine(static_cast<uint16_t>(kind), text, 28);
}

void CChatWindows::AddSystemMessageF(int kind, const char* format, ...) {
    if (!format) return;
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    AddSystemMessage(line, kind);
}

void CChatWindows::PrintWhisperError(int) {}
void CChatWindows::PrintActionRefusal(int) {}
void CChatWindows::PrintNameCheckResult(int) {}
void CChatWindows::PrintServerNotice(int) {}

void CChatWindows::AddChatMessage(uint16_t, const char*, const char*, int32_t, bool, bool) {}

void CChatWindows::SendChat(uint16_t, const char*, const char*, CUIChatBaseWindow*) {}

void CChatWindows::SetWhisperName(const char* name) { m_WhisperName = name ? name : ""; }
void CChatWindows::SetWhisperReplyName(const char* name) { m_ReplyName = name ? name : ""; }
void CChatWindows::PromoteReplyName() {}
std::string CChatWindows::GetKindPrefix(uint16_t) { return {}; }
void CChatWindows::StartMute(int) {}
void CChatWindows::SetWhispersAccepted(bool accepted) { m_WhispersAccepted = accepted; }
