#pragma once
// The effect engine's single clock: seconds since its first reading, from the performance counter.
// One per process, made first at effect-system start.
#include <cstdint>

class EffectTimer {
public:
    EffectTimer();
    virtual ~EffectTimer();
    EffectTimer(const EffectTimer&) = delete;
    EffectTimer& operator=(const EffectTimer&) = delete;

    static EffectTimer* GetInstance() { return s_pInstance; }
    // The global timer's reading, 0 while there is none.
    static double Now();

    bool Init();
    double GetTime();

protected:
    // The counter and its frequency; a test clock replaces them.
    virtual bool ReadFrequency(int64_t* ticksPerSecond);
    virtual bool ReadCounter(int64_t* ticks);

private:
    inline static EffectTimer* s_pInstance = nullptr;
    int64_t m_Base = 0;
    double m_SecondsPerCount = 0.0;
    double m_StartTime = 0.0;
    uint8_t m_bFirstReading = 1;
    bool m_bInitialised = false;
};
