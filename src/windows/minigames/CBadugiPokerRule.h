#pragma once
// The rules of the four-card draw games: badugi (game kind 2) values the largest set of cards without a
// shared suit or number, "20" badugi (game kind 3) adds up the numbers of the first three cards. Both deal
// four cards at once and run three exchange steps a round.
#include <string>

#include "windows/minigames/CCardGameRule.h"

class CUIBadugiPokerPlay;

class CBadugiPokerRule : public CCardGameRule {
public:
    explicit CBadugiPokerRule(CCardGameManager* manager, int32_t shownCards = 4)
        : CCardGameRule(manager), m_ShownCards(shownCards) {}

    // A card's suit bit ORed with its number bit (number n gives 2^(13 - n)); 0 below code 100.
    static uint32_t CardValue(int32_t card);
    // The hand class (1 to 7) of four cards and its text (empty for class 1).
    static int32_t ClassifyHand(const int32_t (&cards)[4], std::string& text);

    void AttachPlayWindow(CUICardGamePlay* window) override;
    int32_t EvaluateHand(int32_t position, std::string& text, bool playSound) override;
    void SetBettingTurn(const CardPlayerKey& key, uint8_t allowed, int64_t callAmount) override;
    void DealCardToSeat(uint8_t mask, uint32_t characterId, uint32_t playerNumber) override;
    void StartRound() override;
    void DealFirstCards(const int32_t (&cards)[4]) override;
    void UpdateSeat(const CardBetResult& result) override;
    void ExchangeStep(uint8_t step) override;
    void ApplyRoundResult(const CardRoundResult (&results)[5]) override;

    uint8_t m_ExchangesLeft = 3;
    int32_t m_ExchangeTurnPending = 1;
    int32_t m_FirstDealPending = 0;
    // What the play window shows of the exchanges: the local player's exchange turn and the steps so far.
    int32_t m_ExchangeTurn = 0;
    int32_t m_ExchangeCount = 0;
    // The cards the local player has chosen to exchange, as the play window last set them.
    uint8_t m_PendingExchangeMask = 0;
    CUIBadugiPokerPlay* m_pBadugiWindow = nullptr;

protected:
    void ResetExchangeDisplay();

private:
    // Cards a result shows per record: four in badugi, three in "20" badugi.
    int32_t m_ShownCards;
};

class C20BadugiPokerRule : public CBadugiPokerRule {
public:
    explicit C20BadugiPokerRule(CCardGameManager* manager) : CBadugiPokerRule(manager, 3) {}

    // The sum of the first three cards (11 to 13 count 10); 0 when one of them is missing or face down.
    static int32_t SumOfCards(const int32_t (&cards)[4]);

    int32_t EvaluateHand(int32_t position, std::string& text, bool playSound) override;
};
