/*
 * Circulates a fixed pool of shadow objects between the free list, m_Active and m_Previous.
 * BeginFrame moves the last frame's active shadows to the previous map, Register takes them back
 * or renders new ones, and EndFrame frees the leftovers when the pool runs low. DrawShadows then
 * projects the shadows of the registered entities and empties that list, so it has to follow
 * RegisterVisible. Entities are held as plain pointers, which is why the draw pass checks them
 * against the visible list first.
 */
#include "world/CStaticProjectShadowManager.h"

#include <algorithm>
#include <cmath>

#include "core/CBugReport.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixFrustum.h"
#include "render/HalixProjectedShadow.h"
#include "render/HalixRenderResources.h"
#include "render/HalixShaderSystem.h"
#include "world/EntityCollisionBase.h"
#include "world/HalixClientShadowClass.h"
#include "world/PhysicsClass.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainSystemClass.h"

namespace {

constexpr int kStaticSilhouetteShader = 22;
constexpr int kStaticReceiverShader = 21;

bool StaticShadowFinite(const D3DXVECTOR3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

CStaticProjectShadowManager::CStaticProjectShadowManager(Halix3DClass* system) : m_System(system) {
    // m_Shadows owns the objects for the manager's lifetime; the free list and the map entries
    // only point to them.
    for (int i = 0; i < kShadowObjects; ++i) {
        m_Shadows.push_back(std::make_unique<HalixProjectedShadow>());
        m_Shadows.back()->SetOwner(system);
        m_Free.push_back(m_Shadows.back().get());
    }
    s_pInstance = this;
}

CStaticProjectShadowManager::~CStaticProjectShadowManager() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

bool CStaticProjectShadowManager::Skip() const {
    HalixD3DDevice* device = m_System ? m_System->GetDevice() : nullptr;
    return !m_Enabled || !device || device->IsLost();
}

// Does not release the render target, so callers give back only shadows whose target is gone or
// was just released.
void CStaticProjectShadowManager::GiveBack(HalixProjectedShadow* shadow) {
    if (shadow) m_Free.push_back(shadow);
}

// When skipped, the maps and the receivers stay as they were.
void CStaticProjectShadowManager::BeginFrame() {
    if (Skip()) return;
    // Shadows that no longer hold their surface have nothing to reuse, so they return to the pool
    // before the active ones move in.
    for (auto it = m_Previous.begin(); it != m_Previous.end();) {
        if (it->second.shadow->HoldsSurface()) {
            ++it;
            continue;
        }
        GiveBack(it->second.shadow);
        it = m_Previous.erase(it);
    }
    for (auto& [key, entry] : m_Active) {
        if (!entry.shadow->HoldsSurface()) {
            GiveBack(entry.shadow);
            continue;
        }
        auto [slot, inserted] = m_Previous.emplace(key, entry);
        // Registered again after surviving in the previous map: the newer entry is the same object.
        if (!inserted && slot->second.shadow != entry.shadow) {
            slot->second.shadow->ReleaseTarget();
            GiveBack(slot->second.shadow);
            slot->second = entry;
        }
    }
    m_Active.clear();
    m_Receivers.clear();
}

// Fills the entry in place and renders the silhouette. On failure the target is released, but the
// shadow itself is left for the caller to give back.
bool CStaticProjectShadowManager::RenderShadow(SceneGraphEntity* entity, Entry* entry, float radius) {
    HalixProjectedShadow* shadow = entry->shadow;
    if (!shadow->AcquireTarget()) {
        shadow->ReleaseTarget();
        return false;
    }
    shadow->lightDistance = 20000.0f;
    // Size and world matrix are kept in the entry because DrawShadows projects with the same
    // values. A radius of 1000 gives size 5, a radius of 4000 gives 10.
    entry->size = ShadowSize(radius);
    // Without an actor matrix the position alone is used, with no rotation or scale.
    if (!entity->GetSceneActorWorld(&entry->world)) {
        const D3DXVECTOR3& p = entity->GetScenePosition();
        D3DXMatrixTranslation(&entry->world, p.x, p.y, p.z);
    }
    const D3DXVECTOR3& p = entity->GetScenePosition();
    bool ok = shadow->BeginShadowScene(entry->world, p.x, p.y, p.z, 100, 20, 20, 20, entry->size);
    if (ok) {
        entity->RenderSceneActorAs(kStaticSilhouetteShader);
        m_System->RenderSceneObjects(false, 0.0f, nullptr);
        ok = shadow->EndShadowScene();
    }
    if (!ok) {
        shadow->ReleaseTarget();
        return false;
    }
    ++m_Rendered;
    shadow->staticMarker = 1;
    return true;
}

// True means that the entity has a shadow and will be considered by the next DrawShadows. The
// tests on kind, radius, distance and frustum come first, so that a rejected entity takes no
// shadow from the pool.
bool CStaticProjectShadowManager::Register(SceneGraphEntity* entity) {
    if (Skip() || !entity) return false;
    HalixD3DDevice* device = m_System->GetDevice();
    if (device->IsSunBelowHorizon()) return false;
    if (SceneGraphEntity::KindOf(entity->GetSceneKey()) != 7) return false;
    if (!entity->HasSceneActor()) {
        SendBugReport(123, "actor null", "CStaticProjectShadowManager::Register");
        return false;
    }
    if (!entity->IsSceneActorLoaded()) return false;
    const EntityCollisionBase* collision = entity->GetSceneCollision();
    HalixCamera* camera = m_System->GetCamera();
    if (!collision || !camera) return false;
    const float radius = collision->GetBoundingRadius();
    const D3DXVECTOR3& p = entity->GetScenePosition();
    // NaN compares false with both the radius and the distance limit and would pass them, so
    // non-finite values are refused explicitly.
    if (!std::isfinite(radius) || radius < kMinRadius || !StaticShadowFinite(p)) return false;
    const D3DXVECTOR3 d = p - *camera->GetEyePosition();
    if (D3DXVec3Length(&d) > kMaxDistance) return false;
    const float centre[3] = {p.x, p.y, p.z};
    if (camera->GetFrustum()->CullSphere(6, centre, radius) == HalixFrustum::kOutside) return false;

    const HalixID2& key = entity->GetSceneKey();
    if (m_Active.find(key) == m_Active.end()) {
        auto previous = m_Previous.find(key);
        // Moving the whole entry keeps its texture, matrix and cacheId, so nothing is rendered
        // again.
        if (previous != m_Previous.end()) {
            m_Active.emplace(key, previous->second);
            m_Previous.erase(previous);
        } else {
            // With the pool empty the entity goes without a shadow; it can succeed in a later
            // frame once EndFrame has freed some.
            if (m_Free.empty()) return false;
            Entry entry;
            entry.shadow = m_Free.back();
            m_Free.pop_back();
            if (!RenderShadow(entity, &entry, radius)) {
                GiveBack(entry.shadow);
                return false;
            }
            m_Active.emplace(key, entry);
        }
    }
    m_Registered.push_back(entity);
    CollectReceivers(entity);
    return true;
}

// Finds the ground below the object and marks entities of kinds 3, 4 and 9 near that point. With a
// radius of 1000, h is capped at 800: the trace starts 800 above the position and runs 1200 almost
// straight down, ending about 400 below it. Without a terrain hit no receivers are added. The
// results of all objects gather in one set until the next BeginFrame.
void CStaticProjectShadowManager::CollectReceivers(SceneGraphEntity* entity) {
    const EntityCollisionBase* collision = entity->GetSceneCollision();
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (!collision || !graph) return;
    const float h = std::min(collision->GetBoundingRadius(), 800.0f);
    const D3DXVECTOR3 start = entity->GetScenePosition() + D3DXVECTOR3(0.0f, h, 0.0f);
    D3DXVECTOR3 direction(0.001f, -0.99f, 0.0f);
    D3DXVec3Normalize(&direction, &direction);
    const D3DXVECTOR3 end = start + direction * (1.5f * h);
    D3DXVECTOR3 hit;
    float distance = 0.0f;
    if (!TraceTerrainSegment(start, end, &hit, &distance, false)) return;
    graph->CollectInRangeNetAndPlain(D3DXVECTOR4(hit.x, hit.y, hit.z, 100.0f));
    for (SceneGraphEntity* e : graph->GetRangeResults()) {
        const uint32_t kind = SceneGraphEntity::KindOf(e->GetSceneKey());
        if (kind == 3 || kind == 4 || kind == 9) m_Receivers.insert(e);
    }
}

// Acts only when at most 2 of the 20 shadows are free. By then m_Previous holds just the objects
// not registered again this frame; run before the registrations, it would discard textures about
// to be reused.
void CStaticProjectShadowManager::EndFrame() {
    if (Skip() || m_Free.size() > 2) return;
    for (auto& [key, entry] : m_Previous) {
        entry.shadow->ReleaseTarget();
        GiveBack(entry.shadow);
    }
    m_Previous.clear();
}

void CStaticProjectShadowManager::RegisterVisible(const std::vector<SceneGraphEntity*>& visible) {
    BeginFrame();
    for (SceneGraphEntity* e : visible) Register(e);
    EndFrame();
}

void CStaticProjectShadowManager::DrawShadows() {
    // Reset before the early returns, so that a skipped pass reports 0 draws.
    m_Drawn = 0;
    if (Skip()) return;
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    HalixRenderResources* resources = m_System->GetRenderResources();
    HalixShaderSystem* shaders = resources ? resources->GetShaderSystem() : nullptr;
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    if (m_Registered.empty() || !graph || !graph->GetLocalPlayer() || !shaders || !terrain) {
        // The list is emptied even when nothing can be drawn, so these pointers are not carried
        // into a later pass.
        m_Registered.clear();
        return;
    }
    // Each request points to this object, so it has to outlive the loop.
    const TerrainShadowGround ground(*terrain);
    const std::vector<SceneGraphEntity*>& visible = graph->GetVisibleList();
    shaders->SelectShader(kStaticReceiverShader);
    shaders->ApplyVertexDeclaration();
    for (SceneGraphEntity* e : m_Registered) {
        // Only entities still registered with the graph are touched: one may have left since.
        if (std::find(visible.begin(), visible.end(), e) == visible.end()) continue;
        auto it = m_Active.find(e->GetSceneKey());
        if (it == m_Active.end()) continue;
        // Taken by reference, so that DrawReceivers gets the address of the stored cacheId and not
        // that of a copy.
        Entry& entry = it->second;
        entry.shadow->BeginProjectPass(entry.world, entry.size);
        HalixShadowReceiverRequest request;
        request.terrain = &ground;
        request.position = e->GetScenePosition();
        request.size = entry.size;
        request.cache = true;
        request.cacheId = &entry.cacheId;
        entry.shadow->DrawReceivers(request);
        m_Drawn += entry.shadow->GetLastDraws();
    }
    shaders->EndShader();
    m_Registered.clear();
}

// Looks the pointer up by address alone, so an entity that has since been destroyed does no harm
// in the set.
bool CStaticProjectShadowManager::IsReceiver(const SceneGraphEntity* entity) const {
    return m_Enabled && m_Receivers.count(entity) != 0;
}
