/*
 * Runs the lobby for the ordinary room types 1, 4 and 7, and with feature 173 on also for 3, 6 and
 * 9. That one switch decides the layout file, the control count, whether the member list box is
 * shown and whether a room chat is created. The constructor binds the controls by index for the
 * base class to fill, and Click turns an index back into a base class action.
 */
#include "windows/minigames/CUICardGameLobbyLowerRanking.h"

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlImage.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/UIWindowFrame.h"
#include "windows/minigames/CUICardGameMakeRoom.h"

// Types 3, 6 and 9 share the new files of 1, 4 and 7 but have no old one. Type 6, for example,
// gives the Dog file with the switch on and an empty name with it off, which makes the lobby
// unopenable.
const char* CUICardGameLobbyLowerRanking::LayoutFile(int32_t roomType, bool newLayout) {
    switch (roomType) {
        case 1:
            return newLayout ? "07_Card_Stand_1_New.ui" : "07_Card_Stand_1.ui";
        case 4:
            return newLayout ? "07_Card_Dog_1_New.ui" : "07_Card_Dog_1.ui";
        case 7:
            return newLayout ? "07_Card_20Dog_1_New.ui" : "07_Card_20Dog_1.ui";
        case 3:
            return newLayout ? "07_Card_Stand_1_New.ui" : "";
        case 6:
            return newLayout ? "07_Card_Dog_1_New.ui" : "";
        case 9:
            return newLayout ? "07_Card_20Dog_1_New.ui" : "";
        default:
            return "";
    }
}

CUICardGameLobbyLowerRanking::CUICardGameLobbyLowerRanking(CUICardGame* root, int32_t roomType)
    : CUICardGameLobby(root) {
    const bool newLayout = CFeatureSwitch::Instance().IsEnabled(173);
    const char* file = LayoutFile(roomType, newLayout);
    if (!*file) {
        m_Openable = 0;
        return;
    }
    // The new layout has 36 controls, indexes 0 to 35, and the old one 25, indexes 0 to 24. The
    // chat frame at 25 and the member buttons from 26 on therefore belong to the new layout.
    if (!LoadCountedLayout(*this, file, newLayout ? 36 : 25)) return;
    m_pMemberList = dynamic_cast<CUIControlListBox*>(GetControl(16));
    if (m_pMemberList) {
        m_pMemberList->Clear();
        // With the new layout members are picked through buttons 26 to 30, so the list box is
        // disabled and hidden, though its pointer stays set.
        if (newLayout) {
            m_pMemberList->SetEnable(false);
            m_pMemberList->SetVisible(false);
        }
    }
    BindRoomList();
    m_pTitleText = BindTextBox(12, true);
    m_pStateText = BindTextBox(13, true);
    m_pStakeText = BindTextBox(14, true);
    m_pSeatsText = BindTextBox(15, true);
    m_pMemberNameText = BindTextBox(17, true);
    m_pMemberMoneyText = BindTextBox(18, true);
    for (int i = 0; i < 3; ++i) m_pTypeLabels[i] = BindTextBox(7 + i, false);
    m_pLockImage = BindImage(kLockImage);
    m_pChatFrame = BindBox(25);
    m_pPageText = BindTextBox(24, true);
    for (int i = 0; i < 5; ++i) {
        m_pMemberButtons[i] = BindButton(26 + i);
        m_pMemberChatButtons[i] = BindButton(31 + i);
        // The chat buttons start hidden.
        if (newLayout && m_pMemberChatButtons[i]) m_pMemberChatButtons[i]->SetVisible(false);
    }
    // The make-room window gets the same room type, which it later uses to find this lobby again
    // when it closes.
    m_pMakeRoom = std::make_unique<CUICardGameMakeRoomLowerRanking>(root, roomType);
    // Needs the chat frame bound above.
    if (newLayout) CreateRoomChat();
}

// Ends at 35, as this lobby has no stake filter buttons.
bool CUICardGameLobbyLowerRanking::IsActionControl(int i) const {
    return (i >= 1 && i <= 6) || i == 10 || i == 11 || (i >= 20 && i <= 23) || (i >= 26 && i <= 35);
}

void CUICardGameLobbyLowerRanking::Click(int index) {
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
        case 16:
            ShowListedMember();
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
        default:
            // The button's offset is the member slot: 28 shows the member in slot 2, and 33 opens
            // the chat with that same slot.
            if (index >= 26 && index <= 30) ShowMember(index - 26);
            if (index >= 31 && index <= 35) OpenMemberChat(index - 31);
            break;
    }
}
