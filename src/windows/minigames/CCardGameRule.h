#pragma once
// The table model of one card game: five seats, the turn list seen from the local player, stake, pot and
// call, the betting countdown and the last round's results. It turns the manager's messages into seat
// changes and calls on the attached play window.
#include <cstdint>
#include <string>

#include "windows/minigames/CardGameRecords.h"

class CCardGameManager;
class CUICardGamePlay;

class CCardGameRule {
public:
    static constexpr int kSeats = 5;
    static constexpr uint8_t kActionCodes[7] = {1, 32, 2, 4, 8, 16, 64};

    explicit CCardGameRule(CCardGameManager* manager) : m_pManager(manager) {}
    virtual ~CCardGameRule() = default;
    CCardGameRule(const CCardGameRule&) = delete;
    CCardGameRule& operator=(const CCardGameRule&) = delete;

    virtual void AttachPlayWindow(CUICardGamePlay* window) = 0;
    // The hand value of a turn position; its name into text (left as it was for no hand).
    virtual int32_t EvaluateHand(int32_t position, std::string& text, bool playSound) = 0;
    virtual void SetBettingTurn(const CardPlayerKey& key, uint8_t allowed, int64_t callAmount);
    virtual void SetTurn(const CardPlayerKey& key);
    virtual void DealCardToSeat(uint8_t mask, uint32_t characterId, uint32_t playerNumber);
    virtual void StartRound();
    virtual void DealFirstCards(const int32_t (&cards)[4]);
    virtual void DealNextCard(int32_t position, int32_t card);
    virtual bool AutoBet() { return false; }
    virtual void SendBetting(int32_t buttonIndex);
    virtual void UpdateSeat(const CardBetResult& result);
    virtual void ExchangeStep(uint8_t) {}
    virtual void ApplyRoundResult(const CardRoundResult (&results)[5]);

    int32_t FindSeat(const CardPlayerKey& key) const;
    int32_t FindTurnPosition(const CardPlayerKey& key) const;
    CardRoundResult* FindResult(const CardPlayerKey& key);
    const char* FindSeatName(const CardPlayerKey& key) const;
    int32_t TurnPositionOfOrder(int32_t order) const;
    int32_t GetTurnCard(int32_t position, int32_t card) const;
    // The seat of a turn position; null when it has none.
    const CardSeat* SeatAtTurn(int32_t position) const;

    void EnterRoom(const CardRoomState& room);
    void OnPlayerEnter(int32_t seat, const CardPlayerRecord& record);
    void OnPlayerLeave(const CardPlayerKey& key);
    void MarkOwner(const CardPlayerKey& key);
    void MarkFirstPlayer(const CardPlayerKey& key);
    void OnReady(const uint32_t (&ids)[5], const uint32_t (&numbers)[5]);
    void UpdateCountdown(float seconds);

    void BuildTurnList();
    void AssignPlayOrder();
    void TakeAnte();
    void ClearResults();
    void AddRoomLog(const std::string& text, int32_t colour);

    CardPlayerKey LocalKey() const;
    bool IsLocal(const CardPlayerKey& key) const { return !key.IsEmpty() && key == LocalKey(); }

    CCardGameManager* m_pManager;
    CUICardGamePlay* m_pPlayWindow = nullptr;
    int32_t m_TurnCount = 0;
    CardTurnEntry m_Turns[kSeats];
    CardSeat m_Seats[kSeats];
    int64_t m_Stake = 0;
    int64_t m_Pot = 0;
    int64_t m_CallAmount = 0;
    int64_t m_EntryMoney = 0;
    uint8_t m_CountdownOn = 0;
    float m_CountdownFraction = 0.0f;
    int32_t m_Countdown = -1;
    int32_t m_AllowedActions = 0;
    CardRoundResult m_Results[kSeats];
    uint32_t m_BanishCharacterId = 0;
    uint8_t m_ReplayPending = 0;
    uint8_t m_BettingStarted = 0;
    uint32_t m_LocalNumber = 0;
    uint32_t m_BanishPlayerNumber = 0;

protected:
    static void ResetSeat(CardSeat& seat, bool keepOwner);
    void StopCountdown();
    // The display cards and money changes of a result, shared by the derived rules.
    int32_t WinnerRecord(const CardRoundResult (&results)[5], int32_t* localSeat) const;
    void RevealResultCards();
    void NameHands();
    // The local result, the revealed cards and hand names, and the play window's end of round.
    void ShowRoundResult();
};
