/*
 * Casts a ray from the camera through the cursor and works out which entity it means. SetUpRay
 * builds the segment for both picks and the occluder search. The click pick and the occluder
 * search trace it through the physics, while the per-frame pick tests the scene graph's nearby
 * entities one by one. UpdateOccluder and ClearOccluder form a pair around drawing and share
 * m_pOccluder. The click pick also leaves a key and place from which the debug overlay finds its
 * entity again.
 */
#include "ui/MousePickerClass.h"

#include <cmath>
#include <cstdio>

#include "core/CVariableManagerClass.h"
#include "core/ClientGlobals.h"
#include "core/ServiceHub.h"
#include "entity/CEntityFactory.h"
#include "entity/CPlayer.h"
#include "entity/EntityTemplateDb.h"
#include "entity/HalixActorClass.h"
#include "entity/NetEntityClass2.h"
#include "entity/SiegeBuildings.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "tables/EntityScript.h"
#include "ui/FontClass.h"
#include "world/CollisionTriangle.h"
#include "world/EntityCollisionBase.h"
#include "world/HCamera.h"
#include "world/HalixWorldClass.h"
#include "world/PhysicsClass.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr float kEyeGap = 50.0f;
constexpr int kGroundOffset = 100;

uint32_t KindOf(const SceneGraphEntity& e) {
    return SceneGraphEntity::KindOf(e.GetSceneKey());
}

SceneGraphEntity* LocalPlayer() {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    return graph != nullptr ? graph->GetLocalPlayer() : nullptr;
}

// A kind 3 entity that is not a CPlayer counts as visible.
bool IsHiddenPlayer(const SceneGraphEntity& e) {
    if (KindOf(e) != 3) return false;
    const auto* player = dynamic_cast<const CPlayer*>(&e);
    return player != nullptr && !player->IsVisible();
}

// The kinds both picks answer (with the non-blocking ones); PickUnderCursor adds its siege test.
bool IsPickableKind(const HalixID2& id) {
    switch (id.m_Type >> 16) {
        case 3:
        case 4:
        case 5:
        case 27:
        case 49:
        case 50:
        case 51:
        case 65:
        case 71:
        case 76:
            return true;
        default:
            // Only kind 11 is added here, since 49 and 76 are already listed above.
            return IsNonBlockingKind(id);
    }
}

bool HasBoxCollision(const SceneGraphEntity& e) {
    const EntityCollisionBase* collision = e.GetSceneCollision();
    return collision != nullptr && collision->GetKind() == EntityCollisionBase::kBox;
}

bool ShowCollision() {
    CVariableManagerClass* variables = CVariableManagerClass::GetInstance();
    return variables != nullptr && variables->GetFloat("SHOW_COLLISION") != 0.0f;
}

// Accepts null, because dynamic_cast of a null pointer gives null; UpdateOccluder relies on this
// when nothing was found.
HalixActorClass* ActorOf(SceneGraphEntity* e) {
    auto* object = dynamic_cast<EntityObjectClass*>(e);
    return object != nullptr ? object->GetActor() : nullptr;
}

bool IsFinite(const D3DXVECTOR3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

bool IsNonBlockingKind(const HalixID2& id) {
    // The kind is the upper half of m_Type: 0x00310005 gives 49.
    const uint32_t kind = id.m_Type >> 16;
    return kind == 11 || kind == 49 || kind == 76;
}

MousePickerClass::MousePickerClass(Halix3DClass* engine, float pickDistance)
    : m_PickDistance(pickDistance), m_pEngine(engine) {}

MousePickerClass::~MousePickerClass() = default;

// Asked of the engine at each use and not kept; null without an engine, so callers have to check.
HalixCamera* MousePickerClass::Camera() const {
    return m_pEngine != nullptr ? m_pEngine->GetCamera() : nullptr;
}

// The fallback asks for everything within 1 unit of the stored place and compares keys. It starts
// a new range query, so do not call it while walking GetRangeResults.
SceneGraphEntity* MousePickerClass::GetDebugEntity() const {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (graph == nullptr || m_DebugKey.IsNull()) return nullptr;
    if (SceneGraphEntity* found = graph->FindEntity(m_DebugKey)) return found;
    // World objects have no manager to find them by key: ask the trees where the pick left them.
    graph->CollectInRangeAll(D3DXVECTOR4(m_DebugAt.x, m_DebugAt.y, m_DebugAt.z, 1.0f));
    for (SceneGraphEntity* e : graph->GetRangeResults())
        if (e->GetSceneKey() == m_DebugKey) return e;
    return nullptr;
}

bool MousePickerClass::SetUpRay(SceneGraphEntity* player, bool raise, D3DXVECTOR3* start,
                                D3DXVECTOR3* end) const {
    // With a pick distance of 5000, end lies 5000 direction lengths from the ray's origin and
    // start lies 4950 back from end, which puts it 50 in front of the origin.
    HalixCamera* camera = Camera();
    if (camera == nullptr) return false;
    D3DXVECTOR3 origin, direction;
    if (!camera->ScreenToWorldRay(g_hWnd, &origin, &direction) || !IsFinite(origin) || !IsFinite(direction))
        return false;
    *end = origin + direction * m_PickDistance;
    *start = *end - direction * (m_PickDistance - kEyeGap);
    if (!raise || player == nullptr) return true;
    const D3DXVECTOR3& at = player->GetScenePosition();
    // Screen y grows downwards. With the player at 310, an end at 304 counts as above it, but one
    // at 305 does not because of the 5 pixel margin.
    int endX = 0, endY = 0, playerX = 0, playerY = 0;
    // Raising is optional: if either point cannot be projected, the plain ray still stands.
    if (!camera->WorldToScreen(end, &endX, &endY) || !camera->WorldToScreen(&at, &playerX, &playerY))
        return true;
    // Pointing above the player: what stands between the eye and the player is passed over.
    if (endY + 5 < playerY) {
        const D3DXVECTOR3 gap = *start - at;
        // Start moves along the ray by its distance to the player less 50: from 800 away it moves
        // 750. Closer than 50 it stays, as a negative k would push it back behind its old place.
        float k = D3DXVec3Length(&gap) - kEyeGap;
        if (k < 0.0f) k = 0.0f;
        *start += direction * k;
    }
    return true;
}

void MousePickerClass::SetPlayerTarget(SceneGraphEntity* player, const HalixID2& id) {
    auto* entity = dynamic_cast<NetEntityClass2*>(player);
    // A player that is not a NetEntityClass2 keeps its target; a null id means no target.
    if (entity != nullptr) Services().Targeting().SetTarget(entity, id);
}

void MousePickerClass::LightEntity(SceneGraphEntity* entity) const {
    auto* net = dynamic_cast<NetEntityClass2*>(entity);
    if (net == nullptr) return;
    // Stays zero without a camera or a view direction, which puts the light straight above the
    // entity.
    D3DXVECTOR3 back(0.0f, 0.0f, 0.0f);
    if (HalixCamera* camera = Camera()) {
        D3DXVECTOR3 view = *camera->GetViewDirection();
        if (D3DXVec3Length(&view) > 0.0f) D3DXVec3Normalize(&back, &view);
        back = -back;
    }
    EntityMouseOverLight& light = net->GetMouseOverLight();
    light.m_bOn = 1;
    light.m_bSecond = 0;
    light.m_fFactor = 0.5f;
    // 150 above the entity and 200 back against the view: for an entity at the origin and a view
    // of (0, 0, 1) the light sits at (0, 150, -200).
    light.m_Position = net->GetPosition() + D3DXVECTOR3(0.0f, 150.0f, 0.0f) + back * 200.0f;
    light.m_fRed = light.m_fGreen = light.m_fBlue = 1.0f;
    light.m_fAttenuation0 = 0.0f;
    light.m_fAttenuation1 = 0.0025f;
    light.m_fAttenuation2 = 0.0f;
    light.m_fRange = 1000.0f;
}

SceneGraphEntity* MousePickerClass::PickUnderCursor(D3DXVECTOR3* out, bool setTarget) {
    SceneGraphEntity* player = LocalPlayer();
    if (player == nullptr) return nullptr;
    D3DXVECTOR3 start, end;
    // Without a ray, out, the target and the debug key all keep their old values.
    if (!SetUpRay(player, true, &start, &end)) return nullptr;
    PhysicsClass* physics = PhysicsClass::GetInstance();
    const HalixID2 playerKey = player->GetSceneKey();
    D3DXVECTOR3 normal(0.0f, 1.0f, 0.0f);
    SceneGraphEntity* hit =
        physics != nullptr ? physics->TraceSegment(&playerKey, start, &end, &normal) : nullptr;
    // The trace takes end as the far end of the segment and hands it back as the point of the hit.
    D3DXVECTOR3 point = end;

    // A miss still yields a click point, the far end passed through the ground query, and it
    // clears both the target and the debug entity.
    if (hit == nullptr) {
        if (physics != nullptr) physics->GetGroundHeight(HalixID2(), &point, nullptr, kGroundOffset);
        if (out != nullptr) *out = point;
        if (setTarget) SetPlayerTarget(player, HalixID2());
        m_DebugKey.Reset();
        return nullptr;
    }

    const HalixID2 key = hit->GetSceneKey();
    // Before the kind filter: a hit the filter rejects still becomes the current target.
    if (setTarget) SetPlayerTarget(player, key);

    // Keep the click point off walls, towards the eye.
    D3DXVECTOR3 toward(start.x - point.x, 0.0f, start.z - point.z);
    // A ray straight down has no horizontal part; the vector then stays zero and the shifts below
    // do nothing.
    if (D3DXVec3Length(&toward) > 0.0f) D3DXVec3Normalize(&toward, &toward);
    const uint32_t flags = hit->GetSceneKindClass();
    const uint32_t kind = KindOf(*hit);
    // The first matching case decides: a hit with flag 0x02 on a gentle slope is not shifted, even
    // if 0x10 is set too.
    if (flags & 0x02) {
        if (IsSteepOrDownFacing(normal.x, normal.y, normal.z)) point += toward * 50.0f;
    } else if (kind == 22) {
        if (HasBoxCollision(*hit)) point += toward * 50.0f;
    } else if (flags & 0x10) {
        const D3DXVECTOR3 stepped = point + toward * 80.0f;
        const D3DXVECTOR3 ahead = stepped - start, onHit = point - start;
        // A step of 80 can overshoot the start. On a level ray with the start 60 from the hit it
        // lands 20 beyond, the dot product is 20 * -60 = -1200, and the start is used instead.
        point = D3DXVec3Dot(&ahead, &onHit) < 0.0f ? start : stepped;
        // The point has moved sideways, so the ground under the new spot has to be looked up
        // again.
        if (physics != nullptr) physics->GetGroundHeight(HalixID2(), &point, nullptr, kGroundOffset);
    }
    if (out != nullptr) *out = point;

    if (ShowCollision()) {
        // Recorded ahead of the kind filter, so the overlay can also show hits that this pick
        // answers with null.
        m_DebugKey = key;
        m_DebugAt = hit->GetScenePosition();
    } else {
        m_DebugKey.Reset();
    }

    if (kind == 3) {
        if (IsHiddenPlayer(*hit)) return nullptr;
    } else if (!IsPickableKind(key)) {
        return nullptr;
    }
    if (IsNetEntityKind(&key)) LightEntity(hit);
    // Kind 50 passes the shared filter, but only siege buildings are answered. As this follows the
    // lighting, a rejected entity may already be lit.
    if (kind == 50 && !IsSiegeBuilding(key)) return nullptr;
    return hit;
}

SceneGraphEntity* MousePickerClass::PickEntityUnderCursor() {
    SceneGraphEntity* player = LocalPlayer();
    if (player == nullptr) return nullptr;
    D3DXVECTOR3 start, end;
    if (!SetUpRay(player, true, &start, &end)) return nullptr;
    D3DXVECTOR3 hit, normal;
    float distance = 0.0f;
    // Only the kinds this search accepts are tested, so objects of other kinds standing in front
    // do not hide an entity.
    SceneGraphEntity* entity =
        FindNearestEntityOnSegment(player->GetSceneKey(), start, end, &hit, &distance, &normal);
    if (entity == nullptr || IsHiddenPlayer(*entity)) return nullptr;
    const HalixID2& key = entity->GetSceneKey();
    // The kind filter decides only about the light here; the entity is returned either way.
    if (IsPickableKind(key) && IsNetEntityKind(&key)) LightEntity(entity);
    return entity;
}

SceneGraphEntity* MousePickerClass::FindNearestEntityOnSegment(const HalixID2& excluded,
                                                               const D3DXVECTOR3& start,
                                                               const D3DXVECTOR3& end, D3DXVECTOR3* hit,
                                                               float* distance, D3DXVECTOR3* normal) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (graph == nullptr) return nullptr;
    const D3DXVECTOR3 span = end - start;
    // A sphere around start with the segment's length as radius reaches every point of the
    // segment.
    graph->CollectInRangeNetAndSolid(D3DXVECTOR4(start.x, start.y, start.z, D3DXVec3Length(&span)));
    static const D3DXVECTOR3 kLow(-1.0f, -1.0f, -1.0f), kHigh(1.0f, 1.0f, 1.0f);
    float best = 1e9f;
    SceneGraphEntity* result = nullptr;
    for (SceneGraphEntity* e : graph->GetRangeResults()) {
        const HalixID2& key = e->GetSceneKey();
        if (key == excluded || !e->HasSceneActor() || e->GetSceneScript() == nullptr) continue;
        const uint32_t kind = KindOf(*e);
        // Kinds 4, 27 and 65 drop out at zero hit points or below; other kinds are not asked for
        // theirs.
        if ((kind == 4 || kind == 27 || kind == 65) && e->GetSceneHitPoints() <= 0) continue;
        if (!IsNetEntityKind(&key) && kind != 65) continue;
        EntityCollisionBase* collision = e->GetSceneCollision();
        if (collision == nullptr) continue;
        D3DXVECTOR3 h, n;
        float d = 0.0f;
        // h and n are locals so that a farther hit cannot overwrite the values of the nearest one.
        if (collision->IntersectRay(start, end, kLow, kHigh, e, &h, &n, &d) && d < best) {
            best = d;
            result = e;
            if (hit != nullptr) *hit = h;
            if (normal != nullptr) *normal = n;
        }
    }
    if (result != nullptr && distance != nullptr) *distance = best;
    return result;
}

SceneGraphEntity* MousePickerClass::FindOccluder() {
    HalixCamera* camera = Camera();
    SceneGraphEntity* player = LocalPlayer();
    PhysicsClass* physics = PhysicsClass::GetInstance();
    if (camera == nullptr || player == nullptr || physics == nullptr) return nullptr;
    D3DXVECTOR3 start, end;
    // Not raised: a raised start would skip the very objects between the camera and the player
    // that are wanted here.
    if (!SetUpRay(player, false, &start, &end)) return nullptr;
    const HalixID2 playerKey = player->GetSceneKey();
    D3DXVECTOR3 normal(0.0f, 1.0f, 0.0f);
    SceneGraphEntity* hit = physics->TraceSegment(&playerKey, start, &end, &normal);
    if (hit == nullptr) return nullptr;

    const D3DXVECTOR3& eye = *camera->GetEyePosition();
    const D3DXVECTOR3& at = player->GetScenePosition();
    const D3DXVECTOR3& there = hit->GetScenePosition();
    // Compares the entities' positions on the ground plane, not the point of the hit. An object
    // 300 from the eye passes with the player at 500; at equal distance it is not an occluder.
    const float hitGap = std::hypot(there.x - eye.x, there.z - eye.z);
    const float playerGap = std::hypot(at.x - eye.x, at.z - eye.z);
    if (!(hitGap < playerGap)) return nullptr;

    const uint32_t kind = KindOf(*hit);
    // Without flag 0x02 only kind 22 with a box can be an occluder.
    if (!(hit->GetSceneKindClass() & 0x02)) return kind == 22 && HasBoxCollision(*hit) ? hit : nullptr;
    if (HasBoxCollision(*hit)) return hit;
    HCamera* gameCamera = HCamera::GetInstance();
    HalixWorldClass* world = HalixWorldClass::GetInstance();
    const EntityCollisionBase* collision = hit->GetSceneCollision();
    // Other shapes need all of these at once: a camera far from the ground, no special tile, a hit
    // more than 100 above the player and a radius under 2000. A missing world counts as no special
    // tile.
    if (gameCamera != nullptr && gameCamera->IsFarFromGround() &&
        !(world != nullptr && world->IsInSpecialTile()) && end.y > at.y + 100.0f && collision != nullptr &&
        collision->GetCollisionRadius() < 2000.0f)
        return hit;
    // Kinds 8 and 10 qualify even when those conditions fail.
    if (kind == 10 || kind == 8) return hit;
    return nullptr;
}

void MousePickerClass::UpdateOccluder() {
    // The old pointer is dropped without restoring its actor, so ClearOccluder has to run between
    // two updates or the earlier object stays translucent.
    m_pOccluder = nullptr;
    SceneGraphEntity* occluder = FindOccluder();
    // Nothing to make translucent without an actor.
    HalixActorClass* actor = ActorOf(occluder);
    if (actor == nullptr) return;
    actor->GetFade().SetTranslucent(true);
    // Stored only once the actor has been made translucent, so ClearOccluder has something to undo
    // exactly when this is set.
    m_pOccluder = occluder;
}

void MousePickerClass::ClearOccluder() {
    if (m_pOccluder == nullptr) return;
    // The entity is used through a plain pointer, so it has to live until the bracket closes. Its
    // actor is fetched again and may be gone by then.
    if (HalixActorClass* actor = ActorOf(m_pOccluder)) actor->GetFade().SetTranslucent(false);
    m_pOccluder = nullptr;
}

void MousePickerClass::DrawDebugOverlay() {
    if (!ShowCollision()) return;
    SceneGraphEntity* entity = GetDebugEntity();
    if (entity == nullptr) return;
    EntityCollisionBase* collision = entity->GetSceneCollision();
    if (collision == nullptr || collision->GetKind() == EntityCollisionBase::kNone) return;
    // Drawn before the camera, font and script checks, so the box can appear without its label.
    collision->RenderBox(entity);

    HalixCamera* camera = Camera();
    FontClass* font = FontClass::GetInstance();
    if (camera == nullptr || font == nullptr) return;
    const HalixID2& key = entity->GetSceneKey();
    const EntityScript* script = EntityTemplateDb::FindScript(key.m_Type);
    if (script == nullptr) return;
    int x = 0, y = 0;
    camera->WorldToScreen(&entity->GetScenePosition(), &x, &y);
    // The name is data: an argument, never the format.
    char text[512];
    // The label shows the kind, the lower half of m_Type and the radius: 0x00040102 prints 4 and
    // 258. Text beyond 511 characters is cut off.
    std::snprintf(text, sizeof text, "[%s] - (%d) -(%d) [%f]", script->m_Text2.c_str(),
                  static_cast<int>(key.m_Type >> 16), static_cast<int>(key.m_Type & 0xFFFF),
                  static_cast<double>(collision->GetCollisionRadius()));
    font->PutQueuedString(FontTextEntry{2, x, y, text});
}
