/*
 * Runs the badugi table for hands of four or three cards: binds the layout's controls, slides
 * cards from the deck to the seats and handles the card exchange. Show has to come before play,
 * since it fetches the rule that supplies cards, seats and turn order. Draw advances the
 * animation, so slides move with drawing, not with updates. In an exchange, BeginExchange opens
 * the choice, ToggleCard builds a bit mask, and FinishExchange restarts the slides of the chosen
 * cards, sends the mask to the manager and closes the choice. Seat index 0 is the local player.
 */
#include "windows/minigames/CUIBadugiPokerPlay.h"

#include <string>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "platform/win32/Time.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlImage.h"
#include "ui/CUIControlTextBox.h"
#include "ui/UIWindowFrame.h"
#include "windows/minigames/CBadugiPokerRule.h"
#include "windows/minigames/CCardGameManager.h"
#include "windows/minigames/CUICardGame.h"
#include "windows/minigames/CUICardGameRoomChat.h"

namespace {

// Click passes on the position in this table, not the control number: control 9 sits at index 1
// and becomes PressBetButton(1). Reordering the numbers would change what each button does.
constexpr int kBadugiBetButtons[7] = {7, 9, 6, 8, 10, 44, 5};
constexpr int kBadugiBanishButtons[4] = {46, 45, 47, 48};
constexpr int kBadugiBanners[5] = {112, 113, 114, 110, 111};
// Rows are display seats, columns the order in which a seat's labels are filled, so the second
// exchange of seat 1 is written to control 84.
constexpr int kBadugiLabels[5][3] = {{89, 90, 91}, {83, 84, 85}, {77, 78, 79}, {80, 81, 82}, {86, 87, 88}};
// Card boxes of cards 0-3 of display seats 0-4 in the four-card table; the three-card table uses the
// first three of each seat shifted one box down (its fourth boxes are static).
constexpr int kBadugiCardBoxes[5][4] = {{164, 163, 162, 161},
                                        {156, 155, 154, 153},
                                        {148, 147, 146, 145},
                                        {152, 151, 150, 149},
                                        {160, 159, 158, 157}};

// Indexed by step code minus one. The codes run down while the steps run up, so the first exchange
// step (code 3) plays the last entry.
const char* const kBadugiStepSounds[3] = {"MiniCardGame\\card_b\\card_b_nc_2.wav",
                                          "MiniCardGame\\card_b\\card_b_ac_2.wav",
                                          "MiniCardGame\\card_b\\card_b_mc_2.wav"};
// Indexed by the number of cards exchanged. ShowExchange counts four mask bits, so the index stays
// within 0 to 4.
const char* const kBadugiCountSounds[5] = {
    "MiniCardGame\\card_all\\card_all_pass.wav", "MiniCardGame\\card_all\\card_all_one.wav",
    "MiniCardGame\\card_all\\card_all_two.wav", "MiniCardGame\\card_all\\card_all_three.wav",
    "MiniCardGame\\card_all\\card_all_box.wav"};

// Gives null for a null rule as well as for a rule of another type, so one test of the result
// covers both.
CBadugiPokerRule* BadugiRuleOf(CCardGameRule* rule) {
    return dynamic_cast<CBadugiPokerRule*>(rule);
}

}  // namespace

// Kind 3 means three cards per seat, any other kind four. If the layout does not load, the
// constructor returns before a control is bound or the chat is created, so later code has to test
// control pointers before use.
CUIBadugiPokerPlay::CUIBadugiPokerPlay(CUICardGame* root, int32_t kind)
    : CUICardGamePlay(root), m_GameKind(kind), m_Cards(kind == 3 ? 3 : 4) {
    const bool newLayout = CFeatureSwitch::Instance().IsEnabled(173);
    const char* file = kind == 3 ? (newLayout ? "07_Card_20Dog_Game_New.ui" : "07_Card_20Dog_Game.ui")
                                 : (newLayout ? "07_Card_Dog_Game_New.ui" : "07_Card_Dog_Game.ui");
    // The expected count goes with the file: the new layouts hold controls 0 to 182, the old ones
    // 0 to 180.
    if (!LoadCountedLayout(*this, file, newLayout ? kNewControlCount : kOldControlCount)) return;
    m_pTitleText = BindTextBox(0);
    m_pHiddenButton = BindButton(1);
    if (m_pHiddenButton) m_pHiddenButton->SetVisible(false);
    for (int i = 0; i < 7; ++i) {
        m_pBetButton[i] = BindButton(kBadugiBetButtons[i]);
        SetControlState(m_pBetButton[i], false, 0);
    }
    m_pPotArea = BindBox(11);
    // Each array is indexed by display seat. The control numbers do not follow seat order, so they
    // are listed rather than calculated.
    static const int kOwner[5] = {16, 13, 12, 14, 15}, kFirst[5] = {21, 19, 17, 18, 20},
                     kSeatBox[5] = {26, 24, 22, 23, 25}, kLabel[5] = {36, 34, 33, 49, 35},
                     kTurnA[5] = {43, 41, 39, 40, 42}, kCountdown[5] = {54, 52, 50, 51, 53},
                     kMoney[5] = {59, 57, 55, 56, 58}, kHand[5] = {115, 133, 131, 132, 134},
                     kExchangeCount[5] = {120, 118, 116, 117, 119}, kBubble[5] = {125, 123, 121, 122, 124},
                     kCardArea[5] = {130, 128, 126, 127, 129}, kTurnB[5] = {170, 168, 166, 167, 169},
                     kAmount[5] = {175, 173, 171, 172, 174};
    static const int kChips[10] = {137, 136, 139, 135, 138, 144, 141, 140, 143, 142};
    // The same shift serves card boxes and select buttons, so both belong to the same card. Card 0
    // of seat 0 gets box 163 and button 96 in the three-card game, box 164 and button 95 in the
    // four-card game.
    const int boxShift = m_Cards == 3 ? 1 : 0;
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
        for (int c = 0; c < m_Cards; ++c) m_pCardBoxes[c][p] = BindBox(kBadugiCardBoxes[p][c + boxShift]);
        for (int l = 0; l < kLabels; ++l) m_pExchangeLabels[p][l] = BindTextBox(kBadugiLabels[p][l]);
    }
    for (int i = 0; i < 3; ++i) {
        m_pPotText[i] = BindTextBox(27 + i);
        m_pCallText[i] = BindTextBox(30 + i);
    }
    for (int i = 0; i < 10; ++i) m_pChipAnchor[i] = BindBox(kChips[i]);
    m_pAutoBetButton = BindButton(37);
    if (m_pAutoBetButton) m_pAutoBetButton->SetVisible(false);
    m_pReserveLeaveButton = BindButton(38);
    for (int i = 0; i < 4; ++i) {
        m_pBanishButton[i] = BindButton(kBadugiBanishButtons[i]);
        if (m_pBanishButton[i]) m_pBanishButton[i]->SetVisible(false);
    }
    m_pMyResultText = BindTextBox(60);
    m_pStakeText = BindTextBox(61);
    m_pExchangeConfirmButton = BindButton(92);
    SetControlState(m_pExchangeConfirmButton, false, 0);
    m_pExchangePassButton = BindButton(93);
    SetControlState(m_pExchangePassButton, false, 0);
    for (int i : {103, 99, 101, 105, 104, 100, 102, 106}) SetControlState(BindButton(i), false, 0);
    m_pDeckBox = BindBox(kDeck);
    m_pWinSplashAnchor = BindBox(108);
    m_pLocalCountdownAnchor = BindBox(109);
    for (int i = 0; i < kBanners; ++i) m_pBanners[i] = BindImage(kBadugiBanners[i]);
    m_pPhaseLabelBox = BindBox(kPhaseLabel);
    for (int c = 0; c < m_Cards; ++c) m_pSelectButtons[c] = BindButton(95 + c + boxShift);
    // Controls 181 and 182 lie past the end of the old layout, whose last index is 180.
    if (newLayout) {
        m_pChatButton = BindButton(181);
        m_pChatCountText = BindTextBox(182);
    }
    m_LastTime = m_PreviousTime = win32::timeGetTime();
    // Has to follow the binding of the card boxes, because the resting places are taken from them.
    ResetCardPositions();
    CreateRoomChat();
}

CUIBadugiPokerPlay::~CUIBadugiPokerPlay() {
    DestroyRoomChat();
}

std::string CUIBadugiPokerPlay::ExchangeLabel(int seat, int label) const {
    if (seat < 0 || seat >= kPositions || label < 0 || label >= kLabels || !m_pExchangeLabels[seat][label])
        return {};
    return m_pExchangeLabels[seat][label]->GetText();
}

void CUIBadugiPokerPlay::ResetCardPositions() {
    for (int c = 0; c < m_Cards; ++c)
        for (int p = 0; p < kPositions; ++p) SetSlideAtRest(m_Slides[c][p], m_pCardBoxes[c][p]);
    if (m_pRule)
        for (int32_t& seat : m_DealOrder) seat = -1;
    m_LastTime = m_PreviousTime = 0;
    m_Step = 0.0f;
}

// Prepares every slide for a new deal: a fresh CardSlide replaces the old one, starting at the
// deck with the card box as its target. Places without a card are prepared too, and DrawCards
// passes over them.
void CUIBadugiPokerPlay::StartDealAnimation() {
    for (int c = 0; c < m_Cards; ++c)
        for (int p = 0; p < kPositions; ++p) {
            CardSlide& slide = m_Slides[c][p];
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
}

// Turns the time since the last draw into this draw's step: 16 ms gives 0.04, 400 ms gives 1.0.
// The subtraction is unsigned, so it stays right when the millisecond counter wraps.
void CUIBadugiPokerPlay::AdvanceCardAnimation() {
    const uint32_t now = win32::timeGetTime();
    m_ElapsedMs = now - m_PreviousTime;
    m_LastTime = m_PreviousTime = now;
    m_Step = m_ElapsedMs * 0.0025f;
    DrawCards();
    m_ElapsedMs = 0;
}

void CUIBadugiPokerPlay::DrawCards() {
    if (!m_pRule || !m_pRoot) return;
    // The order is read from the rule again on each draw. A seat's whole hand is handled before
    // the next seat in turn order.
    for (int i = 0; i < kPositions; ++i) m_DealOrder[i] = m_pRule->TurnPositionOfOrder(i);
    for (int i = 0; i < kPositions; ++i) {
        const int32_t s = m_DealOrder[i];
        if (s < 0 || s >= kPositions) continue;
        for (int k = 0; k < m_Cards; ++k) {
            const int32_t card = m_pRule->GetTurnCard(s, k);
            if (card <= 0) continue;
            CardSlide& slide = m_Slides[k][s];
            // A finished slide is drawn at its target, not at its x and y, so ToggleCard can move
            // a resting card by changing the target alone.
            if (slide.done) {
                m_pRoot->DrawCardFace(slide.targetX, slide.targetY, card);
                continue;
            }
            Services().Sound().PlayInterfaceSound("MiniCardGame\\b_card_dill.wav");
            // Drawn before it is advanced, so the first picture of a slide shows the card at its
            // starting place.
            m_pRoot->DrawCardFace(slide.x, slide.y, card);
            AnimateCard(slide, m_Step, 0.5f);
            // While the flag is zero, the first moving card ends the draw: the cards after it stay
            // hidden until it arrives, which deals them one at a time. With the flag set, as
            // FinishExchange does, moving cards advance together.
            if (!m_AnimateAll) return;
        }
    }
}

void CUIBadugiPokerPlay::ShowOwnHandName() {
    if (!m_pRule) return;
    std::string text;
    // On a negative result the text already shown is kept.
    if (m_pRule->EvaluateHand(0, text, false) >= 0 && m_pHandText[0]) m_pHandText[0]->SetText(text);
}

// Flips one of the player's own cards between keeping and exchanging. Toggle and mask bit change
// together: picking cards 0 and 2 gives mask 1 + 4 = 5, and clicking card 0 again leaves 4. A
// picked card moves to the place of its select button, a dropped one back to its card box.
void CUIBadugiPokerPlay::ToggleCard(int card) {
    if (!m_CardSelectable || card < 0 || card >= m_Cards) return;
    m_CardToggles[card] = m_CardToggles[card] ? 0 : 1;
    const CUIControlBase* target = m_CardToggles[card] ? m_pSelectButtons[card] : m_pCardBoxes[card][0];
    if (m_CardToggles[card])
        m_ExchangeMask = static_cast<uint8_t>(m_ExchangeMask | (1u << card));
    else
        m_ExchangeMask = static_cast<uint8_t>(m_ExchangeMask & ~(1u << card));
    if (target) {
        m_Slides[card][0].targetX = target->m_X;
        m_Slides[card][0].targetY = target->m_Y;
    }
    if (CBadugiPokerRule* rule = BadugiRuleOf(m_pRule)) rule->m_PendingExchangeMask = m_ExchangeMask;
}

// The non-zero phase is what lets FinishExchange act. The step code affects the sound alone; a
// code outside 1 to 3 is silent.
void CUIBadugiPokerPlay::BeginExchange(int32_t stepCode) {
    m_ExchangePhase = 1;
    SetExchangeMode(true);
    if (CBadugiPokerRule* rule = BadugiRuleOf(m_pRule)) rule->m_PendingExchangeMask = m_ExchangeMask;
    if (stepCode >= 1 && stepCode <= 3)
        Services().Sound().PlayInterfaceSound(kBadugiStepSounds[stepCode - 1]);
}

void CUIBadugiPokerPlay::ShowStepBanner(int32_t step) {
    for (int i = 0; i < kBanners; ++i)
        if (m_pBanners[i]) m_pBanners[i]->SetVisible(step == i + 1);
}

// A confirm with nothing picked returns with the phase still open, so the player has to pick a
// card or pass. A pass sends mask 0 whatever is picked.
void CUIBadugiPokerPlay::FinishExchange(bool confirm) {
    if (!m_ExchangePhase) return;
    if (confirm && m_ExchangeMask == 0) return;
    CCardGameManager* manager = m_pRoot ? m_pRoot->GetManager() : nullptr;
    const uint8_t mask = confirm ? m_ExchangeMask : 0;
    if (m_pRule && m_pRule->SeatAtTurn(0)) DealExchangeCards(mask, m_pRule->LocalKey());
    m_AnimateAll = 1;
    if (manager) manager->RequestExchange(mask);
    // With the phase cleared, another click on confirm or pass returns at the first test, so one
    // exchange sends one request.
    m_ExchangePhase = 0;
    if (confirm) {
        m_ExchangeMask = 0;
        SetCardToggles(0);
    }
    SetExchangeMode(false);
    ShowStepBanner(255);
}

// Sends the cards in the mask back to the deck to slide in again: mask 5 restarts cards 0 and 2
// and leaves the rest. A key with character id 0 means seat 0 for the slides, but makes
// ShowExchange reset the labels.
void CUIBadugiPokerPlay::DealExchangeCards(uint8_t mask, const CardPlayerKey& key) {
    if (!m_pRule) return;
    const int32_t s = key.characterId == 0 ? 0 : m_pRule->FindTurnPosition(key);
    if (s < 0 || s >= kPositions) return;
    if (m_pRoot)
        for (int k = 0; k < m_Cards; ++k) {
            if (!(mask & (1u << k))) continue;
            CardSlide& slide = m_Slides[k][s];
            // The target is set again because a picked card was aimed at its select button.
            if (m_pCardBoxes[k][s]) {
                slide.targetX = m_pCardBoxes[k][s]->m_X;
                slide.targetY = m_pCardBoxes[k][s]->m_Y;
            }
            if (m_pDeckBox) {
                slide.x = m_pDeckBox->m_X;
                slide.y = m_pDeckBox->m_Y;
            }
            slide.done = 0;
            slide.elapsed = 0.0f;
        }
    ShowExchange(mask, key);
}

// An empty key resets every seat: counts to -1, labels to texts 19361 to 19363. Any other key
// records one exchange for the seat found under it.
void CUIBadugiPokerPlay::ShowExchange(uint8_t mask, const CardPlayerKey& key) {
    if (key.characterId == 0) {
        for (int p = 0; p < kPositions; ++p) {
            m_ExchangeCount[p] = -1;
            m_LabelCounters[p] = 0;
            for (int l = 0; l < kLabels; ++l)
                if (m_pExchangeLabels[p][l]) m_pExchangeLabels[p][l]->SetText(GameText(19361 + l));
        }
        return;
    }
    if (!m_pRule) return;
    const int32_t s = m_pRule->FindTurnPosition(key);
    if (s < 0 || s >= kPositions) return;
    // Mask 11 is binary 1011, so the count is 3. A pass counts as 0 and has its own sound.
    int count = 0;
    for (int bit = 0; bit < 4; ++bit) count += (mask >> bit) & 1;
    Services().Sound().PlayInterfaceSound(kBadugiCountSounds[count]);
    const CardSeat* local = m_pRule->SeatAtTurn(0);
    // The sound has already played here; with the local seat in state 1, labels, counts and turn
    // stay as they are.
    if (local && local->state == 1) return;
    // The counter runs on past the third label, so this test keeps a fourth exchange from writing
    // outside the row.
    if (m_LabelCounters[s] < kLabels) {
        if (CUIControlTextBox* label = m_pExchangeLabels[s][m_LabelCounters[s]])
            label->SetText(std::to_string(count));
    }
    m_ExchangeCount[s] = count;
    ++m_LabelCounters[s];
    m_pRule->SetTurn(CardPlayerKey{});
}

void CUIBadugiPokerPlay::SetCardToggles(uint8_t value) {
    for (uint8_t& toggle : m_CardToggles) toggle = value;
}

// Control 97 means card 2 in the four-card game but card 1 in the three-card game. When the answer
// is false, the output is not written.
bool CUIBadugiPokerPlay::IsSelectButton(int index, int* card) const {
    const int first = m_Cards == 3 ? 96 : 95;
    if (index < first || index > 98) return false;
    *card = index - first;
    return true;
}

// The groups share no control number, so a click leads to at most one action.
void CUIBadugiPokerPlay::Click(int index) {
    for (int i = 0; i < 7; ++i)
        if (kBadugiBetButtons[i] == index) return PressBetButton(i);
    for (int i = 0; i < 4; ++i)
        if (kBadugiBanishButtons[i] == index) return AskBanish(i + 1);
    int card = 0;
    if (IsSelectButton(index, &card)) return ToggleCard(card);
    switch (index) {
        case 38:
            return ToggleReserveLeave();
        case 92:
            return FinishExchange(true);
        case 93:
            return FinishExchange(false);
        case 181:
            return OpenOneToOneChat();
        default:
            return;
    }
}

bool CUIBadugiPokerPlay::OnLButtonDown() {
    if (CUICardGamePlay::OnLButtonDown()) return true;
    return FirstControlTakingExcept(&CUIControlBase::OnLButtonDown, -1, -1) >= 0;
}

// The base window gets the release first. A control that takes it afterwards uses it up, even when
// Click has no action for that control.
bool CUIBadugiPokerPlay::OnLButtonUp() {
    if (CUICardGamePlay::OnLButtonUp()) return true;
    const int index = FirstControlTakingExcept(&CUIControlBase::OnLButtonUp, -1, -1);
    if (index < 0) return false;
    Click(index);
    return true;
}

bool CUIBadugiPokerPlay::OnMouseMove() {
    if (CUICardGamePlay::OnMouseMove()) return true;
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* c = GetControl(i)) c->OnMouseHover();
    return IsMouseOver();
}

// Later calls paint over earlier ones: cards lie under counts, bubbles and marks, and the popup
// comes last to stay on top.
void CUIBadugiPokerPlay::Draw() {
    CUICardGamePlay::Draw();
    AdvanceCardAnimation();
    DrawExchangeCounts();
    DrawBetBubbles();
    DrawTurnBubble();
    DrawCountdown();
    DrawResultMarks();
    const CBadugiPokerRule* rule = BadugiRuleOf(m_pRule);
    if (m_pPhaseLabelBox && m_pRoot && rule && rule->m_ExchangeTurn)
        m_pRoot->DrawEffect(m_pPhaseLabelBox->m_X, m_pPhaseLabelBox->m_Y, rule->m_ExchangeCount + 58);
    if (m_pPopup) m_pPopup->Draw();
}

// The rule is set before the resets because ResetCardPositions clears the deal order just when
// there is a rule.
void CUIBadugiPokerPlay::Show() {
    CUICardGamePlay::Show();
    if (m_pRoot && m_pRoot->GetManager()) {
        m_pRule = m_pRoot->GetManager()->GetRule(m_GameKind);
        if (m_pRule) m_pRule->AttachPlayWindow(this);
    }
    ResetCardPositions();
    ShowStepBanner(255);
    for (int p = 0; p < kPositions; ++p) {
        if (m_pHandText[p]) m_pHandText[p]->SetText("");
        SetSeatAmount(p, -1);
    }
    SetCardToggles(0);
    ShowExchange(0, CardPlayerKey{});
    ClearExchangeCounts();
    ClearResultMarks();
}

void CUIBadugiPokerPlay::Hide() {
    CUICardGamePlay::Hide();
    ShowStepBanner(255);
}
