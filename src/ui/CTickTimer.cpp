/*
 * Turns a polled clock into ticks and cycles of ticks, with result flags that last until the next
 * Update.
 */
#include "ui/CTickTimer.h"

#include "core/HalixSystemClass.h"
#include "core/PerformanceTime.h"

double CTickTimer::Now() {
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    // Falls back to the performance clock while no system object exists.
    return system ? system->GetElapsedTime() : GetPerformanceTime();
}

CTickTimer::CTickTimer() : m_LastTickTime(Now()) {}

void CTickTimer::Init(int ratePerSecond, int ticksPerCycle) {
    m_Rate = ratePerSecond;
    m_TickCount = 0;
    m_Ticked = 0;
    m_TicksPerCycle = ticksPerCycle;
    m_CycleComplete = 0;
    m_LastTickTime = Now();
    m_Interval = ratePerSecond > 0 ? 1.0 / m_Rate : 0.0;
    m_Initialised = ratePerSecond > 0;
}

void CTickTimer::InitEx(int ratePerSecond, int ticksPerCycle) {
    Init(ratePerSecond, ticksPerCycle);
    m_ExtraFlag = 0;
}

void CTickTimer::Update() {
    m_CycleComplete = 0;
    m_ExtraFlag = 0;
    // The flags are cleared before the early returns, so an Update without a tick never repeats an
    // old result.
    m_Ticked = 0;
    if (!m_Initialised) return;
    const double now = Now();
    if (now - m_LastTickTime < m_Interval) return;
    // Restarts from now, not from the due time: with a 0.1 s interval, a poll 0.25 s after the
    // last tick gives one tick, and the next is due 0.1 s later.
    m_LastTickTime = now;
    m_Ticked = 1;
    ++m_TickCount;
    if (m_TickCount >= m_TicksPerCycle) {
        m_TickCount = 0;
        m_CycleComplete = 1;
    }
}
