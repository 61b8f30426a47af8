/*
 * Runs the table window of a two-card game with five positions, where position 0 is the local
 * player's. The constructor ties numbered layout controls to per-position arrays, and Show
 * connects the window to its rule object, without which no cards are drawn. Dealing and exchanging
 * only set up the shared card slides; Draw then moves and paints them frame by frame. Mouse
 * releases go through Click to the betting, banish, card and exchange actions. The chosen card is
 * mirrored into the rule object, and an exchange is sent through the game manager.
 */
#include "windows/minigames/CUISutdaPlay.h"

#include <cmath>
#include <string>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "platform/win32/Time.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlImage.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIWindowFrame.h"
#include "windows/minigames/CCardGameManager.h"
#include "windows/minigames/CSutdaRule.h"
#include "windows/minigames/CUICardGame.h"
#include "windows/minigames/CUICardGameRoomChat.h"

namespace {

// The place in the array is the number handed to PressBetButton, not the control number: control 9
// is bet button 1. Reordering the entries changes which bet a button makes.
constexpr int kSutdaBetButtons[7] = {7, 9, 6, 8, 10, 68, 5};
// Click passes the place plus one to AskBanish, so control 70 asks for 1 and control 72 for 4.
constexpr int kSutdaBanishButtons[4] = {70, 69, 71, 72};
// The first index is the card, the second the position, as in m_Slides. Control 132 holds the
// first card of position 2.
constexpr int kSutdaCardBoxes[2][5] = {{140, 136, 132, 134, 138}, {141, 137, 133, 135, 139}};

bool SutdaIsPlate(int index) {
    return index >= CUISutdaPlay::kFirstPlate && index < CUISutdaPlay::kFirstPlate + CUISutdaPlay::kPlates;
}

}  // namespace

CUISutdaPlay::CUISutdaPlay(CUICardGame* root) : CUICardGamePlay(root) {
    // The switch picks the layout file and its control count together, since the count has to
    // match the file that is loaded.
    const bool newLayout = CFeatureSwitch::Instance().IsEnabled(173);
    if (!LoadCountedLayout(*this, newLayout ? "07_Card_Stand_Game_New.ui" : "07_Card_Stand_Game.ui",
                           newLayout ? kNewControlCount : kOldControlCount))
        return;
    m_pTitleText = BindTextBox(0);
    m_pHiddenButton = BindButton(1);
    if (m_pHiddenButton) m_pHiddenButton->SetVisible(false);
    for (int i = 0; i < 7; ++i) {
        m_pBetButton[i] = BindButton(kSutdaBetButtons[i]);
        SetControlState(m_pBetButton[i], false, 0);
    }
    m_pPotArea = BindBox(11);
    // Each table is indexed by position and holds control numbers. The layout does not number its
    // controls in position order, so the numbers cannot be computed: position 0 has owner mark 16,
    // position 1 has 13.
    static const int kOwner[5] = {16, 13, 12, 14, 15}, kFirst[5] = {21, 19, 17, 18, 20},
                     kSeatBox[5] = {26, 24, 22, 23, 25}, kLabel[5] = {36, 34, 33, 83, 35},
                     kTurnA[5] = {67, 65, 63, 64, 66}, kCountdown[5] = {88, 86, 84, 85, 87},
                     kMoney[5] = {93, 91, 89, 90, 92}, kHand[5] = {102, 120, 118, 119, 121},
                     kExchangeCount[5] = {107, 105, 103, 104, 106}, kBubble[5] = {112, 110, 108, 109, 111},
                     kCardArea[5] = {117, 115, 113, 114, 116}, kTurnB[5] = {146, 144, 142, 143, 145},
                     kAmount[5] = {151, 149, 147, 148, 150};
    static const int kChips[10] = {124, 123, 126, 122, 125, 131, 128, 127, 130, 129};
    for (int p = 0; p < kPositions; ++p) {
        m_pOwnerMark[p] = BindImage(kOwner[p]);
        m_pFirstMark[p] = BindImage(kFirst[p]);
        m_pSeatBox[p] = BindBox(kSeatBox[p]);
        m_pSeatLabel[p] = BindTextBox(kLabel[p]);
        m_pTurnImageA[p] = BindImage(kTurnA[p]);
        m_pCountdownText[p] = BindTextBox(kCountdown[p]);
        m_pSeatMoney[p] = BindTextBox(kMoney[p]);
        m_pHandText[p] = BindTextBox(kHand[p]);
        m_pExchangeCountAnchor[p] = BindBox(kExchangeCount[p]);
        m_pBubbleAnchor[p] = BindBox(kBubble[p]);
        m_pSeatCardAnchor[p] = BindBox(kCardArea[p]);
        m_pTurnImageB[p] = BindImage(kTurnB[p]);
        m_pSeatAmountText[p] = BindTextBox(kAmount[p]);
        for (int c = 0; c < 2; ++c) m_pCardBoxes[c][p] = BindBox(kSutdaCardBoxes[c][p]);
    }
    for (int i = 0; i < 3; ++i) {
        m_pPotText[i] = BindTextBox(27 + i);
        m_pCallText[i] = BindTextBox(30 + i);
    }
    for (int i = 0; i < 10; ++i) m_pChipAnchor[i] = BindBox(kChips[i]);
    // These two controls do double duty: a click on one toggles the card, and its place is where
    // the chosen card is drawn.
    m_pLifted[0] = BindButton(37);
    m_pLifted[1] = BindButton(38);
    m_pAutoBetButton = BindButton(39);
    if (m_pAutoBetButton) m_pAutoBetButton->SetVisible(false);
    m_pReserveLeaveButton = BindButton(40);
    for (int i = 0; i < kPlates; ++i) {
        m_pPlates[i] = BindButton(kFirstPlate + i);
        SetControlState(m_pPlates[i], false, 0);
    }
    for (int i = 0; i < 4; ++i) {
        m_pBanishButton[i] = BindButton(kSutdaBanishButtons[i]);
        if (m_pBanishButton[i]) m_pBanishButton[i]->SetVisible(false);
    }
    for (int i : {76, 73, 75, 77, 80, 74, 79, 81}) SetControlState(BindButton(i), false, 0);
    m_pExchangeConfirmButton = BindButton(78);
    SetControlState(m_pExchangeConfirmButton, false, 0);
    m_pExchangePassButton = BindButton(82);
    SetControlState(m_pExchangePassButton, false, 0);
    m_pMyResultText = BindTextBox(94);
    m_pStakeText = BindTextBox(95);
    m_pDeckBox = BindBox(kDeck);
    m_pWinSplashAnchor = BindBox(98);
    m_pLocalCountdownAnchor = BindBox(99);
    m_pHiddenImages[0] = BindImage(100);
    m_pHiddenImages[1] = BindImage(101);
    // Controls 157 and 158 are bound only with the new layout.
    if (newLayout) {
        m_pChatButton = BindButton(157);
        m_pChatCountText = BindTextBox(158);
    }
    m_LastTime = m_PreviousTime = win32::timeGetTime();
    ResetCardPositions();
    CreateRoomChat();
}

CUISutdaPlay::~CUISutdaPlay() {
    DestroyRoomChat();
}

// Places the cards at their boxes without a deal, for a freshly built or newly shown window.
// StartDealAnimation is the counterpart that sends them out from the deck.
void CUISutdaPlay::ResetCardPositions() {
    for (int c = 0; c < 2; ++c)
        for (int p = 0; p < kPositions; ++p) SetSlideAtRest(m_Slides[c][p], m_pCardBoxes[c][p]);
    if (m_pRule)
        for (int32_t& seat : m_DealOrder) seat = -1;
    m_LastTime = m_PreviousTime = 0;
    m_Step = 0.0f;
}

void CUISutdaPlay::StartDealAnimation() {
    for (int c = 0; c < 2; ++c)
        for (int p = 0; p < kPositions; ++p) {
            CardSlide& slide = m_Slides[c][p];
            // Starting from a fresh slide drops the progress of an earlier deal. Start and target
            // are then filled in from the deck and the card box, as far as those controls exist.
            slide = CardSlide();
            if (m_pDeckBox) {
                slide.x = m_pDeckBox->m_X;
                slide.y = m_pDeckBox->m_Y;
            }
            if (m_pCardBoxes[c][p]) {
                slide.targetX = m_pCardBoxes[c][p]->m_X;
                slide.targetY = m_pCardBoxes[c][p]->m_Y;
            }
        }
    for (int32_t& seat : m_DealOrder) seat = -1;
    m_LastTime = m_PreviousTime = 0;
    m_Step = 0.0f;
    // Zero makes DrawCards deal one card at a time. An exchange sets it to 1 so that the replaced
    // cards move together.
    m_AnimateAll = 0;
    m_Dealing = 0;
}

void CUISutdaPlay::AdvanceCardAnimation() {
    const uint32_t now = win32::timeGetTime();
    m_ElapsedMs = now - m_PreviousTime;
    m_LastTime = m_PreviousTime = now;
    // Must be set before DrawCards, which hands it to the slides. A frame of 40 ms gives a step of
    // 0.1, so the speed follows the clock and not the frame rate.
    m_Step = m_ElapsedMs * 0.0025f;
    DrawCards();
    m_ElapsedMs = 0;
}

void CUISutdaPlay::DrawCards() {
    if (!m_pRule || !m_pRoot) return;
    // The order is read from the rule on every frame, so a change of turn order shows without a
    // new deal.
    for (int i = 0; i < kPositions; ++i) m_DealOrder[i] = m_pRule->TurnPositionOfOrder(i);
    for (int i = 0; i < kPositions; ++i) {
        const int32_t s = m_DealOrder[i];
        // An order slot without a valid position is skipped; using it would index outside the
        // slides.
        if (s < 0 || s >= kPositions) continue;
        // Both cards of one position come before the next position. With the order 2, 0 the
        // sequence is both cards of position 2, then both of position 0.
        for (int k = 0; k < 2; ++k) {
            const int32_t card = m_pRule->GetTurnCard(s, k);
            // Zero or less means there is no card to draw in this place.
            if (card <= 0) continue;
            CardSlide& slide = m_Slides[k][s];
            if (slide.done) {
                // A finished card is drawn at its target, not at its last slide position, so
                // ToggleCard can lift it just by changing the target.
                m_pRoot->DrawCardFace(slide.targetX, slide.targetY, card);
                continue;
            }
            Services().Sound().PlayInterfaceSound("MiniCardGame\\b_card_dill.wav");
            m_pRoot->DrawCardFace(slide.x, slide.y, card);
            AnimateCard(slide, m_Step, 0.5f);
            // In a one-by-one deal the first unfinished card ends the pass. Later cards are
            // neither drawn nor moved until it has arrived.
            if (!m_AnimateAll) return;
        }
    }
}

// Maps hand kinds 1 to 24 onto 22 plates, because two pairs of kinds share one: 1 and 2 give plate
// 0, 20 and 21 give plate 18. In between, kind 3 gives 1 and kind 19 gives 17; after that, kind 22
// gives 19 and kind 24 gives 21. Other kinds give -1.
int32_t CUISutdaPlay::PlateOfKind(int32_t kind) {
    if (kind < 1 || kind > 24) return -1;
    if (kind <= 2) return 0;
    if (kind <= 19) return kind - 2;
    if (kind <= 21) return 18;
    return kind - 3;
}

// Only records the plate after switching them all off; Update is what lights it. Kind 0 has no
// plate, so passing it clears the selection.
void CUISutdaPlay::SelectHandPlate(int32_t kind) {
    for (CUIControlButton* plate : m_pPlates) SetControlState(plate, false, 0);
    m_SelectedPlate = -1;
    const int32_t plate = PlateOfKind(kind);
    if (plate >= 0 && m_pPlates[plate]) m_SelectedPlate = plate;
}

void CUISutdaPlay::ShowOwnHandName() {
    if (!m_pRule) return;
    std::string text;
    const int32_t kind = m_pRule->EvaluateHand(0, text, true);
    // Without a hand to name, both the text and the plate are cleared, so nothing from the
    // previous hand stays on screen.
    if (kind <= 0) {
        if (m_pHandText[0]) m_pHandText[0]->SetText("");
        SelectHandPlate(0);
        return;
    }
    if (m_pHandText[0]) m_pHandText[0]->SetText(text);
    SelectHandPlate(kind);
}

// At most one card can be chosen: choosing one releases the other, and clicking the chosen card
// again releases it.
void CUISutdaPlay::ToggleCard(int card) {
    if (!m_CardSelectable || card < 0 || card > 1) return;
    if (m_CardToggles[card]) {
        m_CardToggles[card] = 0;
    } else {
        m_CardToggles[card] = 1;
        m_CardToggles[1 - card] = 0;
    }
    m_ChosenCard = 0;
    // Both cards go back to their boxes first, so the one that was lifted before comes down. The
    // chosen card is then lifted below.
    for (int c = 0; c < 2; ++c)
        if (m_pCardBoxes[c][0]) {
            m_Slides[c][0].targetX = m_pCardBoxes[c][0]->m_X;
            m_Slides[c][0].targetY = m_pCardBoxes[c][0]->m_Y;
        }
    if (m_CardToggles[card]) {
        // The value is also the exchange mask: card 0 is bit 0 (1) and card 1 is bit 1 (2).
        m_ChosenCard = card == 0 ? 1 : 2;
        if (m_pLifted[card]) {
            m_Slides[card][0].targetX = m_pLifted[card]->m_X;
            m_Slides[card][0].targetY = m_pLifted[card]->m_Y;
        }
    }
    if (auto* sutda = dynamic_cast<CSutdaRule*>(m_pRule)) sutda->m_ChosenCard = m_ChosenCard;
}

void CUISutdaPlay::BeginExchange() {
    m_ExchangePhase = 1;
    SetExchangeMode(true);
    m_CardToggles[0] = m_CardToggles[1] = 0;
    if (auto* sutda = dynamic_cast<CSutdaRule*>(m_pRule)) sutda->m_ChosenCard = m_ChosenCard;
}

void CUISutdaPlay::FinishExchange(bool confirm) {
    // The phase is cleared once a request has gone out, so a second click on confirm or pass does
    // not send another.
    if (!m_ExchangePhase) return;
    CCardGameManager* manager = m_pRoot ? m_pRoot->GetManager() : nullptr;
    if (confirm) {
        // Confirming without a chosen card leaves the exchange open, so the player can still pick
        // one or pass.
        if (!m_ChosenCard) return;
        const uint8_t mask = m_ChosenCard;
        if (manager) manager->RequestExchange(mask);
        if (m_pRule) DealExchangeCards(mask, m_pRule->LocalKey());
        SetCardToggles(0);
        m_ChosenCard = 0;
    } else {
        // Passing is an exchange with an empty mask: no card slides, but the count and sound for 0
        // cards are still shown.
        if (manager) manager->RequestExchange(0);
        if (m_pRule) DealExchangeCards(0, m_pRule->LocalKey());
    }
    m_AnimateAll = 1;
    m_ExchangePhase = 0;
    SetExchangeMode(false);
}

void CUISutdaPlay::DealExchangeCards(uint8_t mask, const CardPlayerKey& key) {
    if (!m_pRule) return;
    // A key with character id 0 stands for position 0; other keys are looked up in the rule. A
    // player not found at the table is ignored.
    const int32_t s = key.characterId == 0 ? 0 : m_pRule->FindTurnPosition(key);
    if (s < 0 || s >= kPositions) return;
    for (int c = 0; c < 2; ++c) {
        // Only cards whose bit is set start again from the deck. Mask 2 moves the second card and
        // leaves the first where it is.
        if (!(mask & (1 << c)) || !m_pRoot) continue;
        CardSlide& slide = m_Slides[c][s];
        if (m_pCardBoxes[c][s]) {
            slide.targetX = m_pCardBoxes[c][s]->m_X;
            slide.targetY = m_pCardBoxes[c][s]->m_Y;
        }
        if (m_pDeckBox) {
            slide.x = m_pDeckBox->m_X;
            slide.y = m_pDeckBox->m_Y;
        }
        slide.done = 0;
        slide.elapsed = 0.0f;
    }
    m_AnimateAll = 1;
    ShowExchange(mask, key);
}

void CUISutdaPlay::ShowExchange(uint8_t mask, const CardPlayerKey& key) {
    if (!m_pRule) return;
    const int32_t s = m_pRule->FindTurnPosition(key);
    if (s < 0 || s >= kPositions) return;
    // Adds up the two mask bits: mask 2 gives 0 + 1 = 1, mask 3 gives 2. A sound is played for
    // counts 0 and 1 only.
    const int count = (mask & 1) + ((mask >> 1) & 1);
    m_ExchangeCount[s] = count;
    if (count == 0) Services().Sound().PlayInterfaceSound("MiniCardGame\\card_all\\card_all_pass.wav");
    if (count == 1) Services().Sound().PlayInterfaceSound("MiniCardGame\\card_all\\card_all_exchange.wav");
    m_pRule->SetTurn(CardPlayerKey{static_cast<uint32_t>(-1), 0});
}

void CUISutdaPlay::SetCardToggles(uint8_t value) {
    m_CardToggles[0] = m_CardToggles[1] = value;
}

void CUISutdaPlay::SetAutoBetButtonVisible(bool on) {
    if (m_pAutoBetButton) m_pAutoBetButton->SetVisible(on);
}

// Takes a control number from OnLButtonUp. The betting and banish tables are searched first; a
// number found nowhere does nothing.
void CUISutdaPlay::Click(int index) {
    for (int i = 0; i < 7; ++i)
        if (kSutdaBetButtons[i] == index) return PressBetButton(i);
    for (int i = 0; i < 4; ++i)
        if (kSutdaBanishButtons[i] == index) return AskBanish(i + 1);
    switch (index) {
        case 37:
            return ToggleCard(0);
        case 38:
            return ToggleCard(1);
        case 40:
            return ToggleReserveLeave();
        case 78:
            return FinishExchange(true);
        case 82:
            return FinishExchange(false);
        case 157:
            return OpenOneToOneChat();
        default:
            return;
    }
}

bool CUISutdaPlay::OnLButtonDown() {
    if (CUICardGamePlay::OnLButtonDown()) return true;
    // The plates only display the hand, so their whole range is left out here and in the release
    // and hover handling. A click on one is not taken as a button press.
    return FirstControlTakingExcept(&CUIControlBase::OnLButtonDown, kFirstPlate, kFirstPlate + kPlates - 1) >=
           0;
}

bool CUISutdaPlay::OnLButtonUp() {
    if (CUICardGamePlay::OnLButtonUp()) return true;
    const int index =
        FirstControlTakingExcept(&CUIControlBase::OnLButtonUp, kFirstPlate, kFirstPlate + kPlates - 1);
    if (index < 0) return false;
    // Actions happen on release, once a control has taken the button-up; pressing down triggers
    // none of them.
    Click(index);
    return true;
}

bool CUISutdaPlay::OnMouseMove() {
    if (CUICardGamePlay::OnMouseMove()) return true;
    for (int i = 0; i < GetControlCount(); ++i)
        if (!SutdaIsPlate(i))
            if (CUIControlBase* c = GetControl(i)) c->OnMouseHover();
    return IsMouseOver();
}

void CUISutdaPlay::Update(float seconds) {
    CUICardGamePlay::Update(seconds);
    // The plate is switched on again each frame, after the base update, for as long as a hand is
    // selected.
    if (m_SelectedPlate >= 0 && m_pPlates[m_SelectedPlate])
        SetControlState(m_pPlates[m_SelectedPlate], true, 0);
}

void CUISutdaPlay::Draw() {
    CUICardGamePlay::Draw();
    // The cards move here and not in Update, so they advance only while the window is drawn. They
    // come after the base drawing, with counts, bubbles and marks over them and the popup on top.
    AdvanceCardAnimation();
    DrawExchangeCounts();
    DrawBetBubbles();
    DrawTurnBubble();
    DrawCountdown();
    DrawResultMarks();
    if (m_pPopup) m_pPopup->Draw();
}

void CUISutdaPlay::Show() {
    CUICardGamePlay::Show();
    if (m_pRoot && m_pRoot->GetManager()) {
        // The rule is fetched and linked both ways before the reset below, which clears the deal
        // order only when a rule is present.
        m_pRule = m_pRoot->GetManager()->GetRule(1);
        if (m_pRule) m_pRule->AttachPlayWindow(this);
    }
    ResetCardPositions();
    if (m_pAutoBetButton) m_pAutoBetButton->SetVisible(false);
    for (int p = 0; p < kPositions; ++p) {
        if (m_pHandText[p]) m_pHandText[p]->SetText("");
        SetSeatAmount(p, -1);
    }
    for (CUIControlButton* plate : m_pPlates) SetControlState(plate, false, 0);
    m_SelectedPlate = -1;
    ClearExchangeCounts();
    ClearResultMarks();
}
