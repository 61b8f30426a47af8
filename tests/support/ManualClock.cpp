/*
 * Keeps a tick count that stands in for the system's time and serves it through the win32 time
 * source interface. Counter and millisecond queries are both derived from that one count, so they
 * cannot drift apart. One mutex guards the state, letting a test move the clock while other
 * threads read it or sleep.
 */
#include "support/ManualClock.h"

#include <cmath>

namespace testsupport {

ManualClock::ManualClock(int64_t frequency, int64_t startTicks)
    : m_Frequency(frequency), m_Ticks(startTicks), m_StartTicks(startTicks) {
    win32::SetTimeSource(this);
}

ManualClock::~ManualClock() {
    win32::SetTimeSource(nullptr);
}

void ManualClock::Advance(double seconds) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Rounds because the product can land just under a whole tick: 0.29 s at 100 ticks per second
    // gives 28.999..., which truncation would make 28 instead of 29.
    m_Ticks += static_cast<int64_t>(std::llround(seconds * static_cast<double>(m_Frequency)));
}

void ManualClock::AdvanceTicks(int64_t ticks) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Ticks += ticks;
}

void ManualClock::SetTicks(int64_t ticks) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Ticks = ticks;
}

void ManualClock::SetCounterAvailable(bool available) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Available = available;
}

int64_t ManualClock::Ticks() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Ticks;
}

uint32_t ManualClock::SleptMilliseconds() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Slept;
}

int ManualClock::SleepCalls() const {
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_SleepCalls;
}

void ManualClock::SetSleepOverhead(double seconds) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_SleepOverheadTicks = static_cast<int64_t>(seconds * static_cast<double>(m_Frequency));
}

bool ManualClock::CounterFrequency(int64_t* ticksPerSecond) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    *ticksPerSecond = m_Available ? m_Frequency : 0;
    // Only the two counter queries fail when the counter is off; Milliseconds and Sleep go on
    // working from the same ticks.
    return m_Available;
}

bool ManualClock::Counter(int64_t* ticks) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Available) return false;
    *ticks = m_Ticks;
    return true;
}

uint32_t ManualClock::Milliseconds() {
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Frequency <= 0) return 0;
    // Counts from the start ticks, rounding towards zero: 25000 ticks at the default frequency
    // give 2 ms. Ticks set below the start wrap to a huge unsigned value.
    return static_cast<uint32_t>((m_Ticks - m_StartTicks) * 1000 / m_Frequency);
}

void ManualClock::Sleep(uint32_t milliseconds) {
    std::lock_guard<std::mutex> lock(m_Mutex);
    // Records the time asked for, without the overhead added to the ticks below.
    m_Slept += milliseconds;
    ++m_SleepCalls;
    // Sleep(5) at the default frequency adds 50000 ticks.
    if (m_Frequency > 0) m_Ticks += static_cast<int64_t>(milliseconds) * m_Frequency / 1000;
    m_Ticks += m_SleepOverheadTicks;
}

}  // namespace testsupport
