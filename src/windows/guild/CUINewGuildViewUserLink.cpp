/*
 * Draws and drives a scrollable picture of the guild's member tree, with one box per tree node.
 * The window takes the input and works out the clip rectangles, while CUIGuildMemberMgr keeps the
 * boxes, level markers and selection in its GuildLinkLayout. OpenFor hands a page to the window,
 * which has the page set the scroll range, select the root and rebuild the boxes before the window
 * is opened. Drawing and hit testing place the boxes from the same scroll position, so a click
 * lands on the box that is seen. The page pointer is borrowed and is dropped again in Hide.
 */
#include "windows/guild/CUINewGuildViewUserLink.h"

#include <algorithm>
#include <cstdio>

#include "core/ServiceHub.h"
#include "platform/win32/Messages.h"
#include "render/HalixTexture.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlEditBox.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIControlDraw.h"
#include "ui/UIScreen.h"
#include "ui/UIWindowFrame.h"
#include "windows/guild/CUIGuildMemberMgr.h"
#include "windows/guild/CUINewGuildBoxes.h"
#include "windows/guild/GuildDataManager.h"

namespace {

using Link = GuildLinkLayout;

CUINewGuildViewUserLink* g_pUserLinkView = nullptr;
// The member view's highlight image, drawn around the selected entries.
constexpr int kLinkHighlight = 67;

RECT LinkRectOf(const CUIControlBase& control) {
    return RECT{control.m_X, control.m_Y, UIFarEdge(control.m_X, control.m_Width),
                UIFarEdge(control.m_Y, control.m_Height)};
}

// The sums are widened to 64 bits so that a large x plus width cannot wrap round and pass the
// test. Touching an edge counts as inside: x 100 with width 85 fits an area whose right edge is
// 185.
bool LinkInside(const RECT& area, int x, int y, int width, int height) {
    return x >= area.left && y >= area.top && int64_t{x} + width <= area.right &&
           int64_t{y} + height <= area.bottom;
}

// An image control of the member view drawn at a point, cut to the clip rectangle.
void DrawLinkImage(const CUIControlBase* image, int x, int y, const RECT& clip) {
    if (image)
        UIDrawTexturePartClipped(UIGetTexture(image->GetImageTextureId()), image->m_Width, image->m_Height, x,
                                 y, clip);
}

std::unique_ptr<CUIControlTextBox> LinkLabel(int x, int y) {
    auto box = std::make_unique<CUIControlTextBox>();
    box->m_OffsetX = x;
    box->m_OffsetY = y;
    box->m_Width = 80;
    box->m_Height = 14;
    box->m_AlignKey = 0;  // one line
    return box;
}

std::string LinkRankText(int rank) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "Rank %d", rank);
    return buffer;
}

// The entry's labels follow the node's member as the tree changes.
void RefreshLinkEntry(GuildLinkEntry& entry, uint32_t member) {
    // A zero id and an id without a record both end as member 0 with empty labels, so a member who
    // has left the guild turns into an empty slot at the next refresh.
    const GuildMemberRecord* record = member ? GuildDataManager::Instance().FindMember(member) : nullptr;
    entry.member = record ? member : 0;
    const std::string name = record ? record->name : "";
    const std::string rank = record ? LinkRankText(record->rank) : "";
    // DrawLinkView runs this for each visible box on every draw, so SetText is called just when
    // the text has really changed.
    if (entry.name->GetText() != name) entry.name->SetText(name);
    if (entry.rank->GetText() != rank) entry.rank->SetText(rank);
}

}  // namespace

// ---- The member page's link operations ----

int GuildLinkLayout::RowOf(int node) {
    if (node < 0 || node >= CUIGuildMemberMgr::kNodes) return 0;
    const int depth = CUIGuildMemberMgr::DepthOf(node);
    int row = 0;
    // The division rounds up, since a level's last row may be partly filled. Node 14 is the eighth
    // of level 4: the three levels above take one row each, and (8 - 1) / 7 adds one more, which
    // gives row 4.
    for (int e = 1; e < depth; ++e) row += ((1 << (e - 1)) + kColumns - 1) / kColumns;
    return row + (CUIGuildMemberMgr::PositionOf(node) - 1) / kColumns;
}

void CUIGuildMemberMgr::PrepareLinkView(CUIControlScrollBar& scrollBar) {
    // The range counts rows, not pixels; TopAt multiplies the position by the row pitch.
    scrollBar.SetRange(0, Link::kRows, Link::kPage, 0);
    scrollBar.SetRect(scrollBar.m_X, scrollBar.m_Y, scrollBar.m_Width, scrollBar.m_Height);
    SelectLinkNode(0);
    BuildLinkEntries();
}

void CUIGuildMemberMgr::BuildLinkEntries() {
    // Rebuilds everything from nothing, so entries and labels from an earlier opening are
    // destroyed. Entries are pushed level by level and left to right, which makes an entry's index
    // equal to its node number; DrawLinkView relies on that when it looks up the selection.
    GuildLinkLayout& links = *m_pLinks;
    links.entries.clear();
    links.markers.clear();
    links.entries.reserve(kNodes);
    for (int depth = 1; depth <= 10; ++depth) {
        const int start = Link::kLevelStart[static_cast<size_t>(depth - 1)];
        for (int k = 0; k < (1 << (depth - 1)); ++k) {
            GuildLinkEntry entry;
            // Level d starts at node 2^(d-1) - 1. At depth 4 with k = 7 this is node 14, in column
            // 0 of the level's second row, at y = 123 + 41 = 164, which matches row 4 from RowOf.
            entry.node = (1 << (depth - 1)) - 1 + k;
            entry.x = (k % Link::kColumns) * Link::kPitchX;
            entry.y = start + (k / Link::kColumns) * Link::kPitchY;
            entry.name = LinkLabel(3, 3);
            entry.rank = LinkLabel(3, 18);
            RefreshLinkEntry(entry, m_Nodes[static_cast<size_t>(entry.node)]);
            links.entries.push_back(std::move(entry));
            // One marker per level, level with the level's first row. Its negative x puts it to
            // the left of the tree area, so it is clipped to the marker column instead.
            if (k == 0) links.markers.emplace_back(Link::kMarkerX, start);
        }
    }
}

void CUIGuildMemberMgr::DrawLinkView(const RECT& area, const RECT& column,
                                     const CUIControlScrollBar& scrollBar) {
    if (!m_pMemberView) return;
    const CUIGuildMember& images = *m_pMemberView;
    GuildLinkLayout& links = *m_pLinks;
    // With the area's top at 100 and scroll position 2, top is 100 - 82 + 10 = 28, so a box stored
    // at y 82 is drawn at 110, just below the top margin.
    const int top = Link::TopAt(area.top, scrollBar.m_Position);
    for (GuildLinkEntry& entry : links.entries) {
        const int x = area.left + entry.x, y = top + entry.y;
        // A box that is partly outside is skipped whole, because the labels are drawn without
        // being given a clip rectangle. Skipping before the refresh also spares the member lookups
        // for the boxes out of view.
        if (!LinkInside(area, x, y, Link::kDrawWidth, Link::kBoxHeight)) continue;
        RefreshLinkEntry(entry, m_Nodes[static_cast<size_t>(entry.node)]);
        const GuildMemberRecord* member =
            entry.member ? GuildDataManager::Instance().FindMember(entry.member) : nullptr;
        if (!member) {
            DrawLinkImage(images.GetControl(CUIGuildMember::kEmptySlot), x, y, area);
            continue;
        }
        // The clamp keeps the control index within the ten large rank images, which are stored in
        // falling order: rank 10 takes the first and rank 1 the tenth. The label still shows the
        // rank as recorded.
        const int rank = std::clamp(member->rank, 1, 10);
        DrawLinkImage(images.GetControl(CUIGuildMember::kFirstLargeRank + 10 - rank), x, y, area);
        for (CUIControlTextBox* label : {entry.name.get(), entry.rank.get()}) {
            label->m_X = x + label->m_OffsetX;
            label->m_Y = y + label->m_OffsetY;
            label->Draw();
        }
    }
    // Drawn after all the boxes, so that a highlight lies over its neighbours. An absent child is
    // -1 and is skipped, and a highlight that is partly outside is cut at the edge rather than
    // left out.
    for (int node : links.selection) {
        if (node < 0 || static_cast<size_t>(node) >= links.entries.size()) continue;
        const GuildLinkEntry& entry = links.entries[static_cast<size_t>(node)];
        DrawLinkImage(images.GetControl(kLinkHighlight), area.left + entry.x - Link::kHighlightX,
                      top + entry.y - Link::kHighlightY, area);
    }
    for (size_t level = 0; level < links.markers.size(); ++level) {
        const auto [mx, my] = links.markers[level];
        HalixTexture* marker = UIGetTexture(Link::kFirstMarkerTexture + static_cast<int32_t>(level));
        if (marker)
            UIDrawTexturePartClipped(marker, static_cast<int>(marker->GetWidth()),
                                     static_cast<int>(marker->GetHeight()), area.left + mx, top + my, column);
    }
}

// Returns the node under the point, or -1. Boxes that DrawLinkView would leave out for not fitting
// the area cannot be hit either. The edges are inclusive, yet two boxes never both match, as 86
// and 35 are less than the pitches of 96 and 41.
int CUIGuildMemberMgr::HitLinkEntry(int mx, int my, const RECT& area,
                                    const CUIControlScrollBar& scrollBar) const {
    const int top = Link::TopAt(area.top, scrollBar.m_Position);
    for (const GuildLinkEntry& entry : m_pLinks->entries) {
        const int x = area.left + entry.x, y = top + entry.y;
        if (!LinkInside(area, x, y, Link::kHitWidth, Link::kBoxHeight)) continue;
        if (mx >= x && mx <= x + Link::kHitWidth && my >= y && my <= y + Link::kBoxHeight) return entry.node;
    }
    return -1;
}

void CUIGuildMemberMgr::SelectLinkNode(int node) {
    if (node < 0 || node >= kNodes) return;
    const auto child = [](int n) { return n < kNodes ? n : -1; };
    // The tree is stored as a heap, so node 5 has the children 11 and 12. On the last level the
    // children would fall past the array and become -1. An invalid node leaves the old selection
    // in place.
    m_pLinks->selection = {node, child(2 * node + 1), child(2 * node + 2)};
}

void CUIGuildMemberMgr::ScrollLinkViewToNode(int node, CUIControlScrollBar& scrollBar) const {
    if (node < 0 || node >= kNodes) return;
    scrollBar.SetPosition(Link::RowOf(node));
}

// ---- The link view ----

CUINewGuildViewUserLink::CUINewGuildViewUserLink(CUIWindowMgr* windows)
    : CUIBase(kWindowId, 0, 0, 0, 0), m_pWindows(windows) {
    // The first one built is the one the window manager finds by id.
    if (!g_pUserLinkView) g_pUserLinkView = this;
    // A layout that fails to load leaves the view registered but without an edit control and not
    // centred. Later methods therefore test each control they look up.
    if (!LoadCountedLayout(*this, "07_Guild_User_Data.ui", kControlCount)) return;
    if (auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kSearchEdit))) {
        box->CreateEditControl(0, box->m_X, box->m_Y, box->m_Width, box->m_Height, kSearchLimit);
        if (EditControlClass* input = box->GetEditControl()) input->ClearText();
    }
    SetPosition((g_UIScreenWidth - m_Width) / 2, (g_UIScreenHeight - m_Height) / 2);
}

CUINewGuildViewUserLink::~CUINewGuildViewUserLink() {
    // The test keeps a second view's destruction from unregistering the first.
    if (g_pUserLinkView == this) g_pUserLinkView = nullptr;
}

CUINewGuildViewUserLink* CUINewGuildViewUserLink::Find() {
    return g_pUserLinkView;
}

void CUINewGuildViewUserLink::OpenFor(CUIGuildMemberMgr* page) {
    CUINewGuildViewUserLink* view = Find();
    CUIWindowMgr* windows = view ? view->m_pWindows : nullptr;
    if (!windows || windows->IsWindowOpen(kWindowId)) return;
    // The page is set before the window opens, so the root is selected and the entries exist by
    // the first draw. A view that is already open keeps its page, selection and scroll position.
    view->SetMemberPage(page);
    windows->OpenWindowById(kWindowId, 0);
}

CUIControlScrollBar* CUINewGuildViewUserLink::GetScrollBar() const {
    return dynamic_cast<CUIControlScrollBar*>(GetControl(kScrollBar));
}

// Does not take ownership: the page has to outlive its use here, until Hide or another call
// replaces it. Without a scroll bar or tree area the page is kept but not prepared.
void CUINewGuildViewUserLink::SetMemberPage(CUIGuildMemberMgr* page) {
    m_pPage = page;
    CUIControlScrollBar* scrollBar = GetScrollBar();
    if (m_pPage && scrollBar && GetControl(kTreeArea)) m_pPage->PrepareLinkView(*scrollBar);
}

void CUINewGuildViewUserLink::SetSearchText(const std::string& text) {
    auto* box = dynamic_cast<CUIControlEditBox*>(GetControl(kSearchEdit));
    if (EditControlClass* input = box ? box->GetEditControl() : nullptr) input->SetText(text);
}

std::string CUINewGuildViewUserLink::GetSearchText() const {
    const auto* box = dynamic_cast<const CUIControlEditBox*>(GetControl(kSearchEdit));
    if (!box) return {};
    char buffer[1024] = {};
    box->GetText(buffer);
    // Forces an end to the text, so building the string cannot run past the buffer.
    buffer[sizeof buffer - 1] = 0;
    return buffer;
}

bool CUINewGuildViewUserLink::SameNameIgnoringCase(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        const auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
        // The pair is compared as it is and then skipped. Bytes B0 41 and B0 61 are different
        // characters, though 41 and 61 taken alone would fold to the same letter. A lead byte at
        // the very end has no trail byte and is compared as a single byte.
        if (ca >= 0x81 && i + 1 < a.size()) {
            // A lead byte and its trail byte: their ranges hold letters of the other half of the table.
            if (ca != cb || a[i + 1] != b[i + 1]) return false;
            ++i;
            continue;
        }
        const auto fold = [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
        if (fold(ca) != fold(cb)) return false;
    }
    return true;
}

void CUINewGuildViewUserLink::ShowMemberNode(const GuildMemberRecord& member) {
    const int node = CUIGuildMemberMgr::IndexOf(member.treeDepth, member.treePosition);
    // Tested before the page, so the message appears even when no page is attached.
    if (node < 0) {
        guildtree::PrintResult(kNotPlacedText);
        return;
    }
    CUIControlScrollBar* scrollBar = GetScrollBar();
    if (!m_pPage || !scrollBar) return;
    m_pPage->SelectLinkNode(node);
    m_pPage->ScrollLinkViewToNode(node, *scrollBar);
}

// True also promises that the scroll bar exists, which is why OnLButtonUp and Draw use it without
// a test of their own. On false both rectangles are left as they were.
bool CUINewGuildViewUserLink::AreaRects(RECT& area, RECT& column) const {
    const CUIControlBase* tree = GetControl(kTreeArea);
    const CUIControlBase* markers = GetControl(kMarkerColumn);
    if (!tree || !markers || !GetScrollBar()) return false;
    area = LinkRectOf(*tree);
    column = LinkRectOf(*markers);
    return true;
}

void CUINewGuildViewUserLink::Hide() {
    m_pPage = nullptr;
    CUIBase::Hide();
}

void CUINewGuildViewUserLink::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

bool CUINewGuildViewUserLink::OnLButtonDown() {
    // m_DragX and m_DragY carry the grab from this press to FollowDragHandle in OnMouseMove. A
    // press on bare window background is claimed too.
    const int pressed = PressFirstControl(kTitle, m_DragX, m_DragY);
    return pressed >= 0 || IsMouseOver();
}

bool CUINewGuildViewUserLink::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kTitle), m_DragX, m_DragY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return false;
}

bool CUINewGuildViewUserLink::OnMouseWheel(int delta) {
    CUIControlScrollBar* scrollBar = GetScrollBar();
    if (!scrollBar || !IsMouseOver()) return false;
    // Shift turns a page at a time.
    const bool shift = win32::GetKeyState(VK_SHIFT) < 0;
    return scrollBar->OnMouseWheel(shift ? delta * GuildLinkLayout::kPage : delta);
}

bool CUINewGuildViewUserLink::OnLButtonUp() {
    RECT area{}, column{};
    CUIControlScrollBar* scrollBar = GetScrollBar();
    if (m_pPage && AreaRects(area, column)) {
        int mx = 0, my = 0;
        if (const InputDeviceClass* input = InputDeviceClass::GetInstance()) {
            mx = input->GetMouseX();
            my = input->GetMouseY();
        }
        // The tree is tested before the controls, so a release on a node ends here and no control
        // sees it. The node becomes the new selection, with its two children, but the view does
        // not scroll.
        if (const int node = m_pPage->HitLinkEntry(mx, my, area, *scrollBar); node >= 0) {
            m_pPage->SelectLinkNode(node);
            Services().Sound().PlayInterfaceSound("click.wav");
            return true;
        }
    }
    const int clicked = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    GuildDataManager& guilds = GuildDataManager::Instance();
    switch (clicked) {
        case kClose:
            CloseWithClick(*this, m_pWindows);
            break;
        case kSearch: {
            const std::string wanted = GetSearchText();
            // Empty text does nothing, and a name that is not found changes nothing and prints
            // nothing. Of several equal names the first in the member list wins.
            if (wanted.empty()) break;
            for (const GuildMemberRecord& m : guilds.GetMembers())
                if (SameNameIgnoringCase(m.name, wanted)) {
                    ShowMemberNode(m);
                    break;
                }
            break;
        }
        case kFindSelf:
            if (const GuildMemberRecord* own = guilds.FindMember(GuildDataManager::LocalPlayerId()))
                ShowMemberNode(*own);
            break;
        default:
            break;
    }
    return clicked >= 0 || IsMouseOver();
}

void CUINewGuildViewUserLink::Draw() {
    if (!m_Visible) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
    RECT area{}, column{};
    // The tree comes last, over the window's own controls, and is left out when no page is
    // attached or a needed control is missing.
    if (m_pPage && AreaRects(area, column)) m_pPage->DrawLinkView(area, column, *GetScrollBar());
}
