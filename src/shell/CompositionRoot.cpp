#include "shell/CompositionRoot.h"

#include "core/HalixID2.h"
#include "entity/ActorCacheManager.h"
#include "entity/CEntityFactory.h"
#include "entity/CNpcInfoManager.h"
#include "entity/EntityObjectClass.h"
#include "net/EntityRecords.h"
#include "render/Halix3DClass.h"
#include "world/HalixWorldClass.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainSystemClass.h"

namespace {

// The world sits below the entity layer: it reaches the actor cache and the entity factory through
// these hooks, and the loader threads build terrain pages with the world's page reader.
void InstallWorldStreamingHooks() {
    WorldStreamingHooks& hooks = HalixWorldClass::Hooks();
    hooks.requestTerrainPage = [](int32_t x, int32_t z) -> uint32_t {
        ActorCacheManager* cache = ActorCacheManager::GetInstance();
        return cache ? cache->RequestTerrainPage(x, z) : 0;
    };
    hooks.releaseTerrainPage = [](uint32_t handle) {
        if (ActorCacheManager* cache = ActorCacheManager::GetInstance()) cache->ReleaseTerrainPage(handle);
    };
    hooks.suspendLoading = [](bool on, bool wait) {
        if (ActorCacheManager* cache = ActorCacheManager::GetInstance()) cache->SuspendLoading(on, wait);
    };
    hooks.isLoadingSuspended = [] {
        ActorCacheManager* cache = ActorCacheManager::GetInstance();
        return cache && cache->IsLoadingSuspended();
    };
    hooks.getResumeTime = [] {
        ActorCacheManager* cache = ActorCacheManager::GetInstance();
        return cache ? cache->GetResumeTime() : -1000.0;
    };
    hooks.createPlacedEntity = [](const HalixID2& key, const D3DXVECTOR3& position,
                                  const D3DXVECTOR3& rotation,
                                  const D3DXVECTOR3& scale) -> SceneGraphEntity* {
        CEntityFactory* factory = CEntityFactory::GetInstance();
        if (!factory) return nullptr;
        EntityCreateInfo info;
        info.m_ID = key;
        info.m_Position = position;
        info.m_Rotation = rotation;
        info.m_Scale = scale;
        EntityObjectClass* entity = factory->CreateWorldEntity(&info, nullptr);
        SceneGraphClass* graph = SceneGraphClass::GetInstance();
        if (entity && graph && !entity->GetSceneNode()) graph->AddEntity(entity);
        return entity;
    };
    hooks.releaseEntity = [](SceneGraphEntity* entity) {
        CEntityFactory* factory = CEntityFactory::GetInstance();
        if (auto* object = dynamic_cast<EntityObjectClass*>(entity); object && factory)
            factory->ReleaseEntity(object);
    };
    hooks.reloadPlacements = [] {
        if (CNpcInfoManager* npcs = CNpcInfoManager::GetInstance()) npcs->LoadAll(true);
        if (CStatueInfoManager* statues = CStatueInfoManager::GetInstance()) statues->LoadAll(true);
    };
    ActorCache::SetPageBuilder(&HalixWorldClass::BuildTerrainPage);
}

// The 3D system's scene flush draws the terrain's water between the opaque and the alpha meshes.
void InstallWorldDrawHooks() {
    Halix3DClass::Hooks().drawWater = [](TerrainSystemClass* terrain, float step) {
        terrain->RenderWater(step);
    };
}

}  // namespace

void InstallWorldWiring() {
    InstallWorldStreamingHooks();
    InstallWorldDrawHooks();
}

void InstallEntityWiring() {}

void InstallInterfaceWiring() {}
