/*
 * Moves an entity toward m_MoveTarget frame by frame and turns it to face its way, its target or
 * the camera. UpdateRoute picks or refreshes the goal and tells whether there is way left;
 * MoveStep then takes the speed for the current state and passes it to StepToward, which asks the
 * physics for the reached place and commits it through the scene graph. There is no separate
 * moving flag: standing still means that the goal equals the entity's own position, which is what
 * StopMoving sets. One program-wide state, written only for the local player, holds the stuck
 * check's last good position and the heading report's time.
 */
#include "entity/EntityMovement.h"

#include <cmath>

#include "core/CFeatureSwitch.h"
#include "core/CVariableManagerClass.h"
#include "core/FloatToInt.h"
#include "core/HalixSystemClass.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/PlayerPredictionClass.h"
#include "entity/RotationHelpers.h"
#include "entity/SceneEntityLookup.h"
#include "net/CDisposer.h"
#include "render/HalixCamera.h"
#include "world/CRegionAttrMap.h"
#include "world/EntityCollisionBase.h"
#include "world/HCamera.h"
#include "world/PhysicsClass.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainSystemClass.h"

namespace {

constexpr uint32_t kMovementStateRun = 0x60001;
constexpr uint32_t kMovementStateIdle = 0x60006;
constexpr uint32_t kMovementStateKnockback = 0x6000A;

struct EntityMovementState {
    D3DXVECTOR3 m_LastGoodPosition{0.0f, 0.0f, 0.0f};
    // Whole seconds of elapsed time. From the initial 0, the first timed report passes only once
    // the clock has reached 6.
    int32_t m_nLastHeadingReport = 0;
};

EntityMovementState& MovementState() {
    static EntityMovementState state;
    return state;
}

float MovementLength(const D3DXVECTOR3& v) {
    return std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
}

// Leaves height out, so a goal straight above or below counts as reached.
float MovementFlatLength(const D3DXVECTOR3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

// A zero vector stays zero instead of becoming NaN.
D3DXVECTOR3 MovementNormalised(const D3DXVECTOR3& v) {
    float length = MovementLength(v);
    return length > 0.0f ? v / length : D3DXVECTOR3(0.0f, 0.0f, 0.0f);
}

// Each axis is compared by itself, with a tolerance of 0.0001; it absorbs float rounding, not real
// movement.
bool MovementNearlySame(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    return std::fabs(a.x - b.x) < 0.0001f && std::fabs(a.y - b.y) < 0.0001f && std::fabs(a.z - b.z) < 0.0001f;
}

// Null without a scene graph, without a local player, or when that entity is not a
// NetEntityClass2.
NetEntityClass2* MovementLocalPlayer() {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    return graph ? dynamic_cast<NetEntityClass2*>(graph->GetLocalPlayer()) : nullptr;
}

float MovementCollisionRadius(const EntityObjectClass& e) {
    EntityCollisionBase* c = e.GetCollisionBase();
    return c ? c->GetCollisionRadius() : 0.0f;
}

bool MovementTerrainAttribute(uint32_t bit, const D3DXVECTOR3& p) {
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    return terrain != nullptr && terrain->TestAttribute(bit, p.x, p.y, p.z);
}

// Share of the speed left at a weight level. Values outside 1 to 3 count as unburdened, and level
// 3 leaves nothing.
int32_t MovementWeightPercent(int32_t level) {
    switch (level) {
        case 1:
            return 70;
        case 2:
            return 30;
        case 3:
            return 0;
        default:
            return 100;
    }
}

bool MovementFeature(uint32_t feature) {
    return CFeatureSwitch::Instance().IsEnabled(feature);
}

// The ready handle wins and the lookup by name is the fallback. The result can still be null, in
// which case ReadMovementSpeeds keeps its built-in defaults.
CVariable* MovementVariable(const char* name, CVariable* handle) {
    if (handle) return handle;
    CVariableManagerClass* vars = CVariableManagerClass::GetInstance();
    return vars ? vars->FindVariable(name) : nullptr;
}

struct MovementSpeeds {
    float forward = 600.0f;
    float back = 160.0f;
    float side = 160.0f;
    float key = 1.5f;
};

// The four console speeds; with feature 72 the run speed is first set by the entity's class.
MovementSpeeds ReadMovementSpeeds(const NetEntityClass2& e) {
    CDefaultCVariables& defaults = DefaultCVariables();
    MovementSpeeds s;
    CVariable* forward = MovementVariable("cl_forwardspeed", defaults.m_pForwardSpeed);
    if (MovementFeature(72)) {
        float run = e.GetKind() == 3 && (e.GetID().m_Type & 0x400) ? 660.0f : 600.0f;
        // This writes the shared console variable, not a per-entity value, so with feature 72 on,
        // a speed set at the console lasts only until the next call. Setting and reading must stay
        // together, as the next entity may need the other of the two speeds.
        if (forward) forward->SetValue(run);
        s.forward = run;
    }
    if (forward) s.forward = forward->GetValue();
    if (CVariable* v = MovementVariable("cl_backspeed", defaults.m_pBackSpeed)) s.back = v->GetValue();
    if (CVariable* v = MovementVariable("cl_sidespeed", defaults.m_pSideSpeed)) s.side = v->GetValue();
    if (CVariable* v = MovementVariable("cl_movespeedkey", defaults.m_pMoveSpeedKey)) s.key = v->GetValue();
    return s;
}

// The fraction is cut off, so intervals measured with this are counted in whole seconds.
int32_t MovementElapsedSeconds() {
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    return system ? static_cast<int32_t>(system->GetElapsedTime()) : 0;
}

void MovementSendReport(uint16_t id, const NetEntityClass2* player) {
    if (CDisposer* disposer = CDisposer::GetInstance()) disposer->SendProtocol(id, player, HalixID2());
}

// The base speed of a movement state; only the strafe states 0x60003/0x60004 are optional.
float MovementStateSpeed(NetEntityClass2& e, uint32_t state, const MovementSpeeds& s, bool strafeStates) {
    switch (state) {
        case 0x60001:
        case 0x6000D:
        case 0x6000E:
        case 0x60015:
            return s.forward * e.GetCatchUpFactor();
        case 0x60008:
            return 2.0f * s.forward * e.GetCatchUpFactor();
        case 0x60003:
        case 0x60004:
            if (strafeStates) return s.side * s.key;
            break;
        case 0x6000B:
        case 0x6000C:
            return s.side;
        default:
            break;
    }
    return s.key * s.back;
}

}  // namespace

EntityMovementHooks& GetEntityMovementHooks() {
    static EntityMovementHooks hooks;
    return hooks;
}

void ResetEntityMovementState() {
    MovementState() = EntityMovementState();
}

bool NetEntityClass2::IsLocalPlayer() const {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    return graph != nullptr && graph->GetLocalPlayer() == static_cast<const SceneGraphEntity*>(this);
}

// The flag and mode are stored even when the goal itself is refused below.
void NetEntityClass2::SetMoveTarget(float x, float y, float z, uint8_t flag, int32_t mode) {
    m_bMoveTargetFlag = flag;
    m_nMoveMode = mode;
    D3DXVECTOR3 p(x, y, z);
    // In knockback a goal equal to the present position is what StopMoving sends; ignoring it
    // keeps a stop from cancelling the push.
    if (m_CurState.Get() == kMovementStateKnockback && MovementNearlySame(p, m_Position)) return;
    m_MoveTarget = p;
}

void NetEntityClass2::StopMoving() {
    SetMoveTarget(m_Position.x, m_Position.y, m_Position.z, 0, 1);
}

// The goal stays as it is, so a walk under way continues from the server's place.
void NetEntityClass2::SnapToServerPosition() {
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance())
        graph->SetEntityPosition(this, m_ServerPosition.x, m_ServerPosition.y, m_ServerPosition.z);
    else
        m_Position = m_ServerPosition;
}

// Compares who is closer to the goal, the entity here or its server position. If the server's is
// closer, the entity lags and speeds up to 1.2; otherwise, equal distances included, it slows to
// 0.9. With 1000 left here, 900 left for the server and a drift of 100, a run of 600 becomes 720.
float NetEntityClass2::GetCatchUpFactor() {
    const float toTarget = MovementLength(m_MoveTarget - m_Position);
    const float serverToTarget = MovementLength(m_MoveTarget - m_ServerPosition);
    const float drift = MovementLength(m_Position - m_ServerPosition);
    EntityMovementHooks& hooks = GetEntityMovementHooks();
    const bool riding = GetKind() == 3 && hooks.ridesVehicle && hooks.ridesVehicle(*this);
    const float limit = riding ? 800.0f : 400.0f;
    if (serverToTarget < toTarget) {
        if (m_fCatchUpFactor < 1.0f) {
            // Lagging and leading have swapped, so the old correction is dropped first; it would
            // otherwise remain in the field when the drift is too large for a new one.
            m_fCatchUpFactor = 1.0f;
            m_bCatchUpActive = 0;
        }
        if (drift < limit) {
            m_fCatchUpFactor = 1.2f;
            m_bCatchUpActive = 1;
            return 1.2f;
        }
    } else {
        if (m_fCatchUpFactor > 1.0f) {
            m_fCatchUpFactor = 1.0f;
            m_bCatchUpActive = 0;
        }
        if (drift < limit) {
            m_fCatchUpFactor = 0.9f;
            m_bCatchUpActive = 1;
            return 0.9f;
        }
    }
    // At or beyond the limit no correction is applied to the speed, though the field may still
    // hold an earlier factor from the same side.
    return 1.0f;
}

// Weight, bonus and state speed are multiplied here, while ComputeMoveSpeed subtracts the weight's
// share. A local player running at weight level 1 with catch-up 1.2 and no bonus gets 600 * 1.2 *
// 70 / 100 = 504. Calling this can also request a state change, see the zero-speed case.
float NetEntityClass2::GetMoveSpeed() {
    if (MovementFeature(142)) return ComputeMoveSpeed(true);
    EntityMovementHooks& hooks = GetEntityMovementHooks();
    float m = hooks.skillMoveBonus ? hooks.skillMoveBonus(*this) : 1.0f;
    // A bonus of zero counts as no bonus here; in ComputeMoveSpeed it brings the speed to zero.
    if (m == 0.0f) m = 1.0f;
    const MovementSpeeds s = ReadMovementSpeeds(*this);
    const uint32_t state = m_CurState.Get();
    const float b = MovementStateSpeed(*this, state, s, true);
    // Only the local player's weight slows it on this path; others move at their full state speed.
    const float weight = IsLocalPlayer() ? static_cast<float>(MovementWeightPercent(m_nWeightLevel)) : 100.0f;
    float v = b * m * weight / 100.0f;
    // An entity that cannot move must not stay in a walking state. Restriction 4 leads to one of
    // two 0x12 states, depending on a use item being cast, 0 leads to idle, and other answers
    // leave the state alone. Without the hook the answer is 0.
    if (v <= 0.0f && state != kMovementStateIdle && state != 0x60014) {
        const NetEntityStateHooks& skills = GetNetEntityStateHooks();
        int restriction = skills.sendEffectStateMessage ? skills.sendEffectStateMessage(this) : 0;
        if (restriction == 4) {
            bool casting = GetKind() == 3 && Services().ItemWindows().IsUseItemCasting(this);
            SetNextState(StateID(casting ? 0x12000A : 0x120001));
        } else if (restriction == 0) {
            SetNextState(StateID(kMovementStateIdle));
        }
    }
    if (GetKind() == 3) {
        v = Services().Skills().PlayerSpeedFirstRule(*this, v);
        if (hooks.playerGrade && hooks.playerGrade(*this) > 10) v *= m_fSpeedScale;
    }
    return v;
}

// The weight takes a fixed part of the forward speed off, whatever the state. At level 1 that part
// is 600 * 0.3 = 180: a run at catch-up 1.2 keeps 720 - 180 = 540, and the fallback speed of 240
// keeps 60. At level 2 the part is 420, so the fallback drops below zero and the result is 0.
// Unlike the other path, weight counts for every entity here.
float NetEntityClass2::ComputeMoveSpeed(bool byState) {
    EntityMovementHooks& hooks = GetEntityMovementHooks();
    const MovementSpeeds s = ReadMovementSpeeds(*this);
    const uint32_t state = m_CurState.Get();
    const float b = byState ? MovementStateSpeed(*this, state, s, false) : s.forward;
    const float weight = static_cast<float>(MovementWeightPercent(m_nWeightLevel));
    float v = b - s.forward * (1.0f - weight / 100.0f);
    if (v <= 0.0f) return 0.0f;
    // This state skips the skill rules, the bonus and the grade scale; only the weight affects it.
    if (state == 0x60007) return v;
    const bool player = GetKind() == 3;
    if (player) v = Services().Skills().PlayerSpeedSecondRule(*this, v, s.forward);
    v *= hooks.skillMoveBonus ? hooks.skillMoveBonus(*this) : 1.0f;
    if (player && hooks.playerGrade && hooks.playerGrade(*this) > 10) v *= m_fSpeedScale;
    return v;
}

// The local player is never pulled back by this test. Players tolerate a drift of up to and
// including 1500, other kinds anything below 1000.
bool NetEntityClass2::IsFarFromServerPosition() const {
    if (IsLocalPlayer()) return false;
    const float drift = MovementLength(m_Position - m_ServerPosition);
    return GetKind() == 3 ? drift > 1500.0f : drift >= 1000.0f;
}

bool NetEntityClass2::MoveStep(float factor) {
    // The snap comes before the speed is computed, since both the catch-up factor and the step's
    // direction depend on the position. Knockback is left out so that the push can play out.
    if (!IsLocalPlayer() && m_CurState.Get() != kMovementStateKnockback && IsFarFromServerPosition())
        SnapToServerPosition();
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    return StepToward(GetMoveSpeed() * factor, system ? system->GetStep() : 0.0);
}

// Returns true when this step ended the walk, by arrival, obstacle or a rule that forbids moving.
// False means the walk goes on, and also covers an entity that was already at its goal when
// called.
bool NetEntityClass2::StepToward(float speed, double frameTime) {
    EntityMovementHooks& hooks = GetEntityMovementHooks();
    const bool local = IsLocalPlayer();
    if (GetKind() == 3 && Services().Skills().IsHoldingPlayer(*this)) {
        StopMoving();
        return true;
    }
    // Dropping the scene target as well matters because UpdateRoute would look it up again and
    // could take up the pursuit.
    auto stopAndDropTarget = [this]() {
        StopMoving();
        if (FindSceneNetEntity(GetSceneTarget())) ClearSceneTargets();
    };
    if (m_nWeightLevel == 3) {
        if (local) Services().ItemWindows().ShowItemError(46);
        stopAndDropTarget();
        return true;
    }
    if (MovementTerrainAttribute(0, m_Position)) {
        StopMoving();
        return true;
    }
    // Only the local player's own walk waits for its remote bank.
    if (local && hooks.isRemoteBankOpen && hooks.isRemoteBankOpen()) {
        if (const auto& chat = GetPlayerHooks().chatText) chat(4510, 6);
        stopAndDropTarget();
        return true;
    }

    const D3DXVECTOR3 d = MovementNormalised(m_MoveTarget - m_Position);
    D3DXVECTOR3 c;
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    CrossVectors(&c, &d, &up);
    c = MovementNormalised(c);
    // The cross product with the up axis is zero when the way is zero or purely vertical, for
    // example d = (0, 1, 0). After normalising, its length is about 1 or exactly 0, so 0.5
    // separates the two cases.
    if (MovementLength(c) < 0.5f || MovementFlatLength(m_MoveTarget - m_Position) < 0.5f) {
        StopMoving();
        return false;
    }

    static MovementQuery s_FallbackQuery;
    PlayerPredictionClass* prediction = PlayerPredictionClass::GetInstance();
    // The query object outlives the call and serves one entity after another, so its inputs are
    // written anew before each use.
    MovementQuery& query = prediction ? prediction->GetQuery() : s_FallbackQuery;
    query.m_fSpeed = speed;
    query.m_Entity = m_ID;
    query.m_nFlag = 0;
    query.m_Start = m_Position;
    query.m_Destination = m_MoveTarget;
    query.m_Direction = m_MoveDirection;
    query.m_pCollision = m_pCollisionBase;

    PhysicsClass* physics = PhysicsClass::GetInstance();
    if (physics == nullptr) {
        StopMoving();
        return true;
    }
    PhysicsMoveRequest request;
    request.entity = query.m_Entity;
    request.speed = query.m_fSpeed;
    request.position = query.m_Start;
    request.goal = query.m_Destination;
    request.yaw = DirectionToYaw(d);
    const bool free = physics->MoveEntity(&request, nullptr, frameTime, 0, true);
    // The physics leaves the reached place in request.position. The start must be read before it
    // is overwritten on the next line, or the moved distance would be zero.
    const D3DXVECTOR3 moved = request.position - query.m_Start;
    query.m_Start = request.position;
    // Without any movement the previous direction stays, so m_MoveDirection does not collapse to a
    // zero vector.
    if (MovementLength(moved) > 0.0f) query.m_Direction = MovementNormalised(moved);
    const D3DXVECTOR3 end = query.m_Start;

    // Checked before the position is committed: a jump of more than 10000 in one step, or an end
    // on terrain with attribute 0, leaves the entity where it was.
    if (MovementLength(end - m_Position) > 10000.0f || MovementTerrainAttribute(0, end)) {
        StopMoving();
        return true;
    }
    // Must run before the commit, because it compares the step's end with the position still held.
    // When it returns true, it has already put the player back.
    if (local && CheckStuckStep(end.x, end.y, end.z)) {
        StopMoving();
        return true;
    }
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance())
        graph->SetEntityPosition(this, end.x, end.y, end.z);
    else
        m_Position = end;

    ItemWindowServices& items = Services().ItemWindows();
    if (local && items.IsUseItemCasting(this)) {
        // Uses the position just committed. Rounding down before the conversion keeps negative
        // coordinates in the right tile: -0.5 tiles becomes tile -1, not 0.
        const int tileX = FloatToCell(std::floor(m_Position.x / CRegionAttrMap::kTileSize));
        const int tileZ = FloatToCell(std::floor(m_Position.z / CRegionAttrMap::kTileSize));
        items.UseItemMoved(*this, MovementTerrainAttribute(1, m_Position),
                           CRegionAttrMap::IsDungeonTile(tileX, tileZ));
    }
    m_MoveDirection = query.m_Direction;

    // A blocked step still keeps the part that was covered, since the position is already set;
    // only the rest of the way is given up.
    if (!free || m_nSolverResult == 2) {
        StopMoving();
        return true;
    }
    D3DXVECTOR3 r = m_MoveTarget - m_Position;
    r.y = 0.0f;
    const float left = MovementLength(r);
    // The remaining way is taken flat, so a height difference cannot prevent arrival. A negative
    // dot product means the step went past the goal: with 3 left and a step of 10, the rest points
    // 7 backwards, and the walk ends instead of turning round.
    if (left < 0.4f || (left > 0.1f && DotVectors(&r, &d) < 0.0f)) {
        StopMoving();
        return true;
    }
    return false;
}

// A step of more than 1 unit on the flat is normal and stores the place it started from. A shorter
// one counts as stuck only when the last good place is 1 to 200 units away; the player then goes
// back there. Say the step is 0.3 and the good place 8 units off: the player returns to it, and
// the next short step finds a distance of 0 and is let through.
bool NetEntityClass2::CheckStuckStep(float x, float y, float z) {
    if (!IsLocalPlayer()) return false;
    EntityMovementState& state = MovementState();
    const D3DXVECTOR3 end(x, y, z);
    if (MovementFlatLength(end - m_Position) > 1.0f) {
        state.m_LastGoodPosition = m_Position;
        return false;
    }
    const float g = MovementLength(state.m_LastGoodPosition - m_Position);
    // Beyond 200 the stored place is stale, for example after a teleport or a reset, so it is
    // replaced instead of pulling the player across the map.
    if (g > 200.0f || g < 1.0f) {
        state.m_LastGoodPosition = m_Position;
        return false;
    }
    const D3DXVECTOR3 back = state.m_LastGoodPosition;
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance())
        graph->SetEntityPosition(this, back.x, back.y, back.z);
    else
        m_Position = back;
    return true;
}

// Returns true while there is way left to walk, and in automatic mode also after arrival. Half of
// factor is the arrival tolerance: with 20, a goal 11 away is still walked to and one 9 away
// counts as reached.
bool NetEntityClass2::UpdateRoute(float factor) {
    EntityMovementHooks& hooks = GetEntityMovementHooks();
    SkillServices& skills = Services().Skills();
    const bool local = IsLocalPlayer();
    const bool autoMode = local && hooks.isAutoMode && hooks.isAutoMode();
    if (autoMode) {
        uint16_t skillId = 0;
        HalixID2 skillTarget;
        float reach = 0.0f;
        bool takesTarget = false;
        if (skills.FirstQueuedSkill(*this, &skillId, &skillTarget) &&
            skills.QueuedSkillInfo(*this, skillId, &reach, &takesTarget)) {
            NetEntityClass2* target = FindSceneNetEntity(skillTarget);
            // The skill is started 50 units inside its reach. A reach of 300 with two radii of 30
            // runs from a centre distance of 310 or less; a reach of 50 or less runs at any
            // distance.
            reach -= 50.0f;
            if (target != nullptr) {
                const float gap = MovementLength(target->GetPosition() - m_Position) -
                                  (reach + MovementCollisionRadius(*this) + MovementCollisionRadius(*target));
                if (reach <= 0.0f || gap <= 0.0f) {
                    // The position report goes out before the skill runs, and only if the server's
                    // place differs or a walk is still under way.
                    if (!MovementNearlySame(m_ServerPosition, m_Position) ||
                        !MovementNearlySame(m_Position, m_MoveTarget))
                        MovementSendReport(0x1207, this);
                    RunQueuedSkill();
                }
            }
        }
        // A wall steeper than 70 degrees on the way ends the walk.
        if (PhysicsClass* physics = PhysicsClass::GetInstance()) {
            D3DXVECTOR3 hit = m_MoveTarget;
            D3DXVECTOR3 normal(0.0f, 1.0f, 0.0f);
            physics->TraceSegment(&m_ID, m_Position, &hit, &normal);
            const bool blocked = !MovementNearlySame(hit, m_MoveTarget);
            // Rounding can push the value just outside -1 to 1, where acos yields NaN and the
            // steepness test would silently fail.
            const float ny = normal.y > 1.0f ? 1.0f : (normal.y < -1.0f ? -1.0f : normal.y);
            if (blocked && std::acos(ny) > 1.2217305f) {
                StopMoving();
                return false;
            }
        }
    }

    if (CRegionAttrMap* regions = GetRegionAttrMap()) {
        NetEntityClass2* player = MovementLocalPlayer();
        if (player != nullptr && regions->IsInSecondGuildWarZone(m_Position)) {
            const int32_t phase = hooks.guildWarPhase ? hooks.guildWarPhase(*player) : 0;
            CVariableManagerClass* vars = CVariableManagerClass::GetInstance();
            const bool localMode = vars != nullptr && vars->GetFloat("LOCALMODE") != 0.0f;
            // The zone is tested for this entity but the phase belongs to the local player. Only
            // phases 3 and 4 or a non-zero LOCALMODE permit walking; an unset hook gives phase 0
            // and so holds it. The goal is kept, so the walk can resume later.
            if (phase != 3 && phase != 4 && !localMode) return false;
        }
    }

    NetEntityClass2* target = nullptr;
    uint16_t skillId = 0;
    HalixID2 skillTarget;
    // Asked again because the automatic branch above may have run the queued skill.
    const bool queued = skills.FirstQueuedSkill(*this, &skillId, &skillTarget);
    if (!queued || skills.IsSkillQueueBusy(*this)) {
        UpdateTargetPursuit();
        target = FindSceneNetEntity(GetSceneTarget());
    } else {
        float reach = 0.0f;
        bool takesTarget = false;
        if (!skills.QueuedSkillInfo(*this, skillId, &reach, &takesTarget)) return false;
        if (!takesTarget) {
            // A skill without a target needs no approach, so the goal becomes the present place
            // and the distance below is 0.
            StopMoving();
        } else {
            target = FindSceneNetEntity(skillTarget);
            if (target != nullptr) ApproachForSkill(target);
        }
    }

    // Measured only now, since the pursuit or approach above may have set a new goal.
    const float distance = MovementLength(m_Position - m_MoveTarget);
    if (target != nullptr) {
        if (target->IsDead()) {
            ClearSceneTargets();
            return false;
        }
        if (IsInAttackRange(target, 0.0f)) {
            // Within attack range an entity still finishes a way longer than 10, except kind 4
            // attacking the local player, which stops at once.
            const bool monsterOnLocal = GetKind() == 4 && target->IsLocalPlayer();
            if (distance > 10.0f && !monsterOnLocal) return true;
            StopMoving();
            return false;
        }
        if (distance > factor / 2.0f) return true;
    }
    if (distance > factor / 2.0f) return true;
    if (autoMode) {
        if (queued) RunQueuedSkill();
        return true;
    }
    StopMoving();
    return false;
}

// Sets the goal on the line to the other entity, short of it by range: at a distance of 500 with
// range 150, the goal lies 350 ahead. Distances run from centre to centre, so a caller that wants
// radii counted must include them in range.
void NetEntityClass2::ApproachEntity(EntityObjectClass* other, float range) {
    if (other == nullptr) return;
    TargetingServices& control = Services().Targeting();
    // Under keyboard control without following, the current goal is left untouched.
    if (control.IsKeyboardControl() && !control.IsFollowing()) return;
    const D3DXVECTOR3 toOther = other->GetPosition() - m_Position;
    if (MovementLength(toOther) < range) {
        StopMoving();
        return;
    }
    const D3DXVECTOR3 u = MovementNormalised(toOther);
    D3DXVECTOR3 goal = other->GetPosition() - u * range;
    Services().Skills().ClampMoveTarget(&goal);
    SetMoveTarget(goal.x, goal.y, goal.z, 0, 1);
    const D3DXVECTOR3 ahead = m_MoveTarget - m_Position;
    // The clamp may have moved the goal behind the entity; stopping avoids walking away from the
    // one it approaches.
    if (ahead.x * u.x + ahead.z * u.z < 0.0f) StopMoving();
}

namespace {

// Height is dropped so that the entity turns on the spot and does not tilt toward a higher or
// lower target.
void MovementFace(NetEntityClass2& e, const D3DXVECTOR3& direction) {
    const D3DXVECTOR3 rotation = DirectionToYawRotation(D3DXVECTOR3(direction.x, 0.0f, direction.z));
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance())
        graph->SetEntityRotation(&e, rotation.x, rotation.y, rotation.z);
    else
        e.SetRotation(rotation);
}

void MovementSetHeading(NetEntityClass2& e, float heading) {
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance())
        graph->SetEntityRotation(&e, 0.0f, heading, 0.0f);
    else
        e.SetRotation(D3DXVECTOR3(0.0f, heading, 0.0f));
}

}  // namespace

// Kind 3 faces its way even when it has a target. For other kinds a target that no longer resolves
// is cleared, and they then face their way too.
void NetEntityClass2::TurnTowardTarget() {
    if (GetKind() != 3 && !GetSceneTarget().IsNull()) {
        if (NetEntityClass2* target = FindSceneNetEntity(GetSceneTarget())) {
            MovementFace(*this, target->GetPosition() - m_Position);
            return;
        }
        ClearSceneTargets();
    }
    const D3DXVECTOR3 way = m_MoveTarget - m_Position;
    // Closer than 1 unit the direction means little, so the present heading stays.
    if (MovementFlatLength(way) >= 1.0f) MovementFace(*this, way);
}

void NetEntityClass2::UpdateHeading(bool send) {
    const NetEntityStateHooks& skills = GetNetEntityStateHooks();
    auto has = [&](uint32_t id) { return skills.hasSkillEffect && skills.hasSkillEffect(this, id); };
    const bool setA = EntityHasEffectFromSet(this, 'A');
    const bool motion = Services().Skills().ActorMotionFlag(*this);
    TargetingServices& control = Services().Targeting();
    // For kind 3 with one of these type bits, effect 566 suspends the set 'A' case, while 1032,
    // 576 or 516 suffices alone. Everyone else, including kind 3 without the bits, takes the
    // shorter rule below. These turns need no user control and send no report.
    if (GetKind() == 3 && (m_ID.m_Type & (0x800 | 0x400 | 0x8000))) {
        if ((setA && !has(566) && motion) || has(1032) || has(576) || has(516)) {
            TurnTowardTarget();
            return;
        }
    } else if ((setA && motion) || has(576)) {
        TurnTowardTarget();
        return;
    }

    if (MovementLocalPlayer() == nullptr || !control.HasUserControl()) return;
    const uint32_t state = m_CurState.Get();
    const float serverHeading = m_ServerRotation.y;
    if (!IsLocalPlayer()) {
        if (GetKind() != 3) return;
        if (state == kMovementStateIdle) {
            if (m_Rotation.y != serverHeading) MovementSetHeading(*this, serverHeading);
        } else if (state == kMovementStateRun) {
            const float h = DirectionToYaw(m_MoveTarget - m_Position);
            const float gap = std::fabs(h - serverHeading);
            // The limits are about 90 and 100 degrees. With the way at 1.0, a server heading of
            // 0.2 gives a gap of 0.8 and the way wins; a server heading of -0.6 gives 1.6 and the
            // server's heading is used.
            const float chosen = gap < 1.57f ? h : (gap < 1.74f ? serverHeading : -h);
            MovementSetHeading(*this, chosen);
        }
        return;
    }

    EntityMovementState& moduleState = MovementState();
    if (!control.IsCameraMode()) {
        // Outside camera mode this only reports the heading and does not turn the player.
        // Differences below 0.034, about 2 degrees, are not worth a message.
        if (!send || std::fabs(m_Rotation.y - serverHeading) < 0.034f) return;
        const int32_t now = MovementElapsedSeconds();
        // More than 5 whole seconds must lie between two of these reports, so the count has to
        // advance by at least 6.
        if (now - moduleState.m_nLastHeadingReport <= 5) return;
        moduleState.m_nLastHeadingReport = now;
        MovementSendReport(0x120F, this);
        return;
    }

    HCamera* camera = HCamera::GetInstance();
    if (camera == nullptr || camera->GetCamera() == nullptr) return;
    const bool held = control.IsCameraHeld();
    if (!held) {
        MovementSetHeading(*this, DirectionToYaw(*camera->GetCamera()->GetViewDirection()));
        const float turned = std::fabs(m_Rotation.y - m_ServerRotation.y);
        // The turn comes first, so the new heading is compared with the server's. Standing, about
        // 10 degrees trigger a report; running, it takes about 30, as the heading changes more
        // often then.
        if (send && ((state == kMovementStateIdle && turned >= 0.174f) ||
                     (state == kMovementStateRun && turned >= 0.523f)))
            MovementSendReport(0x120F, this);
    }
    if (state == kMovementStateRun) {
        // Runs after the camera turn, so a target overrides the view direction, even while the
        // camera is held. The threshold here is about 3 degrees.
        if (NetEntityClass2* target = FindSceneNetEntity(GetSceneTarget())) {
            MovementFace(*this, target->GetPosition() - m_Position);
            if (send && std::fabs(m_Rotation.y - m_ServerRotation.y) >= 0.0523f)
                MovementSendReport(0x120F, this);
        }
    }
}
