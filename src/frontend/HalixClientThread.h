#pragma once
// A worker thread with a stop signal: the start-up picture and the loading screens run on one.
#include <condition_variable>
#include <mutex>
#include <thread>

class HalixClientThread {
public:
    HalixClientThread() = default;
    // Stops and joins the thread when it still runs.
    virtual ~HalixClientThread();
    HalixClientThread(const HalixClientThread&) = delete;
    HalixClientThread& operator=(const HalixClientThread&) = delete;

    // False when the thread already runs.
    bool Start();
    // Signals the stop and waits for the thread to end.
    void Stop();
    bool IsRunning() const { return m_Thread.joinable(); }

protected:
    // The thread's body; it should return soon after StopRequested turns true.
    virtual void Run() = 0;
    bool StopRequested();
    // Waits until the stop is signalled or the time has passed; true when stopped.
    bool WaitForStop(int milliseconds);

private:
    std::mutex m_Lock;
    std::condition_variable m_StopEvent;
    bool m_Stop = false;
    std::thread m_Thread;
};
