/*
 * Runs the guild war window: one frame that shows one of five list pages at a time, plus up to
 * four question dialogs over it. Showing a page sends its request; the answers come in through
 * OnGuildList, OnWarInfo and OnWarExtra, where raw records are parsed, joined with the guild
 * directory and turned into rows. A click on a page goes back to the manager, which swaps pages,
 * moves or closes the window, or opens a dialog. Opening a dialog stores the guild in
 * m_TargetGuild, and Update later polls the dialog and carries out the answer through
 * GuildDataManager. The pages share the manager's position, so moving the window moves all of
 * them.
 */
#include "windows/guild/CUIGuildWarNpcMgr.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "net/CDisposer.h"
#include "tables/CTextTable.h"
#include "ui/CUIChildDlg.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlItemListBox.h"
#include "ui/CUIListBoxItem2.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/guild/GuildDataManager.h"

namespace {

constexpr uint32_t kWarNpcYellow = 0xFFFFFF00;
constexpr uint32_t kWarNpcRed = 0xFFFF0000;
constexpr uint32_t kWarNpcOrange = 0xFFFF8000;
constexpr uint32_t kWarNpcWhite = 0xFFFFFFFF;
// Result message shown instead of a request when the player has no guild, and on the guild list
// also when the player is not its master.
constexpr int32_t kWarNpcNoGuild = 102;
constexpr int32_t kWarNpcDialogWindow = 131;
constexpr int kWarNpcDialogRow = 200;
// When on, a war declaration asks for a number in an edit field and proposals can be opened; when
// off, the declaration is a plain question and OpenProposal does nothing.
constexpr uint32_t kWarNpcFeeSwitch = 47;
// Gates two buttons of the guild list: the war declaration (7) and the alliance request (8).
constexpr uint32_t kWarNpcAllianceSwitch = 86;

// A null from the table becomes an empty string, because a std::string must not be built from a
// null pointer.
std::string WarNpcText(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

GuildDataManager& WarNpcGuilds() {
    return GuildDataManager::Instance();
}

// True only if there is a disposer and SendProtocol returned 0.
bool WarNpcSend(uint16_t id, const void* body) {
    CDisposer* disposer = CDisposer::GetInstance();
    return disposer && disposer->SendProtocol(id, body) == 0;
}

std::string WarNpcDecimal(int64_t value) {
    return std::to_string(value);
}

std::string WarNpcNameCell(const GuildDirectoryRecord& guild) {
    return guild.name + " (" + WarNpcDecimal(guild.memberCount) + ")";
}

std::string WarNpcMasterCell(const GuildDirectoryRecord& guild) {
    return guild.masterName + " (" + GuildDataManager::GetGuildRankName(guild.rank) + ")";
}

// Empty both when the guild has no partner (0) and when the partner is not in the directory.
std::string WarNpcAllianceCell(const GuildDirectoryRecord& guild) {
    const GuildDirectoryRecord* partner =
        guild.partner != 0 ? WarNpcGuilds().FindGuild(guild.partner) : nullptr;
    return partner ? WarNpcNameCell(*partner) : std::string();
}

// The time is cut to whole days and then raised by one, so 0 seconds shows 1 and 90000 seconds (1
// day and 1 hour) shows 2. With a count of 3 the latter reads "3 ( 2 )".
std::string WarNpcDaysCell(int count, uint32_t seconds) {
    return WarNpcDecimal(count) + " ( " + WarNpcDecimal(seconds / 86400 + 1) + " )";
}

// Hours are not wrapped at 24: 90061 seconds gives "25:01:01". Even the largest 32-bit value needs
// just 7 digits for the hours, so the buffer is long enough.
std::string WarNpcTimeCell(uint32_t seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%02u:%02u:%02u", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

// The fee is worked out here from the member count; it is not read from the war records.
std::string WarNpcFeeCell(int32_t memberCount) {
    std::string out;
    FontClass::FormatMoney(out, GuildDataManager::CountToFee(memberCount));
    return out;
}

// Falls back to 0 when the own guild is not in the directory, so the fee texts are then computed
// for 0 members.
int32_t WarNpcOwnMemberCount() {
    const GuildDirectoryRecord* own = WarNpcGuilds().FindGuild(WarNpcGuilds().GetGuildId());
    return own ? own->memberCount : 0;
}

// entrySize picks the record layout, 77 or 83 bytes. A record that fails to parse is left out and
// the others are kept.
std::vector<GuildWarNpcEntry> WarNpcEntries(const std::vector<std::vector<uint8_t>>& raw, size_t entrySize) {
    std::vector<GuildWarNpcEntry> out;
    for (const std::vector<uint8_t>& bytes : raw) {
        GuildWarNpcEntry entry;
        if (GuildWarNpcEntry::Read(bytes.data(), bytes.size(), entrySize, entry)) out.push_back(entry);
    }
    return out;
}

}  // namespace

// Both layouts start with the guild id and hold their own fields from byte 70 on; bytes 4 to 69
// are skipped. The short form adds 1 + 1 + 1 + 4 bytes (77), the long one 4 + 4 + 1 + 4 (83). A
// longer buffer is accepted and its tail ignored; on false, out is untouched.
bool GuildWarNpcEntry::Read(const uint8_t* bytes, size_t size, size_t entrySize, GuildWarNpcEntry& out) {
    if (!bytes || size < entrySize || (entrySize != 77 && entrySize != 83)) return false;
    ByteReader r(bytes, entrySize);
    // Resets the fields that only the other layout carries, so no value from an earlier record
    // stays in them.
    out = {};
    out.guildId = r.I32();
    r.Seek(70);
    if (entrySize == 77) {
        out.count = r.U8();
        out.warState = r.U8();
        out.extraA = r.U8();
        out.extraB = r.U32();
    } else {
        out.valueA = r.U32();
        out.valueB = r.U32();
        out.count = r.U8();
        out.extraC = r.U32();
    }
    return true;
}

// ---- Pages ----

CUIGuildWarNpcPage::CUIGuildWarNpcPage(int32_t id, CUIGuildWarNpcMgr* manager, const char* layout,
                                       int listControl)
    : CUIBase(id, 0, 0, 0, 0), m_pManager(manager), m_ListControl(listControl) {
    LoadWindowLayout(*this, layout);
    ArrangeControls();
}

// Null if the layout has no such control or it is of another type, so callers have to check.
CUIControlItemListBox* CUIGuildWarNpcPage::GetList() const {
    return dynamic_cast<CUIControlItemListBox*>(GetControl(m_ListControl));
}

// Translates a list row to a guild through m_RowGuilds. 0 stands for "no guild" and covers
// negative rows and rows past the end; the click handlers test for it before acting.
int32_t CUIGuildWarNpcPage::GuildOfRow(int row) const {
    return row >= 0 && row < GetRowCount() ? m_RowGuilds[static_cast<size_t>(row)] : 0;
}

int32_t CUIGuildWarNpcPage::GuildOfSelection() const {
    const CUIControlItemListBox* list = GetList();
    return list ? GuildOfRow(list->GetSelectedIndex()) : 0;
}

// Collects the cell texts of one row; a missing list or row gives an empty result.
std::vector<std::string> CUIGuildWarNpcPage::RowTexts(int row) const {
    std::vector<std::string> out;
    const CUIControlItemListBox* list = GetList();
    const CUIListBoxItem2* item = list ? list->GetItem(row) : nullptr;
    for (int c = 0; item && c < item->GetCellCount(); ++c)
        if (const CUIListBoxCell* cell = item->GetCell(c)) out.push_back(cell->m_Text);
    return out;
}

std::vector<uint32_t> CUIGuildWarNpcPage::RowColours(int row) const {
    std::vector<uint32_t> out;
    const CUIControlItemListBox* list = GetList();
    const CUIListBoxItem2* item = list ? list->GetItem(row) : nullptr;
    for (int c = 0; item && c < item->GetCellCount(); ++c)
        if (const CUIListBoxCell* cell = item->GetCell(c)) out.push_back(cell->m_Colour);
    return out;
}

// The list rows and m_RowGuilds run in parallel, so they must be emptied together; otherwise a
// selected row would resolve to a guild from the previous fill.
void CUIGuildWarNpcPage::ClearList() {
    if (CUIControlItemListBox* list = GetList()) list->ClearRows();
    m_RowGuilds.clear();
}

// Adds one row and remembers its guild under the same index. The id is pushed last, after the list
// has accepted the row, because an id without a row would shift each later row to the wrong guild.
void CUIGuildWarNpcPage::AddRow(int32_t guildId, const std::vector<Cell>& cells) {
    CUIControlItemListBox* list = GetList();
    if (!list || cells.empty()) return;
    // The row's own text is its first cell.
    CUIListBoxItem2* row = list->AddRowEx(cells[0].text.c_str(), cells[0].colour, 3, 1);
    if (!row) return;
    for (size_t c = 1; c < cells.size(); ++c) row->AddCellEx(cells[c].text.c_str(), cells[c].colour, 3, 1);
    m_RowGuilds.push_back(guildId);
}

// Replaces the rows with the given entries; each page passes its own function that builds the
// cells. An entry whose guild is not in the directory is dropped, since names, master and member
// count come from there. The directory therefore has to be filled before the entries arrive.
void CUIGuildWarNpcPage::FillEntries(const std::vector<GuildWarNpcEntry>& entries, EntryCells cells) {
    ClearList();
    for (const GuildWarNpcEntry& e : entries) {
        const GuildDirectoryRecord* g = WarNpcGuilds().FindGuild(e.guildId);
        if (g) AddRow(e.guildId, cells(e, *g));
    }
}

// Opening a page is what asks for its data, so each Show sends a new request. The rows follow
// later, when the manager passes the answer to the page's Fill.
void CUIGuildWarNpcPage::Show() {
    SendShowRequest();
    CUIBase::Show();
}

// Offers the mouse event to the controls until one takes it and returns its index, or -1. Pages
// that walk backwards ask the highest index first, so a later control wins over an earlier one
// lying under the same point. The call itself changes the control's state, so controls after the
// taker are not asked.
int CUIGuildWarNpcPage::FindClicked(bool (CUIControlBase::*operation)()) {
    if (!WalksBackwards()) return FirstControlTaking(operation);
    for (int i = GetControlCount() - 1; i >= 0; --i)
        if (CUIControlBase* control = GetControl(i); control && (control->*operation)()) return i;
    return -1;
}

// Control 0 is the title: pressing it starts dragging the whole window, which is the manager's job
// because all pages must move together.
bool CUIGuildWarNpcPage::OnLButtonDown() {
    const int pressed = FindClicked(&CUIControlBase::OnLButtonDown);
    if (pressed == 0 && m_pManager) m_pManager->BeginDrag();
    return pressed >= 0;
}

// Control 1 closes the window and is handled here for all pages. Other indices go to the page's
// OnClick, which ignores the ones it has no use for, such as the title.
bool CUIGuildWarNpcPage::OnLButtonUp() {
    const int clicked = FindClicked(&CUIControlBase::OnLButtonUp);
    if (clicked < 0) return false;
    if (clicked == 1 && m_pManager)
        m_pManager->CloseSelf();
    else
        OnClick(clicked);
    return true;
}

// The drag lasts as long as the title stays pressed; there is no separate drag flag. Returning
// false leaves the move unclaimed, so others can still react to it.
bool CUIGuildWarNpcPage::OnMouseMove() {
    const CUIControlBase* title = GetControl(0);
    if (title && title->m_Pressed && m_pManager) m_pManager->DragTo();
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return false;
}

bool CUIGuildWarNpcPage::OnMouseWheel(int delta) {
    CUIControlBase* list = GetControl(m_ListControl);
    return list && list->OnMouseWheel(delta);
}

// DrawTexts sets the changing texts before the front controls are drawn, so a new value is set
// ahead of that drawing pass.
void CUIGuildWarNpcPage::Draw() {
    if (!m_Visible) return;
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    DrawTexts();
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

// The controls have to be arranged again after each move, or they would stay at the old window
// position.
void CUIGuildWarNpcPage::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

// Guild list.

CUIGuildWarNpc_GuildsInfoPage::CUIGuildWarNpc_GuildsInfoPage(CUIGuildWarNpcMgr* manager)
    : CUIGuildWarNpcPage(kWindowId, manager, "Guild_Npc_War_1.ui", 9) {}

// The switch is read at each opening, so a change takes effect the next time the page is shown.
void CUIGuildWarNpc_GuildsInfoPage::Show() {
    const bool allowed = CFeatureSwitch::Instance().IsEnabled(kWarNpcAllianceSwitch);
    for (int control : {7, 8})
        if (CUIControlBase* button = GetControl(control)) button->m_Enabled = allowed ? 1 : 0;
    CUIGuildWarNpcPage::Show();
}

// Unlike the other pages, this one also requires the player to be guild master, and it empties the
// list even when no request goes out. The message has no body.
void CUIGuildWarNpc_GuildsInfoPage::SendShowRequest() {
    ClearList();
    const GuildDataManager& guilds = WarNpcGuilds();
    if (guilds.HasGuild() && guilds.IsMaster())
        WarNpcSend(0x1C20, nullptr);
    else
        guilds.ShowResultMessage(kWarNpcNoGuild);
}

// Builds the rows from the directory instead of from received entries, taking only guilds marked
// inGuildList. The own guild's name is yellow, and a refusal of war or alliance is red.
void CUIGuildWarNpc_GuildsInfoPage::Fill() {
    ClearList();
    const GuildDataManager& guilds = WarNpcGuilds();
    for (const auto& [id, g] : guilds.GetDirectory()) {
        if (!g.inGuildList) continue;
        const std::string accept = WarNpcText(60065), refuse = WarNpcText(60066);
        AddRow(id, {{WarNpcNameCell(g), id == guilds.GetGuildId() ? kWarNpcYellow : kWarNpcWhite},
                    {WarNpcMasterCell(g)},
                    {WarNpcAllianceCell(g)},
                    {WarNpcDecimal(g.listValue)},
                    {WarNpcFeeCell(g.memberCount)},
                    g.acceptsWar ? Cell{accept} : Cell{refuse, kWarNpcRed},
                    g.acceptsAlliance ? Cell{accept} : Cell{refuse, kWarNpcRed}});
    }
}

// Computed at each draw, so the fee follows a change in the own member count without a refill.
void CUIGuildWarNpc_GuildsInfoPage::DrawTexts() {
    std::string fee;
    FontClass::FormatMoney(fee, GuildDataManager::GetRequestFee(WarNpcOwnMemberCount()));
    SetControlText(*this, 2, fee);
}

void CUIGuildWarNpc_GuildsInfoPage::OnClick(int control) {
    if (!m_pManager) return;
    // Page ids in the order of this page's tab buttons: control 3 opens 177, control 4 opens 176.
    // Each page has its own table, because it leaves out its own id and the button order differs.
    static constexpr int32_t kTargets[] = {177, 176, 178, 179};
    if (control >= 3 && control <= 6) {
        m_pManager->ShowPage(kTargets[control - 3]);
    } else if (control == 7) {
        if (const int32_t guild = GuildOfSelection()) m_pManager->OpenWarDeclaration(guild);
    } else if (control == 8) {
        if (const int32_t guild = GuildOfSelection()) m_pManager->OpenAllianceRequest(guild);
    } else if (control == 10) {
        // Needs no selected row, since it concerns the own guild's alliance.
        m_pManager->OpenAllianceBreak();
    }
}

// The four list pages send their request with a guild, else say why not.
namespace {

// Sends a one-byte body that tells apart two pages sharing a message id: 0x1C21 is applications
// (1) or refusals (0), 0x1C22 is the war situation (0) or the alliance situation (1). OnWarInfo
// and OnWarExtra use the same values to pick the page, so both sides must change together. Without
// a guild the old rows stay.
bool WarNpcListRequest(CUIGuildWarNpcPage& page, uint16_t id, uint8_t kind) {
    const GuildDataManager& guilds = WarNpcGuilds();
    if (!guilds.HasGuild()) {
        guilds.ShowResultMessage(kWarNpcNoGuild);
        return false;
    }
    WarNpcSend(id, &kind);
    page.ClearList();
    return true;
}

}  // namespace

// Applications.

CUIGuildWarNpc_ApplicationPage::CUIGuildWarNpc_ApplicationPage(CUIGuildWarNpcMgr* manager)
    : CUIGuildWarNpcPage(kWindowId, manager, "Guild_Npc_War_3.ui", 6) {}

void CUIGuildWarNpc_ApplicationPage::SendShowRequest() {
    WarNpcListRequest(*this, 0x1C21, 1);
}

// The fee column uses the listed guild's member count, not the own one. The day column combines
// extraA as the count with extraB as the seconds.
void CUIGuildWarNpc_ApplicationPage::Fill(const std::vector<GuildWarNpcEntry>& entries) {
    FillEntries(entries, [](const GuildWarNpcEntry& e, const GuildDirectoryRecord& g) -> std::vector<Cell> {
        return {{WarNpcNameCell(g)},
                {WarNpcMasterCell(g)},
                {WarNpcAllianceCell(g)},
                {WarNpcDecimal(e.count)},
                {WarNpcFeeCell(g.memberCount)},
                {WarNpcDaysCell(e.extraA, e.extraB)},
                {GuildDataManager::GetWarStateText(e.warState)}};
    });
}

void CUIGuildWarNpc_ApplicationPage::OnClick(int control) {
    static constexpr int32_t kTargets[] = {175, 177, 178, 179};
    if (m_pManager && control >= 2 && control <= 5) m_pManager->ShowPage(kTargets[control - 2]);
}

// Refusals.

CUIGuildWarNpc_RejectPage::CUIGuildWarNpc_RejectPage(CUIGuildWarNpcMgr* manager)
    : CUIGuildWarNpcPage(kWindowId, manager, "Guild_Npc_War_2.ui", 10) {}

void CUIGuildWarNpc_RejectPage::SendShowRequest() {
    WarNpcListRequest(*this, 0x1C21, 0);
}

// extraB feeds two columns. With extraA 2 and extraB 90061, the day cell reads "2 ( 2 )" and the
// last cell "25:01:01".
void CUIGuildWarNpc_RejectPage::Fill(const std::vector<GuildWarNpcEntry>& entries) {
    FillEntries(entries, [](const GuildWarNpcEntry& e, const GuildDirectoryRecord& g) -> std::vector<Cell> {
        return {{WarNpcNameCell(g)},
                {WarNpcMasterCell(g)},
                {WarNpcAllianceCell(g)},
                {WarNpcDecimal(e.count)},
                {WarNpcDaysCell(e.extraA, e.extraB)},
                {GuildDataManager::GetWarStateText(e.warState)},
                {WarNpcTimeCell(e.extraB)}};
    });
}

void CUIGuildWarNpc_RejectPage::Update(float elapsedSeconds) {
    CUIGuildWarNpcPage::Update(elapsedSeconds);
    // Stops at 0, so the clock never shows negative numbers.
    m_Countdown = std::max(0.0f, m_Countdown - elapsedSeconds);
}

// The fee here is for the own guild's member count. The factors are 1/3600 and 1/60: a countdown
// of 3725 seconds gives 1 hour, 62 % 60 = 2 minutes and 5 seconds, shown as "01:02:05".
void CUIGuildWarNpc_RejectPage::DrawTexts() {
    SetControlText(*this, 2, WarNpcFeeCell(WarNpcOwnMemberCount()));
    const int hours = static_cast<int>(m_Countdown * 0.00027777778f);
    const int minutes = static_cast<int>(m_Countdown * 0.016666668f) % 60;
    const int seconds = static_cast<int>(m_Countdown) % 60;
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", hours, minutes, seconds);
    SetControlText(*this, 9, text);
}

// Controls 3 to 6 switch pages. 7 refuses the selected application with a fee and 8 without one;
// both send at once, with no dialog in between, and do nothing without a selected row.
void CUIGuildWarNpc_RejectPage::OnClick(int control) {
    static constexpr int32_t kTargets[] = {175, 176, 178, 179};
    if (!m_pManager) return;
    if (control >= 3 && control <= 6) {
        m_pManager->ShowPage(kTargets[control - 3]);
    } else if (control == 7 || control == 8) {
        const int32_t guild = GuildOfSelection();
        if (guild == 0) return;
        control == 7 ? WarNpcGuilds().RequestRefusalWithFee(guild) : WarNpcGuilds().RequestRefusal(guild);
    }
}

// Situation.

CUIGuildWarNpc_SituationPage::CUIGuildWarNpc_SituationPage(CUIGuildWarNpcMgr* manager)
    : CUIGuildWarNpcPage(kWindowId, manager, "Guild_Npc_War_4.ui", 6) {}

void CUIGuildWarNpc_SituationPage::SendShowRequest() {
    WarNpcListRequest(*this, 0x1C22, 0);
}

// Uses the 83-byte records, which carry no war state, so the state column is the fixed text for
// state 3. Guilds that IsHostileToPartner reports against the own guild are shown in orange.
void CUIGuildWarNpc_SituationPage::Fill(const std::vector<GuildWarNpcEntry>& entries) {
    FillEntries(entries, [](const GuildWarNpcEntry& e, const GuildDirectoryRecord& g) -> std::vector<Cell> {
        const GuildDataManager& guilds = WarNpcGuilds();
        const bool hostile = guilds.IsHostileToPartner(guilds.GetGuildId(), e.guildId);
        return {{WarNpcNameCell(g), hostile ? kWarNpcOrange : kWarNpcWhite},
                {WarNpcMasterCell(g)},
                {WarNpcAllianceCell(g)},
                {WarNpcDaysCell(e.count, e.extraC)},
                {WarNpcDecimal(e.valueA)},
                {WarNpcDecimal(e.valueB)},
                {GuildDataManager::GetWarStateText(3)}};
    });
}

// Controls 7 to 18 are twelve buttons, one beside each visible row, so the scroll position must be
// added: with top row 5, control 9 means row 7. A button next to an empty line resolves to guild 0
// and is ignored.
void CUIGuildWarNpc_SituationPage::OnClick(int control) {
    static constexpr int32_t kTargets[] = {175, 177, 176, 179};
    if (!m_pManager) return;
    if (control >= 2 && control <= 5) {
        m_pManager->ShowPage(kTargets[control - 2]);
    } else if (control >= 7 && control <= 18) {
        const CUIControlItemListBox* list = GetList();
        const int top = list ? list->m_TopRow : 0;
        if (const int32_t guild = GuildOfRow(top + control - 7)) m_pManager->OpenProposal(guild);
    }
}

// Alliance situation.

CUIGuildWarNpc_AllianceSituationPage::CUIGuildWarNpc_AllianceSituationPage(CUIGuildWarNpcMgr* manager)
    : CUIGuildWarNpcPage(kWindowId, manager, "Guild_Npc_War_5.ui", 6) {}

void CUIGuildWarNpc_AllianceSituationPage::SendShowRequest() {
    WarNpcListRequest(*this, 0x1C22, 1);
}

// Shows just the two values of the 83-byte record; its count and time are not used on this page.
void CUIGuildWarNpc_AllianceSituationPage::Fill(const std::vector<GuildWarNpcEntry>& entries) {
    FillEntries(entries, [](const GuildWarNpcEntry& e, const GuildDirectoryRecord& g) -> std::vector<Cell> {
        return {{WarNpcNameCell(g)},
                {WarNpcMasterCell(g)},
                {WarNpcAllianceCell(g)},
                {WarNpcDecimal(e.valueA)},
                {WarNpcDecimal(e.valueB)}};
    });
}

void CUIGuildWarNpc_AllianceSituationPage::OnClick(int control) {
    static constexpr int32_t kTargets[] = {175, 177, 176, 178};
    if (m_pManager && control >= 2 && control <= 5) m_pManager->ShowPage(kTargets[control - 2]);
}

// ---- Manager ----

CUIGuildWarNpcMgr::CUIGuildWarNpcMgr(CUIWindowMgr* owner) : CUIBase(kWindowId, 0, 0, 0, 0), m_pOwner(owner) {
    // All five pages exist for the manager's whole life. The OnWarInfo and OnWarExtra handlers
    // rely on this: they fill a page without a null check, even when it is not the current one.
    m_pGuilds = std::make_unique<CUIGuildWarNpc_GuildsInfoPage>(this);
    m_pApplications = std::make_unique<CUIGuildWarNpc_ApplicationPage>(this);
    m_pRefusals = std::make_unique<CUIGuildWarNpc_RejectPage>(this);
    m_pSituation = std::make_unique<CUIGuildWarNpc_SituationPage>(this);
    m_pAllianceSituation = std::make_unique<CUIGuildWarNpc_AllianceSituationPage>(this);
    // The base was built with zeros, so the manager takes its rectangle from the first page. The
    // width and height are later used to keep the window on the screen.
    m_X = m_pGuilds->m_X;
    m_Y = m_pGuilds->m_Y;
    m_Width = m_pGuilds->m_Width;
    m_Height = m_pGuilds->m_Height;
    // Set directly and not through ShowPage, so no request is sent before the window is really
    // shown.
    m_pCurrent = m_pGuilds.get();
}

// m_pCurrent only points at a page owned by one of the unique_ptrs, so it is cleared and never
// deleted.
CUIGuildWarNpcMgr::~CUIGuildWarNpcMgr() {
    m_pCurrent = nullptr;
    for (auto& dialog : m_Dialogs) dialog.reset();
}

// Null when there is no window manager, or when it has no window of this id and type.
CUIGuildWarNpcMgr* CUIGuildWarNpcMgr::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIGuildWarNpcMgr*>(windows->FindWindowById(kWindowId)) : nullptr;
}

CUIGuildWarNpcPage* CUIGuildWarNpcMgr::GetPage(int32_t pageId) const {
    switch (pageId) {
        case CUIGuildWarNpc_GuildsInfoPage::kWindowId:
            return m_pGuilds.get();
        case CUIGuildWarNpc_ApplicationPage::kWindowId:
            return m_pApplications.get();
        case CUIGuildWarNpc_RejectPage::kWindowId:
            return m_pRefusals.get();
        case CUIGuildWarNpc_SituationPage::kWindowId:
            return m_pSituation.get();
        case CUIGuildWarNpc_AllianceSituationPage::kWindowId:
            return m_pAllianceSituation.get();
        default:
            return nullptr;
    }
}

// An unknown id or the page already shown changes nothing, so clicking the current page's tab
// would not repeat its request. Otherwise the old page is hidden first, and Show on the new one
// asks for its data.
void CUIGuildWarNpcMgr::ShowPage(int32_t pageId) {
    CUIGuildWarNpcPage* page = GetPage(pageId);
    if (!page || page == m_pCurrent) return;
    if (m_pCurrent) m_pCurrent->Hide();
    m_pCurrent = page;
    m_pCurrent->Show();
}

void CUIGuildWarNpcMgr::BeginDrag() {
    GrabWindow(*this, m_DragX, m_DragY);
}

// Keeps the grabbed point under the mouse: with m_DragX 30 and the mouse at 150, the window goes
// to x 120, before it is snapped to the screen.
void CUIGuildWarNpcMgr::DragTo() {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input) return;
    int x = input->GetMouseX() - m_DragX, y = input->GetMouseY() - m_DragY;
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    SetPosition(x, y);
}

// With an owner the closing goes through it, so the window manager knows about it; without one the
// window just hides itself.
void CUIGuildWarNpcMgr::CloseSelf() {
    if (m_pOwner)
        m_pOwner->CloseWindowById(kWindowId);
    else
        Hide();
}

// Works on an empty slot too, which lets the Open methods and Hide call it without checking.
void CUIGuildWarNpcMgr::CloseDialog(Dialog which) {
    if (m_Dialogs[which]) m_Dialogs[which]->Hide();
    m_Dialogs[which].reset();
}

// Puts a new dialog into its slot, created at the mouse position (0, 0 without an input device)
// and then centred. withEdit adds the input field that the war declaration reads its number from.
void CUIGuildWarNpcMgr::OpenDialog(Dialog which, const std::string& message, bool withEdit) {
    const InputDeviceClass* input = InputDeviceClass::GetInstance();
    const int x = input ? input->GetMouseX() : 0, y = input ? input->GetMouseY() : 0;
    m_Dialogs[which] = std::make_unique<CUIChildDlg>(kWarNpcDialogWindow, x, y, 0, 0, message.c_str(), 0,
                                                     true, true, withEdit, withEdit, withEdit ? 32 : 0);
    m_Dialogs[which]->Show();
    m_Dialogs[which]->CenterHorizontally(kWarNpcDialogRow);
}

// The old dialog is closed before the guild is looked up, so a failed lookup cannot leave a
// question about an earlier guild on screen. The id is kept in m_TargetGuild because the answer is
// handled later, in Update.
void CUIGuildWarNpcMgr::OpenAllianceRequest(int32_t guildId) {
    CloseDialog(kAllianceRequest);
    const GuildDirectoryRecord* guild = WarNpcGuilds().FindGuild(guildId);
    if (!guild) return;
    m_TargetGuild = guildId;
    OpenDialog(kAllianceRequest, WarNpcText(4009) + " [" + guild->name + "] " + WarNpcText(7522), false);
}

void CUIGuildWarNpcMgr::OpenWarDeclaration(int32_t guildId) {
    CloseDialog(kWarDeclaration);
    const GuildDirectoryRecord* guild = WarNpcGuilds().FindGuild(guildId);
    if (!guild) return;
    m_TargetGuild = guildId;
    // Without the switch this is a yes/no question naming the guild, and the value sent later is
    // 0.
    if (!CFeatureSwitch::Instance().IsEnabled(kWarNpcFeeSwitch)) {
        OpenDialog(kWarDeclaration, WarNpcText(12009) + " " + guild->name + " " + WarNpcText(12010), false);
        return;
    }
    OpenDialog(kWarDeclaration, WarNpcText(12045), true);
    char message[512];
    // The temporary strings live until the end of this statement, which keeps the c_str() pointers
    // valid for the call. snprintf cuts a text that is longer than the buffer.
    std::snprintf(message, sizeof message, "%s %d %s %d %s", WarNpcText(12046).c_str(), 1,
                  WarNpcText(12047).c_str(), 100, WarNpcText(12048).c_str());
    m_Dialogs[kWarDeclaration]->SetMessage(message, 13);
}

// Opens nothing if the guild has no alliance or its record is not in the directory. The stored
// target is not used for the answer: RequestBreakAlliance takes no guild.
void CUIGuildWarNpcMgr::OpenAllianceBreak() {
    CloseDialog(kAllianceBreak);
    const GuildDataManager& guilds = WarNpcGuilds();
    const GuildDirectoryRecord* alliance =
        guilds.HasAlliance() ? guilds.FindGuild(guilds.GetAllianceId()) : nullptr;
    if (!alliance) return;
    m_TargetGuild = alliance->id;
    OpenDialog(kAllianceBreak, WarNpcText(12009) + " " + alliance->name + " " + WarNpcText(12028), false);
}

void CUIGuildWarNpcMgr::OpenProposal(int32_t guildId) {
    CloseDialog(kProposal);
    if (!CFeatureSwitch::Instance().IsEnabled(kWarNpcFeeSwitch)) return;
    const GuildDirectoryRecord* guild = WarNpcGuilds().FindGuild(guildId);
    if (!guild) return;
    m_TargetGuild = guildId;
    OpenDialog(kProposal, "", false);
    // The dialog is created with an empty text and gets its message here, so this must come after
    // OpenDialog has filled the slot.
    m_Dialogs[kProposal]->SetMessage(("[" + guild->name + "] " + WarNpcText(12050)).c_str(), 13);
}

// Called when a dialog ended with OK. It must run before the dialog is closed, because the war
// declaration still reads the text typed into it.
void CUIGuildWarNpcMgr::RunDialogAction(Dialog which) {
    GuildDataManager& guilds = WarNpcGuilds();
    switch (which) {
        case kAllianceRequest:
            guilds.RequestAlliance(m_TargetGuild);
            break;
        case kWarDeclaration: {
            int value = 0;
            if (CFeatureSwitch::Instance().IsEnabled(kWarNpcFeeSwitch))
                value = std::atoi(m_Dialogs[which]->GetInputText().c_str());
            guilds.DeclareGuildWar(m_TargetGuild, static_cast<float>(value));
            break;
        }
        case kAllianceBreak:
            guilds.RequestBreakAlliance();
            break;
        case kProposal:
            guilds.SendGuildProposal(m_TargetGuild);
            break;
        default:
            break;
    }
}

void CUIGuildWarNpcMgr::OnGuildList() {
    if (m_pGuilds) m_pGuilds->Fill();
}

// Takes the 77-byte records. The kind is the same byte the pages send with 0x1C21; other kinds are
// ignored.
void CUIGuildWarNpcMgr::OnWarInfo(uint8_t kind, const std::vector<std::vector<uint8_t>>& entries) {
    const std::vector<GuildWarNpcEntry> list = WarNpcEntries(entries, 77);
    if (kind == 1)
        m_pApplications->Fill(list);
    else if (kind == 0)
        m_pRefusals->Fill(list);
}

// Takes the 83-byte records. Here kind 1 is the alliance page and kind 0 the war situation, as in
// the 0x1C22 requests.
void CUIGuildWarNpcMgr::OnWarExtra(uint8_t kind, const std::vector<std::vector<uint8_t>>& entries) {
    const std::vector<GuildWarNpcEntry> list = WarNpcEntries(entries, 83);
    if (kind == 1)
        m_pAllianceSituation->Fill(list);
    else if (kind == 0)
        m_pSituation->Fill(list);
}

// An open dialog gets the click alone, and the page is not asked even if the dialog does not take
// it. This keeps a click on the page from changing m_TargetGuild while a question is waiting for
// its answer.
bool CUIGuildWarNpcMgr::OnLButtonDown() {
    for (auto& dialog : m_Dialogs)
        if (dialog) return dialog->OnLButtonDown();
    return m_pCurrent && m_pCurrent->OnLButtonDown();
}

bool CUIGuildWarNpcMgr::OnLButtonUp() {
    for (auto& dialog : m_Dialogs)
        if (dialog) return dialog->OnLButtonUp();
    return m_pCurrent && m_pCurrent->OnLButtonUp();
}

// Unlike clicks, moves reach each dialog and the page as well, so hover states and a drag stay up
// to date.
bool CUIGuildWarNpcMgr::OnMouseMove() {
    for (auto& dialog : m_Dialogs)
        if (dialog) dialog->OnMouseMove();
    if (m_pCurrent) m_pCurrent->OnMouseMove();
    return false;
}

bool CUIGuildWarNpcMgr::OnMouseWheel(int delta) {
    return m_pCurrent && m_pCurrent->OnMouseWheel(delta);
}

// Dialogs are polled, not called back: each frame their result is read and OK or cancel is handled
// here. Closing one only empties its slot, so the loop can go on over the fixed set.
void CUIGuildWarNpcMgr::Update(float elapsedSeconds) {
    for (int d = 0; d < kDialogCount; ++d) {
        auto& dialog = m_Dialogs[static_cast<size_t>(d)];
        if (!dialog) continue;
        dialog->Update(elapsedSeconds);
        const int32_t result = dialog->GetResult();
        if (result == CUIChildDlg::kOk) {
            RunDialogAction(static_cast<Dialog>(d));
            CloseDialog(static_cast<Dialog>(d));
        } else if (result == CUIChildDlg::kCancel) {
            CloseDialog(static_cast<Dialog>(d));
        }
    }
    if (m_pCurrent) m_pCurrent->Update(elapsedSeconds);
}

// The page is drawn first so that the dialogs lie on top of it.
void CUIGuildWarNpcMgr::Draw() {
    if (!m_Visible) return;
    if (m_pCurrent) m_pCurrent->Draw();
    for (auto& dialog : m_Dialogs)
        if (dialog) dialog->Draw();
}

void CUIGuildWarNpcMgr::Show() {
    CUIBase::Show();
    // Sends the current page's request, so a reopened window asks for its data again.
    if (m_pCurrent) m_pCurrent->Show();
}

// Open dialogs are dropped without carrying out their action. m_pCurrent is kept, so the window
// opens again on the page last shown.
void CUIGuildWarNpcMgr::Hide() {
    CUIBase::Hide();
    if (m_pCurrent) m_pCurrent->Hide();
    for (int d = 0; d < kDialogCount; ++d) CloseDialog(static_cast<Dialog>(d));
}

// The passed size is ignored; the window keeps the size it took from the guild list page.
void CUIGuildWarNpcMgr::SetRect(int x, int y, int, int) {
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    SetPosition(x, y);
}

void CUIGuildWarNpcMgr::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    // The hidden pages are moved too, so that a page change does not make the window jump. The
    // range has to cover the ids of all pages.
    for (int32_t id = 175; id <= 179; ++id)
        if (CUIGuildWarNpcPage* page = GetPage(id)) page->SetPosition(x, y);
}

// Dialogs are tested as well, since they can reach beyond the page's own area.
bool CUIGuildWarNpcMgr::IsMouseOver() {
    for (auto& dialog : m_Dialogs)
        if (dialog && dialog->IsMouseOver()) return true;
    return m_pCurrent && m_pCurrent->IsMouseOver();
}
