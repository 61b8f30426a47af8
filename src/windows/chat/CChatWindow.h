#pragma once
// The main chat window (window 2): the chat list at the bottom of the screen with the input line
// under it, the channel tabs, the filter options, the line-count popup and the notice strip. Every
// line typed into it goes through here: a 10-line history, "/" lines to the slash-command processor,
// anything else to the chat window set with the window's current chat kind.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/Hook.h"
#include "windows/chat/CUIChatBaseWindow.h"
#include "windows/chat/ChatWindowPopups.h"

class CChatOption;
class CUIChatListBox;
class CUIControlEditBox;
class CUIControlListBox;
class CUIFlexibleSizeWindow;
class CUIWindowMgr;
class EditControlClass;

class CChatWindow : public CUIChatBaseWindow {
public:
    struct Seams {
        // Where a typed line leaves the window. Empty in the client: "/" lines (command set, text
        // after the slash) go to the slash-command processor, the rest to the chat window set with
        // the kind and the second string. Tests that isolate the window from both fill it.
        Hook<std::function<void(bool command, uint16_t kind, const std::string& text,
                                const std::string& second)>>
            lineOut{"CChatWindow.Seams.lineOut", HookSeam{}};
    };
    static Seams& GetSeams();

    static constexpr int32_t kWindowId = 2;
    static constexpr int kInputLimit = 160;
    static constexpr int kHistorySlots = 10;
    static constexpr int kMaxWidth = 600;
    static constexpr int kMaxHeight = 400;
    static constexpr float kNoticeLimit = 10.0f;
    // Layout controls by list index.
    enum Control : int {
        kTabOwn = 0,
        kTabParty = 1,
        kTabRank = 2,
        kTabAlliance = 3,
        kOneToOneButton = 4,
        kOptionsButton = 5,
        kSizeButton = 6,
        kChatList = 7,
        kNoticeStrip = 8,
        kInputLine = 9,
        kDockArea = 10,
        kFrameReference = 11,
        kFirstFrameTexture = 12,
        kLastFrameTexture = 20,
        kTabGuild = 21,
        kKeyHelpButton = 22,
        // The key help button is present only in layouts for feature 51.
        kRequiredControls = 22,
    };
    // Tabs: 0 own list, 1 party, 2 guild, 3 alliance, 4 system (no button), 5 rank.
    static constexpr int kTabCount = 6;

    CChatWindow(CUIWindowMgr* manager, int x, int y, int width, int height);
    ~CChatWindow() override;

    // The main chat window of the running window manager, or null.
    static CChatWindow* Find();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetRectAnchored(int x, int y, int width, int height, bool reanchor) override;
    void SetRect(int x, int y, int width, int height) override;
    void SubmitEditText() override;
    bool IsMouseOver() override;
    void OnDeactivate() override;

    void AddChatLine(uint16_t kind, const char* text, int32_t colourIndex) override;
    void RefreshChatKind() override;
    CUIControlEditBox* GetInputEditBox() override;
    CUIChatListBox* GetChatList() override { return m_pChatList.get(); }
    CChatOption* GetChatOption() override { return m_pOptions.get(); }
    EditControlClass* GetInputControl() override;
    bool OnBackslashKey() override;
    bool OnSpaceKey() override;

    // A typed line (also handed over by the window procedure from other modules).
    void SubmitLine(const char* text);
    void AddToHistory(const char* text);
    void HistoryPrev();
    void HistoryNext();
    void ClearHistory();

    // Keyboard kind selection: the kind, its prefix, an empty focused input line.
    void SelectKind(uint16_t kind);
    void SelectPublicKind() { SelectKind(0); }
    void SelectPartyKind() { SelectKind(1); }
    void SelectGuildKind() { SelectKind(2); }
    void SelectLabelledKind() { SelectKind(3); }
    void PrepareWhisperCommand();
    // Page Up (-1) / Page Down (1): the current tab's list by the popup's line count.
    void ScrollPage(int direction);

    // The keyboard reader's chat keys (through its game partner): F10 / F7 / F8 / Alt+G select kinds 0,
    // 1, 2; F9 prepares the whisper command; Page Up / Down scroll. Nothing without a main window.
    static void KeySelectKind(int32_t kind);
    static void KeyPrepareWhisper();
    static void KeyScrollPage(int32_t direction);

    bool SelectTab(int tab);
    int GetCurrentTab() const { return m_CurrentTab; }
    CUIControlListBox* GetTabListBox() const;
    CUIControlListBox* GetNoticeStrip() const;
    CChatOption* GetOptions() const { return m_pOptions.get(); }
    CUIChatListBox* GetOwnList() const { return m_pChatList.get(); }
    void LayoutTabButtons();
    void Arrange();
    void ReanchorSystemWindow();
    CUIFlexibleSizeWindow* GetResizeFrame() const { return m_pFrame.get(); }
    const std::string& GetHistorySlot(int slot) const { return m_History[slot]; }
    int GetHistoryWriteIndex() const { return m_HistoryWrite; }

    float m_NoticeTimer = 0.0f;
    float m_NoticeLimit = kNoticeLimit;

private:
    struct Measures {
        int layoutWidth = 0, layoutHeight = 0;
        int inputX = 0, inputBottom = 0, inputWidthMargin = 0;
        int listLeft = 0, listTop = 0, listRight = 0, listBottom = 0;
        int tabGap = 0;
        int optionX = 0, optionBottom = 0;
        int frameLeft = 0, frameTop = 0, frameRight = 0, frameBottom = 0;
    };

    void ReadMeasures();
    void BuildFrame();
    // The options and line count in use are the current tab owner's.
    ChatPopups Popups() { return {TabOptions(), TabSizePopup(), m_pFrame.get(), m_Resizing}; }
    ChatFrameMargins FrameMargins() const {
        return {m_Measures.frameLeft, m_Measures.frameTop, m_Measures.frameRight, m_Measures.frameBottom};
    }
    // The line-count popup's choice: the window grows or shrinks upwards to show that many rows.
    void FitRows(int rows);
    CUIChatBaseWindow* ChannelWindow(int tab) const;
    CUIChatListBox* TabChatList(int tab) const;
    CChatOption* TabOptions() const;
    CUIChatWindowSize* TabSizePopup() const;
    bool IsLocked() const;
    bool TabAllowed(int control) const;
    // Clicking a tab or button of the row; false when refused.
    bool ClickControl(int control);
    void ResetInputLine(bool focus);
    void RunTestCommand(const char* command);
    // A held channel tab dragged off its button opens that channel's window under the mouse.
    void TearOffDraggedTab();

    CUIWindowMgr* m_pWindowMgr;
    int m_CurrentTab = 0;
    std::unique_ptr<CUIChatListBox> m_pChatList;
    CUIControlEditBox* m_pInput = nullptr;
    std::unique_ptr<CUIFlexibleSizeWindow> m_pFrame;
    std::unique_ptr<CChatOption> m_pOptions;
    bool m_Resizing = false;
    int m_DragX = 0, m_DragY = 0;
    Measures m_Measures;
    std::string m_History[kHistorySlots];
    int m_HistoryWrite = 0;
    int m_HistoryCursor = 0;
};
