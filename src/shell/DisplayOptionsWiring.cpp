/*
 * Gives the scene graph, the minimap, the far billboards and the targeting their answers from the
 * options, shadow and zone objects. The lambdas hold no state: each finds its singleton when
 * called and falls back to a neutral answer when there is none. The hide-players switch lives in
 * the zone player, where the minimap reads and sets it, and the scene's draw cap passes through
 * the same switch on its way out. Actor shadows are drawn through a local helper that needs both
 * an actor and the shader system.
 */
#include "shell/DisplayOptionsWiring.h"

#include <new>

#include "core/CFeatureSwitch.h"
#include "entity/CBioticTarget.h"
#include "entity/CPlayer.h"
#include "entity/EntityObjectClass.h"
#include "entity/HalixActorClass.h"
#include "render/Halix3DClass.h"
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
#include "world/SceneGraphClass.h"

namespace {

// An actor's projected shadow, with its mount's for a rider: the silhouettes into their targets, then
// laid onto the ground and the structures under it.
void RenderActorProjectedShadow(SceneGraphEntity* e) {
    auto* entity = dynamic_cast<EntityObjectClass*>(e);
    HalixActorClass* actor = entity ? entity->GetActor() : nullptr;
    Halix3DClass* system = Halix3DClass::Get();
    HalixRenderResources* resources = system ? system->GetRenderResources() : nullptr;
    HalixShaderSystem* shaders = resources ? resources->GetShaderSystem() : nullptr;
    if (!actor || !shaders) return;
    HalixActorInst* mount = entity->GetVehicleModel();
    // False means there is nothing to lay down. Leaving here, before a shader is selected, keeps
    // SelectShader and EndShader paired.
    if (!actor->RenderProjectedShadow(mount)) return;
    shaders->SelectShader(21);
    shaders->ApplyVertexDeclaration();
    actor->RenderShadowReceivers(mount);
    shaders->EndShader();
}

}  // namespace

// Both values are in-out: they are overwritten only when the switch is on and the place qualifies,
// so the caller must fill them with its defaults first.
void ApplyZoneHidePlayers(int* cap, bool* hide) {
    CZoneBgmPlayer* zone = CZoneBgmPlayer::GetInstance();
    if (!zone || !zone->GetToggle()) return;
    bool applies = zone->IsCurrentRegionMarked();
    if (!applies) {
        // The area test is needed only where the region itself is not marked. It reads the scene
        // position, so it waits until the local player's scene actor is loaded; before that the
        // place counts as not qualifying.
        const CPlayer* player = CPlayer::GetLocalPlayer();
        CRegionAttrMap* regions = GetRegionAttrMap();
        applies = player && player->IsSceneActorLoaded() && regions &&
                  regions->IsInAreas191To194(player->GetScenePosition());
    }
    if (!applies) {
        // The switch is cleared, not just ignored, so returning to a marked region does not hide
        // the players again until it is set anew.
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
        // Must come last, since it overrides the option: with a player limit of 50 the cap stays
        // 50 in the open, but becomes 0 in a marked region with the switch on.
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
        // -1 tells the scene that the effect table has no entry for this pair.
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
    // The decal travels as an untyped pointer that the caller owns and hands back to
    // destroyCursorDecal. Null means the allocation failed.
    targeting.createCursorDecal = [](const char* file, const char* alphaFile, float range) -> void* {
        auto* decal = new (std::nothrow) HalixShadowClass(Halix3DClass::Get());
        if (!decal) return nullptr;
        decal->CreateShadowTexture(file ? file : "", alphaFile ? alphaFile : "", "mouse");
        decal->lightDistance = range;
        return decal;
    };
    // Takes only pointers made by createCursorDecal, because the cast back is unchecked; null is
    // harmless.
    targeting.destroyCursorDecal = [](void* decal) { delete static_cast<HalixShadowClass*>(decal); };
}
