/*
 * Runs three war windows that other code reaches through their static Find, which gives null when
 * the manager has no such window. Texts go through SetFieldText, which keeps them by control index
 * and copies them into a text box if there is one. Display times and the countdown are not ticked
 * down: a setter stamps AreaWarClock and later calls compare the clock with that stamp. The points
 * window and the score board both send request 0x2218 when shown; OnPoints later fills the points
 * window from a reply block.
 */
#include "windows/guildwar/AreaWarWindows.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/ByteReader.h"
#include "core/ClientGlobals.h"
#include "core/ClientLog.h"
#include "core/HalixSystemClass.h"
#include "entity/CNpcInfoManager.h"
#include "entity/CPlayer.h"
#include "net/CDisposer.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlButton.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIControlDraw.h"
#include "ui/UIWindowFrame.h"
#include "windows/guildwar/AreaWarPageKit.h"
#include "world/CRegionAttrMap.h"

namespace {

CUIWindowMgr* DisplayWindows() {
    return CUIWindowMgr::GetInstance();
}

template <typename T>
T* FindDisplay(int32_t id) {
    CUIWindowMgr* windows = DisplayWindows();
    // The cast turns both a missing window and a window of another class under this id into null.
    return windows ? dynamic_cast<T*>(windows->FindWindowById(id)) : nullptr;
}

std::string DisplayMoney(int64_t value) {
    std::string out;
    FontClass::FormatMoney(out, value);
    return out;
}

void DisplayDrawAll(CUIBase& window) {
    // Back controls go first so that the ordinary controls are painted over them.
    for (int i = 0; i < window.GetBackControlCount(); ++i) window.DrawControl(window.GetBackControl(i));
    for (int i = 0; i < window.GetControlCount(); ++i) window.DrawControl(window.GetControl(i));
}

}  // namespace

void CAreaWarTextWindow::SetRect(int x, int y, int width, int height) {
    CUIBase::SetRect(x, y, width, height);
    ArrangeControls();
}

void CAreaWarTextWindow::SetPosition(int x, int y) {
    CUIBase::SetPosition(x, y);
    ArrangeControls();
}

void CAreaWarTextWindow::SetFieldText(int control, const std::string& text) {
    // The text is stored before the box is looked up, so GetFieldText returns it even when the
    // control is absent or is not a text box.
    m_Fields[control] = text;
    if (auto* box = dynamic_cast<CUIControlTextBox*>(GetControl(control))) box->SetText(text);
}

std::string CAreaWarTextWindow::GetFieldText(int control) const {
    auto it = m_Fields.find(control);
    return it == m_Fields.end() ? std::string() : it->second;
}

double AreaWarClock() {
    HalixSystemClass* clock = HalixSystemClass::GetInstance();
    // Without a clock the time stays 0.0, so a picture stamped at 0.0 does not expire (0 is below
    // 0 + 6).
    return clock ? clock->GetElapsedTime() : 0.0;
}

bool SendAreaWarRequest(uint16_t id, uint8_t value) {
    const uint8_t body[1] = {value};
    CDisposer* disposer = CDisposer::GetInstance();
    // SendProtocol reports success as 0; a missing disposer counts as a failed send.
    return disposer && disposer->SendProtocol(id, body) == 0;
}

// ---- state display ----

CUIAreaOccupyGuildWar_StateDisplayer::CUIAreaOccupyGuildWar_StateDisplayer() : CUIBase(kWindowId) {
    LoadCountedLayout(*this, "UIEffect_3.ui", kControlCount);
}

CUIAreaOccupyGuildWar_StateDisplayer* CUIAreaOccupyGuildWar_StateDisplayer::Find() {
    return FindDisplay<CUIAreaOccupyGuildWar_StateDisplayer>(kWindowId);
}

void CUIAreaOccupyGuildWar_StateDisplayer::SetWarPhase(int32_t phase) {
    // Phases 2, 3 and 4 choose pictures 1, 0 and 7; any other phase chooses -1, which makes Draw
    // leave the picture out.
    switch (phase) {
        case 2:
            SetPicture(1);
            break;
        case 3:
            SetPicture(0);
            break;
        case 4:
            SetPicture(7);
            break;
        default:
            SetPicture(-1);
            break;
    }
}

void CUIAreaOccupyGuildWar_StateDisplayer::ShowNoticeA() {
    SetPicture(3);
}

void CUIAreaOccupyGuildWar_StateDisplayer::ShowNoticeB() {
    SetPicture(5);
}

void CUIAreaOccupyGuildWar_StateDisplayer::SetPicture(int32_t index) {
    m_Picture = index;
    // The stamp is renewed on each call, so choosing the same picture again restarts its six
    // seconds.
    m_ShowTime = AreaWarClock();
    if (index < 0) return;
    if (CUIControlBase* picture = GetControl(index)) {
        // Pictures other than 0 consist of two controls, index and index + 1, so the width counts
        // double. On a 1024 wide screen a 200 wide half gives width 400 and m_X = 312, while
        // picture 0 of the same width gives 412.
        const int width = picture->m_Width * (index != 0 ? 2 : 1);
        m_X = (g_ScreenWidth - width) / 2;
        m_Y = g_ScreenHeight / 5;
        ArrangeControls();
    }
}

bool CUIAreaOccupyGuildWar_StateDisplayer::Expired() const {
    // A picture stamped at 10.0 is expired from exactly 16.0 on.
    return AreaWarClock() >= m_ShowTime + kShowSeconds;
}

void CUIAreaOccupyGuildWar_StateDisplayer::Update(float elapsedSeconds) {
    CUIBase::Update(elapsedSeconds);
    if (IsVisible() && Expired())
        if (CUIWindowMgr* windows = DisplayWindows()) windows->RequestCloseWindow(kWindowId);
}

void CUIAreaOccupyGuildWar_StateDisplayer::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    // Expiry is tested here as well as in Update, so the picture disappears even if the window is
    // still open.
    if (m_Picture < 0 || Expired()) return;
    DrawControl(GetControl(m_Picture));
    // Draws the second half of a pair. The indices 1, 3, 5 and 7 use 2, 4, 6 and 8, which together
    // with 0 takes up all nine controls.
    if (m_Picture != 0) DrawControl(GetControl(m_Picture + 1));
}

void CUIAreaOccupyGuildWar_StateDisplayer::Hide() {
    CUIBase::Hide();
    m_ShowTime = 0.0;
}

// ---- points window ----

CUIAreaOccupyGuildWarCurPoint::CUIAreaOccupyGuildWarCurPoint() : CAreaWarTextWindow(kWindowId) {
    LoadCountedLayout(*this, "GuildWar_Point.ui", kControlCount);
}

CUIAreaOccupyGuildWarCurPoint* CUIAreaOccupyGuildWarCurPoint::Find() {
    return FindDisplay<CUIAreaOccupyGuildWarCurPoint>(kWindowId);
}

void CUIAreaOccupyGuildWarCurPoint::OnPoints(const uint8_t* block, size_t size) {
    // The name field ends at byte 33, so this check keeps every read below inside the block.
    if (!block || size < 35) return;
    ByteReader r(block, size);
    r.Seek(2);
    // The 32-bit values are widened first so that p + q cannot overflow: two values of 2000000000
    // add up to 4000000000.
    const int64_t p = r.I32();
    const int64_t q = r.I32();
    const int64_t v = r.I32();
    // The name may fill all 20 bytes without a NUL, so its length is counted here instead of
    // relying on a terminator.
    size_t n = 0;
    while (n < 20 && block[14 + n] != 0) ++n;
    SetFieldText(3, DisplayMoney(p + q));
    SetFieldText(4, DisplayMoney(p));
    SetFieldText(5, DisplayMoney(q));
    SetFieldText(6, DisplayMoney(v));
    SetFieldText(7, std::string(reinterpret_cast<const char*>(block + 14), n));
}

void CUIAreaOccupyGuildWarCurPoint::Show() {
    CUIBase::Show();
    // The fields keep their earlier texts until OnPoints gets a valid block.
    SendAreaWarRequest(kPointsRequest);
}

// Control 0 is the title bar the window is dragged by.
bool CUIAreaOccupyGuildWarCurPoint::OnLButtonDown() {
    const int index = areawar::PressedControl(*this);
    if (index == 0) m_Drag.Begin(*this);
    return index >= 0 || IsMouseOver();
}

bool CUIAreaOccupyGuildWarCurPoint::OnMouseMove() {
    m_Drag.Follow(*this);
    return IsMouseOver();
}

bool CUIAreaOccupyGuildWarCurPoint::OnLButtonUp() {
    // The drag ends before the control lookup, so a release that hits no control also stops it.
    m_Drag.End();
    CUIControlBase* control = nullptr;
    if (!GetLButtonUpControl(&control) || !control) return IsMouseOver();
    const int index = GetControlIndex(control);
    // Control 1 closes the window and control 2 asks for the points again.
    if (index == 1) {
        if (CUIWindowMgr* windows = DisplayWindows()) windows->CloseWindowById(kWindowId);
    } else if (index == 2) {
        SendAreaWarRequest(kPointsRequest);
    }
    return true;
}

void CUIAreaOccupyGuildWarCurPoint::Draw() {
    DisplayDrawAll(*this);
}

// ---- score board ----

CUIAreaOccupyGuildWarScore::CUIAreaOccupyGuildWarScore() : CAreaWarTextWindow(kWindowId) {
    LoadCountedLayout(*this, "Score.ui", kControlCount);
    Reset();
    // Reset leaves the row buttons alone, so the constructor hides them itself.
    for (int row = 0; row < kRowButtons; ++row) SetRowVisible(row, false);
}

CUIAreaOccupyGuildWarScore* CUIAreaOccupyGuildWarScore::Find() {
    return FindDisplay<CUIAreaOccupyGuildWarScore>(kWindowId);
}

int CUIAreaOccupyGuildWarScore::FindRow(uint32_t typeWord, uint32_t /*id*/) const {
    for (int row = 0; row < kRows; ++row)
        if (m_Keys[static_cast<size_t>(row)].m_Type == typeWord) return row;
    // kRows means not found. SetBlinkTimer and SetRowKey ignore that value, but GetRowKey indexes
    // without a check, so compare the result with kRows before calling it.
    return kRows;
}

void CUIAreaOccupyGuildWarScore::SetRowVisible(int row, bool visible) {
    // There are ten keys and timers but nine buttons: row 8 uses control 13, the last one, and row
    // 9 has none.
    if (row < 0 || row >= kRowButtons) return;
    if (CUIControlBase* button = GetControl(kFirstRowButton + row)) button->SetVisible(visible);
}

bool CUIAreaOccupyGuildWarScore::IsRowVisible(int row) const {
    if (row < 0 || row >= kRowButtons) return false;
    const CUIControlBase* button = GetControl(kFirstRowButton + row);
    return button && button->m_Visible != 0;
}

int CUIAreaOccupyGuildWarScore::CountVisibleRows() {
    int shown = 0;
    for (int row = 0; row < kRowButtons; ++row)
        if (IsRowVisible(row)) ++shown;
    // Counting also stores the result as the owned count and rewrites field 2, so this is more
    // than a query.
    SetOwnedCount(shown);
    return shown;
}

void CUIAreaOccupyGuildWarScore::SetOwnedCount(int32_t n) {
    m_Owned = n;
    SetFieldMoney(2, n);
}

void CUIAreaOccupyGuildWarScore::SetCounter(int32_t n) {
    m_Counter = n;
    SetFieldMoney(3, n);
}

void CUIAreaOccupyGuildWarScore::Reset() {
    // Field 4 shows a plain 0 only until the next Update inside the zone writes the countdown
    // there. Row keys and button visibility survive a reset.
    for (int control : {2, 3, 4}) SetFieldMoney(control, 0);
    m_Counter = 0;
    m_Owned = 0;
    m_RemainingSeconds = 0;
    ClearBlinkTimers();
}

void CUIAreaOccupyGuildWarScore::OnWarStatus(int32_t remainingSeconds) {
    m_RemainingSeconds = remainingSeconds;
    // GetSecondsLeft measures from this moment, so both values must be set together.
    m_ReceivedAt = AreaWarClock();
}

void CUIAreaOccupyGuildWarScore::LoadAreaObjects() {
    CPlayer* player = CPlayer::GetLocalPlayer();
    CRegionAttrMap* regions = GetRegionAttrMap();
    CStatueInfoManager* statues = CStatueInfoManager::GetInstance();
    if (!player || !regions || !statues) return;
    const std::vector<CMiniMapMarker> records =
        statues->GetStatueInfo(regions->GetGuildWarZoneArea(player->GetPosition()));
    if (records.size() > static_cast<size_t>(kRows))
        ClientLogOnce("areawar.score.rows", "area war: %zu war objects in the area, the board keeps %d",
                      records.size(), kRows);
    const int n = static_cast<int>(std::min(records.size(), static_cast<size_t>(kRows)));
    // Records fill the rows backwards: three records go to rows 2, 1 and 0. With more than ten,
    // the first ten are kept and record 0 lands in row 9. Rows from n upwards keep the keys they
    // had.
    for (int i = 0; i < n; ++i) SetRowKey(n - 1 - i, records[static_cast<size_t>(i)].m_Key);
}

void CUIAreaOccupyGuildWarScore::ClearBlinkTimers() {
    m_Blink.fill(0.0f);
}

void CUIAreaOccupyGuildWarScore::SetBlinkTimer(int row, float seconds) {
    if (row < 0 || row >= kRows) return;
    m_Blink[static_cast<size_t>(row)] = seconds;
}

float CUIAreaOccupyGuildWarScore::GetBlinkTimer(int row) const {
    return row < 0 || row >= kRows ? 0.0f : m_Blink[static_cast<size_t>(row)];
}

void CUIAreaOccupyGuildWarScore::SetRowKey(int row, const HalixID2& key) {
    if (row >= 0 && row < kRows) m_Keys[static_cast<size_t>(row)] = key;
}

int32_t CUIAreaOccupyGuildWarScore::GetSecondsLeft() const {
    // With 120 seconds received at clock 50.0, clock 80.5 leaves 89.5, which is cut to 89.
    const double left = static_cast<double>(m_RemainingSeconds) - (AreaWarClock() - m_ReceivedAt);
    // Written as a negated test so that a NaN also gives 0.
    if (!(left > 0.0)) return 0;
    return static_cast<int32_t>(left);
}

std::string CUIAreaOccupyGuildWarScore::FormatCountdown(int32_t seconds) {
    if (seconds < 0) seconds = 0;
    char text[48];
    // 3725 seconds become "01: 02: 05". Hours are not wrapped at 24 and may take more than two
    // digits.
    std::snprintf(text, sizeof(text), "%02d: %02d: %02d", seconds / 3600, seconds / 60 % 60, seconds % 60);
    return text;
}

void CUIAreaOccupyGuildWarScore::SetFieldMoney(int control, int64_t value) {
    SetFieldText(control, DisplayMoney(value));
}

// Clicks only drag the board by its title bar.
bool CUIAreaOccupyGuildWarScore::OnLButtonDown() {
    const int index = areawar::PressedControl(*this);
    if (index == 0) m_Drag.Begin(*this);
    return index >= 0 || IsMouseOver();
}

bool CUIAreaOccupyGuildWarScore::OnLButtonUp() {
    m_Drag.End();
    return IsMouseOver();
}

bool CUIAreaOccupyGuildWarScore::OnMouseMove() {
    m_Drag.Follow(*this);
    return IsMouseOver();
}

void CUIAreaOccupyGuildWarScore::Show() {
    CUIBase::Show();
    SendAreaWarRequest(0x2218);
}

void CUIAreaOccupyGuildWarScore::Update(float elapsedSeconds) {
    CUIBase::Update(elapsedSeconds);
    // The player is tested separately because the zone test is also false without one, and that
    // alone must not close the board. A missing region map does count as being outside.
    if (CPlayer::GetLocalPlayer() && !LocalPlayerInGuildWarZone()) {
        if (CUIWindowMgr* windows = DisplayWindows()) windows->RequestCloseWindow(kWindowId);
        return;
    }
    SetFieldText(4, FormatCountdown(GetSecondsLeft()));
    // A zero, negative or non-finite step leaves the blink timers untouched; a NaN subtracted from
    // a timer would stay in it.
    if (!(elapsedSeconds > 0.0f) || !std::isfinite(elapsedSeconds)) return;
    for (float& timer : m_Blink)
        if (timer > 0.0f) timer -= elapsedSeconds;
}

void CUIAreaOccupyGuildWarScore::Draw() {
    for (int i = 0; i < GetBackControlCount(); ++i) DrawControl(GetBackControl(i));
    for (int i = 0; i < GetControlCount(); ++i) {
        CUIControlBase* control = GetControl(i);
        // Controls 0 to 4 give a negative row and are drawn normally.
        const int row = i - kFirstRowButton;
        if (row >= 0 && GetBlinkTimer(row) > 0.0f) {
            // Hidden rows are skipped before the pulse is stepped, so only visible blinking rows
            // advance it.
            if (!control || !control->m_Visible) continue;
            // One pulse shared by every blinking row: up to 255, then down to 0.
            const int alpha = m_BlinkPulse.Step();
            if (HalixTexture* texture = UIButtonPicture(control))
                GetUI2DBatcher().DrawTextureColor(texture, control->m_X, control->m_Y, alpha, 255, 255, 255,
                                                  2);
            // The normal drawing is skipped, since it would cover the faded picture at full
            // strength.
            continue;
        }
        DrawControl(control);
    }
}
