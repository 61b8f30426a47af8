/*
 * Drives a lobby screen: it lists one page of rooms, shows the details of the selected room and
 * leads on to joining, making a room or chatting with a member. Requests go out through the root
 * window's manager, and the results enter through OnRoomList and OnRoomInfo, which fill the
 * controls. The selected index refers to both the room records and the list rows, so the two must
 * keep the same order. The password prompt and the room-making window lie on top and take the
 * mouse while their flags are set. Layouts differ, so bound controls can be null and are tested
 * before use.
 */
#include "windows/minigames/CUICardGameLobby.h"

#include <cstdio>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlImage.h"
#include "ui/CUIControlItemListBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIListBoxItem2.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/UIScreen.h"
#include "windows/minigames/CCardGameManager.h"
#include "windows/minigames/CCardGameOneToOneChatMgr.h"
#include "windows/minigames/CUICardGame.h"
#include "windows/minigames/CUICardGameHelp.h"
#include "windows/minigames/CUICardGameMakeRoom.h"
#include "windows/minigames/CUICardGameRoomChat.h"

namespace {

// Both numbers are always passed; a format with a single %d leaves the second unused. Text beyond
// 63 characters is cut off.
std::string LobbyFormat(const char* format, int a, int b) {
    char text[64];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// Accepts null, so callers need not know whether the current layout has the box.
void LobbySetText(CUIControlTextBox* box, const std::string& text) {
    if (box) box->SetText(text);
}

void LobbyShowShortBox(int32_t textId, float lifetime) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    if (CUIMsgBox* box =
            boxes->ShowMessageBox(253, 9, HalixID2(), 0, 0, 0, 0, GameText(textId), false, false, lifetime))
        box->CenterOnScreen();
}

constexpr uint32_t kStakeTierFeature = 181;

// One row serves two lookups: StakeTier finds it by position, StakeKindOfStake by the stake
// amount. The two text ids are joined into one label.
struct StakeTierRow {
    int64_t stake;
    int32_t firstText;
    int32_t secondText;
    uint32_t colour;
};
// Stake kinds 4 to 7.
constexpr StakeTierRow kStakeTiers[4] = {
    {1000000, 19106, 19110, 0xFFFF00FF},
    {5000000, 19107, 19111, 0xFFFFC0A4},
    {10000000, 19108, 19112, 0xFFFFFF00},
    {20000000, 19109, 19113, 0xFF0000FF},
};

}  // namespace

bool CUICardGameLobby::StakeTier(int32_t stakeKind, std::string* label, uint32_t* colour) {
    if (stakeKind < 4 || stakeKind > 7) return false;
    // Kind 4 is row 0, so kind 6 selects row 2, the stake of 10000000 with texts 19108 and 19112.
    // For a kind outside 4 to 7 the outputs are left untouched.
    const StakeTierRow& tier = kStakeTiers[stakeKind - 4];
    *label = std::string(GameText(tier.firstText)) + " / " + GameText(tier.secondText);
    *colour = tier.colour;
    return true;
}

// The reverse of the table order: 5000000 is found at row 1 and gives kind 5. The amount must
// match exactly; anything else gives 0, which StakeTier refuses.
int32_t CUICardGameLobby::StakeKindOfStake(int64_t stake) {
    for (int i = 0; i < 4; ++i)
        if (kStakeTiers[i].stake == stake) return 4 + i;
    return 0;
}

// Tiers need feature 181 and screen state 3, 5 or 7. FillRoomList and OnRoomInfo both ask here, so
// that they agree on whether a row has a fourth cell.
bool CUICardGameLobby::ShowsStakeTiers() const {
    if (!CFeatureSwitch::Instance().IsEnabled(kStakeTierFeature) || !m_pRoot) return false;
    const int32_t state = m_pRoot->GetScreenState();
    return state == 3 || state == 5 || state == 7;
}

void CUICardGameLobby::AddTierCell(CUIListBoxItem2* row, int32_t stakeKind) {
    std::string label;
    uint32_t colour = 0;
    // A kind without a tier adds no cell, which leaves the row with three.
    if (row && StakeTier(stakeKind, &label, &colour)) row->AddCellEx(label.c_str(), colour, 3, 1);
}

CUICardGameLobby::CUICardGameLobby(CUICardGame* root)
    : CUIBase(253), m_pRoot(root), m_pPassword(std::make_unique<CUICardGamePass>(this)) {}

CUICardGameLobby::~CUICardGameLobby() = default;

void CUICardGameLobby::CreateRoomChat() {
    // The chat takes its rectangle from the frame control, so that control must be bound before
    // this is called.
    if (!m_pChatFrame) return;
    m_pRoomChat = std::make_unique<CUICardGameRoomChat>(CUIWindowMgr::GetInstance(), m_pChatFrame->m_X,
                                                        m_pChatFrame->m_Y, m_pChatFrame->m_Width,
                                                        m_pChatFrame->m_Height);
    m_pRoomChat->m_ChatKind = CUICardGameRoomChat::kRoomKind;
}

void CUICardGameLobby::DestroyRoomChat() {
    m_pRoomChat.reset();
}

bool CUICardGameLobby::OnLButtonDown() {
    // The comma expression discards the dialog's answer and returns true, so nothing beneath an
    // open prompt sees the press. The prompt comes before the room-making window, and that before
    // the chat.
    if (m_PasswordOpen && m_pPassword) return m_pPassword->OnLButtonDown(), true;
    if (m_MakeRoomOpen && m_pMakeRoom) return m_pMakeRoom->OnLButtonDown(), true;
    if (m_pRoomChat && m_pRoomChat->OnLButtonDown()) return true;
    // After a click the controls ignore presses until Update has counted off the delay. The
    // dialogs and the chat are handled above this test and are not held back.
    if (!m_ClickReady) return false;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* c = GetControl(i);
        if (IsActionControl(i) && c && c->OnLButtonDown()) return true;
    }
    // The older layout's member list: its rows answer a release only after a press, and a click on a
    // member shows that member.
    if (m_pMemberList && m_pMemberList->m_Visible && m_pMemberList->m_Enabled &&
        m_pMemberList->OnLButtonDown())
        return true;
    return false;
}

bool CUICardGameLobby::OnLButtonUp() {
    if (m_PasswordOpen && m_pPassword) return m_pPassword->OnLButtonUp(), true;
    if (m_MakeRoomOpen && m_pMakeRoom) return m_pMakeRoom->OnLButtonUp(), true;
    if (m_pRoomChat && m_pRoomChat->OnLButtonUp()) return true;
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* c = GetControl(i);
        if (!c || !c->OnLButtonUp()) continue;
        Services().Sound().PlayInterfaceSound("MiniCardGame\\b_click_01.wav");
        Click(i);
        // Starts the waiting time that Update measures and OnLButtonDown respects.
        m_ClickReady = 0;
        m_ClickTimer = 0.0f;
    }
    return false;
}

bool CUICardGameLobby::OnMouseMove() {
    if (m_PasswordOpen && m_pPassword) return m_pPassword->OnMouseMove(), true;
    if (m_MakeRoomOpen && m_pMakeRoom) return m_pMakeRoom->OnMouseMove(), true;
    if (m_pRoomChat && m_pRoomChat->OnMouseMove()) return true;
    for (CUIControlBase* c : m_Controls)
        if (c) c->OnMouseHover();
    return IsMouseOver();
}

bool CUICardGameLobby::OnMouseWheel(int delta) {
    return m_pRoomChat && m_pRoomChat->OnMouseWheel(delta);
}

CUIControlTextBox* CUICardGameLobby::BindTextBox(int index, bool clear) {
    // The cast gives null when the control is of another type, so a differing layout leaves the
    // pointer unset.
    auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(index));
    if (box && clear) box->SetText("");
    return box;
}

CUIControlImage* CUICardGameLobby::BindImage(int index) {
    return dynamic_cast<CUIControlImage*>(GetControl(index));
}

CUIControlButton* CUICardGameLobby::BindButton(int index) {
    return dynamic_cast<CUIControlButton*>(GetControl(index));
}

void CUICardGameLobby::BindRoomList() {
    m_pRoomList = dynamic_cast<CUIControlItemListBox*>(GetControl(6));
    if (!m_pRoomList) return;
    m_pRoomList->Arrange();
    // The rows have to stay in the order of m_Rooms, because the selected row is used directly as
    // an index into it.
    m_pRoomList->m_Sortable = 0;
    if (m_pRoomList->m_pScrollBar) m_pRoomList->m_pScrollBar->SetVisible(false);
}

CUIControlBase* CUICardGameLobby::BindBox(int index) {
    CUIControlBase* c = GetControl(index);
    return c && c->GetClassType() == kUIControlBox ? c : nullptr;
}

void CUICardGameLobby::ClearRoomInfo() {
    for (CUIControlTextBox* box :
         {m_pTitleText, m_pStateText, m_pStakeText, m_pSeatsText, m_pMemberNameText, m_pMemberMoneyText})
        LobbySetText(box, "");
    for (CUIControlButton* button : m_pMemberChatButtons)
        if (button) button->SetVisible(false);
    // The caption of a member button is its child 3, the same child that OnRoomInfo fills.
    for (CUIControlButton* button : m_pMemberButtons)
        if (button)
            if (auto* caption = dynamic_cast<CUIControlTextBox*>(button->GetChild(3))) caption->SetText("");
    if (m_pMemberList) m_pMemberList->Clear();
}

void CUICardGameLobby::ResetRoomList() {
    if (m_pRoomList) {
        m_pRoomList->SetSelectedIndex(-1);
        m_pRoomList->ClearRows();
    }
    // The selection goes together with the rows; a kept index would point at a different room once
    // the next page is loaded.
    m_Selected = -1;
    ClearRoomInfo();
}

void CUICardGameLobby::OnRoomList(int32_t page, int32_t pageCount, int32_t count,
                                  const CardGameRoomRecord* records) {
    ResetRoomList();
    m_Rooms.clear();
    m_Page = page;
    m_PageCount = pageCount;
    LobbySetText(m_pPageText, LobbyFormat("%d / %d", page, pageCount));
    // Entries past kMaxRooms are dropped, whatever the count says.
    for (int i = 0; i < count && i < kMaxRooms; ++i) {
        const CardGameRoomRecord& r = records[i];
        m_Rooms.push_back({r.roomNumber, r.locked != 0, r.players, r.maxPlayers, r.title, r.stakeKind});
    }
    // From here on DrawLockImages may draw; Hide takes the permission away again.
    m_ListValid = 1;
    FillRoomList();
}

void CUICardGameLobby::FillRoomList() {
    if (!m_pRoomList) return;
    // The cells of a row are number 0, title 1, seats 2 and, where tiers are shown, tier 3.
    // OnRoomInfo removes and adds cells by these positions.
    m_pRoomList->ClearRows();
    const bool tiers = ShowsStakeTiers();
    for (const CardGameRoomEntry& room : m_Rooms) {
        // The row's first cell is the room number, so the seats stay cell 2.
        CUIListBoxItem2* row =
            m_pRoomList->AddRowEx(LobbyFormat("%d", room.roomNumber, 0).c_str(), 0xFFFFFFFF, 3, 1);
        if (!row) continue;
        row->AddCellEx(room.title.c_str(), 0xFFFFFFFF, 3, 1);
        row->AddCellEx(LobbyFormat("%d/%d", room.players, room.maxPlayers).c_str(), 0xFFFFFFFF, 3, 1);
        if (tiers) AddTierCell(row, room.stakeKind);
    }
}

void CUICardGameLobby::SelectRoom() {
    // The old details are cleared before the request goes out, so they are not shown beside the
    // newly selected room while its own are awaited.
    ClearRoomInfo();
    m_Selected = m_pRoomList ? m_pRoomList->GetSelectedIndex() : -1;
    CCardGameManager* manager = m_pRoot ? m_pRoot->GetManager() : nullptr;
    if (ValidSelection() && manager) manager->RequestRoomInfo(m_Rooms[m_Selected].roomNumber);
}

void CUICardGameLobby::OnRoomInfo(const CardGameRoomInfo& info) {
    // Details that arrive after the selection was reset, for instance by a new page, have no row
    // to belong to and are dropped.
    if (!ValidSelection()) return;
    m_RoomInfo = info;
    CardGameRoomEntry& room = m_Rooms[m_Selected];
    LobbySetText(m_pTitleText, room.title);
    // Text 19104 stands for a room with a free seat and 19105 for a full one: 3 members of 5 give
    // the first, 5 of 5 the second.
    LobbySetText(m_pStateText, GameText(info.memberCount < room.maxPlayers ? 19104 : 19105));
    char stake[32];
    std::snprintf(stake, sizeof stake, "%lld", static_cast<long long>(info.stake));
    LobbySetText(m_pStakeText, stake);
    const std::string seats = LobbyFormat("%d/%d ", info.memberCount, room.maxPlayers);
    LobbySetText(m_pSeatsText, seats);
    // The stored record follows the fresh count, so a later FillRoomList does not bring back the
    // old number.
    room.players = info.memberCount;
    if (m_pRoomList)
        if (CUIListBoxItem2* row = m_pRoomList->GetItem(m_Selected)) {
            const bool tiers = ShowsStakeTiers();
            // New cells are added after the existing ones, so the tier is taken off before the
            // seats and both are added again in order. Removing cell 2 alone would put the seats
            // behind the tier. The tier is worked out from the stake amount here: 5000000 gives
            // kind 5.
            if (tiers) row->RemoveCell(3);
            row->RemoveCell(2);
            row->AddCellEx(seats.c_str(), 0xFFFFFFFF, 3, 1);
            if (tiers) AddTierCell(row, StakeKindOfStake(info.stake));
        }
    if (m_pMemberList) {
        m_pMemberList->Clear();
        for (const CardGameRoomMember& member : info.members) {
            if (member.key.IsEmpty()) continue;
            char line[64];
            std::snprintf(line, sizeof line, "[%u]%s", member.key.playerNumber, member.name.c_str());
            m_pMemberList->AddText(line, 13, 1, 15, 0, 0, 0);
        }
    }
    // The member buttons of the newer layouts: a caption and a chat button beside each present member.
    for (int slot = 0; slot < 5; ++slot) {
        const CardGameRoomMember& member = info.members[slot];
        const bool present = !member.key.IsEmpty();
        auto* caption = m_pMemberButtons[slot]
                            ? dynamic_cast<CUIControlTextBox*>(m_pMemberButtons[slot]->GetChild(3))
                            : nullptr;
        if (caption) {
            // The zeroed buffer gives an absent member an empty caption, which also wipes the name
            // of whoever held the slot before.
            char line[64] = {};
            if (present)
                std::snprintf(line, sizeof line, "[%u]%s", member.key.playerNumber, member.name.c_str());
            caption->SetText(line);
        }
        if (m_pMemberChatButtons[slot]) m_pMemberChatButtons[slot]->SetVisible(present);
    }
}

void CUICardGameLobby::JoinSelectedRoom() {
    CCardGameManager* manager = m_pRoot ? m_pRoot->GetManager() : nullptr;
    if (!ValidSelection()) {
        // Two messages tell the cases apart: 19075 when the page has no rooms, 19076 when there
        // are rooms but none is selected.
        LobbyShowShortBox(m_Rooms.empty() ? 19075 : 19076, 1.0f);
        return;
    }
    // A locked room only opens the prompt here. The request follows from JoinWithPassword, which
    // uses m_Selected again, so the selection has to last until then. An unlocked room is joined
    // at once with an empty password.
    if (m_Rooms[m_Selected].locked) {
        if (!m_pPassword) return;
        m_PasswordOpen = 1;
        m_pPassword->m_X = g_UIScreenWidth / 2 - m_pPassword->m_Width / 2;
        m_pPassword->m_Y = g_UIScreenHeight / 2 - m_pPassword->m_Height / 2;
        m_pPassword->ArrangeControls();
        m_pPassword->Show();
        return;
    }
    if (manager) manager->RequestJoinRoom(m_Rooms[m_Selected].roomNumber, "");
}

void CUICardGameLobby::BackToChannel() {
    if (CCardGameManager* manager = m_pRoot ? m_pRoot->GetManager() : nullptr) {
        manager->RequestLeaveLobby();
        // The channel blanks its money text whenever it is hidden, so the balance is requested
        // along with leaving.
        manager->RequestMoney();
    }
}

void CUICardGameLobby::QuickJoin() {
    if (CCardGameManager* manager = m_pRoot ? m_pRoot->GetManager() : nullptr) manager->RequestQuickJoin();
}

void CUICardGameLobby::OpenMakeRoom() {
    if (!m_pMakeRoom) return;
    m_MakeRoomOpen = 1;
    m_pMakeRoom->CenterOnScreen();
    m_pMakeRoom->Show();
}

void CUICardGameLobby::CloseMakeRoom() {
    m_MakeRoomOpen = 0;
    if (m_pMakeRoom) m_pMakeRoom->Hide();
}

void CUICardGameLobby::JoinWithPassword() {
    m_PasswordOpen = 0;
    if (m_pPassword) m_pPassword->Hide();
    CCardGameManager* manager = m_pRoot ? m_pRoot->GetManager() : nullptr;
    // The selection is tested again because a new room list may have reset it while the prompt was
    // open.
    if (ValidSelection() && manager && m_pPassword)
        manager->RequestJoinRoom(m_Rooms[m_Selected].roomNumber, m_pPassword->GetPassword());
}

void CUICardGameLobby::ClosePassword() {
    m_PasswordOpen = 0;
    if (m_pPassword) m_pPassword->Hide();
}

void CUICardGameLobby::OpenHelp() {
    if (m_pRoot) m_pRoot->OpenHelp();
}

void CUICardGameLobby::RefreshPage() {
    ClearRoomInfo();
    if (CCardGameManager* manager = m_pRoot ? m_pRoot->GetManager() : nullptr)
        manager->RequestRoomList(m_Page, m_StakeFilter);
}

void CUICardGameLobby::FirstPage() {
    // Pages count from 1, so on page 1 neither this nor PrevPage sends anything. The current stake
    // filter goes with every page request.
    if (m_Page >= 2 && m_pRoot) m_pRoot->GetManager()->RequestRoomList(1, m_StakeFilter);
}

void CUICardGameLobby::PrevPage() {
    if (m_Page >= 2 && m_pRoot) m_pRoot->GetManager()->RequestRoomList(m_Page - 1, m_StakeFilter);
}

void CUICardGameLobby::NextPage() {
    // On the last page, such as 3 of 3, there is nothing further to ask for.
    if (m_Page < m_PageCount && m_pRoot) m_pRoot->GetManager()->RequestRoomList(m_Page + 1, m_StakeFilter);
}

void CUICardGameLobby::LastPage() {
    if (m_Page < m_PageCount && m_pRoot) m_pRoot->GetManager()->RequestRoomList(m_PageCount, m_StakeFilter);
}

void CUICardGameLobby::ShowMember(int32_t slot) {
    // An empty name marks an unused slot; the name and money already shown then stay as they are.
    if (slot < 0 || slot >= 5 || m_RoomInfo.members[slot].name.empty()) return;
    LobbySetText(m_pMemberNameText, m_RoomInfo.members[slot].name);
    std::string money;
    FontClass::FormatMoney(money, m_RoomInfo.members[slot].money);
    LobbySetText(m_pMemberMoneyText, money);
}

void CUICardGameLobby::ShowListedMember() {
    if (!m_pMemberList) return;
    // A negative index, as for no selection, is turned away by the range check in ShowMember.
    ShowMember(m_pMemberList->GetSelectedIndex());
}

void CUICardGameLobby::ShowTypeLabel() {
    const int32_t type = m_pRoot && m_pRoot->GetManager() ? m_pRoot->GetManager()->m_RoomType : 0;
    // Room types run in groups of three, one label per place in the group: type 4 gives (4 - 1) %
    // 3 = 0 and type 9 gives 2. Outside 1 to 9 the result is -1, which matches no label and hides
    // all three.
    const int shown = type >= 1 && type <= 9 ? (type - 1) % 3 : -1;
    for (int i = 0; i < 3; ++i)
        if (m_pTypeLabels[i]) m_pTypeLabels[i]->SetVisible(i == shown);
}

void CUICardGameLobby::Update(float seconds) {
    if (!m_ClickReady) {
        m_ClickTimer += seconds;
        // The wait ends on the first update that reaches the delay: with a delay of 0.5 and steps
        // of 0.2 that is the third, at 0.6.
        if (m_ClickTimer >= m_ClickDelay) m_ClickReady = 1;
    }
    if (m_PasswordOpen && m_pPassword) m_pPassword->Update(seconds);
    if (m_MakeRoomOpen && m_pMakeRoom) m_pMakeRoom->Update(seconds);
    if (m_pRoomChat) m_pRoomChat->Update(seconds);
}

void CUICardGameLobby::Draw() {
    for (CUIControlBase* c : m_BackControls) DrawControl(c);
    for (int i = 0; i < GetControlCount(); ++i)
        if (i != kLockImage) DrawControl(GetControl(i));
    DrawLockImages();
    const bool password = m_PasswordOpen && m_pPassword;
    const bool makeRoom = m_MakeRoomOpen && m_pMakeRoom;
    if (password) m_pPassword->Draw();
    if (makeRoom) m_pMakeRoom->Draw();
    // The chat is not drawn beneath an open dialog, though Update still runs it.
    if (!password && !makeRoom && m_pRoomChat) m_pRoomChat->Draw();
}

void CUICardGameLobby::DrawLockImages() {
    if (!m_ListValid || !m_pRoomList || !m_pLockImage) return;
    // This nested child supplies the column: the lock goes at its right edge, starting 10 below
    // its top.
    CUIControlBase* cellBox = m_pRoomList->GetChild(3);
    CUIControlBase* cell = cellBox ? cellBox->GetChild(2) : nullptr;
    if (!cell) return;
    int y = cell->m_Y + 10;
    const int rows = m_pRoomList->GetVisibleRowCount();
    for (int i = m_pRoomList->m_TopRow;
         i < m_pRoomList->m_TopRow + rows && i < static_cast<int>(m_Rooms.size()); ++i) {
        if (i < 0) continue;
        m_pLockImage->SetPosition(cell->m_X + cell->m_Width, y);
        if (m_Rooms[i].locked) m_pLockImage->Draw();
        // The step is taken for unlocked rooms too, or the later locks would slide up. With a row
        // height of 20 and a gap of 2, the third visible row lies 44 below the first.
        y += m_pRoomList->m_RowHeight + m_pRoomList->m_RowGap;
    }
}

void CUICardGameLobby::Show() {
    CUIBase::Show();
    ShowTypeLabel();
    if (m_pRoomChat) m_pRoomChat->TakeInput();
    // Drops the member details of the previous visit, which ShowMember and OpenMemberChat would
    // otherwise still use.
    m_RoomInfo.Clear();
}

void CUICardGameLobby::Hide() {
    // The next visit starts at page 1 of 1 with no rooms, so NextPage and LastPage stay silent
    // until a list has arrived.
    m_PageCount = 1;
    m_Page = 1;
    m_Selected = -1;
    CloseMakeRoom();
    ClosePassword();
    m_Rooms.clear();
    m_ListValid = 0;
    if (m_pRoomChat) {
        m_pRoomChat->Clear();
        // Gives back the input that Show took for the chat.
        m_pRoomChat->ReleaseInput();
    }
    CUIBase::Hide();
}

void CUICardGameLobby::SetPosition(int, int) {
    m_X = g_UIScreenWidth / 2 - m_Width / 2;
    m_Y = g_UIScreenHeight / 2 - m_Height / 2;
    ArrangeControls();
    // The chat is a separate window that does not move with the controls, so it copies the frame's
    // rectangle after ArrangeControls has placed it.
    if (m_pRoomChat && m_pChatFrame)
        m_pRoomChat->SetRect(m_pChatFrame->m_X, m_pChatFrame->m_Y, m_pChatFrame->m_Width,
                             m_pChatFrame->m_Height);
}

void CUICardGameLobby::OpenMemberChat(int32_t slot) {
    if (slot < 0 || slot >= 5) return;
    const CardGameRoomMember& member = m_RoomInfo.members[slot];
    CCardGameOneToOneChatMgr* chats = m_pRoot ? m_pRoot->GetChatManager() : nullptr;
    // A character id of 0 means the slot has nobody to talk to, and the chat manager is null while
    // its feature is off.
    if (member.key.characterId == 0 || !chats) return;
    // Five conversations are the limit: with four open a fifth may start, with five open only
    // message 19098 appears.
    if (chats->WindowCount() > 4) {
        LobbyShowShortBox(19098, 1.5f);
        return;
    }
    chats->OpenConversation(member.key.characterId, member.key.playerNumber, member.name);
}
