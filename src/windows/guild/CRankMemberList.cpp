/*
 * Drives a page of two guild member lists and a separate paper window with five text lines. The
 * manager owns both lists, points m_pCurrent at the one on show and passes mouse input, updates
 * and drawing to it. Showing a list sends a request; the rows come from FillList, which reads the
 * records GuildDataManager holds at that moment. A click runs from the manager through the list's
 * OnLButtonUp to OnControlClicked, which sends a request, opens another page of the owning window
 * or swaps the lists. Fills and grade changes reach a list even while it is hidden.
 */
#include "windows/guild/CRankMemberList.h"

#include <algorithm>
#include <cstdio>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "net/CDisposer.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CPartyData.h"
#include "windows/chat/CUIOneToOneChatMgr.h"
#include "windows/guild/CGuildWindowMgr.h"

namespace {

constexpr uint32_t kRankListSwitch = 16;
constexpr uint16_t kRlOwnListRequest = 0x1C26, kRlMasterListRequest = 0x1C17, kRlOtherListRequest = 0x1C1D;
// Row values handed to the list box, chosen by the member's online flag.
constexpr int kRlOnlineRow = 13, kRlOfflineRow = 35;
// Message numbers for ShowResultMessage when the grade comparison in OnControlClicked turns down a
// raise or a lower.
constexpr uint32_t kRlRaiseRefused = 58, kRlLowerRefused = 59;
// First of kRlPaperLines consecutive text ids, so the paper uses 9100 to 9104.
constexpr int32_t kRlFirstPaperText = 9100;
constexpr int kRlPaperLines = 5;

void RankListClick() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

void RankListSend(uint16_t id, const void* body) {
    if (CDisposer* disposer = CDisposer::GetInstance()) disposer->SendProtocol(id, body);
}

bool RankListMouse(int& x, int& y) {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input) return false;
    x = input->GetMouseX();
    y = input->GetMouseY();
    return true;
}

// The guild id equals the character id of its master, so comparing it with the player's own id is
// enough. The test for zero keeps two unset ids from counting as a match.
bool RankListIsMaster() {
    const uint32_t own = CPlayer::GetLocalPlayerId();
    return own != 0 && static_cast<uint32_t>(GuildDataManager::Instance().GetGuildId()) == own;
}

bool RankListSwitchOn() {
    return CFeatureSwitch::Instance().IsEnabled(kRankListSwitch);
}

void RankListEnable(CUIBase& window, int control, bool enabled) {
    if (CUIControlBase* c = window.GetControl(control)) c->SetEnable(enabled);
}

// Gives null when the control is absent or is not a check box, so callers test the result before
// using it.
CUIControlCheckBox* RankListCheck(const CUIBase& window) {
    return dynamic_cast<CUIControlCheckBox*>(window.GetControl(CRankMemberListBase::kOffline));
}

std::string GradeText(int32_t grade) {
    return GuildDataManager::Instance().HasGuild() ? GuildDataManager::GetGuildGradeName(grade) : "";
}

// Background controls go first so that the others lie on top of them; within the second loop a
// higher index is drawn later.
void RankListDrawControls(CUIBase& window) {
    for (CUIControlBase* control : window.m_BackControls) window.DrawControl(control);
    for (int i = 0; i < window.GetControlCount(); ++i) window.DrawControl(window.GetControl(i));
}

}  // namespace

// ---- Lists ----

CRankMemberListBase::CRankMemberListBase(int32_t id, CRankMemberListMgr* owner, const char* layout,
                                         bool ownList)
    : CUIBase(id, 0, 0, 0, 0), m_pOwner(owner), m_OwnList(ownList) {
    // A failed load ends the setup here, which is why later methods test their control lookups for
    // null.
    if (!LoadCountedLayout(*this, layout, kControlCount)) return;
    // Starts ticked, so FillList includes offline members until the player or Show unticks it.
    if (CUIControlCheckBox* check = RankListCheck(*this)) check->SetChecked(true);
    // With the switch off the offline box is locked in its ticked state, and the own list also
    // starts with controls 18 and 19 disabled.
    if (!RankListSwitchOn()) {
        RankListEnable(*this, kOffline, false);
        if (m_OwnList) {
            RankListEnable(*this, 18, false);
            RankListEnable(*this, 19, false);
        }
    }
}

// The reference leads into the store itself, so a pointer to one of its records must not be kept
// once the store may have changed its list.
const std::vector<GuildRankMemberRecord>& CRankMemberListBase::StoreList() const {
    const GuildDataManager& guilds = GuildDataManager::Instance();
    return m_OwnList ? guilds.GetRankMembersA() : guilds.GetRankMembersB();
}

CUIControlListBox* CRankMemberListBase::GetListBox() const {
    return dynamic_cast<CUIControlListBox*>(GetControl(kList));
}

// Resetting the selection to -1 makes GetSelectedMember return null until the player picks a row
// again, so an old row number cannot point at a different member after a refill.
void CRankMemberListBase::ClearRows() {
    if (CUIControlListBox* list = GetListBox()) {
        list->Clear();
        list->SetSelectedIndex(-1);
        list->SetTopRow(0);
    }
}

// Rebuilds the rows from the store without asking the server. Selection and scroll position are
// lost because ClearRows runs first. The two counters are copied here, so the figures Draw prints
// change with a refill and not in between.
void CRankMemberListBase::FillList() {
    CUIControlListBox* list = GetListBox();
    if (!list) return;
    ClearRows();
    // Each column copies the width of its header control: column 0 reads control 13, column 1
    // control 14. A missing header leaves the column's width as it was.
    for (int column = 0; column < CUIControlListBox::kColumns; ++column)
        if (const CUIControlBase* header = GetControl(13 + column))
            list->SetColumnWidth(column, header->m_Width);
    const GuildDataManager& guilds = GuildDataManager::Instance();
    if (m_OwnList) {
        m_FirstCounter = guilds.GetListACounter();
        m_SecondCounter = guilds.GetRankedMemberCount();
    } else {
        m_FirstCounter = guilds.GetListBCounter(0);
        m_SecondCounter = guilds.GetListBCounter(1);
    }
    const CUIControlCheckBox* check = RankListCheck(*this);
    // A missing box counts as unticked, which lists online members only.
    const bool offline = check && check->IsChecked();
    CPlayer* local = CPlayer::GetLocalPlayer();
    const uint32_t own = CPlayer::GetLocalPlayerId();
    CTextTable* texts = g_pTextTable;
    for (const GuildRankMemberRecord& m : StoreList()) {
        // This stands before the offline filter so that the player's own grade is updated even if
        // their record gets no row. OnControlClicked compares other members against that grade.
        if (own != 0 && m.key.m_ID == own && local) local->SetGuildGrade(m.grade);
        if (!m.online && !offline) continue;
        const char* classText = texts ? texts->GetClassText(m.key.m_Type) : nullptr;
        const std::string level = std::to_string(m.level), rank = std::to_string(m.rank);
        const std::string grade = GradeText(m.grade);
        list->AppendTextWithLinks(m.name.c_str(), classText ? classText : "", level.c_str(), rank.c_str(),
                                  grade.c_str(), m.online ? kRlOnlineRow : kRlOfflineRow, 1);
        // The row just appended is the last one, hence count minus one: the first member goes to
        // row 0. The id stored here is what ties a row back to its record.
        list->SetRowData(list->GetRowCount() - 1, m.key.m_ID);
    }
    list->Arrange();
}

// The store is changed first, with true as first argument for list B, and a refusal there leaves
// the rows alone. Just the grade text of the matching row is rewritten, so selection and scrolling
// survive, unlike with FillList. A member hidden by the offline filter has no row, and the loop
// then ends without a match.
void CRankMemberListBase::SetMemberGrade(uint32_t characterId, int32_t grade) {
    GuildDataManager& guilds = GuildDataManager::Instance();
    if (!guilds.SetRankMemberGrade(!m_OwnList, characterId, grade)) return;
    CUIControlListBox* list = GetListBox();
    if (!list) return;
    for (int row = 0; row < list->GetRowCount(); ++row) {
        if (list->GetRowData(row) != characterId) continue;
        if (CUIListBoxItem* item = list->GetRow(row)) item->m_Column[3] = GradeText(grade);
        break;
    }
}

// Goes from the selected row to its stored id and from there to the record. The result is null
// with no selection, or when the store no longer holds that id. The pointer leads into the store's
// list, so use it at once.
const GuildRankMemberRecord* CRankMemberListBase::GetSelectedMember() const {
    const CUIControlListBox* list = GetListBox();
    if (!list) return nullptr;
    const int row = list->GetSelectedIndex();
    if (row < 0 || row >= list->GetRowCount()) return nullptr;
    const uint32_t id = list->GetRowData(row);
    for (const GuildRankMemberRecord& m : StoreList())
        if (m.key.m_ID == id) return &m;
    return nullptr;
}

void CRankMemberListBase::SetPageButton() {
    RankListEnable(*this, 4, GuildDataManager::Instance().HasGuild());
}

// The master request needs both the switch and the master's own id; otherwise the own list asks
// with the ordinary one. The rows stay as they are until FillList or ClearRows is called.
void CRankMemberListBase::SendRefresh() const {
    if (!m_OwnList)
        RankListSend(kRlOtherListRequest, nullptr);
    else
        RankListSend(RankListSwitchOn() && RankListIsMaster() ? kRlMasterListRequest : kRlOwnListRequest,
                     nullptr);
}

bool CRankMemberListBase::OnLButtonDown() {
    // A negative result means no control took the press. Index 0 is the title, which starts a drag
    // and records the grab offset that OnMouseMove subtracts.
    const int pressed = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (pressed == 0) {
        m_Dragging = true;
        GrabWindow(*this, m_GrabX, m_GrabY);
    }
    return pressed >= 0;
}

bool CRankMemberListBase::OnLButtonUp() {
    // The drag ends before anything else, so a release that hits no control stops it too.
    m_Dragging = false;
    const int clicked = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (clicked < 0) return false;
    return OnControlClicked(clicked);
}

bool CRankMemberListBase::OnControlClicked(int control) {
    // Title, guild name, counts, list and column headers take the click without sound or action.
    if (control == 0 || control == 2 || control == 10 || control == kList || (control >= 13 && control <= 17))
        return true;
    if (control != 18) RankListClick();
    // May be null, as may the window below; the cases that need them test for it themselves.
    const GuildRankMemberRecord* member = GetSelectedMember();
    CGuildWindowMgr2* window = m_pOwner ? m_pOwner->GetOwner() : nullptr;
    switch (control) {
        case 1:
            if (window && window->GetOwner()) window->GetOwner()->CloseWindowById(window->GetId());
            break;
        case 3:
            if (window) window->ShowPage(CGuildWindowMgr2::kFormationPage);
            break;
        case 4:
            if (window) window->ShowPage(CGuildWindowMgr2::kGuildManagerPage);
            break;
        case 12:
            if (window) window->ShowPage(CGuildWindowMgr2::kHelpPage);
            break;
        case 5: {
            CUIOneToOneChatMgr* chats = CUIOneToOneChatMgr::Find();
            if (!chats || !member) return false;
            chats->OpenConversation(0, member->name.c_str());
            break;
        }
        case 6:
            // On the other list this button takes the click but invites nobody.
            if (!m_OwnList) break;
            if (!member) return false;
            CPartyData::Instance().InviteByName(member->key.m_ID, member->name.c_str());
            break;
        case 7:
            SendRefresh();
            break;
        case 8:
        case 9: {
            if (!member) break;
            CPlayer* local = CPlayer::GetLocalPlayer();
            const int32_t ownGrade = local ? local->GetGuildGrade() : 0;
            // Raising and lowering share one rule: the member's grade number must be below the
            // player's own. With own grade 3, a member of grade 2 is sent to the server, while one
            // of grade 3 brings up message 58 or 59. Without a local player the own grade counts
            // as 0.
            if (member->grade < ownGrade) {
                const uint32_t id = member->key.m_ID;
                RankListSend(control == 8 ? kRaiseRequest : kLowerRequest, &id);
            } else {
                GuildDataManager::Instance().ShowResultMessage(control == 8 ? kRlRaiseRefused
                                                                            : kRlLowerRefused);
            }
            break;
        }
        case 18:
            // The id and name go to the window by way of ConfirmMemberAction; this method sends
            // nothing itself.
            if (m_OwnList && member && window) window->ConfirmMemberAction(member->key.m_ID, member->name);
            break;
        case 19:
            // Swaps to the opposite list, 125 to 126 or back. ShowList hides this list while its
            // click is still being handled, which works because the manager keeps both objects
            // alive.
            if (m_pOwner)
                m_pOwner->ShowList(m_OwnList ? COtherRankMemberList_2::kWindowId
                                             : CRankMemberList_2::kWindowId);
            break;
        case 20:
            // Applies the offline box to the records already held, so no request is needed.
            FillList();
            break;
        default:
            break;
    }
    return true;
}

bool CRankMemberListBase::OnMouseMove() {
    const CUIControlBase* title = GetControl(0);
    int x = 0, y = 0;
    // The drag moves the whole guild window through the manager, not this list alone. With the
    // mouse at x 300 and a grab offset of 20, the new x is 280.
    if (m_Dragging && title && title->m_Pressed && m_pOwner && RankListMouse(x, y))
        m_pOwner->MoveOwner(x - m_GrabX, y - m_GrabY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

bool CRankMemberListBase::OnMouseWheel(int delta) {
    CUIControlListBox* list = GetListBox();
    return list && list->OnMouseWheel(delta);
}

void CRankMemberListBase::Draw() {
    if (!m_Visible) return;
    SetControlText(*this, 2, GuildDataManager::Instance().GetGuildName());
    char counts[32];
    // The second counter is printed first: counters of 40 and 12 give "12 / 40". Two 32-bit
    // numbers take at most 11 characters each, so with the separator and the end mark 26 of the 32
    // bytes are used.
    std::snprintf(counts, sizeof counts, "%d / %d", m_SecondCounter, m_FirstCounter);
    SetControlText(*this, 10, counts);
    RankListDrawControls(*this);
}

void CRankMemberListBase::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

CRankMemberList_2::CRankMemberList_2(CRankMemberListMgr* owner)
    : CRankMemberListBase(kWindowId, owner, "GuildMember_Z.ui", true) {}

// A master with a guild and the switch on gets the master request and keeps the controls as they
// stand. In other cases the ordinary request goes out and the controls are adjusted to the
// player's position.
void CRankMemberList_2::Show() {
    const bool master = RankListIsMaster();
    const bool hasGuild = GuildDataManager::Instance().HasGuild();
    if (RankListSwitchOn() && master && hasGuild) {
        RankListSend(kRlMasterListRequest, nullptr);
        SetPageButton();
        CUIBase::Show();
        return;
    }
    RankListSend(kRlOwnListRequest, nullptr);
    SetPageButton();
    CUIBase::Show();
    // Unticking the box as well as disabling it makes the next FillList list online members only
    // for anyone but the master.
    if (!master) {
        RankListEnable(*this, kOffline, false);
        if (CUIControlCheckBox* check = RankListCheck(*this)) check->SetChecked(false);
    }
    // Control 19 leads to the other list, whose Show does nothing for a player who is not the
    // master.
    RankListEnable(*this, 19, hasGuild && master);
}

COtherRankMemberList_2::COtherRankMemberList_2(CRankMemberListMgr* owner)
    : CRankMemberListBase(kWindowId, owner, "GuildMember_2_Z.ui", false) {}

void COtherRankMemberList_2::Show() {
    // Anyone but the master gets neither the request nor a visible list.
    if (!RankListIsMaster()) return;
    RankListSend(kRlOtherListRequest, nullptr);
    SetPageButton();
    CUIBase::Show();
}

// ---- Manager ----

CRankMemberListMgr::CRankMemberListMgr(CGuildWindowMgr2* owner)
    : CUIBase(kWindowId, 0, 0, 0, 0), m_pOwner(owner) {
    m_pOwn = std::make_unique<CRankMemberList_2>(this);
    m_pOther = std::make_unique<COtherRankMemberList_2>(this);
    // A borrowed pointer to one of the two lists owned above; it must never be deleted.
    m_pCurrent = m_pOwn.get();
}

CRankMemberListMgr::~CRankMemberListMgr() {
    m_pCurrent = nullptr;
}

// Hides the old list before showing the new one. An id that matches neither list leaves m_pCurrent
// null, and the forwarding methods below then do nothing or return false. The cast gives the
// conditional a common base type, since the two list classes do not convert to each other.
void CRankMemberListMgr::ShowList(int32_t listId) {
    if (m_pCurrent) m_pCurrent->Hide();
    m_pCurrent = listId == CRankMemberList_2::kWindowId ? static_cast<CRankMemberListBase*>(m_pOwn.get())
                 : listId == COtherRankMemberList_2::kWindowId ? m_pOther.get()
                                                               : nullptr;
    if (m_pCurrent) m_pCurrent->Show();
}

void CRankMemberListMgr::MoveOwner(int x, int y) {
    if (m_pOwner) m_pOwner->MovePages(x, y);
}

void CRankMemberListMgr::FillLists(bool listB) {
    if (listB)
        m_pOther->FillList();
    else
        m_pOwn->FillList();
}

void CRankMemberListMgr::ClearRows(bool listB) {
    if (listB)
        m_pOther->ClearRows();
    else
        m_pOwn->ClearRows();
}

// A member may stand in both lists, so both are tried; a list whose store refuses the id stays
// unchanged.
void CRankMemberListMgr::SetMemberGrade(uint32_t characterId, int32_t grade) {
    m_pOwn->SetMemberGrade(characterId, grade);
    m_pOther->SetMemberGrade(characterId, grade);
}

bool CRankMemberListMgr::OnLButtonDown() {
    return m_pCurrent && m_pCurrent->OnLButtonDown();
}

bool CRankMemberListMgr::OnLButtonUp() {
    return m_pCurrent && m_pCurrent->OnLButtonUp();
}

bool CRankMemberListMgr::OnMouseMove() {
    return m_pCurrent && m_pCurrent->OnMouseMove();
}

bool CRankMemberListMgr::OnMouseWheel(int delta) {
    return m_pCurrent && m_pCurrent->OnMouseWheel(delta);
}

void CRankMemberListMgr::Update(float elapsedSeconds) {
    if (m_pCurrent) m_pCurrent->Update(elapsedSeconds);
}

void CRankMemberListMgr::Draw() {
    if (m_Visible && m_pCurrent) m_pCurrent->Draw();
}

// Also runs the list's own Show, so opening the page asks the server for fresh data.
void CRankMemberListMgr::Show() {
    CUIBase::Show();
    if (m_pCurrent) m_pCurrent->Show();
}

// Hides both lists but keeps m_pCurrent, so the next Show returns to the list last chosen.
void CRankMemberListMgr::Hide() {
    CUIBase::Hide();
    m_pOwn->Hide();
    m_pOther->Hide();
}

// Moving the hidden list too keeps the page from jumping when the lists are swapped.
void CRankMemberListMgr::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    m_pOwn->SetPosition(x, y);
    m_pOther->SetPosition(x, y);
}

bool CRankMemberListMgr::IsMouseOver() {
    return m_pCurrent && m_pCurrent->IsMouseOver();
}

// ---- Guild paper ----

CRankSign::CRankSign(CUIWindowMgr* owner) : CUIBase(kWindowId, 0, 0, 0, 0), m_pOwner(owner) {
    if (!LoadCountedLayout(*this, "Guild_Paper.ui", kControlCount)) return;
    auto* list = dynamic_cast<CUIControlListBox*>(GetControl(3));
    if (!list) return;
    // A missing text still adds an empty line, which keeps the paper at five lines.
    for (int i = 0; i < kRlPaperLines; ++i) {
        const char* text = GameText(kRlFirstPaperText + i);
        list->AddText(text ? text : "", 13, 0);
    }
}

bool CRankSign::OnLButtonDown() {
    const int pressed = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (pressed == 0) {
        m_Dragging = true;
        GrabWindow(*this, m_GrabX, m_GrabY);
    }
    return pressed >= 0;
}

bool CRankSign::OnLButtonUp() {
    m_Dragging = false;
    const int clicked = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    // Controls 1 and 2 both close the paper; a release on any other control is taken without
    // effect.
    if (clicked == 1 || clicked == 2) CloseWithClick(*this, m_pOwner);
    return clicked >= 0;
}

bool CRankSign::OnMouseMove() {
    // The paper is a window of its own, so it is passed to the drag helper directly, where the
    // rank lists go through their manager.
    if (m_Dragging) FollowDragHandle(*this, GetControl(0), m_GrabX, m_GrabY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

bool CRankSign::OnMouseWheel(int delta) {
    CUIControlBase* list = GetControl(3);
    return list && list->OnMouseWheel(delta);
}

void CRankSign::Draw() {
    if (m_Visible) RankListDrawControls(*this);
}

void CRankSign::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}
