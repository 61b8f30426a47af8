#pragma once
// Owner of every engine resource: four category pools keyed by ResHandle (common, texture, vertex,
// sound), each with a budget and a trim pass; memo maps for hot lookups on the main thread; the
// fourteen object pools of preconstructed engine objects; the resource factory.
//
// Object pools: pool 1 (textures) is registered by the renderer, pools 2 to 14 (core skeletons,
// meshes, bones, tracks, animations, materials, submeshes, the model instances' skeletons, meshes,
// bones and submeshes, projected shadows, mixers) by the model layer with RegisterPoolClass; a pool
// without a class makes TakeObject return null and PoolAvailable report 0.
#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "core/HalixResource.h"
#include "core/ObjectPool.h"
#include "core/ResHandle.h"

class HalixResFactory;

// Process-wide byte counts kept by the objects that own the memory; the texture and vertex
// budgets are compared with them. Signed so that an unbalanced release cannot wrap.
extern std::atomic<int64_t> TextureMemoryBytes;
extern std::atomic<int64_t> StaticVertexBufferBytes;
extern std::atomic<int64_t> StaticIndexBufferBytes;

class HalixResourceManager {
public:
    enum Category { kCommon = 0, kTexture = 1, kVertex = 2, kSound = 3, kCategoryCount = 4 };
    // The object pools, numbered as the engine numbers them.
    enum Pool {
        kPoolTexture = 1,
        kPoolCoreSkeleton,
        kPoolCoreMesh,
        kPoolCoreBone,
        kPoolCoreTrack,
        kPoolCoreAnimation,
        kPoolCoreMaterial,
        kPoolCoreSubmesh,
        kPoolSkeleton,
        kPoolMesh,
        kPoolBone,
        kPoolSubmesh,
        kPoolProjectedShadow,
        kPoolMixer,
        kPoolCount = 15
    };
    static constexpr uint32_t kMinCommonBudget = 0x1400000;
    static constexpr uint32_t kMinTextureBudget = 0x1E00000;
    static constexpr uint32_t kMinVertexBudget = 0xA00000;
    static constexpr uint32_t kMinSoundBudget = 0xA00000;
    static constexpr uint32_t kTooBig = 0xA00000;
    static constexpr int kMaxVisited = 20000;

    HalixResourceManager();
    ~HalixResourceManager();
    HalixResourceManager(const HalixResourceManager&) = delete;
    HalixResourceManager& operator=(const HalixResourceManager&) = delete;

    static HalixResourceManager* GetInstance() { return s_Instance.load(); }
    // The manager's lock, for callers that must change render state while loader threads run.
    std::recursive_mutex& GetLock() const { return m_Lock; }
    static Category CategoryOf(uint32_t resourceType);
    static Category CategoryOf(ResHandle handle) { return CategoryOf(handle.Category()); }

    // Main thread only: memo 1 (interface, items, effects), 2 (shader meshes), 3 (actors).
    HalixResource* GetResource(ResHandle handle) { return GetMemo(0, handle); }
    HalixResource* GetResource2(ResHandle handle) { return GetMemo(1, handle); }
    HalixResource* GetResource3(ResHandle handle) { return GetMemo(2, handle); }
    void FlushMemoMaps();

    // Takes a reference; reloads an unloaded resource and runs its category's trim pass.
    HalixResource* FindOrReloadResource(ResHandle handle);
    HalixResource* FindResource(ResHandle handle);
    HalixResource* AddRefResource(ResHandle handle);
    // The count after one reference was dropped; -1 for an unknown handle, and for a resource that held no
    // reference (its count stays 0).
    int ReleaseResource(ResHandle handle);
    int ReleaseResourceOf(HalixResource* resource);

    bool AddResource(ResHandle handle, HalixResource* resource);
    bool AddLoadedResource(ResHandle handle, HalixResource* resource);
    // Only an unreferenced resource is destroyed.
    bool DestroyResource(ResHandle handle);

    // Factory forwarding.
    ResHandle FindHandle(const ResourceRequest& request);
    ResHandle CreateHandle(const ResourceRequest& request, const std::string& key);
    void RegisterHandleName(ResHandle handle, const std::string& name);
    std::string GetResourceName(ResHandle handle);
    HalixResFactory* GetFactory() { return m_Factory.get(); }

    void SetTextureDetail(int level);
    int GetTextureDetail() const { return m_TextureDetail.load(); }

    // Name sets 0..3; only set 3 (default body-part model files) is filled.
    static bool IsNameRegistered(int set, const std::string& name);
    static void RegisterPartName(const std::string& name);

    // Budgets and trims. False (after the message box) when a budget is below its minimum:
    // the caller ends the process.
    bool SetBudgets(uint32_t common, uint32_t texture, uint32_t vertex, uint32_t sound);
    uint32_t GetBudget(Category c) const;
    void FreeMemory(uint32_t resourceType, int32_t bytes);
    void AddUsage(uint32_t resourceType, uint32_t bytes);
    void ReleaseUsage(uint32_t resourceType, uint32_t bytes);
    // The usage figure the category's budget is compared with.
    uint64_t GetUsage(Category c) const;
    bool Trim(uint32_t resourceType);
    bool TrimCommon() { return TrimPass(kCommon); }
    bool TrimTexture() { return TrimPass(kTexture); }
    bool TrimVertex() { return TrimPass(kVertex); }
    bool TrimSound() { return TrimPass(kSound); }
    bool IsDirty(Category c) const;
    ResHandle GetResumePoint(Category c) const;
    float GetTrimmedBytes() const;
    void ResetTrimmedBytes();

    // Object pools. A class is registered once per pool (by the subsystem that owns it); a manager
    // fills the pools of the registered classes, at creation or when the class is registered later.
    using PoolMaker = std::function<void*()>;
    using PoolDeleter = std::function<void(void*)>;
    static void RegisterPoolClass(int pool, PoolMaker make, PoolDeleter destroy);
    template <class T>
    static void RegisterPoolClass(int pool) {
        RegisterPoolClass(
            pool, [] { return static_cast<void*>(new T()); }, [](void* p) { delete static_cast<T*>(p); });
    }
    static int PoolInitialCount(int pool);
    // Null when the pool has no class.
    void* TakeObject(int pool);
    void GiveObject(int pool, void* object);
    template <class T>
    T* Take(int pool) {
        return static_cast<T*>(TakeObject(pool));
    }
    size_t PoolAvailable(int pool) const;

    // Resources registered in a category (tests and diagnostics).
    size_t ResourceCount(Category c) const;

private:
    using ResMap = std::map<ResHandle, HalixResource*>;
    struct Memo {
        ResMap map;
        int64_t bytes = 0;  // wide enough that a long frame of fetches cannot overflow it
    };

    HalixResource* GetMemo(int memo, ResHandle handle);
    HalixResource* FindLocked(ResHandle handle) const;
    bool TrimPass(Category c);
    void ReportTooBig(uint32_t bytes);
    void BuildPool(int pool);

    static std::atomic<HalixResourceManager*> s_Instance;

    mutable std::recursive_mutex m_Lock;
    std::array<ResMap, kCategoryCount> m_Pools;
    std::array<Memo, 3> m_Memo;
    std::array<uint32_t, kCategoryCount> m_Budget{};
    std::array<bool, kCategoryCount> m_Dirty{};
    std::array<ResHandle, kCategoryCount> m_Resume{};
    int64_t m_CommonUsage = 0;
    int64_t m_SoundUsage = 0;
    float m_TrimmedBytes = 0.0f;
    std::atomic<int> m_TextureDetail{0};
    std::unique_ptr<HalixResFactory> m_Factory;
    std::array<std::unique_ptr<ObjectPool<void>>, kPoolCount> m_ObjectPools;
    mutable std::mutex m_ObjectPoolsLock;  // guards the pool slots, not the pools' contents
};
