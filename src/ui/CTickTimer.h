#pragma once
// A polled fixed-rate timer: the owner calls Update once per frame and then asks whether that
// update ticked and whether it completed a cycle of ticks. Time is the system object's elapsed
// time, so the timer advances only when polled. An update that comes late does not catch up.
#include <cstdint>

class CTickTimer {
public:
    // Rate 0 and no interval: an Update before an Init produces no tick.
    CTickTimer();

    // ratePerSecond ticks a second, a cycle every ticksPerCycle ticks (0 or 1: every tick). A rate
    // of 0 or less never ticks.
    void Init(int ratePerSecond, int ticksPerCycle);
    // Init that also clears the extra flag.
    void InitEx(int ratePerSecond, int ticksPerCycle);
    void Update();
    bool HasTicked() const { return m_Ticked != 0; }
    bool IsCycleComplete() const { return m_CycleComplete != 0; }
    int GetTickCount() const { return m_TickCount; }

    double m_Interval = 0.0;
    double m_LastTickTime = 0.0;
    int m_TickCount = 0;
    double m_Rate = 0.0;
    uint8_t m_Ticked = 0;
    int m_TicksPerCycle = 0;
    int m_CycleComplete = 0;
    int m_ExtraFlag = 0;

private:
    static double Now();
    bool m_Initialised = false;
};
