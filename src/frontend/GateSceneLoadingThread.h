#pragma once
// The thread that loads the character stage's scene while the gate frame is being built; the frame
// polls its done flag and then stops it.
// Minimal for now: the thread has no scene to load yet and reports done at once; the front-end
// issue gives it the stage models and its own time-out.
#include <atomic>
#include <thread>

class GateSceneLoadingThread {
public:
    GateSceneLoadingThread() = default;
    ~GateSceneLoadingThread() { Stop(); }
    GateSceneLoadingThread(const GateSceneLoadingThread&) = delete;
    GateSceneLoadingThread& operator=(const GateSceneLoadingThread&) = delete;

    void Start() {
        if (m_Thread.joinable()) return;
        m_Thread = std::thread([this] { m_Done = true; });
    }
    bool IsDone() const { return m_Done; }
    void Stop() {
        if (m_Thread.joinable()) m_Thread.join();
    }

private:
    std::atomic<bool> m_Done{false};
    std::thread m_Thread;
};
