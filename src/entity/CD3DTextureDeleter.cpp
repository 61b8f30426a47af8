#include "entity/CD3DTextureDeleter.h"

#include <chrono>

CD3DTextureDeleter::CD3DTextureDeleter() {
    s_pInstance = this;
}

CD3DTextureDeleter::~CD3DTextureDeleter() {
    Stop();
    if (s_pInstance == this) s_pInstance = nullptr;
}

unsigned CD3DTextureDeleter::ThreadProc(CD3DTextureDeleter* deleter) {
    std::unique_lock<std::mutex> lock(deleter->m_Lock);
    while (!deleter->m_Stop) deleter->m_StopEvent.wait_for(lock, std::chrono::seconds(1));
    return 0;
}

bool CD3DTextureDeleter::StartThread() {
    if (m_Thread.joinable()) return false;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Stop = false;
    }
    m_Thread = std::thread([this] { ThreadProc(this); });
    return true;
}

void CD3DTextureDeleter::Stop() {
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Stop = true;
    }
    m_StopEvent.notify_all();
    if (m_Thread.joinable()) m_Thread.join();
}
