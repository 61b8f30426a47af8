// Forced movement computed on the client: the push-apart of a melee attacker and its target, and the
// knock-back slide toward the push destination with collision.
#include <cmath>

#include "core/DebugTrace.h"
#include "core/PerformanceTime.h"
#include "core/ServiceHub.h"
#include "entity/EntityMovement.h"
#include "entity/HalixActorClass.h"
#include "entity/NetCommandRecord.h"
#include "entity/NetEntityClass2.h"
#include "entity/PlayerPredictionClass.h"
#include "entity/RotationHelpers.h"
#include "tables/EntityScript.h"
#include "world/EntityCollisionBase.h"
#include "world/PhysicsClass.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainSystemClass.h"

namespace {

// Works out and applies short forced moves of entities. ComputePushes probes around an attacker
// and its target and stores up to two push points with pending flags; ApplyPushes later moves the
// entities to those points and clears the flags, so it depends on the results of the former.
// UpdateKnockbackSlide is independent of both: each call advances the entity one physics step
// toward m_PushDestination and returns true once the slide is over. A missing terrain, physics or
// scene singleton is handled as "nothing found" or by a fallback, not as an error.
constexpr float kPushMargin = 40.0f;
constexpr float kProbeHalfHeight = 100.0f;
constexpr float kForwardProbeHeight = 30.0f;
constexpr float kGroundRayStart = 100.0f;
constexpr float kTargetTooFar = 200.0f;
constexpr float kTargetReachMargin = 100.0f;
constexpr float kSeparationExtra = 10.0f;
constexpr float kSlideLargestJump = 10000.0f;
constexpr float kSlideEndDistance = 100.0f;

float KnockBackLength(const D3DXVECTOR3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

D3DXVECTOR3 KnockBackFlat(D3DXVECTOR3 v) {
    v.y = 0.0f;
    return v;
}

float KnockBackRadius(const EntityObjectClass& e) {
    EntityCollisionBase* c = e.GetCollisionBase();
    return c ? c->GetCollisionRadius() : 0.0f;
}

bool KnockBackBlockedCell(const D3DXVECTOR3& p) {
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    return terrain && terrain->TestAttribute(0, p.x, p.y, p.z);
}

// True when the segment meets an entity's collision shape before the terrain.
SceneGraphEntity* KnockBackTrace(const HalixID2& ignored, const D3DXVECTOR3& start, D3DXVECTOR3* end) {
    PhysicsClass* physics = PhysicsClass::GetInstance();
    return physics ? physics->TraceSegment(&ignored, start, end, nullptr) : nullptr;
}

// The query starts 100 above the point, so ground that rises by less than that still lies below
// the start. Without physics the point comes back at its original height.
D3DXVECTOR3 KnockBackOnGround(const HalixID2& id, D3DXVECTOR3 p) {
    if (PhysicsClass* physics = PhysicsClass::GetInstance()) {
        p.y += kGroundRayStart;
        physics->GetGroundHeight(id, &p, nullptr, 0);
    }
    return p;
}

// A solid object (collision shape 0) behind the target stops every push.
bool KnockBackIsSolid(SceneGraphEntity* met) {
    // dynamic_cast passes a null pointer through as null, so a miss, a non-object entity, or one
    // without actor or script all count as not solid.
    auto* entity = dynamic_cast<EntityObjectClass*>(met);
    HalixActorClass* actor = entity ? entity->GetActor() : nullptr;
    const EntityScript* script = actor ? actor->GetScript() : nullptr;
    return script && script->m_Value1 == 0;
}

// Compares the scene objects, not the ids. A non-null local player implies a non-null graph, which
// is why the last term may use it.
bool KnockBackIsLocalPlayer(const HalixID2& id) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    SceneGraphEntity* local = graph ? graph->GetLocalPlayer() : nullptr;
    return local != nullptr && !id.IsNull() && local == graph->FindEntity(id);
}

void KnockBackPlace(NetEntityClass2& e, const D3DXVECTOR3& p) {
    // The move target is set to the same point as the position, so no older walk target is left to
    // pull the entity away from where it was placed.
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance()) graph->SetEntityPosition(&e, p.x, p.y, p.z);
    e.SetMoveTarget(p, 0, 1);
}

}  // namespace

void NetEntityClass2::ComputePushes(uint8_t ownPush, NetEntityClass2* target) {
    m_bOwnPushPending = 0;
    m_bTargetPushPending = 0;
    if (target == nullptr) return;
    const double start = GetPerformanceTime();
    const D3DXVECTOR3 d = target->GetPosition() - m_Position;
    const float length = KnockBackLength(d);
    // Written as a negated comparison so that a NaN length is rejected along with zero, before the
    // division below.
    if (!(length > 0.0f)) return;
    const D3DXVECTOR3 u = d * (1.0f / length);
    const float targetRadius = KnockBackRadius(*target);
    // The push is the slack left up to reach plus 40. With range 100, radii 50 and 50 and a
    // distance of 220 it is 20; at 200 or closer it is capped at 40; beyond 240 it turns negative
    // and nobody is pushed.
    float o = GetAttackRange() + KnockBackRadius(*this) + targetRadius - length + kPushMargin;
    if (!(o >= 0.0f)) return;
    if (o > kPushMargin) o = kPushMargin;

    const D3DXVECTOR3 up(0.0f, kProbeHalfHeight, 0.0f);
    // A vertical probe from 100 above to 100 below each of the two, ignoring the entity itself.
    // Another entity in that column, standing on or overlapping it, cancels both pushes.
    D3DXVECTOR3 low = m_Position - up;
    if (KnockBackTrace(m_ID, m_Position + up, &low)) return;
    low = target->GetPosition() - up;
    if (KnockBackTrace(target->GetID(), target->GetPosition() + up, &low)) return;

    const D3DXVECTOR3 raise(0.0f, kForwardProbeHeight, 0.0f);
    // The probe reaches past the push point by the target's radius, so the body and not just its
    // centre has to fit. The end is passed by pointer, and the cell test below reads whatever the
    // trace left in it.
    D3DXVECTOR3 probeEnd = target->GetPosition() + u * (o + targetRadius) + raise;
    SceneGraphEntity* met = KnockBackTrace(target->GetID(), target->GetPosition() + raise, &probeEnd);
    if (KnockBackBlockedCell(probeEnd)) return;
    if (met && KnockBackIsSolid(met)) {
        m_bOwnPushPending = 0;
        m_bTargetPushPending = 0;
    } else {
        // The target moves only when it is at least 40 inside the reach: with a reach of 200, a
        // distance of 150 pushes it, while 180 can only give the attacker its own push.
        if (IsInAttackRange(target, -kPushMargin)) {
            m_TargetPushPoint = KnockBackOnGround(target->GetID(), target->GetPosition() + u * o);
            m_bTargetPushPending = 1;
        }
        if (ownPush) {
            // Same direction and length as the target's push, so the attacker steps after the
            // target and the gap between them is kept when both move.
            m_OwnPushPoint = KnockBackOnGround(m_ID, m_Position + u * o);
            m_bOwnPushPending = 1;
        }
    }
    DebugTrace("calpush %f", start - GetPerformanceTime());
}

void NetEntityClass2::ApplyPushes(NetEntityClass2* target) {
    if (target == nullptr) return;
    switch (target->GetState().Get()) {
        case 0x60001:
        case 0x60005:
        case 0x60008:
        case 0x60015:
            return;
        default:
            break;
    }
    // With both pushes pending, this call skips the target and moves only the attacker; the
    // target's push waits for the next call, when the own flag is clear.
    if (m_bTargetPushPending && !m_bOwnPushPending) {
        const D3DXVECTOR3 g = KnockBackFlat(m_TargetPushPoint - m_Position);
        const D3DXVECTOR3 f = KnockBackFlat(target->GetPosition() - m_Position);
        // Compared on the ground plane: the target is moved only if the push point is farther from
        // the attacker than the target already is, so a push never pulls it closer. Otherwise the
        // push is dropped by clearing the flag.
        if (KnockBackLength(f) < KnockBackLength(g)) {
            // This return and the next leave the flag and the point in place, so a later call can
            // try again.
            if (KnockBackLength(target->GetPosition() - m_TargetPushPoint) > kTargetTooFar) return;
            if (!IsInAttackRange(target, kTargetReachMargin)) return;
            KnockBackPlace(*target, m_TargetPushPoint);
            const NetCommandRecord* own = m_pCurrentCommand;
            const NetCommandRecord* theirs = target->GetCurrentCommand();
            if (target->GetKind() == 4 && own && own->TargetCount() == 1 && own->m_Targets[0].IsKilled() &&
                theirs && theirs->Kind() == NetCommandRecord::kAttackResult &&
                KnockBackIsLocalPlayer(theirs->m_Targets[0].m_Target))
                SendPushEndReport(m_ID.m_ID, target->GetID().m_ID, 0, target->GetPosition());
        }
        m_bTargetPushPending = 0;
    }
    if (m_bOwnPushPending) {
        KnockBackPlace(*this, m_OwnPushPoint);
        if (target->GetKind() == 4 && IsLocalPlayer())
            SendPushEndReport(m_ID.m_ID, target->GetID().m_ID, 0, target->GetPosition());
        m_bOwnPushPending = 0;
    }
    // A push still waiting will change the distance, so the overlap correction is left until it
    // has been handled.
    if (m_bTargetPushPending) return;

    const D3DXVECTOR3 d = target->GetPosition() - m_Position;
    const float length = KnockBackLength(d);
    const float half = (KnockBackRadius(*this) + KnockBackRadius(*target)) * 0.5f;
    if (!(half > length) || !(length > 0.0f)) return;
    // Restores a gap of half the radius sum plus 10. With radii 60 and 40 and a distance of 30,
    // the factor is (50 - 30 + 10) / 30 = 1, which puts the target 60 away.
    const D3DXVECTOR3 p = target->GetPosition() + d * ((half - length + kSeparationExtra) / length);
    KnockBackPlace(*target, KnockBackOnGround(target->GetID(), p));
}

bool NetEntityClass2::UpdateKnockbackSlide(float speed, double elapsed) {
    // Making the current position the destination leaves an empty way, so a further call would end
    // at once as well.
    auto end = [this] {
        StopMoving();
        SetPushDestination(m_Position.x, m_Position.y, m_Position.z);
        return true;
    };
    if (IsPlayer() && Services().Skills().IsHoldingPlayer(*this)) return end();
    if (KnockBackBlockedCell(m_Position)) return end();
    const D3DXVECTOR3 way = m_PushDestination - m_Position;
    const float wayLength = KnockBackLength(way);
    // The cross product with the up axis, (-z, 0, x), normalised: length 1, or 0 for a vertical or
    // empty way, which ends the slide. A steep way still slides.
    D3DXVECTOR3 side(0.0f, 0.0f, 0.0f);
    if (wayLength > 0.0f) {
        const D3DXVECTOR3 n = way * (1.0f / wayLength);
        side = D3DXVECTOR3(-n.z, 0.0f, n.x);
        const float sideLength = KnockBackLength(side);
        if (sideLength > 0.0f) side = side * (1.0f / sideLength);
    }
    if (!(KnockBackLength(side) >= 0.5f)) return end();
    const D3DXVECTOR3 w = KnockBackFlat(way);
    const float wLength = KnockBackLength(w);
    if (!(wLength >= 0.5f)) return end();

    PhysicsClass* physics = PhysicsClass::GetInstance();
    if (physics == nullptr) return end();
    static MovementQuery s_FallbackQuery;
    PlayerPredictionClass* prediction = PlayerPredictionClass::GetInstance();
    // The prediction's own query is filled when there is one, so it sees this move; the static one
    // is only a stand-by.
    MovementQuery& query = prediction ? prediction->GetQuery() : s_FallbackQuery;
    query.m_Entity = m_ID;
    query.m_fSpeed = speed;
    query.m_nFlag = 0;
    query.m_Start = m_Position;
    query.m_Destination = m_PushDestination;
    query.m_Direction = w * (1.0f / wLength);
    query.m_pCollision = m_pCollisionBase;
    PhysicsMoveRequest request;
    request.entity = m_ID;
    request.speed = speed;
    request.position = m_Position;
    request.goal = m_PushDestination;
    request.yaw = DirectionToYaw(query.m_Direction);
    const bool free = physics->MoveEntity(&request, nullptr, elapsed, 0, true);
    // MoveEntity writes the reached point back into the request; the entity itself is not moved
    // until the checks below have passed.
    query.m_Start = request.position;
    const D3DXVECTOR3 e = query.m_Start;

    // Negated so that a NaN position also ends the slide, at the old position.
    if (!(KnockBackLength(e - m_Position) <= kSlideLargestJump)) return end();
    if (KnockBackBlockedCell(e)) return end();
    if (IsLocalPlayer() && CheckStuckStep(e.x, e.y, e.z)) return end();
    m_MoveDirection = query.m_Direction;
    auto arrive = [&] {
        KnockBackPlace(*this, e);
        SetPushDestination(e.x, e.y, e.z);
        return true;
    };
    // A blocked move still keeps the ground covered: the entity is placed at the point reached and
    // the slide ends there.
    if (!free) return arrive();
    const D3DXVECTOR3 r = KnockBackFlat(m_PushDestination - e);
    const float left = KnockBackLength(r);
    // A negative dot product means the step passed the destination. With 50 to go along x and a
    // step of 80, r.x is -30 and the product -1500, so the slide ends at the old position and the
    // step is discarded.
    if (left > 0.1f && r.x * w.x + r.z * w.z < 0.0f) return end();
    // Arrival keeps the point reached and does not snap to the destination, so the slide can stop
    // up to 100 short.
    if (left < kSlideEndDistance) return arrive();
    const D3DXVECTOR3 rotation = DirectionToYawRotation(r);
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance()) {
        graph->SetEntityRotation(this, 0.0f, rotation.y, 0.0f);
        graph->SetEntityPosition(this, e.x, e.y, e.z);
    } else {
        m_Rotation = D3DXVECTOR3(0.0f, rotation.y, 0.0f);
        m_Position = e;
    }
    return false;
}
