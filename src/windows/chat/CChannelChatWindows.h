#pragma once
// The channel chat windows beside the main chat window: party (3), guild (4), alliance (5) and rank
// (19) conversations, each with its own chat list and input line, and the system window (6), which
// only shows feedback lines. Each owns its filter options (a line shows only when its kind passes
// them), its line-count popup and a resize frame that works while the options' lock is off; a typed
// line leaves through the slash-command processor or the chat window set.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "windows/chat/CChatOption.h"
#include "windows/chat/CUIChatBaseWindow.h"
#include "windows/chat/ChatWindowPopups.h"

class CUIChatListBox;
class CUIControlListBox;
class CUIFlexibleSizeWindow;
class CUIWindowMgr;

class CChannelChatWindow : public CUIChatBaseWindow {
public:
    enum class Prefixes : uint8_t { kOwnTable, kChatWindowSet, kNone };

    struct Design {
        int32_t id;
        uint16_t sendKind;
        const char* layoutFile;  // under \bitmaps\interface4\UI\ of the program folder
        int requiredControls;    // -1: no count test
        std::initializer_list<void (CChatOption::*)(bool)> defaultFilters;
        Prefixes prefixes;
        bool hasInput;
        int frameReference;     // the control whose place gives the frame's margins
        int firstFrameTexture;  // the first of the frame's nine textures
    };

    static constexpr int kPopupButton = 0;
    static constexpr int kHandle = 1;
    static constexpr int kOptionsButton = 2;
    static constexpr int kListControl = 3;
    static constexpr int kInputControl = 4;
    static constexpr int kMaxInput = 160;
    static constexpr int kMaxWidth = 600;
    static constexpr int kMaxHeight = 400;
    // The list's fixed row values (selectable 0, then 15, 0, 0 and style 2).
    static constexpr int kRowFlag = 15;
    static constexpr int kRowStyle = 2;

    CChannelChatWindow(CUIWindowMgr* manager, const Design& design);
    ~CChannelChatWindow() override;

    void AddChatLine(uint16_t kind, const char* text, int32_t colourIndex) override;
    // The options and the line-count popup take the mouse first while they show. The handle drags
    // the window while it is unlocked; a click on it without a move docks the window back into the
    // main chat window as its tab. Unlocked, the frame resizes the window up to 600 x 400.
    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    bool OnLButtonUp() override;
    bool OnMouseWheel(int delta) override;
    bool IsMouseOver() override;
    void OnDeactivate() override;
    void RefreshChatKind() override;
    CUIControlEditBox* GetInputEditBox() override { return nullptr; }
    CUIChatListBox* GetChatList() override { return m_pChatList.get(); }
    CChatOption* GetChatOption() override { return m_pOptions.get(); }
    EditControlClass* GetInputControl() override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    // Keeps the window on the screen and its controls with it.
    void SetRect(int x, int y, int width, int height) override;
    void SubmitEditText() override;

    // A typed line: "/" runs a slash command, anything else is sent on the window's chat kind.
    void SubmitChannelLine(const char* text);
    // Whether a line of the kind passes this window's filters.
    bool ShowsKind(uint16_t kind) const;
    // The label shown before the input line for the current chat kind.
    std::string PrefixFor(uint16_t kind) const;
    // The window height that shows that many rows of the chat list, the bottom edge kept.
    void FitRows(int rows);

    bool IsLocked() const { return m_pOptions && m_pOptions->IsLocked(); }
    bool IsResizing() const { return m_Resizing; }
    CUIControlListBox* GetListBox() const;
    CUIControlEditBox* GetInputLine() const { return m_pInput; }
    CUIFlexibleSizeWindow* GetResizeFrame() const { return m_pFrame.get(); }
    const std::string& GetPrefix() const { return m_Prefix; }

protected:
    // Kind 13 (notices) reaches every channel window but the alliance window; kinds 16 and 21 only
    // the system window.
    virtual bool ShowsNotices() const { return true; }
    virtual bool ShowsSystemNotices() const { return false; }
    // The controls a locked window still answers the mouse over.
    virtual bool TakesMouseWhenLocked(int index) const;
    // A press on the chat text also clicks the world behind it (not in the system window).
    virtual bool PicksThroughList() const { return true; }
    bool PressOnChatText() const;
    virtual bool DrawsControl(int index) const { return index <= 6; }
    // The handle was clicked; dock is true when the window was not moved since the press or was
    // dropped on the main chat window's docking area.
    virtual void OnHandleClick(bool dock);
    // A control other than the handle was clicked: true when the window acted on it.
    virtual bool OnControlClick(int index);
    virtual void OnDragged() {}
    // The layout's places with the window's size: the bottom row keeps its distance from the bottom
    // edge, the list takes the rest, and in the right half of the screen the scroll bar and the
    // options button move to the right edge.
    void Arrange();
    virtual bool SitsOnBottomEdge(int index) const {
        return index == kPopupButton || index == kHandle || index == kInputControl;
    }
    bool InRightHalf() const;
    void ShowSizePopup();
    void ToggleOptions();
    static void PlayClick();
    ChatPopups Popups() { return {m_pOptions.get(), m_pSizePopup.get(), m_pFrame.get(), m_Resizing}; }
    ChatFrameMargins FrameMargins() const {
        return {m_Measures.frameLeft, m_Measures.frameTop, m_Measures.frameRight, m_Measures.frameBottom};
    }

    struct Measures {
        int layoutWidth = 0, layoutHeight = 0;
        int listLeft = 0, listTop = 0, listRight = 0, listBottom = 0;
        int inputWidthMargin = 0;
        int optionX = 0;
        int frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
    };

    CUIWindowMgr* m_pWindowMgr;
    std::unique_ptr<CUIChatListBox> m_pChatList;
    CUIControlEditBox* m_pInput = nullptr;
    std::unique_ptr<CUIFlexibleSizeWindow> m_pFrame;
    std::unique_ptr<CChatOption> m_pOptions;
    Measures m_Measures;
    // Each control's offset from the window's top as laid out.
    std::vector<int> m_LayoutOffsetY;
    Prefixes m_Prefixes;
    std::string m_Prefix;
    bool m_HandleHeld = false;
    bool m_Moved = false;
    bool m_Resizing = false;
    int m_DragX = 0;
    int m_DragY = 0;

private:
    void ReadMeasures(const Design& design);
    void BuildFrame(const Design& design);
};

class CPartyChatWindow final : public CChannelChatWindow {
public:
    static constexpr int32_t kWindowId = 3;
    explicit CPartyChatWindow(CUIWindowMgr* manager);
};

class CGuildChatWindow final : public CChannelChatWindow {
public:
    static constexpr int32_t kWindowId = 4;
    explicit CGuildChatWindow(CUIWindowMgr* manager);
};

class CAllianceChatWindow final : public CChannelChatWindow {
public:
    static constexpr int32_t kWindowId = 5;
    explicit CAllianceChatWindow(CUIWindowMgr* manager);

protected:
    bool ShowsNotices() const override { return false; }
};

class CRankChatWindow final : public CChannelChatWindow {
public:
    static constexpr int32_t kWindowId = 19;
    explicit CRankChatWindow(CUIWindowMgr* manager);
};

class CSystemChatWindow final : public CChannelChatWindow {
public:
    static constexpr int32_t kWindowId = 6;
    static constexpr int kAttachedRows = 5;
    static constexpr int kFreeRows = 9;
    static constexpr int kAnchorBottomRight = 8;
    static constexpr int32_t kMainChatWindow = 2;

    explicit CSystemChatWindow(CUIWindowMgr* manager);

    // With feature 191: attached (false) sits on top of the main chat window, free (true) at its
    // layout place in the bottom-right corner.
    void SetPlacement(bool free);
    bool IsFree() const { return m_Free; }

protected:
    static constexpr int kAttachButton = 15;
    static constexpr int kDetachButton = 16;

    bool ShowsSystemNotices() const override { return true; }
    bool TakesMouseWhenLocked(int index) const override;
    bool PicksThroughList() const override { return false; }
    bool DrawsControl(int index) const override;
    bool SitsOnBottomEdge(int index) const override {
        return index == kPopupButton || index == kHandle || index == kAttachButton || index == kDetachButton;
    }
    void OnHandleClick(bool dock) override;
    bool OnControlClick(int index) override;
    void OnDragged() override { m_Free = true; }

private:
    bool m_Free = true;
};
