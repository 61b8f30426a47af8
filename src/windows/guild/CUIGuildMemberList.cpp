// The member view's list: rows of the store's members (by character id), one shared sort order, the
// offline filter, the name search that hands its node to the member search, and the list's buttons.
#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIControlComboBox.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/EditControlClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/guild/CUIGuildMemberMgr.h"
#include "windows/guild/CUIGuildMemberSearch.h"
#include "windows/guild/CUINewGuildViewUserLink.h"
#include "windows/guild/GuildDataManager.h"

namespace {

constexpr int kListPlacedColour = 17, kListColour = 13, kListResultKind = 12;
// The position in this array is the sort key: row n of the combo box becomes key n in
// ChooseSortKey, SortColumnText and SortMembers, so a change of order here has to be made there
// too.
constexpr int32_t kSortTexts[CUIGuildMember::kSortKeys] = {3021, 3048, 3049, 3050, 3051, 3052};
constexpr int32_t kNotPlacedText = 17, kNoPositionText = 1905217, kOtherPageText = 1905208;
constexpr int32_t kNoNameDialogText = 7737, kNoLeaveText = 7739, kNoMasterDialogText = 7738;
// This bit of the local player's authority has to be set before a clicked row becomes the member
// held for placing in the tree.
constexpr uint8_t kDragPermission = 0x20;

void ListLine(int32_t id) {
    const char* text = GameText(id);
    Services().Chat().AddSystemMessage(text ? text : "", kListResultKind);
}

void ListClick() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

// One nonzero value is enough to count as placed; only depth 0 together with position 0 marks a
// member without a place.
bool ListPlaced(const GuildMemberRecord& m) {
    return m.treeDepth != 0 || m.treePosition != 0;
}

// The member page as the member search reaches it: whatever page exists then.
CUIGuildMemberMgr* SearchMemberPage() {
    return CUIGuildMemberMgr::Find();
}

}  // namespace

// A function-local static, so member views share one key and one direction, and the choice
// outlasts the window in which it was made.
CUIGuildMember::SortState& CUIGuildMember::Sorting() {
    static SortState state;
    return state;
}

CUIGuildMember::~CUIGuildMember() = default;

CUIControlListBox* CUIGuildMember::GetList() const {
    return dynamic_cast<CUIControlListBox*>(GetControl(kList));
}

void CUIGuildMember::Show() {
    CUIBase::Show();
    // The search window may not exist at this moment, so the hand-over is repeated on every Show.
    if (CUIGuildMemberSearch* search = CUIGuildMemberSearch::Find()) search->SetMemberPage(SearchMemberPage);
    // The box is filled only while it is empty, since a second fill would append the same entries
    // again. Selecting the shared key then makes the box agree with the order in use.
    if (auto* combo = dynamic_cast<CUIControlComboBox*>(GetControl(kSortBox));
        combo && combo->GetRowCount() == 0) {
        for (int32_t id : kSortTexts) {
            const char* text = GameText(id);
            combo->AddText(text ? text : "", kListColour);
        }
        combo->SetSelectedIndex(Sorting().key);
    }
    if (auto* check = dynamic_cast<CUIControlCheckBox*>(GetControl(kOfflineBox)))
        check->SetChecked(m_ShowOffline);
}

// The second column shows the value last chosen for sorting. A key without a case of its own falls
// back to the level, as it does in SortMembers, so text and order agree.
std::string CUIGuildMember::SortColumnText(const GuildMemberRecord& m) const {
    char text[32];
    switch (m_SortColumn) {
        case 1:
            std::snprintf(text, sizeof text, "%d", m.rank);
            return text;
        case 2:
            return m.name;
        case 3: {
            const char* name =
                g_pTextTable ? g_pTextTable->GetClassText(static_cast<uint32_t>(m.key.m_Type)) : nullptr;
            return name ? name : "";
        }
        case 4:
            std::snprintf(text, sizeof text, "%" PRId64, m.value);
            return text;
        case 5:
            return GuildDataManager::GetGuildGradeName(m.grade);
        default:
            std::snprintf(text, sizeof text, "%d", m.level);
            return text;
    }
}

// Builds one row: name and level first, then the sort value, then the place of a placed member.
// Levels are shown counting down to the root, so depth 3, position 2 reads (8/2) and the root
// reads (10/1).
void CUIGuildMember::AddMemberRow(const GuildMemberRecord& m) {
    CUIControlListBox* list = GetList();
    if (!list) return;
    char level[24];
    std::snprintf(level, sizeof level, " (%d)", m.level);
    std::string second = SortColumnText(m);
    const bool placed = ListPlaced(m);
    if (placed) {
        char where[32];
        std::snprintf(where, sizeof where, "  (%d/%d)", 11 - m.treeDepth, m.treePosition);
        second += where;
    }
    list->AppendText((m.name + level).c_str(), second.c_str(), placed ? kListPlacedColour : kListColour, 1);
    // The character id travels with the row, and clicks, the search and RemoveMember identify the
    // member by it. It is set after the append because only then is the last row the new one.
    list->SetRowData(list->GetRowCount() - 1, m.key.m_ID);
}

// Rebuilds the rows in store order, so a new sort order shows only if SortMembers ran before. The
// scroll position is carried over, limited to the new row count.
void CUIGuildMember::RefreshMemberList() {
    CUIControlListBox* list = GetList();
    if (!list) return;
    const int top = list->m_TopRow;
    list->Clear();
    for (const GuildMemberRecord& m : GuildDataManager::Instance().GetMembers())
        if (m.online || m_ShowOffline) AddMemberRow(m);
    list->SetTopRow(std::clamp(top, 0, list->GetRowCount()));
    // A shorter list pulls the selection back to its last row: row 7 becomes 4 when 5 rows remain,
    // and an empty list gives -1, which means no selection.
    m_SelectedRow = std::min(m_SelectedRow, list->GetRowCount() - 1);
}

void CUIGuildMember::ClearMemberList() {
    if (CUIControlListBox* list = GetList()) list->Clear();
    m_SelectedRow = -1;
}

// The rows are refilled from the store, so the member must already be gone from there or its row
// comes back. A member hidden by the filter has no row, and the list stays as it is.
void CUIGuildMember::RemoveMember(uint32_t characterId) {
    CUIControlListBox* list = GetList();
    if (!list) return;
    for (int row = 0; row < list->GetRowCount(); ++row)
        if (list->GetRowData(row) == characterId) {
            RefreshMemberList();
            return;
        }
}

// Puts one member in row 0, even an offline one the filter would hide, and the others below in
// store order. The store itself is not reordered, so the next RefreshMemberList undoes the
// arrangement.
void CUIGuildMember::FillMemberListWith(uint32_t characterId) {
    CUIControlListBox* list = GetList();
    GuildDataManager& guilds = GuildDataManager::Instance();
    const GuildMemberRecord* first = guilds.FindMember(characterId);
    if (!list || !first) return;
    list->Clear();
    AddMemberRow(*first);
    for (const GuildMemberRecord& m : guilds.GetMembers())
        if (m.key.m_ID != characterId && (m.online || m_ShowOffline)) AddMemberRow(m);
    list->SetTopRow(0);
}

void CUIGuildMember::SortMembers() {
    const SortState state = Sorting();
    auto less = [key = state.key](const GuildMemberRecord& a, const GuildMemberRecord& b) {
        switch (key) {
            case 1:
                return a.rank < b.rank;
            case 2:
                return a.name < b.name;
            case 3: {
                const char* ca = g_pTextTable ? g_pTextTable->GetClassText(a.key.m_Type) : nullptr;
                const char* cb = g_pTextTable ? g_pTextTable->GetClassText(b.key.m_Type) : nullptr;
                return std::string(ca ? ca : "") < std::string(cb ? cb : "");
            }
            case 4:
                return a.value < b.value;
            case 5:
                return GuildDataManager::GetGuildGradeName(a.grade) <
                       GuildDataManager::GetGuildGradeName(b.grade);
            default:
                return a.level < b.level;
        }
    };
    // Descending order swaps the arguments instead of negating the result: two equal members then
    // compare false both ways, as a sort's ordering requires.
    GuildDataManager::Instance().SortMembers([&](const GuildMemberRecord& a, const GuildMemberRecord& b) {
        return state.descending ? less(b, a) : less(a, b);
    });
}

// Choosing the current key again reverses the direction, while another key keeps the direction
// already set. The store is sorted before the rows are rebuilt from it.
void CUIGuildMember::ChooseSortKey(int key) {
    if (key < 0 || key >= kSortKeys) return;
    SortState& state = Sorting();
    if (key == state.key)
        state.descending = !state.descending;
    else
        state.key = key;
    m_SortColumn = key;
    SortMembers();
    RefreshMemberList();
}

// Takes the mouse release while the drop-down is open. A release that selects no entry still
// closes the box and counts as taken; false leaves the release to the other controls.
bool CUIGuildMember::TakeSortChoice() {
    auto* combo = dynamic_cast<CUIControlComboBox*>(GetControl(kSortBox));
    if (!combo || !combo->m_Open) return false;
    CUIControlListBox* entries = combo->GetList();
    if (!combo->OnLButtonUp()) return false;
    const int chosen = entries ? entries->GetSelectedIndex() : -1;
    combo->m_Open = 0;
    if (chosen >= 0) {
        combo->SetSelectedIndex(chosen);
        ChooseSortKey(chosen);
    }
    return true;
}

// Returns 0 for no selection. The row is checked against the current count because the list may
// have been refilled since it was chosen.
uint32_t CUIGuildMember::GetSelectedRowMember() const {
    const CUIControlListBox* list = GetList();
    if (!list || m_SelectedRow < 0 || m_SelectedRow >= list->GetRowCount()) return 0;
    return list->GetRowData(m_SelectedRow);
}

void CUIGuildMember::SetShowOffline(bool show) {
    m_ShowOffline = show;
    if (auto* check = dynamic_cast<CUIControlCheckBox*>(GetControl(kOfflineBox))) check->SetChecked(show);
    RefreshMemberList();
}

void CUIGuildMember::SetSearchText(const std::string& text) {
    m_KeptName = text;
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kSearchEdit));
    if (edit && edit->GetEditControl()) edit->GetEditControl()->SetText(text);
}

// The edit box's text; without its input (a layout without one) the name last handed in.
std::string CUIGuildMember::GetSearchText() const {
    const auto* edit = dynamic_cast<const CUIControlEditBox*>(GetControl(kSearchEdit));
    if (!edit || !edit->GetEditControl()) return m_KeptName;
    char buffer[1024] = {};
    edit->GetText(buffer);
    return buffer;
}

void CUIGuildMember::FindInList() {
    CUIControlListBox* list = GetList();
    if (!list) return;
    const std::string name = GetSearchText();
    GuildDataManager& guilds = GuildDataManager::Instance();
    // The search starts at the top visible row and needs an exact, case-sensitive match. Without
    // one the list stays unchanged and no message appears.
    for (int row = std::max(0, list->m_TopRow); row < list->GetRowCount(); ++row) {
        const GuildMemberRecord* member = guilds.FindMember(list->GetRowData(row));
        if (!member || member->name != name) continue;
        // Only the id is carried across the refill; the record is looked up again afterwards.
        const uint32_t id = member->key.m_ID;
        FillMemberListWith(id);
        m_SelectedRow = 0;
        list->SetSelectedIndex(0);
        member = guilds.FindMember(id);
        if (!member) return;
        if (!ListPlaced(*member)) {
            ListLine(kNotPlacedText);
        } else {
            const int node = GuildMemberTree::NodeIndex(member->treeDepth, member->treePosition);
            if (node < 0)
                ListLine(kNoPositionText);
            else if (m_pOwner)
                m_pOwner->SetSearchNode(node);
        }
        return;
    }
}

// A player without a record and one without a tree place both end at node -1 and get the same
// message.
void CUIGuildMember::FindOwnNode() {
    const GuildMemberRecord* own = GuildDataManager::Instance().FindMember(GuildDataManager::LocalPlayerId());
    const int node = own ? GuildMemberTree::NodeIndex(own->treeDepth, own->treePosition) : -1;
    if (node < 0)
        ListLine(kNotPlacedText);
    else if (m_pOwner)
        m_pOwner->SelectNode(node);
}

bool CUIGuildMember::OnMouseWheel(int delta) {
    CUIControlListBox* list = GetList();
    return list && list->OnMouseWheel(delta);
}

// Receives what OnLButtonUp does not handle itself, so controls 1, 3, 4, 5 and 10 do not arrive
// here.
void CUIGuildMember::OnListControlClicked(int control) {
    GuildDataManager& guilds = GuildDataManager::Instance();
    const bool master = guilds.IsMaster();
    switch (control) {
        case 6:
            ListClick();
            if (!master)
                ListLine(kNoNameDialogText);
            else if (m_pOwner)
                m_pOwner->OpenMemberNameDialog();
            break;
        case 7:
            ListClick();
            // Leaving needs a guild, and the player whose character id equals the guild id is
            // refused.
            if (guilds.GetGuildId() != 0 &&
                static_cast<uint32_t>(guilds.GetGuildId()) != GuildDataManager::LocalPlayerId())
                guilds.ConfirmLeaveNewGuild();
            else
                ListLine(kNoLeaveText);
            break;
        case 8:
            ListClick();
            if (!master)
                ListLine(kNoMasterDialogText);
            else if (m_pOwner)
                m_pOwner->OpenMasterConfirmDialog();
            break;
        case 12:
            ListClick();
            RefreshMemberList();
            if (m_pOwner) m_pOwner->RebuildTree();
            break;
        case kOfflineBox:
            // The flag decides and the check box follows it, so both agree whatever the box did
            // with the click.
            m_ShowOffline = !m_ShowOffline;
            SetShowOffline(m_ShowOffline);
            break;
        case 14:
            FindInList();
            break;
        case kList: {
            const CUIControlListBox* list = GetList();
            const int row = list ? list->GetSelectedIndex() : -1;
            if (row < 0) break;
            m_SelectedRow = row;
            const uint32_t id = list->GetRowData(row);
            // A click selects the row for everyone, but only the permission bit makes the member
            // ready to be placed by OnTreePanelClick.
            if ((guilds.GetLocalAuthority() & kDragPermission) && m_pOwner) m_pOwner->SetHeldMember(id);
            if (const GuildMemberRecord* m = guilds.FindMember(id)) SetSearchText(m->name);
            break;
        }
        case 20:
            FindOwnNode();
            break;
        case 21:
        case 22:
            ListLine(kOtherPageText);
            break;
        case 68:
            ListClick();
            CUINewGuildViewUserLink::OpenFor(m_pOwner);
            break;
        default:
            break;
    }
}
