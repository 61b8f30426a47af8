#pragma once
// The performance counter, millisecond clock and Sleep. A test can put a time source of its own
// in place of the system clock (see tests/support/ManualClock.h).
#include <cstdint>

#include "platform/win32/WinDefs.h"

namespace win32 {

class TimeSource {
public:
    virtual ~TimeSource() = default;
    // False when there is no counter; the frequency may then be anything.
    virtual bool CounterFrequency(int64_t* ticksPerSecond) = 0;
    virtual bool Counter(int64_t* ticks) = 0;
    virtual uint32_t Milliseconds() = 0;
    virtual void Sleep(uint32_t milliseconds) = 0;
};

// Null restores the system clock. The source must outlive its use.
void SetTimeSource(TimeSource* source);

bool QueryPerformanceFrequency(int64_t* ticksPerSecond);
bool QueryPerformanceCounter(int64_t* ticks);
// Milliseconds since an arbitrary start; wraps after 49.7 days as Windows' does.
DWORD timeGetTime();
DWORD GetTickCount();
void Sleep(DWORD milliseconds);

}  // namespace win32
