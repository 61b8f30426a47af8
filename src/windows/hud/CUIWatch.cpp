/*
 * Builds the date and time line of the game clock and shows it in a small window that can be
 * dragged. UpdateTime drives it: it takes the server time from the timer, has ComposeTimeText turn
 * it into text, keeps both and puts the text into the layout's text control. Nothing here
 * refreshes on its own, so the line and the stored time stay as they are until UpdateTime runs
 * again. The mouse handlers only pass input to the controls and let the frame control move the
 * window.
 */
#include "windows/hud/CUIWatch.h"

#include <cstdio>
#include <ctime>

#include "core/CTimer.h"
#include "platform/win32/Crt.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIWindowFrame.h"

namespace {

const char* WatchUnit(int32_t id) {
    const char* text = g_pTextTable ? g_pTextTable->GetText(id) : nullptr;
    return text ? text : "";
}

// The length of the longest prefix of text[0..length) that ends on a whole code-page-949 character.
size_t WatchWholeCharacters(const char* text, size_t length) {
    // A byte from 0x81 up starts a two-byte character. With length 3 and the bytes 'a', 0xB0, 0xA1
    // the result is 3; with length 2 it is 1, as the second character would be split.
    size_t i = 0;
    while (i < length) {
        const size_t width = static_cast<unsigned char>(text[i]) >= 0x81 ? 2 : 1;
        if (i + width > length) break;
        i += width;
    }
    return i;
}

}  // namespace

CUIWatch::CUIWatch(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    if (!LoadCountedLayout(*this, "watch.ui", kControlCount)) return;
    int x = m_X, y = m_Y;
    SnapWindowPosToScreen(x, y, m_Width, m_Height);
    SetPosition(x, y);
}

CUIWatch* CUIWatch::Find() {
    CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
    return windows ? dynamic_cast<CUIWatch*>(windows->FindWindowById(kWindowId)) : nullptr;
}

std::string CUIWatch::ComposeTimeText(int64_t seconds) {
    int minute = -1, hour = -1, day = 0, month = 0, year = 0;
    std::tm local{};
    // When the conversion fails the starting values are printed: zeros for the date and -1 for
    // hour and minute.
    if (win32::CrtLocalTime(seconds, &local)) {
        minute = local.tm_min;
        hour = local.tm_hour;
        day = local.tm_mday;
        month = local.tm_mon + 1;
        year = local.tm_year + 1900;
    }
    // Unit words come from the text table and may be of any length: the line is cut, never overrun.
    char text[kTextSize];
    const int written = std::snprintf(text, sizeof text, "%d %s %d %s %d %s %d %s %d %s", year,
                                      WatchUnit(500011), month, WatchUnit(500012), day, WatchUnit(517), hour,
                                      WatchUnit(600025), minute, WatchUnit(5036));
    if (written < 0) return std::string();
    // snprintf returns the length the full line would have had, not what fitted. A result of 200
    // therefore counts as 127, the bytes really in the buffer.
    const size_t length =
        static_cast<size_t>(written) < sizeof text ? static_cast<size_t>(written) : sizeof text - 1;
    return std::string(text, WatchWholeCharacters(text, length));
}

void CUIWatch::UpdateTime() {
    const CTimer* timer = CTimer::GetInstance();
    m_ShownTime = timer ? static_cast<int64_t>(timer->GetServerTime()) : 0;
    const std::string line = ComposeTimeText(m_ShownTime);
    std::snprintf(m_TimeText, sizeof m_TimeText, "%s", line.c_str());
    SetControlText(*this, kTimeText, m_TimeText);
}

bool CUIWatch::OnLButtonDown() {
    return PressFirstControl(kFrame, m_DragX, m_DragY) >= 0;
}

bool CUIWatch::OnLButtonUp() {
    return FirstControlTaking(&CUIControlBase::OnLButtonUp) >= 0;
}

bool CUIWatch::OnMouseMove() {
    FollowDragHandle(*this, GetControl(kFrame), m_DragX, m_DragY);
    for (CUIControlBase* control : m_Controls)
        if (control) control->OnMouseHover();
    return IsMouseOver();
}

void CUIWatch::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    for (CUIControlBase* control : m_Controls) DrawControl(control);
}

void CUIWatch::SetRect(int x, int y, int width, int height) {
    m_Width = width;
    m_Height = height;
    // The snap adjusts the local x and y, so it has to come before SetPosition stores them and
    // arranges the controls.
    SnapWindowPosToScreen(x, y, width, height);
    SetPosition(x, y);
}

void CUIWatch::SetPosition(int x, int y) {
    m_X = x;
    m_Y = y;
    ArrangeControls();
}
