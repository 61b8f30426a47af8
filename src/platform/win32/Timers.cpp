/*
 * Keeps window timers in one mutex-guarded list, keyed by window and id together, and fires them
 * when polled. SetTimer inserts or replaces a record, KillTimer erases it, and DispatchTimers
 * picks the due records under the lock, then runs them from a copy with the lock released. That
 * release lets a timer procedure call SetTimer or KillTimer itself, since the mutex is not
 * recursive.
 */
#include "platform/win32/Timers.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/win32/Messages.h"
#include "platform/win32/Time.h"
#include "platform/win32/Window.h"

namespace win32 {
namespace {

struct TimerRecord {
    HWND window = nullptr;
    UINT_PTR id = 0;
    UINT period = 0;
    TIMERPROC proc = nullptr;
    // Clock value at the last set or firing; the period is counted from here.
    DWORD last = 0;
};

struct TimerTable {
    std::mutex mutex;
    std::vector<TimerRecord> timers;
};

TimerTable& Table() {
    static TimerTable* table = new TimerTable;  // lives to the end: a manager may kill its timer late
    return *table;
}

std::vector<TimerRecord>::iterator FindLocked(std::vector<TimerRecord>& timers, HWND window, UINT_PTR id) {
    return std::find_if(timers.begin(), timers.end(),
                        [&](const TimerRecord& t) { return t.window == window && t.id == id; });
}

}  // namespace

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT periodMs, TIMERPROC proc) {
    if (id == 0 || !IsWindow(window)) return 0;
    TimerRecord record{window, id, std::max(periodMs, kMinimumTimerPeriod), proc, timeGetTime()};
    TimerTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = FindLocked(table.timers, window, id);
    if (it != table.timers.end())
        *it = record;
    else
        table.timers.push_back(record);
    return id;
}

bool KillTimer(HWND window, UINT_PTR id) {
    TimerTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    auto it = FindLocked(table.timers, window, id);
    if (it == table.timers.end()) return false;
    table.timers.erase(it);
    return true;
}

int DispatchTimers() {
    TimerTable& table = Table();
    std::vector<TimerRecord> due;
    const DWORD now = timeGetTime();
    {
        std::lock_guard<std::mutex> lock(table.mutex);
        // IsWindow takes the window mutex while this one is held, so the lock order is timers
        // first, then windows.
        std::erase_if(table.timers, [](const TimerRecord& t) { return !IsWindow(t.window); });
        for (TimerRecord& t : table.timers) {
            // Unsigned: the millisecond clock wraps.
            if (now - t.last < t.period) continue;
            // Set to now, not to last + period, so missed periods are not made up: with period 10,
            // last 100 and now 135 the timer runs once and is next due at 145.
            t.last = now;
            due.push_back(t);
        }
    }
    int ran = 0;
    for (const TimerRecord& t : due) {
        // A procedure that ran before may have killed or reset this timer.
        {
            std::lock_guard<std::mutex> lock(table.mutex);
            auto it = FindLocked(table.timers, t.window, t.id);
            if (it == table.timers.end() || it->proc != t.proc) continue;
        }
        if (t.proc)
            t.proc(t.window, WM_TIMER, t.id, now);
        else
            PostMessage(t.window, WM_TIMER, t.id, 0);
        // Counts posted WM_TIMER messages as well as direct calls.
        ++ran;
    }
    return ran;
}

size_t TimerCount() {
    TimerTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    return table.timers.size();
}

void ResetTimers() {
    TimerTable& table = Table();
    std::lock_guard<std::mutex> lock(table.mutex);
    table.timers.clear();
}

}  // namespace win32
