/*
 * Builds timed waits on events and threads from a mutex, a condition variable and a flag. Each
 * wait tests its flag under the lock, so a signal given before the wait is not missed and a
 * spurious wake-up does not end it. A Thread shares its State with the running procedure, which
 * sets the result and then wakes the waiters.
 */
#include "platform/win32/Thread.h"

#include <atomic>
#include <chrono>
#include <system_error>

namespace win32 {

namespace {

std::atomic<uint32_t> g_NextThreadId{0x1000};

template <typename Predicate>
bool WaitOnCondition(std::condition_variable& cv, std::unique_lock<std::mutex>& lock, uint32_t milliseconds,
                     Predicate ready) {
    // Kept apart because kInfinite would otherwise be a real limit of 4294967295 ms.
    if (milliseconds == kInfinite) {
        cv.wait(lock, ready);
        return true;
    }
    return cv.wait_for(lock, std::chrono::milliseconds(milliseconds), ready);
}

}  // namespace

Event::Event(bool manualReset, bool initiallySet) : m_Manual(manualReset), m_Set(initiallySet) {}

bool Event::Set() {
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Set = true;
    }
    m_Changed.notify_all();
    return true;
}

bool Event::Reset() {
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Set = false;
    return true;
}

bool Event::Wait(uint32_t milliseconds) {
    std::unique_lock<std::mutex> lock(m_Lock);
    if (!WaitOnCondition(m_Changed, lock, milliseconds, [this] { return m_Set; })) return false;
    // Still under the lock, so although Set wakes every waiter, one auto-reset signal lets just
    // one through.
    if (!m_Manual) m_Set = false;
    return true;
}

Thread::~Thread() {
    Close();
}

bool Thread::Begin(std::function<unsigned()> procedure, uint32_t* threadId) {
    Close();
    auto state = std::make_shared<State>();
    try {
        m_Thread = StartThread([state, procedure = std::move(procedure)] {
            unsigned code = procedure();
            {
                std::lock_guard<std::mutex> guard(state->lock);
                state->exitCode = code;
                state->done = true;
            }
            state->ended.notify_all();
        });
    } catch (const std::system_error&) {
        return false;
    }
    // Stored only after a successful start, so Exists stays false on failure.
    m_State = std::move(state);
    if (threadId) *threadId = g_NextThreadId.fetch_add(1);
    return true;
}

bool Thread::Wait(uint32_t milliseconds) {
    if (!m_State) return true;
    std::unique_lock<std::mutex> lock(m_State->lock);
    return WaitOnCondition(m_State->ended, lock, milliseconds, [this] { return m_State->done; });
}

unsigned Thread::ExitCode() const {
    if (!m_State) return 0;
    std::lock_guard<std::mutex> guard(m_State->lock);
    return m_State->done ? m_State->exitCode : 0;
}

void Thread::Close() {
    // Joining comes first, so the exit code is gone only after the procedure has ended.
    if (m_Thread.joinable()) m_Thread.join();
    m_State.reset();
}

}  // namespace win32
