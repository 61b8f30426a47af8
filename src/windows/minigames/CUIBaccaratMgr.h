#pragma once
// Window 218: the baccarat game, four pages of which one is current (channel 0, money booth 1, game
// table 2, help 3). The pages are owned, never registered; the manager forwards events, updates and
// drawing to the current page. Also the game table page itself.
#include <cstdint>

#include "ui/CUIBase.h"
#include "windows/minigames/CBaccaratPageHost.h"

class CUIWindowMgr;
class CUIGameRoom;
class CUIPlayingCard;
class CUIGameChannel;
class CUIChangeBooth;
class CUIBaccaratHelp;
class CUIBaccaratEtc;
class CUIRoomChat;

class CUIBaccaratMgr : public CUIBase, public CBaccaratPageHost {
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
    void SwitchPage(int index) override;
    CUIBase* GetPage(int index) const;
    CUIBase* GetCurrentPage() const { return m_CurrentPage; }
    CUIGameRoom* GetRoom() const { return m_RoomPage; }
    // The channel page refills its list from the game state.
    void FillChannelList();

    // What the side pages ask of the window and of the game state; without the state every answer is empty.
    void RestoreMainChatInput() override;
    bool HasGameState() const override;
    int64_t GetChips() const override;
    int64_t GetMoney() const override;
    void SetMoney(int64_t money) override;
    int64_t GetDisplayAmount() const override;
    bool IsReplyPending() const override;
    void SetInGame(bool inGame) override;
    std::string GetChannelName(int index) const override;
    std::string GetChannelDescription(int index) const override;
    int32_t GetChannelValue(int index) const override;
    int64_t GetChannelStake(int index) const override;
    void SetChannel(int16_t index) override;
    std::string GetChosenChannelName() const override;
    void SetSelectedStake(int64_t stake) override;
    int16_t GetHandScore(int hand) const override;
    void RequestEnterChannel() override;
    void RequestMoneyToChips(int64_t amount) override;
    void RequestChipsToMoney(int64_t amount) override;
    void Reset() override;
    void OnMoneyToChips(uint8_t result, int64_t amount, int64_t money, int64_t chips) override;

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
    CUIGameChannel* m_ChannelPage = nullptr;
    CUIChangeBooth* m_BoothPage = nullptr;
    CUIGameRoom* m_RoomPage = nullptr;
    CUIBaccaratHelp* m_HelpPage = nullptr;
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
    CUIBaccaratEtc* GetSheet() const { return m_Sheet; }
    CUIRoomChat* GetChat() const { return m_Chat; }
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
    CUIRoomChat* m_Chat = nullptr;
    CUIBaccaratEtc* m_Sheet = nullptr;
    int16_t m_Phase = 0;
    int32_t m_BlinkCounter = 0;

private:
    void PlaceChat();
    void SetBoxText(int control, const char* text, uint32_t colour = 0);
    void DrawHistory();
    void DrawTexts();
};
