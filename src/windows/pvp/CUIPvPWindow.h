#pragma once
// The local player's PvP kill lists: the container window (133) with the tab of the players it killed
// (134) and the tab of the players who killed it (135), from which a killer can be chased (recall).
#include <array>
#include <cstdint>
#include <memory>
#include <string>

#include "net/messages/SocialMessageHooks.h"
#include "ui/CUIBase.h"

class CClientPvPSystem;

namespace pvpui {

constexpr int kMaxRecalls = 10;
constexpr int32_t kRechargeSeconds = 10800;
constexpr int32_t kFixedModeSeconds = 10 * kRechargeSeconds;
constexpr uint32_t kOnlineColour = 0xFFFFFFFF;
constexpr uint32_t kOfflineColour = 0xFF909090;
constexpr uint32_t kMarkedOnlineColour = 0xFF00FF00;
constexpr uint32_t kMarkedOfflineColour = 0xFF008F4A;
constexpr uint16_t kListRequest = 0x1A01;
constexpr uint16_t kRecallRequest = 0x1303;
constexpr int kErrorChatKind = 12;
// The rows, count and timer are written in the windows' small font.
constexpr int kTextFont = 2;

// Kind 3 with race bit 0x800 or 0x8000.
bool IsSpecialRace(uint32_t typeWord);
bool IsMarked(const PvPRecord& record);
std::string RaceText(uint32_t typeWord);
std::string GameTextOf(int32_t id);
CClientPvPSystem* LocalPvPSystem();
uint32_t LocalPlayerType();
// Asks the server for the kill list (true) or the killers' list (false).
bool RequestList(bool killList);
// The record of a list, or false past its end.
bool GetListRecord(bool killList, size_t index, PvPRecord* out);
size_t GetListCount(bool killList);

}  // namespace pvpui

// What both tabs share: the scroll position over a list, the count, gauge and timer.
class CUIPvPListTab : public CUIBase {
public:
    static constexpr int kRows = 6;

    CUIPvPListTab(int32_t id, bool killList, int scrollControl, int countControl, int gaugeControl,
                  int timerControl);

    // The scroll bar takes the list's length with a page of six, keeping its position.
    virtual void RefreshRange();
    int GetScroll() const { return m_Scroll; }
    void SetScroll(int position);

    // "10 <text 6303>" or text 6302 in the fixed mode.
    static std::string CountText();
    // Fill width of a gauge image of width w.
    static int GaugeWidth(int width);
    static bool GaugeDrawn();
    static std::string TimerText();
    static std::string FormatClock(int32_t seconds);
    // The name column of a row.
    virtual std::string NameColumn(const PvPRecord& record) const = 0;
    virtual uint32_t RowColour(const PvPRecord& record) const;

    // A press goes to the first control that takes it, so the tab's buttons can be clicked.
    bool OnLButtonDown() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void SetRect(int x, int y, int width, int height) override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;

protected:
    void DrawRows(int firstCell);
    void DrawCountGaugeTimer();
    void PlayClick();

    bool m_KillList;
    int m_ScrollControl;
    int m_CountControl;
    int m_GaugeControl;
    int m_TimerControl;
    int m_Scroll = 0;
};

class CUIPvPKillWindow : public CUIPvPListTab {
public:
    static constexpr int32_t kWindowId = 134;
    static constexpr int kControlCount = 21;

    CUIPvPKillWindow();
    std::string NameColumn(const PvPRecord& record) const override;

    void Show() override;
    bool OnLButtonUp() override;
    void Draw() override;
};

class CUIPvPBEENKILLEDWINDOW : public CUIPvPListTab {
public:
    static constexpr int32_t kWindowId = 135;
    static constexpr int kControlCount = 33;
    static constexpr int kFirstButtonA = 4;
    static constexpr int kFirstButtonB = 27;

    struct ButtonState {
        bool visible = false;
        bool enabled = false;
    };

    CUIPvPBEENKILLEDWINDOW();
    std::string NameColumn(const PvPRecord& record) const override;
    uint32_t RowColour(const PvPRecord& record) const override;

    void UpdateButtons();
    ButtonState GetButtonA(int row) const { return m_ButtonA[static_cast<size_t>(row)]; }
    ButtonState GetButtonB(int row) const { return m_ButtonB[static_cast<size_t>(row)]; }
    // The recall button of a row was clicked: true when the request went out.
    bool RecallRow(int row);
    void RefreshRange() override;

    void Show() override;
    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;

private:
    void ApplyButton(int control, const ButtonState& state);

    std::array<ButtonState, kRows> m_ButtonA{};
    std::array<ButtonState, kRows> m_ButtonB{};
};

class CUIPvPWindow : public CUIBase {
public:
    static constexpr int32_t kWindowId = 133;

    CUIPvPWindow();
    ~CUIPvPWindow() override;
    static CUIPvPWindow* Find();

    void SwitchTab(int32_t tabId);
    int32_t GetCurrentTabId() const;
    CUIPvPListTab* GetCurrentTab() const { return m_pCurrent; }
    CUIPvPKillWindow* GetKillTab() const { return m_pKills.get(); }
    CUIPvPBEENKILLEDWINDOW* GetKillersTab() const { return m_pKillers.get(); }
    void RefreshLists();
    // The refusal text of a PvP code, printed to chat (with its voice).
    static void PrintResult(int code);
    // Text id and voice of a code; text 0 prints nothing.
    static int32_t ErrorText(int code, const char** voice);

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    // Places the window and both tabs; the size stays the largest of the layouts'.
    void SetRect(int x, int y, int width, int height) override;
    bool IsMouseOver() override;

private:
    std::unique_ptr<CUIPvPKillWindow> m_pKills;
    std::unique_ptr<CUIPvPBEENKILLEDWINDOW> m_pKillers;
    CUIPvPListTab* m_pCurrent = nullptr;
};

// Refreshes window 133 and window 116 after a list arrived (installed as the PvP state's refresh).
void RefreshPvPWindows();
