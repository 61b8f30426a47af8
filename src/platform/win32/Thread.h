#pragma once
// Threads and events as the client's worker threads use them: an event that a wait can time out
// on, and a thread whose end can be waited for with a time limit. Waits use the real clock, not the
// replaceable time source, so a test clock that jumps cannot end them early.
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <utility>

#include "platform/win32/CrashCapture.h"

namespace win32 {

constexpr uint32_t kInfinite = 0xFFFFFFFFu;

// Starts a thread of the client's: it takes its own alternate signal stack first, so that a crash on it,
// a stack overflow included, still reaches the crash capture.
template <typename Procedure>
std::thread StartThread(Procedure procedure) {
    return std::thread([procedure = std::move(procedure)]() mutable {
        PrepareThreadForCrashCapture();
        procedure();
    });
}

class Event {
public:
    // An auto-reset event lets one successful wait through and turns unsignalled again.
    explicit Event(bool manualReset = false, bool initiallySet = false);
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    bool Set();
    bool Reset();
    // True when the event was signalled within the time (kInfinite: no limit).
    bool Wait(uint32_t milliseconds);

private:
    std::mutex m_Lock;
    std::condition_variable m_Changed;
    bool m_Manual;
    bool m_Set;
};

// One started thread. The object is the handle: it is signalled once the procedure has returned.
class Thread {
public:
    Thread() = default;
    // Waits for a thread that still runs, so the procedure never outlives what it uses.
    ~Thread();
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;

    // Starts the procedure at once; false when no thread could be made. A previous thread is
    // closed first (waited for when it still runs).
    bool Begin(std::function<unsigned()> procedure, uint32_t* threadId);
    bool Exists() const { return m_State != nullptr; }
    // True when the thread has ended within the time (or there is none).
    bool Wait(uint32_t milliseconds);
    // Exit code of an ended thread, 0 otherwise.
    unsigned ExitCode() const;
    void Close();

private:
    struct State {
        std::mutex lock;
        std::condition_variable ended;
        bool done = false;
        unsigned exitCode = 0;
    };
    std::shared_ptr<State> m_State;
    std::thread m_Thread;
};

}  // namespace win32
