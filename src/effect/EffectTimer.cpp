/*
 * Turns performance-counter ticks into seconds, measured from the first GetTime call, which itself
 * returns 0. Init runs on that first call unless it was called before.
 */
#include "effect/EffectTimer.h"

#include "platform/win32/Time.h"

EffectTimer::EffectTimer() {
    s_pInstance = this;
}

EffectTimer::~EffectTimer() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

double EffectTimer::Now() {
    return s_pInstance ? s_pInstance->GetTime() : 0.0;
}

bool EffectTimer::ReadFrequency(int64_t* ticksPerSecond) {
    return win32::QueryPerformanceFrequency(ticksPerSecond);
}

bool EffectTimer::ReadCounter(int64_t* ticks) {
    return win32::QueryPerformanceCounter(ticks);
}

bool EffectTimer::Init() {
    // Set before the reads, so a failed Init is not repeated by GetTime; the scale then stays 0
    // and so do the readings.
    m_bInitialised = true;
    int64_t frequency = 0;
    if (!ReadFrequency(&frequency) || frequency <= 0) return false;
    m_SecondsPerCount = 1.0 / static_cast<double>(frequency);
    int64_t count = 0;
    const bool ok = ReadCounter(&count);
    m_Base = count;
    return ok;
}

double EffectTimer::GetTime() {
    if (!m_bInitialised) Init();
    int64_t count = m_Base;
    ReadCounter(&count);
    // At 10,000,000 counts per second, 25,000,000 counts past the base give 2.5.
    const double elapsed = static_cast<double>(count - m_Base) * m_SecondsPerCount;
    if (m_bFirstReading) {
        m_StartTime = elapsed;
        m_bFirstReading = 0;
        return 0.0;
    }
    if (elapsed < m_StartTime) return elapsed + (2147483647.0 - m_StartTime);
    return elapsed - m_StartTime;
}
