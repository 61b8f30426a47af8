#pragma once
// The sutda table: five seats of two cards, the deal and exchange animation, the choice of the card to
// exchange and the plates that name the local hand.
#include <cstdint>

#include "windows/minigames/CUICardGamePlay.h"
#include "windows/minigames/CardGameRecords.h"

class CUISutdaPlay : public CUICardGamePlay {
public:
    static constexpr int kNewControlCount = 159;
    static constexpr int kOldControlCount = 157;
    static constexpr int kPlates = 22;
    static constexpr int kFirstPlate = 41;
    static constexpr int kDeck = 97;

    explicit CUISutdaPlay(CUICardGame* root);
    ~CUISutdaPlay() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Update(float seconds) override;
    void Draw() override;
    void Show() override;
    void DrawCards() override;
    void ShowOwnHandName() override;
    void FinishExchange(bool confirm) override;

    void ResetCardPositions();
    void StartDealAnimation();
    void BeginExchange();
    void DealExchangeCards(uint8_t mask, const CardPlayerKey& key);
    void ShowExchange(uint8_t mask, const CardPlayerKey& key);
    void SetCardToggles(uint8_t value);
    void SetAutoBetButtonVisible(bool on);
    void ToggleCard(int card);
    void SelectHandPlate(int32_t kind);
    void AdvanceCardAnimation();
    // The action of a clicked control.
    void Click(int index);
    // The plate of a hand kind, -1 for none.
    static int32_t PlateOfKind(int32_t kind);

    CUIControlButton* m_pPlates[kPlates] = {};
    int32_t m_SelectedPlate = -1;
    CardSlide m_Slides[2][kPositions];
    uint8_t m_ExchangePhase = 0;
    uint8_t m_CardToggles[2] = {};
    CUIControlButton* m_pLifted[2] = {};
    uint8_t m_ChosenCard = 0;
    int32_t m_AnimateAll = 0;
    uint32_t m_LastTime = 0;
    uint32_t m_PreviousTime = 0;
    uint32_t m_ElapsedMs = 0;
    float m_Step = 0.0f;
    int32_t m_DealOrder[kPositions] = {-1, -1, -1, -1, -1};
    CUIControlBase* m_pCardBoxes[2][kPositions] = {};
    CUIControlImage* m_pHiddenImages[2] = {};
    uint8_t m_Dealing = 0;

private:
};
