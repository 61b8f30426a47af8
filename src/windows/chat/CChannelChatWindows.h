#pragma once
// The channel chat windows beside the main chat window: party (3), guild (4), alliance (5) and rank
// (19) conversations, each with its own chat list and input line, and the system window (6), which
// only shows feedback lines. Each keeps its filter flags and shows a line only when its kind's flag is
// on; a typed line leaves through the slash-command processor or the chat window set.
// Not built: the resize frame, filter popup and line-count popup; the chat list is the layout's
// list box (control 3) and keeps the newest rows.
#include <bitset>
#include <cstdint>
#include <string>

#include "windows/chat/CUIChatBaseWindow.h"

class CUIControlListBox;
class CUIWindowMgr;

class CChannelChatWindow : public CUIChatBaseWindow {
public:
    // The filter flags, by the chat options' numbering.
    enum Filter : uint8_t {
        kKind0 = 0,
        kKind1 = 1,
        kKind2 = 2,
        kKind3 = 3,
        kKind4 = 4,
        kWhisper = 5,
        kKinds7To9 = 6,
        kKind10 = 7,
        kKinds11To12 = 8,
        kLock = 9,
        kKind17 = 10,
        kFilterCount = 11,
    };
    enum class Prefixes : uint8_t { kOwnTable, kChatWindowSet, kNone };

    struct Design {
        int32_t id;
        uint16_t sendKind;
        const char* layoutFile;  // under \bitmaps\interface4\UI\ of the program folder
        int requiredControls;    // -1: no count test
        std::initializer_list<Filter> defaultFilters;
        Prefixes prefixes;
        bool hasInput;
    };

    static constexpr int kListControl = 3;
    static constexpr int kInputControl = 4;
    static constexpr int kMaxInput = 160;
    static constexpr int kMaxRows = 60;
    // The list's fixed row values (selectable 0, then 15, 0, 0 and style 2).
    static constexpr int kRowFlag = 15;
    static constexpr int kRowStyle = 2;

    CChannelChatWindow(CUIWindowMgr* manager, const Design& design);
    ~CChannelChatWindow() override;

    static constexpr int kPopupButton = 0;
    static constexpr int kHandle = 1;
    static constexpr int kOptionsButton = 2;

    void AddChatLine(uint16_t kind, const char* text, int32_t colourIndex) override;
    // The handle drags the window while it is unlocked; a click on it without a move docks the window
    // back into the main chat window as its tab.
    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    bool OnLButtonUp() override;
    bool IsMouseOver() override;
    void RefreshChatKind() override;
    CUIControlEditBox* GetInputEditBox() override { return nullptr; }
    void Update(float elapsedSeconds) override;
    void Draw() override;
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

    bool GetFilter(Filter flag) const { return m_Filters.test(flag); }
    bool IsLocked() const { return m_Filters.test(kLock); }
    void SetFilter(Filter flag, bool on) { m_Filters.set(flag, on); }
    CUIControlListBox* GetChatList() const { return m_pList; }
    CUIControlEditBox* GetInputLine() const { return m_pInput; }
    const std::string& GetPrefix() const { return m_Prefix; }

protected:
    // Kind 13 (notices) reaches every channel window but the alliance window; kinds 16 and 21 only
    // the system window.
    virtual bool ShowsNotices() const { return true; }
    virtual bool ShowsSystemNotices() const { return false; }
    // The controls a locked window still answers the mouse over.
    virtual bool TakesMouseWhenLocked(int index) const;
    virtual bool DrawsControl(int index) const { return index <= 6; }
    // The handle was clicked without a move.
    virtual void OnHandleClick();
    // A control other than the handle was clicked: true when the window acted on it.
    virtual bool OnControlClick(int index);
    virtual void OnDragged() {}
    // The layout's places, then the controls of the bottom edge follow it and the list takes the height
    // the window gained or lost.
    void Arrange();
    virtual bool SitsOnBottomEdge(int index) const {
        return index == kPopupButton || index == kHandle || index == kInputControl;
    }
    int IndexOf(const CUIControlBase* control) const;
    static void PlayClick();

    CUIWindowMgr* m_pWindowMgr;
    CUIControlListBox* m_pList = nullptr;
    CUIControlEditBox* m_pInput = nullptr;
    std::bitset<kFilterCount> m_Filters;
    Prefixes m_Prefixes;
    std::string m_Prefix;
    int m_ListLayoutHeight = 0;
    bool m_HandleHeld = false;
    bool m_Moved = false;
    int m_DragX = 0;
    int m_DragY = 0;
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
    bool DrawsControl(int index) const override;
    bool SitsOnBottomEdge(int index) const override {
        return index == kPopupButton || index == kHandle || index == kAttachButton || index == kDetachButton;
    }
    void OnHandleClick() override;
    bool OnControlClick(int index) override;
    void OnDragged() override { m_Free = true; }

private:
    // The window height that shows that many rows of the chat list, keeping the bottom edge.
    void FitRows(int rows);

    bool m_Free = true;
};
