/*
 * Shows the player's kills and killers in two tabs under one container, and supplies the pvpui
 * helpers that the recharge window shares. The tabs hold no records of their own: showing one
 * sends a list request, and drawing reads the local player's PvP system afresh from row m_Scroll
 * on. RefreshPvPWindows brings the windows in line with changed lists by clamping the scroll,
 * updating the killers' tab's buttons and refilling the recharge list. The container owns both
 * tabs and passes drawing and mouse events to the one in m_pCurrent.
 */
#include "windows/pvp/CUIPvPWindow.h"

#include <algorithm>
#include <cstdio>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CClientPvPSystem.h"
#include "entity/CPlayer.h"
#include "item/HalixItemSlotManager.h"
#include "net/CDisposer.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlScrollBar.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIToolTipBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIControlDraw.h"
#include "ui/UIWindowFrame.h"
#include "windows/pvp/CUIPvPRecallRecharge.h"

namespace pvpui {

namespace {

// The recharge list in CUIPvPRecallRecharge.cpp reads switch 145 through its own constant, so the
// two must change together.
constexpr uint32_t kRaceNameSwitch = 145;
constexpr uint32_t kMarkSwitch = 146;

}  // namespace

// The upper 16 bits must equal 3 and at least one of bits 11 and 15 must be set: 0x00030800
// passes, while 0x00030400 and 0x00020800 do not. A type of 0, which LocalPlayerType gives without
// a player, does not pass either.
bool IsSpecialRace(uint32_t typeWord) {
    return (typeWord >> 16) == 3 && (typeWord & 0x8800u) != 0;
}

// Bits 2 and 3 must both be set: 0xC and 0xF count as marked, 0x4 or 0x8 alone does not.
bool IsMarked(const PvPRecord& record) {
    return (record.GetValueF() & 0xCu) == 0xCu;
}

// A missing table or text becomes an empty string, because a std::string must not be built from a
// null pointer.
std::string RaceText(uint32_t typeWord) {
    const char* text = g_pTextTable ? g_pTextTable->GetRaceText(typeWord) : nullptr;
    return text ? text : "";
}

std::string GameTextOf(int32_t id) {
    const char* text = GameText(id);
    return text ? text : "";
}

CClientPvPSystem* LocalPvPSystem() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    return player ? player->GetPvPSystem() : nullptr;
}

uint32_t LocalPlayerType() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    return player ? player->GetSceneKey().m_Type : 0;
}

// The single body byte is 1 for the kill list and 0 for the death list. True means that the
// request was sent, not that the records are there.
bool RequestList(bool killList) {
    const uint8_t body[1] = {static_cast<uint8_t>(killList ? 1 : 0)};
    CDisposer* disposer = CDisposer::GetInstance();
    return disposer && disposer->SendProtocol(kListRequest, body) == 0;
}

bool GetListRecord(bool killList, size_t index, PvPRecord* out) {
    CClientPvPSystem* pvp = LocalPvPSystem();
    if (!pvp) return false;
    return killList ? pvp->GetKillRecord(index, out) : pvp->GetDeathRecord(index, out);
}

size_t GetListCount(bool killList) {
    CClientPvPSystem* pvp = LocalPvPSystem();
    if (!pvp) return 0;
    CPvPRecordLists& lists = pvp->GetRecordLists();
    return killList ? lists.Kills().GetCount() : lists.Deaths().GetCount();
}

bool SwitchOn(uint32_t feature) {
    return CFeatureSwitch::Instance().IsEnabled(feature);
}

bool RaceNameSwitch() {
    return SwitchOn(kRaceNameSwitch);
}

bool MarkSwitch() {
    return SwitchOn(kMarkSwitch);
}

}  // namespace pvpui

using namespace pvpui;

namespace {

bool PvPMouse(int* x, int* y) {
    InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input) return false;
    *x = input->GetMouseX();
    *y = input->GetMouseY();
    return true;
}

// The tabs pass their gauge as the control to skip, since DrawCountGaugeTimer draws it afterwards,
// cut to its filled width.
void PvPDrawControls(CUIBase& window, int skip) {
    for (int i = 0; i < window.GetBackControlCount(); ++i) window.DrawControl(window.GetBackControl(i));
    for (int i = 0; i < window.GetControlCount(); ++i)
        if (i != skip) window.DrawControl(window.GetControl(i));
}

RECT PvPControlRect(const CUIControlBase* control) {
    RECT r{};
    r.left = control->m_X;
    r.top = control->m_Y;
    r.right = control->m_X + control->m_Width;
    r.bottom = control->m_Y + control->m_Height;
    return r;
}

void PvPPutText(const CUIControlBase* control, uint32_t colour, const std::string& text) {
    FontClass* font = FontClass::GetInstance();
    if (!font || !control) return;
    font->PutStringToRectText(kTextFont, PvPControlRect(control), 3, colour, 2, text.c_str());
}

}  // namespace

// ---- shared tab ----

CUIPvPListTab::CUIPvPListTab(int32_t id, bool killList, int scrollControl, int countControl, int gaugeControl,
                             int timerControl)
    : CUIBase(id),
      m_KillList(killList),
      m_ScrollControl(scrollControl),
      m_CountControl(countControl),
      m_GaugeControl(gaugeControl),
      m_TimerControl(timerControl) {}

// The count is made signed before the subtraction, so a list shorter than kRows gives a negative
// number that max lifts to 0; std::clamp needs an upper bound not below the lower one. With kRows
// + 3 records the last position is 3.
void CUIPvPListTab::SetScroll(int position) {
    const int count = static_cast<int>(GetListCount(m_KillList));
    m_Scroll = std::clamp(position, 0, std::max(count - kRows, 0));
    if (auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(m_ScrollControl)))
        bar->SetPosition(m_Scroll);
}

// The range is set before the scroll position, which is then clamped to the new count: a tab at
// position 3 goes back to 0 when the list shrinks to kRows records.
void CUIPvPListTab::RefreshRange() {
    const int count = static_cast<int>(GetListCount(m_KillList));
    if (auto* bar = dynamic_cast<CUIControlScrollBar*>(GetControl(m_ScrollControl)))
        bar->SetRange(0, count, kRows, bar->m_Position);
    SetScroll(m_Scroll);
}

std::string CUIPvPListTab::CountText() {
    CClientPvPSystem* pvp = LocalPvPSystem();
    if (pvp && pvp->GetModeTimer().GetMode() == CPvPModeTimer::kFixed) return GameTextOf(6302);
    // Points are capped before the subtraction, so the number shown stops at 0 when more than
    // kMaxRecalls points are held.
    const int spent = pvp ? static_cast<int>(std::min<uint32_t>(pvp->GetPkPoints(), kMaxRecalls)) : 0;
    char text[160];
    std::snprintf(text, sizeof(text), "%d %s", kMaxRecalls - spent, GameTextOf(6303).c_str());
    return text;
}

bool CUIPvPListTab::GaugeDrawn() {
    CClientPvPSystem* pvp = LocalPvPSystem();
    return pvp && (pvp->GetCooldownSeconds() > 0 || pvp->GetPkPoints() > 0);
}

// The gauge fills as the time left runs down: at width 200 with a quarter of the period left, 150
// pixels are filled. The fixed mode measures its own remaining time, otherwise the cooldown
// counts, and with no points outside the fixed mode the width is 0.
int CUIPvPListTab::GaugeWidth(int width) {
    CClientPvPSystem* pvp = LocalPvPSystem();
    if (!pvp || width <= 0) return 0;
    int64_t filled = 0;
    if (pvp->GetModeTimer().GetMode() == CPvPModeTimer::kFixed) {
        const int64_t left =
            std::clamp<int64_t>(pvp->GetModeTimer().GetRemainingSeconds(), 0, kFixedModeSeconds);
        // Multiplying before dividing keeps the fraction; dividing first would give 0 until the
        // whole period had passed. The 64-bit type leaves room for the product.
        filled = static_cast<int64_t>(width) * (kFixedModeSeconds - left) / kFixedModeSeconds;
    } else if (pvp->GetPkPoints() > 0) {
        const int64_t left = std::clamp<int64_t>(pvp->GetCooldownSeconds(), 0, kRechargeSeconds);
        filled = static_cast<int64_t>(width) * (kRechargeSeconds - left) / kRechargeSeconds;
    }
    return static_cast<int>(std::clamp<int64_t>(filled, 0, width));
}

// 3725 seconds give 01:02:05 and negative input gives 00:00:00. Hours are not wrapped at a day, so
// 90000 seconds read 25:00:00.
std::string CUIPvPListTab::FormatClock(int32_t seconds) {
    seconds = std::max(seconds, 0);
    char text[32];
    std::snprintf(text, sizeof(text), "%02d:%02d:%02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

std::string CUIPvPListTab::TimerText() {
    CClientPvPSystem* pvp = LocalPvPSystem();
    if (!pvp) return FormatClock(0);
    // Outside the fixed mode the clock stays at zero while no points are held, even if a cooldown
    // is still reported.
    if (pvp->GetModeTimer().GetMode() == CPvPModeTimer::kFixed || pvp->GetPkPoints() > 0)
        return FormatClock(pvp->GetCooldownSeconds());
    return FormatClock(0);
}

uint32_t CUIPvPListTab::RowColour(const PvPRecord& record) const {
    return record.IsValid() ? kOnlineColour : kOfflineColour;
}

bool CUIPvPListTab::OnLButtonDown() {
    CUIControlBase* control = nullptr;
    if (GetLButtonDownControl(&control) && control) return true;
    return IsMouseOver();
}

bool CUIPvPListTab::OnMouseMove() {
    bool hovered = false;
    // The hover call stands before the || so that it runs for every control; the other way round,
    // controls after the first hovered one would be skipped and keep an old hover state.
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i)) hovered = control->OnMouseHover() || hovered;
    return hovered || IsMouseOver();
}

// The scroll bar handles the wheel if there is one, and m_Scroll is then copied from it so that
// the drawn rows follow. Without a bar, a positive delta moves one row up and anything else one
// row down, within SetScroll's limits.
bool CUIPvPListTab::OnMouseWheel(int delta) {
    if (!IsMouseOver()) return false;
    if (CUIControlBase* bar = GetControl(m_ScrollControl)) {
        if (!bar->OnMouseWheel(delta)) return false;
        if (auto* scroll = dynamic_cast<CUIControlScrollBar*>(bar)) m_Scroll = scroll->m_Position;
        return true;
    }
    SetScroll(m_Scroll + (delta > 0 ? -1 : 1));
    return true;
}

void CUIPvPListTab::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    ArrangeControls();
    // RefreshRange is virtual, so placing the killers' tab also brings its recall buttons up to
    // date.
    RefreshRange();
}

void CUIPvPListTab::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

bool CUIPvPListTab::IsMouseOver() {
    int x = 0, y = 0;
    return IsVisible() && PvPMouse(&x, &y) && IsPointInside(x, y);
}

// Each row uses two neighbouring cells, race then name: with firstCell 6, row 2 writes to controls
// 10 and 11. Rows past the end of the list are left without text.
void CUIPvPListTab::DrawRows(int firstCell) {
    for (int row = 0; row < kRows; ++row) {
        PvPRecord record;
        if (!GetListRecord(m_KillList, static_cast<size_t>(m_Scroll + row), &record)) continue;
        const uint32_t colour = RowColour(record);
        PvPPutText(GetControl(firstCell + 2 * row), colour, RaceText(record.GetType()));
        PvPPutText(GetControl(firstCell + 2 * row + 1), colour, NameColumn(record));
    }
}

void CUIPvPListTab::DrawCountGaugeTimer() {
    PvPPutText(GetControl(m_CountControl), kOnlineColour, CountText());
    const CUIControlBase* gauge = GetControl(m_GaugeControl);
    if (gauge && GaugeDrawn()) {
        const int fill = std::min(gauge->m_Width, GaugeWidth(gauge->m_Width));
        UIDrawTexturePart(UIGetTexture(gauge->GetImageTextureId()), fill, gauge->m_Height, gauge->m_X,
                          gauge->m_Y);
    }
    PvPPutText(GetControl(m_TimerControl), kOnlineColour, TimerText());
}

void CUIPvPListTab::PlayClick() {
    Services().Sound().PlayInterfaceSound("click.wav");
}

// ---- kill tab ----

CUIPvPKillWindow::CUIPvPKillWindow() : CUIPvPListTab(kWindowId, true, 20, 19, 4, 5) {
    // The indexes handed to the base, 20 for the scroll bar, 19 for the count, 4 for the gauge and
    // 5 for the timer, must match this layout.
    LoadCountedLayout(*this, "KillingList_1.ui", kControlCount);
}

// The first rule that applies decides. The owner's flag replaces the name in every row; next, with
// the switch on, bit 1 of value F decides per record; with it off, a special race hides the name.
// The killers' tab tests bit 0 instead of bit 1.
std::string CUIPvPKillWindow::NameColumn(const PvPRecord& record) const {
    CClientPvPSystem* pvp = LocalPvPSystem();
    if (pvp && pvp->IsOwnerFlagBit0()) return RaceText(record.GetType());
    if (RaceNameSwitch()) return (record.GetValueF() & 2u) ? RaceText(record.GetType()) : record.GetName();
    return IsSpecialRace(record.GetType()) ? RaceText(record.GetType()) : record.GetName();
}

void CUIPvPKillWindow::Show() {
    CUIBase::Show();
    RequestList(true);
}

bool CUIPvPKillWindow::OnLButtonUp() {
    CUIControlBase* control = nullptr;
    if (!GetLButtonUpControl(&control) || !control) return IsMouseOver();
    const int index = GetControlIndex(control);
    if (index == 0) {
        PlayClick();
        RequestList(true);
    } else if (index == 3) {
        PlayClick();
        // This hides the tab whose handler is running, but the container still owns it, so
        // returning into it is fine.
        if (CUIPvPWindow* container = CUIPvPWindow::Find())
            container->SwitchTab(CUIPvPBEENKILLEDWINDOW::kWindowId);
    }
    return true;
}

void CUIPvPKillWindow::Draw() {
    PvPDrawControls(*this, m_GaugeControl);
    DrawRows(6);
    DrawCountGaugeTimer();
}

// ---- killers' tab ----

CUIPvPBEENKILLEDWINDOW::CUIPvPBEENKILLEDWINDOW() : CUIPvPListTab(kWindowId, false, 26, 25, 10, 11) {
    // As in the kill tab, the base's indexes belong to this layout: scroll bar 26, count 25, gauge
    // 10 and timer 11.
    LoadCountedLayout(*this, "KillingList_2.ui", kControlCount);
}

std::string CUIPvPBEENKILLEDWINDOW::NameColumn(const PvPRecord& record) const {
    if (RaceNameSwitch()) return (record.GetValueF() & 1u) ? RaceText(record.GetType()) : record.GetName();
    // With the switch off, a special race on either side is enough: a special local player sees
    // race texts in the whole list.
    if (IsSpecialRace(LocalPlayerType()) || IsSpecialRace(record.GetType()))
        return RaceText(record.GetType());
    return record.GetName();
}

uint32_t CUIPvPBEENKILLEDWINDOW::RowColour(const PvPRecord& record) const {
    if (MarkSwitch() && IsMarked(record))
        return record.IsValid() ? kMarkedOnlineColour : kMarkedOfflineColour;
    return CUIPvPListTab::RowColour(record);
}

void CUIPvPBEENKILLEDWINDOW::ApplyButton(int control, const ButtonState& state) {
    if (CUIControlBase* button = GetControl(control)) {
        button->SetVisible(state.visible);
        button->m_Enabled = state.enabled ? 1 : 0;
    }
}

// A row has two buttons in the layout, A and B. B takes over from A when the local player is not
// special, the killer is, and flag E is set. The button is enabled while the death record is open
// and valid; a row without a record shows a disabled A.
void CUIPvPBEENKILLEDWINDOW::UpdateButtons() {
    CClientPvPSystem* pvp = LocalPvPSystem();
    const bool localSpecial = IsSpecialRace(LocalPlayerType());
    for (int row = 0; row < kRows; ++row) {
        ButtonState a, b;
        PvPRecord r;
        const bool exists = GetListRecord(false, static_cast<size_t>(m_Scroll + row), &r);
        const bool viaB = exists && !localSpecial && IsSpecialRace(r.GetType()) && r.GetFlagE() != 0;
        const bool open = exists && pvp && pvp->IsDeathRecordOpen(r.GetSerial()) && r.IsValid();
        if (open) {
            a = {true, true};
            if (viaB) a = {false, false}, b = {true, true};
        } else {
            a = {true, false};
            if (viaB) a = {false, false}, b = {true, false};
        }
        m_ButtonA[static_cast<size_t>(row)] = a;
        m_ButtonB[static_cast<size_t>(row)] = b;
        ApplyButton(kFirstButtonA + row, a);
        ApplyButton(kFirstButtonB + row, b);
    }
}

// Takes the row on the screen, not the record index: with m_Scroll at 3, row 1 means record 4. The
// record's state is checked again here because it can change after the buttons were last updated.
bool CUIPvPBEENKILLEDWINDOW::RecallRow(int row) {
    if (row < 0 || row >= kRows) return false;
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    // Recall is refused while an item use is still under way; without a slot manager this check is
    // passed over.
    if (slots && !slots->IsUseItemIdle()) {
        Services().Chat().AddSystemMessage(GameTextOf(1400022).c_str(), kErrorChatKind);
        return false;
    }
    CClientPvPSystem* pvp = LocalPvPSystem();
    PvPRecord r;
    if (!pvp || !GetListRecord(false, static_cast<size_t>(m_Scroll + row), &r)) return false;
    if (!pvp->IsDeathRecordOpen(r.GetSerial()) || !r.IsValid()) return false;
    PlayClick();
    const uint32_t id = r.GetSerial();
    CDisposer* disposer = CDisposer::GetInstance();
    if (!disposer || disposer->SendProtocol(kRecallRequest, &id) != 0) return false;
    // The chase id is set after a successful send, so a failed request leaves the earlier one in
    // place.
    pvp->SetChaseId(id);
    return true;
}

void CUIPvPBEENKILLEDWINDOW::RefreshRange() {
    // The base clamps m_Scroll first; UpdateButtons reads it to find which records the rows stand
    // for.
    CUIPvPListTab::RefreshRange();
    UpdateButtons();
}

void CUIPvPBEENKILLEDWINDOW::Show() {
    CUIBase::Show();
    RequestList(false);
    UpdateButtons();
}

bool CUIPvPBEENKILLEDWINDOW::OnLButtonDown() {
    // The states are updated before the base looks for the control under the mouse, so the press
    // meets the buttons as the records now stand.
    UpdateButtons();
    return CUIPvPListTab::OnLButtonDown();
}

bool CUIPvPBEENKILLEDWINDOW::OnLButtonUp() {
    UpdateButtons();
    CUIControlBase* control = nullptr;
    if (!GetLButtonUpControl(&control) || !control) return IsMouseOver();
    const int index = GetControlIndex(control);
    if (index == 0) {
        PlayClick();
        RequestList(false);
    } else if (index == 1) {
        PlayClick();
        // Both buttons of a row lead to the same recall; the index less the group's first control
        // gives the row.
        if (CUIPvPWindow* container = CUIPvPWindow::Find()) container->SwitchTab(CUIPvPKillWindow::kWindowId);
    } else if (index >= kFirstButtonA && index < kFirstButtonA + kRows) {
        RecallRow(index - kFirstButtonA);
    } else if (index >= kFirstButtonB && index < kFirstButtonB + kRows) {
        RecallRow(index - kFirstButtonB);
    }
    return true;
}

bool CUIPvPBEENKILLEDWINDOW::OnMouseMove() {
    UpdateButtons();
    return CUIPvPListTab::OnMouseMove();
}

bool CUIPvPBEENKILLEDWINDOW::OnMouseWheel(int delta) {
    // A scroll puts other records behind the same buttons, so they are worked out again once the
    // base has moved the list.
    if (!CUIPvPListTab::OnMouseWheel(delta)) return false;
    UpdateButtons();
    return true;
}

void CUIPvPBEENKILLEDWINDOW::Draw() {
    PvPDrawControls(*this, m_GaugeControl);
    CUIToolTipBox* tip = CUIToolTipBox::GetInstance();
    for (int row = 0; row < kRows; ++row) {
        const CUIControlBase* button = GetControl(kFirstButtonA + row);
        // The recall hint belongs to button A; rows that show B get no hint here.
        if (tip && button && button->m_Enabled && button->m_Visible && IsMouseOverControl(button)) {
            tip->Hide();
            tip->AddText(GameTextOf(400021).c_str(), 13);
            tip->AddText(GameTextOf(400022).c_str(), 13);
            tip->Layout();
            tip->Show();
        }
    }
    DrawRows(12);
    if (tip && MarkSwitch()) {
        for (int row = 0; row < kRows; ++row) {
            PvPRecord r;
            if (!GetListRecord(false, static_cast<size_t>(m_Scroll + row), &r) || !IsMarked(r)) continue;
            if (!IsMouseOverControl(GetControl(12 + 2 * row)) &&
                !IsMouseOverControl(GetControl(13 + 2 * row)))
                continue;
            const std::string guild = r.GetSecondText();
            tip->Hide();
            // The joined string is a temporary, but it lives until the AddText call has returned,
            // so its c_str stays valid for the call. An empty second text gives text 7608 instead.
            tip->AddText(
                guild.empty() ? GameTextOf(7608).c_str() : (GameTextOf(100018) + " " + guild).c_str(), 13);
            tip->Layout();
            tip->Show();
        }
    }
    DrawCountGaugeTimer();
}

// ---- container ----

CUIPvPWindow::CUIPvPWindow() : CUIBase(kWindowId) {
    // The container's layout holds no controls; one with controls is left unusable.
    if (!LoadCountedLayout(*this, "KillingList_Mgr.ui", 0)) return;
    // m_pCurrent only points at one of the two owned tabs, the killers' tab at first. After a
    // failed load all three stay null, which is why the other methods test them.
    m_pKills = std::make_unique<CUIPvPKillWindow>();
    m_pKillers = std::make_unique<CUIPvPBEENKILLEDWINDOW>();
    m_pCurrent = m_pKillers.get();
    // The container grows to the larger tab in both directions, since SetRect later passes this
    // size on to both.
    m_Width = std::max({m_Width, m_pKills->m_Width, m_pKillers->m_Width});
    m_Height = std::max({m_Height, m_pKills->m_Height, m_pKillers->m_Height});
}

CUIPvPWindow::~CUIPvPWindow() = default;

CUIPvPWindow* CUIPvPWindow::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIPvPWindow*>(windows->FindWindowById(kWindowId)) : nullptr;
}

int32_t CUIPvPWindow::GetCurrentTabId() const {
    return m_pCurrent ? m_pCurrent->GetId() : 0;
}

// An unknown id or the tab already shown changes nothing, so clicking again does not send another
// list request. Showing the new tab does send one.
void CUIPvPWindow::SwitchTab(int32_t tabId) {
    CUIPvPListTab* next = tabId == CUIPvPKillWindow::kWindowId ? static_cast<CUIPvPListTab*>(m_pKills.get())
                          : tabId == CUIPvPBEENKILLEDWINDOW::kWindowId ? m_pKillers.get()
                                                                       : nullptr;
    if (!next || next == m_pCurrent) return;
    if (m_pCurrent) m_pCurrent->Hide();
    m_pCurrent = next;
    m_pCurrent->Show();
}

// The hidden tab is refreshed as well, so a later switch finds its scroll position within the new
// count.
void CUIPvPWindow::RefreshLists() {
    if (m_pKills) m_pKills->RefreshRange();
    if (m_pKillers) m_pKillers->RefreshRange();
}

// Gives the text id for a result code and, if voice is not null, its sound or null. Code 12 gives
// 402 with a voice, code 5 gives 1652 without one, and unlisted codes such as 1 fall back to 1654.
int32_t CUIPvPWindow::ErrorText(int code, const char** voice) {
    const char* v = nullptr;
    int32_t text = 1654;
    switch (code) {
        case 2:
            text = 1650, v = "SystemVoice\\sys_voice08.wav";
            break;
        case 3:
            text = 1651;
            break;
        case 4:
        case 5:
            text = 1652;
            break;
        case 6:
            text = 1653;
            break;
        case 7:
        case 8:
        case 9:
        case 10:
        case 11:
        case 14:
            // Text 0 tells PrintResult to stay silent; the recharge window's refusal of a second
            // request comes through here as 14.
            text = 0;
            break;
        case 12:
            text = 402, v = "SystemVoice\\sys_voice23.wav";
            break;
        case 13:
            text = 403, v = "SystemVoice\\sys_voice09.wav";
            break;
        case 21:
            text = 1905304;
            break;
        case 25:
            text = 7768;
            break;
        default:
            break;
    }
    if (voice) *voice = v;
    return text;
}

void CUIPvPWindow::PrintResult(int code) {
    const char* voice = nullptr;
    const int32_t text = ErrorText(code, &voice);
    if (text == 0) return;
    const std::string line = GameTextOf(text);
    // An empty text drops the chat line but not the voice, which is played on its own.
    if (!line.empty()) Services().Chat().AddSystemMessage(line.c_str(), kErrorChatKind);
    if (voice) Services().Sound().PlaySystemVoice(voice);
}

bool CUIPvPWindow::OnLButtonDown() {
    return m_pCurrent && m_pCurrent->OnLButtonDown();
}

bool CUIPvPWindow::OnLButtonUp() {
    return m_pCurrent && m_pCurrent->OnLButtonUp();
}

bool CUIPvPWindow::OnLButtonDblClk() {
    // A double click counts as a plain press, so the second of two quick clicks reaches the tab
    // too.
    return OnLButtonDown();
}

bool CUIPvPWindow::OnMouseMove() {
    return m_pCurrent && m_pCurrent->OnMouseMove();
}

bool CUIPvPWindow::OnMouseWheel(int delta) {
    return m_pCurrent && m_pCurrent->OnMouseWheel(delta);
}

void CUIPvPWindow::Draw() {
    if (m_pCurrent) m_pCurrent->Draw();
}

void CUIPvPWindow::Show() {
    CUIBase::Show();
    if (m_pCurrent) m_pCurrent->Show();
}

void CUIPvPWindow::Hide() {
    CUIBase::Hide();
    if (m_pKills) m_pKills->Hide();
    if (m_pKillers) m_pKillers->Hide();
}

void CUIPvPWindow::SetRect(int x, int y, int, int) {
    // Only placed: the status panel passes 100 x 100, which would leave the tabs' buttons outside the
    // window, where no click reaches them.
    CUIBase::SetRect(x, y, m_Width, m_Height);
    if (m_pKills) m_pKills->SetRect(x, y, m_Width, m_Height);
    if (m_pKillers) m_pKillers->SetRect(x, y, m_Width, m_Height);
}

bool CUIPvPWindow::IsMouseOver() {
    // The hit area is that of the current tab, so without one the container does not claim the
    // mouse.
    return m_pCurrent && m_pCurrent->IsMouseOver();
}

// Both windows are looked up by id and refreshed independently, so either may be missing. FillList
// clears the recharge window's selection, so after this call the player has to choose a killer
// again.
void RefreshPvPWindows() {
    if (CUIPvPWindow* window = CUIPvPWindow::Find()) window->RefreshLists();
    if (CUIPvPRecallRecharge* recharge = CUIPvPRecallRecharge::Find()) recharge->FillList();
}
