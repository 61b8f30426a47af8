#pragma once
// The small chat of a mini-game screen: a resizable chat list with an input line, shown inside the game's
// window instead of the main chat window. CUIRoomChat is the baccarat table's (window id 219, chat kind
// 19); CUICardGameRoomChat (311, kind 23) the card-game lobbies' and tables'. Neither is registered with
// the window manager: the owner creates it, forwards its events and deletes it; a live room chat is
// found by its input line for the line's key handling.
#include <cstdint>
#include <memory>
#include <string>

#include "windows/chat/CUIChatBaseWindow.h"

class CUIChatListBox;
class CUIControlEditBox;
class CUIFlexibleSizeWindow;
class CUIWindowMgr;
class EditControlClass;

class CUIRoomChat : public CUIChatBaseWindow {
public:
    static constexpr int32_t kWindowId = 219;
    static constexpr uint16_t kRoomKind = 19;
    static constexpr int kControlCount = 12;
    static constexpr int kListControl = 0, kInputControl = 1, kFrameBox = 2, kFirstFramePiece = 3;
    static constexpr int kMaxInput = 160;
    static constexpr int kRoomInputFont = 2;
    static constexpr const char* kLayoutFile = "Bakara_Chat.ui";

    // The rectangle is not used: the owner places the window with SetRect.
    CUIRoomChat(CUIWindowMgr* windows, int x, int y, int width, int height);
    ~CUIRoomChat() override;

    // The live room chat whose input line this is; null when none.
    static CUIRoomChat* FindByInput(const EditControlClass* input);
    // The main chat window's input line becomes the chat input again.
    static void RestoreMainChatInput();

    using CUIChatBaseWindow::AddChatLine;
    void AddChatLine(uint16_t kind, const char* text, int32_t colourIndex) override;
    void RefreshChatKind() override;
    CUIControlEditBox* GetInputEditBox() override { return m_InputBox; }
    EditControlClass* GetInputControl() override { return m_Input; }
    CUIChatListBox* GetChatList() override { return m_List.get(); }
    bool OnBackslashKey() override { return OnWhisperKey(); }
    bool OnSpaceKey() override;
    bool OnWhisperKey();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void SetRect(int x, int y, int width, int height) override;
    void SubmitEditText() override;
    void OnDeactivate() override;

    void SubmitText(const char* text);
    bool IsListActive() const;
    const std::string& GetPrefix() const { return m_Prefix; }
    CUIFlexibleSizeWindow* GetFrame() const { return m_Frame.get(); }

protected:
    enum class Variant { Baccarat, CardGame };
    CUIRoomChat(CUIWindowMgr* windows, Variant variant);
    void Relayout();

    Variant m_Variant;

private:
    void CreateChatParts();
    void SetFrameImages();
    bool AcceptsKind(uint16_t kind) const;
    uint16_t RoomKind() const { return m_Variant == Variant::CardGame ? 23 : kRoomKind; }

    CUIWindowMgr* m_WindowMgr;
    std::unique_ptr<CUIChatListBox> m_List;
    std::unique_ptr<CUIFlexibleSizeWindow> m_Frame;
    CUIControlEditBox* m_InputBox = nullptr;
    EditControlClass* m_Input = nullptr;
    std::string m_Prefix;
    // Control 0's left and top offsets, the window width minus its right edge, the height minus its bottom.
    int32_t m_ListLeft = 0, m_ListTop = 0, m_ListRight = 0, m_ListBottom = 0;
    // Control 1's left offset, the height minus its top, the width minus its width.
    int32_t m_InputLeft = 0, m_InputFromBottom = 0, m_InputWidthMargin = 0;
    int32_t m_FrameLeft = 0, m_FrameTop = 0, m_FrameRight = 0, m_FrameBottom = 0;
};
