#pragma once
// One actor cache: a request queue served by its own loader thread, the loaded model cores with
// their instances, the collision models and the terrain pages it built.
// Terrain pages are built by an installable builder: the entity library cannot call the world above
// it, so the composition root installs the world's page builder.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "platform/d3d9/D3DXMath.h"

class EntityObjectClass;
class HalixActorCoreClass;
class HalixActorInst;
class TerrainPage;
class CollisionQuadTree;

struct ActorCacheRequest {
    uint32_t m_Kind = 0;
    HalixID2 m_ModelKey;
    HalixID2 m_Entity;
    std::string m_ModelName;
    std::string m_Folder;
    EntityObjectClass* m_pEntity = nullptr;
    uint8_t m_bStatic = 0;
    int32_t m_TemplateCategory = 0;
    D3DXVECTOR3 m_Position{0, 0, 0};
    D3DXVECTOR3 m_Rotation{0, 0, 0};
    int32_t m_PageX = 0, m_PageZ = 0;
    int32_t m_Part = 0;
};

// One model core and its instances. The holder is listed under its name before its core is built, so
// a lookup (the main thread asking whether an actor has arrived) never waits for a model being read;
// only a second builder of the same model waits for the first one's core.
class ActorCoreHolder {
public:
    ActorCoreHolder() = default;
    explicit ActorCoreHolder(HalixActorCoreClass* core) {
        EnsureCore([core] { return core; });
    }
    ~ActorCoreHolder();
    ActorCoreHolder(const ActorCoreHolder&) = delete;
    ActorCoreHolder& operator=(const ActorCoreHolder&) = delete;

    // The first caller builds the core; later callers wait until it is there.
    template <class Build>
    HalixActorCoreClass* EnsureCore(Build build) {
        std::call_once(m_Built, [&] { m_pCore.store(build()); });
        return m_pCore.load();
    }
    // Null while the core is still being built.
    HalixActorCoreClass* GetCore() const { return m_pCore.load(); }
    HalixActorInst* FindInstance(uint32_t serial);
    void AddInstance(uint32_t serial, HalixActorInst* inst);
    void RemoveInstance(uint32_t serial);
    size_t InstanceCount();

private:
    std::once_flag m_Built;
    std::atomic<HalixActorCoreClass*> m_pCore{nullptr};
    std::mutex m_Lock;
    std::map<uint32_t, HalixActorInst*> m_Instances;
};

class ActorCache {
public:
    enum Kind : uint32_t {
        kBuildPart = 0,
        kReleasePart = 1,
        kBuildCollision = 2,
        kReleaseCollision = 3,
        kBuildPage = 4,
        kReleasePage = 5,
    };
    using PageBuilder = std::function<TerrainPage*(int32_t pageX, int32_t pageZ)>;

    // worldLoader: the loader of caches 2 and 3 (takes everything queued, rests 100 ms).
    explicit ActorCache(bool worldLoader);
    ~ActorCache();
    ActorCache(const ActorCache&) = delete;
    ActorCache& operator=(const ActorCache&) = delete;

    HalixID2 RequestActorPart(const HalixID2& entity, bool isStatic, int32_t category,
                              const std::string& model, const std::string& folder, const D3DXVECTOR3& pos,
                              const D3DXVECTOR3& rot, bool immediate, EntityObjectClass* owner, int32_t part);
    uint32_t RequestTerrainPage(int32_t x, int32_t z);
    // A collision mesh built on the loader thread; found by its serial once built.
    uint32_t RequestCollision(const std::string& path, const D3DXVECTOR3& pos, const D3DXVECTOR3& rot);
    CollisionQuadTree* FindCollision(uint32_t serial);
    void QueueCollisionRelease(uint32_t serial);
    void QueueReleasePart(const HalixID2& key, int32_t part);
    void QueueTerrainRelease(uint32_t serial);
    void Push(const ActorCacheRequest& request);

    ActorCoreHolder* FindCoreHolder(uint32_t typeWord, int32_t part);
    HalixActorInst* GetPartInstance(const HalixID2& key, int32_t part);
    TerrainPage* FindTerrainPage(uint32_t serial);

    void SetSuspended(bool on, bool wait);
    bool IsSuspended() const { return m_bSuspended.load(); }
    double GetResumeTime() const { return m_ResumeTime; }
    // Signals the loader and waits for it; requests still queued are dropped.
    void Stop();
    size_t QueuedCount();
    size_t CoreCount();
    size_t ExecutedCount() const { return m_Executed.load(); }
    // Nothing queued and nothing being built: a part not there now will not arrive on its own.
    bool IsIdle();

    static std::string GetModelName(uint32_t typeWord);
    static void SetPageBuilder(PageBuilder builder);
    // Fades the screen out and draws until the fade has darkened it; run when loading is suspended
    // with a wait (the document frames own the drawing).
    static Hook<std::function<void()>>& FadeOut();

private:
    void RunLoader();
    void Execute(const ActorCacheRequest& r);
    void BuildActorPart(const ActorCacheRequest& r, bool now);
    // A placed object's part: no projected shadow, placed once at the request's position.
    void BuildStaticPart(const ActorCacheRequest& r);
    void BuildTerrainPage(const ActorCacheRequest& r);
    void FreeTerrainPage(uint32_t serial);
    // built: set when this call built the core, clear when the cache already held it.
    ActorCoreHolder* FindOrCreateHolder(const ActorCacheRequest& r, bool* built = nullptr);
    static std::string HolderName(uint32_t typeWord, int32_t part);

    bool m_bWorldLoader;
    std::mutex m_QueueLock;
    std::condition_variable m_Wake;
    std::deque<ActorCacheRequest> m_Queue;
    bool m_bStop = false;
    std::atomic<uint32_t> m_Serial{0};
    std::atomic<bool> m_bSuspended{false};
    double m_ResumeTime = 0.0;
    std::atomic<size_t> m_Executed{0};
    std::atomic<int> m_Building{0};  // requests taken off the queue and not yet done

    std::mutex m_NameLock;
    std::map<std::string, std::unique_ptr<ActorCoreHolder>> m_Holders;
    std::mutex m_PageLock;
    std::map<uint32_t, TerrainPage*> m_Pages;
    std::mutex m_CollisionLock;
    std::map<uint32_t, std::unique_ptr<CollisionQuadTree>> m_Collisions;
    std::thread m_Thread;
};
