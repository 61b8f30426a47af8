/*
 * Lets the player pick a baccarat channel and passes each choice to the page host, which keeps the
 * channel, the stake, the chips and the current page. A click on a row stores its channel and
 * stake in the host, and the enter button or a double click then asks the host to enter. Releases
 * and double clicks are ignored until the host has a game state. Leaving tears the baccarat state
 * down and brings back the card-game window if it exists.
 */
#include "windows/minigames/CUIGameChannel.h"

#include <string>

#include "core/ServiceHub.h"
#include "sound/CZoneBgmPlayer.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/minigames/BaccaratPageKit.h"
#include "windows/minigames/CBaccaratPageHost.h"
#include "windows/minigames/CCardGameManager.h"
#include "windows/minigames/CUICardGame.h"

CUIGameChannel::CUIGameChannel(CBaccaratPageHost* owner) : CUIBase(kPageId), m_Owner(owner) {
    if (!LoadCountedLayout(*this, kLayoutFile, kControlCount)) return;
    // The layout's booth button stays shown: the booth is the game's only way to buy chips.
    for (int i : {17, 18})
        if (auto* text = dynamic_cast<CUIControlTextBox*>(GetBackControl(i))) text->SetText(GameText(19081));
}

void CUIGameChannel::FillChannelList() {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    if (!list || !m_Owner) return;
    // Clearing first lets this be called again to refresh the figures without doubling the rows.
    // Rows are added in channel order, and SelectRow relies on that when it uses the row index as
    // the channel number.
    list->Clear();
    list->SetColumnWidth(0, 170);
    list->SetColumnWidth(1, 200);
    list->SetColumnWidth(2, 100);
    list->SetFont(1);
    for (int i = 0; i < CBaccaratPageHost::kChannels; ++i) {
        std::string value;
        FontClass::FormatMoney(value, m_Owner->GetChannelValue(i));
        list->AppendTextWithTag(m_Owner->GetChannelName(i).c_str(), m_Owner->GetChannelDescription(i).c_str(),
                                value.c_str(), 13, 1, 15, 0, 0, 1);
    }
    baccaratpage::SetMoneyText(*this, kChipsText, m_Owner->GetChips());
}

void CUIGameChannel::SwitchToRoom() {
    if (m_Owner) m_Owner->SwitchPage(2);
}

void CUIGameChannel::LeaveBaccarat() {
    if (!m_Owner) return;
    m_Owner->RestoreMainChatInput();
    m_Owner->Reset();
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    if (windows) windows->CloseWindowById(218);
    // This runs even without a window manager, so the host leaves the in-game state in either
    // case; just the return to the card-game window depends on the manager.
    m_Owner->SetInGame(false);
    if (!windows) return;
    if (auto* cards = dynamic_cast<CUICardGame*>(windows->FindWindowById(CUICardGame::kWindowId))) {
        windows->OpenWindowById(CUICardGame::kWindowId, 0);
        cards->ShowScreen(1);
        if (CCardGameManager* manager = cards->GetManager()) manager->RequestMoney();
    }
}

// Callers must have checked m_Owner, as it is used here without a test. The row picks the stake
// too: row 2 stores channel 2 and a stake of 5000000. With no row selected, the earlier choice
// stays.
void CUIGameChannel::SelectRow() {
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(kList));
    const int row = list ? list->GetSelectedIndex() : -1;
    if (row < 0) return;
    m_Owner->SetChannel(static_cast<int16_t>(row));
    if (row < CBaccaratPageHost::kChannels) m_Owner->SetSelectedStake(kStakes[row]);
}

bool CUIGameChannel::OnLButtonDown() {
    return baccaratpage::FirstTaking(*this, true) >= 0;
}

bool CUIGameChannel::OnLButtonUp() {
    if (!m_Owner || !m_Owner->HasGameState()) return false;
    const int index = baccaratpage::FirstTaking(*this, false);
    if (index < 0) return false;
    if (index >= 1 && index <= 6) baccaratpage::Click();
    switch (index) {
        case 1:
        case 6:
            // Leaving is held back while a reply is pending; the release still counts as handled
            // and has already made its click.
            if (!m_Owner->IsReplyPending()) LeaveBaccarat();
            break;
        case kList:
            SelectRow();
            break;
        case kBoothButton:
            m_Owner->SwitchPage(1);
            break;
        case kHelpButton:
            m_Owner->SwitchPage(3);
            break;
        case kEnterButton:
            m_Owner->RequestEnterChannel();
            break;
        default:
            break;
    }
    return true;
}

bool CUIGameChannel::OnLButtonDblClk() {
    if (!m_Owner || !m_Owner->HasGameState()) return false;
    if (FirstControlTaking(&CUIControlBase::OnLButtonDblClk) == kList) {
        baccaratpage::Click();
        // The row is stored before the request, so the host holds the clicked channel and its
        // stake when it asks to enter.
        SelectRow();
        m_Owner->RequestEnterChannel();
    }
    return true;
}

bool CUIGameChannel::OnMouseMove() {
    return baccaratpage::HoverAll(*this);
}

bool CUIGameChannel::OnMouseWheel(int delta) {
    CUIControlBase* list = GetControl(kList);
    return list && list->OnMouseWheel(delta);
}

void CUIGameChannel::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    if (m_Owner && m_Owner->HasGameState()) {
        // The amounts are read from the host on each draw, before the controls are drawn, so a
        // change shows in the same frame.
        baccaratpage::SetMoneyText(*this, kChipsText, m_Owner->GetChips());
        baccaratpage::SetMoneyText(*this, kAmountText, m_Owner->GetDisplayAmount());
    }
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
}

void CUIGameChannel::Show() {
    m_Visible = 1;
    if (m_Owner) m_Owner->SetInGame(true);
    Services().Sound().SetEntitySoundsEnabled(false);
    StopZoneMusic();
}

void CUIGameChannel::SetPosition(int, int) {
    // The requested position is ignored: the page stays centred wherever the caller tries to move
    // it.
    baccaratpage::Centre(*this);
}
