/*
 * Deletes queued entities on a worker thread once they are old enough, and collects device
 * releases until RunDeviceReleases is called. Each pass takes every waiting item once and puts
 * back those that must wait longer. m_Lock guards the queue, the release list and the stop flag,
 * and is not held while an entity is deleted or a release runs.
 */
#include "entity/CD3DTextureDeleter.h"

#include <chrono>

#include "core/ClientGlobals.h"
#include "core/PerformanceTime.h"
#include "entity/CEntityFactory.h"
#include "entity/EntityObjectClass.h"
#include "entity/HalixActorClass.h"
#include "platform/win32/Thread.h"

CD3DTextureDeleter::CD3DTextureDeleter() {
    s_pInstance = this;
}

CD3DTextureDeleter::~CD3DTextureDeleter() {
    // The worker must be joined first, because the lists below are then used without the lock. Age
    // no longer matters here.
    Stop();
    if (s_pInstance == this) s_pInstance = nullptr;
    for (DeleterItem& item : m_Items) delete item.m_pEntity;
    for (auto& release : m_DeviceReleases) release();
}

unsigned CD3DTextureDeleter::ThreadProc(CD3DTextureDeleter* d) {
    std::unique_lock<std::mutex> lock(d->m_Lock);
    while (!d->m_Stop) {
        // ProcessPass takes m_Lock itself and the mutex is not recursive, so holding it here would
        // deadlock.
        lock.unlock();
        d->ProcessPass();
        lock.lock();
        // Stop ends the wait early. The predicate also catches a stop that was set during the
        // pass.
        d->m_StopEvent.wait_for(lock, std::chrono::duration<double>(d->m_PassInterval),
                                [d] { return d->m_Stop; });
    }
    return 0;
}

bool CD3DTextureDeleter::StartThread() {
    // One worker at a time; after Stop has joined it, a new one can be started.
    if (m_Thread.joinable()) return false;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Stop = false;
    }
    m_Thread = win32::StartThread([this] { ThreadProc(this); });
    return true;
}

void CD3DTextureDeleter::Stop() {
    {
        // Setting the flag under the lock keeps the worker from missing the wake-up between its
        // test and its sleep.
        std::lock_guard<std::mutex> guard(m_Lock);
        m_Stop = true;
    }
    m_StopEvent.notify_all();
    if (m_Thread.joinable()) m_Thread.join();
}

bool CD3DTextureDeleter::Push(DeleterItem item) {
    std::lock_guard<std::mutex> guard(m_Lock);
    m_Items.push_back(std::move(item));
    return true;
}

bool CD3DTextureDeleter::PushEntity(EntityObjectClass* entity) {
    DeleterItem item;
    item.m_Type = 1;
    item.m_pEntity = entity;
    return Push(std::move(item));
}

size_t CD3DTextureDeleter::PendingCount() {
    std::lock_guard<std::mutex> guard(m_Lock);
    return m_Items.size();
}

bool CD3DTextureDeleter::ProcessItem(DeleterItem& item) {
    if (item.m_Type == 0) {
        std::lock_guard<std::mutex> guard(m_Lock);
        if (item.m_Release) m_DeviceReleases.push_back(std::move(item.m_Release));
        return true;
    }
    if (item.m_Type != 1 || !item.m_pEntity) return true;
    EntityObjectClass* e = item.m_pEntity;
    double age = GetPerformanceTime() - e->GetReleaseTime();
    if (!g_bQuitGame) {
        // False sends the item back to the queue. When the game quits, both waits are skipped.
        if (age < kMinAge) return false;
        // Polling the cache from here is safe: the actor is no longer reached by the main thread.
        if (e->GetActor() && !e->GetActor()->CheckLoaded() && age < kLoadTimeout) return false;
    }
    uint32_t kind = e->GetKind();
    CEntityFactory* factory = CEntityFactory::GetInstance();
    if (factory && ((kind >= 6 && kind <= 10) || kind == 19)) {
        // The pool keeps the entity, so its actor is deleted and the pointer cleared before the
        // entity goes back. Other kinds, or all kinds without a factory, are deleted outright.
        delete e->GetActor();
        e->SetActor(nullptr);
        factory->GetPool(CEntityFactory::kBasePool)->Push(e);
        return true;
    }
    delete e;
    return true;
}

int CD3DTextureDeleter::ProcessPass() {
    // The count is fixed at the start because refused items return to the back. With 3 items and
    // one too young, the pass ends after 3 steps and returns 2.
    size_t n = PendingCount();
    int done = 0;
    for (size_t i = 0; i < n; ++i) {
        DeleterItem item;
        {
            std::lock_guard<std::mutex> guard(m_Lock);
            if (m_Items.empty()) break;
            item = std::move(m_Items.front());
            m_Items.pop_front();
        }
        if (ProcessItem(item)) {
            ++done;
        } else {
            std::lock_guard<std::mutex> guard(m_Lock);
            m_Items.push_back(std::move(item));
        }
    }
    return done;
}

int CD3DTextureDeleter::RunDeviceReleases() {
    std::vector<std::function<void()>> releases;
    {
        std::lock_guard<std::mutex> guard(m_Lock);
        // Swapped out so that the releases run without the lock; one that pushes a new item would
        // otherwise deadlock.
        releases.swap(m_DeviceReleases);
    }
    for (auto& release : releases) release();
    return static_cast<int>(releases.size());
}
