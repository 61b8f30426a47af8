/*
 * Shows an action's text and icon beside a bar that fills over three seconds. SetAction has to
 * follow Show, because Show clears the icon; Show also starts the clock and the sound, and Draw
 * works out the bar and the seconds from that clock. A full bar does not close the window; that is
 * left to its owner.
 */
#include "windows/craft/CUIProductionAction.h"

#include <algorithm>
#include <cmath>

#include "core/ServiceHub.h"
#include "platform/win32/Time.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIWindowFrame.h"
#include "windows/craft/CraftWindowKit.h"

CUIProductionAction::CUIProductionAction(CUIWindowMgr* windows) : CUIBase(kWindowId), m_pWindows(windows) {
    if (!LoadCountedLayout(*this, kLayoutFile, kControlCount)) return;
    m_DragX = m_X;
    m_DragY = m_Y;
}

CUIProductionAction::~CUIProductionAction() = default;

CUIProductionAction* CUIProductionAction::Find(CUIWindowMgr* windows) {
    return windows ? dynamic_cast<CUIProductionAction*>(windows->FindWindowById(kWindowId)) : nullptr;
}

void CUIProductionAction::SetAction(ResHandle icon, const std::string& text) {
    m_Icon = icon;
    CraftSetText(*this, kText, text);
}

void CUIProductionAction::Show() {
    CUIBase::Show();
    if (m_Sound != 0) Services().Sound().StopInterfaceSound(m_Sound, 0.0f);
    m_Sound = Services().Sound().PlayInterfaceSound("productaction.wav");
    m_StartTime = win32::timeGetTime();
    m_Icon = ResHandle::Null();
}

void CUIProductionAction::Hide() {
    CUIBase::Hide();
    if (m_Sound != 0) Services().Sound().StopInterfaceSound(m_Sound, 1.0f);
    m_Sound = 0;
}

void CUIProductionAction::DrawTimerBar() {
    // Unsigned subtraction gives the right span even when the millisecond counter wraps to 0 in
    // between.
    const uint32_t elapsed = win32::timeGetTime() - m_StartTime;
    const CUIControlBase* bar = GetControl(kTimerBar);
    if (bar) {
        // After 1000 ms a 200-pixel bar is drawn 66 pixels wide; past 3000 ms it stays full.
        const int width = elapsed <= kBarMs
                              ? static_cast<int>(std::trunc(bar->m_Width * elapsed * (1.0 / kBarMs)))
                              : bar->m_Width;
        CraftDrawImage(bar, bar->m_X, bar->m_Y, width, bar->m_Height);
    }
    std::string seconds;
    FontClass::FormatMoney(seconds, elapsed <= kBarMs ? elapsed / 1000 : 3);
    CraftSetText(*this, kSeconds, seconds);
}

void CUIProductionAction::Draw() {
    for (CUIControlBase* control : m_BackControls) DrawControl(control);
    DrawTimerBar();
    // DrawTimerBar has already drawn the bar cut to its width; drawing it again here would show it
    // full.
    for (int index = 0; index < GetControlCount(); ++index)
        if (index != kTimerBar) DrawControl(GetControl(index));
    CraftDrawIcon(m_Icon, GetControl(kIcon));
}
