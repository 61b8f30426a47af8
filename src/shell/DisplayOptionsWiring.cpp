#include "shell/DisplayOptionsWiring.h"

#include <new>

#include "entity/CBioticTarget.h"
#include "entity/HalixActorClass.h"
#include "render/Halix3DClass.h"
#include "render/HalixShadowClass.h"
#include "shell/CGameOptionStore.h"
#include "skill/Billboard_LOD_Texture_Handler.h"
#include "world/CStaticProjectShadowManager.h"
#include "world/SceneGraphClass.h"

void InstallDisplayOptionsWiring() {
    SceneGraphClass::Hooks().playerDrawCap = [](int* cap, bool* hide) {
        if (const CGameOptionStore* options = CGameOptionStore::GetInstance()) *cap = options->m_PlayerLimit;
        *hide = false;
    };
    SceneGraphClass::Hooks().registerStaticShadows = [](const std::vector<SceneGraphEntity*>& visible) {
        if (CStaticProjectShadowManager* shadows = CStaticProjectShadowManager::GetInstance())
            shadows->RegisterVisible(visible);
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
