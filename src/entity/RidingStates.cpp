// The riding group of the server-driven entity: mounted stand, idle and run, the mounted restriction
// states and the showing of the mount.
#include <cmath>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/NetCommandRecord.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/SceneEntityLookup.h"
#include "net/CNetCommandManager.h"
#include "world/SceneGraphClass.h"

// The argument means stop, so false starts the effect. m_bRidingRunEffectOn lets a notice out only
// on a real change: a second start sends nothing, and neither does a stop without a start. The run
// state relies on this, because its exit calls stop even when its entry turned aside before
// starting the effect.
void NetEntityClass2::SetRidingRunEffect(bool stop) {
    if (!stop && !m_bRidingRunEffectOn) {
        Services().Skills().Notice(this, EntityStateNotice::kRidingRunEffectStart, 0);
        m_bRidingRunEffectOn = 1;
    } else if (stop && m_bRidingRunEffectOn) {
        Services().Skills().Notice(this, EntityStateNotice::kRidingRunEffectStop, 0);
        m_bRidingRunEffectOn = 0;
    }
}

// Picks the sound by precedence: first the item in use, if its feature is on, then the race bits
// of the type word, then bit 0x8000. The first match wins, so a type with race bits 0x300 gives
// the horse sound, because 0x100 is tested before 0x200. Null means that no sound fits, and the
// mounting state then plays none.
const char* NetEntityClass2::MountAppearanceSound() const {
    const auto* player = dynamic_cast<const CPlayer*>(this);
    if (!player) return nullptr;
    PlayerUseItem use;
    // GetUseItem takes a non-const player, hence the cast in this const method. The contents of
    // use count only when hasUse is true.
    const bool hasUse = Services().ItemWindows().GetUseItem(const_cast<CPlayer*>(player), &use);
    CFeatureSwitch& features = CFeatureSwitch::Instance();
    if (hasUse && features.IsEnabled(82) && use.m_ScriptName == "IN_ETC_RIDING_TIGER")
        return "chr\\appear\\tiger.wav";
    if (hasUse && features.IsEnabled(112) && use.m_ScriptName == "IN_ETC_RIDING_HORSE_ALL")
        return "chr\\appear\\horse.wav";
    const uint32_t race = m_ID.m_Type & 0xFF00;
    if (race & 0x800) return "chr\\appear\\frog.wav";
    if (race & 0x100) return "chr\\appear\\horse.wav";
    if (race & 0x200) return "chr\\appear\\unicon.wav";
    if (race & 0x400) return "chr\\appear\\wolf.wav";
    if (m_ID.m_Type & 0x8000) return "chr\\appear\\dragon.wav";
    return nullptr;
}

// Runs one event of one riding state. Enter, update and message have their own cases, and any
// other event value is handled as the exit. The result tells whether the event was taken; a state
// outside this group gives false. The state number is read once at the start, so the code below
// goes on working with the state it was called for even after it has asked for another one.
bool NetEntityClass2::HandleRidingState(int event, EntityMessage* message, StateID* state) {
    const uint32_t s = state->Get();
    // The group's rule: animation ends are taken, state changes followed, anything else left.
    auto defaultRule = [&]() -> bool {
        // An update or exit has no need of a message, but this rule does: without one the event
        // counts as not taken.
        if (!message) return false;
        if (message->m_nMessage == kMsgAnimationEnd) return true;
        if (message->m_nMessage == kMsgStateChange) return OnStateMessage(message);
        return false;
    };
    // Makes the entity's own position its move target, so no earlier destination is left to walk
    // to, and then gives the scene graph the same position.
    auto stopHere = [&] {
        SetMoveTarget(m_Position.x, m_Position.y, m_Position.z, 0, 1);
        if (SceneGraphClass* graph = SceneGraphClass::GetInstance())
            graph->SetEntityPosition(this, m_Position.x, m_Position.y, m_Position.z);
    };
    switch (s) {
        case 0x5000A:  // mounted idle
            switch (event) {
                case kStateEventEnter:
                    StartState(s);
                    return true;
                case kStateEventUpdate:
                    UpdateSoundActions();
                    // A waiting command goes before the route: when one starts, UpdateRoute is not
                    // called in this update at all.
                    if (!StartNextCommand() && UpdateRoute(10.0f)) ResumeMovementState();
                    return true;
                case kStateEventMessage:
                    // The idle action plays once, and the end of its animation leads back to the
                    // mounted stand. This must come before the default rule, which would take the
                    // message without a state change.
                    if (message && message->m_nMessage == kMsgAnimationEnd) {
                        SetNextState(StateID(0x60014));
                        return true;
                    }
                    return defaultRule();
                default:
                    FinishState();
                    return true;
            }
        case 0x60014:  // mounted stand
            switch (event) {
                case kStateEventEnter:
                    // An effect from set 'C' sends the entity on to restriction state 0x12000C
                    // instead of starting the stand animation. Unlike the entry of the run, this
                    // one does not return here: the sound actions, the animation notice and the
                    // facing below still follow.
                    if (EntityHasEffectFromSet(this, 'C'))
                        SetNextState(StateID(0x12000C));
                    else
                        ChangeAnimation(s, 0);
                    LoadSoundActions();
                    OnAnimationChanged();
                    // The target is looked up again by identity, so FaceEntity is handed null when
                    // there is no such entity in the scene.
                    if (SceneGraphClass::GetInstance())
                        FaceEntity(FindSceneNetEntity(Services().Targeting().GetAttackableTarget(this)));
                    return true;
                case kStateEventUpdate:
                    // Order of precedence: a command, then a route still to follow, and only when
                    // there is neither the occasional idle action.
                    if (!StartNextCommand()) {
                        if (UpdateRoute(10.0f))
                            ResumeMovementState();
                        else if (IsIdleActionDue())
                            SetNextState(StateID(0x5000A));
                    }
                    UpdateSoundActions();
                    return true;
                case kStateEventMessage:
                    return defaultRule();
                default:
                    // The delay is cleared on the way out, so the next stand does not take over a
                    // value left from this one.
                    m_dIdleActionDelay = 0.0;
                    FinishState();
                    return true;
            }
        case 0x60015:  // mounted run
            switch (event) {
                case kStateEventEnter:
                    // The redirect returns at once: nothing is turned, no run effect starts and no
                    // report is sent for a run that does not take place.
                    if (EntityHasEffectFromSet(this, 'C')) {
                        SetNextState(StateID(0x120002));
                        return true;
                    }
                    TurnTowardTarget();
                    StartState(s);
                    SetRidingRunEffect(false);
                    // Only the local player reports its movement, and at the start only when its
                    // position has changed.
                    if (IsLocalPlayer() && LocalPositionChanged()) SendEntityReport(0x1207);
                    return true;
                case kStateEventUpdate: {
                    UpdateSoundActions();
                    // A started command ends this update, so no further step of the run is made
                    // after it.
                    if (StartNextCommand()) return true;
                    const bool local = IsLocalPlayer();
                    if (UpdateRoute(1.0f)) {
                        TurnTowardTarget();
                        if (local) {
                            // During a long run the report is repeated once the player is more
                            // than 1000 units from the position the server knows, measured in the
                            // XZ plane with the height left out. An offset of (800, 50, 700) is
                            // about 1063 units and is reported; (600, 0, 800) is exactly 1000 and
                            // is not.
                            D3DXVECTOR3 d = m_Position - m_ServerPosition;
                            d.y = 0.0f;
                            if (std::sqrt(d.x * d.x + d.z * d.z) > 1000.0f &&
                                PositionsDiffer(m_ServerPosition, m_Position))
                                SendEntityReport(0x1207);
                        }
                        // While MoveStep gives false the run goes on. Once it gives true, the last
                        // position is reported if it differs from the server's, and control falls
                        // through to the rest state below.
                        if (!MoveStep(1.0f)) return true;
                        if (local && PositionsDiffer(m_ServerPosition, m_Position)) SendEntityReport(0x1207);
                    }
                    // Reached when there was no route to follow or when the step above completed
                    // it.
                    SelectRestState();
                    return true;
                }
                case kStateEventMessage:
                    // The run stays in its state when its animation ends; the sound actions are
                    // loaded again for the next pass.
                    if (message && message->m_nMessage == kMsgAnimationEnd) {
                        LoadSoundActions();
                        return true;
                    }
                    return defaultRule();
                default:
                    StopEffects();
                    ClearSoundActions();
                    // Pairs with the start on entry. It does nothing when the entry was redirected
                    // before the effect began.
                    SetRidingRunEffect(true);
                    if (IsLocalPlayer()) {
                        // The closing reports bring the server up to date with where the local
                        // player stopped and which way it faces. Position and heading are tested
                        // separately, so either can be sent without the other. The heading
                        // threshold of 0.034 radians is just under 2 degrees: a difference of 0.03
                        // is not sent.
                        if (PositionsDiffer(m_ServerPosition, m_Position)) SendEntityReport(0x1207);
                        if (std::fabs(m_Rotation.y - m_ServerRotation.y) >= 0.034f) SendEntityReport(0x120F);
                    }
                    return true;
            }
        case 0x12000A:  // mounted restriction kind 1
            switch (event) {
                case kStateEventEnter:
                    // With a command in hand there are two outcomes. If the manager has a pending
                    // kill on this entity's effect target, the command is kept and a standing
                    // state is asked for; otherwise the entity lets go of the command. In both
                    // cases the stop and the animation change below still run.
                    if (m_pCurrentCommand) {
                        CNetCommandManager* manager = CNetCommandManager::GetInstance();
                        if (manager && manager->HasPendingKillOnEffectTarget(m_ID)) {
                            // Players go to the mounted stand, other entities to state 0x50003.
                            SetNextState(StateID(IsPlayer() ? 0x60014 : 0x50003));
                        } else {
                            // Left in the manager's queue: the next command start takes it up again.
                            m_pCurrentCommand = nullptr;
                        }
                    }
                    stopHere();
                    ChangeAnimation(s, 0);
                    return true;
                case kStateEventUpdate:
                    // The skill command is ended before the next one is started. The other way
                    // round, the call would meet the command that had just begun.
                    EndSkillCommand();
                    StartNextCommand();
                    return true;
                case kStateEventMessage:
                    return defaultRule();
                default:
                    return true;
            }
        // Both states stop the entity on entry and differ only in what their update does before
        // the next command gets its chance. Neither follows a route, so the entity stays in place
        // while it is restricted.
        case 0x12000C:  // mounted restriction kinds 2 and 3
        case 0x12000D:
            switch (event) {
                case kStateEventEnter:
                    stopHere();
                    ChangeAnimation(s, 0);
                    return true;
                case kStateEventUpdate:
                    if (s == 0x12000C)
                        OnActionFinished();
                    else
                        EnterCombatStance();
                    StartNextCommand();
                    return true;
                case kStateEventMessage:
                    return defaultRule();
                default:
                    return true;
            }
        case 0x12000B:  // mounting: the mount is shown
            switch (event) {
                case kStateEventEnter:
                    // The effect is for players only; any other entity goes through this state
                    // with just the animation.
                    if (auto* player = dynamic_cast<CPlayer*>(this))
                        Services().Skills().PlayEtcEffect(player, 8, 76);
                    if (const char* sound = MountAppearanceSound())
                        Services().Sound().PlayEntitySound(sound, m_Position, false, 1.0f, 1000000000.0f,
                                                           1.0f, 0);
                    ChangeAnimation(s, 0);
                    // Clears the destination as stopHere does, but without setting the position in
                    // the scene graph again.
                    SetMoveTarget(m_Position.x, m_Position.y, m_Position.z, 0, 1);
                    return true;
                case kStateEventUpdate:
                    StartNextCommand();
                    return true;
                // The end of the mounting animation is simply taken by the default rule and
                // changes no state here. The way on is a next command or a state change message.
                case kStateEventMessage:
                    return defaultRule();
                default:
                    return true;
            }
        default:
            return false;
    }
}
