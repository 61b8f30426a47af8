/*
 * Lets the player swap money for chips through a number prompt, or hand back the whole chip
 * balance with one click. The page computes no new balances: it checks the amount and passes a
 * request to its host, whose figures Draw shows. While the prompt exists it receives the button
 * events in place of the page's controls, and its answer can be picked up either on a button
 * release or in Update.
 */
#include "windows/minigames/CUIChangeBooth.h"

#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "tables/CTextTable.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIItemCountInput.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/minigames/BaccaratPageKit.h"
#include "windows/minigames/CBaccaratPageHost.h"

namespace {

constexpr int kBoothFeedbackKind = 6;

}  // namespace

CUIChangeBooth::CUIChangeBooth(CBaccaratPageHost* owner) : CUIBase(kPageId), m_Owner(owner) {
    LoadCountedLayout(*this, kLayoutFile, kControlCount);
}

// Defined here because the unique_ptr member needs the complete CUIItemCountInput type to delete
// it.
CUIChangeBooth::~CUIChangeBooth() = default;

void CUIChangeBooth::OpenCountInput(uint8_t mode) {
    // Any earlier prompt is destroyed before a new one is built, so at most one exists. It opens
    // at the mouse, or at 0, 0 without an input device.
    m_CountInput.reset();
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    const int x = input ? input->GetMouseX() : 0;
    const int y = input ? input->GetMouseY() : 0;
    m_CountInput =
        std::make_unique<CUIItemCountInput>(this, x, y, 32, 32, CUIItemCountInput::kDigitLimit, false, 0);
    m_CountInput->Reset(GameText(13053));
    m_InputMode = mode;
}

void CUIChangeBooth::Exchange(int64_t amount) {
    if (!CPlayer::GetLocalPlayer() || !m_Owner) return;
    // With 1000 money, 1 to 1000 is requested, 0 gets its own message, and 1001 or a negative
    // amount gets the other one.
    if (amount == 0) {
        baccaratpage::Say(13056, kBoothFeedbackKind);
    } else if (amount > 0 && amount <= m_Owner->GetMoney()) {
        Services().Sound().PlayInterfaceSound(baccaratpage::kCoinSound);
        m_Owner->RequestMoneyToChips(amount);
    } else {
        baccaratpage::Say(13057, kBoothFeedbackKind);
    }
}

// Needs an existing prompt, which both callers check. Result 1 confirms the count; another result
// just closes the prompt. The count is used before the reset destroys its owner.
void CUIChangeBooth::TakeCountResult() {
    if (m_CountInput->GetDialogResult() == 1 && m_InputMode) Exchange(m_CountInput->m_Count);
    m_CountInput.reset();
}

bool CUIChangeBooth::OnLButtonDown() {
    if (m_CountInput) return m_CountInput->IsMouseOver() && m_CountInput->OnLButtonDown();
    return baccaratpage::FirstTaking(*this, true) >= 0;
}

bool CUIChangeBooth::OnLButtonUp() {
    if (m_CountInput) {
        if (!m_CountInput->OnLButtonUp()) return false;
        // Still waiting for the player's answer: the prompt stays.
        if (m_CountInput->GetDialogResult() == 0) return true;
        TakeCountResult();
        return true;
    }
    const int index = baccaratpage::FirstTaking(*this, false);
    switch (index) {
        case kToChipsButton:
            baccaratpage::Click();
            OpenCountInput(1);
            break;
        case kToMoneyButton:
            Services().Sound().PlayInterfaceSound(baccaratpage::kCoinSound);
            // The full chip balance goes into the request, without asking for a count.
            if (CPlayer::GetLocalPlayer() && m_Owner) m_Owner->RequestChipsToMoney(m_Owner->GetChips());
            break;
        case kBackButton:
        case kCloseButton:
            baccaratpage::Click();
            if (m_Owner) m_Owner->SwitchPage(0);
            break;
        default:
            break;
    }
    return index >= 0;
}

bool CUIChangeBooth::OnMouseMove() {
    if (m_CountInput) {
        m_CountInput->OnMouseMove();
        if (m_CountInput->IsMouseOver())
            if (CMouseHandler* mouse = CMouseHandler::GetInstance()) mouse->SetUITookMouse(true);
    }
    baccaratpage::HoverAll(*this);
    // The prompt may stand beyond the booth: over it the mouse still belongs to the interface.
    return IsMouseOver();
}

void CUIChangeBooth::Update(float elapsedSeconds) {
    if (!m_CountInput) return;
    m_CountInput->Update(elapsedSeconds);
    // Catches a confirmation that did not come through OnLButtonUp. Other results are left alone
    // here.
    if (m_CountInput->GetDialogResult() == 1) TakeCountResult();
}

void CUIChangeBooth::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    // Without game state the texts are not refreshed. With it, controls 5 and 8 carry the money
    // and 6, 7 and 9 the chips.
    if (m_Owner && m_Owner->HasGameState()) {
        for (int i : {5, 8}) baccaratpage::SetMoneyText(*this, i, m_Owner->GetMoney());
        for (int i : {6, 7, 9}) baccaratpage::SetMoneyText(*this, i, m_Owner->GetChips());
    }
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
    // Drawn last so that the prompt lies over the page's controls.
    if (m_CountInput) m_CountInput->Draw();
}

void CUIChangeBooth::Show() {
    m_Visible = 1;
    // Refreshes the host's money from the local player, since Exchange checks amounts against the
    // host's figure.
    if (CPlayer::GetLocalPlayer() && m_Owner && m_Owner->HasGameState())
        m_Owner->SetMoney(baccaratpage::LocalMoney());
}

// The requested coordinates are ignored: the page is centred instead.
void CUIChangeBooth::SetPosition(int, int) {
    baccaratpage::Centre(*this);
}

bool CUIChangeBooth::IsMouseOver() {
    return (m_CountInput && m_CountInput->IsMouseOver()) || baccaratpage::MouseOnWindow(*this);
}
