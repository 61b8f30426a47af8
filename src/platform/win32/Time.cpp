/*
 * Forwards the Windows-style clock calls to one replaceable time source, by default the system's
 * steady clock, which setting the date does not move. The source is swapped through an atomic
 * pointer, and each call loads it anew.
 */
#include "platform/win32/Time.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace win32 {
namespace {

class SystemTimeSource : public TimeSource {
public:
    bool CounterFrequency(int64_t* ticksPerSecond) override {
        *ticksPerSecond = 1000000000;
        return true;
    }
    bool Counter(int64_t* ticks) override {
        *ticks = std::chrono::duration_cast<std::chrono::nanoseconds>(
                     std::chrono::steady_clock::now().time_since_epoch())
                     .count();
        return true;
    }
    uint32_t Milliseconds() override {
        auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::steady_clock::now().time_since_epoch())
                      .count();
        // Keeps the low 32 bits, so 4294967296 ms reads as 0; unsigned subtraction still gives
        // correct short intervals across the wrap.
        return static_cast<uint32_t>(ms);
    }
    void Sleep(uint32_t milliseconds) override {
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    }
};

SystemTimeSource g_System;
std::atomic<TimeSource*> g_Source{&g_System};

}  // namespace

void SetTimeSource(TimeSource* source) {
    // Only the pointer is stored; the caller keeps ownership.
    g_Source.store(source ? source : &g_System);
}

bool QueryPerformanceFrequency(int64_t* ticksPerSecond) {
    return g_Source.load()->CounterFrequency(ticksPerSecond);
}

bool QueryPerformanceCounter(int64_t* ticks) {
    return g_Source.load()->Counter(ticks);
}

DWORD timeGetTime() {
    return g_Source.load()->Milliseconds();
}

DWORD GetTickCount() {
    return g_Source.load()->Milliseconds();
}

void Sleep(DWORD milliseconds) {
    g_Source.load()->Sleep(milliseconds);
}

}  // namespace win32
