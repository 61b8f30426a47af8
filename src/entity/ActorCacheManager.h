#pragma once
// The one or three actor caches with their loader threads, and the routing of requests by kind:
// with three, cache 1 serves the character kinds, cache 2 every other entity kind and cache 3 the
// world (terrain pages); with one, cache 1 serves all.
#include <cstdint>
#include <memory>
#include <string>

#include "core/HalixID2.h"
#include "entity/ActorCache.h"
#include "world/EntityCollisionBase.h"

class ActorCacheManager : public CollisionMeshSource {
public:
    explicit ActorCacheManager(bool extraCaches);
    // Stops and joins every loader thread.
    ~ActorCacheManager() override;
    ActorCacheManager(const ActorCacheManager&) = delete;
    ActorCacheManager& operator=(const ActorCacheManager&) = delete;

    static ActorCacheManager* GetInstance() { return s_pInstance; }
    bool HasExtraCaches() const { return m_ExtraCaches; }

    HalixID2 RequestActorPart(const HalixID2& entity, bool isStatic, int32_t category,
                              const std::string& model, const std::string& folder, const D3DXVECTOR3& pos,
                              const D3DXVECTOR3& rot, bool immediate, EntityObjectClass* owner, int32_t part);
    HalixActorInst* GetPartInstance(const HalixID2& key, int32_t part);
    void ReleasePart(const HalixID2& key, int32_t part);
    ActorCoreHolder* FindCoreHolder(uint32_t typeWord, int32_t part);
    uint32_t RequestTerrainPage(int32_t x, int32_t z);
    void ReleaseTerrainPage(uint32_t serial);
    // Collision meshes live in the cache of the other entity kinds.
    CollisionMeshHandle RequestCollisionMesh(const std::string& fileName, const D3DXVECTOR3& position,
                                             const D3DXVECTOR3& rotation) override;
    CollisionQuadTree* FindCollisionMesh(uint32_t requestId) override;
    void ReleaseCollisionMesh(const CollisionMeshHandle& handle) override;
    void SuspendLoading(bool on, bool wait);
    bool IsLoadingSuspended() const { return m_Caches[0]->IsSuspended(); }
    double GetResumeTime() const { return m_Caches[0]->GetResumeTime(); }
    // The mount models (routed as kind 0) and the player models (cache 1).
    void Preload() { PreloadMountModels(); }
    void PreloadMountModels();
    void PreloadPlayerModels();
    int32_t GetPreloadSteps() const { return m_PreloadSteps; }
    ActorCache* GetCache(int index) const { return index < m_Count ? m_Caches[index].get() : nullptr; }
    ActorCache* CacheForKind(uint32_t kind) const;
    // Collision models and terrain pages: cache 3, or the only cache.
    ActorCache* WorldCache() const { return m_Caches[static_cast<size_t>(m_Count - 1)].get(); }

private:
    inline static ActorCacheManager* s_pInstance = nullptr;
    bool m_ExtraCaches;
    int m_Count;
    std::unique_ptr<ActorCache> m_Caches[3];
    int32_t m_PreloadSteps = 0;
};
