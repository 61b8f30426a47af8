/*
 * Lets a guild master look up a member, set permissions and a grade, and send the result, and
 * shows the member tree and the free permission slots around it. LookUpMember keeps the found
 * member's id in m_SelectedMember, and ShowMember copies that record into the boxes. Box clicks
 * change local state until ApplyToSelectedMember sends it. The owning CUIGuildMemberMgr supplies
 * the dialogs, the tree panel and the way to the other pages, and an open dialog gets presses and
 * releases before this view does.
 */
#include "windows/guild/CUIGuildMaster.h"

#include <cstdio>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "net/CDisposer.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlCheckBox.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/guild/CGuildWindowMgr.h"
#include "windows/guild/CUIGuildMemberMgr.h"
#include "windows/guild/CUINewGuildViewUserLink.h"
#include "windows/guild/GuildDataManager.h"

namespace {

constexpr int kMasterResultKind = 12;
constexpr int32_t kMasterNoMemberText = 7645, kMasterNotPlacedText = 7751, kMasterOtherPageText = 1905208,
                  kMasterNotAllowedText = 61021;

void MasterLine(int32_t id) {
    const char* text = GameText(id);
    Services().Chat().AddSystemMessage(text ? text : "", kMasterResultKind);
}

void MasterClick() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

// A format with a single number ignores b, which C allows for surplus arguments. Text beyond 47
// characters would be cut off.
std::string MasterPrinted(const char* format, int a, int b = 0) {
    char buffer[48];
    std::snprintf(buffer, sizeof buffer, format, a, b);
    return buffer;
}

// Frames and spare controls of the layout the view never draws.
bool MasterHidden(int control) {
    return (control >= 19 && control <= 28) || (control >= 52 && control <= 62) || control == 81 ||
           control == 82;
}

}  // namespace

CUIGuildMaster::CUIGuildMaster(CUIGuildMemberMgr* owner) : CUIBase(kWindowId, 0, 0, 0, 0), m_pOwner(owner) {
    LoadCountedLayout(*this, "Guild_1_2.ui", kControlCount);
}

void CUIGuildMaster::SetGuildName(const std::string& name) {
    SetControlText(*this, 2, name);
}

void CUIGuildMaster::SetCounts(int online, int ranked) {
    SetControlText(*this, kCounts, MasterPrinted("%d  /  %d", online, ranked));
}

void CUIGuildMaster::SetZoomLabels(int slot, const std::string& name, const std::string& rank) {
    // Four slots have two labels each, name then rank: slot 2 fills kFirstZoomLabel + 4 and + 5.
    // Other slot numbers are ignored.
    if (slot < 0 || slot > 3) return;
    for (int i = 0; i < 2; ++i) {
        SetControlText(*this, kFirstZoomLabel + slot * 2 + i, i == 0 ? name : rank);
        if (CUIControlBase* label = GetControl(kFirstZoomLabel + slot * 2 + i)) label->SetVisible(true);
    }
}

// Fills ten labels counting down from the given rank. Rank 3 gives "Rank 3", "Rank 2", "Rank 1",
// then "Rank 1" again for value 0, and "..." for the remaining six. Ranks outside 1 to 10 leave
// the labels unchanged.
void CUIGuildMaster::SetLevelLabels(int rank) {
    if (rank < 1 || rank > 10) return;
    for (int k = 0; k < 10; ++k) {
        const int value = rank - k;
        SetControlText(*this, kFirstLevelLabel + k,
                       value >= 1   ? MasterPrinted("Rank %d", value)
                       : value == 0 ? MasterPrinted("Rank %d", 1)
                                    : "...");
    }
}

void CUIGuildMaster::SetSearchText(const std::string& text) {
    // Kept so that GetSearchText still has an answer when the edit control does not exist.
    m_KeptName = text;
    auto* edit = dynamic_cast<CUIControlEditBox*>(GetControl(kSearchEdit));
    if (edit && edit->GetEditControl()) edit->GetEditControl()->SetText(text);
}

std::string CUIGuildMaster::GetSearchText() const {
    const auto* edit = dynamic_cast<const CUIControlEditBox*>(GetControl(kSearchEdit));
    if (!edit || !edit->GetEditControl()) return m_KeptName;
    char buffer[1024] = {};
    edit->GetText(buffer);
    return buffer;
}

std::string CUIGuildMaster::GetControlText(int index) const {
    const auto* box = dynamic_cast<const CUIControlTextBox*>(GetControl(index));
    return box ? box->GetText() : std::string();
}

void CUIGuildMaster::SetBox(int control, bool checked) {
    if (auto* box = dynamic_cast<CUIControlCheckBox*>(GetControl(control))) box->SetChecked(checked);
}

bool CUIGuildMaster::BoxChecked(int control) const {
    const auto* box = dynamic_cast<const CUIControlCheckBox*>(GetControl(control));
    return box && box->IsChecked();
}

// Packs the five toggles into one byte, adding kPermissionBits[i] for each one that is set.
uint8_t CUIGuildMaster::GetPermissionFlags() const {
    uint8_t flags = 0;
    for (int i = 0; i < 5; ++i)
        if (m_Permission[i]) flags |= kPermissionBits[i];
    return flags;
}

// Loads a record into the boxes and the name field; null clears them. This overwrites toggles that
// have not been applied yet.
void CUIGuildMaster::ShowMember(const GuildMemberRecord* member) {
    for (int i = 0; i < 5; ++i) {
        m_Permission[i] = member && member->authorityFlags[i] ? 1 : 0;
        SetBox(kFirstPermissionBox + i, m_Permission[i] != 0);
        SetBox(kFirstGradeBox + i, member && member->gradeFlags[i]);
    }
    // With no member, or a grade outside 1 to 5, m_ChosenGrade keeps its earlier value.
    if (member && member->grade >= 1 && member->grade <= 5) m_ChosenGrade = member->grade;
    SetControlText(*this, kSelectedName, member ? member->name : "");
}

// The name must match exactly, including upper and lower case, and the first match wins. A failed
// search also drops the previous selection. The id is stored rather than the pointer, because the
// store's records can change between calls.
void CUIGuildMaster::LookUpMember() {
    const std::string name = GetSearchText();
    const GuildMemberRecord* found = nullptr;
    for (const GuildMemberRecord& m : GuildDataManager::Instance().GetMembers())
        if (m.name == name) {
            found = &m;
            break;
        }
    m_SelectedMember = found ? found->key.m_ID : 0;
    if (!found) MasterLine(kMasterNoMemberText);
    ShowMember(found);
}

// Looks the member up again by id and shows the current record. If the member is gone, the
// selection is dropped and the boxes are cleared.
void CUIGuildMaster::RereadSelectedMember() {
    if (m_SelectedMember == 0) return;
    const GuildMemberRecord* member = GuildDataManager::Instance().FindMember(m_SelectedMember);
    if (!member) m_SelectedMember = 0;
    ShowMember(member);
}

void CUIGuildMaster::DropSelectedMember(uint32_t characterId) {
    // An id of 0 drops whoever is selected; any other id has an effect only if it is the selected
    // member's.
    if (m_SelectedMember == 0 || (characterId != 0 && characterId != m_SelectedMember)) return;
    m_SelectedMember = 0;
    ShowMember(nullptr);
}

// Counts the members holding each of two authority bits and subtracts from limits of 6 and 10. Two
// members with 0x20 leave 4 free. Draw prints the stored results, so they stay the same until this
// runs again.
void CUIGuildMaster::RecountPermissionSlots() {
    int with20 = 0, with80 = 0;
    for (const GuildMemberRecord& m : GuildDataManager::Instance().GetMembers()) {
        if (m.authority & 0x20) ++with20;
        if (m.authority & 0x80) ++with80;
    }
    m_FreeSlots20 = 6 - with20;
    m_FreeSlots80 = 10 - with80;
}

void CUIGuildMaster::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

bool CUIGuildMaster::OnLButtonDown() {
    // An open dialog takes the press whether or not it was hit, so the controls beneath cannot be
    // used meanwhile.
    if (CUIChildDlg* dialog = m_pOwner ? m_pOwner->GetOpenDialog() : nullptr) return dialog->OnLButtonDown();
    const int pressed = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (pressed == 0) {
        m_Dragging = true;
        GrabWindow(*this, m_GrabX, m_GrabY);
    }
    // A press on bare background inside the window also counts as taken.
    return pressed >= 0 || IsMouseOver();
}

bool CUIGuildMaster::OnLButtonUp() {
    m_Dragging = false;
    if (CUIChildDlg* dialog = m_pOwner ? m_pOwner->GetOpenDialog() : nullptr) return dialog->OnLButtonUp();
    bool before[10];
    // Handling the release can change a box, so the ten states are saved beforehand. They are
    // needed below to put a box back when the player is not the master.
    for (int i = 0; i < 10; ++i) before[i] = BoxChecked(kFirstPermissionBox + i);
    const int clicked = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (clicked >= kFirstPermissionBox && clicked < kFirstPermissionBox + 10 &&
        !GuildDataManager::Instance().IsMaster()) {
        SetBox(clicked, before[clicked - kFirstPermissionBox]);
        return false;
    }
    if (clicked >= 0) OnControlClicked(clicked);
    return clicked >= 0 || IsMouseOver();
}

void CUIGuildMaster::OnControlClicked(int control) {
    GuildDataManager& guilds = GuildDataManager::Instance();
    const bool master = guilds.IsMaster();
    CGuildWindowMgr3* window = m_pOwner ? m_pOwner->GetOwner() : nullptr;
    if (control >= kFirstPermissionBox && control < kFirstPermissionBox + 5) {
        const int i = control - kFirstPermissionBox;
        // The box is set from m_Permission, which is also what GetPermissionFlags sends, so the
        // two agree. Nothing is toggled without a selected member who is still in the guild.
        if (m_SelectedMember != 0 && guilds.FindMember(m_SelectedMember)) {
            m_Permission[i] = m_Permission[i] ? 0 : 1;
            SetBox(control, m_Permission[i] != 0);
        }
        return;
    }
    if (control >= kFirstGradeBox && control < kFirstGradeBox + 5) {
        ChooseGrade(control);
        return;
    }
    switch (control) {
        case 1:
            MasterClick();
            if (window && window->GetOwner())
                window->GetOwner()->CloseWindowById(CGuildWindowMgr3::kWindowId);
            break;
        case 3:
        case 4:
        case 5:
            MasterClick();
            if (window)
                window->ShowPage(control == 3   ? CGuildWindowMgr3::kMessagePage
                                 : control == 4 ? CGuildWindowMgr3::kSkillPage
                                                : CGuildWindowMgr3::kHelpPage);
            break;
        case 6:
            MasterClick();
            if (master && m_pOwner) m_pOwner->OpenMemberNameDialog();
            break;
        case 7:
            MasterClick();
            // A guild carries its master's id, so this test offers leaving to ordinary members and
            // not to the master.
            if (guilds.GetGuildId() != 0 &&
                static_cast<uint32_t>(guilds.GetGuildId()) != GuildDataManager::LocalPlayerId())
                guilds.ConfirmLeaveNewGuild();
            break;
        case 8:
            MasterClick();
            if (master && m_pOwner) m_pOwner->OpenMasterConfirmDialog();
            break;
        case 10:
            MasterClick();
            if (m_pOwner) m_pOwner->ShowView(CUIGuildMemberMgr::kMemberView);
            break;
        case kLookUp:
            LookUpMember();
            break;
        case 16:
            FindOwnNode();
            break;
        case 17:
        case 18:
            MasterLine(kMasterOtherPageText);
            break;
        case kApply:
            ApplyToSelectedMember();
            break;
        case kLinkButton:
            MasterClick();
            CUINewGuildViewUserLink::OpenFor(m_pOwner);
            break;
        default:
            break;
    }
}

void CUIGuildMaster::ChooseGrade(int box) {
    if (!GuildDataManager::Instance().IsMaster()) return;
    // Ticks the clicked box and clears the other four, so they work as one choice.
    for (int i = 0; i < 5; ++i) SetBox(kFirstGradeBox + i, kFirstGradeBox + i == box);
    // The boxes run from high to low: the first stands for grade 5, the second for 4 and the last
    // for 1.
    m_ChosenGrade = 5 - (box - kFirstGradeBox);
}

void CUIGuildMaster::ApplyToSelectedMember() {
    GuildDataManager& guilds = GuildDataManager::Instance();
    const GuildMemberRecord* member = m_SelectedMember ? guilds.FindMember(m_SelectedMember) : nullptr;
    // The member may have left since being selected, so the old id is forgotten and nothing is
    // sent.
    if (!member) {
        m_SelectedMember = 0;
        return;
    }
    if (!guilds.IsMaster()) {
        MasterLine(kMasterNotAllowedText);
        return;
    }
    ByteWriter body;
    // The body is six bytes, in this order: a 4-byte character id, the permission flags and the
    // chosen grade. The local record is not changed here.
    body.U32(member->key.m_ID).U8(GetPermissionFlags()).U8(static_cast<uint8_t>(m_ChosenGrade));
    if (CDisposer* disposer = CDisposer::GetInstance())
        disposer->SendProtocol(kGradeRequest, body.Str().data());
}

void CUIGuildMaster::FindOwnNode() {
    const GuildMemberRecord* own = GuildDataManager::Instance().FindMember(GuildDataManager::LocalPlayerId());
    // A player missing from the member list, or without a place in the tree, gives a negative
    // index and a chat line instead of a selection.
    const int node = own ? GuildMemberTree::NodeIndex(own->treeDepth, own->treePosition) : -1;
    if (node < 0)
        MasterLine(kMasterNotPlacedText);
    else if (m_pOwner)
        m_pOwner->SelectNode(node);
}

bool CUIGuildMaster::OnMouseMove() {
    // Unlike presses and releases, mouse movement goes to the dialog and then on to this view as
    // well.
    if (CUIChildDlg* dialog = m_pOwner ? m_pOwner->GetOpenDialog() : nullptr) dialog->OnMouseMove();
    const CUIControlBase* title = GetControl(0);
    if (m_Dragging && title && title->m_Pressed && m_pOwner)
        if (const InputDeviceClass* input = InputDeviceClass::GetInstance())
            m_pOwner->MoveGuildWindow(input->GetMouseX() - m_GrabX, input->GetMouseY() - m_GrabY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

void CUIGuildMaster::Update(float elapsedSeconds) {
    if (m_pOwner) m_pOwner->UpdateDialogs(elapsedSeconds, true);
}

// The order decides what covers what: background, tree panel, controls, then an open dialog on
// top. The slot texts are written before the control loop so that this same frame shows them.
void CUIGuildMaster::Draw() {
    if (!m_Visible) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    if (m_pOwner) m_pOwner->DrawTreePanel(GetPanelControl());
    SetControlText(*this, kSlots20, std::to_string(m_FreeSlots20));
    SetControlText(*this, kSlots80, std::to_string(m_FreeSlots80));
    for (int i = 0; i < GetControlCount(); ++i)
        if (!MasterHidden(i)) DrawControl(GetControl(i));
    if (CUIChildDlg* dialog = m_pOwner ? m_pOwner->GetOpenDialog() : nullptr) dialog->Draw();
}
