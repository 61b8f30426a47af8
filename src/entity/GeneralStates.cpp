// The general states of server-driven entities (standing, moving, resting, seated, social motions,
// resurrection, removal, pick-up and use, fishing, gathering) and the state helpers they share
// with the network-command states.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iterator>

#include "core/CFeatureSwitch.h"
#include "core/HalixSystemClass.h"
#include "core/PerformanceTime.h"
#include "core/ServiceHub.h"
#include "entity/ActorModelPort.h"
#include "entity/CPlayer.h"
#include "entity/HalixActorClass.h"
#include "entity/NetCommandRecord.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/RotationHelpers.h"
#include "entity/SceneEntityLookup.h"
#include "net/CDisposer.h"
#include "net/CNetCommandManager.h"
#include "world/SceneGraphClass.h"

namespace {

// An unset hook counts as not having the effect, so the state choices below then go on as for an
// unaffected entity.
bool GeneralStatesHas(const NetEntityClass2* e, uint32_t skill) {
    const NetEntityStateHooks& h = GetNetEntityStateHooks();
    return h.hasSkillEffect && h.hasSkillEffect(e, skill);
}

bool GeneralStatesAsk(const std::function<bool(const NetEntityClass2*)>& query, const NetEntityClass2* e) {
    return query && query(e);
}

HalixID2 GeneralStatesId(const std::function<HalixID2(const NetEntityClass2*)>& query,
                         const NetEntityClass2* e) {
    return query ? query(e) : HalixID2();
}

// Horizontal unit vector; zero when there is no horizontal length.
D3DXVECTOR3 GeneralStatesFlatUnit(const D3DXVECTOR3& v) {
    float len = std::sqrt(v.x * v.x + v.z * v.z);
    // The negated test also catches a NaN length, so the division below runs only with a positive
    // one.
    if (!(len > 0.0f)) return D3DXVECTOR3(0, 0, 0);
    return D3DXVECTOR3(v.x / len, 0, v.z / len);
}

// The windows (percent of the mount's run, lower bound included) in which a mounted runner of the class
// steps.
bool RidingStepDue(uint32_t classValue, float q) {
    // The zeros that fill up a row cannot match, because UpdateSoundActions sets the 0x170000 bits
    // in the value it passes. Each window is 6 wide, so 16.0 covers 16.0 up to but not including
    // 22.0. Windows may overlap: 22.4 and 26.1 in the last row together cover 22.4 to 32.1.
    struct Row {
        uint32_t classes[4];
        float windows[4];
    };
    static constexpr Row kRows[] = {
        {{0x170100, 0x170180, 0x170200, 0x170280}, {16.0f, 37.2f, 47.3f, 59.4f}},
        {{0x170400, 0x170480, 0, 0}, {29.3f, 38.8f, 70.5f, 82.2f}},
        {{0x170800, 0x170880, 0, 0}, {22.4f, 26.1f, 69.5f, 72.7f}},
    };
    for (const Row& row : kRows) {
        if (std::find(std::begin(row.classes), std::end(row.classes), classValue) == std::end(row.classes))
            continue;
        for (float from : row.windows)
            if (q >= from && q < from + 6.0f) return true;
        return false;
    }
    return false;
}

}  // namespace

// One table shared by the whole program, built on the first call. The reference is not const, so
// hooks are installed through it, and a hook that is not set is empty and has to be tested before
// it is called.
NetEntityStateHooks& GetNetEntityStateHooks() {
    static NetEntityStateHooks s_Hooks;
    return s_Hooks;
}

// An installed send hook replaces the disposer entirely. With neither present the result is 1,
// which SendTimedUseReport reads as not sent, as it does with any value other than 0.
int EntitySend(uint16_t id, const void* payload) {
    if (auto& send = GetNetEntityStateHooks().send) return send(id, payload);
    CDisposer* disposer = CDisposer::GetInstance();
    return disposer ? disposer->SendProtocol(id, payload, HalixID2()) : 1;
}

bool EntityHasEffectFromSet(const NetEntityClass2* entity, char set) {
    const NetEntityStateHooks& h = GetNetEntityStateHooks();
    return h.hasEffectFromSet && h.hasEffectFromSet(entity, set);
}

// Compares axis by axis, not by distance: a difference of 0.0001 or more on a single axis is
// enough. Height counts too, unlike in RunMoveReports, where the distances are horizontal.
bool NetEntityClass2::PositionsDiffer(const D3DXVECTOR3& a, const D3DXVECTOR3& b) {
    // Written so that a NaN component counts as different.
    return !(std::fabs(a.x - b.x) < 0.0001f) || !(std::fabs(a.y - b.y) < 0.0001f) ||
           !(std::fabs(a.z - b.z) < 0.0001f);
}

// The sound actions are the skill library's ActionCommandList: an animation start fills it and the
// progress step fires it every frame. A state reloads it when its looping animation comes round (770)
// or when it enters on an animation that was already playing.
void NetEntityClass2::LoadSoundActions() {
    // A fresh list has already been filled for the current animation, so the call returns early.
    // This lets StartState call it after each animation change without loading the list twice.
    if (!m_pActor || m_bActionCommandsFresh) return;
    OnActionAnimationChanged(GetAnimationName(m_pActor->GetCurrentAnimation()));
}

void NetEntityClass2::ClearSoundActions() {
    if (m_pActor && m_pActionCommands) m_pActionCommands->Clear();
}

// A mounted runner's steps follow its mount's run: one footprint while the mount's run is inside one of
// the windows of the rider's class.
void NetEntityClass2::UpdateSoundActions() {
    if (!IsActorReady() || m_CurState.Get() != 0x60015) return;
    const CFeatureSwitch& features = CFeatureSwitch::Instance();
    // Both switches have to be on; with either one off a rider leaves no footprints from here.
    if (!features.IsEnabled(97) || !features.IsEnabled(161)) return;
    auto* player = dynamic_cast<CPlayer*>(this);
    HalixActorInst* vehicle = player ? player->GetVehicleModel() : nullptr;
    ActorModelPort* port = ActorModelPort::Get();
    if (!vehicle || !port) return;
    const float q = port->GetAnimationProgress(vehicle, "ani_run");
    // The mask drops the low seven bits of the type, so variants of a class share one row: a type
    // of 0x170483 becomes 0x170480 and uses the second row of the table.
    if (RidingStepDue((m_ID.m_Type & 0xFF80u) | 0x170000u, q)) player->AddFootprint(true);
}

// ---- shared steps ----

void NetEntityClass2::StartState(uint32_t state) {
    ChangeAnimation(state, 0);
    OnAnimationChanged();
    LoadSoundActions();
}

// Moving states reload their sound actions when a walk or run cycle ends.
bool NetEntityClass2::ApplyMoveMessageRule(EntityMessage* message) {
    // Queues no state, so movement carries on through the end of a cycle. Other messages go
    // through the common rule with next 0.
    if (message && message->m_nMessage == kMsgAnimationEnd) {
        LoadSoundActions();
        return true;
    }
    return ApplyMessageRule(message, 0);
}

void NetEntityClass2::FinishState() {
    ClearSoundActions();
    StopEffects();
}

// A next of 0 claims the end of the animation without queuing anything, which suits looping poses.
// A null message, or one that is neither an animation end nor a state change, is left unhandled.
bool NetEntityClass2::ApplyMessageRule(EntityMessage* message, uint32_t next) {
    if (!message) return false;
    if (message->m_nMessage == kMsgAnimationEnd) {
        if (next) SetNextState(StateID(next));
        return true;
    }
    if (message->m_nMessage == kMsgStateChange) return OnStateMessage(message);
    return false;
}

void NetEntityClass2::RefreshHands(bool refresh) {
    if (!IsPlayer()) return;
    Services().Skills().Notice(
        this, refresh ? EntityStateNotice::kHandItemsRefresh : EntityStateNotice::kHandItemsRestore, 0);
}

// Kind 4 queues pullState, unless that same state is already waiting, so a repeated check does not
// queue it again. Without the hook the kind is 0 and nothing is queued.
int NetEntityClass2::RestrictionCheck(uint32_t pullState) {
    auto& ask = GetNetEntityStateHooks().sendEffectStateMessage;
    int kind = ask ? ask(this) : 0;
    if (kind == 4 && !(m_bChange && m_NextState.Get() == pullState)) SetNextState(StateID(pullState));
    return kind;
}

void NetEntityClass2::ApplyHeading() {
    bool keyboard = Services().Targeting().IsKeyboardMoving();
    // The keyboard counts for the local player alone, while m_bMoveTargetFlag counts for any
    // player. In the remaining cases the entity turns toward its move target.
    if ((IsLocalPlayer() && keyboard) || (IsPlayer() && m_bMoveTargetFlag))
        UpdateHeading(true);
    else
        TurnTowardTarget();
}

bool NetEntityClass2::LocalPositionChanged() const {
    return PositionsDiffer(m_ServerPosition, m_Position) || PositionsDiffer(m_Position, m_MoveTarget);
}

void NetEntityClass2::SendEntityReport(uint16_t id) {
    EntitySend(id, this);
}

void NetEntityClass2::ReportMove(int32_t mode) {
    // The mode is stored before sending because the report is handed the entity itself and not a
    // separate mode value.
    m_nMoveMode = mode;
    SendEntityReport(0x1211);
}

// Sends nothing when the server position already matches. Otherwise the flag picks between 0x1211
// with mode 1 and 0x1207. HandleWalkState takes the flag from the entity by passing true, and
// HandleRunState takes it from the keyboard by passing false.
void NetEntityClass2::ReportStop(bool useMoveTargetFlag) {
    if (!PositionsDiffer(m_ServerPosition, m_Position)) return;
    bool flag = useMoveTargetFlag ? m_bMoveTargetFlag != 0 : Services().Targeting().IsKeyboardMoving();
    if (flag)
        ReportMove(1);
    else
        SendEntityReport(0x1207);
}

// The run and chase updates call this repeatedly, so the effects follow a change of footprintsOn
// in the middle of a run.
void NetEntityClass2::ApplyRunEffect(int flag) {
    if (!IsPlayer()) return;
    if (GeneralStatesAsk(GetNetEntityStateHooks().footprintsOn, this))
        StopRunEffects(flag);
    else
        StartRunEffects(flag);
}

void NetEntityClass2::CompleteQueuedCommands() {
    if (CNetCommandManager* manager = CNetCommandManager::GetInstance())
        manager->CompleteEntityCommands(m_ID);
    // Cleared along with the manager's commands, so that CanShowStruck and FaceCommandTarget do
    // not go on working with a command that has been completed.
    m_pCurrentCommand = nullptr;
}

// ---- state choice helpers ----

void NetEntityClass2::SelectRestState() {
    if (RunPendingAction()) return;
    if (GeneralStatesHas(this, 1072) || GeneralStatesHas(this, 4132)) return;
    const NetEntityStateHooks& h = GetNetEntityStateHooks();
    uint32_t cur = m_CurState.Get();
    if (IsPlayer() && GeneralStatesAsk(h.isRiding, this)) {
        if (cur != 0x60014) SetNextState(StateID(0x60014));
        return;
    }
    if (!Services().Targeting().GetAttackableTarget(this).IsNull()) {
        if (cur != 0x50003) SetNextState(StateID(0x50003));
    } else if (cur != 0x60006) {
        SetNextState(StateID(0x60006));
    }
}

void NetEntityClass2::ResumeMovementState() {
    const NetEntityStateHooks& h = GetNetEntityStateHooks();
    auto playerChoice = [&] {
        if (GeneralStatesAsk(h.isRiding, this))
            SetNextState(StateID(0x60015));
        else if (Services().Targeting().IsWalkMode(this))
            SetNextState(StateID(0x60007));
        else
            SetNextState(StateID(0x60001));
    };
    // The local player's own riding and walking modes decide here; m_ResumeState is not consulted.
    if (IsLocalPlayer()) {
        playerChoice();
        return;
    }
    // A waiting 0x6001C or 0x6001D must survive. 0x6001C is the state RestrictionCheck queues, and
    // choosing a movement state here would overwrite it.
    if (m_bChange && (m_NextState.Get() == 0x6001C || m_NextState.Get() == 0x6001D)) return;
    uint32_t resume = m_ResumeState.Get();
    // Just these two states are taken over as they are. With 0x60007 as the resume state, for
    // example, another player gets the riding, walking or running choice and a non-player runs.
    if (resume == 0x60005 || resume == 0x60008)
        SetNextState(m_ResumeState);
    else if (IsPlayer())
        playerChoice();
    else
        SetNextState(StateID(0x60001));
}

void NetEntityClass2::EnterCombatStance() {
    // Effect 1056 stops the whole change: the out-of-combat time and the targets are kept as well.
    if (GeneralStatesHas(this, 1056)) return;
    if (auto* player = dynamic_cast<CPlayer*>(this)) player->ResetOutOfCombatTime();
    Services().Targeting().ClearTargets(this);
    bool mounted = IsPlayer() && Services().ItemWindows().IsUseItemCasting(this);
    SetNextState(StateID(mounted ? 0x60014 : 0x50003));
}

bool NetEntityClass2::CanShowStruck() const {
    // A player busy with a use item is not interrupted by a hit.
    if (IsPlayer() && !Services().ItemWindows().IsUseItemIdle(this)) return false;
    // A current command blocks the reaction if it is an action, or if it carries a skill code that
    // is not listed. Skill 0 means no skill and goes on to the state test.
    if (m_pCurrentCommand != nullptr) {
        if (m_pCurrentCommand->Kind() == NetCommandRecord::kAction) return false;
        const uint16_t skill = m_pCurrentCommand->GetSkillId();
        if (skill != 0 && !ActionInfo::IsListedCode(skill)) return false;
    }
    switch (m_CurState.Get()) {
        case 0x60006:
        case 0x50002:
        case 0x50003:
            return true;
        case 0x20001:
            // A melee swing takes the reaction only once its blows are done.
            return GetAniSF()->GetSwingPhase() == 3;
        default:
            return false;
    }
}

bool NetEntityClass2::IsIdleActionDue() {
    double now = GetPerformanceTime();
    // r lies between 0 and 1, both ends included, so r + 1 scales the waits below between their
    // base value and twice that.
    double r = static_cast<double>(std::rand() % 32768) / 32767.0;
    if (GetKind() == 4) {
        // The limit is drawn anew on each call. Before 10 has passed the answer is no, at 12 it
        // passes if r is at most about 0.2, and beyond 20 it passes for sure.
        if ((r + 1.0) * 10.0 > now - m_dIdleActionTime) return false;
        // The clock restarts before the one in three draw, so a lost draw means waiting at least
        // another 10.
        m_dIdleActionTime = now;
        return std::rand() % 3 == 0;
    }
    // A delay of 0 means none has been drawn. The first call draws one between 30 and 60, starts
    // the clock and answers no; r = 0.5 gives 45. Once the delay has passed, the call answers yes
    // and goes back to 0, so the next call starts a new wait.
    if (m_dIdleActionDelay == 0.0) {
        m_dIdleActionDelay = (r + 1.0) * 30.0;
        m_dIdleActionTime = now;
        return false;
    }
    if (now - m_dIdleActionTime > m_dIdleActionDelay) {
        m_dIdleActionDelay = 0.0;
        return true;
    }
    return false;
}

// Height is left out, so the entity turns on its vertical axis and does not tilt. A null target
// keeps the present heading, which lets callers pass a lookup result without testing it.
void NetEntityClass2::FaceEntity(const EntityObjectClass* other) {
    if (!other) return;
    const D3DXVECTOR3& p = other->GetPosition();
    D3DXVECTOR3 rot = DirectionToYawRotation(D3DXVECTOR3(p.x - m_Position.x, 0.0f, p.z - m_Position.z));
    // With a scene graph the rotation goes through it; writing m_Rotation directly is the fallback
    // when there is none.
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance())
        graph->SetEntityRotation(this, rot.x, rot.y, rot.z);
    else
        m_Rotation = rot;
}

// True means that there is a command but its first target is not in the scene. Having no command
// returns false, just as a successful turn does, so false does not prove that the entity turned.
bool NetEntityClass2::FaceCommandTarget() {
    if (!m_pCurrentCommand) return false;
    NetEntityClass2* target = FindSceneNetEntity(m_pCurrentCommand->m_Targets[0].m_Target);
    if (!target) return true;
    FaceEntity(target);
    return false;
}

// ---- the general handler ----

bool NetEntityClass2::HandleGeneralState(int event, EntityMessage* message, StateID* state) {
    // The handlers below let their default branch stand for an event they do not name, such as
    // Exit in HandleRunState. A value outside the range would run that branch by mistake, so it is
    // dropped here.
    if (event < kStateEventUpdate || event > kStateEventExit) return false;
    const uint32_t s = state->Get();
    switch (s) {
        case 0x60001:
            return HandleRunState(event, message);
        case 0x60005:
        case 0x60007:
            return HandleWalkState(event, message, s);
        case 0x60008:
            return HandleChaseState(event, message);
        case 0x60006:
            return HandleStandState(event, message);
        case 0x50002:  // idle fidget
            switch (event) {
                case kStateEventEnter:
                    StartState(s);
                    RefreshHands(true);
                    return true;
                case kStateEventUpdate:
                    UpdateSoundActions();
                    // A route takes the entity out of the fidget, and queued skills and commands
                    // get their turn only when there is none.
                    if (UpdateRoute(10.0f)) {
                        ResumeMovementState();
                    } else {
                        RunQueuedSkill();
                        StartNextCommand();
                    }
                    return true;
                case kStateEventExit:
                    RefreshHands(false);
                    FinishState();
                    return true;
                default:
                    return ApplyMessageRule(message, 0x60006);
            }
        case 0x40001:  // casting pose
            // Update and Exit do nothing here but are still claimed with true. The end of the
            // animation leads back to standing.
            if (event == kStateEventMessage) return ApplyMessageRule(message, 0x60006);
            if (event == kStateEventEnter && IsPlayer()) ChangeAnimation(s, 0);
            return true;
        case 0x70001:  // social motion
            switch (event) {
                case kStateEventEnter:
                    ChangeAnimation(s, 0);
                    LoadSoundActions();
                    RefreshHands(true);
                    StartSocialMotionEffect();
                    return true;
                case kStateEventUpdate:
                    if (UpdateRoute(10.0f)) {
                        ResumeMovementState();
                    } else if (!RunQueuedSkill()) {
                        RunPendingAction();
                        StartNextCommand();
                    }
                    UpdateSoundActions();
                    return true;
                case kStateEventExit:
                    if (IsPlayer()) {
                        StopSocialMotionEffect();
                        RefreshHands(false);
                    }
                    if (IsLocalPlayer()) Services().Skills().Notice(this, EntityStateNotice::kJukeboxStop, 0);
                    ClearSoundActions();
                    return true;
                default:
                    return ApplyMessageRule(message, 0x60006);
            }
        case 0x80003:  // removal: no more state changes by message
            switch (event) {
                case kStateEventEnter:
                    OnAnimationChanged();
                    return true;
                case kStateEventExit:
                    StopEffects();
                    return true;
                case kStateEventMessage:
                    // Claims both messages without acting on them. Handing them to
                    // ApplyMessageRule would let OnStateMessage change the state of an entity that
                    // is being removed.
                    return message && (message->m_nMessage == kMsgStateChange ||
                                       message->m_nMessage == kMsgAnimationEnd);
                default:
                    return true;
            }
        case 0xC0001:  // resurrection
            switch (event) {
                case kStateEventEnter:
                    Services().Skills().Notice(this, EntityStateNotice::kEntityEffectsClear, 0);
                    if (IsPlayer()) Services().Skills().Notice(this, EntityStateNotice::kEquipEffect, 0);
                    // The animation belongs to 0x80009 and not to this state's own id, so
                    // StartState, which uses one id for both, does not fit here.
                    ChangeAnimation(0x80009, 0);
                    LoadSoundActions();
                    OnAnimationChanged();
                    return true;
                case kStateEventExit:
                    FinishState();
                    return true;
                case kStateEventMessage:
                    return ApplyMessageRule(message, 0x60006);
                default:
                    return true;
            }
        case 0xD0001:
        case 0xD0002:
        case 0xD0003:
        case 0xD0005:
        case 0xD0006:
        case 0x100001:
            return HandleSeatedState(event, message, s);
        case 0x110001:
        case 0x110002:
            return HandleUseState(event, message, s);
        case 0x12000E:
        case 0x12000F:
        case 0x120010:
        case 0x120011:
            return HandleFishingState(event, message, s);
        case 0x150001:
        case 0x150002:
        case 0x150003:
        case 0x150004:
        case 0x150005:
            return HandleGatheringState(event, message, s);
        default:
            // 0x10002, the directional poses and the statue states: nothing acts on them here.
            return false;
    }
}

// Local player's reports while moving: a bend of the path and a server position lagging behind.
void NetEntityClass2::RunMoveReports(float lagThreshold, bool flag) {
    // The server position is the starting point of both directions, so a zero lag or a target on
    // that point gives a zero vector and therefore no bend.
    D3DXVECTOR3 lag(m_Position.x - m_ServerPosition.x, 0.0f, m_Position.z - m_ServerPosition.z);
    float d = std::sqrt(lag.x * lag.x + lag.z * lag.z);
    D3DXVECTOR3 u = GeneralStatesFlatUnit(lag);
    D3DXVECTOR3 v = GeneralStatesFlatUnit(
        D3DXVECTOR3(m_MoveTarget.x - m_ServerPosition.x, 0.0f, m_MoveTarget.z - m_ServerPosition.z));
    // u and v are horizontal: the cross product has only a y component.
    float bend = std::fabs(u.z * v.x - u.x * v.z);
    bool moved = PositionsDiffer(m_ServerPosition, m_Position);
    // With the server at (0, 0), the player at x 100, z 0 and the target at x 100, z 10, u is (1,
    // 0) and v about (0.995, 0.0995). The bend is 0.0995, which is above 0.03 and is reported.
    if (bend > 0.03f && flag && moved) ReportMove(2);
    // Running passes 1000 and walking 500, so a walker reports after half the distance. A lag of
    // exactly the threshold is not yet reported.
    if (d > lagThreshold) {
        if (flag) {
            m_nMoveMode = 2;
            if (moved) SendEntityReport(0x1211);
        } else if (moved) {
            SendEntityReport(0x1207);
        }
    }
}

bool NetEntityClass2::HandleRunState(int event, EntityMessage* message) {
    bool keyboard = Services().Targeting().IsKeyboardMoving();
    switch (event) {
        case kStateEventEnter:
            ApplyHeading();
            StartState(0x60001);
            if (IsLocalPlayer()) {
                // Nothing is sent if the server position, the current position and the move target
                // all agree, since the server then has nothing to learn from the start of this
                // run.
                if (LocalPositionChanged()) {
                    if (keyboard)
                        ReportMove(2);
                    else
                        SendEntityReport(0x1207);
                }
                // Both tests have to hold before the hiding effect is looked up, and -1 from the
                // lookup means that there is none to end.
                if (Services().Skills().HidingAllowanceOver(this) && EntityHasEffectFromSet(this, 'A')) {
                    int hiding = Services().Skills().GetHidingEffect(this);
                    if (hiding != -1)
                        Services().Skills().Notice(this, EntityStateNotice::kHidingEffectEnd,
                                                   static_cast<uint32_t>(hiding));
                }
                if (GeneralStatesHas(this, 566))
                    Services().Skills().Notice(this, EntityStateNotice::kSkillUseReplay, 566);
            }
            StartRunEffects(0);
            return true;
        case kStateEventUpdate: {
            UpdateSoundActions();
            // A started command takes over the update: route, step and run effects are skipped.
            // The animation check further down still runs.
            if (!StartNextCommand()) {
                if (!UpdateRoute(1.0f)) {
                    SelectRestState();
                } else {
                    ApplyHeading();
                    if (IsLocalPlayer()) {
                        RunMoveReports(1000.0f, keyboard);
                        if (MoveStep(1.0f)) {
                            ReportStop(false);
                            SelectRestState();
                        }
                    } else if (m_ResumeState.Get() == 0x60005 || m_ResumeState.Get() == 0x60007) {
                        SetNextState(m_ResumeState);
                    } else if (MoveStep(1.0f)) {
                        SelectRestState();
                    }
                }
                ApplyRunEffect(1);
            }
            if (IsPlayer() && m_pActor) {
                // Here -1 stands for the plain run. 449 is tested first and wins over 447. For a
                // type with bit 0x400, effect 566 rules out 449, but effect 1032 can then still
                // give 447.
                int32_t wanted = -1;
                bool raceStance = (m_ID.m_Type & (0x800 | 0x400 | 0x8000)) != 0;
                if (EntityHasEffectFromSet(this, 'A') && m_pActor->GetFade().m_bLocked &&
                    !(raceStance && GeneralStatesHas(this, 566)))
                    wanted = 449;
                else if (GeneralStatesHas(this, 576) ||
                         (raceStance && (GeneralStatesHas(this, 1032) || GeneralStatesHas(this, 516))))
                    wanted = 447;
                // An ended sprint or hiding goes back to the plain run; a plain run keeps playing.
                const int32_t shown = m_pActor->GetCurrentAnimation();
                // wanted decides whether to restart, not what is played, since ChangeAnimation
                // receives the state id. Wanted 449 while 447 is shown restarts; wanted -1 while
                // another run is shown does not. Without the comparison the animation would start
                // over on each update.
                if (wanted != -1 ? wanted != shown : (shown == 447 || shown == 449))
                    ChangeAnimation(0x60001, 0);
            }
            return true;
        }
        case kStateEventMessage:
            return ApplyMoveMessageRule(message);
        default:  // Exit
            if (IsLocalPlayer()) {
                ReportStop(false);
                // Tested apart from the position, so a player whose place already matches the
                // server's still reports a turn. Differences below 0.034 are not sent.
                if (std::fabs(m_Rotation.y - m_ServerRotation.y) >= 0.034f) SendEntityReport(0x120F);
            }
            FinishState();
            StopRunEffects(0);
            return true;
    }
}

bool NetEntityClass2::HandleWalkState(int event, EntityMessage* message, uint32_t state) {
    const bool serverWalk = state == 0x60005;
    switch (event) {
        case kStateEventEnter:
            TurnTowardTarget();
            StartState(state);
            ApplyHeading();
            if (IsLocalPlayer() && LocalPositionChanged()) SendEntityReport(0x1207);
            // 0x60005 takes its first step on entry instead of waiting for the next update, and
            // can go straight to a rest state if there is no route or the step already arrives.
            if (serverWalk && !StartNextCommand()) {
                if (UpdateRoute(1.0f)) {
                    if (MoveStep(1.0f)) SelectRestState();
                } else {
                    SelectRestState();
                }
            }
            return true;
        case kStateEventUpdate:
            if (!serverWalk) UpdateSoundActions();
            if (!StartNextCommand()) {
                if (!UpdateRoute(1.0f)) {
                    SelectRestState();
                } else if (IsLocalPlayer()) {
                    ApplyHeading();
                    RunMoveReports(500.0f, m_bMoveTargetFlag != 0);
                    // The next route check chooses the rest state.
                    if (MoveStep(1.0f)) ReportStop(true);
                } else {
                    TurnTowardTarget();
                    // A change from walking to running is queued before the step, so the entity
                    // does not also move at walking pace in this update.
                    if (m_ResumeState.Get() == 0x60001)
                        SetNextState(StateID(0x60001));
                    else if (MoveStep(1.0f))
                        SelectRestState();
                }
            }
            if (serverWalk) UpdateSoundActions();
            return true;
        case kStateEventMessage:
            return ApplyMoveMessageRule(message);
        default:
            FinishState();
            // Of the two walking states, 0x60005 alone reports on leaving. 0x60007 reports when a
            // step arrives during its update.
            if (serverWalk && IsLocalPlayer()) ReportStop(true);
            return true;
    }
}

bool NetEntityClass2::HandleChaseState(int event, EntityMessage* message) {
    switch (event) {
        case kStateEventEnter:
            TurnTowardTarget();
            StartState(0x60008);
            if (IsLocalPlayer() && LocalPositionChanged()) SendEntityReport(0x1207);
            StartRunEffects(0);
            return true;
        case kStateEventUpdate:
            UpdateSoundActions();
            // Returns before ApplyRunEffect, so the run effects stay as they are when a command
            // takes over.
            if (StartNextCommand()) return true;
            if (!UpdateRoute(1.0f)) {
                SelectRestState();
            } else if (IsLocalPlayer() || m_ResumeState.Get() != 0x60005) {
                if (MoveStep(1.0f)) SelectRestState();
            } else {
                SetNextState(StateID(0x60005));
            }
            ApplyRunEffect(1);
            return true;
        case kStateEventMessage:
            return ApplyMoveMessageRule(message);
        default:
            FinishState();
            StopRunEffects(0);
            return true;
    }
}

bool NetEntityClass2::HandleStandState(int event, EntityMessage* message) {
    switch (event) {
        case kStateEventEnter:
            StartState(0x60006);
            // The target may be missing from the scene; FaceEntity then keeps the heading as it
            // is.
            if (SceneGraphClass::GetInstance())
                FaceEntity(FindSceneNetEntity(Services().Targeting().GetAttackableTarget(this)));
            if (IsPlayer()) {
                Services().Skills().Notice(this, EntityStateNotice::kFishingEffectsStop, 0);
                UpdateHeading(true);
            }
            return true;
        case kStateEventUpdate:
            if (UpdateRoute(1.0f)) {
                ResumeMovementState();
            } else if (!IsIdleActionDue()) {
                SelectRestState();
                StartNextCommand();
            } else if (!(IsPlayer() && GeneralStatesHas(this, 4132))) {
                SetNextState(StateID(0x50002));
            }
            UpdateSoundActions();
            UpdateHeading(true);
            return true;
        case kStateEventMessage:
            if (message && message->m_nMessage == kMsgAnimationEnd) return true;
            return ApplyMessageRule(message, 0);
        default:
            // Makes the next stand draw a new delay, so time spent in other states does not count
            // toward a fidget. Entities of kind 4 do not use this field and keep their clock
            // running.
            m_dIdleActionDelay = 0.0;
            FinishState();
            UpdateHeading(true);
            return true;
    }
}

bool NetEntityClass2::HandleSeatedState(int event, EntityMessage* message, uint32_t state) {
    // These three states share the pose of 0xD0002. 0xD0001 leads into it when its animation ends,
    // while 0xD0003 and 0x100001 lead to standing.
    const bool seated = state == 0xD0002 || state == 0xD0005 || state == 0xD0006;
    switch (event) {
        case kStateEventEnter:
            if (state == 0xD0001) {
                RefreshHands(true);
                StartState(state);
                // The move target is set to the entity's own position and the queued commands are
                // completed, so no earlier route or command is left over to act on after it sits
                // down.
                SetMoveTarget(m_Position.x, m_Position.y, m_Position.z, 0, 1);
                CompleteQueuedCommands();
                Services().Targeting().ClearTargets(this);
            } else if (seated) {
                RefreshHands(true);
                ChangeAnimation(0xD0002, 0);
                LoadSoundActions();
                OnAnimationChanged();
            } else if (state == 0xD0003) {
                StartState(state);
            } else {  // stop after running
                ChangeAnimation(state, 0);
                LoadSoundActions();
                OnAnimationChanged();
            }
            return true;
        case kStateEventUpdate:
            // Of the seated states, 0xD0002 alone looks for a next command; 0xD0005 and 0xD0006
            // are left through a state change message.
            if (state == 0xD0002) StartNextCommand();
            if (state != 0x100001) UpdateSoundActions();
            return true;
        case kStateEventMessage:
            if (seated) {
                if (message && message->m_nMessage == kMsgAnimationEnd) return true;
                return ApplyMessageRule(message, 0);
            }
            return ApplyMessageRule(message, state == 0xD0001 ? 0xD0002 : 0x60006);
        default:
            // Returns early, so this state skips the restriction check that 0xD0002 and 0xD0005
            // make. The store hook runs after the sounds, effects and hands have been dealt with.
            if (state == 0xD0006) {
                FinishState();
                RefreshHands(false);
                if (IsLocalPlayer()) {
                    const NetEntityStateHooks& hooks = GetNetEntityStateHooks();
                    if (hooks.ownStoreLeftSelling) hooks.ownStoreLeftSelling();
                }
                return true;
            }
            // Covers the same states that called RefreshHands(true) on entry; 0xD0003 and 0x100001
            // did not touch the hands.
            if (state == 0xD0001 || seated) RefreshHands(false);
            // A restriction that arrived while seated takes effect at once.
            if (state == 0xD0002 || state == 0xD0005) RestrictionCheck(0x6001C);
            FinishState();
            return true;
    }
}

bool NetEntityClass2::HandleUseState(int event, EntityMessage* message, uint32_t state) {
    switch (event) {
        case kStateEventEnter:
            if (state == 0x110001) {
                Services().Targeting().ResetInteractionMode(this);
                Services().Targeting().ClearTargets(this);
                ChangeAnimation(state, 0);
                LoadSoundActions();
                if (IsPlayer()) {
                    if (m_ID.m_Type & 0x200)
                        Services().Skills().Notice(this, EntityStateNotice::kPickupEffect, 123);
                    if (m_ID.m_Type & 0x2000)
                        Services().Skills().Notice(this, EntityStateNotice::kPickupEffect, 125);
                }
                OnAnimationChanged();
                FaceEntity(FindSceneNetEntity(Services().Targeting().GetTarget(this)));
            } else {
                ChangeAnimation(state, 0);
                // The target is kept on entry to 0x110002, because the Exit branch looks it up
                // again to use it.
                FaceEntity(FindSceneNetEntity(Services().Targeting().GetTarget(this)));
                Services().Targeting().ResetInteractionMode(this);
            }
            return true;
        case kStateEventUpdate:
            UpdateSoundActions();
            return true;
        case kStateEventMessage:
            return ApplyMessageRule(message, 0x60006);
        default:
            // The use is carried out on Exit, whatever ended the state. If the target has left the
            // scene by then, nothing is used. FinishState is skipped because entry to 0x110002
            // neither loaded sound actions nor called OnAnimationChanged.
            if (state == 0x110002) {
                if (IsLocalPlayer()) {
                    if (NetEntityClass2* used = FindSceneNetEntity(Services().Targeting().GetTarget(this))) {
                        Services().ItemWindows().UseEntity(used->GetID());
                        Services().Targeting().ClearTargets(this);
                    }
                }
                RestrictionCheck(0x6001C);
                return true;
            }
            RestrictionCheck(0x6001C);
            FinishState();
            return true;
    }
}

bool NetEntityClass2::HandleFishingState(int event, EntityMessage* message, uint32_t state) {
    const NetEntityStateHooks& h = GetNetEntityStateHooks();
    auto notify = [&](EntityStateNotice n, uint32_t arg) { Services().Skills().Notice(this, n, arg); };
    // Without the hook, or for a non-player, the fishing effect notices are skipped while
    // animations and state changes still run.
    const bool fisher = IsPlayer() && GeneralStatesAsk(h.hasFishingManager, this);
    const bool local = IsLocalPlayer();
    switch (event) {
        case kStateEventEnter:
            if (state == 0x120010) {
                ChangeAnimation(state, 0);
                OnAnimationChanged();
                if (fisher) {
                    notify(EntityStateNotice::kFishingSoundPlay, state);
                    notify(EntityStateNotice::kFishingLineOffset, 0);
                    notify(EntityStateNotice::kFishingEffectPlay, 0);
                }
            } else {
                StartState(state);
                if (fisher) notify(EntityStateNotice::kFishingEffectPlay, 0);
                if (state == 0x12000F && local) notify(EntityStateNotice::kFishingSoundPlay, state);
            }
            return true;
        case kStateEventUpdate:
            if (state == 0x12000E || state == 0x120011) UpdateFishingTool();
            if (state != 0x120010) UpdateSoundActions();
            return true;
        case kStateEventMessage: {
            if (!message) return false;
            if (message->m_nMessage == kMsgAnimationEnd) {
                if (state == 0x12000E) {
                    // One more try while m_CurState still names this state, since
                    // UpdateFishingTool does nothing for states other than 0x12000E and 0x120011.
                    // The same is done at the end of 0x120011. No branch exists for 0x120010,
                    // which stays in place until a message changes it.
                    UpdateFishingTool();
                    SetNextState(StateID(0x120010));
                } else if (state == 0x12000F) {
                    ClearSoundActions();
                    LoadSoundActions();
                } else if (state == 0x120011) {
                    UpdateFishingTool();
                    SetNextState(StateID(0x60006));
                }
                return true;
            }
            if (message->m_nMessage != kMsgStateChange) return false;
            // Each fishing state accepts only the changes that continue the catch.
            uint32_t want = message->m_Data.Get();
            bool accepted = false;
            switch (state) {
                case 0x12000E:
                    accepted = want == 0x120010 || want == 0x120011;
                    break;
                case 0x12000F:
                    accepted = want == 0x120011;
                    break;
                case 0x120010:
                    accepted = want == 0x12000F || want == 0x120011;
                    break;
                default:
                    // This is 0x120011, which can go on to standing or to a new round at 0x12000E.
                    accepted = want == 0x60006 || want == 0x12000E;
                    break;
            }
            // A refused change is still claimed with true, so it is dropped here. In 0x12000F, for
            // example, a request for 0x120010 has no effect.
            return accepted ? OnStateMessage(message) : true;
        }
        default:
            switch (state) {
                case 0x12000E:
                    FinishState();
                    break;
                case 0x12000F:
                    FinishState();
                    if (local) notify(EntityStateNotice::kFishingSoundStop, state);
                    break;
                case 0x120010:
                    if (local) notify(EntityStateNotice::kFishingSoundStop, state);
                    // This state did not load sound actions on entry, so there is no list to clear
                    // and StopEffects is enough.
                    StopEffects();
                    break;
                default:
                    FinishState();
                    if (local) notify(EntityStateNotice::kFishingSoundPlay, state);
                    if (fisher) notify(EntityStateNotice::kFishingEffectsStop, 0);
                    break;
            }
            return true;
    }
}

bool NetEntityClass2::HandleGatheringState(int event, EntityMessage* message, uint32_t state) {
    const NetEntityStateHooks& h = GetNetEntityStateHooks();
    const bool local = IsLocalPlayer();
    // Without the hook the phase reads 0, which none of the tests below match, so the state plays
    // its animation without gauge, report or cleanup.
    auto phase = [&] { return h.gatheringPhase ? h.gatheringPhase(this) : 0; };
    auto setPhase = [&](int p) {
        if (h.setGatheringPhase) h.setGatheringPhase(this, p);
    };
    switch (event) {
        case kStateEventEnter:
            ChangeAnimation(state, 0);
            if (state != 0x150005) {
                // The end of each animation queues this same state again, so Enter runs once per
                // cycle. The test for phase 2 keeps StartTimedUse, which moves the player on to
                // phase 3 or 4, from starting over each time.
                if (local && phase() == 2) {
                    HalixID2 object = GeneralStatesId(h.gatheringObject, this);
                    if (!object.IsNull()) {
                        if (SceneGraphClass* graph = SceneGraphClass::GetInstance())
                            FaceEntity(dynamic_cast<EntityObjectClass*>(graph->FindEntity(object)));
                        StartTimedUse();
                    } else {
                        // With no object there is nothing to time, so the phase goes straight to
                        // the one in which the update sends the end report.
                        setPhase(4);
                    }
                }
            } else {
                FaceEntity(FindSceneNetEntity(Services().Targeting().GetTarget(this)));
            }
            Services().Targeting().ResetInteractionMode(this);
            return true;
        case kStateEventUpdate:
            UpdateSoundActions();
            if (state != 0x150005 && local) {
                // The phase is asked again on the next line, so a player who moves away has the
                // end report sent in this same update.
                if (phase() == 3 && PositionsDiffer(m_Position, m_ReturnPosition)) setPhase(4);
                if (phase() == 4) SendTimedUseReport();
            }
            return true;
        case kStateEventMessage:
            if (message && message->m_nMessage == kMsgAnimationEnd) {
                // The action repeats until the server or the player changes it.
                SetNextState(StateID(state));
                return true;
            }
            return ApplyMessageRule(message, 0);
        default:
            // Exit also runs between repeats of the animation. Cleaning up in an earlier phase
            // would remove the gauge while it is still running.
            if (local && phase() == 5) EndTimedUse();
            return true;
    }
}
