#pragma once
// The badugi tables: five seats of four cards (game kind 2) or three cards ("20" badugi, game kind 3),
// the deal and exchange animation, the choice of any number of cards to exchange in each of the three
// exchange steps, the exchange labels of every seat and the step banners.
#include <cstdint>

#include "windows/minigames/CUICardGamePlay.h"
#include "windows/minigames/CardGameRecords.h"

class CUIBadugiPokerPlay : public CUICardGamePlay {
public:
    static constexpr int kNewControlCount = 183;
    static constexpr int kOldControlCount = 181;
    static constexpr int kMaxCards = 4;
    static constexpr int kBanners = 5;
    static constexpr int kLabels = 3;
    static constexpr int kDeck = 107;
    static constexpr int kPhaseLabel = 165;

    explicit CUIBadugiPokerPlay(CUICardGame* root) : CUIBadugiPokerPlay(root, 2) {}
    ~CUIBadugiPokerPlay() override;

    bool OnLButtonDown() override;
    bool OnLButtonUp() override;
    bool OnMouseMove() override;
    void Draw() override;
    void Show() override;
    void Hide() override;
    void DrawCards() override;
    void ShowOwnHandName() override;
    void FinishExchange(bool confirm) override;

    void ResetCardPositions();
    void StartDealAnimation();
    // Step code 3, 2, 1 for the rule's exchange steps 1, 2, 3.
    void BeginExchange(int32_t stepCode);
    // Banner i shows for step i + 1; 255 hides them all.
    void ShowStepBanner(int32_t step);
    void DealExchangeCards(uint8_t mask, const CardPlayerKey& key);
    void ShowExchange(uint8_t mask, const CardPlayerKey& key);
    void SetCardToggles(uint8_t value);
    void ToggleCard(int card);
    void AdvanceCardAnimation();
    // The action of a clicked control.
    void Click(int index);

    int32_t GameKind() const { return m_GameKind; }
    int CardCount() const { return m_Cards; }
    // The label text of a seat's exchange label (0-2); empty without the control.
    std::string ExchangeLabel(int seat, int label) const;

    CardSlide m_Slides[kMaxCards][kPositions];
    CUIControlBase* m_pCardBoxes[kMaxCards][kPositions] = {};
    CUIControlButton* m_pSelectButtons[kMaxCards] = {};
    uint8_t m_ExchangePhase = 0;
    uint8_t m_CardToggles[kMaxCards] = {};
    uint8_t m_ExchangeMask = 0;
    int32_t m_AnimateAll = 0;
    uint32_t m_LastTime = 0;
    uint32_t m_PreviousTime = 0;
    uint32_t m_ElapsedMs = 0;
    float m_Step = 0.0f;
    int32_t m_DealOrder[kPositions] = {-1, -1, -1, -1, -1};
    CUIControlTextBox* m_pExchangeLabels[kPositions][kLabels] = {};
    int32_t m_LabelCounters[kPositions] = {};
    CUIControlImage* m_pBanners[kBanners] = {};
    CUIControlBase* m_pPhaseLabelBox = nullptr;

protected:
    CUIBadugiPokerPlay(CUICardGame* root, int32_t kind);

private:
    bool IsSelectButton(int index, int* card) const;

    int32_t m_GameKind;
    int m_Cards;
};

// The "20" badugi table: three cards per seat; select button 95 and the fourth card boxes stay unused.
class CUI20BadugiPokerPlay : public CUIBadugiPokerPlay {
public:
    explicit CUI20BadugiPokerPlay(CUICardGame* root) : CUIBadugiPokerPlay(root, 3) {}
};
