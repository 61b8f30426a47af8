/*
 * Runs the entry screen of the card games, where a click either becomes a request to the root
 * window's manager or opens one of three money windows on top. New balances come in through
 * SetCardMoney, OnMoneyExchanged and OnFreeRecharged, which refresh the shown amount and hand it
 * on to the mall and an open exchange window. Three open flags decide which money window is
 * active; while one is, the mouse events handled here go to it alone. Opening and closing must
 * therefore go through the methods that keep flag and window in step.
 */
#include "windows/minigames/CUICardGameChannel.h"

#include <string>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlTextBox.h"
#include "ui/FontClass.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"
#include "windows/minigames/CCardGameManager.h"
#include "windows/minigames/CUICardGame.h"
#include "windows/minigames/CUICardGameMall.h"
#include "windows/minigames/CUICardGameMoney.h"

namespace {

constexpr int kChannelMoneyText = 16;

void ChannelClickSound() {
    Services().Sound().PlayInterfaceSound("MiniCardGame\\b_click_01.wav");
}

}  // namespace

// Feature 160 picks the layout, and Click tests the same switch before it acts on controls 9 and
// 10. When the layout fails to load, the constructor stops early and the three money windows stay
// null, which is why their users test the pointers.
CUICardGameChannel::CUICardGameChannel(CUICardGame* root) : CUIBase(253), m_pRoot(root) {
    const char* file = CFeatureSwitch::Instance().IsEnabled(160) ? "07_Card_MiniGame_new_plus.ui"
                                                                 : "07_Card_MiniGame_new.ui";
    if (!LoadCountedLayout(*this, file, kControlCount)) return;
    SetControlText(*this, kChannelMoneyText, "");
    m_pExchange = std::make_unique<CUICardGameExchangeMoney>(root);
    m_pFreeRecharge = std::make_unique<CUICardGameFreeRechargeMoney>(root);
    m_pWebRecharge = std::make_unique<CUICardGameWebRechargeMoney>(root);
}

CUICardGameChannel::~CUICardGameChannel() = default;

// The order is a priority: with two flags set at once, the earlier window gets both the input and
// the drawing.
CUICardGameMoneyWindow* CUICardGameChannel::OpenMoneyWindow() const {
    if (m_ExchangeOpen && m_pExchange) return m_pExchange.get();
    if (m_FreeRechargeOpen && m_pFreeRecharge) return m_pFreeRecharge.get();
    if (m_WebRechargeOpen && m_pWebRecharge) return m_pWebRecharge.get();
    return nullptr;
}

void CUICardGameChannel::Centre(CUIBase& window) const {
    // Both halves are integer divisions: a screen 1024 wide and a window 300 wide give 512 - 150 =
    // 362. The controls are arranged afterwards, once the new corner is known.
    window.m_X = g_UIScreenWidth / 2 - window.m_Width / 2;
    window.m_Y = g_UIScreenHeight / 2 - window.m_Height / 2;
    window.ArrangeControls();
}

void CUICardGameChannel::OpenExchangeMoney() {
    // Leaving before the flag is set matters: a flagged window that cannot be used would still be
    // returned by OpenMoneyWindow and swallow the mouse.
    if (!m_pExchange || !m_pExchange->IsUsable()) return;
    m_ExchangeOpen = 1;
    Centre(*m_pExchange);
    m_pExchange->SetCardMoney(m_CardMoney);
    m_pExchange->Show();
}

void CUICardGameChannel::OpenFreeRecharge(int64_t amount, int32_t count) {
    if (!m_pFreeRecharge || !m_pFreeRecharge->IsUsable()) return;
    m_FreeRechargeOpen = 1;
    m_pFreeRecharge->SetOffer(amount, count);
    Centre(*m_pFreeRecharge);
    m_pFreeRecharge->Show();
}

void CUICardGameChannel::OpenWebRecharge(int64_t amount) {
    if (!m_pWebRecharge || !m_pWebRecharge->IsUsable()) return;
    m_WebRechargeOpen = 1;
    Centre(*m_pWebRecharge);
    m_pWebRecharge->SetWebMoney(amount);
    m_pWebRecharge->Show();
}

void CUICardGameChannel::CloseExchangeMoney() {
    m_ExchangeOpen = 0;
    if (m_pExchange) m_pExchange->Hide();
}

void CUICardGameChannel::CloseFreeRecharge() {
    m_FreeRechargeOpen = 0;
    if (m_pFreeRecharge) m_pFreeRecharge->Hide();
}

void CUICardGameChannel::CloseWebRecharge() {
    m_WebRechargeOpen = 0;
    if (m_pWebRecharge) m_pWebRecharge->Hide();
}

void CUICardGameChannel::RequestWebMoney() {
    if (CCardGameManager* manager = m_pRoot ? m_pRoot->GetManager() : nullptr)
        manager->RequestWebRechargeInfo();
}

void CUICardGameChannel::OpenMall() {
    if (CCardGameManager* manager = m_pRoot ? m_pRoot->GetManager() : nullptr) manager->OpenMall();
}

void CUICardGameChannel::OnFreeRecharged(int64_t amount, int64_t money) {
    // Once the free recharge window is closed, the result is ignored, and the balance passed with
    // it is not applied either.
    if (!m_FreeRechargeOpen || !m_pFreeRecharge) return;
    m_pFreeRecharge->ShowRechargeResult(amount);
    SetCardMoney(money);
}

void CUICardGameChannel::SetCardMoney(int64_t money) {
    // The raw amount is kept beside the formatted text because OpenExchangeMoney hands it to the
    // exchange window later.
    m_CardMoney = money;
    std::string text;
    FontClass::FormatMoney(text, money);
    SetControlText(*this, kChannelMoneyText, text);
    if (CUICardGameMall* mall = m_pRoot ? m_pRoot->GetMall() : nullptr) mall->SetCardMoney(money);
}

void CUICardGameChannel::OnMoneyExchanged(int64_t money) {
    SetCardMoney(money);
    // SetCardMoney does not reach the exchange window, so an open one is updated here; a closed
    // one gets the balance when it is next opened.
    if (m_ExchangeOpen && m_pExchange) m_pExchange->SetCardMoney(money);
}

void CUICardGameChannel::SetExchangeReplyAmount(int64_t amount) {
    if (m_ExchangeOpen && m_pExchange) m_pExchange->SetReplyAmount(amount);
}

// The index is the control's place in the layout, which differs from the room type it asks for:
// control 6 requests type 4, control 10 type 9. A control whose feature is off still returns true,
// but sends nothing.
bool CUICardGameChannel::Click(int index) {
    CCardGameManager* manager = m_pRoot ? m_pRoot->GetManager() : nullptr;
    if (!manager) return false;
    auto roomType = [&](int32_t type) {
        manager->RequestSelectRoomType(type);
        ChannelClickSound();
    };
    const bool twenty = CFeatureSwitch::Instance().IsEnabled(160);
    switch (index) {
        case 1:
        case 13:
            ChannelClickSound();
            manager->RequestLeaveCardGame();
            return true;
        case 3:
            roomType(1);
            return true;
        case 4:
            roomType(3);
            return true;
        case 6:
            roomType(4);
            return true;
        case 7:
            roomType(6);
            return true;
        case 9:
            if (twenty) roomType(7);
            return true;
        case 10:
            if (twenty) roomType(9);
            return true;
        case 11:
            if (CFeatureSwitch::Instance().IsEnabled(29)) m_pRoot->SwitchToBaccarat();
            return true;
        case 12:
            ChannelClickSound();
            OpenExchangeMoney();
            return true;
        case 17:
            ChannelClickSound();
            manager->RequestFreeRechargeInfo();
            return true;
        case 14:
            manager->RequestWebRechargeInfo();
            ChannelClickSound();
            return true;
        case 18:
        case 19:
            ChannelClickSound();
            OpenMall();
            // The flag goes first, because PressMallButtons would otherwise set both buttons to
            // pressed again on the next update.
            m_MallButtonDown = 0;
            for (int i : {18, 19})
                if (CUIControlBase* c = GetControl(i)) c->m_Pressed = 0;
            return true;
        default:
            return false;
    }
}

bool CUICardGameChannel::OnLButtonUp() {
    if (CUICardGameMoneyWindow* money = OpenMoneyWindow()) return money->OnLButtonUp();
    const int clicked = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (clicked < 0) return false;
    // A release that a control took counts as handled even if Click finds no action for that
    // index.
    Click(clicked);
    return true;
}

bool CUICardGameChannel::OnLButtonDown() {
    if (CUICardGameMoneyWindow* money = OpenMoneyWindow()) return money->OnLButtonDown();
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* c = GetControl(i);
        if (!c || !c->OnLButtonDown()) continue;
        if (i == 18 || i == 19) m_MallButtonDown = 1;
        return true;
    }
    return false;
}

bool CUICardGameChannel::OnMouseMove() {
    if (CUICardGameMoneyWindow* money = OpenMoneyWindow()) return money->OnMouseMove();
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* c = GetControl(i);
        if (!c || !c->OnMouseHover()) continue;
        // Hovering another control also drops the remembered press, so dragging off a mall button
        // onto a different one ends the pressed look. If no control takes the hover, both flags
        // keep their values.
        if (i == 18 || i == 19) {
            m_MallButtonHover = 1;
        } else {
            m_MallButtonHover = 0;
            m_MallButtonDown = 0;
        }
    }
    return IsMouseOver();
}

void CUICardGameChannel::Update(float seconds) {
    CUICardGameMoneyWindow* money = OpenMoneyWindow();
    if (money) money->Update(seconds);
    // The mall buttons keep their pressed look under the exchange window, but not while only a
    // recharge window is open.
    if (!money || m_ExchangeOpen) PressMallButtons();
}

void CUICardGameChannel::PressMallButtons() {
    // Held on either mall button, both look pressed.
    if (!m_MallButtonDown || !m_MallButtonHover) return;
    for (int i : {18, 19})
        if (CUIControlBase* c = GetControl(i)) c->m_Pressed = 1;
}

void CUICardGameChannel::Draw() {
    for (CUIControlBase* c : m_BackControls) DrawControl(c);
    for (CUIControlBase* c : m_Controls) DrawControl(c);
    if (CUICardGameMoneyWindow* money = OpenMoneyWindow()) money->Draw();
}

void CUICardGameChannel::Show() {
    Services().Sound().StopAllSounds();
    CUIBase::Show();
}

void CUICardGameChannel::Hide() {
    SetControlText(*this, kChannelMoneyText, "");
    // Clearing the flags makes the next visit start without a money window. The amount in
    // m_CardMoney survives; only its text is blanked until SetCardMoney runs again.
    m_ExchangeOpen = m_FreeRechargeOpen = m_WebRechargeOpen = 0;
    CUIBase::Hide();
}

// The requested position is ignored; the screen stays centred.
void CUICardGameChannel::SetPosition(int, int) {
    m_X = g_UIScreenWidth / 2 - m_Width / 2;
    m_Y = g_UIScreenHeight / 2 - m_Height / 2;
    ArrangeControls();
}
