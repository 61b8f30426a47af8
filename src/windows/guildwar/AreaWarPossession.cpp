/*
 * Lists the NPCs of one category with their rates and amounts, and lets the user send new buy and
 * sell rates for one NPC or for the whole category. The possession page owns all the shared state:
 * the category, the NPC keys, the last reported rates and the rates about to be sent. Its two rate
 * windows only show that state and pass clicks back to it. The Ask methods send requests and the
 * On handlers store the replies, then refresh both windows. An NPC list has to arrive before an
 * NPC can be picked, because picker rows are resolved against that list.
 */
#include "windows/guildwar/AreaWarPossession.h"

#include <algorithm>
#include <cstdio>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "entity/EntityTemplateDb.h"
#include "tables/CReservedDefTable.h"
#include "tables/EntityScript.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlComboBox.h"
#include "ui/CUIControlItemListBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/UIWindowFrame.h"
#include "windows/guildwar/CUIAreaOccupyGuildWarNpcMgr.h"

namespace {

constexpr int kPossessionNotice = 12;
constexpr int kPossessionChat = 6;
constexpr uint32_t kShopSwitch = 108;
// Control indices shared by the buy and sell layouts. Control 11 holds the rate the user is
// stepping, control 12 the rate last reported.
constexpr int kRateNpcPicker = 9;
constexpr int kRateCategoryPicker = 10;
constexpr int kRateToSendText = 11;
constexpr int kRateText = 12;
constexpr int kAmountText = 6;

void PossessionSend(uint16_t id, std::initializer_list<uint8_t> bytes) {
    const std::vector<uint8_t> body(bytes);
    areawar::Send(id, body.data(), body.size());
}

// Appends the value low byte first, whatever the host's byte order: 0x01020304 goes out as 04 03
// 02 01.
void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// The result is null when the control is missing or is no combo box, so callers test it or hand it
// to FillPicker, which accepts null.
CUIControlComboBox* PickerOf(CUIBase& window, int control) {
    return dynamic_cast<CUIControlComboBox*>(window.GetControl(control));
}

// Replaces the whole content of a picker. The old rows are cleared first because AddText appends,
// and the index is set last so that it refers to the new rows. A selected value of -1 means no
// current row.
void FillPicker(CUIControlComboBox* picker, const std::vector<std::string>& rows, int selected) {
    if (!picker) return;
    if (CUIControlListBox* list = picker->GetList()) list->Clear();
    for (const std::string& row : rows) picker->AddText(row.c_str(), 0);
    picker->SetSelectedIndex(selected);
    picker->Arrange();
}

}  // namespace

// ---- rate pages ----

CAreaWarRatePage::CAreaWarRatePage(int32_t id, const char* layout, bool sell,
                                   CUIAreaOccupyGuildWarNpc_NpcPossession* owner)
    : CAreaWarTextWindow(id), m_Sell(sell), m_pOwner(owner) {
    // Runs while the owner is still being constructed. MinRate is static, so calling it here does
    // not depend on the owner's state, and the owner has already set both rates to send to that
    // same value.
    if (!LoadCountedLayout(*this, layout, kControlCount)) return;
    SetFieldText(kRateToSendText, areawar::Money(CUIAreaOccupyGuildWarNpc_NpcPossession::MinRate()));
    SetFieldText(5, areawar::Text(70371));
}

// Returns a reference into the owner, so a step made in Click changes the value that ApplyRates
// later sends. The buy and sell windows each edit their own number.
int& CAreaWarRatePage::RateToSend() const {
    return m_Sell ? m_pOwner->SellRateToSend() : m_pOwner->BuyRateToSend();
}

// Displays the owner's stored values for this window's side. Row 0 stands for the whole category
// and row n for the nth NPC. With none set the rate is left blank, while the amount is still
// written.
void CAreaWarRatePage::ShowValues(int row, bool none) {
    const int32_t rate = m_Sell ? m_pOwner->GetSellRate() : m_pOwner->GetBuyRate();
    const int64_t amount = m_Sell ? m_pOwner->GetSellAmount() : m_pOwner->GetBuyAmount();
    SetFieldText(kRateText, none ? std::string() : areawar::Money(rate));
    SetFieldText(kAmountText, areawar::Money(amount));
    // Remembered because Click hands this row to ApplyRates, which decides by it between the NPC
    // and the category request.
    m_NpcRow = row;
    if (CUIControlComboBox* picker = PickerOf(*this, kRateNpcPicker)) {
        picker->SetSelectedIndex(row);
        picker->Arrange();
    }
}

// Fills row 0 with a fixed text and the following rows with the NPCs in list order, so row n
// belongs to entry n - 1 of the owner's list.
void CAreaWarRatePage::RebuildNpcPicker() {
    m_NpcRows.clear();
    m_NpcRows.push_back(areawar::Text(70436));
    for (const HalixID2& npc : m_pOwner->GetNpcList()) {
        const EntityScript* script = EntityTemplateDb::FindScript(npc.m_Type);
        // Stops instead of skipping the entry: a skipped NPC would shift the later rows by one,
        // and a picked row would then name the wrong NPC.
        if (!script) break;
        m_NpcRows.push_back(script->m_Text1 + script->m_Text2);
    }
    m_NpcRow = 0;
    FillPicker(PickerOf(*this, kRateNpcPicker), m_NpcRows, 0);
    RebuildCategoryPicker();
}

// Row i matches entry i of the owner's available categories, which is how PickCategory turns a row
// back into a code. If the current category is not among them, selected stays -1.
void CAreaWarRatePage::RebuildCategoryPicker() {
    m_CategoryRows.clear();
    int selected = -1;
    const auto& available = m_pOwner->GetAvailableCategories();
    for (size_t i = 0; i < available.size(); ++i) {
        m_CategoryRows.push_back(areawar::Text(available[i].textId));
        if (available[i].code == m_pOwner->GetCategoryCode()) selected = static_cast<int>(i);
    }
    FillPicker(PickerOf(*this, kRateCategoryPicker), m_CategoryRows, selected);
}

void CAreaWarRatePage::PickNpcRow(int row) {
    m_NpcRow = row;
    // Row 0, or no selection at all, means the category as a whole. Higher rows are passed on
    // unchanged because AskNpcRates counts positions from 1.
    if (row <= 0)
        m_pOwner->AskCategoryRates();
    else
        m_pOwner->AskNpcRates(row);
}

void CAreaWarRatePage::PickCategory(int row) {
    const auto& available = m_pOwner->GetAvailableCategories();
    if (row < 0 || row >= static_cast<int>(available.size())) return;
    m_pOwner->AskNpcList(available[static_cast<size_t>(row)].code);
    // The reply changes the category; until then the picker shows the current one.
    RebuildCategoryPicker();
}

void CAreaWarRatePage::Click(int index) {
    switch (index) {
        case 1:
        case 3:
            areawar::ClickSound();
            m_pOwner->HideChildren();
            break;
        case 4:
            areawar::ClickSound();
            m_pOwner->SwitchChild();
            break;
        case 7:
        case 8: {
            areawar::ClickSound();
            // Changes only the pending rate; nothing is sent until control 2 is clicked. The step
            // stops at the limits: with a range of 1 to 20, raising 20 leaves 20 and lowering 1
            // leaves 1.
            int& rate = RateToSend();
            rate = index == 7 ? std::min(rate + 1, CUIAreaOccupyGuildWarNpc_NpcPossession::MaxRate())
                              : std::max(rate - 1, CUIAreaOccupyGuildWarNpc_NpcPossession::MinRate());
            SetFieldText(kRateToSendText, areawar::Money(rate));
            break;
        }
        case 2:
            areawar::ClickSound();
            m_pOwner->ApplyRates(m_NpcRow);
            break;
        default:
            break;
    }
}

// An open picker gets the press before anything else, the category picker ahead of the NPC picker,
// so a press on its dropped list does not also press a control lying beneath it. Otherwise a press
// on control 0 starts dragging the window.
bool CAreaWarRatePage::OnLButtonDown() {
    CUIControlComboBox* open = PickerOf(*this, kRateCategoryPicker);
    if (!open || !open->m_Open) open = PickerOf(*this, kRateNpcPicker);
    if (open && open->m_Open) return open->OnLButtonDown() || IsMouseOver();
    const int index = areawar::PressedControl(*this);
    if (index == 0) m_Drag.Begin(*this);
    return index >= 0 || IsMouseOver();
}

bool CAreaWarRatePage::OnLButtonUp() {
    // Ended before the early returns below, so a release taken by a picker cannot leave the window
    // attached to the cursor.
    m_Drag.End();
    CUIControlComboBox* category = PickerOf(*this, kRateCategoryPicker);
    if (category && category->OnLButtonUp()) {
        if (category->GetSelectedIndex() >= 0) PickCategory(category->GetSelectedIndex());
        return true;
    }
    CUIControlComboBox* npc = PickerOf(*this, kRateNpcPicker);
    if (npc && npc->OnLButtonUp()) {
        PickNpcRow(npc->GetSelectedIndex());
        return true;
    }
    const int index = areawar::ReleasedControl(*this);
    Click(index);
    return index >= 0 || IsMouseOver();
}

// Reports the move as handled for as long as a drag runs, even with the cursor outside the window.
// The possession page relies on this to keep the other rate window at the same place.
bool CAreaWarRatePage::OnMouseMove() {
    const bool dragging = m_Drag.m_Active;
    m_Drag.Follow(*this);
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i)) control->OnMouseHover();
    return dragging || IsMouseOver();
}

void CAreaWarRatePage::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
}

void CUIAreaOccupyGuildWar_NpcMgr_Buy::Show() {
    // Each opening rebuilds the category rows from the latest flags, which may have arrived after
    // the pickers were last filled.
    CUIBase::Show();
    m_pOwner->RebuildAvailableCategories();
}

// ---- possession page ----

CUIAreaOccupyGuildWarNpc_NpcPossession::CUIAreaOccupyGuildWarNpc_NpcPossession(
    CUIAreaOccupyGuildWarNpcMgr* manager)
    : CAreaWarNpcPage(
          kWindowId, manager,
          {CUIAreaOccupyGuildWarNpcMgr::kApplicationPage, CUIAreaOccupyGuildWarNpcMgr::kRankingPage,
           CUIAreaOccupyGuildWarNpcMgr::kAlliancePage, CUIAreaOccupyGuildWarNpcMgr::kHelpPage}) {
    LoadCountedLayout(*this, "GuildWar_4.ui", kControlCount);
    // Set before the rate windows are created, since their constructors print the minimum as the
    // starting rate to send.
    m_BuyToSend = m_SellToSend = MinRate();
    m_pBuy = std::make_unique<CUIAreaOccupyGuildWar_NpcMgr_Buy>(this);
    m_pSell = std::make_unique<CUIAreaOccupyGuildWar_NpcMgr_Sell>(this);
    m_pBuy->Hide();
    m_pSell->Hide();
    m_pCurrent = m_pBuy.get();
}

CUIAreaOccupyGuildWarNpc_NpcPossession::~CUIAreaOccupyGuildWarNpc_NpcPossession() = default;

int CUIAreaOccupyGuildWarNpc_NpcPossession::MinRate() {
    // An absent value reads -1: the table's limits hold only when they are real rates.
    const int32_t value = g_pReservedDefTable ? g_pReservedDefTable->GetInt(2, 6) : -1;
    return value > 0 ? value : 1;
}

// The maximum never falls below the minimum, so the stepping in Click has a valid range. With no
// table value the fallback is 20, but a minimum of 30 would raise it to 30.
int CUIAreaOccupyGuildWarNpc_NpcPossession::MaxRate() {
    const int32_t value = g_pReservedDefTable ? g_pReservedDefTable->GetInt(2, 7) : -1;
    return value > 0 ? std::max(value, MinRate()) : std::max(20, MinRate());
}

bool CUIAreaOccupyGuildWarNpc_NpcPossession::ChildShown() const {
    return m_pCurrent && m_pCurrent->IsVisible();
}

// Empties the table before asking again, so rows from an earlier visit are not shown while the
// answer is under way.
void CUIAreaOccupyGuildWarNpc_NpcPossession::Show() {
    m_Rows.Clear(areawar::ListBoxOf(*this, kList));
    PossessionSend(0x2215, {0});
    CUIBase::Show();
}

// The rate windows are separate windows owned by this page, not controls of it, so they have to be
// hidden explicitly.
void CUIAreaOccupyGuildWarNpc_NpcPossession::Hide() {
    CUIBase::Hide();
    HideChildren();
}

void CUIAreaOccupyGuildWarNpc_NpcPossession::HideChildren() {
    m_pBuy->Hide();
    m_pSell->Hide();
}

// Swaps buy for sell or back, but only if the current one was visible; otherwise a switch would
// open a window the user had not asked for.
void CUIAreaOccupyGuildWarNpc_NpcPossession::SwitchChild() {
    const bool wasShown = m_pCurrent->IsVisible();
    m_pCurrent->Hide();
    if (!wasShown) return;
    m_pCurrent = m_pCurrent == m_pBuy.get() ? m_pSell.get() : m_pBuy.get();
    m_pCurrent->Show();
}

// Puts both rate windows at the same offset, so switching between them does not make them jump. An
// 800 by 600 page at (100, 50) places them at (500, 170).
void CUIAreaOccupyGuildWarNpc_NpcPossession::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
    for (CAreaWarRatePage* child : {m_pBuy.get(), m_pSell.get()}) {
        child->SetPosition(x + m_Width / 2, y + m_Height / 5);
        child->ArrangeControls();
    }
}

void CUIAreaOccupyGuildWarNpc_NpcPossession::AskNpcList(uint8_t code) {
    PossessionSend(0x2210, {code});
}

void CUIAreaOccupyGuildWarNpc_NpcPossession::AskCategoryRates() {
    PossessionSend(0x2227, {m_CategoryCode});
}

// The position is the picker row, counted from 1: position 1 asks for the first stored NPC.
// Positions outside the list send nothing. The body is 9 bytes: the category, then the NPC's type
// and id.
void CUIAreaOccupyGuildWarNpc_NpcPossession::AskNpcRates(int npcPosition) {
    if (npcPosition < 1 || npcPosition > static_cast<int>(m_Npcs.size())) return;
    const HalixID2& npc = m_Npcs[static_cast<size_t>(npcPosition - 1)];
    std::vector<uint8_t> body{m_CategoryCode};
    PutU32(body, npc.m_Type);
    PutU32(body, npc.m_ID);
    areawar::Send(0x2211, body.data(), body.size());
}

// A positive row sends both rates for the selected NPC, any other row sends them for the whole
// category. Both requests carry the sell rate before the buy rate, so one click applies the
// pending values of both windows.
void CUIAreaOccupyGuildWarNpc_NpcPossession::ApplyRates(int npcRow) {
    if (npcRow > 0) {
        if (npcRow > static_cast<int>(m_Npcs.size())) return;
        std::vector<uint8_t> body;
        PutU32(body, m_SelectedNpc.m_Type);
        PutU32(body, m_SelectedNpc.m_ID);
        body.push_back(0);  // unused, sent as 0
        body.push_back(static_cast<uint8_t>(m_SellToSend));
        body.push_back(static_cast<uint8_t>(m_BuyToSend));
        areawar::Send(0x2212, body.data(), body.size());
        return;
    }
    // Only category changes are limited in frequency. The time is noted when the request goes out,
    // not when it is confirmed, and a second attempt at exactly the limit is still refused with a
    // chat line.
    const double now = AreaWarClock();
    if (now - m_LastCategoryChange <= kCategoryChangeSeconds) {
        areawar::Chat(70370, kPossessionChat);
        return;
    }
    PossessionSend(0x2228,
                   {m_CategoryCode, static_cast<uint8_t>(m_SellToSend), static_cast<uint8_t>(m_BuyToSend)});
    m_LastCategoryChange = now;
}

void CUIAreaOccupyGuildWarNpc_NpcPossession::OnButton(int index) {
    // Buttons 6 to 13 map to category entries 0 to 7 in order, so button 8 asks for the list of
    // entry 2.
    if (index >= 6 && index <= 13) {
        areawar::ClickSound();
        AskNpcList(kCategories[static_cast<size_t>(index - 6)].code);
        return;
    }
    if (index != kShopButton) return;
    areawar::ClickSound();
    if (!CFeatureSwitch::Instance().IsEnabled(kShopSwitch)) {
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance())
            if (CUIMsgBox* box =
                    boxes->ShowMessageBox(253, 9, HalixID2(), 0, 0, 0, 0, " ", true, false, 3.0f)) {
                box->SetText(areawar::Text(106).c_str(), 13);
                box->CenterOnScreen();
            }
        return;
    }
    // Flags that have not arrived yet count the same as three closed groups: the user gets the
    // notice and no rate window opens.
    const bool anyOpen = m_Flags && ((*m_Flags)[0] || (*m_Flags)[1] || (*m_Flags)[2]);
    if (!anyOpen) {
        areawar::Chat(70291, kPossessionNotice);
        return;
    }
    // The shop button opens on the buy window even if sell was the last one used. Show rebuilds
    // the category pickers, and the rates then arrive through OnCategoryRates.
    m_pCurrent = m_pBuy.get();
    m_pCurrent->Show();
    AskCategoryRates();
}

// Stores one flag per category group and loads the list of the first open group. Flags of 6 leave
// the first group closed and open the other two, so code 4 is asked for. With no bit set, nothing
// is requested.
void CUIAreaOccupyGuildWarNpc_NpcPossession::OnCategoryFlags(uint8_t flags) {
    m_Flags = std::array<bool, 3>{(flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0};
    if ((*m_Flags)[0])
        AskNpcList(1);
    else if ((*m_Flags)[1])
        AskNpcList(4);
    else if ((*m_Flags)[2])
        AskNpcList(6);
}

void CUIAreaOccupyGuildWarNpc_NpcPossession::RebuildAvailableCategories() {
    m_Available.clear();
    if (m_Flags) {
        const auto& flags = *m_Flags;
        for (size_t i = 0; i < kCategories.size(); ++i) {
            // Entries 0 to 2 follow the first flag, 3 to 5 the second and the rest the third. With
            // flags of 5, entries 3 to 5 are left out.
            const bool open = i <= 2 ? flags[0] : i <= 5 ? flags[1] : flags[2];
            if (open) m_Available.push_back(kCategories[i]);
        }
    }
    m_pBuy->RebuildCategoryPicker();
    m_pSell->RebuildCategoryPicker();
}

void CUIAreaOccupyGuildWarNpc_NpcPossession::OnNpcList(const uint8_t* block, size_t size) {
    if (!block || size < kNpcListSize) return;
    ByteReader r(block, size);
    r.Seek(1);
    const uint8_t code = r.U8();
    const int32_t claimed = r.I32();
    const int64_t total = r.I64();
    // The count comes from the message, so it is limited before it drives the reads: a negative
    // count becomes 0 and a large one kMaxNpcs.
    const int32_t count = std::clamp(claimed, 0, kMaxNpcs);
    if (count != claimed)
        ClientLogOnce("areawar.npcs.count", "area war: NPC list claims %d entries; %d used", claimed, count);
    struct Entry {
        HalixID2 key;
        int64_t amount;
        uint8_t rateA, rateB;
    };
    std::vector<Entry> entries;
    for (int i = 0; i < count; ++i) {
        // Entries start at byte 14, after the header, and take 18 bytes each: two 4-byte key
        // halves, an 8-byte amount and two rate bytes. Entry 2 therefore starts at byte 50.
        r.Seek(14 + static_cast<size_t>(i) * 18);
        Entry e;
        e.key.m_Type = r.U32();
        e.key.m_ID = r.U32();
        e.amount = r.I64();
        e.rateA = r.U8();
        e.rateB = r.U8();
        entries.push_back(e);
    }
    // The category picker of a rate window sends the same request as the page's buttons. While
    // such a window is open, the reply serves only the pickers, and the page keeps its table,
    // total and highlighted button.
    if (!ChildShown()) {
        SetFieldText(kTotalText, areawar::Money(total));
        CUIControlItemListBox* box = areawar::ListBoxOf(*this, kList);
        m_Rows.Clear(box);
        for (const Entry& e : entries) {
            const EntityScript* script = EntityTemplateDb::FindScript(e.key.m_Type);
            if (!script) return;  // an NPC the tables do not know ends the whole reply
            char rates[32];
            std::snprintf(rates, sizeof rates, "%d%%/%d%%", e.rateB, e.rateA);
            areawar::Row row;
            row.key = static_cast<int64_t>(m_Rows.Count());
            row.cells = {script->m_Text2, script->m_Text1, rates, areawar::Money(e.amount)};
            m_Rows.Add(box, std::move(row));
        }
        m_HighlightedCode = code;
        if (box) box->ScrollToRow(0);
    }
    // The keys and the category code must be stored before the pickers are rebuilt, because the
    // rebuild reads both, and before AskCategoryRates, which sends the code. An empty list resets
    // the selected NPC to a default key.
    m_Npcs.clear();
    for (const Entry& e : entries) m_Npcs.push_back(e.key);
    m_CategoryCode = code;
    m_SelectedNpc = entries.empty() ? HalixID2() : entries.front().key;
    m_pBuy->RebuildNpcPicker();
    m_pSell->RebuildNpcPicker();
    AskCategoryRates();
}

// Takes the rates of a single NPC and makes it the selected one, which ApplyRates then addresses.
// The 28 bytes required are exactly those read: 2 skipped, 8 of key, then a rate byte and an
// 8-byte amount for sell and again for buy.
void CUIAreaOccupyGuildWarNpc_NpcPossession::OnNpcRates(const uint8_t* block, size_t size) {
    if (!block || size < 28) return;
    ByteReader r(block, size);
    r.Seek(2);
    m_SelectedNpc.m_Type = r.U32();
    m_SelectedNpc.m_ID = r.U32();
    m_SellRate = r.U8();
    m_SellAmount = r.I64();
    m_BuyRate = r.U8();
    m_BuyAmount = r.I64();
    const auto it = std::find(m_Npcs.begin(), m_Npcs.end(), m_SelectedNpc);
    // One is added because row 0 of the picker stands for the category: the first NPC in the list
    // is row 1.
    const int position = static_cast<int>(it - m_Npcs.begin()) + 1;
    m_pBuy->ShowValues(position, false);
    m_pSell->ShowValues(position, false);
}

void CUIAreaOccupyGuildWarNpc_NpcPossession::OnCategoryRates(const uint8_t* block, size_t size) {
    if (!block || size < 20) return;
    ByteReader r(block, size);
    r.Seek(2);
    const uint8_t sell = r.U8();
    m_SellAmount = r.I64();
    const uint8_t buy = r.U8();
    m_BuyAmount = r.I64();
    // A rate of 255 means there is no rate to show for that side: the stored rate keeps its old
    // value and the window leaves the field blank. The amounts are taken over in either case.
    if (sell != 255) m_SellRate = sell;
    if (buy != 255) m_BuyRate = buy;
    m_pBuy->ShowValues(0, buy == 255);
    m_pSell->ShowValues(0, sell == 255);
}

// Asks for the NPC's rates again, so the windows show what the server reports and not what was
// typed in. The request is built here because the NPC arrives as a key, not as the list position
// AskNpcRates needs.
void CUIAreaOccupyGuildWarNpc_NpcPossession::OnNpcRatesSet(uint32_t type, uint32_t id) {
    std::vector<uint8_t> body{m_CategoryCode};
    PutU32(body, type);
    PutU32(body, id);
    areawar::Send(0x2211, body.data(), body.size());
    areawar::Chat(70250, kPossessionNotice);
}

void CUIAreaOccupyGuildWarNpc_NpcPossession::OnCategoryRatesSet() {
    AskCategoryRates();
}

bool CUIAreaOccupyGuildWarNpc_NpcPossession::OnLButtonDown() {
    // A visible rate window is drawn over the page, so it gets the mouse first; the page's own
    // controls see only what it does not take.
    if (ChildShown() && m_pCurrent->OnLButtonDown()) return true;
    return CAreaWarNpcPage::OnLButtonDown();
}

bool CUIAreaOccupyGuildWarNpc_NpcPossession::OnLButtonUp() {
    if (ChildShown() && m_pCurrent->OnLButtonUp()) return true;
    return CAreaWarNpcPage::OnLButtonUp();
}

bool CUIAreaOccupyGuildWarNpc_NpcPossession::OnMouseMove() {
    if (ChildShown() && m_pCurrent->OnMouseMove()) {
        // The hidden rate window is moved along with the visible one, so a later switch shows it
        // where the user dragged its partner.
        CAreaWarRatePage* other = m_pCurrent == m_pBuy.get() ? m_pSell.get() : m_pBuy.get();
        other->SetPosition(m_pCurrent->m_X, m_pCurrent->m_Y);
        other->ArrangeControls();
        return true;
    }
    return CAreaWarNpcPage::OnMouseMove();
}

void CUIAreaOccupyGuildWarNpc_NpcPossession::Update(float elapsedSeconds) {
    CUIBase::Update(elapsedSeconds);
    if (m_pCurrent) m_pCurrent->Update(elapsedSeconds);
}

void CUIAreaOccupyGuildWarNpc_NpcPossession::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    CUIControlBase* highlighted = nullptr;
    for (size_t i = 0; i < kCategories.size(); ++i)
        if (kCategories[i].code == m_HighlightedCode) highlighted = GetControl(static_cast<int>(6 + i));
    const uint8_t was = highlighted ? highlighted->m_Pressed : 0;
    if (highlighted) highlighted->m_Pressed = 1;
    for (int i = 0; i < GetControlCount(); ++i) DrawControl(GetControl(i));
    if (highlighted) highlighted->m_Pressed = was;
    // Drawn last so that the rate window lies on top of the page.
    if (ChildShown()) m_pCurrent->Draw();
}
