#pragma once
// The chat window set: every line of text reaches the chat windows through it, and typed chat
// leaves through it for the servers. The window manager creates it before any window and deletes
// it after them; the set is the list of registered chat windows (not owned).
#include <cstdint>
#include <list>
#include <string>

class CUIChatBaseWindow;
class CUIControlEditBox;

class CChatWindows : public std::list<CUIChatBaseWindow*> {
public:
    static constexpr int kMaxChatText = 160;
    static constexpr int kMaxWhisperName = 20;

    CChatWindows();
    virtual ~CChatWindows();
    CChatWindows(const CChatWindows&) = delete;
    CChatWindows& operator=(const CChatWindows&) = delete;

    static CChatWindows* GetInstance() { return s_pInstance; }

    // Appends a chat window the window manager has just built (once; a repeated window is ignored).
    void Register(CUIChatBaseWindow* window);

    void BroadcastLine(uint16_t kind, const char* text, int32_t colourIndex);
    CUIChatBaseWindow* FindWindowByEditHwnd(const void* editWindow) const;

    // A feedback line in every chat window whose filter accepts the kind (text is never a format).
    void AddSystemMessage(const char* text, int kind);
    void AddSystemMessageF(int kind, const char* format, ...) __attribute__((format(printf, 3, 4)));
    void PrintWhisperError(int code);
    void ShowChatError(int code) { PrintWhisperError(code); }
    void PrintActionRefusal(int code);
    void PrintNameCheckResult(int code);
    void PrintServerNotice(int code);

    void AddChatMessage(uint16_t kind, const char* text, const char* sender, int32_t senderId, bool ownEcho,
                        bool highlight);
    // second: the whisper target for kind 5, the own name otherwise.
    void SendChat(uint16_t kind, const char* text, const char* second, CUIChatBaseWindow* window);

    void SetWhisperName(const char* name);
    void SetWhisperReplyName(const char* name);
    void PromoteReplyName();
    // Whisper buttons: while a chat input line is in use both names become the player's, and the main
    // window's line switches to the whisper kind, emptied and focused.
    void StartWhisper(const char* name);
    std::string GetKindPrefix(uint16_t kind);
    void GetKindPrefix(uint16_t kind, std::string* out) { *out = GetKindPrefix(kind); }

    void StartMute(int minutes);
    void SetWhispersAccepted(bool accepted);

    std::string m_WhisperName;
    std::string m_ReplyName;
    double m_FloodMaxCount = 4.0;
    double m_FloodInterval = 3.0;
    double m_FloodWindowStart = 0.0;
    double m_FloodCount = 0.0;
    double m_MuteSeconds = 0.0;
    double m_MuteStart = 0.0;
    bool m_WhispersAccepted = true;

private:
    inline static CChatWindows* s_pInstance = nullptr;
};
