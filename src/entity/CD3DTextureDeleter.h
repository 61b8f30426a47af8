#pragma once
// Frees released entities a few seconds later on a worker thread, and hands released device
// objects back to the render thread (GL objects are freed only there).
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "core/Hook.h"

class EntityObjectClass;

struct DeleterItem {
    uint32_t m_Type = 0;  // 0 device object, 1 entity
    std::function<void()> m_Release;
    EntityObjectClass* m_pEntity = nullptr;
};

class CD3DTextureDeleter {
public:
    static constexpr double kMinAge = 5.0;
    // An entity whose actor has not loaded by then is freed anyway.
    static constexpr double kLoadTimeout = 60.0;

    CD3DTextureDeleter();
    // Stops and joins the worker when it still runs, then frees what is left.
    virtual ~CD3DTextureDeleter();
    CD3DTextureDeleter(const CD3DTextureDeleter&) = delete;
    CD3DTextureDeleter& operator=(const CD3DTextureDeleter&) = delete;

    static CD3DTextureDeleter* GetInstance() { return s_pInstance; }

    static unsigned ThreadProc(CD3DTextureDeleter* deleter);
    bool StartThread();
    void Stop();
    bool IsRunning() const { return m_Thread.joinable(); }

    // The queue is unbounded: a release never leaks its entity.
    bool Push(DeleterItem item);
    bool PushEntity(EntityObjectClass* entity);
    // Runs one pass over the items queued now (the worker's step); the count finished.
    int ProcessPass();
    // Device objects handed back; the render thread runs their release.
    int RunDeviceReleases();
    size_t PendingCount();
    // Seconds between passes of the worker (1 s in the client).
    void SetPassInterval(double seconds) { m_PassInterval = seconds; }

private:
    // True when done.
    bool ProcessItem(DeleterItem& item);

    inline static CD3DTextureDeleter* s_pInstance = nullptr;
    std::mutex m_Lock;
    std::condition_variable m_StopEvent;
    bool m_Stop = false;
    std::deque<DeleterItem> m_Items;
    std::vector<std::function<void()>> m_DeviceReleases;
    double m_PassInterval = 1.0;
    std::thread m_Thread;
};
