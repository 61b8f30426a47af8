/*
 * Runs the guild member page: it maps the store's members onto the nodes of a binary tree, draws
 * that tree inside whichever of two views is current, and turns clicks on it into requests. Nodes
 * hold character ids rather than pointers, so each use looks the record up again and copes with a
 * member that has gone. RebuildTree must run after places or ranks change, because drawing and hit
 * tests rely on the node table it fills. Mouse input passes through the page to the popup menu and
 * the current view, while the view in turn drives the page's dialogs through UpdateDialogs.
 * Placing a member only sends a request; the node table is left alone until the store is read
 * again.
 */
#include "windows/guild/CUIGuildMemberMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "net/CDisposer.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CChatWindows.h"
#include "windows/guild/CGuildWindowMgr.h"
#include "windows/guild/CUIGuildMaster.h"
#include "windows/guild/CUINewGuildBoxes.h"
#include "windows/guild/CUINewGuildViewUserLink.h"
#include "windows/guild/GuildChildDialog.h"
#include "windows/guild/GuildDataManager.h"

namespace {

constexpr int kTreeLevels = 10;
// Top offset of each level's dots. Levels 1 to 6 need one row each, hence steps of 13; the last
// four hold 64, 128, 256 and 512 dots in rows of 32 and take more height.
constexpr int kDotBase[kTreeLevels] = {0, 13, 26, 39, 52, 65, 78, 99, 138, 213};
constexpr uint32_t kOnline = 0xffffffff, kOffline = 0xff7f7f7f;
constexpr int32_t kTreeDialogId = 131;
constexpr int kTreeResultKind = 12;
constexpr int32_t kRootDropText = 7713, kPlacedDropText = 7714, kRemoveText = 7743;
constexpr int32_t kTreeNameText = 7634, kMemberConfirmText = 7509, kMasterConfirmText = 7559;
constexpr int32_t kNoMemberMasterText = 7645, kNoMemberText = 60021, kWarPhaseText = 2407;
constexpr int32_t kRemoveBoxKind = 43;

// Not an owner: the constructor sets it and the destructor clears it, so Find returns null while
// no page exists.
CUIGuildMemberMgr* g_pMemberMgr = nullptr;

// A missing text becomes an empty string, because a std::string must not be built from a null
// pointer.
std::string PageText(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

void PageLine(int32_t id) {
    Services().Chat().AddSystemMessage(PageText(id).c_str(), kTreeResultKind);
}

// True only when the disposer exists and SendProtocol returns 0.
bool PageSend(uint16_t id, const void* body) {
    CDisposer* disposer = CDisposer::GetInstance();
    return disposer && disposer->SendProtocol(id, body) == 0;
}

// Formats with fewer than three numbers are fine, since printf ignores surplus arguments. Output
// beyond 63 characters is cut off.
std::string Printed(const char* format, int a, int b = 0, int c = 0) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, format, a, b, c);
    return buffer;
}

std::string LevelLabel(int level, const std::string& name) {
    return "Lv:" + std::to_string(level) + " " + name;
}

std::unique_ptr<CUIChildDlg> PageDialog(int32_t textId, bool withEdit) {
    int x = 0, y = 0;
    if (const InputDeviceClass* input = InputDeviceClass::GetInstance()) {
        x = input->GetMouseX();
        y = input->GetMouseY();
    }
    auto dialog =
        std::make_unique<CUIChildDlg>(kTreeDialogId, x, y, 0, 0, PageText(textId).c_str(), 0, true, true,
                                      withEdit, false, static_cast<int16_t>(withEdit ? 32 : 0));
    dialog->Show();
    dialog->CenterOnScreen();
    return dialog;
}

// Draws a layout image control at a point; the images are templates the views never draw in place.
void DrawImageAt(CUIBase& view, int control, int x, int y) {
    CUIControlBase* image = view.GetControl(control);
    if (!image) return;
    // One image serves many nodes, so it has to be drawn right after it is moved; the next call
    // moves it away again.
    image->SetPosition(x, y);
    view.DrawControl(image);
}

}  // namespace

// ---- Member view ----

CUIGuildMember::CUIGuildMember(CUIGuildMemberMgr* owner) : CUIBase(kWindowId, 0, 0, 0, 0), m_pOwner(owner) {
    LoadCountedLayout(*this, "Guild_1_1.ui", kControlCount);
}

void CUIGuildMember::SetGuildName(const std::string& name) {
    SetControlText(*this, 2, name);
}

void CUIGuildMember::SetCounts(int online, int ranked) {
    SetControlText(*this, kCounts, Printed("%d  /  %d", online, ranked));
}

// Labels lie in pairs, name before rank: slot 2 uses kFirstZoomLabel + 4 for the name and + 5 for
// the rank. DrawTreePanel passes empty strings to blank a slot.
void CUIGuildMember::SetZoomLabels(int slot, const std::string& name, const std::string& rank) {
    if (slot < 0 || slot > 3) return;
    for (int i = 0; i < 2; ++i) {
        SetControlText(*this, kFirstZoomLabel + slot * 2 + i, i == 0 ? name : rank);
        if (CUIControlBase* label = GetControl(kFirstZoomLabel + slot * 2 + i)) label->SetVisible(true);
    }
}

void CUIGuildMember::SetLevelLabels(int rank) {
    if (rank < 1 || rank > 10) return;
    // Counts down from the root's rank and stops at 1. For rank 4 the labels read 4, 3, 2, 1, then
    // 1 once more for value 0, and the remaining five show dots.
    for (int k = 0; k < 10; ++k) {
        const int value = rank - k;
        SetControlText(*this, kFirstLevelLabel + k,
                       value >= 1   ? Printed("Rank %d", value)
                       : value == 0 ? Printed("Rank %d", 1)
                                    : "...");
    }
}

std::string CUIGuildMember::GetControlText(int index) const {
    const auto* box = dynamic_cast<const CUIControlTextBox*>(GetControl(index));
    return box ? box->GetText() : std::string();
}

// The controls are arranged again after the move so that they follow the window's new position.
void CUIGuildMember::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

// An open dialog gets the press first, and the view's own controls see nothing. Control 0 is the
// title: pressing it starts a window drag, and the grab offset noted here is what OnMouseMove
// subtracts.
bool CUIGuildMember::OnLButtonDown() {
    if (CUIChildDlg* dialog = m_pOwner ? m_pOwner->GetOpenDialog() : nullptr) return dialog->OnLButtonDown();
    const int pressed = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (pressed == 0) {
        m_Dragging = true;
        GrabWindow(*this, m_GrabX, m_GrabY);
    }
    if (pressed == kList) m_ListPressed = true;
    return pressed >= 0 || IsMouseOver();
}

bool CUIGuildMember::OnLButtonUp() {
    m_Dragging = false;
    if (CUIChildDlg* dialog = m_pOwner ? m_pOwner->GetOpenDialog() : nullptr) return dialog->OnLButtonUp();
    m_ListPressed = false;
    // The sort box comes before the other controls because its open list lies over them; otherwise
    // a release on an entry could also click what is underneath.
    if (TakeSortChoice()) return true;
    const int clicked = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    CGuildWindowMgr3* window = m_pOwner ? m_pOwner->GetOwner() : nullptr;
    switch (clicked) {
        case 1:
            Services().Sound().PlayInterfaceSound("click.wav");
            if (window && window->GetOwner())
                window->GetOwner()->CloseWindowById(CGuildWindowMgr3::kWindowId);
            return true;
        case 3:
        case 4:
        case 5:
            Services().Sound().PlayInterfaceSound("click.wav");
            if (window)
                window->ShowPage(clicked == 3   ? CGuildWindowMgr3::kMessagePage
                                 : clicked == 4 ? CGuildWindowMgr3::kSkillPage
                                                : CGuildWindowMgr3::kHelpPage);
            return true;
        case 10:
            Services().Sound().PlayInterfaceSound("click.wav");
            if (m_pOwner) m_pOwner->ShowView(CUIGuildMemberMgr::kMasterView);
            return true;
        default:
            if (clicked >= 0) OnListControlClicked(clicked);
            return clicked >= 0 || IsMouseOver();
    }
}

bool CUIGuildMember::OnMouseMove() {
    if (CUIChildDlg* dialog = m_pOwner ? m_pOwner->GetOpenDialog() : nullptr) dialog->OnMouseMove();
    const CUIControlBase* title = GetControl(0);
    // The drag goes on only while the title control still reports itself pressed. The move goes
    // through the page so that the whole guild window follows, not just this view.
    if (m_Dragging && title && title->m_Pressed && m_pOwner) {
        if (const InputDeviceClass* input = InputDeviceClass::GetInstance())
            m_pOwner->MoveGuildWindow(input->GetMouseX() - m_GrabX, input->GetMouseY() - m_GrabY);
    }
    // The drag text follows the mouse all the time, centred on it and ending 7 pixels below: with
    // a width of 100 and the mouse at x 400 it starts at 350. Draw empties it when nothing is
    // dragged.
    if (CUIControlBase* text = GetControl(kDragText)) {
        if (const InputDeviceClass* input = InputDeviceClass::GetInstance())
            text->SetPosition(input->GetMouseX() - text->m_Width / 2,
                              input->GetMouseY() - text->m_Height + 7);
    }
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

void CUIGuildMember::Update(float elapsedSeconds) {
    if (m_pOwner) m_pOwner->UpdateDialogs(elapsedSeconds, false);
}

void CUIGuildMember::Draw() {
    if (!m_Visible) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    // The tree comes after the background and before the controls, as it also sets the zoom and
    // level labels that the loop below draws.
    if (m_pOwner) m_pOwner->DrawTreePanel(GetPanelControl());
    const bool master = GuildDataManager::Instance().IsMaster();
    // Only the guild master sees a name at the mouse, and only while the press began on the list.
    // It is the name of the row selected last.
    const uint32_t dragged = master && m_ListPressed ? GetSelectedRowMember() : 0;
    const GuildMemberRecord* shown = dragged ? GuildDataManager::Instance().FindMember(dragged) : nullptr;
    SetControlText(*this, kDragText, shown ? shown->name : "");
    for (int i = 0; i < GetControlCount(); ++i) {
        // These controls are templates that DrawTreePanel places itself; drawing them here would
        // show them a second time where they were last moved to.
        const bool image = (i >= kFirstSmallRank && i < kFirstSmallRank + 10) || (i >= kMarker && i <= 47) ||
                           i == kEmptySlot || i == 67;
        if (!image && i != kSortBox) DrawControl(GetControl(i));
    }
    // Drawn after the other controls so that its open list covers them; only a dialog goes on top.
    DrawControl(GetControl(kSortBox));
    if (CUIChildDlg* dialog = m_pOwner ? m_pOwner->GetOpenDialog() : nullptr) dialog->Draw();
}

// ---- Member page ----

CUIGuildMemberMgr::CUIGuildMemberMgr(CGuildWindowMgr3* owner)
    : CUIBase(kWindowId, 0, 0, 0, 0), m_pOwner(owner) {
    // Both views live as long as the page, and ShowView merely switches between them. The master
    // view starts hidden, and the page takes its size from the member view.
    m_pMasterView = std::make_unique<CUIGuildMaster>(this);
    m_pMasterView->Hide();
    m_pMemberView = std::make_unique<CUIGuildMember>(this);
    m_pCurrentView = m_pMemberView.get();
    m_Width = m_pMemberView->m_Width;
    m_Height = m_pMemberView->m_Height;
    m_pLinks = std::make_unique<GuildLinkLayout>();
    CreateNodeBoxes();
    ResetLevelLabels();
    m_Nodes.fill(0);
    m_SelectedNode = 0;
    m_pMenu = std::make_unique<CUINewGuildRightMenu>(this);
    g_pMemberMgr = this;
}

CUIGuildMemberMgr::~CUIGuildMemberMgr() {
    CloseGuildDialog(m_pNameDialog);
    CloseGuildDialog(m_pMemberConfirm);
    CloseGuildDialog(m_pMasterConfirm);
    // The link window may outlive this page, so its pointer back is cleared, but only if it refers
    // to this page.
    if (CUINewGuildViewUserLink* link = CUINewGuildViewUserLink::Find();
        link && link->GetMemberPage() == this)
        link->SetMemberPage(nullptr);
    // A page created later may have registered itself already; its entry must survive the end of
    // this one.
    if (g_pMemberMgr == this) g_pMemberMgr = nullptr;
}

CUIGuildMemberMgr* CUIGuildMemberMgr::Find() {
    return g_pMemberMgr;
}

// Nodes are numbered level by level from the root at 0, so the depth is the bit length of node +
// 1. Node 4 gives 5, binary 101, and so depth 3.
int CUIGuildMemberMgr::DepthOf(int node) {
    int depth = 0;
    for (unsigned v = static_cast<unsigned>(node) + 1; v != 0; v >>= 1) ++depth;
    return depth;
}

// Positions start at 1 on each level. For node 4 at depth 3 this is 4 + 2 - 4 = 2, the second
// place of its level.
int CUIGuildMemberMgr::PositionOf(int node) {
    return node + 2 - (1 << (DepthOf(node) - 1));
}

int CUIGuildMemberMgr::IndexOf(int depth, int position) {
    return GuildMemberTree::NodeIndex(depth, position);
}

// The inverse of the child rule 2n + 1 and 2n + 2: nodes 3 and 4 both give 1. The root has no
// parent and gives -1.
int CUIGuildMemberMgr::ParentOf(int node) {
    return node >= 1 && node < kNodes ? (node - 1) / 2 : -1;
}

// Dots are 5 pixels apart in rows of 32 that are 8 pixels high, with 2 extra pixels after every
// second row. Node 227 is depth 8, position 101, so k is 100: x is 4 * 5 = 20 and y is 99 + 3 * 8
// + 2 = 125. The depth must not exceed the entries of kDotBase.
std::pair<int, int> CUIGuildMemberMgr::DotOffset(int node) {
    const int depth = DepthOf(node);
    const int k = PositionOf(node) - 1;
    return {(k % 32) * 5, kDotBase[depth - 1] + (k / 32) * 8 + 2 * (k / 64)};
}

// Measures the member view's panel even while the master view is current, so hit tests rely on
// both views sharing position and layout. SetPosition moves the two together.
bool CUIGuildMemberMgr::PanelRect(int& x, int& y, int& w, int& h) const {
    const CUIControlBase* panel = m_pMemberView ? m_pMemberView->GetPanelControl() : nullptr;
    if (!panel) return false;
    x = panel->m_X;
    y = panel->m_Y;
    w = panel->m_Width;
    h = panel->m_Height;
    return true;
}

bool CUIGuildMemberMgr::MouseAt(int& x, int& y) const {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input) return false;
    x = input->GetMouseX();
    y = input->GetMouseY();
    return true;
}

int CUIGuildMemberMgr::DotAt(int mx, int my) const {
    int x = 0, y = 0, w = 0, h = 0;
    if (!PanelRect(x, y, w, h)) return -1;
    for (int node = 0; node < kNodes; ++node) {
        const auto [dx, dy] = DotOffset(node);
        const int left = x + kDotsX + dx, top = y + kDotsY + dy;
        // Both edges count, which makes a hit area 5 wide and 8 high, exactly the spacing of the
        // dots: neighbours touch without overlapping, and a point belongs to one dot at most.
        if (mx >= left && mx <= left + 4 && my >= top && my <= top + 7) return node;
    }
    return -1;
}

int CUIGuildMemberMgr::ZoomSlotAt(int mx, int my) const {
    int x = 0, y = 0, w = 0, h = 0;
    if (!PanelRect(x, y, w, h)) return -1;
    for (int slot = 0; slot < 4; ++slot) {
        const int left = x + kZoomSlots[slot].first, top = y + kZoomSlots[slot].second;
        if (mx >= left && mx <= left + kZoomSlotWidth && my >= top && my <= top + kZoomSlotHeight)
            return slot;
    }
    return -1;
}

// The four zoom slots show the selected node's surroundings: parent, the node itself, left child,
// right child. Slots have no contents of their own, so selecting another dot changes all four.
int CUIGuildMemberMgr::ZoomSlotNode(int slot) const {
    if (m_SelectedNode < 0 || m_SelectedNode >= kNodes) return -1;
    int node = -1;
    switch (slot) {
        case 0:
            node = ParentOf(m_SelectedNode);
            break;
        case 1:
            node = m_SelectedNode;
            break;
        case 2:
            node = 2 * m_SelectedNode + 1;
            break;
        case 3:
            node = 2 * m_SelectedNode + 2;
            break;
        default:
            break;
    }
    // The root's parent is -1 and the children of a last-level node run past kNodes; both come
    // back as -1, which callers treat as an empty slot.
    return node >= 0 && node < kNodes ? node : -1;
}

void CUIGuildMemberMgr::ShowView(int32_t viewId) {
    if ((viewId != kMemberView && viewId != kMasterView) || !m_pMemberView || !m_pMasterView) return;
    if (m_pCurrentView) m_pCurrentView->Hide();
    if (viewId == kMemberView) {
        const std::string typed = m_pMasterView->GetSearchText();
        // Typed text moves along between the views, but an empty master search does not wipe the
        // name in the member view. The other direction copies whatever is there.
        if (!typed.empty()) m_pMemberView->SetSearchText(typed);
        m_pCurrentView = m_pMemberView.get();
    } else {
        m_pMasterView->SetSearchText(m_pMemberView->GetSearchText());
        m_pCurrentView = m_pMasterView.get();
    }
    m_pCurrentView->Show();
}

void CUIGuildMemberMgr::MoveGuildWindow(int x, int y) {
    if (m_pOwner) m_pOwner->MovePages(x, y);
}

// Starts from an empty table, so members who lost their place vanish from it. If two records claim
// one node, the later one in the store's order keeps it.
void CUIGuildMemberMgr::FillNodes() {
    m_Nodes.fill(0);
    for (const GuildMemberRecord& m : GuildDataManager::Instance().GetMembers()) {
        const int node = IndexOf(m.treeDepth, m.treePosition);
        if (node >= 0) m_Nodes[node] = m.key.m_ID;
    }
}

void CUIGuildMemberMgr::RebuildTree() {
    GuildDataManager& guilds = GuildDataManager::Instance();
    // Has to come first: the rank labels and the counts written below are read from what it works
    // out.
    guilds.RebuildMemberTree();  // ranks and both counts
    FillNodes();
    for (const GuildMemberRecord& m : guilds.GetMembers()) {
        const int node = IndexOf(m.treeDepth, m.treePosition);
        // Skips members without a place and those who lost a shared node in FillNodes, so a label
        // always describes the member the table holds.
        if (node < 0 || m_Nodes[node] != m.key.m_ID) continue;
        NodeLabels& labels = m_Labels[node];
        labels.first = LevelLabel(m.level, m.name);
        if (node == 0)
            labels.second = Printed("Rank %d(%d/%d)", m.rank, 10, 1);
        else
            labels.second = Printed("Rank %d (%d/%d)", m.rank, 11 - DepthOf(node), PositionOf(node));
        labels.colour = m.online ? kOnline : kOffline;
    }
    SyncBoxLabels();
    if (m_pMemberView) {
        m_pMemberView->SetGuildName(guilds.GetGuildName());
        m_pMemberView->SetCounts(guilds.GetMemberCount(), guilds.GetRankedMemberCount());
    }
    if (m_pMasterView) {
        m_pMasterView->SetGuildName(guilds.GetGuildName());
        m_pMasterView->SetCounts(guilds.GetMemberCount(), guilds.GetRankedMemberCount());
    }
}

// Gives each node below the root its bare place and no name. RebuildTree writes only occupied
// nodes, so this has to run before it to leave no names of former occupants.
void CUIGuildMemberMgr::ResetLevelLabels() {
    for (int node = 1; node < kNodes; ++node) {
        m_Labels[node].second = Printed("(%d/%d)", 11 - DepthOf(node), PositionOf(node));
        m_Labels[node].first.clear();
    }
    SyncBoxLabels();
}

void CUIGuildMemberMgr::RefreshMemberList() {
    if (m_pMemberView) m_pMemberView->RefreshMemberList();
}

void CUIGuildMemberMgr::ClearMemberList() {
    m_Nodes.fill(0);
    if (m_pMemberView) m_pMemberView->ClearMemberList();
    if (m_pMasterView) m_pMasterView->DropSelectedMember();
}

void CUIGuildMemberMgr::ClearBoxLabels() {
    for (NodeLabels& labels : m_Labels) labels = NodeLabels{};
    SyncBoxLabels();
}

// The page forgets the member before the store does, and the list comes after the store because it
// refills its rows from there. Clearing the held id keeps a later drop from acting on a removed
// member.
void CUIGuildMemberMgr::RemoveMember(uint32_t characterId) {
    for (int node = 0; node < kNodes; ++node)
        if (m_Nodes[node] == characterId) {
            m_Nodes[node] = 0;
            m_Labels[node] = NodeLabels{};
        }
    if (m_HeldMember == characterId) m_HeldMember = 0;
    SyncBoxLabels();
    GuildDataManager::Instance().RemoveMember(characterId);
    if (m_pMemberView) m_pMemberView->RemoveMember(characterId);
    if (m_pMasterView) m_pMasterView->DropSelectedMember(characterId);
}

void CUIGuildMemberMgr::RecountPermissionSlots() {
    if (m_pMasterView) m_pMasterView->RecountPermissionSlots();
}

// Takes the position from the panel of the view being drawn but the images from the member view,
// so both views show the same tree. Labels are pushed into both views on each call.
void CUIGuildMemberMgr::DrawTreePanel(const CUIControlBase* panel) {
    int x = 0, y = 0;
    if (!panel || !m_pMemberView) return;
    x = panel->m_X;
    y = panel->m_Y;
    CUIGuildMember& images = *m_pMemberView;
    GuildDataManager& guilds = GuildDataManager::Instance();
    for (int node = 0; node < kNodes; ++node) {
        const GuildMemberRecord* member = m_Nodes[node] ? guilds.FindMember(m_Nodes[node]) : nullptr;
        if (!member) continue;
        // The rank selects an image by offset, so it is limited to the ten available; the text
        // further down still prints the unlimited value.
        const int rank = std::clamp(member->rank, 1, 10);
        const auto [dx, dy] = DotOffset(node);
        DrawImageAt(images, CUIGuildMember::kFirstSmallRank + rank - 1, x + kDotsX + dx, y + kDotsY + dy);
    }
    if (m_SelectedNode >= 0 && m_SelectedNode < kNodes) {
        const auto [dx, dy] = DotOffset(m_SelectedNode);
        // One pixel up and left of the dot, so that the marker frames it.
        DrawImageAt(images, CUIGuildMember::kMarker, x + kDotsX + dx - 1, y + kDotsY + dy - 1);
    }
    for (int slot = 0; slot < 4; ++slot) {
        const int node = ZoomSlotNode(slot);
        const GuildMemberRecord* member =
            node >= 0 && m_Nodes[node] ? guilds.FindMember(m_Nodes[node]) : nullptr;
        const int sx = x + kZoomSlots[slot].first - 1, sy = y + kZoomSlots[slot].second - 1;
        if (member) {
            const int rank = std::clamp(member->rank, 1, 10);
            // The large images run opposite to the small ones: rank 1 takes the tenth image and
            // rank 10 the first.
            DrawImageAt(images, CUIGuildMember::kFirstLargeRank + 9 - (rank - 1), sx, sy);
            const std::string rankText = Printed("Rank %d", member->rank);
            m_pMemberView->SetZoomLabels(slot, member->name, rankText);
            if (m_pMasterView) m_pMasterView->SetZoomLabels(slot, member->name, rankText);
        } else {
            DrawImageAt(images, CUIGuildMember::kEmptySlot, sx, sy);
            m_pMemberView->SetZoomLabels(slot, "", "");
            if (m_pMasterView) m_pMasterView->SetZoomLabels(slot, "", "");
        }
    }
    if (const GuildMemberRecord* root = m_Nodes[0] ? guilds.FindMember(m_Nodes[0]) : nullptr) {
        m_pMemberView->SetLevelLabels(std::clamp(root->rank, 1, 10));
        if (m_pMasterView) m_pMasterView->SetLevelLabels(std::clamp(root->rank, 1, 10));
    }
}

// A dot under the mouse is selected and the click ends here. On a zoom slot the held member, if
// there is one, is dropped. Dots are tested first, so selecting one leaves the held member held.
bool CUIGuildMemberMgr::OnTreePanelClick(int mx, int my) {
    int x = 0, y = 0, w = 0, h = 0;
    if (!PanelRect(x, y, w, h) || mx < x || mx > x + w || my < y || my > y + h) return false;
    if (const int dot = DotAt(mx, my); dot >= 0) {
        m_SelectedNode = dot;
        return true;
    }
    const int slot = ZoomSlotAt(mx, my);
    if (slot < 0 || m_HeldMember == 0) return false;
    const GuildMemberRecord* held = GuildDataManager::Instance().FindMember(m_HeldMember);
    // The member at the root cannot be moved by dropping.
    if (held && held->treeDepth == 1 && held->treePosition == 1) {
        PageLine(kRootDropText);
    } else if (held && held->treeDepth > 1 && held->treePosition > 1) {
        PageLine(kPlacedDropText);
    } else if (const int node = ZoomSlotNode(slot); held && node >= 0) {
        ByteWriter body;
        body.U32(held->key.m_ID)
            .U8(static_cast<uint8_t>(DepthOf(node)))
            .U16(static_cast<uint16_t>(PositionOf(node)));
        // Sends character id, depth and position of the slot's node. Nothing is changed locally,
        // so the tree keeps its old state until member data is updated and the tree rebuilt.
        PageSend(kPlaceRequest, body.Str().data());
    }
    // The drop uses up the held member whether it was sent, refused or no longer found. Returning
    // false lets the release go on to the view, which ends its list drag.
    m_HeldMember = 0;
    return false;
}

bool CUIGuildMemberMgr::OnTreePanelRightClick(int mx, int my) {
    const int slot = ZoomSlotAt(mx, my);
    if (slot < 0) return false;
    const int node = ZoomSlotNode(slot);
    const uint32_t member = node >= 0 ? m_Nodes[node] : 0;
    // The click still counts as taken on an empty slot, so it does not pass on to anything else,
    // but no menu opens.
    if (!member || !m_pMenu || !GuildDataManager::Instance().FindMember(member)) return true;
    m_pMenu->SetMember(member);
    m_pMenu->SetPosition(mx, my);
    m_pMenu->ArrangeControls();
    m_pMenu->Show();
    // The popup pointer only borrows the menu, which the page owns and uses again for the next
    // member.
    m_pPopup = m_pMenu.get();
    return true;
}

// Only asks: the member's key goes into a message box, and neither the store nor the tree is
// touched here.
bool CUIGuildMemberMgr::OnTreePanelDoubleClick(int mx, int my) {
    const int slot = ZoomSlotAt(mx, my);
    if (slot < 0) return false;
    const int node = ZoomSlotNode(slot);
    const GuildMemberRecord* member =
        node >= 0 && m_Nodes[node] ? GuildDataManager::Instance().FindMember(m_Nodes[node]) : nullptr;
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!member || !boxes) return true;
    if (CUIMsgBox* box = boxes->ShowMessageBox(0, kRemoveBoxKind, member->key, 0, 0, 0, 0,
                                               PageText(kRemoveText).c_str(), true, true, 0.0f))
        box->CenterOnScreen();
    return true;
}

void CUIGuildMemberMgr::OpenMemberNameDialog() {
    CloseGuildDialog(m_pNameDialog);
    m_pNameDialog = PageDialog(kTreeNameText, true);
}

void CUIGuildMemberMgr::OpenMemberConfirmDialog() {
    CloseGuildDialog(m_pMemberConfirm);
    m_pMemberConfirm = PageDialog(kMemberConfirmText, false);
}

void CUIGuildMemberMgr::OpenMasterConfirmDialog() {
    CloseGuildDialog(m_pMasterConfirm);
    m_pMasterConfirm = PageDialog(kMasterConfirmText, false);
}

void CUIGuildMemberMgr::CloseMemberNameDialog() {
    CloseGuildDialog(m_pNameDialog);
}

void CUIGuildMemberMgr::CloseMemberConfirmDialog() {
    CloseGuildDialog(m_pMemberConfirm);
}

void CUIGuildMemberMgr::CloseMasterConfirmDialog() {
    CloseGuildDialog(m_pMasterConfirm);
}

// When several dialogs exist, the name dialog comes first, then the member confirmation, then the
// master confirmation. Input goes to this one alone.
CUIChildDlg* CUIGuildMemberMgr::GetOpenDialog() const {
    if (m_pNameDialog) return m_pNameDialog.get();
    if (m_pMemberConfirm) return m_pMemberConfirm.get();
    return m_pMasterConfirm.get();
}

// The panel takes clicks while a dialog is open, but not those meant for the dialog over it.
bool CUIGuildMemberMgr::MouseOverOpenDialog() const {
    CUIChildDlg* dialog = GetOpenDialog();
    return dialog && dialog->IsMouseOver();
}

// Polls the dialogs for an answer. The name dialog leads to the member confirmation, and only
// agreeing there sends the request. The view calling it passes masterView, which decides the
// war-phase check and the wording for an unknown name.
void CUIGuildMemberMgr::UpdateDialogs(float elapsedSeconds, bool masterView) {
    if (m_pNameDialog) {
        m_pNameDialog->Update(elapsedSeconds);
        const int32_t result = m_pNameDialog->GetResult();
        if (result == CUIChildDlg::kOk) {
            // The name is copied into the page because its dialog is closed before the
            // confirmation is answered.
            m_KeptName = m_pNameDialog->GetInputText();
            const FontClass* fonts = FontClass::GetInstance();
            const int check = fonts ? fonts->ValidateLongName(m_KeptName.c_str()) : 0;
            if (check != 0) {
                if (CChatWindows* chat = CChatWindows::GetInstance()) chat->PrintNameCheckResult(check);
            } else {
                // The confirmation opens before the name dialog closes below, and it gets its
                // first update in this same call.
                OpenMemberConfirmDialog();
            }
        }
        // Any answer closes the dialog, a refused name included; without an answer it stays open
        // for the next update.
        if (result != CUIChildDlg::kNoAnswer) CloseMemberNameDialog();
    }
    if (m_pMemberConfirm) {
        m_pMemberConfirm->Update(elapsedSeconds);
        const int32_t result = m_pMemberConfirm->GetResult();
        if (result == CUIChildDlg::kOk) {
            const CPlayer* local = CPlayer::GetLocalPlayer();
            const int32_t phase = local ? local->GetGuildWarPhase() : 0;
            // Phases 2 and 3 of the guild war block the request from the master view only; without
            // a local player the phase counts as 0.
            if (masterView && (phase == 2 || phase == 3)) {
                PageLine(kWarPhaseText);
            } else if (!m_KeptName.empty() && m_KeptName.size() <= 20) {
                const GuildMemberRecord* found = nullptr;
                // The request carries an id, so the name has to match a stored member exactly; the
                // first match is taken.
                for (const GuildMemberRecord& m : GuildDataManager::Instance().GetMembers())
                    if (m.name == m_KeptName) {
                        found = &m;
                        break;
                    }
                if (found) {
                    ByteWriter body;
                    body.U32(found->key.m_ID);
                    PageSend(kNamedMemberRequest, body.Str().data());
                } else {
                    PageLine(masterView ? kNoMemberMasterText : kNoMemberText);
                }
            }
        }
        if (result != CUIChildDlg::kNoAnswer) CloseMemberConfirmDialog();
    }
    if (m_pMasterConfirm) {
        m_pMasterConfirm->Update(elapsedSeconds);
        const int32_t result = m_pMasterConfirm->GetResult();
        if (result == CUIChildDlg::kOk) PageSend(kMasterRequest, nullptr);
        if (result != CUIChildDlg::kNoAnswer) CloseMasterConfirmDialog();
    }
}

bool CUIGuildMemberMgr::OnLButtonDown() {
    if (!m_pCurrentView) return false;
    if (m_pPopup) {
        if (m_pPopup->OnLButtonDown()) return true;
        // A press outside the menu closes it and then goes on to the view, so one click does both.
        ClosePopup();
    }
    return m_pCurrentView->OnLButtonDown() || BoxesTake(&CUIBase::OnLButtonDown);
}

bool CUIGuildMemberMgr::OnLButtonUp() {
    if (!m_pCurrentView) return false;
    int x = 0, y = 0;
    // The tree gets the release before the menu and the view, except where an open dialog lies
    // under the mouse. A selected dot ends the handling here.
    if (!MouseOverOpenDialog() && MouseAt(x, y) && OnTreePanelClick(x, y)) return true;
    if (m_pPopup) {
        if (m_pPopup->OnLButtonUp()) return true;
        ClosePopup();
    }
    return m_pCurrentView->OnLButtonUp() || BoxesTake(&CUIBase::OnLButtonUp);
}

bool CUIGuildMemberMgr::OnLButtonDblClk() {
    if (!m_pCurrentView) return false;
    if (m_pPopup) {
        if (m_pPopup->OnLButtonDblClk()) return true;
        ClosePopup();
    }
    int x = 0, y = 0;
    return !MouseOverOpenDialog() && MouseAt(x, y) && OnTreePanelDoubleClick(x, y);
}

// The popup, the view and the boxes all hear the move so that each can refresh its hover state,
// but only the view decides the result.
bool CUIGuildMemberMgr::OnMouseMove() {
    if (m_pPopup) m_pPopup->OnMouseMove();
    const bool over = m_pCurrentView && m_pCurrentView->OnMouseMove();
    for (const std::unique_ptr<CUIBase>& box : m_Boxes) box->OnMouseMove();
    return over;
}

bool CUIGuildMemberMgr::OnRButtonUp() {
    int x = 0, y = 0;
    return m_pCurrentView && MouseAt(x, y) && OnTreePanelRightClick(x, y);
}

bool CUIGuildMemberMgr::OnMouseWheel(int delta) {
    if (!m_pCurrentView) return false;
    if (m_pPopup && m_pPopup->OnMouseWheel(delta)) return true;
    return m_pCurrentView->OnMouseWheel(delta);
}

void CUIGuildMemberMgr::Update(float elapsedSeconds) {
    if (m_pCurrentView) m_pCurrentView->Update(elapsedSeconds);
    if (m_pPopup) m_pPopup->Update(elapsedSeconds);
}

void CUIGuildMemberMgr::Draw() {
    if (m_pCurrentView) m_pCurrentView->Draw();
    if (m_pPopup) m_pPopup->Draw();
}

void CUIGuildMemberMgr::Show() {
    // Member messages may have arrived before the window existed: show the store as it is now.
    ResetLevelLabels();
    // Runs after the reset, which clears the names, and before the list is refilled.
    RebuildTree();
    RecountPermissionSlots();
    RefreshMemberList();
    CUIBase::Show();
    if (m_pCurrentView) m_pCurrentView->Show();
    ClosePopup();
}

void CUIGuildMemberMgr::Hide() {
    CUIBase::Hide();
    if (m_pCurrentView) m_pCurrentView->Hide();
    ClosePopup();
}

// Both views move, the hidden one too, so ShowView can switch without placing anything.
void CUIGuildMemberMgr::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    if (m_pMemberView) m_pMemberView->SetPosition(x, y);
    if (m_pMenu) {
        m_pMenu->SetPosition(x, y);
        m_pMenu->ArrangeControls();
    }
    if (m_pMasterView) m_pMasterView->SetPosition(x, y);
}

bool CUIGuildMemberMgr::IsMouseOver() {
    if (m_pCurrentView && m_pCurrentView->IsMouseOver()) return true;
    // The menu may reach past the window's edge.
    if (m_pPopup && m_pPopup->IsMouseOver()) return true;
    return std::any_of(m_Boxes.begin(), m_Boxes.end(), [](const auto& box) { return box->IsMouseOver(); });
}
