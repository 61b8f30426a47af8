#pragma once
// The base of every window that shows chat lines: the main chat window, the channel windows and the
// room chat panes. The chat window set talks to each of them through the three operations below.
#include <cstdint>
#include <memory>

#include "ui/CUIBase.h"

class CChatOption;
class CUIChatListBox;
class CUIChatWindowSize;
class CUIControlEditBox;
class CUIWindowMgr;
class EditControlClass;

class CUIChatBaseWindow : public CUIBase {
public:
    // Font of every chat input line.
    static constexpr int kInputFont = 8;

    // The rectangle arguments are not kept: every chat window takes its rectangle from its layout.
    CUIChatBaseWindow(int32_t id, int x, int y, int width, int height);
    ~CUIChatBaseWindow() override;

    virtual void AddChatLine(uint16_t kind, const char* text, int32_t colourIndex);
    // Shows the current chat kind's label before the input line.
    virtual void RefreshChatKind();
    virtual CUIControlEditBox* GetInputEditBox();

    // The window's own chat list, filter options and input line (null where it has none); the main
    // window shows a channel window's list in its own place when that channel's tab is selected.
    virtual CUIChatListBox* GetChatList() { return nullptr; }
    virtual CChatOption* GetChatOption() { return nullptr; }
    virtual EditControlClass* GetInputControl() { return nullptr; }
    // Backslash and Space typed into the window's input line (the channel windows' behaviour).
    virtual bool OnBackslashKey() { return OnChannelBackslashKey(); }
    virtual bool OnSpaceKey() { return OnChannelSpaceKey(); }

    // "/" and a channel word typed before Space: true when the text switched m_ChatKind.
    bool ParseChannelCommand(const char* text);
    // A channel window's typed line: "/" lines to the slash-command processor, the rest sent with the
    // window's chat kind.
    void SubmitChannelLine(const char* text);
    // An empty line (or a lone "/word") becomes the whisper command to the current whisper name.
    bool OnChannelBackslashKey();
    // A channel word typed before Space switches the kind and empties the line.
    bool OnChannelSpaceKey();
    // A tab dragged out of the main window: opens this window with its handle (control 1) under the
    // mouse, hands it the current move and press, and lets it follow the mouse until the release.
    void OpenByDrag(CUIWindowMgr* windows);

    uint16_t GetChatKind() const { return m_ChatKind; }
    void SetChatKind(uint16_t kind) { m_ChatKind = kind; }

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override { return false; }
    void Update(float) override {}
    void Draw() override {}
    // Stores the size and keeps the window on the screen.
    void SetRect(int x, int y, int width, int height) override;

    CUIChatWindowSize* GetSizePopup() const { return m_pSizePopup.get(); }

    // Where the room games stand (card-game room, baccarat room, seated room game).
    static bool InCardGameRoom();
    static bool InBaccaratRoom();
    static bool InSeatedRoomGame();
    static bool InRoomGame() { return InCardGameRoom() || InBaccaratRoom() || InSeatedRoomGame(); }

    uint16_t m_ChatKind = 0;
    bool m_FollowDrag = false;

protected:
    std::unique_ptr<CUIChatWindowSize> m_pSizePopup;
};
