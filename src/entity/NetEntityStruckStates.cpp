// The combat states of a server-driven entity: melee and ranged attacks that play a combat result,
// the combat stance, the two states that apply results while standing or running, the hit reaction,
// dying and death.
#include <cmath>

#include "core/HalixException.h"
#include "core/HalixSystemClass.h"
#include "core/ServiceHub.h"
#include "entity/CAniSFManager.h"
#include "entity/CClientPvPSystem.h"
#include "entity/CPlayer.h"
#include "entity/HalixActorClass.h"
#include "entity/NetCommandRecord.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityHitHooks.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/ProjectileHandOff.h"
#include "net/CNetCommandManager.h"
#include "world/SceneGraphClass.h"

namespace {

// These ids serve both SetNextState and ChangeAnimation. The two result states borrow another
// state's animation: kResultsAtRest plays that of kStance and kResultsRunning plays 0x60001.
constexpr uint32_t kMeleeAttack = 0x20001;
constexpr uint32_t kRangedAttack = 0x20004;
constexpr uint32_t kStance = 0x50003;
constexpr uint32_t kStanceAfterHit = 0x50005;
constexpr uint32_t kResultsAtRest = 0x50006;
constexpr uint32_t kResultsRunning = 0x60009;
constexpr uint32_t kStruck = 0xA0001;
constexpr uint32_t kHoldState = 0x120002;
// Near-hit phase at which no blow of the command is left to land. StruckHitPhase also gives it for
// an entity without a CAniSFManager, so such an entity counts as finished.
constexpr uint32_t kAllHitsApplied = 3;
// Compared as a strict limit on the 3D distance between m_Position and m_ServerPosition.
constexpr float kStanceReportDistance = 50.0f;
constexpr int32_t kRespawnWindow = 82;

// A dead player is no aggressor any more; the fixed mode stays.
void ReturnPvPModeOnDeath(CPlayer* player) {
    CClientPvPSystem* pvp = player->GetPvPSystem();
    // A player who passes through dying and then death comes here twice; the second call sets the
    // same mode code again.
    if (pvp && pvp->GetModeTimer().GetMode() != CPvPModeTimer::kFixed) pvp->SetModeByCode(1);
}

bool StruckHas(const NetEntityClass2* e, uint32_t skill) {
    const NetEntityStateHooks& h = GetNetEntityStateHooks();
    // Unset hook means not held, so the checks for effect 4132 fall through to the normal hit
    // reaction.
    return h.hasSkillEffect && h.hasSkillEffect(e, skill);
}

// An entity held by a set-C effect may not move: it waits in the hold state instead of the stance.
bool StruckHeld(const NetEntityClass2* e) {
    return EntityHasEffectFromSet(e, 'C');
}

bool StruckRiding(const NetEntityClass2* e) {
    const NetEntityStateHooks& h = GetNetEntityStateHooks();
    // The hook is asked for players only; another kind of entity never counts as riding here.
    return e->IsPlayer() && h.isRiding && h.isRiding(e);
}

int StruckGatheringPhase(const NetEntityClass2* e) {
    const NetEntityStateHooks& h = GetNetEntityStateHooks();
    // The fallback 0 matches none of the phases 3, 4 and 5 tested below, so without the hook the
    // timed-use steps of the dying state are skipped.
    return h.gatheringPhase ? h.gatheringPhase(e) : 0;
}

void StruckSetGatheringPhase(NetEntityClass2* e, int phase) {
    const NetEntityStateHooks& h = GetNetEntityStateHooks();
    if (h.setGatheringPhase) h.setGatheringPhase(e, phase);
}

int32_t StruckHitPhase(const NetEntityClass2* e) {
    const CAniSFManager* timing = e->GetAniSF();
    return timing ? timing->GetNearHitPhase() : kAllHitsApplied;
}

void StruckSetHitPhase(NetEntityClass2* e, int32_t phase) {
    // Without timing data the write is dropped, and StruckHitPhase goes on answering
    // kAllHitsApplied.
    if (CAniSFManager* timing = e->GetAniSF()) timing->SetNearHitPhase(phase);
}

int StruckQueuedCommands(const NetEntityClass2* e) {
    CNetCommandManager* manager = CNetCommandManager::GetInstance();
    // Counts by entity id in the command manager, not through m_pCurrentCommand; 0 when there is
    // no manager.
    return manager ? manager->CountCommands(e->GetID()) : 0;
}

}  // namespace

bool NetEntityClass2::HandleStruckState(int event, EntityMessage* message, StateID* state) {
    // The inner switches name enter, update and message, so their default branch is the exit
    // event. Returning false tells the caller that the event or message was not taken.
    if (event < kStateEventUpdate || event > kStateEventExit) return false;
    const uint32_t s = state->Get();
    // A copy taken at the start of the event. Calls such as UpdateHits, RunQueuedSkill and
    // LaunchProjectileWhenDue can change the member, so code after them tests m_pCurrentCommand
    // again instead of this copy.
    NetCommandRecord* cmd = m_pCurrentCommand;
    auto standOrHold = [this] { SetNextState(StateID(StruckHeld(this) ? kHoldState : kStance)); };
    // Messages a state does not take itself.
    auto otherMessage = [this, message]() -> bool {
        if (message == nullptr) return false;
        // The end of an animation counts as taken even where the state has no use for it. A state
        // change goes to OnStateMessage, and a null or other message is refused.
        if (message->m_nMessage == kMsgAnimationEnd) return true;
        if (message->m_nMessage == kMsgStateChange) return OnStateMessage(message);
        return false;
    };
    auto isAnimationEnd = [message] { return message && message->m_nMessage == kMsgAnimationEnd; };
    // The melee swing's end: its blows land, then the entity walks on or stands.
    auto endSwing = [this, cmd, &standOrHold] {
        // Blows still open when the swing ends are applied in one go, so a short or missing
        // animation loses no result. The phase is set to kAllHitsApplied before the next state is
        // chosen, because the exit branch makes the same test and must not apply them again.
        if (cmd && StruckHitPhase(this) != kAllHitsApplied) {
            ApplyAllHits();
            ReleaseCommand();
            StruckSetHitPhase(this, kAllHitsApplied);
        }
        // UpdateRoute stands first in the condition, so the route is updated even for a held
        // entity; the held one then goes to the hold state through standOrHold.
        if (UpdateRoute(60.0f) && !StruckHeld(this))
            ResumeMovementState();
        else
            standOrHold();
        LoadSoundActions();
    };

    switch (s) {
        case kMeleeAttack:
            switch (event) {
                case kStateEventEnter: {
                    // With no command there is nothing to swing at or to count, so no animation is
                    // started.
                    if (!cmd) return true;
                    ChangeAnimation(s, 0);
                    CheckMounted();
                    CountMonsterKills(cmd);
                    // The target may not be found. The swing still plays and RecordPvPAttack still
                    // gets the null target; only targeting, facing and pushes are left out.
                    NetEntityClass2* target = FindCommandTarget();
                    if (target) Services().Targeting().SetTarget(this, target->GetID());
                    RecordPvPAttack(cmd, target);
                    if (target) {
                        FaceEntity(target);
                        const NetEntityStateHooks& h = GetNetEntityStateHooks();
                        const bool restricted = h.hasRestrictingEffect && h.hasRestrictingEffect(this);
                        // A plain blow asks the fences only; the monster's own effects bar the skills'
                        // pushes.
                        if (IsPlayer() && target->GetKind() == 4 && !restricted &&
                            !Services().Skills().IsHoldingPlayer(*this) &&
                            Services().Skills().MayPush(this, nullptr)) {
                            // The pushes are worked out first and applied after, both for the same
                            // target.
                            ComputePushes(1, target);
                            ApplyPushes(target);
                        }
                    }
                    UpdateAutoAction();
                    ResetHidingAllowance();
                    // An attacker of kind 4 makes the spot where it stands both its server
                    // position and its move target, so no distance is left between them while it
                    // swings.
                    if (GetKind() == 4) {
                        m_ServerPosition = m_Position;
                        SetMoveTarget(m_Position, 0, 1);
                    }
                    LoadSoundActions();
                    OnAnimationChanged();
                    if (const auto& swing = GetProjectileHandOffHooks().startAttackSwing) swing(*this);
                    return true;
                }
                case kStateEventUpdate:
                    // A swing whose animation cannot play (a model still loading, or one without it)
                    // would never hear its end and hold the entity here for good.
                    if (HalixActorClass* actor = GetActor(); actor && !actor->IsAwaitingAnimationEnd()) {
                        endSwing();
                        return true;
                    }
                    // The command may be gone while the swing still plays. Only the sounds are
                    // kept up then, until the end of the animation chooses the next state.
                    if (!cmd) {
                        UpdateSoundActions();
                        return true;
                    }
                    FaceCommandTargetOrClear();
                    UpdateAutoAction();
                    RunQueuedSkill();
                    // Runs before the phase test below, so a last blow that lands in this update
                    // also releases the command in this update.
                    UpdateHits();
                    if (const auto& attackEffects = GetProjectileHandOffHooks().updateAttackEffects)
                        attackEffects(*this);
                    // The command is released once its last blow has landed, without waiting for
                    // the animation. At phase 2, for example, nothing happens here; at phase 3 the
                    // next step is chosen in order: a queued command, then the hold state, then
                    // the stance. A player whose type has bit 0x1000 gets no next state here and
                    // swings on until the animation ends.
                    if (m_pCurrentCommand && StruckHitPhase(this) == kAllHitsApplied) {
                        ReleaseCommand();
                        if (StruckQueuedCommands(this) > 0)
                            StartNextCommand();
                        else if (StruckHeld(this))
                            SetNextState(StateID(kHoldState));
                        else if (!(IsPlayer() && (m_ID.m_Type & 0x1000)))
                            SetNextState(StateID(kStance));
                    }
                    UpdateSoundActions();
                    return true;
                case kStateEventMessage:
                    if (isAnimationEnd()) {
                        endSwing();
                        return true;
                    }
                    return otherMessage();
                default:
                    // The state can be left in mid-swing. The remaining blows are applied before
                    // the command is released, since their results would go with it. After a swing
                    // that ended normally the phase is already kAllHitsApplied and this is
                    // skipped.
                    if (cmd && StruckHitPhase(this) != kAllHitsApplied) {
                        ApplyAllHits();
                        ReleaseCommand();
                    }
                    FinishState();
                    return true;
            }

        case kRangedAttack:
            switch (event) {
                case kStateEventEnter: {
                    if (!cmd) return true;
                    CheckMounted();
                    CountMonsterKills(cmd);
                    NetEntityClass2* target = FindCommandTarget();
                    RecordPvPAttack(cmd, target);
                    if (target) {
                        Services().Targeting().SetTarget(this, target->GetID());
                        FaceEntity(target);
                    }
                    ResetHidingAllowance();
                    ChangeAnimation(s, 0);
                    UpdateAutoAction();
                    LoadSoundActions();
                    OnAnimationChanged();
                    // Comes last, after the target is faced and the attack animation is set.
                    PollCommandProjectile();
                    return true;
                }
                case kStateEventUpdate:
                    RunQueuedSkill();
                    // The launch may use up the command, which is why the next line reads the
                    // member and not cmd.
                    LaunchProjectileWhenDue();
                    if (!m_pCurrentCommand) {
                        // Once the command is gone, a waiting command cuts the rest of the
                        // animation short by way of the stance or hold state. With nothing queued
                        // the shot plays to its end.
                        if (StruckQueuedCommands(this) > 0) standOrHold();
                    } else if (NetEntityClass2* target = FindCommandTarget()) {
                        FaceEntity(target);
                    }
                    if (Services().Targeting().IsKeyboardMoving()) UpdateAutoAction();
                    UpdateSoundActions();
                    return true;
                case kStateEventMessage:
                    if (isAnimationEnd()) {
                        // A projectile that has not left by the end of the animation is launched
                        // now. This must come before standOrHold, because the exit branch drops
                        // whatever the command still carries.
                        if (cmd && Services().Skills().HasProjectile(cmd)) LaunchCommandProjectile();
                        standOrHold();
                        return true;
                    }
                    return otherMessage();
                default:
                    if (cmd) {
                        // Projectiles are dropped while the command still exists, as they are
                        // looked up through it; the release follows.
                        Services().Skills().DropCommandProjectiles(cmd);
                        ReleaseCommand();
                    }
                    FinishState();
                    return true;
            }

        case kStance:
        case kStanceAfterHit:
            switch (event) {
                case kStateEventEnter:
                    // Only the stance after a hit tests for the hold here. For the plain stance,
                    // standOrHold has made that choice beforehand, though several branches set
                    // kStance directly.
                    if (s == kStanceAfterHit && StruckHeld(this)) {
                        SetNextState(StateID(kHoldState));
                        OnAnimationChanged();
                        return true;
                    }
                    ChangeAnimation(s, 0);
                    TurnTowardTarget();
                    OnAnimationChanged();
                    if (s == kStance) {
                        if (HalixSystemClass* system = HalixSystemClass::GetInstance())
                            m_fCombatStanceTime = static_cast<float>(system->GetElapsedTime());
                        // The local player reports its place when it has drifted from the
                        // server's. An offset of (30, 0, 40) has length 50 and sends nothing; (30,
                        // 0, 41) has about 50.8 and sends 0x1207.
                        const D3DXVECTOR3 d = m_Position - m_ServerPosition;
                        if (IsLocalPlayer() &&
                            std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) > kStanceReportDistance)
                            SendEntityReport(0x1207);
                    }
                    return true;
                case kStateEventUpdate:
                    TurnTowardTarget();
                    // A waiting command goes before any movement, so an entity with both a command
                    // and an open route acts first.
                    if (StartNextCommand()) return true;
                    // The plain stance asks for the route with 50, the one after a hit with 60.
                    // Without a route SelectRestState decides what follows.
                    if (UpdateRoute(s == kStance ? 50.0f : 60.0f))
                        ResumeMovementState();
                    else
                        SelectRestState();
                    return true;
                case kStateEventMessage:
                    return otherMessage();
                default:
                    if (s == kStance) RestrictionCheck(0x6001C);
                    StopEffects();
                    return true;
            }

        case kResultsAtRest:
        case kResultsRunning:
            return HandleResultsState(event, message, s);

        case kStruck:
            switch (event) {
                case kStateEventEnter:
                    if (StruckRiding(this))
                        HalixException error(10, "Invalide State - Struck!", "no function info", "NetEntity2",
                                             __LINE__);
                    OnAnimationChanged();
                    // A player with effect 4132 keeps the animation it already has. The
                    // animation-end branch below makes the same exception and sets no next state,
                    // so something else has to lead the player out of this state.
                    if (!(IsPlayer() && StruckHas(this, 4132))) ChangeAnimation(s, 0);
                    LoadSoundActions();
                    return true;
                case kStateEventUpdate:
                    RunQueuedSkill();
                    // The hit reaction does not stop movement: while the route is open the entity
                    // takes a step and turns on every update.
                    if (UpdateRoute(20.0f)) {
                        MoveStep(1.0f);
                        TurnTowardTarget();
                    }
                    UpdateSoundActions();
                    return true;
                case kStateEventMessage:
                    if (isAnimationEnd()) {
                        if (!(IsPlayer() && StruckHas(this, 4132))) SetNextState(StateID(kStance));
                        LoadSoundActions();
                        return true;
                    }
                    return otherMessage();
                default:
                    FinishState();
                    return true;
            }

        case kDyingState:
            switch (event) {
                case kStateEventEnter:
                    // Runs before the animation change and the player clean-up that follow.
                    EnterDeath();
                    ChangeAnimation(s, 0);
                    LoadSoundActions();
                    OnAnimationChanged();
                    if (IsPlayer()) {
                        const ProjectileHandOffHooks& projectiles = GetProjectileHandOffHooks();
                        // Removal goes by the player's own id and is asked for on players only.
                        if (projectiles.removeEntityProjectiles) projectiles.removeEntityProjectiles(m_ID);
                    }
                    if (auto* player = IsPlayer() ? dynamic_cast<CPlayer*>(this) : nullptr) {
                        player->ClearShortText();
                        Services().ItemWindows().CancelUseItem(*player);
                        ReturnPvPModeOnDeath(player);
                        // The two type bits are tested separately, so a type holding both (0x2200)
                        // plays effect 122 and effect 124.
                        if (m_ID.m_Type & 0x200) Services().Skills().PlayEtcEffect(player, 0, 122);
                        if (m_ID.m_Type & 0x2000) Services().Skills().PlayEtcEffect(player, 0, 124);
                    }
                    if (IsLocalPlayer()) {
                        Services().Skills().Notice(this, EntityStateNotice::kSystemText, 1632);
                        // The local player's timed use is closed in steps: phase 3 becomes 4 here,
                        // each update in phase 4 calls SendTimedUseReport, and the exit calls
                        // EndTimedUse if the phase has reached 5 by then. Nothing in this function
                        // sets phase 5.
                        if (StruckGatheringPhase(this) == 3) StruckSetGatheringPhase(this, 4);
                    }
                    return true;
                case kStateEventUpdate:
                    UpdateSoundActions();
                    if (IsLocalPlayer() && StruckGatheringPhase(this) == 4) SendTimedUseReport();
                    return true;
                case kStateEventMessage:
                    if (isAnimationEnd()) {
                        SetNextState(StateID(kDeadState));
                        return true;
                    }
                    return otherMessage();
                default:
                    // Still at phase 4, or at any phase but 5, the timed use is not ended here.
                    if (IsLocalPlayer() && StruckGatheringPhase(this) == 5) EndTimedUse();
                    FinishState();
                    return true;
            }

        case kDeadState:
            switch (event) {
                case kStateEventEnter:
                    ChangeAnimation(s, 0);
                    LoadSoundActions();
                    OnAnimationChanged();
                    if (GetKind() == 4) Services().Skills().StartEntityEffect(this, 0, 115);
                    if (IsLocalPlayer()) {
                        const PlayerHooks& playerHooks = GetPlayerHooks();
                        if (playerHooks.showWindow) playerHooks.showWindow(kRespawnWindow, true);
                        // Also when the server skips the dying state.
                        const NetEntityHitHooks& hitHooks = GetNetEntityHitHooks();
                        if (hitHooks.clearEffectsOnDeath) hitHooks.clearEffectsOnDeath(this);
                    }
                    // The move target becomes the present position, so a dead entity does not walk
                    // on along an old route.
                    SetMoveTarget(m_Position, 0, 1);
                    // Repeated from the dying state, since an entity can enter death without
                    // passing through it.
                    if (auto* player = IsPlayer() ? dynamic_cast<CPlayer*>(this) : nullptr)
                        ReturnPvPModeOnDeath(player);
                    return true;
                case kStateEventUpdate:
                    // Kinds 3 and 49 stay dead until something else changes their state. The
                    // others go to removal once they have lain longer than kDeadLingerSeconds;
                    // exactly that time is not enough.
                    if (GetKind() != 3 && GetKind() != 49 && GetTimeInState() > kDeadLingerSeconds)
                        SetNextState(StateID(kRemovalState));
                    UpdateSoundActions();
                    return true;
                case kStateEventMessage:
                    return otherMessage();
                default:
                    FinishState();
                    // The entity's effects last as long as the dead state and are cleared on
                    // leaving it.
                    Services().Skills().Notice(this, EntityStateNotice::kEntityEffectsClear, 0);
                    return true;
            }

        default:
            // The other states of the group take their animation and state changes.
            if (event == kStateEventMessage) return otherMessage();
            // An update of such a state does nothing and still counts as handled.
            if (event == kStateEventEnter) StartState(s);
            if (event == kStateEventExit) FinishState();
            return true;
    }
}

// Results that arrive while the entity stands (0x50006) or runs (0x60009).
bool NetEntityClass2::HandleResultsState(int event, EntityMessage* message, uint32_t s) {
    const bool running = s == kResultsRunning;
    NetCommandRecord* cmd = m_pCurrentCommand;
    auto faceIfFound = [this] {
        if (NetEntityClass2* target = FindCommandTarget()) FaceEntity(target);
    };
    switch (event) {
        case kStateEventEnter:
            // The standing state shows the stance animation; the running one sets its own further
            // down, and only if hits are still open.
            if (!running) ChangeAnimation(kStance, 0);
            // With nothing to apply, the running state goes straight on to 0x60001 or the hold
            // state. The standing one stays, and its first update without a command leads to the
            // stance.
            if (!cmd) {
                if (running) {
                    SetNextState(StateID(StruckHeld(this) ? kHoldState : 0x60001));
                    StartRunEffects(0);
                }
                return true;
            }
            faceIfFound();
            // True means the command's results are all dealt with. It is released before
            // StartNextCommand is asked, and the stance is set only when no other command took
            // over, so it cannot overwrite that command's state.
            if (ApplyHitsAtOnce()) {
                ReleaseCommand();
                if (!StartNextCommand()) SetNextState(StateID(kStance));
            } else if (running) {
                ChangeAnimation(0x60001, 0);
                OnAnimationChanged();
                LoadSoundActions();
                if (IsLocalPlayer() && LocalPositionChanged()) SendEntityReport(0x1207);
                StartRunEffects(0);
            } else {
                LoadSoundActions();
            }
            return true;
        case kStateEventUpdate: {
            if (running) {
                UpdateSoundActions();
                // A queued skill stops the local player's run: targets are cleared, the move
                // target becomes the present position, and the open results are finished standing.
                // For other entities a queued skill is not run while running.
                if (IsLocalPlayer() && RunQueuedSkill()) {
                    Services().Targeting().ClearTargets(this);
                    SetMoveTarget(m_Position, 0, 1);
                    SetNextState(StateID(kResultsAtRest));
                    return true;
                }
            }
            // A true answer gives the command up with its open hits unapplied. The next queued
            // command follows, or else state 0x60006.
            if (cmd && FaceCommandTarget()) {
                Services().Targeting().ClearTargets(this);
                ReleaseCommand();
                if (!StartNextCommand()) SetNextState(StateID(0x60006));
                return true;
            }
            if (!running) RunQueuedSkill();
            // Read again because RunQueuedSkill may have changed the current command.
            if (!m_pCurrentCommand) {
                SetNextState(StateID(kStance));
                return true;
            }
            if (NetEntityClass2* target = FindCommandTarget())
                FaceEntity(target);
            else
                TurnTowardTarget();
            // UpdateRoute is called even for a held entity, but its route then counts as closed,
            // so the entity stands instead of running.
            const bool route = UpdateRoute(60.0f) && !StruckHeld(this);
            // Open hits move the entity between the two result states. Standing with an open route
            // it starts to run; running it takes one step and stands again when MoveStep answers
            // true or the route is closed. When the hits are done, a queued command goes first,
            // then the route, then the stance.
            if (ApplyHitsAtOnce()) {
                ReleaseCommand();
                if (!StartNextCommand()) {
                    if (route)
                        ResumeMovementState();
                    else
                        SetNextState(StateID(kStance));
                }
            } else if (!running) {
                if (route) SetNextState(StateID(kResultsRunning));
            } else if (route) {
                if (MoveStep(1.0f)) SetNextState(StateID(kResultsAtRest));
            } else {
                SetNextState(StateID(kResultsAtRest));
            }
            if (!running) UpdateSoundActions();
            if (running && IsPlayer()) ApplyRunEffect(1);
            return true;
        }
        case kStateEventMessage:
            if (message && message->m_nMessage == kMsgAnimationEnd) {
                // The run goes on past the end of one animation pass, so its sound actions are
                // loaded anew; the state itself does not change.
                if (running) LoadSoundActions();
                return true;
            }
            if (message && message->m_nMessage == kMsgStateChange) return OnStateMessage(message);
            return false;
        default:
            if (!running) {
                FinishState();
            } else if (!StruckHeld(this)) {
                StopEffects();
                ClearSoundActions();
                StopRunEffects(0);
            }
            return true;
    }
}
