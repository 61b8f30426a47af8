#pragma once
// The rule of sutda (game kind 1): two cards per player, ranked after each deal and named after the
// round, with the automatic bet of the first turn and the replay a result can ask for.
#include "windows/minigames/CCardGameRule.h"

class CUISutdaPlay;

class CSutdaRule : public CCardGameRule {
public:
    explicit CSutdaRule(CCardGameManager* manager) : CCardGameRule(manager) {}

    // The rank of two card codes, 1 best, 0 no valid hand; its text id and sound file (under
    // "MiniCardGame\card_s\"), the sum digit for rank 20.
    struct HandRank {
        int32_t rank = 0;
        int32_t textId = 0;
        const char* sound = nullptr;
        int32_t sumDigit = 0;
    };
    static HandRank RankCards(int32_t card1, int32_t card2);
    // The name of a rank as the table shows it ("%d%s" with text 19320 for rank 20).
    static std::string RankText(const HandRank& rank);

    void AttachPlayWindow(CUICardGamePlay* window) override;
    int32_t EvaluateHand(int32_t position, std::string& text, bool playSound) override;
    void DealCardToSeat(uint8_t mask, uint32_t characterId, uint32_t playerNumber) override;
    void StartRound() override;
    void DealFirstCards(const int32_t (&cards)[4]) override;
    void DealNextCard(int32_t position, int32_t card) override;
    bool AutoBet() override;
    void ExchangeStep(uint8_t step) override;
    void ApplyRoundResult(const CardRoundResult (&results)[5]) override;

    int32_t m_DealtCount = 0;
    CUISutdaPlay* m_pSutdaWindow = nullptr;
    int32_t m_FirstDealPending = 0;
    // The exchange mask of the card the player chose.
    uint8_t m_ChosenCard = 0;

private:
    int32_t RankOfTurn(int32_t position) const;
};
