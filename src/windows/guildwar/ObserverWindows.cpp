/*
 * Builds the windows for watching a guild war: a tabbed manager with its own area window, a score
 * board with a countdown, and two further stand-alone windows. The manager forwards input, updates
 * and drawing to the current page, and a town holder does the same one level down for its three
 * towns. A left press on control 0 starts a drag, and the release passes the control's index to
 * OnButton, where pages ask the manager to change page, toggle the area window or close. Server
 * data enters through OnAreaCounters and SetWarStatus, which store the values and then rewrite the
 * text boxes. Hiding the manager or a holder clears its current pointer, so forwarded calls do
 * nothing until something is shown again.
 */
#include "windows/guildwar/ObserverWindows.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "core/ByteReader.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "net/CDisposer.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIWindowFrame.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/guildwar/AreaWarWindows.h"
#include "world/CRegionAttrMap.h"

namespace {

// Returns false without touching x and y when there is no input device; callers test it with &&
// before they use the coordinates.
bool ObserverMouse(int* x, int* y) {
    InputDeviceClass* input = InputDeviceClass::GetInstance();
    if (!input) return false;
    *x = input->GetMouseX();
    *y = input->GetMouseY();
    return true;
}

void ObserverOpenSound() {
    Services().Sound().PlayInterfaceSound("openwindow.wav");
}

// Back controls go first so that the ordinary controls are painted over them.
void ObserverDrawAll(CUIBase& window) {
    for (int i = 0; i < window.GetBackControlCount(); ++i) window.DrawControl(window.GetBackControl(i));
    for (int i = 0; i < window.GetControlCount(); ++i) window.DrawControl(window.GetControl(i));
}

void ObserverClose(int32_t id) {
    if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance()) windows->CloseWindowById(id);
}

// Indexed as [set][town]. The set is also the number of the manager page that holds these towns,
// which the town buttons rely on to find their holder.
const char* const kTownLayouts[2][3] = {{"07_Town_1_1.ui", "07_Town_1_2.ui", "07_Town_1_3.ui"},
                                        {"07_Town_2_1.ui", "07_Town_2_2.ui", "07_Town_2_3.ui"}};
// Control count per set, handed to LoadCountedLayout with the layout name. With 10 controls, the
// last index in set 1 is 9, the button that toggles the area window.
constexpr int kTownControls[2] = {14, 10};

}  // namespace

// ---- pages ----

bool CUIObserverDraggable::OnLButtonDown() {
    CUIControlBase* control = nullptr;
    // A press that hits no control still counts as handled when it lies on the window, so it does
    // not fall through to whatever is behind.
    if (!GetLButtonDownControl(&control) || !control) return IsMouseOver();
    int x = 0, y = 0;
    if (GetControlIndex(control) == 0 && ObserverMouse(&x, &y)) {
        // Keeps the grab point relative to the window's corner. With the window at x 100 and the
        // mouse at 130 the offset is 30, so moving the mouse to 150 puts the window at 120.
        m_DragX = x - m_X;
        m_DragY = y - m_Y;
        m_Dragging = true;
    }
    return true;
}

bool CUIObserverDraggable::OnLButtonUp() {
    // Cleared before the control lookup, so the drag ends even when the button is released over no
    // control.
    m_Dragging = false;
    CUIControlBase* control = nullptr;
    if (!GetLButtonUpControl(&control) || !control) return IsMouseOver();
    OnButton(GetControlIndex(control));
    return true;
}

CUIObserverPage::CUIObserverPage(CUIObserverGuildWarMgr* owner, const char* layout, int controlCount,
                                 bool movable)
    : CUIObserverDraggable(kPageId), m_pOwner(owner), m_Movable(movable) {
    LoadCountedLayout(*this, layout, controlCount);
}

void CUIObserverPage::PlayClick() const {
    Services().Sound().PlayInterfaceSound("click.wav");
}

void CUIObserverPage::CloseManager() const {
    ObserverClose(CUIObserverGuildWarMgr::kWindowId);
}

bool CUIObserverPage::OnMouseMove() {
    int x = 0, y = 0;
    // The press handler sets m_Dragging whether or not the page may move; m_Movable decides here.
    // The virtual SetRect is used so that the controls are arranged again at the new place.
    if (m_Movable && m_Dragging && ObserverMouse(&x, &y))
        SetRect(x - m_DragX, y - m_DragY, m_Width, m_Height);
    // Hover handling runs for all controls even when the mouse is outside the page, and the return
    // value alone tells whether it is inside.
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i)) control->OnMouseHover();
    return IsMouseOver();
}

void CUIObserverPage::Draw() {
    ObserverDrawAll(*this);
}

void CUIObserverPage::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    // CUIBase moves the window rectangle; the controls need their own pass to follow it, which is
    // skipped when the layout did not make the page openable.
    if (m_Openable) ArrangeControls();
}

void CUIObserverPage::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    if (m_Openable) ArrangeControls();
}

bool CUIObserverPage::IsMouseOver() {
    int x = 0, y = 0;
    return IsVisible() && ObserverMouse(&x, &y) && IsPointInside(x, y);
}

CUIObserverTownPage::CUIObserverTownPage(CUIObserverGuildWarMgr* owner, int set, int town)
    : CUIObserverPage(owner, kTownLayouts[set][town], kTownControls[set]), m_Set(set), m_Town(town) {}

// Runs on a town switch as well as on a page change, because SwitchTown hides the old town first.
// Either way a visible area window closes together with a town of set 1.
void CUIObserverTownPage::Hide() {
    CUIBase::Hide();
    if (m_Set == 1 && m_pOwner && m_pOwner->IsAreaWindowVisible()) m_pOwner->ShowAreaWindow(false);
}

void CUIObserverTownPage::OnButton(int index) {
    // Only the buttons that act click: the title bar and the pictures are silent.
    const bool acts = (index >= 1 && index <= 6) || (index == 9 && m_Set == 1);
    if (!m_pOwner || !acts) return;
    PlayClick();
    // Works because page 0 holds set 0 and page 1 holds set 1. If the manager's page order
    // changes, this cast finds the wrong holder or none.
    auto* holder = dynamic_cast<CUIObserverTownHolder*>(m_pOwner->GetPage(m_Set));
    switch (index) {
        case 1:
            CloseManager();
            break;
        case 2:
        case 3:
        case 4: {
            // The three tab buttons lead to the pages other than the current one, so the targets
            // depend on the set: button 2 opens page 1 from set 0, but page 0 from set 1.
            static const int kTargets[2][3] = {{1, 2, 3}, {0, 2, 3}};
            m_pOwner->SelectPage(kTargets[m_Set][index - 2]);
            break;
        }
        case 5:
            // Buttons 5 and 6 lead to the two towns not shown. From town 0 they go to 1 and 2,
            // from town 1 to 0 and 2, from town 2 to 0 and 1.
            if (holder) holder->SwitchTown(m_Town == 0 ? 1 : 0);
            break;
        case 6:
            if (holder) holder->SwitchTown(m_Town == 2 ? 1 : 2);
            break;
        case 9:
            if (m_Set == 1) m_pOwner->ShowAreaWindow(!m_pOwner->IsAreaWindowVisible());
            break;
        default:
            break;
    }
}

CUIObserverTownHolder::CUIObserverTownHolder(CUIObserverGuildWarMgr* owner, int set)
    : CUIBase(CUIObserverPage::kPageId), m_pOwner(owner), m_Set(set) {
    // All three towns are created up front and live as long as the holder, so m_pCurrent can be a
    // plain pointer into m_Towns.
    for (int town = 0; town < 3; ++town)
        m_Towns[static_cast<size_t>(town)] = std::make_unique<CUIObserverTownPage>(owner, set, town);
}

int CUIObserverTownHolder::GetCurrentTown() const {
    return m_pCurrent ? m_pCurrent->GetTown() : -1;
}

void CUIObserverTownHolder::SwitchTown(int town) {
    if (town < 0 || town > 2) return;
    CUIObserverTownPage* next = m_Towns[static_cast<size_t>(town)].get();
    // Choosing the town already shown does nothing, which avoids a needless Hide and its side
    // effect on the area window.
    if (!next || next == m_pCurrent) return;
    if (m_pCurrent) m_pCurrent->Hide();
    m_pCurrent = next;
    m_pCurrent->Show();
}

void CUIObserverTownHolder::Show() {
    CUIBase::Show();
    // Opening starts at the first town again; the town seen last time is not remembered.
    m_pCurrent = m_Towns[0].get();
    ObserverOpenSound();
    m_pCurrent->Show();
}

void CUIObserverTownHolder::Hide() {
    CUIBase::Hide();
    if (m_pCurrent) {
        ObserverOpenSound();
        m_pCurrent->Hide();
        // Null marks the holder as closed: input, Update and Draw stop here, and GetCurrentTown
        // gives -1.
        m_pCurrent = nullptr;
    }
    // The town's own Hide closes the area window too; this check also covers a holder that had no
    // current town.
    if (m_Set == 1 && m_pOwner && m_pOwner->IsAreaWindowVisible()) m_pOwner->ShowAreaWindow(false);
}

void CUIObserverTownHolder::SetRect(int x, int y, int width, int height) {
    SnapWindowPosToScreen(x, y, width, height);
    CUIBase::SetRect(x, y, width, height);
    // Hidden towns are moved too, so a later switch shows the next town at the same place.
    for (auto& town : m_Towns) town->SetRect(x, y, width, height);
}

bool CUIObserverTownHolder::OnLButtonDown() {
    return m_pCurrent && m_pCurrent->OnLButtonDown();
}

bool CUIObserverTownHolder::OnLButtonUp() {
    return m_pCurrent && m_pCurrent->OnLButtonUp();
}

bool CUIObserverTownHolder::OnMouseMove() {
    return m_pCurrent && m_pCurrent->OnMouseMove();
}

void CUIObserverTownHolder::Update(float elapsedSeconds) {
    if (m_pCurrent) m_pCurrent->Update(elapsedSeconds);
}

void CUIObserverTownHolder::Draw() {
    if (m_pCurrent) m_pCurrent->Draw();
}

bool CUIObserverTownHolder::IsMouseOver() {
    return m_pCurrent && m_pCurrent->IsMouseOver();
}

CUIObserver_Result::CUIObserver_Result(CUIObserverGuildWarMgr* owner)
    : CUIObserverPage(owner, "07_Town_3.ui", 19) {}

void CUIObserver_Result::Hide() {
    CUIBase::Hide();
    if (m_pOwner && m_pOwner->IsAreaWindowVisible()) m_pOwner->ShowAreaWindow(false);
}

void CUIObserver_Result::OnButton(int index) {
    // Controls 0 and 5 and those above 6 are not buttons here, so they return before the click
    // sound.
    if (!m_pOwner || !((index >= 1 && index <= 4) || index == 6)) return;
    PlayClick();
    if (index == 1) CloseManager();
    // Tabs 2, 3 and 4 lead to pages 1, 0 and 3; this page itself is number 2.
    if (index >= 2 && index <= 4) m_pOwner->SelectPage(index == 2 ? 1 : index == 3 ? 0 : 3);
    if (index == 6) m_pOwner->ShowAreaWindow(!m_pOwner->IsAreaWindowVisible());
}

CUIObserver_Helper::CUIObserver_Helper(CUIObserverGuildWarMgr* owner)
    : CUIObserverPage(owner, "07_Town_6.ui", 6) {}

void CUIObserver_Helper::OnButton(int index) {
    if (!m_pOwner || index < 1 || index > 4) return;
    PlayClick();
    if (index == 1) CloseManager();
    // Tabs 2, 3 and 4 lead to pages 1, 0 and 2; this page itself is number 3.
    if (index >= 2 && index <= 4) m_pOwner->SelectPage(index == 2 ? 1 : index == 3 ? 0 : 2);
}

CUIObserver_GuildWar_AreaState::CUIObserver_GuildWar_AreaState(CUIObserverGuildWarMgr* owner)
    : CUIObserverPage(owner, "07_Town_2_S.ui", 6, true) {
    if (m_Openable) RefreshTexts();
}

void CUIObserver_GuildWar_AreaState::SetCounter(int area, uint64_t value) {
    // Areas are numbered from 1 and the array from 0, so area 3 is stored at index 2. Other
    // numbers are ignored.
    if (area >= 1 && area <= 3) m_Counters[static_cast<size_t>(area - 1)] = value;
}

std::string CUIObserver_GuildWar_AreaState::GetCounterText(int area) const {
    char text[32];
    // PRIu64 keeps the format right for a 64-bit value on every platform. The largest one has 20
    // digits, so 32 bytes are enough.
    std::snprintf(text, sizeof(text), "%" PRIu64, GetCounter(area));
    return text;
}

void CUIObserver_GuildWar_AreaState::RefreshTexts() {
    // Areas 1 to 3 are written to controls 2 to 4. The cast skips a control that is absent or is
    // not a text box.
    for (int area = 1; area <= 3; ++area)
        if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(1 + area)))
            box->SetText(GetCounterText(area));
}

void CUIObserver_GuildWar_AreaState::OnButton(int index) {
    if ((index == 1 || index == 5) && m_pOwner) m_pOwner->ShowAreaWindow(false);
}

// ---- manager ----

CUIObserverGuildWarMgr::CUIObserverGuildWarMgr() : CUIBase(kWindowId) {
    // The order fixes the page numbers used by SelectPage and by the pages' tab tables: 0 and 1
    // are the town holders, 2 the result page, 3 the help page.
    m_Pages[0] = std::make_unique<CUIObserver_Guild>(this);
    m_Pages[1] = std::make_unique<CUIObserver_State>(this);
    m_Pages[2] = std::make_unique<CUIObserver_Result>(this);
    m_Pages[3] = std::make_unique<CUIObserver_Helper>(this);
    m_pArea = std::make_unique<CUIObserver_GuildWar_AreaState>(this);
    m_pCurrent = m_Pages[0].get();
}

CUIObserverGuildWarMgr::~CUIObserverGuildWarMgr() = default;

CUIObserverGuildWarMgr* CUIObserverGuildWarMgr::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIObserverGuildWarMgr*>(windows->FindWindowById(kWindowId)) : nullptr;
}

int CUIObserverGuildWarMgr::GetCurrentPage() const {
    for (int i = 0; i < kPages; ++i)
        if (m_Pages[static_cast<size_t>(i)].get() == m_pCurrent) return i;
    // The result after Hide, when there is no current page.
    return -1;
}

void CUIObserverGuildWarMgr::SelectPage(int page) {
    if (page < 0 || page >= kPages) return;
    CUIBase* next = m_Pages[static_cast<size_t>(page)].get();
    // Asking for the current page changes nothing. After Hide there is no current page, so any
    // valid number is shown directly.
    if (!next || next == m_pCurrent) return;
    if (m_pCurrent) m_pCurrent->Hide();
    m_pCurrent = next;
    m_pCurrent->Show();
}

void CUIObserverGuildWarMgr::ShowAreaWindow(bool show) {
    if (!m_pArea) return;
    if (show)
        m_pArea->Show();
    else
        m_pArea->Hide();
}

void CUIObserverGuildWarMgr::OnAreaCounters(const uint8_t* body, size_t size) {
    // The 28 bytes are one leading byte, which must be 0, and three records of 9 bytes each.
    if (!body || size < 28 || body[0] != 0 || !m_pArea) return;
    ByteReader r(body, size);
    for (int i = 0; i < 3; ++i) {
        // Records start at offsets 1, 10 and 19: one byte for the area, then an 8-byte counter.
        // Seeking to each start keeps a record's position independent of what was read before.
        r.Seek(1 + static_cast<size_t>(i) * 9);
        const uint8_t area = r.U8();
        const uint64_t counter = r.U64();
        // The record names its own area, so the order in the message does not matter; one with an
        // unknown area is skipped and the rest are still read.
        if (area < 1 || area > 3) continue;
        m_pArea->SetCounter(area, counter);
        m_pArea->RefreshTexts();
    }
}

void CUIObserverGuildWarMgr::Show() {
    CUIBase::Show();
    // The manager reopens on page 0, whichever page was open before.
    m_pCurrent = m_Pages[0].get();
    ObserverOpenSound();
    m_pCurrent->Show();
}

void CUIObserverGuildWarMgr::Hide() {
    CUIBase::Hide();
    if (m_pCurrent) {
        ObserverOpenSound();
        m_pCurrent->Hide();
        m_pCurrent = nullptr;
    }
    // The area window is not one of m_Pages, so hiding the current page need not close it; pages 0
    // and 3 may have left it open.
    if (IsAreaWindowVisible()) m_pArea->Hide();
}

bool CUIObserverGuildWarMgr::OnLButtonDown() {
    // Draw paints the area window last, on top of the page, so it gets the mouse first and the
    // page sees what it does not take.
    if (IsAreaWindowVisible() && m_pArea->OnLButtonDown()) return true;
    return m_pCurrent && m_pCurrent->OnLButtonDown();
}

bool CUIObserverGuildWarMgr::OnLButtonUp() {
    if (IsAreaWindowVisible() && m_pArea->OnLButtonUp()) return true;
    return m_pCurrent && m_pCurrent->OnLButtonUp();
}

bool CUIObserverGuildWarMgr::OnLButtonDblClk() {
    return m_pCurrent && m_pCurrent->OnLButtonDblClk();
}

bool CUIObserverGuildWarMgr::OnRButtonDown() {
    return m_pCurrent && m_pCurrent->OnRButtonDown();
}

bool CUIObserverGuildWarMgr::OnRButtonUp() {
    return m_pCurrent && m_pCurrent->OnRButtonUp();
}

bool CUIObserverGuildWarMgr::OnMouseMove() {
    if (IsAreaWindowVisible() && m_pArea->OnMouseMove()) return true;
    return m_pCurrent && m_pCurrent->OnMouseMove();
}

bool CUIObserverGuildWarMgr::OnMouseWheel(int delta) {
    return m_pCurrent && m_pCurrent->OnMouseWheel(delta);
}

void CUIObserverGuildWarMgr::Update(float elapsedSeconds) {
    if (m_pCurrent) m_pCurrent->Update(elapsedSeconds);
    if (IsAreaWindowVisible()) m_pArea->Update(elapsedSeconds);
}

void CUIObserverGuildWarMgr::Draw() {
    if (m_pCurrent) m_pCurrent->Draw();
    if (IsAreaWindowVisible()) m_pArea->Draw();
}

void CUIObserverGuildWarMgr::SetRect(int x, int y, int width, int height) {
    SnapWindowPosToScreen(x, y, width, height);
    CUIBase::SetRect(x, y, width, height);
    // All pages share the manager's rectangle, hidden ones included. The area window is left out
    // because it is dragged on its own.
    for (auto& page : m_Pages) page->SetRect(x, y, width, height);
}

bool CUIObserverGuildWarMgr::IsMouseOver() {
    if (IsAreaWindowVisible() && m_pArea->IsMouseOver()) return true;
    return m_pCurrent && m_pCurrent->IsMouseOver();
}

// ---- stand-alone windows ----

CUIObserverDragWindow::CUIObserverDragWindow(int32_t id, const char* layout, int controlCount, bool movable)
    : CUIObserverDraggable(id), m_Movable(movable) {
    m_Accepted = LoadCountedLayout(*this, layout, controlCount);
}

bool CUIObserverDragWindow::OnMouseMove() {
    int x = 0, y = 0;
    if (m_Movable && m_Dragging && ObserverMouse(&x, &y)) {
        // The qualified call sets the rectangle directly; the controls must then be arranged, and
        // Moved comes last so that a derived window can bring along what is attached to it.
        CUIBase::SetRect(x - m_DragX, y - m_DragY, m_Width, m_Height);
        ArrangeControls();
        Moved();
    }
    for (int i = 0; i < GetControlCount(); ++i)
        if (CUIControlBase* control = GetControl(i)) control->OnMouseHover();
    return IsMouseOver();
}

void CUIObserverDragWindow::Draw() {
    ObserverDrawAll(*this);
}

bool CUIObserverDragWindow::IsMouseOver() {
    int x = 0, y = 0;
    return IsVisible() && ObserverMouse(&x, &y) && IsPointInside(x, y);
}

CUIObserverGuildWarBoard::CUIObserverGuildWarBoard()
    : CUIObserverDragWindow(kWindowId, "guildwar_info_ob.ui", kControlCount) {
    if (m_Accepted) RefreshTexts();
}

CUIObserverGuildWarBoard* CUIObserverGuildWarBoard::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIObserverGuildWarBoard*>(windows->FindWindowById(kWindowId)) : nullptr;
}

void CUIObserverGuildWarBoard::SetField(int control, const std::string& text) {
    // The text is kept here as well as in the control, so GetFieldText can return it even if the
    // layout has no text box at that index.
    if (control >= 0 && control < kControlCount) m_Fields[static_cast<size_t>(control)] = text;
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(control))) box->SetText(text);
}

std::string CUIObserverGuildWarBoard::GetFieldText(int control) const {
    return control >= 0 && control < kControlCount ? m_Fields[static_cast<size_t>(control)] : std::string();
}

std::string CUIObserverGuildWarBoard::GuildNameText(int32_t guildId) {
    // Zero and negative ids stand for an empty place and cause no request.
    if (guildId <= 0) return "--";
    const GuildDirectoryRecord* record = GuildDataManager::Instance().FindGuild(guildId);
    if (record && !record->name.empty()) return record->name;
    // Each call for a guild that is not yet known sends another request, so do not call this from
    // per-frame code. The placeholder stays on the board until the texts are refreshed again.
    if (CDisposer* disposer = CDisposer::GetInstance()) disposer->SendProtocol(kGuildInfoRequest, &guildId);
    return "Receiving..";
}

void CUIObserverGuildWarBoard::RefreshTexts() {
    // Entry i fills controls 2 + i with the guild name and 5 + i with the points, so the third
    // entry uses controls 4 and 7.
    for (int i = 0; i < 3; ++i) {
        const Entry& e = m_Entries[static_cast<size_t>(i)];
        SetField(2 + i, GuildNameText(e.guildId));
        std::string money;
        FontClass::FormatMoney(money, e.points);
        SetField(5 + i, money);
    }
}

void CUIObserverGuildWarBoard::SetWarStatus(const uint8_t* body, size_t size) {
    // 40 bytes are a 10-byte header (2 + 4 + 4) and three entries of 10 bytes (2 + 4 + 4). The
    // three slots must be present even when the count is lower.
    if (!body || size < 40) return;
    ByteReader r(body, size);
    // Cleared first so that a message with fewer guilds leaves no old entries on the board.
    m_Entries = {};
    m_Value = static_cast<int16_t>(r.U16());
    m_Count = r.I32();
    m_WarSeconds = r.I32();
    // The count comes from the message, so it is limited to the array: 5 reads three entries, -1
    // reads none. m_Count keeps the value as received.
    const int n = std::clamp(m_Count, 0, 3);
    for (int i = 0; i < n; ++i) {
        Entry& e = m_Entries[static_cast<size_t>(i)];
        e.value = static_cast<int16_t>(r.U16());
        e.guildId = r.I32();
        e.points = r.I32();
    }
    // The time left and the clock reading are stored together as the base of the countdown;
    // GetRemainingSeconds needs both from the same moment.
    m_SecondsAtReceipt = m_WarSeconds;
    m_ReceivedAt = AreaWarClock();
    RefreshTexts();
}

void CUIObserverGuildWarBoard::Reset() {
    m_Entries = {};
    m_Value = 0;
    m_Count = 0;
    m_WarSeconds = 0;
    m_SecondsAtReceipt = 0;
    m_ReceivedAt = 0.0;
    RefreshTexts();
}

std::string CUIObserverGuildWarBoard::FormatRemaining(int32_t seconds) {
    seconds = std::max(seconds, 0);
    char text[48];
    // For example, 3725 seconds give "01: 02: 05". Negative input has been raised to 0 above.
    std::snprintf(text, sizeof(text), "%02d: %02d: %02d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return text;
}

int32_t CUIObserverGuildWarBoard::GetRemainingSeconds() const {
    const double elapsed = AreaWarClock() - m_ReceivedAt;
    // Covers both a finished countdown and the state after Reset, where the stored seconds are 0.
    if (!(elapsed < m_SecondsAtReceipt)) return 0;
    const double left = m_SecondsAtReceipt - elapsed;
    // The cast drops the fraction: 100 seconds received and 10.5 elapsed leave 89.5, shown as 89.
    return left > 0 ? static_cast<int32_t>(left) : 0;
}

void CUIObserverGuildWarBoard::Show() {
    CUIBase::Show();
    int area = 0;
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (CRegionAttrMap* regions = GetRegionAttrMap(); regions && player)
        area = regions->GetGuildWarZoneArea(player->GetPosition());
    // Areas 1 to 3 use texts 70275 to 70277. Outside them, or without a player or region map, the
    // area stays out of range and the field is emptied.
    const char* text = area >= 1 && area <= 3 ? GameText(70274 + area) : nullptr;
    SetField(1, text ? text : "");
}

void CUIObserverGuildWarBoard::Hide() {
    CUIBase::Hide();
    // Closing forgets the war data, so a reopened board shows empty places and zero time until the
    // next status message.
    Reset();
}

void CUIObserverGuildWarBoard::Update(float) {
    // The time is worked out again from the clock, not counted down by the frame time, so uneven
    // frames cannot make it drift.
    SetField(9, FormatRemaining(GetRemainingSeconds()));
}

void CUIObserverGuildWarBoard::OnButton(int index) {
    // Button 8 sends the leave request with a body of twelve zero bytes; the board itself stays
    // open here.
    if (index != 8) return;
    const uint8_t body[12] = {};
    if (CDisposer* disposer = CDisposer::GetInstance()) disposer->SendProtocol(kLeaveRequest, body);
}

// It moves only with the state window; its control 0 is its close button.
CUIObserverGuildWarStateGetMoney::CUIObserverGuildWarStateGetMoney()
    : CUIObserverDragWindow(CUIObserverPage::kPageId, "07_Town_5_S.ui", kControlCount, false) {}

void CUIObserverGuildWarStateGetMoney::OnButton(int index) {
    if (index == 0) Hide();
}

CUIObserverGuildWarState::CUIObserverGuildWarState()
    : CUIObserverDragWindow(kWindowId, "07_Town_5.ui", kControlCount) {
    // The sub-window exists only if the main layout was accepted, which is why m_pSub is tested
    // before each use.
    if (m_Accepted) m_pSub = std::make_unique<CUIObserverGuildWarStateGetMoney>();
}

CUIObserverGuildWarState::~CUIObserverGuildWarState() = default;

void CUIObserverGuildWarState::Show() {
    CUIBase::Show();
    // The state window opens without its sub-window, which appears on button 12.
    if (m_pSub && m_pSub->IsVisible()) m_pSub->Hide();
}

void CUIObserverGuildWarState::Hide() {
    CUIBase::Hide();
    if (m_pSub && m_pSub->IsVisible()) m_pSub->Hide();
}

bool CUIObserverGuildWarState::OnLButtonDown() {
    // The sub-window is drawn over this one, so it is offered the mouse first.
    if (m_pSub && m_pSub->IsVisible() && m_pSub->OnLButtonDown()) return true;
    return CUIObserverDragWindow::OnLButtonDown();
}

bool CUIObserverGuildWarState::OnLButtonUp() {
    if (m_pSub && m_pSub->IsVisible() && m_pSub->OnLButtonUp()) return true;
    return CUIObserverDragWindow::OnLButtonUp();
}

bool CUIObserverGuildWarState::OnMouseMove() {
    if (m_pSub && m_pSub->IsVisible() && m_pSub->OnMouseMove()) return true;
    return CUIObserverDragWindow::OnMouseMove();
}

void CUIObserverGuildWarState::Draw() {
    ObserverDrawAll(*this);
    if (m_pSub && m_pSub->IsVisible()) m_pSub->Draw();
}

bool CUIObserverGuildWarState::IsMouseOver() {
    return (m_pSub && m_pSub->IsVisible() && m_pSub->IsMouseOver()) || CUIObserverDragWindow::IsMouseOver();
}

void CUIObserverGuildWarState::OnButton(int index) {
    if (index == 1) ObserverClose(kWindowId);
    if (index == 12 && m_pSub) {
        // The sub-window keeps its own size and takes this window's corner. It is placed and
        // arranged before Show so that it does not appear at an old position.
        m_pSub->SetRect(m_X, m_Y, m_pSub->m_Width, m_pSub->m_Height);
        m_pSub->ArrangeControls();
        m_pSub->Show();
    }
}

// Called after each drag step of the state window. The sub-window cannot be dragged itself, so it
// is moved here, even while hidden.
void CUIObserverGuildWarState::Moved() {
    if (m_pSub) {
        m_pSub->SetRect(m_X, m_Y, m_Width, m_Height);
        m_pSub->ArrangeControls();
    }
}

CUIObserver_GuildWar_CurState::CUIObserver_GuildWar_CurState()
    : CUIObserverDragWindow(kWindowId, "07_Town_4.ui", kControlCount) {}

void CUIObserver_GuildWar_CurState::OnButton(int index) {
    // Closes through the window manager by id, while the other controls do nothing apart from
    // control 0, which starts the drag.
    if (index == 1) ObserverClose(kWindowId);
}
