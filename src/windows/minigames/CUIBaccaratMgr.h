#pragma once
// Window 218: the baccarat game, four pages of which one is current (channel 0, money booth 1, game
// table 2, help 3). The pages are owned, never registered; the manager forwards events, updates and
// drawing to the current page. Also the game table page itself.
#include <cstdint>
#include <functional>

#include "core/Hook.h"
#include "ui/CUIBase.h"

class CUIWindowMgr;
class CUIBaccaratMgr;
class CUIGameRoom;
class CUIPlayingCard;

// Where the side pages, the table's picture sheet and its room chat plug in. Each is built by its own
// class; until one is installed the calls that need it log the hook's name and do nothing.
struct BaccaratSideHooks {
    // Pages 0, 1 and 3 of window 218, owned by the manager from then on.
    Hook<std::function<CUIBase*(CUIBaccaratMgr*, int)>> makePage{"BaccaratSideHooks.makePage"};
    Hook<std::function<void(CUIBase*)>> fillChannelList{"BaccaratSideHooks.fillChannelList"};
    // The table's picture sheet and its calls.
    Hook<std::function<CUIBase*(CUIGameRoom*)>> makeSheet{"BaccaratSideHooks.makeSheet"};
    Hook<std::function<void(CUIBase*, int, bool)>> setEffect{"BaccaratSideHooks.setEffect"};
    // sheet, chip unit, amount, x, y
    Hook<std::function<void(CUIBase*, int64_t, int64_t, int, int)>> drawChipPile{
        "BaccaratSideHooks.drawChipPile"};
    Hook<std::function<void(CUIBase*, int, int, int)>> drawHistoryMark{"BaccaratSideHooks.drawHistoryMark"};
    Hook<std::function<void(CUIBase*, int)>> drawCountdownDigit{"BaccaratSideHooks.drawCountdownDigit"};
    Hook<std::function<void(CUIBase*)>> drawScores{"BaccaratSideHooks.drawScores"};
    // The table's room chat (window 219) and giving its input line the keyboard.
    Hook<std::function<CUIBase*(CUIWindowMgr*, int, int, int, int)>> makeRoomChat{
        "BaccaratSideHooks.makeRoomChat"};
    Hook<std::function<void(CUIBase*)>> chatTakeInput{"BaccaratSideHooks.chatTakeInput"};
};
BaccaratSideHooks& GetBaccaratSideHooks();

class CUIBaccaratMgr : public CUIBase {
public:
    static constexpr int32_t kWindowId = 218;
    enum Page { kChannelPage = 0, kBoothPage = 1, kRoomPage = 2, kHelpPage = 3 };

    explicit CUIBaccaratMgr(CUIWindowMgr* windows);
    ~CUIBaccaratMgr() override;

    // Window 218 of the running window manager, when it is a baccarat manager.
    static CUIBaccaratMgr* Find();

    // 0-3 make that page current; other values change nothing.
    void SetPage(int index);
    // The switch every page change goes through: close 218, set the page, open 218.
    void SwitchPage(int index);
    CUIBase* GetPage(int index) const;
    CUIBase* GetCurrentPage() const { return m_CurrentPage; }
    CUIGameRoom* GetRoom() const { return m_RoomPage; }
    // The channel page refills its list from the game state.
    void FillChannelList();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnLButtonDblClk() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;
    bool IsMouseOver() override;

    CUIWindowMgr* m_WindowMgr;
    CUIBase* m_CurrentPage = nullptr;
    CUIBase* m_ChannelPage = nullptr;
    CUIBase* m_BoothPage = nullptr;
    CUIGameRoom* m_RoomPage = nullptr;
    CUIBase* m_HelpPage = nullptr;
};

// Page 2: the game table ("Bakara_Game.ui", 44 controls).
class CUIGameRoom : public CUIBase {
public:
    static constexpr int kControlCount = 44;
    static constexpr const char* kLayoutFile = "Bakara_Game.ui";
    static constexpr int64_t kChipAmounts[8] = {10000,   100000,   500000,   1000000,
                                                5000000, 10000000, 50000000, 100000000};

    CUIGameRoom(CUIBaccaratMgr* owner, CUIWindowMgr* windows);
    ~CUIGameRoom() override;

    void SetPhase(int16_t phase) { m_Phase = phase; }
    int16_t GetPhase() const { return m_Phase; }
    void ResetTable();
    void ReturnPendingBet();
    void ClearPendingBet();
    void LeaveToChannelPage();
    void RequestLeave();
    bool PlaceChip(int64_t amount);
    bool ConfirmBet(int target);
    // Effects 0-6 of the picture sheet.
    void StartEffect(int effect);
    void StopEffect(int effect);

    CUIPlayingCard* GetCardWindow() const { return m_CardWindow; }
    CUIBase* GetSheet() const { return m_Sheet; }
    CUIBase* GetChat() const { return m_Chat; }
    // The countdown text and colour as the last draw left them.
    static uint32_t CountdownColour();

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float elapsedSeconds) override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void SetPosition(int x, int y) override;

    CUIBaccaratMgr* m_Owner;
    CUIPlayingCard* m_CardWindow = nullptr;
    CUIBase* m_Chat = nullptr;
    CUIBase* m_Sheet = nullptr;
    int16_t m_Phase = 0;
    int32_t m_BlinkCounter = 0;

private:
    void PlaceChat();
    void SetBoxText(int control, const char* text, uint32_t colour = 0);
    void DrawHistory();
    void DrawTexts();
};
