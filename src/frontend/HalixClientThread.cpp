#include "frontend/HalixClientThread.h"

#include <chrono>

HalixClientThread::~HalixClientThread() {
    // A derived object is already gone here, so a thread still running must have been stopped first.
    Stop();
}

bool HalixClientThread::Start() {
    if (m_Thread.joinable()) return false;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Stop = false;
    }
    m_Thread = std::thread([this] { Run(); });
    return true;
}

void HalixClientThread::Stop() {
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Stop = true;
    }
    m_StopEvent.notify_all();
    if (m_Thread.joinable()) m_Thread.join();
}

bool HalixClientThread::StopRequested() {
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Stop;
}

bool HalixClientThread::WaitForStop(int milliseconds) {
    std::unique_lock<std::mutex> lock(m_Lock);
    return m_StopEvent.wait_for(lock, std::chrono::milliseconds(milliseconds), [this] { return m_Stop; });
}
