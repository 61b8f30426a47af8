/*
 * Keeps one mouse target per node of the guild tree, plus a menu for one chosen member, and turns
 * clicks on them into a chat, a removal question or a server request. BoxesTake offers an event to
 * the boxes in node order; a box holds only a depth and position and looks its member up in
 * GuildDataManager when clicked. CreateNodeBoxes has to run before SyncBoxLabels, which gives the
 * member boxes that depth and position. Placement and grade changes are only requested here; the
 * store itself is not altered.
 */
#include "windows/guild/CUINewGuildBoxes.h"

#include "core/ByteReader.h"
#include "core/ServiceHub.h"
#include "net/CDisposer.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/UIWindowFrame.h"
#include "windows/chat/CUIOneToOneChatMgr.h"
#include "windows/guild/CUIGuildMemberMgr.h"
#include "windows/guild/GuildDataManager.h"

namespace {

constexpr int32_t kTreeBoxRemoveKind = 43;
constexpr int32_t kTreeBoxRemoveText = 7743;
constexpr int32_t kTreeBoxRootDropText = 7713, kTreeBoxPlacedDropText = 7714;
constexpr int32_t kTreeBoxNotMasterText = 61021;
constexpr int kTreeBoxResultKind = 12;

// True only when a disposer exists and SendProtocol returns 0.
bool TreeBoxSend(uint16_t id, const ByteWriter& body) {
    CDisposer* disposer = CDisposer::GetInstance();
    return disposer && disposer->SendProtocol(id, body.Str().data()) == 0;
}

}  // namespace

namespace guildtree {

const GuildMemberRecord* MemberAt(int depth, int position) {
    // A member box holds (0, 0) until SetLevelFields has run, so without this line it could match
    // a member whose own depth and position are zero.
    if (depth == 0 && position == 0) return nullptr;
    for (const GuildMemberRecord& m : GuildDataManager::Instance().GetMembers())
        if (m.treeDepth == depth && m.treePosition == position) return &m;
    return nullptr;
}

bool OpenMemberChat(const GuildMemberRecord& member) {
    CUIOneToOneChatMgr* chats = CUIOneToOneChatMgr::Find();
    if (!chats) return false;
    chats->OpenConversation(0, member.name.c_str());
    return true;
}

// Sends no request itself. The box is given the member's key, not a pointer to the record, so it
// does not depend on the record staying in the store.
void AskRemoval(const GuildMemberRecord& member) {
    CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance();
    if (!boxes) return;
    const char* text = GameText(kTreeBoxRemoveText);
    if (CUIMsgBox* box = boxes->ShowMessageBox(0, kTreeBoxRemoveKind, member.key, 0, 0, 0, 0,
                                               text ? text : "", true, true, 0.0f))
        box->CenterOnScreen();
}

void PrintResult(int32_t textId) {
    const char* text = GameText(textId);
    Services().Chat().AddSystemMessage(text ? text : "", kTreeBoxResultKind);
}

}  // namespace guildtree

// ---- Node boxes ----

CUINewGuildMasterBox::CUINewGuildMasterBox(CUIGuildMemberMgr* page)
    : CGuildMasterBox(page, "GuildMaster_1.ui", kControlCount), m_pPage(page) {}

// Lets a derived box pass a layout that was already read, with its own control count, instead of
// naming a layout file.
CUINewGuildMasterBox::CUINewGuildMasterBox(CUIGuildMemberMgr* page, const WindowLayoutBytes* layout,
                                           int controls)
    : CGuildMasterBox(page, layout, controls), m_pPage(page) {}

bool CUINewGuildMasterBox::OnLButtonDown() {
    return FirstControlTaking(&CUIControlBase::OnLButtonDown) >= 0;
}

bool CUINewGuildMasterBox::OnMouseMove() {
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

bool CUINewGuildMasterBox::OnLButtonUp() {
    const int clicked = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    // The root is looked up on each click, so a change of guild master needs no update here. With
    // no member at (1, 1) the click is still taken but opens nothing.
    if (clicked == kChatButton)
        if (const GuildMemberRecord* root = guildtree::MemberAt(1, 1)) guildtree::OpenMemberChat(*root);
    return clicked >= 0;
}

CUINewGuildMemberBox::CUINewGuildMemberBox(CUIGuildMemberMgr* page, int heapNumber,
                                           const WindowLayoutBytes* layout)
    : CUINewGuildMasterBox(page, layout, kControlCount), m_HeapNumber(heapNumber) {
    m_FirstLabel = 1;
}

void CUINewGuildMemberBox::SetLevelFields(int depth, int position, int minimumLevel, int rankNumber) {
    m_Depth = depth;
    m_Position = position;
    m_MinimumLevel = minimumLevel;
    m_RankNumber = rankNumber;
    m_RankPosition = position;
    m_Selection[0] = m_Selection[1] = 0;
}

// Walks the controls itself because each one gets two tests, first as a click and then as a drop.
// The order matters: a drop on control 0 is found before control 1 is asked about a click. A click
// on a node without a member is still taken.
bool CUINewGuildMemberBox::OnLButtonUp() {
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        if (!control) continue;
        if (control->OnLButtonUp()) {
            const GuildMemberRecord* member = guildtree::MemberAt(m_Depth, m_Position);
            if (i == kChatButton) {
                m_FoundMember = member ? member->key.m_ID : 0;
                if (member) guildtree::OpenMemberChat(*member);
            } else if (i == kRemoveButton && member) {
                guildtree::AskRemoval(*member);
            }
            return true;
        }
        // One request per drop, however many controls lie under the mouse.
        if (control->OnLButtonUpInside() && m_pPage && m_pPage->GetHeldMember() != 0) {
            DropHeldMember();
            return true;
        }
    }
    return false;
}

// The caller has already checked that the page exists and holds a member. The held id is looked up
// again because the member may have left the guild during the drag; then nothing happens.
void CUINewGuildMemberBox::DropHeldMember() {
    const GuildMemberRecord* held = GuildDataManager::Instance().FindMember(m_pPage->GetHeldMember());
    if (!held) return;
    if (held->treeDepth == 1 && held->treePosition == 1) {
        guildtree::PrintResult(kTreeBoxRootDropText);
    } else if (held->treeDepth > 1 && held->treePosition > 1) {
        // The limits keep a box that never received its level fields, still at (0, 0), from
        // sending. The body is 7 bytes: id (4), depth (1), position (2).
        guildtree::PrintResult(kTreeBoxPlacedDropText);
    } else if (m_Depth >= 1 && m_Depth <= 10 && m_Position >= 1) {
        ByteWriter body;
        body.U32(held->key.m_ID).U8(static_cast<uint8_t>(m_Depth)).U16(static_cast<uint16_t>(m_Position));
        TreeBoxSend(kPlaceRequest, body);
    }
}

void CUINewGuildMemberBox::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    // Control 0 is left out of the drawing, though OnLButtonUp still tests it.
    for (int i = 1; i < GetControlCount(); ++i) DrawControl(GetControl(i));
}

// ---- Member menu ----

CUINewGuildRightMenu::CUINewGuildRightMenu(CUIGuildMemberMgr* page)
    : CUIBase(kWindowId, 0, 0, 0, 0), m_pPage(page) {
    LoadCountedLayout(*this, "07_Guild_User_Tip.ui", kControlCount);
}

// Looks the member up by id on each update, so the name goes blank once the member is gone from
// the store.
void CUINewGuildRightMenu::Update(float) {
    const GuildMemberRecord* member =
        m_MemberId ? GuildDataManager::Instance().FindMember(m_MemberId) : nullptr;
    SetControlText(*this, kName, member ? member->name : "");
}

void CUINewGuildRightMenu::Draw() {
    if (!m_Visible) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

bool CUINewGuildRightMenu::OnLButtonDown() {
    // A press on the bare background counts as taken too, so it isn't passed on as unhandled.
    return FirstControlTaking(&CUIControlBase::OnLButtonDown) >= 0 || IsMouseOver();
}

bool CUINewGuildRightMenu::OnLButtonDblClk() {
    return IsMouseOver();
}

bool CUINewGuildRightMenu::OnMouseMove() {
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

void CUINewGuildRightMenu::CloseAndForget() {
    if (m_pPage) m_pPage->ClosePopup();
    m_MemberId = 0;
}

bool CUINewGuildRightMenu::OnLButtonUp() {
    const int clicked = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (clicked < 0) return IsMouseOver();
    const GuildMemberRecord* member =
        m_MemberId ? GuildDataManager::Instance().FindMember(m_MemberId) : nullptr;
    // The member can vanish while the menu is open; the click is then taken without any action and
    // the menu stays.
    if (!member) return true;
    switch (clicked) {
        case kChat:
            // Without the chat window the menu stays open.
            if (guildtree::OpenMemberChat(*member)) CloseAndForget();
            break;
        case kRemove:
            guildtree::AskRemoval(*member);
            CloseAndForget();
            break;
        case kGradeButton:
            // Only the guild master sends the grade request; others get a chat line. The menu
            // closes in both cases.
            if (GuildDataManager::Instance().IsMaster()) {
                ByteWriter body;
                body.U32(member->key.m_ID).U8(kGradeFlags).U8(kGradeValue);
                TreeBoxSend(kGradeRequest, body);
            } else {
                guildtree::PrintResult(kTreeBoxNotMasterText);
            }
            CloseAndForget();
            break;
        default:
            break;
    }
    return true;
}

// ---- The member page's boxes and popup ----

namespace {

// Indexed by depth - 1. SyncBoxLabels skips the root, so the entry 70 is not read there; depth 2
// gets 64 and depth 10 gets 1.
constexpr int kTreeBoxMinimumLevel[10] = {70, 64, 58, 52, 45, 38, 29, 20, 10, 1};
// The boxes are never drawn: laid out far off the screen, they never take a click meant for a window.
constexpr int kTreeBoxOriginX = -100000, kTreeBoxOriginY = -100000;
constexpr int kTreeBoxStepX = 50;

}  // namespace

// Builds the boxes in heap order: node n has heap number n + 1, and the children of heap h are 2h
// and 2h + 1. A parent therefore always exists before its children, whose places are worked out
// from it.
void CUIGuildMemberMgr::CreateNodeBoxes() {
    m_Boxes.clear();
    m_Boxes.reserve(kNodes);
    auto root = std::make_unique<CUINewGuildMasterBox>(this);
    root->SetPosition(kTreeBoxOriginX, kTreeBoxOriginY);
    const int rootHeight = root->m_Height;
    m_Boxes.push_back(std::move(root));
    // Read once for all 1,022 boxes. A missing or wrong layout fails the same way for every box: it
    // is reported once, by the read or the first box.
    WindowLayoutBytes layout;
    const WindowLayoutBytes* shared =
        ReadWindowLayout(CUINewGuildMemberBox::kLayout, layout) ? &layout : nullptr;
    int stepY = 10;
    for (int node = 1; node < kNodes; ++node) {
        auto box = std::make_unique<CUINewGuildMemberBox>(this, node + 1, shared);
        if (node == 1) {
            if (!box->m_Openable) shared = nullptr;
            // The row height comes from the first member box, as all of them share one layout; the
            // 10 is the gap between rows.
            stepY = box->m_Height + 10;
        }
        const int heap = node + 1, depth = DepthOf(node);
        int x = kTreeBoxOriginX + 30, y = kTreeBoxOriginY + rootHeight + 10;
        if (heap == 3) {
            y += 512 * stepY;
        } else if (heap > 3) {
            // Heap h sits at index h - 1, so the parent of heap 5 (5 / 2 = 2) is m_Boxes[1].
            const CUIBase& parent = *m_Boxes[static_cast<size_t>(heap / 2 - 1)];
            x = parent.m_X + kTreeBoxStepX;
            // Lays the tree out like an indented list, one row per box. The even child goes one
            // row below its parent; the odd child goes below the even child's whole subtree. At
            // depth 3 that subtree has 255 boxes in rows 1 to 255, so the odd child is 1 << 8 =
            // 256 rows down.
            y = parent.m_Y + (heap % 2 == 0 ? stepY : (1 << (11 - depth)) * stepY);
        }
        box->SetPosition(x, y);
        m_Boxes.push_back(std::move(box));
    }
}

CUIBase* CUIGuildMemberMgr::GetNodeBox(int node) const {
    return node >= 0 && static_cast<size_t>(node) < m_Boxes.size() ? m_Boxes[static_cast<size_t>(node)].get()
                                                                   : nullptr;
}

// Copies the page's labels into the boxes by node index and stops at the shorter list. Each run
// also resets the member boxes' level fields; at depth 3 that means minimum level 58 and rank
// number 8.
void CUIGuildMemberMgr::SyncBoxLabels() {
    for (size_t node = 0; node < m_Boxes.size() && node < m_Labels.size(); ++node) {
        auto* box = static_cast<CGuildMasterBox*>(m_Boxes[node].get());
        const NodeLabels& labels = m_Labels[node];
        box->SetFirstText(labels.first, labels.colour);
        box->SetSecondText(labels.second, labels.colour);
        if (node == 0) continue;
        const int depth = DepthOf(static_cast<int>(node));
        static_cast<CUINewGuildMemberBox*>(box)->SetLevelFields(depth, PositionOf(static_cast<int>(node)),
                                                                kTreeBoxMinimumLevel[depth - 1], 11 - depth);
    }
}

// Stops at the first box that takes the event, so later boxes never see it. The call through the
// member pointer is still virtual and reaches each box's own override.
bool CUIGuildMemberMgr::BoxesTake(bool (CUIBase::*operation)()) {
    for (const std::unique_ptr<CUIBase>& box : m_Boxes)
        if (((*box).*operation)()) return true;
    return false;
}

void CUIGuildMemberMgr::ClosePopup() {
    if (!m_pPopup) return;
    m_pPopup->Hide();
    m_pPopup = nullptr;
}
