#include "shell/CompositionRoot.h"

#include "core/HalixID2.h"
#include "entity/ActorCacheManager.h"
#include "entity/CEntityFactory.h"
#include "entity/CNpcInfoManager.h"
#include "entity/EntityAppearance.h"
#include "entity/EntityObjectClass.h"
#include "net/EntityRecords.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "world/HalixWorldClass.h"
#include "world/SceneGraphClass.h"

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

// The local player relocated by the server: the boxes and windows of the place it left close.
void InstallEntityRelocationLinks() {
    GetEntityAppearanceServices().closeRelocationBoxes = [] {
        if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) {
            boxes->CloseBoxes(0, 21, false);
            boxes->CloseBoxes(0, 22, false);
        }
        if (CUIWindowMgr* windows = CUIWindowMgr::GetInstance())
            for (int32_t id : {82, 83})
                if (windows->IsWindowOpen(id)) windows->CloseWindowById(id);
    };
}

}  // namespace

void InstallWorldWiring() {
    InstallWorldStreamingHooks();
}

void InstallEntityWiring() {
    InstallEntityRelocationLinks();
}

void InstallInterfaceWiring() {}
