/*
 * Runs a worker thread that asks for frames at a steady pace while another thread draws them.
 * RunFrameLoop raises m_FramePending and signals; WaitForFrame wakes on that or on the thread's
 * end, and DrawPendingFrame then draws on its caller's thread. Stop sets the event that the loop
 * polls and waits for the thread to finish.
 */
#include "frontend/HalixClientThread.h"

#include <chrono>
#include <new>
#include <thread>

#include "platform/win32/Time.h"

HalixClientThread::HalixClientThread() : m_StopEvent(new (std::nothrow) win32::Event(false, false)) {}

HalixClientThread::~HalixClientThread() {
    Stop();
    m_Thread.Close();
    m_StopEvent.reset();
}

bool HalixClientThread::Start() {
    // A thread still running after 50 ms counts as started; a finished one is closed and replaced
    // below.
    if (m_Thread.Exists() && !m_Thread.Wait(50)) return true;
    if (!m_StopEvent) return false;
    m_Thread.Close();
    uint32_t id = 0;
    {
        std::lock_guard<std::mutex> guard(m_FrameLock);
        // Reset before the new thread begins, or WaitForFrame would return at once because of the
        // previous run's end.
        m_Ended = false;
    }
    // A loaded machine can refuse a new thread for a moment: a few short tries before going on without it.
    bool begun = false;
    for (int attempt = 0; attempt < kStartAttempts && !begun; ++attempt) {
        if (attempt > 0) std::this_thread::sleep_for(std::chrono::milliseconds(kStartRetryMs));
        begun = !s_StartFails && m_Thread.Begin([this] { return ThreadProc(this); }, &id);
    }
    if (!begun) {
        m_ThreadId = -1;
        return false;
    }
    m_ThreadId = static_cast<int32_t>(id);
    return true;
}

bool HalixClientThread::Stop() {
    if (m_Thread.Wait(50)) return true;
    if (!m_StopEvent || !m_StopEvent->Set()) return false;
    win32::Sleep(0);
    // This wait has no limit, so a Run override must keep polling WaitStop.
    m_Thread.Wait(win32::kInfinite);
    m_ThreadId = -1;
    return true;
}

bool HalixClientThread::WaitStop(uint32_t milliseconds) {
    return m_StopEvent && m_StopEvent->Wait(milliseconds);
}

bool HalixClientThread::IsRunning() {
    return m_Thread.Exists() && !m_Thread.Wait(0);
}

bool HalixClientThread::WaitForFrame(uint32_t milliseconds) {
    std::unique_lock<std::mutex> lock(m_FrameLock);
    // The condition covers false wake-ups and a frame requested before the wait began.
    m_FrameSignal.wait_for(lock, std::chrono::milliseconds(milliseconds),
                           [this] { return m_FramePending.load() || m_Ended; });
    return m_FramePending.load();
}

bool HalixClientThread::DrawPendingFrame() {
    // Testing and clearing in one step lets a request be drawn only once. Requests raised before a
    // draw merge into one.
    if (!m_FramePending.exchange(false)) return false;
    DrawFrame();
    ++m_FramesDrawn;
    return true;
}

void HalixClientThread::DrawFirstFrame() {
    DrawFrame();
    ++m_FramesDrawn;
}

int HalixClientThread::RunFrameLoop() {
    while (!WaitStop(kStopPollMs)) {
        OnFrame();
        ++m_FramesRequested;
        {
            std::lock_guard<std::mutex> guard(m_FrameLock);
            // Set under the lock so that a waiter cannot miss the signal between testing the flag
            // and falling asleep.
            m_FramePending = true;
        }
        m_FrameSignal.notify_all();
        if (PauseUnlessStopped()) break;
    }
    return 0;
}

bool HalixClientThread::PauseUnlessStopped() {
    // Slept in short slices so that a stop does not wait out the pause: the long step that owns the
    // thread goes on as soon as its work is done.
    for (int slept = 0; slept < kFrameSleepMs; slept += kStopPollMs) {
        win32::Sleep(kStopPollMs);
        if (WaitStop(0)) return true;
    }
    return false;
}

unsigned HalixClientThread::ThreadProc(HalixClientThread* self) {
    self->Begin();
    self->Run();
    self->End();
    {
        std::lock_guard<std::mutex> guard(self->m_FrameLock);
        self->m_Ended = true;
    }
    self->m_FrameSignal.notify_all();
    return 0;
}
