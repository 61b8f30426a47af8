/*
 * Implements three windows for getting card money: exchanging the player's world money, a free
 * recharge and taking web money. They share a base that draws the controls, reads the amount box
 * and holds at most one dialog. While that dialog is open it takes the mouse, and its OK or Cancel
 * goes to the derived window's OnDialogAnswer. A typed amount passes through AmountText and
 * ParseCardAmount, is checked against the limits and, once confirmed, becomes a request to the
 * card-game manager. No balance is altered here; the shown sums change only through the setters.
 */
#include "windows/minigames/CUICardGameMoney.h"

#include <cstdio>
#include <limits>

#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/FontClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/minigames/CCardGameManager.h"
#include "windows/minigames/CUICardGame.h"
#include "windows/minigames/CUICardGameChannel.h"

namespace {

constexpr int32_t kMoneyDialogId = 131;
constexpr int32_t kMoneyDialogOption = 32;
constexpr int kAmountLimit = 13;
constexpr int kAmountFont = 7;

void MoneyClickSound() {
    Services().Sound().PlayInterfaceSound("MiniCardGame\\b_click_01.wav");
}

// Both lookups accept a null root, so callers need just one null check on the result.
CUICardGameChannel* MoneyChannel(CUICardGame* root) {
    return root ? root->GetChannel() : nullptr;
}

CCardGameManager* MoneyManager(CUICardGame* root) {
    return root ? root->GetManager() : nullptr;
}

// The stored money is unsigned, the amounts here are signed. Values above the int64_t maximum are
// clamped to it; a plain cast could turn them negative and make each amount look too high. No
// player or no stats counts as 0.
int64_t LocalWorldMoney() {
    const CPlayer* local = CPlayer::GetLocalPlayer();
    const EntityStatRecord* stats = local ? local->GetStats() : nullptr;
    if (!stats) return 0;
    const uint64_t money = stats->m_Money;
    return money > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())
               ? std::numeric_limits<int64_t>::max()
               : static_cast<int64_t>(money);
}

std::string Money(int64_t value) {
    std::string text;
    FontClass::FormatMoney(text, value);
    return text;
}

}  // namespace

// Accepts plain digits only, so "-5", "1,000" and "12 " are NotDigits while "007" gives 7. The
// amount is 0 unless the result is Ok.
CardAmountParse ParseCardAmount(const std::string& text, int64_t& amount) {
    amount = 0;
    if (text.empty()) return CardAmountParse::Empty;
    int64_t value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return CardAmountParse::NotDigits;
        const int digit = c - '0';
        // Tests before multiplying, because signed overflow is undefined. A number too large
        // sticks at the maximum instead of wrapping: 922337203685477580 followed by 7 still fits
        // exactly, followed by 8 it saturates, and further digits keep it there. The callers'
        // upper limits then refuse it.
        if (value > (std::numeric_limits<int64_t>::max() - digit) / 10)
            value = std::numeric_limits<int64_t>::max();
        else
            value = value * 10 + digit;
    }
    amount = value;
    return CardAmountParse::Ok;
}

// Defined where CUIChildDlg is a complete type, which destroying the dialog held in m_pDialog
// needs.
CUICardGameMoneyWindow::~CUICardGameMoneyWindow() = default;

// Replaces a dialog that is still open, so there is never more than one. The ok and cancel flags
// choose its buttons; the second line is optional.
void CUICardGameMoneyWindow::ShowDialog(const std::string& text, bool ok, bool cancel, const char* second) {
    CloseDialog();
    m_pDialog = std::make_unique<CUIChildDlg>(kMoneyDialogId, 0, 0, 0, 0, text.c_str(), kMoneyDialogOption,
                                              ok, cancel, false);
    if (second) m_pDialog->SetMessage(second, 13);
    m_pDialog->CenterOnScreen();
    m_pDialog->Show();
}

void CUICardGameMoneyWindow::CloseDialog() {
    if (!m_pDialog) return;
    m_pDialog->Hide();
    m_pDialog.reset();
}

bool CUICardGameMoneyWindow::OnLButtonDown() {
    if (m_pDialog) {
        m_pDialog->OnLButtonDown();
        return true;
    }
    for (CUIControlBase* c : m_Controls)
        if (c && c->OnLButtonDown()) return true;
    return false;
}

bool CUICardGameMoneyWindow::OnLButtonUp() {
    if (m_pDialog) {
        m_pDialog->OnLButtonUp();
        // Copied out first because OnDialogAnswer closes the dialog and destroys it. Until one of
        // the two buttons is chosen the dialog stays and the release is simply swallowed.
        const int32_t answer = m_pDialog->GetResult();
        if (answer == CUIChildDlg::kOk || answer == CUIChildDlg::kCancel) OnDialogAnswer(answer);
        return true;
    }
    // A negative index means that no control took the release; otherwise the derived window's
    // Click gets the control's index.
    const int clicked = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (clicked < 0) return false;
    Click(clicked);
    return true;
}

bool CUICardGameMoneyWindow::OnMouseMove() {
    if (m_pDialog) {
        m_pDialog->OnMouseMove();
        return true;
    }
    for (CUIControlBase* c : m_Controls)
        if (c) c->OnMouseHover();
    return IsMouseOver();
}

void CUICardGameMoneyWindow::Draw() {
    for (CUIControlBase* c : m_BackControls) DrawControl(c);
    for (CUIControlBase* c : m_Controls) DrawControl(c);
    if (m_pDialog) m_pDialog->Draw();
}

// Needs a loaded layout, since the input field takes its place and size from the edit box. It
// starts at "0", which the confirmations refuse as an amount.
void CUICardGameMoneyWindow::BindAmountEdit(int control) {
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(control));
    if (!edit) return;
    edit->CreateEditControl(kAmountFont, edit->m_X, edit->m_Y, edit->m_Width, edit->m_Height, kAmountLimit);
    SetAmountEdit(control, "0");
}

void CUICardGameMoneyWindow::SetAmountEdit(int control, const char* text) {
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(control));
    if (EditControlClass* input = edit ? edit->GetEditControl() : nullptr) input->SetText(text);
}

// A missing edit box yields an empty string, which ParseCardAmount reports as Empty, so it leads
// to a refusal and not to a request.
std::string CUICardGameMoneyWindow::AmountText(int control) const {
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(control));
    if (!edit || !edit->GetEditControl()) return {};
    char buffer[1024] = {};
    edit->GetText(buffer);
    // Guarantees a terminated string even if the text fills the whole buffer.
    buffer[sizeof buffer - 1] = '\0';
    return buffer;
}

// Exchange.

namespace {
constexpr int kExchangeEdit = 4, kExchangeReply = 5, kExchangeCardMoney = 7;
}

CUICardGameExchangeMoney::CUICardGameExchangeMoney(CUICardGame* root) : CUICardGameMoneyWindow(root) {
    if (!LoadCountedLayout(*this, "07_Card_Ping.ui", kControlCount)) return;
    m_Usable = true;
    BindAmountEdit(kExchangeEdit);
    SetControlText(*this, kExchangeReply, "");
    SetControlText(*this, kExchangeCardMoney, "");
}

// Resets the amount and texts so that the next opening does not show the previous entry or an
// outdated balance.
void CUICardGameExchangeMoney::Hide() {
    SetAmountEdit(kExchangeEdit, "0");
    SetControlText(*this, kExchangeReply, "");
    SetControlText(*this, kExchangeCardMoney, "");
    CUIBase::Hide();
}

void CUICardGameExchangeMoney::SetCardMoney(int64_t money) {
    SetControlText(*this, kExchangeCardMoney, Money(money));
}

void CUICardGameExchangeMoney::SetReplyAmount(int64_t amount) {
    SetControlText(*this, kExchangeReply, Money(amount));
}

void CUICardGameExchangeMoney::Click(int index) {
    if (index == 1 || index == 8) {
        MoneyClickSound();
        if (CUICardGameChannel* channel = MoneyChannel(m_pRoot)) channel->CloseExchangeMoney();
    } else if (index == 6) {
        ConfirmExchange();
    }
}

// The checks run from the general to the specific, so the first failing one decides the message: a
// bad or zero amount, then more than kMaxExchange, then more than the player's world money. Only
// the last branch offers Cancel as well, since it alone asks a question.
void CUICardGameExchangeMoney::ConfirmExchange() {
    int64_t amount = 0;
    // The confirmation reads the text as the send does, so it never asks for an amount the send refuses.
    if (ParseCardAmount(AmountText(kExchangeEdit), amount) != CardAmountParse::Ok || amount <= 0)
        ShowDialog(GameText(19032), true, false);
    else if (amount > kMaxExchange)
        ShowDialog(GameText(19087), true, false, GameText(19088));
    else if (amount > LocalWorldMoney())
        ShowDialog(GameText(19031), true, false);
    else
        ShowDialog(GameText(19101), true, true, GameText(19102));
}

// Reads and checks the amount afresh, as the box or the player's money may have changed while the
// dialog was open. It also has to hold on its own because OK on a refusal message leads here too.
void CUICardGameExchangeMoney::SendExchange() {
    int64_t amount = 0;
    if (ParseCardAmount(AmountText(kExchangeEdit), amount) != CardAmountParse::Ok) return;
    if (amount <= 0 || amount > kMaxExchange) return;
    if (amount > LocalWorldMoney()) {
        // Of the refusals here, only the lack of money is reported, in the chat; the others return
        // silently.
        Services().Chat().AddSystemMessage(GameText(7619), 6);
        return;
    }
    if (CCardGameManager* manager = MoneyManager(m_pRoot)) manager->RequestExchangeMoney(amount);
    Services().Sound().PlayInterfaceSound("MiniCardGame\\b_coin_change.wav");
}

void CUICardGameExchangeMoney::OnDialogAnswer(int32_t answer) {
    // Cancel skips the sending; either answer closes the dialog.
    if (answer == CUIChildDlg::kOk) SendExchange();
    CloseDialog();
}

// Free recharge.

namespace {
constexpr int kFreeCountText = 6, kFreeOfferList = 7;
}

CUICardGameFreeRechargeMoney::CUICardGameFreeRechargeMoney(CUICardGame* root) : CUICardGameMoneyWindow(root) {
    if (!LoadCountedLayout(*this, "07_ChildDlg.ui", kControlCount)) return;
    m_Usable = true;
    if (auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kFreeOfferList))) list->Clear();
    SetControlText(*this, kFreeCountText, "");
    // The four action buttons stay hidden until SetOffer decides which ones fit the offer.
    for (int i = 2; i <= 5; ++i)
        if (CUIControlBase* c = GetControl(i)) c->m_Visible = 0;
}

// Derives the state from the pair and rebuilds the list for it: 100000 with a count of 3 gives
// state 1, 0 with 2 gives state 2, and 0 with 0 gives state 3. Any other pair keeps the earlier
// state.
void CUICardGameFreeRechargeMoney::SetOffer(int64_t amount, int32_t count) {
    if (amount >= 100000 && count >= 1)
        m_State = 1;
    else if (amount == 0 && count >= 1)
        m_State = 2;
    else if (amount == 0 && count == 0)
        m_State = 3;
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kFreeOfferList));
    // Cleared before the rows are added, or the lines of an earlier offer would remain above the
    // new ones.
    if (list) list->Clear();
    SetControlText(*this, kFreeCountText, "");
    auto row = [&](const char* text) {
        if (list) list->AddText(text, 13, 0, 15, 0, 0, 2);
    };
    // The four flags stand for controls 2 to 5 in order. State 1 shows 3 and 4, state 2 only 2,
    // and state 3 shows 2 and 5, which matches the actions in Click.
    auto buttons = [&](bool b2, bool b3, bool b4, bool b5) {
        const bool shown[4] = {b2, b3, b4, b5};
        for (int i = 0; i < 4; ++i)
            if (CUIControlBase* c = GetControl(2 + i)) c->m_Visible = shown[i] ? 1 : 0;
    };
    switch (m_State) {
        case 1: {
            // The first text is made a std::string so that the parts are joined.
            const std::string offer = std::string(GameText(19037)) + Money(amount) + GameText(19038);
            row(GameText(19047));
            row("");
            row(offer.c_str());
            row("");
            row(GameText(19039));
            row("");
            row(GameText(19040));
            char line[512];
            std::snprintf(line, sizeof line, "%s [%s : %d ]", GameText(19041), GameText(19042), count);
            SetControlText(*this, kFreeCountText, line);
            buttons(false, true, true, false);
            break;
        }
        case 2:
            row(GameText(19043));
            row("");
            row(GameText(19047));
            row("");
            row(GameText(19044));
            buttons(true, false, false, false);
            break;
        case 3:
            row(GameText(19045));
            row("");
            row(GameText(19046));
            buttons(true, false, false, true);
            break;
        default:
            break;
    }
}

void CUICardGameFreeRechargeMoney::ShowRechargeResult(int64_t amount) {
    ShowDialog(Money(amount) + GameText(19036), true, false);
}

// Controls 1 to 3 just close the window. Control 4 sends the request and leaves the window open,
// so the result can be shown over it by ShowRechargeResult.
void CUICardGameFreeRechargeMoney::Click(int index) {
    CUICardGameChannel* channel = MoneyChannel(m_pRoot);
    switch (index) {
        case 1:
        case 2:
        case 3:
            MoneyClickSound();
            if (channel) channel->CloseFreeRecharge();
            break;
        case 4:
            MoneyClickSound();
            if (CCardGameManager* manager = MoneyManager(m_pRoot)) manager->RequestFreeRecharge();
            break;
        case 5:
            MoneyClickSound();
            if (channel) {
                // The free-recharge window is closed before the exchange opens, so the one takes
                // the other's place.
                channel->CloseFreeRecharge();
                channel->OpenExchangeMoney();
            }
            break;
        default:
            break;
    }
}

// The answer itself does not matter: the dialog only reports a result, and dismissing it closes
// the whole window.
void CUICardGameFreeRechargeMoney::OnDialogAnswer(int32_t) {
    MoneyClickSound();
    if (CUICardGameChannel* channel = MoneyChannel(m_pRoot)) channel->CloseFreeRecharge();
    CloseDialog();
}

// Web money.

namespace {
constexpr int kWebMoneyText = 2, kWebEdit = 3;
}

CUICardGameWebRechargeMoney::CUICardGameWebRechargeMoney(CUICardGame* root) : CUICardGameMoneyWindow(root) {
    if (!LoadCountedLayout(*this, "07_Card_Ping_Take.ui", kControlCount)) return;
    m_Usable = true;
    BindAmountEdit(kWebEdit);
    SetControlText(*this, kWebMoneyText, "");
}

void CUICardGameWebRechargeMoney::Hide() {
    SetAmountEdit(kWebEdit, "0");
    SetControlText(*this, kWebMoneyText, "");
    CUIBase::Hide();
}

// Keeps the number beside the text because ConfirmTake uses it as the upper limit.
void CUICardGameWebRechargeMoney::SetWebMoney(int64_t money) {
    m_WebMoney = money;
    SetControlText(*this, kWebMoneyText, Money(money));
}

void CUICardGameWebRechargeMoney::Click(int index) {
    if (index == 1 || index == 5) {
        MoneyClickSound();
        if (CUICardGameChannel* channel = MoneyChannel(m_pRoot)) channel->CloseWebRecharge();
    } else if (index == 4) {
        ConfirmTake();
    }
}

// Sets m_State along with the dialog so that the answer can be understood later: 1 is a real
// question, 2 and 3 are refusals. With 500 of web money, typing 500 gives state 1, 600 gives state
// 2, and 0 or an empty box gives state 3. Text with other characters opens no dialog at all.
void CUICardGameWebRechargeMoney::ConfirmTake() {
    int64_t amount = 0;
    const CardAmountParse parsed = ParseCardAmount(AmountText(kWebEdit), amount);
    if (parsed == CardAmountParse::NotDigits) return;
    if (parsed == CardAmountParse::Empty || amount <= 0) {
        m_State = 3;
        ShowDialog(GameText(19053), true, false);
    } else if (amount > m_WebMoney) {
        m_State = 2;
        ShowDialog(GameText(19052), true, false);
    } else {
        // Fixes the amount at the moment of asking, so the request carries the checked number even
        // if the box changes afterwards.
        m_TakeAmount = amount;
        m_State = 1;
        ShowDialog(GameText(19051), true, true);
    }
}

void CUICardGameWebRechargeMoney::OnDialogAnswer(int32_t answer) {
    // The state test is needed because the refusal messages also answer with OK.
    if (answer == CUIChildDlg::kOk && m_State == 1)
        if (CCardGameManager* manager = MoneyManager(m_pRoot)) manager->RequestWebRecharge(m_TakeAmount);
    CloseDialog();
}
