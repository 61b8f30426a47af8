/*
 * Lets the player set up a new room: title, password, number of players and stake. The shared base
 * class owns the input, the player boxes and the sending, while the two derived windows load a
 * layout and supply the stakes through SetupStakes, CheckStakeBox and ChosenStake. Show fills in a
 * random title and the stakes, clicks change m_MaxPlayers and m_StakeIndex, and SendMakeRoom
 * passes the result to the manager. A derived constructor must load its layout before it calls
 * BindCommonControls, which looks controls up by index.
 */
#include "windows/minigames/CUICardGameMakeRoom.h"

#include <cstring>

#include "core/ServiceHub.h"
#include "platform/win32/Crt.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/FontClass.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"
#include "windows/minigames/CCardGameManager.h"
#include "windows/minigames/CUICardGame.h"
#include "windows/minigames/CUICardGameLobby.h"

namespace {

constexpr const char* kMakeRoomClickSound = "MiniCardGame\\b_click_01.wav";

// Returns the first of five consecutive text ids, so types 1 and 3 use 19201 to 19205. Zero means
// the type has no default titles.
int32_t MakeRoomFirstTitle(int32_t roomType) {
    switch (roomType) {
        case 1:
        case 3:
            return 19201;
        case 4:
        case 6:
            return 19206;
        case 7:
        case 9:
            return 19211;
        default:
            return 0;
    }
}

// Gives an empty string when the box or its edit control does not exist. The last byte is forced
// to zero and the length is cut at limit, which counts bytes, not characters.
std::string MakeRoomEditText(const CUIControlEditBox* edit, size_t limit) {
    if (!edit || !edit->GetEditControl()) return {};
    char buffer[1024] = {};
    edit->GetText(buffer);
    buffer[sizeof buffer - 1] = '\0';
    return std::string(buffer, strnlen(buffer, limit));
}

void MakeRoomSetEditText(CUIControlEditBox* edit, const std::string& text) {
    if (EditControlClass* input = edit ? edit->GetEditControl() : nullptr) input->SetText(text);
}

void MakeRoomCheck(CUIControlCheckBox* box, bool on) {
    if (box) box->SetChecked(on);
}

}  // namespace

CUICardGameMakeRoom::CUICardGameMakeRoom(CUICardGame* root, int32_t roomType)
    : CUIBase(253), m_pRoot(root), m_RoomType(roomType) {
    // For a type without titles the list stays empty, and PickDefaultTitle then leaves the title
    // alone.
    if (const int32_t first = MakeRoomFirstTitle(roomType))
        for (int i = 0; i < 5; ++i) m_DefaultTitles.emplace_back(GameText(first + i));
}

void CUICardGameMakeRoom::BindCommonControls() {
    m_pTitleEdit = dynamic_cast<CUIControlEditBox*>(GetControl(4));
    if (m_pTitleEdit) {
        // The edit control takes its place and size from the layout box, so the layout must
        // already be loaded.
        m_pTitleEdit->CreateEditControl(2, m_pTitleEdit->m_X, m_pTitleEdit->m_Y, m_pTitleEdit->m_Width,
                                        m_pTitleEdit->m_Height, kTitleLimit);
        // Kept apart from the box because SendMakeRoom clears and focuses the input itself.
        m_pTitleInput = m_pTitleEdit->GetEditControl();
        if (m_pTitleInput) m_pTitleInput->SetText("");
    }
    m_pPasswordEdit = dynamic_cast<CUIControlEditBox*>(GetControl(5));
    if (m_pPasswordEdit) {
        m_pPasswordEdit->CreateEditControl(2, m_pPasswordEdit->m_X, m_pPasswordEdit->m_Y,
                                           m_pPasswordEdit->m_Width, m_pPasswordEdit->m_Height,
                                           kPasswordLimit);
        MakeRoomSetEditText(m_pPasswordEdit, "");
    }
    // Ordered by player count: entry 0 is the box for two players, control 12, followed by 6, 7
    // and 8 for three, four and five.
    static const int kPlayerControls[4] = {12, 6, 7, 8};
    for (int i = 0; i < 4; ++i) {
        m_pPlayerBoxes[i] = dynamic_cast<CUIControlCheckBox*>(GetControl(kPlayerControls[i]));
        MakeRoomCheck(m_pPlayerBoxes[i], false);
    }
}

CUIControlTextBox* CUICardGameMakeRoom::BackText(int index) const {
    return dynamic_cast<CUIControlTextBox*>(GetBackControl(index));
}

void CUICardGameMakeRoom::SetTitleText(const std::string& text) {
    MakeRoomSetEditText(m_pTitleEdit, text);
}

void CUICardGameMakeRoom::SetPasswordText(const std::string& text) {
    MakeRoomSetEditText(m_pPasswordEdit, text);
}

std::string CUICardGameMakeRoom::TitleText() const {
    return MakeRoomEditText(m_pTitleEdit, kTitleLimit);
}

std::string CUICardGameMakeRoom::PasswordText() const {
    return MakeRoomEditText(m_pPasswordEdit, kPasswordLimit);
}

void CUICardGameMakeRoom::CenterOnScreen() {
    // Half the screen less half the window: a 300 wide window on a 1024 wide screen gets 512 - 150
    // = 362. The controls are arranged afterwards, once the new corner is known.
    m_X = g_UIScreenWidth / 2 - m_Width / 2;
    m_Y = g_UIScreenHeight / 2 - m_Height / 2;
    ArrangeControls();
}

void CUICardGameMakeRoom::PickDefaultTitle() {
    // The empty check also protects the modulo below from a division by zero.
    if (!m_pTitleEdit || m_DefaultTitles.empty()) return;
    const std::string& title =
        m_DefaultTitles[static_cast<size_t>(win32::CrtRand()) % m_DefaultTitles.size()];
    // Cuts the title to 63 bytes at most.
    SetTitleText(title.substr(0, 63));
}

void CUICardGameMakeRoom::Show() {
    m_Visible = 1;
    PickDefaultTitle();
    // Goes to the derived window, which also resets the players to 5 and the stake to the first
    // one when a manager exists.
    SetupStakes();
}

// Clears what was typed and checked, so the next Show does not start with an old password. The
// values set here for players and stake are replaced when SetupStakes completes.
void CUICardGameMakeRoom::Hide() {
    SetTitleText("");
    SetPasswordText("");
    for (CUIControlCheckBox* box : m_pPlayerBoxes) MakeRoomCheck(box, false);
    m_MaxPlayers = 3;
    m_StakeIndex = 0;
    m_Visible = 0;
}

void CUICardGameMakeRoom::SetMaxPlayers(int32_t players) {
    m_MaxPlayers = players;
    if (players < 2 || players > 5) return;
    // Checks one box and clears the other three, so the boxes act as a radio group. With 4 players
    // it is entry 2, control 7.
    for (int i = 0; i < 4; ++i) MakeRoomCheck(m_pPlayerBoxes[i], i == players - 2);
}

void CUICardGameMakeRoom::SelectStake(int32_t index) {
    m_StakeIndex = index;
    // The base class only keeps the index; the boxes belong to the derived window, whose number of
    // stakes differs.
    CheckStakeBox(index);
}

void CUICardGameMakeRoom::SendMakeRoom() {
    std::string title = TitleText();
    const FontClass* fonts = FontClass::GetInstance();
    // The word check gets a copy, so the title sent is the text as it was read.
    std::string checked = title;
    if (m_pTitleInput && fonts && fonts->IsCurseWord(checked)) {
        // A refused title is wiped and the input focused for another try; nothing is sent and the
        // window stays open.
        m_pTitleInput->ClearText();
        m_pTitleInput->SetFocus();
        return;
    }
    const std::string password = PasswordText();
    CCardGameManager* manager = m_pRoot ? m_pRoot->GetManager() : nullptr;
    // A room needs a title, while the password may be empty.
    if (title.empty() || !manager) return;
    manager->RequestMakeRoom(title, password, m_MaxPlayers, ChosenStake());
}

void CUICardGameMakeRoom::Click(int index) {
    switch (index) {
        case 1:
        case 3:
            Services().Sound().PlayInterfaceSound(kMakeRoomClickSound);
            // The lobby holds the flag that says this window is open, so closing goes through it
            // instead of calling Hide here.
            if (CUICardGameLobby* lobby = m_pRoot ? m_pRoot->GetLobby(m_RoomType) : nullptr)
                lobby->CloseMakeRoom();
            return;
        case 2:
            Services().Sound().PlayInterfaceSound(kMakeRoomClickSound);
            return SendMakeRoom();
        case 6:
        case 7:
        case 8:
            // Controls 6, 7 and 8 stand for 3, 4 and 5 players; two players is control 12, handled
            // below.
            return SetMaxPlayers(index - 3);
        case 9:
        case 10:
        case 11:
            return SelectStake(index - 9);
        case 12:
            return SetMaxPlayers(2);
        case 13:
            // The fourth stake sits at control 13, since 12 is already a player box.
            return SelectStake(3);
        default:
            return;
    }
}

bool CUICardGameMakeRoom::OnLButtonDown() {
    // The first control that takes the press ends the search, so a lower index wins where controls
    // overlap.
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* c = GetControl(i); c && c->OnLButtonDown()) return true;
    return false;
}

bool CUICardGameMakeRoom::OnLButtonUp() {
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* c = GetControl(i); c && c->OnLButtonUp()) {
            // The position in the control list is the click index, so the layout's order must
            // match the cases of Click.
            Click(i);
            return true;
        }
    return false;
}

bool CUICardGameMakeRoom::OnMouseMove() {
    // Unlike the button events, this does not stop at the first hit: each control is told, so that
    // one the mouse has left can notice it too.
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* c = GetControl(i)) c->OnMouseHover();
    return IsMouseOver();
}

void CUICardGameMakeRoom::Draw() {
    // Back controls are drawn first so that the active controls lie on top.
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
}

// High stakes.

CUICardGameMakeRoomHighRanking::CUICardGameMakeRoomHighRanking(CUICardGame* root, int32_t roomType)
    : CUICardGameMakeRoom(root, roomType) {
    const char* file = roomType == 3   ? "07_Card_Stand_2_h.ui"
                       : roomType == 6 ? "07_Card_Dog_2_h.ui"
                       : roomType == 9 ? "07_Card_20Dog_2_h.ui"
                                       : "";
    if (!*file) {
        m_Openable = 0;
        return;
    }
    if (!LoadCountedLayout(*this, file, kControls)) return;
    BindCommonControls();
    // Entry i is the box of stake i; 12 is left out because it is the box for two players.
    static const int kStakeControls[4] = {9, 10, 11, 13};
    for (int i = 0; i < 4; ++i) {
        m_pStakeBoxes[i] = dynamic_cast<CUIControlCheckBox*>(GetControl(kStakeControls[i]));
        MakeRoomCheck(m_pStakeBoxes[i], false);
    }
    // Back controls 43 to 50 form two groups of four: entries i and 4 + i both describe stake i.
    for (int i = 0; i < 8; ++i) {
        m_pStakeLabels[i] = BackText(43 + i);
        if (m_pStakeLabels[i]) m_pStakeLabels[i]->SetText("");
    }
}

void CUICardGameMakeRoomHighRanking::SetupStakes() {
    Services().Sound().PlayInterfaceSound("MiniCardGame\\made.wav");
    if (!m_pRoot || !m_pRoot->GetManager()) return;
    for (int i = 0; i < 4; ++i) {
        // The second label decides whether a tier is set up at all; the amount is stored together
        // with its text.
        if (!m_pStakeLabels[4 + i]) continue;
        m_pStakeLabels[4 + i]->SetText(GameText(19110 + i));
        if (m_pStakeLabels[i]) m_pStakeLabels[i]->SetText(GameText(19106 + i));
        m_Stakes[i] = kStakes[i];
    }
    SetMaxPlayers(5);
    SelectStake(0);
}

void CUICardGameMakeRoomHighRanking::CheckStakeBox(int32_t index) {
    for (int i = 0; i < 4; ++i) MakeRoomCheck(m_pStakeBoxes[i], i == index);
}

int32_t CUICardGameMakeRoomHighRanking::ChosenStake() const {
    // Every tier fits the request's 32-bit stake argument.
    return m_StakeIndex >= 0 && m_StakeIndex < 4 ? static_cast<int32_t>(m_Stakes[m_StakeIndex]) : 0;
}

// Lower stakes.

CUICardGameMakeRoomLowerRanking::CUICardGameMakeRoomLowerRanking(CUICardGame* root, int32_t roomType)
    : CUICardGameMakeRoom(root, roomType) {
    // Both types of a game share one file here; the amounts are told apart later, in SetupStakes.
    const char* file = roomType == 1 || roomType == 3   ? "07_Card_Stand_2.ui"
                       : roomType == 4 || roomType == 6 ? "07_Card_Dog_2.ui"
                       : roomType == 7 || roomType == 9 ? "07_Card_20Dog_2.ui"
                                                        : "";
    if (!*file) {
        m_Openable = 0;
        return;
    }
    if (!LoadCountedLayout(*this, file, kControls)) return;
    BindCommonControls();
    for (int i = 0; i < 3; ++i) {
        m_pStakeBoxes[i] = dynamic_cast<CUIControlCheckBox*>(GetControl(9 + i));
        MakeRoomCheck(m_pStakeBoxes[i], false);
        m_pStakeLabels[i] = BackText(40 + i);
        if (m_pStakeLabels[i]) m_pStakeLabels[i]->SetText("");
    }
}

void CUICardGameMakeRoomLowerRanking::SetupStakes() {
    Services().Sound().PlayInterfaceSound("MiniCardGame\\made.wav");
    if (!m_pRoot || !m_pRoot->GetManager()) return;
    static const int32_t kTiers[3][3] = {{100, 300, 500}, {500, 1000, 1500}, {1500, 2500, 5000}};
    // The type is read from the manager on each Show, not from this window's own m_RoomType, so
    // the amounts follow the manager's current type.
    const int32_t type = m_pRoot->GetManager()->m_RoomType;
    // Types 2, 5 and 8 take the middle row and 3, 6 and 9 the last; others fall to the first. Type
    // 6 thus offers 1500, 2500 and 5000.
    const int tier = type == 2 || type == 5 || type == 8 ? 1 : type == 3 || type == 6 || type == 9 ? 2 : 0;
    for (int i = 0; i < 3; ++i) {
        m_Stakes[i] = kTiers[tier][i];
        if (m_pStakeLabels[i]) m_pStakeLabels[i]->SetText(std::to_string(m_Stakes[i]));
    }
    SetMaxPlayers(5);
    // Comes after the amounts are stored, so the preselected index 0 already has its stake.
    SelectStake(0);
}

void CUICardGameMakeRoomLowerRanking::CheckStakeBox(int32_t index) {
    for (int i = 0; i < 3; ++i) MakeRoomCheck(m_pStakeBoxes[i], i == index);
}

int32_t CUICardGameMakeRoomLowerRanking::ChosenStake() const {
    // Yields 0 when the index matches none of the three stakes.
    return m_StakeIndex >= 0 && m_StakeIndex < 3 ? m_Stakes[m_StakeIndex] : 0;
}

void CUICardGameMakeRoomLowerRanking::Hide() {
    CUICardGameMakeRoom::Hide();
    // The base Hide resets the stake index but does not reach these boxes, which the derived class
    // holds.
    for (CUIControlCheckBox* box : m_pStakeBoxes) MakeRoomCheck(box, false);
}
