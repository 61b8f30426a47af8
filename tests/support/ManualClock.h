#pragma once
// A clock that moves only when the test says so (or when code under test sleeps), installed in place
// of the system clock behind the performance counter, timeGetTime and Sleep while it lives.
#include <cstdint>
#include <mutex>

#include "platform/win32/Time.h"

namespace testsupport {

class ManualClock : public win32::TimeSource {
public:
    static constexpr int64_t kDefaultFrequency = 10000000;

    // The counter starts well away from 0 so that code must subtract its own start.
    explicit ManualClock(int64_t frequency = kDefaultFrequency, int64_t startTicks = 123456789);
    ~ManualClock() override;
    ManualClock(const ManualClock&) = delete;
    ManualClock& operator=(const ManualClock&) = delete;

    void Advance(double seconds);
    void AdvanceTicks(int64_t ticks);
    // Sets the counter itself (a counter that restarts can go back).
    void SetTicks(int64_t ticks);
    // Without a counter the frequency query fails.
    void SetCounterAvailable(bool available);

    int64_t Ticks() const;
    uint32_t SleptMilliseconds() const;
    int SleepCalls() const;
    // Each Sleep also moves the clock by this much (a scheduler that wakes late), Sleep(0) included.
    void SetSleepOverhead(double seconds);

    bool CounterFrequency(int64_t* ticksPerSecond) override;
    bool Counter(int64_t* ticks) override;
    uint32_t Milliseconds() override;
    // Sleeping moves the clock instead of waiting.
    void Sleep(uint32_t milliseconds) override;

private:
    mutable std::mutex m_Mutex;
    int64_t m_Frequency;
    int64_t m_Ticks;
    int64_t m_StartTicks;
    bool m_Available = true;
    uint32_t m_Slept = 0;
    int m_SleepCalls = 0;
    int64_t m_SleepOverheadTicks = 0;
};

}  // namespace testsupport
