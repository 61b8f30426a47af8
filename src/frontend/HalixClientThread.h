#pragma once
// The base of the client's drawing threads (start-up picture, gate loading picture, loading
// window): a thread with a stop event. The thread paces the frames and keeps its own state; the
// drawing itself is handed to the main thread, which owns the GL context: each frame the thread
// asks for is drawn by DrawPendingFrame, which the long step's owner calls while it waits or works.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>

#include "platform/win32/Thread.h"

class HalixClientThread {
public:
    static constexpr int kStopPollMs = 10;
    static constexpr int kFrameSleepMs = 300;
    static constexpr int kStartAttempts = 3;
    static constexpr int kStartRetryMs = 20;

    HalixClientThread();
    // Stops a running thread. A derived class must stop it in its own destructor, since Run is
    // gone by the time this one runs.
    virtual ~HalixClientThread();
    HalixClientThread(const HalixClientThread&) = delete;
    HalixClientThread& operator=(const HalixClientThread&) = delete;

    // True when the thread runs afterwards; a running thread is not started twice.
    bool Start();
    // True when the thread no longer runs afterwards.
    bool Stop();
    // Waits for the stop event; true when it was signalled (and so reset).
    bool WaitStop(uint32_t milliseconds);
    bool WaitForStop(int milliseconds) { return WaitStop(static_cast<uint32_t>(milliseconds)); }
    bool IsRunning();
    // -1 when the thread is not running or has been stopped.
    int32_t GetThreadId() const { return m_ThreadId.load(); }

    // Main thread: draws the frame the thread asked for since the last call, if any; true when drawn.
    bool DrawPendingFrame();
    // Main thread: waits (on the real clock) until the thread asks for a frame or has ended, at most
    // that long; true when a frame is pending. A waiting owner keeps pace with the thread's frames
    // rather than with its own sleeps, which a loaded machine stretches differently.
    bool WaitForFrame(uint32_t milliseconds);
    // Main thread: the frame the thread would draw as it starts, drawn at once (a long step's first
    // stretch would otherwise show the previous screen).
    void DrawFirstFrame();
    int FramesRequested() const { return m_FramesRequested.load(); }
    int FramesDrawn() const { return m_FramesDrawn; }

    // Tests: every Start fails as when no thread can be made.
    static void SetStartFailsForTesting(bool fails) { s_StartFails = fails; }

protected:
    virtual int Run() = 0;
    virtual void Begin() {}
    virtual void End() {}

    // The shared loop of the drawing threads: until the stop event is seen (10 ms wait), one frame
    // (OnFrame here, the drawing handed over), then 300 ms of sleep that a stop cuts short. Returns 0.
    int RunFrameLoop();
    // Thread side of one frame.
    virtual void OnFrame() {}
    // Main-thread side of one frame: the drawing.
    virtual void DrawFrame() {}

private:
    static unsigned ThreadProc(HalixClientThread* self);
    // The pause between two frames; true when the stop event came during it.
    bool PauseUnlessStopped();

    std::atomic<int32_t> m_ThreadId{-1};
    win32::Thread m_Thread;
    std::unique_ptr<win32::Event> m_StopEvent;
    std::atomic<int> m_FramesRequested{0};
    std::atomic<bool> m_FramePending{false};
    std::mutex m_FrameLock;
    std::condition_variable m_FrameSignal;
    bool m_Ended = false;
    int m_FramesDrawn = 0;
    inline static std::atomic<bool> s_StartFails{false};
};
