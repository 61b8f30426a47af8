/*
 * Flies one projectile from a shooter to a target. SetEffectDefinition supplies the bone and
 * effect names that Init and TrackTarget read, so it has to come before Init; Start then sets
 * state 1 and restarts the flight clock. Fly takes one homing step per call and sets state 3 when
 * the flight ends or an entity is lost. Activate raises the arrival flag, which Update turns into
 * a single report to the controllers. Reset clears ids, flags, names, trail and effects for the
 * next use.
 */
#include "skill/TargetTraceFlyingObject.h"

#include "anim/HalixActorInst.h"
#include "core/CBugReport.h"
#include "core/HalixSystemClass.h"
#include "effect/EntityEffectList.h"
#include "effect/ProgEffectDefinition.h"
#include "entity/EntityObjectClass.h"
#include "entity/HalixActorClass.h"
#include "entity/SceneEntityLookup.h"
#include "render/HalixQuaternion.h"
#include "skill/GameEffectStart.h"
#include "skill/ProjectileControllerManager.h"
#include "skill/RandomHelper.h"
#include "world/SceneGraphClass.h"

namespace {

float Distance(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    const D3DXVECTOR3 d = a - b;
    return D3DXVec3Length(&d);
}

D3DXVECTOR3 UnitFromTo(const D3DXVECTOR3& from, const D3DXVECTOR3& to) {
    D3DXVECTOR3 d = to - from;
    NormalizeInPlace(&d);
    return d;
}

D3DXVECTOR3 Above(const D3DXVECTOR3& p, float height) {
    return D3DXVECTOR3(p.x, p.y + height, p.z);
}

// The loaded actor instance of an object, or null.
HalixActorInst* LoadedInstance(EntityObjectClass& object) {
    HalixActorClass* actor = object.GetActor();
    if (actor == nullptr || !actor->CheckLoaded()) return nullptr;
    return actor->GetActorInstance();
}

}  // namespace

TargetTraceFlyingObject::TargetTraceFlyingObject() {
    m_Trail.SetAnchor(&m_TrailPoint);
}

TargetTraceFlyingObject::~TargetTraceFlyingObject() = default;

// Zero without the system object: the flight clock then stands still and Fly moves by its jitter
// alone.
float TargetTraceFlyingObject::FrameStep() {
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    return system ? static_cast<float>(system->GetStep()) : 0.0f;
}

// A null definition keeps the names already held but still clears the notified flag. Init leaves
// that flag alone, so a reused projectile reports again only after this call or Reset.
void TargetTraceFlyingObject::SetEffectDefinition(const ProgEffectDefinition* definition) {
    if (definition) {
        m_LaunchBone = definition->m_FirstBone;
        m_AimBone = definition->m_SecondBone;
        m_EffectName = definition->m_Text300;
    }
    m_bNotified = 0;
}

void TargetTraceFlyingObject::Init(const HalixID2& shooter, const HalixID2& target) {
    m_Shooter = shooter;
    m_Target = target;
    m_bArrived = 0;
    m_bActorNullReported = 0;
    ResetState();
    m_Trail.SetAnchor(&m_TrailPoint);
    if (!m_EffectName.empty()) CreateNamedEffect(this, 1, m_EffectName.c_str(), GetEffectList());
    // At the launch point from the start: one fired on the frame it was made would leave from the origin.
    TrackTarget();
}

// The clock restarts here and not in Init, so the two seconds of kLifetime count from the shot.
void TargetTraceFlyingObject::Start() {
    m_State = 1;
    m_FlightTime = 0.0f;
}

void TargetTraceFlyingObject::Update() {
    UFO_Entity::Update();
    if (m_bArrived && !m_bNotified) {
        // Flagged first: the report may hand this projectile back to its pool.
        m_bNotified = 1;
        // Stays the last step, since the object may already be pooled when the call returns.
        // Without a manager the flag remains set and the arrival is not reported later.
        if (ProjectileControllerManager* manager = ProjectileControllerManager::GetInstance())
            manager->OnProjectileArrived(m_Shooter, this);
    }
}

void TargetTraceFlyingObject::Render() {
    m_Trail.Draw();
    UFO_Entity::Render();
}

void TargetTraceFlyingObject::Activate() {
    m_bArrived = 1;
}

void TargetTraceFlyingObject::Reset() {
    m_Position = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    m_Direction = D3DXVECTOR3(0.0f, 0.0f, 0.0f);
    m_State = 0;
    m_Shooter.Reset();
    m_Target.Reset();
    m_bArrived = 0;
    m_bNotified = 0;
    m_bSpread = 0;
    m_bActorNullReported = 0;
    m_LaunchBone.clear();
    m_AimBone.clear();
    m_EffectName.clear();
    m_Trail.Reset();
    m_Trail.SetAnchor(&m_TrailPoint);
    m_FlightTime = 0.0f;
    // Init starts the named effect in this list; left running, it would go along on the next
    // launch.
    if (EntityEffectList* effects = GetEffectList()) effects->DeleteAll();
}

// Reads the shooter only. The aim bone is the shooter's too, so the heading before the shot is
// where the shooter points, not the way to the target.
void TargetTraceFlyingObject::TrackTarget() {
    EntityObjectClass* shooter = FindSceneEntity(m_Shooter);
    if (shooter == nullptr) {
        m_State = 3;
        return;
    }
    const D3DXVECTOR3& base = shooter->GetPosition();
    if (HalixActorInst* inst = LoadedInstance(*shooter)) {
        D3DXVECTOR3 launch;
        // Only kind 3 has its launch bone checked for distance: one 450 units from the base gives
        // way to the point 120 above it, while another kind keeps it.
        if (!inst->GetBonePosition(m_LaunchBone, &launch) ||
            (shooter->GetKind() == 3 && Distance(launch, base) > kBoneRange))
            launch = Above(base, kLaunchHeight);
        m_Position = launch;
        D3DXVECTOR3 aim;
        if (!m_AimBone.empty() && inst->GetBonePosition(m_AimBone, &aim) &&
            Distance(aim, base) < kBoneRange) {
            m_Direction = UnitFromTo(m_Position, aim);
            return;
        }
    } else {
        m_Position = Above(base, kLaunchHeight);
    }
    // Reached without a loaded instance or a usable aim bone. Only the yaw turns the heading, so
    // it stays level.
    HalixQuaternion turn;
    const float yaw = shooter->GetRotation().y;
    turn.SetAxisAngle(yaw, D3DXVECTOR3(0.0f, 1.0f, 0.0f));
    const D3DXVECTOR3 forward(0.0f, 0.0f, 1.0f);
    turn.RotateVector(&m_Direction, &forward);
}

// The outputs count only on true; shooterPosition may already be written when the answer is false.
bool TargetTraceFlyingObject::OnUFOFlying(D3DXVECTOR3* aim, D3DXVECTOR3* shooterPosition) {
    EntityObjectClass* shooter = FindSceneEntity(m_Shooter);
    EntityObjectClass* target = FindSceneEntity(m_Target);
    if (shooter == nullptr || target == nullptr) {
        m_State = 3;
        return false;
    }
    *shooterPosition = shooter->GetPosition();
    if (target->GetActor() == nullptr) {
        if (!m_bActorNullReported) {
            m_bActorNullReported = 1;
            SendBugReport(123, "actor null", "TargetTraceFlyingObject::OnUFOFlying()");
        }
        return false;
    }
    HalixActorInst* inst = LoadedInstance(*target);
    if (inst == nullptr) {
        m_State = 3;
        return false;
    }
    const D3DXVECTOR3& base = target->GetPosition();
    D3DXVECTOR3 spine;
    if (!inst->GetBonePosition("Bip01 Spine", &spine) || Distance(spine, base) > kBoneRange)
        spine = Above(base, kLaunchHeight);
    D3DXVECTOR3 head;
    if (inst->GetBonePosition("Bip01 Head", &head)) {
        if (Distance(head, base) > kBoneRange) head = Above(base, kHeadHeight);
    } else {
        // A missing head bone discards the spine bone as well, giving (120 + 180) / 2 = 150 above
        // the base. A head that is merely too far away is replaced alone.
        spine = Above(base, kLaunchHeight);
        head = Above(base, kHeadHeight);
    }
    *aim = (spine + head) * 0.5f;
    return true;
}

void TargetTraceFlyingObject::AdvanceTrail() {
    m_TrailPoint = m_Position;
    m_Trail.Update();
}

void TargetTraceFlyingObject::Fly() {
    D3DXVECTOR3 aim;
    D3DXVECTOR3 shooterPosition;
    if (!OnUFOFlying(&aim, &shooterPosition)) {
        m_State = 3;
        return;
    }
    const float dt = FrameStep();
    m_FlightTime += dt;
    const D3DXVECTOR3 toAim = UnitFromTo(m_Position, aim);
    HalixVector3 jitter;
    HalixVector3(m_Direction)
        .RandomPerpendicular(&jitter, kJitterAngle, HalixVector3::Zero, RandomHelper::Draw());
    // Unit length makes the jitter 30 units per call whatever the frame time, while the homing
    // step scales with it: 3000 * 0.02 = 60 units.
    NormalizeInPlace(&jitter);
    const D3DXVECTOR3 stepped = m_Position + toAim * (kSpeed * dt) + jitter * kJitterStep;
    D3DXVECTOR3 next = stepped;
    const D3DXVECTOR3 ahead = UnitFromTo(next, aim);
    const D3DXVECTOR3 back = UnitFromTo(next, shooterPosition);
    // Between shooter and aim the two directions oppose and the dot product is negative. Past the
    // aim both point back and it turns positive; moving to the aim makes the distance below 0,
    // which ends the flight.
    if (D3DXVec3Dot(&ahead, &back) >= 0.0f) next = aim;
    // Ends within 300 units of the aim, or after two seconds, about 6000 units of homing.
    // m_Position is not written, so the projectile stays where the previous step left it.
    if (m_FlightTime > kLifetime || Distance(next, aim) < kArrivalDistance) {
        m_State = 3;
        return;
    }
    m_Direction = UnitFromTo(stepped, aim);
    m_Position = next;
    AdvanceTrail();
}
