/*
 * Answers where entities and flying objects are, which way they face and where a hit on them
 * lands. Owners arrive as untyped pointers: AsEntity turns flying objects away, and most entity
 * queries then compare the pointer with what the scene graph holds under its id. Points come from
 * collision shapes when a registered striker is given, otherwise from the spine and head bones,
 * with fixed heights as fallback. A false answer may still have written a substitute point or may
 * leave the output untouched, depending on the query and on what failed.
 */
#include "skill/ZeravEffectExternModule.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "effect/UFO_Entity.h"
#include "entity/EntityObjectClass.h"
#include "entity/HalixActorClass.h"
#include "world/EntityCollisionBase.h"
#include "world/SceneGraphClass.h"

namespace {

const D3DXVECTOR3 kZero{0.0f, 0.0f, 0.0f};
// Where a struck point stands when the entity cannot say.
const D3DXVECTOR3 kUnknownStruckPoint{0.0f, 170.0f, 0.0f};
constexpr float kSpineFallback = 120.0f;
constexpr float kHeadFallback = 180.0f;
constexpr float kBoxHeightShare = 0.7f;
constexpr float kRadiusShare = 0.35f;

// Lets a query write its zero answer and fail in one return; a null output is accepted.
bool Zero(D3DXVECTOR3* out) {
    if (out) *out = kZero;
    return false;
}

// A flying object is never taken for an entity.
EntityObjectClass* AsEntity(void* object) {
    if (!object || UFO_Entity::IsLive(object)) return nullptr;
    return static_cast<EntityObjectClass*>(object);
}

SceneGraphEntity* RegisteredUnder(const EntityObjectClass& entity) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    return graph ? graph->FindEntity(entity.GetID()) : nullptr;
}

bool IsRegistered(EntityObjectClass& entity) {
    // The cast brings both sides to the same base type before the addresses are compared. Without
    // a scene graph the look-up gives null, so nothing counts as registered.
    return RegisteredUnder(entity) == static_cast<SceneGraphEntity*>(&entity);
}

// Zero for a shape that is not a box and for a box without data.
float BoxHeight(const EntityCollisionBase& shape) {
    const auto* box = dynamic_cast<const CBoxCollisionBase*>(&shape);
    const CollisionBoxData* data = box ? box->GetBox() : nullptr;
    return data ? data->maximum.y - data->minimum.y : 0.0f;
}

// A zero vector stays zero instead of being divided by its length, so two entities on the same
// spot yield no direction.
D3DXVECTOR3 Unit(D3DXVECTOR3 v) {
    const float length = D3DXVec3Length(&v);
    return length > 0.0f ? v / length : kZero;
}

// Horizontal facing of the entity: forward turned by its angles (the yaw half a turn round), flattened.
D3DXVECTOR3 Facing(const EntityObjectClass& entity) {
    // Turns about X, then Y, then Z. With all angles 0 the added half turn makes the facing -Z.
    const D3DXVECTOR3& a = entity.GetRotation();
    D3DXMATRIX m, turn;
    D3DXMatrixRotationX(&m, a.x);
    D3DXMatrixMultiply(&m, &m, D3DXMatrixRotationY(&turn, a.y + std::numbers::pi_v<float>));
    D3DXMatrixMultiply(&m, &m, D3DXMatrixRotationZ(&turn, a.z));
    const D3DXVECTOR3 forward{0.0f, 0.0f, 1.0f};
    D3DXVECTOR3 facing;
    D3DXVec3TransformNormal(&facing, &forward, &m);
    facing.y = 0.0f;
    return Unit(facing);
}

}  // namespace

ZeravEffectExternModule::ZeravEffectExternModule() {
    s_pInstance = this;
}

ZeravEffectExternModule::~ZeravEffectExternModule() {
    // A later module may have taken over the pointer, so only the current holder clears it.
    if (s_pInstance == this) s_pInstance = nullptr;
}

bool ZeravEffectExternModule::HasLoadedActor(EntityObjectClass& entity) {
    return entity.IsActorReady();
}

HalixActorInst* ZeravEffectExternModule::ActorInstanceOf(EntityObjectClass& entity) {
    HalixActorClass* actor = entity.GetActor();
    return actor ? actor->GetActorInstance() : nullptr;
}

// Each bone falls back on its own. With both missing the height is (9 * 120 + 180) / 10 = 126
// above the entity's position.
D3DXVECTOR3 ZeravEffectExternModule::SpineHeadPoint(EntityObjectClass& entity, HalixActorInst* actor) {
    const D3DXVECTOR3& at = entity.GetPosition();
    D3DXVECTOR3 spine, head;
    if (!GetActorBone(actor, "Bip01 Spine", &spine)) spine = at + D3DXVECTOR3(0.0f, kSpineFallback, 0.0f);
    if (!GetActorBone(actor, "Bip01 Head", &head)) head = at + D3DXVECTOR3(0.0f, kHeadFallback, 0.0f);
    return (spine * 9.0f + head) * 0.1f;
}

// Uses the entity registered under the id and does not require it to be the object passed in. True
// means its actor is loaded; the instance written can still be null, and a null output asks for
// the loaded state alone.
bool ZeravEffectExternModule::EEM_GetEntityActorInst(void* entity, HalixActorInst** actor) {
    if (actor) *actor = nullptr;
    EntityObjectClass* e = AsEntity(entity);
    auto* registered = e ? dynamic_cast<EntityObjectClass*>(RegisteredUnder(*e)) : nullptr;
    if (!registered || !HasLoadedActor(*registered)) return false;
    if (actor) *actor = ActorInstanceOf(*registered);
    return true;
}

bool ZeravEffectExternModule::EEM_GetEntityPosition(void* entity, D3DXVECTOR3* out) {
    EntityObjectClass* e = AsEntity(entity);
    // An entity without an effect list gets the zero answer; registration is not checked here.
    if (!e || !out || !e->GetEffectList()) return Zero(out);
    *out = e->GetPosition();
    return true;
}

bool ZeravEffectExternModule::EEM_GetEntityAngle(void* entity, D3DXVECTOR3* out) {
    EntityObjectClass* e = AsEntity(entity);
    if (!e || !out || !e->GetEffectList()) return Zero(out);
    *out = e->GetRotation();
    return true;
}

bool ZeravEffectExternModule::EEM_GetEntityID(void* object, HalixID2* out) {
    EntityObjectClass* e = AsEntity(object);
    if (!out) return false;
    // A flying object or null yields a reset id, so no earlier id stays in the output.
    if (!e) {
        out->Reset();
        return false;
    }
    *out = e->GetID();
    return true;
}

bool ZeravEffectExternModule::EEM_GetObjectPosition(void* object, D3DXVECTOR3* out) {
    if (!out || !UFO_Entity::IsLive(object)) return Zero(out);
    *out = static_cast<UFO_Entity*>(object)->m_Position;
    return true;
}

bool ZeravEffectExternModule::EEM_GetObjectSecondPosition(void* object, D3DXVECTOR3* out) {
    // Hands out m_Direction, which TargetTraceFlyingObject keeps as a heading, not a place in the
    // world.
    if (!out || !UFO_Entity::IsLive(object)) return Zero(out);
    *out = static_cast<UFO_Entity*>(object)->m_Direction;
    return true;
}

bool ZeravEffectExternModule::EEM_GetTargetBonePosition(void* entity, D3DXVECTOR3* out, void* other) {
    if (!out) return false;
    EntityObjectClass* e = AsEntity(entity);
    if (!e) {
        *out = kUnknownStruckPoint;
        return false;
    }
    // Any entity registered under the id is enough here, and a failure leaves the output
    // untouched.
    if (!RegisteredUnder(*e)) return false;
    EntityObjectClass* o = AsEntity(other);
    if (o && IsRegistered(*o)) {
        const EntityCollisionBase* mine = e->GetCollisionBase();
        const EntityCollisionBase* theirs = o->GetCollisionBase();
        if (!mine || !theirs) {
            *out = e->GetPosition() + D3DXVECTOR3(0.0f, 100.0f, 0.0f);
            return true;
        }
        // The radii stand in as heights unless the striker has a box and the struck entity a box
        // or model. Boxes 200 and 150 high give 140 and 105, and the lower one, 105, is used, so
        // the point does not rise above the smaller of the two.
        float theirHeight = theirs->GetCollisionRadius();
        float myHeight = mine->GetCollisionRadius();
        if (theirs->GetKind() == EntityCollisionBase::kBox) {
            if (mine->GetKind() == EntityCollisionBase::kBox) {
                theirHeight = std::fabs(kBoxHeightShare * BoxHeight(*theirs));
                myHeight = std::fabs(kBoxHeightShare * BoxHeight(*mine));
            } else if (mine->GetKind() == EntityCollisionBase::kModel) {
                theirHeight = std::fabs(kBoxHeightShare * BoxHeight(*theirs));
                myHeight = kBoxHeightShare * mine->GetCollisionRadius();
            }
        }
        const D3DXVECTOR3& at = e->GetPosition();
        // The direction includes height but only x and z are used, so a striker above or below
        // shortens the reach. With radius 100 the reach is 35; a striker 300 away along x and 400
        // higher gives 0.6 * 35 = 21.
        const D3DXVECTOR3 dir = Unit(o->GetPosition() - at);
        const float reach = mine->GetCollisionRadius() * kRadiusShare;
        *out =
            D3DXVECTOR3(at.x + dir.x * reach, at.y + std::min(theirHeight, myHeight), at.z + dir.z * reach);
        return true;
    }
    // Without a registered striker the bones decide, which needs a loaded actor.
    HalixActorInst* actor = HasLoadedActor(*e) ? ActorInstanceOf(*e) : nullptr;
    if (!actor) {
        *out = kUnknownStruckPoint;
        return false;
    }
    *out = SpineHeadPoint(*e, actor);
    return true;
}

bool ZeravEffectExternModule::EEM_GetEntityBonePosition(void* entity, D3DXVECTOR3* out, void* other) {
    if (!out) return false;
    EntityObjectClass* e = AsEntity(entity);
    if (!e) return Zero(out);
    if (!IsRegistered(*e)) return false;
    EntityObjectClass* o = AsEntity(other);
    if (o && IsRegistered(*o)) {
        // The extra unit in z keeps this point apart from the one EEM_GetTargetBonePosition gives
        // in the same case, so the two still define a direction.
        if (!e->GetCollisionBase() || !o->GetCollisionBase()) {
            *out = e->GetPosition() + D3DXVECTOR3(0.0f, 100.0f, 1.0f);
            return true;
        }
        // Moved a unit away from the striker.
        D3DXVECTOR3 away = e->GetPosition() - o->GetPosition();
        // Flattened so the shift is horizontal; entities straight above one another get none.
        away.y = 0.0f;
        D3DXVECTOR3 struck = kZero;
        // The result can go unread: registration and both shapes were checked above, so the call
        // takes its collision branch and succeeds.
        EEM_GetTargetBonePosition(entity, &struck, other);
        *out = struck + Unit(away);
        return true;
    }
    if (!HasLoadedActor(*e)) {
        *out = D3DXVECTOR3(0.0f, 0.0f, 1.0f);
        return false;
    }
    // With no striker to move away from, the bone point is shifted one unit along the entity's own
    // facing.
    HalixActorInst* actor = ActorInstanceOf(*e);
    if (!actor) return Zero(out);
    *out = SpineHeadPoint(*e, actor) + Facing(*e);
    return true;
}

bool ZeravEffectExternModule::EEM_GetEntityHeadPosition(void* entity, D3DXVECTOR3* out) {
    if (!out) return false;
    EntityObjectClass* e = AsEntity(entity);
    // An unregistered entity leaves the output untouched, while a null one or one without a loaded
    // actor gets the fixed point. Success gives the nine-to-one blend of spine and head, not the
    // head bone itself.
    if (e && !IsRegistered(*e)) return false;
    HalixActorInst* actor = e && HasLoadedActor(*e) ? ActorInstanceOf(*e) : nullptr;
    if (!actor) {
        *out = kUnknownStruckPoint;
        return false;
    }
    *out = SpineHeadPoint(*e, actor);
    return true;
}

bool ZeravEffectExternModule::EEM_GetLiveEntityPosition(void* entity, D3DXVECTOR3* out) {
    if (!out) return false;
    EntityObjectClass* e = AsEntity(entity);
    if (!e) return Zero(out);
    if (!IsRegistered(*e)) return false;
    // The actor is needed only as a sign that the entity is loaded; the point is 100 above its
    // position, with no bone read.
    if (!HasLoadedActor(*e)) return Zero(out);
    *out = e->GetPosition() + D3DXVECTOR3(0.0f, 100.0f, 0.0f);
    return true;
}

bool ZeravEffectExternModule::EEM_GetTargetPosition(void* entity, D3DXVECTOR3* out, void* target) {
    if (!out) return false;
    // A given target decides alone: if it is a flying object or unregistered, the query fails
    // without turning to the owner.
    if (target) {
        EntityObjectClass* t = AsEntity(target);
        if (!t || !IsRegistered(*t)) return false;
        *out = t->GetPosition() + D3DXVECTOR3(0.0f, 150.0f, 0.0f);
        return true;
    }
    // Without a target the owner's own place is written, but it is no answer.
    EntityObjectClass* e = AsEntity(entity);
    if (e && IsRegistered(*e)) *out = e->GetPosition();
    return false;
}

void* ZeravEffectExternModule::FindEffectTarget(const HalixID2& id) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    SceneGraphEntity* found = nullptr;
    // A typed id is looked up whole. With type 0 only the number is known, so net entities are
    // tried first and players second; an id with both parts 0 finds nothing.
    if (graph && id.m_Type != 0) {
        found = graph->FindEntity(id);
    } else if (graph && id.m_ID != 0) {
        found = graph->FindNetEntityById(id.m_ID);
        if (!found) found = graph->FindPlayerById(id.m_ID);
    }
    // Cast to EntityObjectClass before it becomes untyped, because AsEntity casts straight back to
    // that type. Something found that is not one comes back as null.
    return static_cast<void*>(dynamic_cast<EntityObjectClass*>(found));
}
