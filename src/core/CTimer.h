#pragma once
// Millisecond start times and the server's clock. One instance, created by the game client manager.
// Header-only (see PerformanceTime.h).
#include <cstdint>

#include "platform/win32/Time.h"

class CTimer {
public:
    CTimer() : m_StartTime(win32::timeGetTime()), m_LastTime(m_StartTime) { s_pInstance = this; }
    virtual ~CTimer() {
        if (s_pInstance == this) s_pInstance = nullptr;
    }
    CTimer(const CTimer&) = delete;
    CTimer& operator=(const CTimer&) = delete;

    static CTimer* GetInstance() { return s_pInstance; }

    uint32_t GetStartTime() const { return m_StartTime; }
    uint32_t GetLastTime() const { return m_LastTime; }
    void SetLastTime(uint32_t milliseconds) { m_LastTime = milliseconds; }

    // The server's clock in seconds: a message sets the low word and clears the high one.
    uint64_t GetServerTime() const {
        return (static_cast<uint64_t>(m_ServerTimeHigh) << 32) | m_ServerTimeLow;
    }
    void SetServerTime(uint32_t seconds) {
        m_ServerTimeLow = seconds;
        m_ServerTimeHigh = 0;
    }
    void AddServerSeconds(uint32_t seconds) { SetServerTime64(GetServerTime() + seconds); }
    // Stamps the server's clock with the millisecond time it arrived at.
    void SetServerClock(uint32_t arrivedMilliseconds, uint32_t serverSeconds) {
        m_LastTime = arrivedMilliseconds;
        SetServerTime(serverSeconds);
    }
    // The server's clock now: its value plus the whole seconds since it was stamped.
    uint64_t GetCurrentServerSeconds() const {
        return GetServerTime() + static_cast<uint32_t>(win32::timeGetTime() - m_LastTime) / 1000u;
    }

private:
    void SetServerTime64(uint64_t seconds) {
        m_ServerTimeLow = static_cast<uint32_t>(seconds);
        m_ServerTimeHigh = static_cast<uint32_t>(seconds >> 32);
    }

    inline static CTimer* s_pInstance = nullptr;

    uint32_t m_StartTime;
    uint32_t m_LastTime;
    uint32_t m_ServerTimeLow = 0;
    uint32_t m_ServerTimeHigh = 0;
};
