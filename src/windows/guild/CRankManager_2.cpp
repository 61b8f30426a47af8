/*
 * Shows guild formations as a chart of boxes and sends the requests that fill it. A reply is
 * parsed into a flat list, top superior first, and that list is turned into marks on a grid of
 * tiers and slots. Drawing and click testing then walk the marked cells and the lists in step, so
 * the order of the records must match the order of the marks. One master box and one member box
 * are moved from cell to cell, which means they hold a cell's data only while it is being visited.
 * Changing a list or the master record therefore calls for a grid rebuild before the next draw.
 */
#include "windows/guild/CRankManager_2.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "net/CDisposer.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIControlDraw.h"
#include "ui/UIWindowFrame.h"
#include "windows/guild/CGuildWindowMgr.h"
#include "windows/guild/GuildChildDialog.h"

namespace {

constexpr int32_t kFmFormationDialogId = 131;
constexpr int32_t kFmSearchText = 7558, kFmRemoveText = 7557, kFmBadNameText = 60000;
constexpr uint32_t kFmNoSelectionResult = 56;
constexpr uint32_t kFmLevelSwitch = 16;
constexpr uint32_t kFmOnlineColour = 0xFFFFFFFF, kFmOfflineColour = 0xFF909090;
// Control indices in the page's layout. The three connector images, 13 to 15, serve as stamps that
// are moved and drawn again for each connector.
constexpr int kFmChart = 16, kFmVerticalBar = 11, kFmHorizontalBar = 12;
constexpr int kFmVertical = 13, kFmHorizontal = 14, kFmJoint = 15;
// The column both halves of the chart hang on: the player's own formation fills slots 4 down to 0,
// the looked-up one slots 5 up to 9.
constexpr int kFmMasterSlot = 4;
// Bytes a name takes both in a reply entry and in the by-name request.
constexpr size_t kFmNameField = 21;

// A missing text becomes an empty string, because building a std::string from a null pointer is
// undefined.
std::string FormationText(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

// True only if the disposer exists and accepts the message with 0. No size goes along, so the body
// must already have the layout that belongs to the id.
bool FormationSend(uint16_t id, const void* body) {
    CDisposer* disposer = CDisposer::GetInstance();
    return disposer && disposer->SendProtocol(id, body) == 0;
}

bool FormationMouse(int& x, int& y) {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input) return false;
    x = input->GetMouseX();
    y = input->GetMouseY();
    return true;
}

// Without a local player this gives a default key, so callers test the id against 0 before they
// compare it with a member's.
HalixID2 LocalKey() {
    CPlayer* local = CPlayer::GetLocalPlayer();
    return local ? local->GetID() : HalixID2();
}

void SetBoxText(CUIBase& box, int control, const std::string& text, uint32_t colour) {
    if (auto* textBox = dynamic_cast<CUIControlTextBox*>(box.GetControl(control))) {
        textBox->SetText(text);
        textBox->m_Colour = colour;
    }
}

int ControlWidth(const CUIBase& window, int control) {
    const CUIControlBase* c = window.GetControl(control);
    return c ? c->m_Width : 0;
}

int ControlHeight(const CUIBase& window, int control) {
    const CUIControlBase* c = window.GetControl(control);
    return c ? c->m_Height : 0;
}

// The reads must stay in this order, as each one moves the reader on: 4 + 21 + 1 + 1 + 1 + 2 bytes
// make the 30 of kSize.
FormationEntry ReadFormationEntry(ByteReader& r) {
    FormationEntry e;
    e.id = r.U32();
    e.name = r.FixedString(kFmNameField);
    e.rank = r.U8();
    e.online = r.U8() != 0;
    e.formationValue = r.U8();
    e.level = r.I16();
    return e;
}

// The entry's single id goes into both halves of the key. With takeLevel false the level becomes
// 0, which NameText shows as unknown.
GuildRankMemberRecord FormationRecord(const FormationEntry& e, bool takeLevel) {
    GuildRankMemberRecord m;
    m.key = HalixID2(e.id, e.id);
    m.name = e.name;
    m.rank = e.rank;
    m.online = e.online;
    m.formationValue = e.formationValue;
    m.level = takeLevel ? e.level : 0;
    return m;
}

// Leaves the control at its last drawn place, so its layout position can't be relied on
// afterwards.
void DrawFormationImage(CUIBase& window, int control, int x, int y) {
    CUIControlBase* image = window.GetControl(control);
    if (!image) return;
    image->SetPosition(x, y);
    window.DrawControl(image);
}

}  // namespace

// ---- Reply ----

FormationReply FormationReply::Read(const uint8_t* body, size_t size) {
    FormationReply reply;
    // A null body gives a default reply: ids of 0, no chain and no subordinates.
    if (!body) return reply;
    ByteReader r(body, size);
    reply.root = ReadFormationEntry(r);
    reply.master = ReadFormationEntry(r);
    const int chain = r.U8();
    const int subordinates = r.U8();
    // Both counts come from the message, so they are limited by the record maximum and by the
    // whole entries that really arrived.
    const int fit = std::min<int>(kMaxRecords, static_cast<int>(r.Remaining() / FormationEntry::kSize));
    reply.chainCount = std::min(chain, fit);
    // The chain is served first and subordinates get what is left. Counts of 10 and 6 with room
    // for 14 become 10 and 4.
    reply.subordinateCount = std::min(subordinates, fit - reply.chainCount);
    if (reply.chainCount != chain || reply.subordinateCount != subordinates)
        ClientLogOnce("guild formation counts", "guild formation: %d + %d records cut to %d + %d", chain,
                      subordinates, reply.chainCount, reply.subordinateCount);
    for (int i = 0; i < reply.chainCount + reply.subordinateCount; ++i)
        reply.records.push_back(ReadFormationEntry(r));
    return reply;
}

// Looks at the root, the chain and the subordinates, but not at the master entry. An own id of 0
// is refused first, since it would match an empty entry.
bool FormationReplyHasLocalPlayer(const FormationReply& reply) {
    const uint32_t own = LocalKey().m_ID;
    if (own == 0) return false;
    if (reply.root.id == own) return true;
    return std::any_of(reply.records.begin(), reply.records.end(),
                       [own](const FormationEntry& e) { return e.id == own; });
}

// ---- Page ----

CRankManager_2::CRankManager_2(CGuildWindowMgr2* owner) : CUIBase(kWindowId, 0, 0, 0, 0), m_pOwner(owner) {
    // The slot boxes of the second generation, moved over the chart to draw every member.
    m_pMasterBox = std::make_unique<CGuildMasterBox>(this);
    // Both boxes must exist before the layout check and RebuildGrid, because the gap and scroll
    // bar sums read their sizes without a null test.
    m_pMemberBox = std::make_unique<CGuildMemberBox>(this);
    if (!LoadCountedLayout(*this, "GuildFormation_Z.ui", kControlCount)) return;
    // Makes box width plus gap equal the horizontal image's width less the vertical one's. With
    // images 110 and 10 wide the columns lie 100 apart, so a horizontal line spans from one stub
    // to the next and covers both.
    m_SlotGap = ControlWidth(*this, kFmHorizontal) - ControlWidth(*this, kFmVertical) - m_pMemberBox->m_Width;
    // The space between two tiers is exactly filled by a vertical stub with a joint below it.
    m_TierGap = ControlHeight(*this, kFmVertical) + ControlHeight(*this, kFmJoint);
    m_OwnKey = LocalKey();
    RebuildGrid();
}

CRankManager_2::~CRankManager_2() {
    CloseGuildDialog(m_pRemoveDialog);
    CloseGuildDialog(m_pSearchDialog);
}

void CRankManager_2::ClearFormations() {
    m_MyFormation.clear();
    m_OtherFormation.clear();
}

void CRankManager_2::ResetMasterInfo() {
    m_MasterInfo = GuildRankMemberRecord();
}

bool CRankManager_2::InMyFormation(uint32_t id) const {
    return std::any_of(m_MyFormation.begin(), m_MyFormation.end(),
                       [id](const GuildRankMemberRecord& m) { return m.key.m_ID == id; });
}

// Searches the player's own formation first, and not the separate master record. The pointer
// refers into a list, so it is valid only until that list is cleared or refilled.
const GuildRankMemberRecord* CRankManager_2::FindFormationMember(uint32_t characterId) const {
    for (const auto* list : {&m_MyFormation, &m_OtherFormation})
        for (const GuildRankMemberRecord& m : *list)
            if (m.key.m_ID == characterId) return &m;
    return nullptr;
}

void CRankManager_2::OnFormationReply(const uint8_t* body, size_t size) {
    ApplyReply(body, size, true);
}

void CRankManager_2::OnFormationByNameReply(const uint8_t* body, size_t size) {
    ApplyReply(body, size, false);
}

// Replaces only one of the two lists and then rebuilds the grid. The list order is chain from the
// top down, root, then the root's subordinates. For chain A, B, root C and subordinates D, E it
// becomes A B C D E, where A holds B, B holds C, and C holds D and E.
void CRankManager_2::ApplyReply(const uint8_t* body, size_t size, bool takeLevels) {
    const FormationReply reply = FormationReply::Read(body, size);
    const bool mine = FormationReplyHasLocalPlayer(reply);
    std::vector<GuildRankMemberRecord>& target = mine ? m_MyFormation : m_OtherFormation;
    target.clear();
    // The master record is shared by both lists, so the latest reply decides it whichever list it
    // fills.
    ResetMasterInfo();
    if (reply.master.id != 0) m_MasterInfo = FormationRecord(reply.master, takeLevels);

    HalixID2 top;
    for (int i = 0; i < reply.chainCount; ++i) {
        GuildRankMemberRecord record = FormationRecord(reply.records[static_cast<size_t>(i)], takeLevels);
        if (!target.empty()) {
            // Each chain record is linked both ways with the one before it. RebuildGrid needs the
            // subordinate keys, WalkCells the superior ones.
            target.back().subordinates.push_back(record.key);
            record.superior = target.back().key;
        } else {
            top = record.key;
        }
        target.push_back(std::move(record));
    }
    GuildRankMemberRecord root = FormationRecord(reply.root, takeLevels);
    if (reply.chainCount > 0) {
        root.superior = target.back().key;
        target.back().subordinates.push_back(root.key);
    } else {
        top = root.key;
    }
    // Taken now because the record is moved into the list on the next step.
    const HalixID2 rootKey = root.key;
    const bool rootHasSuperior = !root.superior.IsNull();
    target.push_back(std::move(root));
    // An index rather than a reference, since adding the subordinates can reallocate the list.
    const size_t rootIndex = target.size() - 1;

    // Only a reply that holds the local player can say which guild it is in.
    CPlayer* local = CPlayer::GetLocalPlayer();
    // A guild is identified by the character id at the top of its chain. With a chain starting at
    // id 7 the guild id is 7; a root without superiors but with subordinates gives its own id; a
    // root with neither gives 0. An id the player already has is left alone. This comes before
    // RebuildGrid, which asks whether there is a guild.
    if (mine && local && local->GetGuildId() == 0) {
        int32_t guildId = 0;
        if (rootHasSuperior)
            guildId = static_cast<int32_t>(top.m_ID);
        else if (reply.subordinateCount != 0)
            guildId = static_cast<int32_t>(rootKey.m_ID);
        local->SetGuildId(static_cast<uint32_t>(guildId));
        GuildDataManager::Instance().SetGuildId(guildId);
    }

    for (int i = 0; i < reply.subordinateCount; ++i) {
        GuildRankMemberRecord record =
            FormationRecord(reply.records[static_cast<size_t>(reply.chainCount + i)], takeLevels);
        record.superior = rootKey;
        target[rootIndex].subordinates.push_back(record.key);
        target.push_back(std::move(record));
    }
    RebuildGrid();
    SetPageButton();
}

void CRankManager_2::SetPageButton() {
    if (CUIControlBase* button = GetControl(4)) button->SetEnable(GuildDataManager::Instance().HasGuild());
}

// Marks which cells hold a box; which member goes in is settled later by WalkCells. The selection
// is dropped as well, since its member may no longer be on the chart.
void CRankManager_2::RebuildGrid() {
    m_SelectedKey = HalixID2();
    for (auto& tier : m_Grid) tier.fill(0);
    // Tier 0 is the master box's row. Without a guild it stays unmarked and the formation starts
    // one tier lower.
    const int base = GuildDataManager::Instance().HasGuild() ? 0 : 1;
    const uint32_t masterId = m_MasterInfo.key.m_ID;
    int c = 1;
    if (!m_MyFormation.empty()) {
        m_Grid[base][kFmMasterSlot] = 1;
        c = base;
        // A master who isn't the first record of the list gets a cell above it, which pushes the
        // list down by one tier.
        if (masterId != 0 && masterId != m_MyFormation.front().key.m_ID) {
            c = base + 1;
            m_Grid[c][kFmMasterSlot] = 1;
        }
    }
    // The subordinates of record k go k + 1 tiers below the first record. This works because the
    // chain and root come first in the list, one per tier. For A B C D E with A at tier 0, B lands
    // on tier 1, C on tier 2, and D and E on tier 3 in slots 4 and 3.
    for (size_t k = 0; k < m_MyFormation.size(); ++k) {
        const int tier = c + 1 + static_cast<int>(k);
        for (size_t j = 0; j < m_MyFormation[k].subordinates.size(); ++j) {
            // Fills leftwards from slot 4, so a sixth subordinate would need slot -1 and gets no
            // cell.
            const int slot = kFmMasterSlot - static_cast<int>(j);
            if (tier < kTiers && slot >= 0) m_Grid[tier][slot] = 1;
        }
    }
    int d = base;
    // The same shift as for the own formation. Of this list only subordinates are marked; its
    // first record gets no cell here.
    if (!m_OtherFormation.empty() && masterId != 0 && masterId != m_OtherFormation.front().key.m_ID) d += 1;
    for (size_t k = 0; k < m_OtherFormation.size(); ++k) {
        const int tier = d + 1 + static_cast<int>(k);
        int slot = kFmMasterSlot + 1;
        for (const HalixID2& sub : m_OtherFormation[k].subordinates) {
            // Members already shown on the left use up no slot. WalkCells skips the same members,
            // and the two tests must agree or names would slip into the wrong boxes.
            if (InMyFormation(sub.m_ID)) continue;
            if (tier < kTiers && slot < kSlots) m_Grid[tier][slot] = 1;
            ++slot;
        }
    }
    UpdateScrollBars();
}

// Sizes both bars for the current grid and sets their starting positions, so a rebuild also
// discards where the user had scrolled to.
void CRankManager_2::UpdateScrollBars() {
    int ax = 0, ay = 0, aw = 0, ah = 0;
    ChartArea(ax, ay, aw, ah);
    const int bw = m_pMemberBox->m_Width, bh = m_pMemberBox->m_Height, mh = m_pMasterBox->m_Height;
    const int pitchX = bw + m_SlotGap, pitchY = bh + m_TierGap;
    int tiers = 0;
    for (const auto& tier : m_Grid)
        if (std::any_of(tier.begin(), tier.end(), [](uint8_t cell) { return cell != 0; })) ++tiers;
    int needed = tiers > 0 ? tiers * bh + (tiers - 1) * m_TierGap : 0;
    // With a guild the first tier is a master box, so its height replaces a member box's. Without
    // one an empty master box stands above the marked tiers and adds its own height and a gap.
    needed += GuildDataManager::Instance().HasGuild() ? mh - bh : mh + m_TierGap;

    if (auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(kFmVerticalBar))) {
        int position = 0;
        if (needed > ah && pitchY > 0) {
            const int h = needed - m_TierGap - mh - ah;
            // Starts low enough to show the bottom of the chart: one step passes the master row,
            // then the rest is rounded up to whole tiers. With 70 pixels left at a pitch of 60
            // that is 70 / 60 + 1 + 1 = 3.
            position = h <= 0 ? 1 : h / pitchY + 1 + (h % pitchY != 0 ? 1 : 0);
        }
        bar->SetRange(0, kTiers, pitchY > 0 ? ah / pitchY : 0, position);
        bar->SetRect(bar->m_X, bar->m_Y, bar->m_Width, bar->m_Height);
    }
    if (auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(kFmHorizontalBar))) {
        const int visible = pitchX > 0 ? aw / pitchX : 0;
        // Puts slot 4 near the middle: with 5 visible slots the position is 4 - 2 = 2, showing
        // slots 2 to 6.
        bar->SetRange(0, kSlots, visible, kFmMasterSlot - visible / 2);
        bar->SetRect(bar->m_X, bar->m_Y, bar->m_Width, bar->m_Height);
    }
}

// On false the outputs keep their old values, so callers that go on without checking must have set
// them beforehand.
bool CRankManager_2::ChartArea(int& x, int& y, int& w, int& h) const {
    const CUIControlBase* area = GetControl(kFmChart);
    if (!area) return false;
    x = area->m_X;
    y = area->m_Y;
    w = area->m_Width;
    h = area->m_Height;
    return true;
}

int CRankManager_2::ScrollPosition(int control) const {
    const auto* bar = dynamic_cast<const CUIControlScrollBar*>(GetControl(control));
    return bar ? bar->m_Position : 0;
}

// Visits the marked cells from the scrolled tier down, left to right, handing each the next record
// of its list. Cells to the side of or below the chart are visited too, as skipping one would
// shift the records after it; visitors do their own edge tests. A visitor must not change the
// lists, because the cell points into them, and must expect a null member when a list runs out.
template <typename Visit>
void CRankManager_2::WalkCells(Visit&& visit) {
    int ax = 0, ay = 0, aw = 0, ah = 0;
    if (!ChartArea(ax, ay, aw, ah)) return;
    const int vs = std::clamp(ScrollPosition(kFmVerticalBar), 0, kTiers - 1);
    const int hs = ScrollPosition(kFmHorizontalBar);
    const int bh = m_pMemberBox->m_Height, mh = m_pMasterBox->m_Height;
    const int pitchX = m_pMemberBox->m_Width + m_SlotGap, pitchY = bh + m_TierGap;
    const bool hasGuild = GuildDataManager::Instance().HasGuild();

    // A cursor over a list, past the records of the tiers scrolled above the chart.
    auto startCursor = [&](const std::vector<GuildRankMemberRecord>& list) {
        // The first record sits on tier 0 only with a guild and when no other master stands above
        // it. This must mirror the tier choice in RebuildGrid.
        const bool fromTop = hasGuild && (m_MasterInfo.key.m_ID == 0 ||
                                          (!list.empty() && m_MasterInfo.key.m_ID == list.front().key.m_ID));
        int tier = fromTop ? -1 : 0;
        size_t i = 0;
        for (; i < list.size(); ++i) {
            // Records with the same superior share a tier, so a change of superior starts a new
            // one. For A B C D E from tier 0 and a scroll of 2, A and B are passed and the cursor
            // stops at C.
            if (i == 0 || list[i].superior.m_ID != list[i - 1].superior.m_ID) ++tier;
            if (tier >= vs) break;
        }
        return i;
    };
    size_t mine = startCursor(m_MyFormation);
    size_t other = startCursor(m_OtherFormation);
    const bool masterShown = !m_MyFormation.empty() && m_MasterInfo.key.m_ID != 0 &&
                             m_MasterInfo.key.m_ID != m_MyFormation.front().key.m_ID;

    for (int t = vs; t < kTiers; ++t) {
        for (int s = 0; s < kSlots; ++s) {
            if (!m_Grid[t][s]) continue;
            Cell cell;
            cell.tier = t;
            cell.slot = s;
            cell.masterBox = t == 0;
            // The separate master takes the top cell without moving the cursor, so the list's
            // first record is still there for the next tier.
            if (t == 0 && masterShown) {
                cell.member = &m_MasterInfo;
            } else if (s <= kFmMasterSlot) {
                if (mine < m_MyFormation.size()) cell.member = &m_MyFormation[mine++];
            } else {
                while (other < m_OtherFormation.size() && InMyFormation(m_OtherFormation[other].key.m_ID))
                    ++other;
                if (other < m_OtherFormation.size()) cell.member = &m_OtherFormation[other++];
            }
            cell.x = ax + (s - hs) * pitchX;
            cell.y = ay + (t - vs) * pitchY;
            // Rows are spaced by the member box's height, so while the master row is in view the
            // tiers below it move by the difference. Heights of 60 and 40 shift them 20 pixels
            // down.
            if (vs == 0 && t > 0) cell.y += mh - bh;
            CUIBase& box = cell.masterBox ? static_cast<CUIBase&>(*m_pMasterBox) : *m_pMemberBox;
            // Must come before the visit, because the visitors draw this box or test the mouse
            // against it.
            box.SetPosition(cell.x, cell.y);
            visit(cell);
        }
    }
}

// With the switch off the plain name is shown. Otherwise levels 1 to 100 are printed and others,
// such as the 0 from a by-name reply, appear as "Lv:?".
std::string CRankManager_2::NameText(const GuildRankMemberRecord& member) {
    if (!CFeatureSwitch::Instance().IsEnabled(kFmLevelSwitch)) return member.name;
    char text[64];
    if (member.level >= 1 && member.level <= 100)
        std::snprintf(text, sizeof text, "%s (Lv:%d)", member.name.c_str(), member.level);
    else
        std::snprintf(text, sizeof text, "%s (Lv:?)", member.name.c_str());
    return text;
}

std::string CRankManager_2::RankText(const GuildRankMemberRecord& member) {
    char text[48];
    std::snprintf(text, sizeof text, "Rank:%d (%d)", member.rank, member.formationValue);
    return text;
}

void CRankManager_2::DrawFormation() {
    int ax = 0, ay = 0, aw = 0, ah = 0;
    if (!ChartArea(ax, ay, aw, ah)) return;
    const int bw = m_pMemberBox->m_Width, bh = m_pMemberBox->m_Height;
    const int pitchX = bw + m_SlotGap;
    const int vs = ScrollPosition(kFmVerticalBar), hs = ScrollPosition(kFmHorizontalBar);
    // An unmarked top cell still shows a master box, but an empty one. Its texts are cleared first
    // because the shared box keeps those of the last cell drawn.
    if (vs == 0 && !m_Grid[0][kFmMasterSlot]) {
        const int x = ax + (kFmMasterSlot - hs) * pitchX;
        m_pMasterBox->SetPosition(x, ay);
        if (x >= ax && x + m_pMasterBox->m_Width < ax + aw && m_pMasterBox->m_Height < ah) {
            SetBoxText(*m_pMasterBox, 0, "", kFmOnlineColour);
            SetBoxText(*m_pMasterBox, 1, "", kFmOnlineColour);
            m_pMasterBox->Draw();
        }
    }
    WalkCells([&](const Cell& cell) {
        const GuildRankMemberRecord* m = cell.member;
        const uint32_t colour = !m || m->online ? kFmOnlineColour : kFmOfflineColour;
        const std::string name = m ? NameText(*m) : "", rank = m ? RankText(*m) : "";
        if (cell.masterBox) {
            SetBoxText(*m_pMasterBox, 0, name, colour);
            SetBoxText(*m_pMasterBox, 1, rank, colour);
            if (cell.x >= ax && cell.y >= ay && cell.x + m_pMasterBox->m_Width < ax + aw)
                m_pMasterBox->Draw();
            return;
        }
        SetBoxText(*m_pMemberBox, 1, name, colour);
        SetBoxText(*m_pMemberBox, 2, rank, colour);
        const bool selected = m && !m_SelectedKey.IsNull() && m->key.m_ID == m_SelectedKey.m_ID;
        // A member box is drawn whole or not at all, while its connectors are handled separately
        // and may be cut at the edge.
        if (cell.x >= ax && cell.y >= ay && cell.x + bw < ax + aw && cell.y + bh < ay + ah)
            m_pMemberBox->DrawHighlighted(selected);
        // Connectors run up to the tier above, which isn't in view for the first tier shown.
        if (cell.tier != vs) DrawConnectors(cell, ax, ay, aw, ah);
    });
}

// A connector that reaches past the chart's edge is cut there. The vertical stub is cut from its own
// picture (the horizontal one would be the wrong image).
void CRankManager_2::DrawConnectors(const Cell& cell, int ax, int ay, int aw, int ah) {
    const int vw = ControlWidth(*this, kFmVertical), vh = ControlHeight(*this, kFmVertical);
    const int hw = ControlWidth(*this, kFmHorizontal), hh = ControlHeight(*this, kFmHorizontal);
    const int jw = ControlWidth(*this, kFmJoint), jh = ControlHeight(*this, kFmJoint);
    const int cx = cell.x + m_pMemberBox->m_Width / 2;
    const int right = ax + aw, bottom = ay + ah;
    const RECT area{ax, ay, right, bottom};
    const auto drawCut = [this, &area](int control, int x, int y, int w, int h) {
        if (const CUIControlBase* image = GetControl(control))
            UIDrawTexturePartClipped(UIGetTexture(image->GetImageTextureId()), w, h, x, y, area);
    };
    // The joint sits directly on the box, and the stub above it reaches the bottom of the previous
    // tier.
    const int jx = cx - jw / 2, jy = cell.y - jh;
    const bool above = cell.tier > 0 && m_Grid[cell.tier - 1][cell.slot];
    // A box below a marked cell, or in the master column, hangs straight down. Others are joined
    // sideways to the neighbour nearer the centre.
    if (above || cell.slot == kFmMasterSlot) {
        const int vx = cx - vw / 2, vy = cell.y - jh - vh;
        // A stub that touches the left, right or top edge is dropped entirely; only the bottom
        // edge cuts it.
        if (vx <= ax || vx + vw >= right || vy <= ay) return;
        if (vy + vh <= bottom) {
            DrawFormationImage(*this, kFmVertical, vx, vy);
            DrawFormationImage(*this, kFmJoint, jx, jy);
        } else if (vy < bottom) {
            // The joint is left out here, since it begins where the stub ends and so lies wholly
            // past the bottom edge.
            drawCut(kFmVertical, vx, vy, vw, vh);
        }
        return;
    }
    const int hy = cell.y - hh / 2 - jh;
    if (cell.slot > kFmMasterSlot) {
        // On the right half the line ends flush with the joint's right side and runs left to the
        // neighbour's column.
        const int hx = cx + jw / 2 - hw;
        if (hx < right && hy < bottom) drawCut(kFmHorizontal, hx, hy, hw, hh);
        if (jx >= ax && jx + jw <= right) DrawFormationImage(*this, kFmJoint, jx, jy);
        return;
    }
    // On the left half the line runs right, from the left side of this column's stub position to
    // the right side of the neighbour's. With a column centre of 300 and images 110 and 10 wide it
    // covers 295 to 405, around the next centre at 400.
    const int hx = cx - vw / 2;
    if (hy + hh < bottom) {
        if (hx > ax)
            DrawFormationImage(*this, kFmHorizontal, hx, hy);
        else
            drawCut(kFmHorizontal, hx, hy, hw, hh);
    }
    if (jx >= ax && cell.y < bottom) DrawFormationImage(*this, kFmJoint, jx, jy);
}

void CRankManager_2::HitTestFormation() {
    const uint32_t own = LocalKey().m_ID;
    // The guild id is the id of the character at its top, so equality means the local player leads
    // the guild.
    const bool master = own != 0 && static_cast<int32_t>(own) == GuildDataManager::Instance().GetGuildId();
    WalkCells([&](const Cell& cell) {
        CUIBase& box = cell.masterBox ? static_cast<CUIBase&>(*m_pMasterBox) : *m_pMemberBox;
        // A press the box itself takes asks for that member's formation. The reply then fills the
        // left or right list, depending on whether the local player is in it.
        if (box.OnLButtonDown() && cell.member) {
            const uint32_t id = cell.member->key.m_ID;
            FormationSend(kFormationRequest, &id);
            return;
        }
        if (!cell.member || !box.IsMouseOver()) return;
        // A player may select direct subordinates, and the guild's leader any member box. The test
        // for 0 keeps a missing player from matching members without a superior, whose superior id
        // is also 0.
        const bool ownSubordinate = cell.member->superior.m_ID == own && own != 0;
        if (ownSubordinate || (!cell.masterBox && master)) m_SelectedKey = cell.member->key;
    });
}

bool CRankManager_2::IsMouseOver() {
    for (const auto* dialog : {m_pRemoveDialog.get(), m_pSearchDialog.get()})
        if (dialog && const_cast<CUIChildDlg*>(dialog)->IsMouseOver()) return true;
    return CUIBase::IsMouseOver();
}

bool CRankManager_2::OnLButtonDown() {
    // An open dialog takes the press whatever its answer, so the page beneath doesn't react while
    // one is up.
    if (m_pRemoveDialog) return m_pRemoveDialog->OnLButtonDown();
    if (m_pSearchDialog) return m_pSearchDialog->OnLButtonDown();
    const int pressed = FirstControlTaking(&CUIControlBase::OnLButtonDown);
    if (pressed == 0) {
        m_Dragging = true;
        GrabWindow(*this, m_GrabX, m_GrabY);
    }
    if (pressed >= 0) return true;
    int mx = 0, my = 0, ax = 0, ay = 0, aw = 0, ah = 0;
    // Limits presses to the chart, because WalkCells also places boxes beyond its edges.
    if (FormationMouse(mx, my) && ChartArea(ax, ay, aw, ah) && mx >= ax && my >= ay && mx < ax + aw &&
        my < ay + ah)
        HitTestFormation();
    return IsMouseOver();
}

bool CRankManager_2::OnLButtonUp() {
    // Cleared before the dialogs are asked, so a drag ends even if one of them takes the release.
    m_Dragging = false;
    if (m_pRemoveDialog) return m_pRemoveDialog->OnLButtonUp();
    if (m_pSearchDialog) return m_pSearchDialog->OnLButtonUp();
    const int clicked = FirstControlTaking(&CUIControlBase::OnLButtonUp);
    if (clicked < 0) return false;
    OnControlClicked(clicked);
    return true;
}

void CRankManager_2::OnControlClicked(int control) {
    Services().Sound().PlayInterfaceSound("click.wav");
    GuildDataManager& guilds = GuildDataManager::Instance();
    switch (control) {
        case 1:
            if (m_pOwner) m_pOwner->CloseSelf();
            break;
        case 3:
            if (m_pOwner) m_pOwner->ShowPage(CGuildWindowMgr2::kMemberListPage);
            break;
        case 4:
            if (m_pOwner) m_pOwner->ShowPage(CGuildWindowMgr2::kGuildManagerPage);
            break;
        case 17:
            if (m_pOwner) m_pOwner->ShowPage(CGuildWindowMgr2::kHelpPage);
            break;
        case 5:
            RebuildGrid();
            break;
        case 6: {
            // While a refresh is pending, another click sends nothing.
            if (!m_pOwner || m_pOwner->IsFormationPending()) break;
            ClearFormations();
            ResetMasterInfo();
            const uint32_t own = LocalKey().m_ID;
            const bool sent = FormationSend(kFormationRequest, &own);
            RebuildGrid();
            // Set only after a successful send; a request that never left would bring no reply to
            // wait for.
            if (sent) m_pOwner->SetFormationPending(true);
            break;
        }
        case 7: {
            CloseGuildDialog(m_pSearchDialog);
            int x = 0, y = 0;
            FormationMouse(x, y);
            m_pSearchDialog = std::make_unique<CUIChildDlg>(kFmFormationDialogId, x, y, 0, 0,
                                                            FormationText(kFmSearchText).c_str(), 0, true,
                                                            true, true, false, static_cast<int16_t>(32));
            m_pSearchDialog->Show();
            m_pSearchDialog->CenterOnScreen();
            break;
        }
        case 8: {
            CPlayer* local = CPlayer::GetLocalPlayer();
            if (local) {
                const HalixID2 target = local->GetSceneTarget();
                guilds.RequestJoinGuild(target.m_Type, target.m_ID);
            }
            break;
        }
        case 9:
            guilds.ConfirmLeaveGuild();
            break;
        case 10: {
            CloseGuildDialog(m_pRemoveDialog);
            const GuildRankMemberRecord* member =
                m_SelectedKey.IsNull() ? nullptr : FindFormationMember(m_SelectedKey.m_ID);
            // No selection, or one found in neither list, gives a message instead of a dialog.
            if (!member) {
                guilds.ShowResultMessage(kFmNoSelectionResult);
                break;
            }
            int x = 0, y = 0;
            FormationMouse(x, y);
            const std::string message = member->name + FormationText(kFmRemoveText);
            m_pRemoveDialog = std::make_unique<CUIChildDlg>(kFmFormationDialogId, x, y, 0, 0, message.c_str(),
                                                            0, true, true, false);
            m_pRemoveDialog->Show();
            m_pRemoveDialog->CenterOnScreen();
            break;
        }
        default:
            break;
    }
}

bool CRankManager_2::OnMouseMove() {
    if (m_pRemoveDialog) m_pRemoveDialog->OnMouseMove();
    if (m_pSearchDialog) m_pSearchDialog->OnMouseMove();
    const CUIControlBase* title = GetControl(0);
    int x = 0, y = 0;
    // A drag needs both the press recorded on control 0 and that control still being held. It
    // moves the pages through the owner, not this page alone.
    if (m_Dragging && title && title->m_Pressed && m_pOwner && FormationMouse(x, y))
        m_pOwner->MovePages(x - m_GrabX, y - m_GrabY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

// Only the bar's position has to change, since WalkCells reads it afresh on each walk.
bool CRankManager_2::OnMouseWheel(int delta) {
    CUIControlBase* bar = GetControl(kFmVerticalBar);
    return bar && bar->OnMouseWheel(delta);
}

// Polls the open dialogs and sends the request once one is confirmed. An unanswered dialog ends
// the update early, so the search dialog waits behind the removal one. Any other answer just
// closes the dialog.
void CRankManager_2::Update(float elapsedSeconds) {
    if (m_pRemoveDialog) {
        m_pRemoveDialog->Update(elapsedSeconds);
        const int32_t answer = m_pRemoveDialog->GetResult();
        if (answer == CUIChildDlg::kNoAnswer) return;
        if (answer == CUIChildDlg::kOk) {
            const uint32_t id = m_SelectedKey.m_ID;
            FormationSend(kRemoveRequest, &id);
        }
        CloseGuildDialog(m_pRemoveDialog);
    }
    if (m_pSearchDialog) {
        m_pSearchDialog->Update(elapsedSeconds);
        const int32_t answer = m_pSearchDialog->GetResult();
        if (answer == CUIChildDlg::kNoAnswer) return;
        if (answer == CUIChildDlg::kOk) {
            const std::string name = m_pSearchDialog->GetInputText();
            const FontClass* fonts = FontClass::GetInstance();
            const int check = fonts ? fonts->ValidateLongName(name.c_str()) : 0;
            // The name must leave room for a closing zero: 20 bytes fit the field of 21, while 21
            // are refused. Without a font object the validation step is skipped, but the length
            // tests still hold.
            if (check != 0 || name.empty() || name.size() >= kFmNameField) {
                Services().Chat().AddSystemMessage(FormationText(kFmBadNameText).c_str(), 2);
            } else {
                // Zero-filled and sent at full field size, so the bytes after the name are
                // defined.
                char body[kFmNameField] = {};
                std::memcpy(body, name.data(), name.size());
                FormationSend(kFormationByNameRequest, body);
            }
        }
        CloseGuildDialog(m_pSearchDialog);
    }
}

void CRankManager_2::Draw() {
    if (!m_Visible) return;
    SetControlText(*this, 2, GuildDataManager::Instance().GetGuildName());
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    // The connector images are left out because DrawConnectors places them; here they would appear
    // wherever they were last moved to.
    for (int i = 0; i < GetControlCount(); ++i)
        if (i != kFmVertical && i != kFmHorizontal && i != kFmJoint) DrawControl(GetControl(i));
    // Drawn after the controls so that the boxes lie over the chart, with the dialogs on top of
    // both.
    DrawFormation();
    if (m_pRemoveDialog) m_pRemoveDialog->Draw();
    if (m_pSearchDialog) m_pSearchDialog->Draw();
}

// Asks for the player's own formation each time the page opens and shows an empty chart until the
// reply fills it.
void CRankManager_2::Show() {
    m_OwnKey = LocalKey();
    const uint32_t own = m_OwnKey.m_ID;
    FormationSend(kFormationRequest, &own);
    ClearFormations();
    RebuildGrid();
    CUIBase::Show();
    SetPageButton();
}

// Closes the dialogs too, so that neither can still be answered after the page is gone.
void CRankManager_2::Hide() {
    CloseGuildDialog(m_pRemoveDialog);
    CloseGuildDialog(m_pSearchDialog);
    CUIBase::Hide();
}

// The chart's rectangle is read from its control, so rearranging the controls also moves the boxes
// and the click area.
void CRankManager_2::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}
