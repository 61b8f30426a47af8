#pragma once
// Seconds since the first call, from the performance counter: the stopwatch every timing
// measurement uses. Header-only so that every library can time itself without linking the shell.
#include <atomic>
#include <cstdint>
#include <mutex>

#include "platform/win32/Time.h"

namespace performance_time_detail {
inline std::mutex g_InitLock;
inline std::atomic<bool> g_Started{false};
inline std::atomic<double> g_Period{0.0};
inline std::atomic<int64_t> g_StartCount{0};
}  // namespace performance_time_detail

// Reads the counter's frequency and the start count; false (leaving both) without a counter.
inline bool InitPerformanceCounter() {
    using namespace performance_time_detail;
    int64_t frequency = 0;
    if (!win32::QueryPerformanceFrequency(&frequency) || frequency == 0) return false;
    g_Period.store(1.0 / static_cast<double>(frequency));
    int64_t start = 0;
    bool ok = win32::QueryPerformanceCounter(&start);
    g_StartCount.store(start);
    return ok;
}

// Without a counter the period stays 0 and every call returns 0.0.
inline double GetPerformanceTime() {
    using namespace performance_time_detail;
    if (!g_Started.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> lock(g_InitLock);
        if (!g_Started.load(std::memory_order_relaxed)) {
            InitPerformanceCounter();
            g_Started.store(true, std::memory_order_release);
        }
    }
    int64_t counter = g_StartCount.load();
    win32::QueryPerformanceCounter(&counter);
    return static_cast<double>(counter - g_StartCount.load()) * g_Period.load();
}

// Makes the next GetPerformanceTime start counting afresh (for tests that swap the clock).
inline void ResetPerformanceTime() {
    using namespace performance_time_detail;
    std::lock_guard<std::mutex> lock(g_InitLock);
    g_Started.store(false);
    g_Period.store(0.0);
    g_StartCount.store(0);
}
