#pragma once
// The common base of the card-game table windows: seat texts and marks, betting buttons, pot and call,
// countdowns, chips, bubbles, result marks, the question popup, the room log and the result report. The
// derived windows load their layouts and bind these controls by index; every unbound control is skipped.
#include <cstdint>
#include <memory>
#include <string>

#include "ui/CUIBase.h"

class CUICardGame;
class CCardGameRule;
class CUIChildDlg;
class CUIControlBase;
class CUIControlButton;
class CUIControlImage;
class CUIControlTextBox;
class CUICardGameRoomChat;
class CUICardGameWinLose;

struct CardSlide {
    int32_t targetX = 0, targetY = 0;
    int32_t x = 0, y = 0;
    int32_t done = 0;
    float elapsed = 0.0f;
};

class CUICardGamePlay : public CUIBase {
public:
    static constexpr int32_t kWindowId = 253;
    static constexpr int kPositions = 5;

    explicit CUICardGamePlay(CUICardGame* root);
    ~CUICardGamePlay() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    bool OnMouseWheel(int delta) override;
    void Update(float seconds) override;
    void Draw() override;
    // The one-to-one chat: the count of minimised conversations and the button that restores one.
    void RefreshChatCount();
    void OpenOneToOneChat();
    // The chat button pulses while a minimised conversation has unread lines; its tooltip counts them.
    void DrawChatHighlight();
    void ShowChatTooltip();
    void Show() override;
    void Hide() override;

    virtual void CenterOnScreen();
    virtual void EnterRoom(const std::string& title);
    // The room chat fills control 2, the chat frame; without that box there is none.
    virtual void CreateRoomChat();
    virtual void DestroyRoomChat();
    virtual void ShowRoomChat();
    virtual void HideRoomChat();
    virtual void AddRoomLog(const std::string& text, int32_t colour);
    virtual void SetTurnSeat(int32_t position);
    virtual void SetCurrentTurn(int32_t position);
    virtual void DrawCards() {}
    virtual void RefreshSeats();
    virtual void SetSeatLabel(int32_t position, const std::string& text, bool owner, bool first);
    virtual void ShowOwnHandName() {}
    virtual void ClearChips();
    virtual void AddChip();
    virtual void DrawChips();
    virtual void ShowPot();
    virtual void ShowCallAmount();
    virtual void SetSeatMoney(int32_t position, int64_t money, int64_t betTotal, uint32_t characterId);
    virtual void ShowMyResult(int64_t amount);
    virtual void ShowBanishButtons(bool on);
    virtual void DrawCountdown();
    virtual void ShowBet(int32_t position, int32_t code);
    virtual void DrawWinSplash();
    virtual void DrawBetBubbles();
    virtual void DrawTurnBubble();
    virtual void SendBanish();
    virtual void AskBanish(int32_t position);
    virtual void AskLeave();
    virtual void LeaveCardGame();
    virtual bool IsStartButtonShown() const;
    virtual void ShowStartButton(bool on);
    virtual void BlinkStartButton(float seconds);
    virtual void SendStart();
    virtual void StartWinSplash(bool on) { m_WinSplashOn = on ? 1 : 0; }
    virtual void FinishExchange(bool) {}
    virtual void PressBetButton(int32_t index);
    virtual void EnableBetButton(int32_t index, bool on);
    virtual void DisableBetButtons();
    virtual void ClearAutoBet() { m_AutoBet = 0; }
    virtual void ToggleAutoBet();
    virtual void SetFolded(int32_t position, bool on);
    virtual void SetAllFolded(bool on);
    virtual void SetExchangeMode(bool on) { m_ExchangeMode = on ? 1 : 0; }
    virtual void SetCardSelectable(bool on) { m_CardSelectable = on ? 1 : 0; }
    virtual void UpdateActionButtons();
    virtual void SetRandomChips() { m_RandomChips = 1; }
    virtual void SetResultMark(int32_t position, int32_t mark);
    virtual void DrawResultMarks();
    virtual void SetWinAnimation(bool on) { m_WinAnimation = on ? 1 : 0; }
    virtual void SetWinFrame(int32_t frame) { m_WinFrame = frame; }
    virtual void ClearResultMarks();
    virtual void SetHandText(int32_t position, const std::string& text);
    virtual void ClearHandTexts();
    virtual void DrawExchangeCounts();
    virtual void ClearExchangeCounts();
    virtual void BlinkTurnImages(float seconds);
    virtual void SetSeatAmount(int32_t position, int64_t amount);
    virtual void ToggleReserveLeave();

    void ShowPopup(const char* text, const char* message, bool first, bool second);
    void ClosePopup();
    void ShowGameResult();

    // The text of an amount as the pot and call boxes show it: right-aligned in twelve characters, in
    // groups of four; a longer amount widens the first group so that no digit is lost.
    static void SplitAmount(int64_t amount, std::string (&groups)[3]);
    // A card slide moved by a step of the given duration.
    static void AnimateCard(CardSlide& slide, float step, float duration);
    // A slide resting on its card box (at the origin without one).
    static void SetSlideAtRest(CardSlide& slide, const CUIControlBase* box);

    CCardGameRule* GetRule() const { return m_pRule; }
    CUICardGame* GetRoot() const { return m_pRoot; }
    CUICardGameRoomChat* GetRoomChat() const { return m_pRoomChat.get(); }
    CUIChildDlg* GetPopup() const { return m_pPopup.get(); }

    CUICardGame* m_pRoot;
    CCardGameRule* m_pRule = nullptr;
    CUIControlTextBox* m_pTitleText = nullptr;
    CUIControlButton* m_pHiddenButton = nullptr;
    CUIControlBase* m_pPotArea = nullptr;
    CUIControlImage* m_pOwnerMark[kPositions] = {};
    CUIControlImage* m_pFirstMark[kPositions] = {};
    CUIControlBase* m_pSeatBox[kPositions] = {};
    CUIControlBase* m_pDeckBox = nullptr;
    CUIControlTextBox* m_pHandText[kPositions] = {};
    CUIControlTextBox* m_pSeatLabel[kPositions] = {};
    CUIControlTextBox* m_pSeatMoney[kPositions] = {};
    CUIControlTextBox* m_pStakeText = nullptr;
    CUIControlTextBox* m_pPotText[3] = {};
    CUIControlTextBox* m_pCallText[3] = {};
    CUIControlTextBox* m_pCountdownText[kPositions] = {};
    CUIControlButton* m_pStartButton = nullptr;
    CUIControlButton* m_pBetButton[7] = {};
    CUIControlButton* m_pAutoBetButton = nullptr;
    CUIControlButton* m_pReserveLeaveButton = nullptr;
    CUIControlButton* m_pBanishButton[4] = {};
    CUIControlTextBox* m_pMyResultText = nullptr;
    CUIControlImage* m_pTurnImageA[kPositions] = {};
    CUIControlImage* m_pTurnImageB[kPositions] = {};
    CUIControlButton* m_pExchangeConfirmButton = nullptr;
    CUIControlButton* m_pExchangePassButton = nullptr;
    CUIControlBase* m_pWinSplashAnchor = nullptr;
    CUIControlBase* m_pLocalCountdownAnchor = nullptr;
    CUIControlBase* m_pExchangeCountAnchor[kPositions] = {};
    CUIControlBase* m_pBubbleAnchor[kPositions] = {};
    CUIControlBase* m_pSeatCardAnchor[kPositions] = {};
    CUIControlBase* m_pChipAnchor[10] = {};
    CUIControlTextBox* m_pSeatAmountText[kPositions] = {};
    CUIControlButton* m_pChatButton = nullptr;
    CUIControlTextBox* m_pChatCountText = nullptr;
    int32_t m_LastBetPosition = -1;
    int32_t m_LastBetKind = 0;
    uint8_t m_ReserveLeave = 0;
    uint8_t m_AutoBet = 0;
    float m_StartBlink = 0.0f;
    uint8_t m_TurnFlag[kPositions] = {};
    std::unique_ptr<CUICardGameRoomChat> m_pRoomChat;
    std::unique_ptr<CUICardGameWinLose> m_pWinLose;
    float m_LastSeconds = 0.0f;
    int32_t m_ButtonEnabled[7] = {};
    uint8_t m_WinSplashOn = 0;
    float m_WinSplashTime = 0.0f;
    uint8_t m_ExchangeMode = 0;
    int32_t m_CurrentTurn = -1;
    int32_t m_Folded[kPositions] = {};
    int32_t m_ChipLevel[10] = {};
    int32_t m_RandomChips = 0;
    int32_t m_ResultMark[kPositions] = {};
    uint8_t m_WinAnimation = 0;
    std::unique_ptr<CUIChildDlg> m_pPopup;
    int32_t m_PopupPurpose = 0;
    int32_t m_ExchangeCount[kPositions] = {-1, -1, -1, -1, -1};
    float m_WinFrameTime = 0.0f;
    int32_t m_WinFrame = 0;
    uint8_t m_WinAnimationDone = 0;
    float m_TurnBlinkTime = 0.0f;
    uint8_t m_ChatHighlight = 0;
    int32_t m_CardSelectable = 0;
    // The warning sound of the countdown while it runs.
    int m_WarningChannel = -1;

protected:
    CUIControlTextBox* BindTextBox(int index);
    CUIControlImage* BindImage(int index);
    CUIControlButton* BindButton(int index);
    CUIControlBase* BindBox(int index);
    static void SetControlState(CUIControlBase* control, bool on, int mode);
    // The first control, in index order, whose handler takes the event; -1 for none.
    int FirstControlTakingExcept(bool (CUIControlBase::*operation)(), int skipFrom, int skipTo);
};
