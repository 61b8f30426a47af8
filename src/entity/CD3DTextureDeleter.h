#pragma once
// Deletes Direct3D textures on a worker thread, away from the frame.
// Minimal for now: the worker only waits for its stop; the deletion requests come with the entities.
#include <condition_variable>
#include <mutex>
#include <thread>

class CD3DTextureDeleter {
public:
    CD3DTextureDeleter();
    // Stops and joins the worker when it still runs.
    virtual ~CD3DTextureDeleter();
    CD3DTextureDeleter(const CD3DTextureDeleter&) = delete;
    CD3DTextureDeleter& operator=(const CD3DTextureDeleter&) = delete;

    static CD3DTextureDeleter* GetInstance() { return s_pInstance; }

    // The worker's body; returns 0 once the stop is signalled.
    static unsigned ThreadProc(CD3DTextureDeleter* deleter);
    // Starts the worker on this object; false when it already runs.
    bool StartThread();
    void Stop();
    bool IsRunning() const { return m_Thread.joinable(); }

private:
    inline static CD3DTextureDeleter* s_pInstance = nullptr;
    std::mutex m_Lock;
    std::condition_variable m_StopEvent;
    bool m_Stop = false;
    std::thread m_Thread;
};
