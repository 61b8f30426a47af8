#include "shell/DisplayOptionsWiring.h"

#include <new>

#include "core/CFeatureSwitch.h"
#include "entity/CBioticTarget.h"
#include "entity/CPlayer.h"
#include "entity/EntityObjectClass.h"
#include "entity/HalixActorClass.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixProjectedShadow.h"
#include "render/HalixRenderResources.h"
#include "render/HalixShaderSystem.h"
#include "render/HalixShadowClass.h"
#include "shell/CGameOptionStore.h"
#include "skill/Billboard_LOD_Texture_Handler.h"
#include "skill/ClientSkillServices.h"
#include "skill/GameEffectTable.h"
#include "sound/CZoneBgmPlayer.h"
#include "windows/maps/CUIMiniMap.h"
#include "world/CClientProjectShadow.h"
#include "world/CRegionAttrMap.h"
#include "world/CStaticProjectShadowManager.h"
#include "world/EntityCollisionBase.h"
#include "world/HalixClientShadowClass.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainSystemClass.h"

namespace {

// An actor's projected shadow: its silhouette into its own target, then onto the terrain under it.
void RenderActorProjectedShadow(SceneGraphEntity* e) {
    auto* entity = dynamic_cast<EntityObjectClass*>(e);
    Halix3DClass* system = Halix3DClass::Get();
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    HalixProjectedShadow* shadow = entity ? entity->GetSceneProjectedShadow() : nullptr;
    const EntityCollisionBase* collision = e ? e->GetSceneCollision() : nullptr;
    if (!system || !terrain || !shadow || !shadow->HoldsSurface() || !collision) return;
    // Large casters are left to the static shadows.
    if (!(collision->GetBoundingRadius() * 0.005f <= 3.0f)) return;
    D3DXMATRIX world;
    if (!e->GetSceneActorWorld(&world)) return;
    const D3DXVECTOR3 p = e->GetScenePosition();
    // The silhouette pass is a scene of its own: the frame's scene is closed around it.
    IDirect3DDevice9* d3d = system->GetDevice() ? system->GetDevice()->GetD3DDevice() : nullptr;
    if (!d3d) return;
    const bool frameScene = SUCCEEDED(d3d->EndScene());
    bool drawn = shadow->BeginShadowScene(world, p.x, p.y, p.z, 150, 4, 4, 4, 1.0f);
    if (drawn) {
        e->RenderSceneActorAs(19);
        // Opaque meshes only: the frame's translucent ones are still queued for the screen.
        system->RenderSceneObjects(true, 0.0f, nullptr);
        drawn = shadow->EndShadowScene();
    }
    if (frameScene) d3d->BeginScene();
    if (!drawn) return;
    HalixRenderResources* resources = system->GetRenderResources();
    HalixShaderSystem* shaders = resources ? resources->GetShaderSystem() : nullptr;
    if (!shaders) return;
    shaders->SelectShader(21);
    shaders->ApplyVertexDeclaration();
    shadow->BeginProjectPass(world, 1.0f);
    const TerrainShadowGround ground(*terrain);
    HalixShadowReceiverRequest request;
    request.terrain = &ground;
    request.position = p;
    request.size = 1.0f;
    shadow->DrawReceivers(request);
    shaders->EndShader();
}

}  // namespace

void ApplyZoneHidePlayers(int* cap, bool* hide) {
    CZoneBgmPlayer* zone = CZoneBgmPlayer::GetInstance();
    if (!zone || !zone->GetToggle()) return;
    bool applies = zone->IsCurrentRegionMarked();
    if (!applies) {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        CRegionAttrMap* regions = GetRegionAttrMap();
        applies = player && player->IsSceneActorLoaded() && regions &&
                  regions->IsInAreas191To194(player->GetScenePosition());
    }
    if (!applies) {
        zone->SetToggle(false);
        return;
    }
    *cap = 0;
    *hide = CFeatureSwitch::Instance().IsEnabled(1);
}

void InstallDisplayOptionsWiring() {
    CUIMiniMapHooks& minimap = CUIMiniMap::Hooks();
    minimap.hidePlayers = [] {
        const CZoneBgmPlayer* zone = CZoneBgmPlayer::GetInstance();
        return zone && zone->GetToggle();
    };
    minimap.regionMarked = [] {
        const CZoneBgmPlayer* zone = CZoneBgmPlayer::GetInstance();
        return zone && zone->IsCurrentRegionMarked();
    };
    minimap.setHidePlayers = [](bool on) {
        if (CZoneBgmPlayer* zone = CZoneBgmPlayer::GetInstance()) zone->SetToggle(on);
    };
    SceneGraphClass::Hooks().playerDrawCap = [](int* cap, bool* hide) {
        if (const CGameOptionStore* options = CGameOptionStore::GetInstance()) *cap = options->m_PlayerLimit;
        *hide = false;
        ApplyZoneHidePlayers(cap, hide);
    };
    SceneGraphClass::Hooks().registerStaticShadows = [](const std::vector<SceneGraphEntity*>& visible) {
        if (CStaticProjectShadowManager* shadows = CStaticProjectShadowManager::GetInstance())
            shadows->RegisterVisible(visible);
    };
    // Projected actor shadows while the shadow option is on (render mode 2), else mode 1.
    SceneGraphClass::Hooks().renderMode = [] {
        const CClientProjectShadow* shadows = CClientProjectShadow::GetInstance();
        return shadows && shadows->IsEnabled() ? 2 : 1;
    };
    SceneGraphClass::Hooks().renderShadow = [](SceneGraphEntity* e) { RenderActorProjectedShadow(e); };
    SceneGraphClass::Hooks().groupMarkerEffect = [] {
        GameEffectEntry entry;
        return ClientSkillServices::FindEntry(0, 58, &entry) ? static_cast<int32_t>(entry.m_EffectId) : -1;
    };
    SceneGraphClass::Hooks().drawStaticShadows = [] {
        if (CStaticProjectShadowManager* shadows = CStaticProjectShadowManager::GetInstance())
            shadows->DrawShadows();
    };
    GetActorBillboardHooks().drawFarBillboard = [](uint32_t typeWord, const D3DXVECTOR3& position,
                                                   int alpha) {
        Billboard_LOD_Texture_Handler* billboards = Billboard_LOD_Texture_Handler::GetInstance();
        return billboards && billboards->DrawBillboard(typeWord, position, alpha);
    };
    TargetingHooks& targeting = GetTargetingHooks();
    targeting.createCursorDecal = [](const char* file, const char* alphaFile, float range) -> void* {
        auto* decal = new (std::nothrow) HalixShadowClass(Halix3DClass::Get());
        if (!decal) return nullptr;
        decal->CreateShadowTexture(file ? file : "", alphaFile ? alphaFile : "", "mouse");
        decal->lightDistance = range;
        return decal;
    };
    targeting.destroyCursorDecal = [](void* decal) { delete static_cast<HalixShadowClass*>(decal); };
}
