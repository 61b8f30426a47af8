#pragma once
// The system clock: the step every stage of a main-loop pass receives, the smoothed frame rate, the
// front-end network tick times and the elapsed-time clock that delays and repeat intervals are
// measured against. One instance, created at start-up. Header-only (see PerformanceTime.h).
#include <cstdint>

#include "core/PerformanceTime.h"

class HalixSystemClass {
public:
    // The original keeps these as 32-bit floats, widened when used.
    static constexpr double kStartStep = static_cast<double>(0.08f);
    static constexpr double kInitStep = static_cast<double>(0.01f);
    // The elapsed clock wraps onto this rather than 2^31 when the counter restarts.
    static constexpr double kWrapSeconds = 2147483647.0;

    HalixSystemClass() { s_pInstance = this; }
    virtual ~HalixSystemClass() {
        if (s_pInstance == this) s_pInstance = nullptr;
    }
    HalixSystemClass(const HalixSystemClass&) = delete;
    HalixSystemClass& operator=(const HalixSystemClass&) = delete;

    static HalixSystemClass* GetInstance() { return s_pInstance; }

    // Before the first main-loop pass: resets the step and the rate smoothing, keeps the time base.
    void Init() {
        m_Step = kInitStep;
        m_RateWindow = 0.0;
        m_FrameCount = 0;
        m_FrameRate = 20.0f;
        m_FrameRateAverage = 20.0f;
    }

    // One pass took frameSeconds. About once a second the rate moves halfway to the measured one.
    void Update(double frameSeconds) {
        m_RateWindow += frameSeconds;
        m_FrameCount += 1;
        if (m_RateWindow > 1.0) {
            double measured = static_cast<double>(m_FrameCount) / m_RateWindow;
            m_FrameCount = 0;
            m_RateWindow = 0.0;
            float average = static_cast<float>((static_cast<double>(m_FrameRateAverage) + measured) * 0.5);
            m_FrameRateAverage = average;
            m_FrameRate = average;
        }
    }

    // Seconds since the first call (which returns exactly 0).
    double GetElapsedTime() {
        double t = GetPerformanceTime();
        if (m_FirstCall) {
            m_TimeBase = t;
            m_FirstCall = 0;
            return 0.0;
        }
        if (t < m_TimeBase) return t + (kWrapSeconds - m_TimeBase);
        return t - m_TimeBase;
    }

    double GetStep() const { return m_Step; }
    void SetStep(double step) { m_Step = step; }
    float GetFrameRate() const { return m_FrameRate; }
    float GetFrameRateAverage() const { return m_FrameRateAverage; }
    double GetRateWindow() const { return m_RateWindow; }
    int32_t GetFrameCount() const { return m_FrameCount; }
    double GetTimeBase() const { return m_TimeBase; }

    double GetNetTickAccumulator() const { return m_NetTickAccumulator; }
    void SetNetTickAccumulator(double seconds) { m_NetTickAccumulator = seconds; }
    double GetLastNetTick() const { return m_LastNetTick; }
    void SetLastNetTick(double seconds) { m_LastNetTick = seconds; }

private:
    inline static HalixSystemClass* s_pInstance = nullptr;

    double m_Step = kStartStep;
    double m_NetTickAccumulator = 0.0;
    double m_LastNetTick = 0.0;
    double m_RateWindow = 0.0;
    int32_t m_FrameCount = 0;
    double m_TimeBase = 0.0;
    uint8_t m_FirstCall = 1;
    float m_FrameRate = 20.0f;
    float m_FrameRateAverage = 20.0f;
};
