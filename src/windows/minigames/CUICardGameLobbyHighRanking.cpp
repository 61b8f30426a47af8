/*
 * Runs the lobby for room types 3, 6 and 9, whose room list can be narrowed to one stake tier. The
 * constructor loads the layout and binds its controls by fixed index; the base class then works
 * through those pointers. A control that passes IsActionControl reaches Click, which hands most
 * work to the base and the filter buttons to SetStakeFilter. The chosen tier lives in
 * m_StakeFilter, which Update turns back into a pressed button.
 */
#include "windows/minigames/CUICardGameLobbyHighRanking.h"

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlTextBox.h"
#include "ui/UIWindowFrame.h"
#include "windows/minigames/CCardGameManager.h"
#include "windows/minigames/CUICardGame.h"
#include "windows/minigames/CUICardGameMakeRoom.h"

const char* CUICardGameLobbyHighRanking::LayoutFile(int32_t roomType) {
    switch (roomType) {
        case 3:
            return "07_Card_Stand_1_New_h.ui";
        case 6:
            return "07_Card_Dog_1_New_h.ui";
        case 9:
            return "07_Card_20Dog_1_New_h.ui";
        default:
            return "";
    }
}

// Inverse of the mapping in Click: filters 4 to 7 belong to buttons 36 to 39 and filter 0, all
// tiers, to button 40. Filter 4 has no case of its own and comes out of the default.
int CUICardGameLobbyHighRanking::FilterButtonOf(int32_t filter) {
    switch (filter) {
        case 0:
            return 40;
        case 5:
            return 37;
        case 6:
            return 38;
        case 7:
            return 39;
        default:
            return 36;
    }
}

CUICardGameLobbyHighRanking::CUICardGameLobbyHighRanking(CUICardGame* root, int32_t roomType)
    : CUICardGameLobby(root) {
    const char* file = LayoutFile(roomType);
    // An empty name means the room type has no high-stakes layout. The window is marked as not
    // openable and nothing is bound.
    if (!*file) {
        m_Openable = 0;
        return;
    }
    // The count of 41 covers indexes 0 to 40, the last being the filter button for all tiers. On
    // failure the bound pointers keep their null defaults and no make-room window exists.
    if (!LoadCountedLayout(*this, file, kControlCount)) return;
    BindRoomList();
    m_pTitleText = BindTextBox(12, true);
    m_pStateText = BindTextBox(13, true);
    m_pStakeText = BindTextBox(14, true);
    m_pSeatsText = BindTextBox(15, true);
    m_pMemberNameText = BindTextBox(17, true);
    m_pMemberMoneyText = BindTextBox(18, true);
    for (int i = 0; i < 3; ++i) m_pTypeLabels[i] = BindTextBox(7 + i, false);
    m_pLockImage = BindImage(kLockImage);
    m_pPageText = BindTextBox(24, true);
    m_pChatFrame = BindBox(25);
    for (int i = 0; i < 5; ++i) {
        m_pMemberButtons[i] = BindButton(26 + i);
        m_pMemberChatButtons[i] = BindButton(31 + i);
        if (m_pMemberChatButtons[i]) m_pMemberChatButtons[i]->SetVisible(false);
        m_pFilterButtons[i] = BindButton(kFirstFilter + i);
    }
    m_pMakeRoom = std::make_unique<CUICardGameMakeRoomHighRanking>(root, roomType);
    // Comes after BindBox(25), because the chat belongs to layouts with a chat frame.
    if (CFeatureSwitch::Instance().IsEnabled(173)) CreateRoomChat();
}

// Must stay in step with the cases of Click: a new button needs its index in both. 26 to 40 spans
// member buttons, member chat buttons and filters.
bool CUICardGameLobbyHighRanking::IsActionControl(int i) const {
    return (i >= 1 && i <= 6) || i == 10 || i == 11 || (i >= 20 && i <= 23) || (i >= 26 && i <= 40);
}

void CUICardGameLobbyHighRanking::Click(int index) {
    switch (index) {
        case 1:
        case 11:
            BackToChannel();
            break;
        case 2:
            RefreshPage();
            break;
        case 3:
            JoinSelectedRoom();
            break;
        case 4:
            QuickJoin();
            break;
        case 5:
            OpenMakeRoom();
            break;
        case 6:
            SelectRoom();
            break;
        case 10:
            OpenHelp();
            break;
        case 20:
            FirstPage();
            break;
        case 21:
            PrevPage();
            break;
        case 22:
            NextPage();
            break;
        case 23:
            LastPage();
            break;
        case 36:
        case 37:
        case 38:
        case 39:
            // Buttons 36 to 39 become stake kinds 4 to 7, so button 38 gives 38 - 32 = 6.
            SetStakeFilter(index - 32);
            break;
        case 40:
            SetStakeFilter(0);
            break;
        default:
            if (index >= 26 && index <= 30) ShowMember(index - 26);
            if (index >= 31 && index <= 35) OpenMemberChat(index - 31);
            break;
    }
}

void CUICardGameLobbyHighRanking::Update(float seconds) {
    CUICardGameLobby::Update(seconds);
    // Follows the base update so that the pressed mark is set last, and is repeated on each
    // update.
    HighlightStakeFilter();
}

void CUICardGameLobbyHighRanking::Show() {
    CUICardGameLobby::Show();
    // Every visit starts with all tiers.
    m_StakeFilter = 0;
}

void CUICardGameLobbyHighRanking::SetStakeFilter(int32_t value) {
    // The filter is stored even without a manager; with one, page 1 is requested, since a page
    // number of the former filter need not exist in the new list.
    m_StakeFilter = value;
    if (CCardGameManager* manager = m_pRoot ? m_pRoot->GetManager() : nullptr)
        manager->RequestRoomList(1, value);
}

void CUICardGameLobbyHighRanking::HighlightStakeFilter() {
    if (CUIControlBase* button = GetControl(FilterButtonOf(m_StakeFilter))) button->m_Pressed = 1;
}
