#pragma once
// Window timers in place of SetTimer and KillTimer. The main loop runs them: each pass, DispatchTimers
// calls the procedure of every timer whose period has run out (once, however many periods passed) or,
// for a timer without one, posts WM_TIMER to its window. The clock is timeGetTime, so a test's
// time source drives them. Main thread only.
#include <cstddef>
#include <cstdint>

#include "platform/win32/WinDefs.h"

namespace win32 {

using UINT_PTR = uintptr_t;
using TIMERPROC = void (*)(HWND window, UINT message, UINT_PTR id, DWORD time);

// The shortest period; shorter ones are raised to it.
constexpr UINT kMinimumTimerPeriod = 10;

// Sets timer `id` of the window, or sets it again (new period and procedure, counted from now).
// Returns the id; 0 when the window is not a window or the id is 0.
UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT periodMs, TIMERPROC proc);
// False when the window has no such timer.
bool KillTimer(HWND window, UINT_PTR id);
// Runs the due timers; the timers of windows that are gone are dropped. Returns how many ran.
int DispatchTimers();

size_t TimerCount();
// Drops every timer; for tests.
void ResetTimers();

}  // namespace win32
