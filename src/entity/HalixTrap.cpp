/*
 * Runs a trap's state machine and picks its animations. HandleStateEvent receives enter, update,
 * exit and message events for a state; entering starts animation and sounds, updating pulls queued
 * commands for attackers, and the animation end requests the following state. The current command
 * is shared by the attack and cast states, which release it when they are done with it. Bad states
 * are reported through TrapError and processing goes on afterwards.
 */
#include "entity/HalixTrap.h"

#include "core/CBugReport.h"
#include "core/HalixException.h"
#include "core/ServiceHub.h"
#include "entity/CAniSFManager.h"
#include "entity/HalixActorClass.h"
#include "entity/HalixMonsterClass.h"
#include "entity/NetCommandRecord.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/SceneEntityLookup.h"
#include "net/CNetCommandManager.h"

namespace {

// The error object is constructed and not thrown by this helper. __LINE__ is the line in here for
// every caller, so the text is what tells the reports apart.
void TrapError(const char* text) {
    HalixException error(10, text, "no function info", "HalixTrap", __LINE__);
}

// CheckState alone uses this list. AnimationFor and HandleStateEvent have lists of their own, so a
// new state has to be added to each place that should take it.
bool TrapAcceptedState(uint32_t s) {
    return s == 0x60006 || s == 0x80001 || s == 0x80002 || s == 0xE0001 || s == 0xE0002;
}

// AnimationFor asks this for states it has no case for: the ones listed here give an error text,
// and others fall back to animation 0 silently.
bool TrapInvalidState(uint32_t s) {
    switch (s) {
        case 0x20003:
        case 0x30001:
        case 0x30002:
        case 0x30003:
        case 0x50002:
        case 0x60001:
        case 0x60002:
        case 0x60003:
        case 0x60004:
        case 0x60005:
        case 0x60008:
        case 0x6000A:
        case 0x6001C:
        case 0x80004:
        case 0x80005:
        case 0xB0005:
        case 0xD0001:
        case 0xD0002:
        case 0xE0003:
        case 0xE0004:
        case 0xE0007:
        case 0x120001:
        case 0x120004:
            return true;
        default:
            return false;
    }
}

}  // namespace

// Both outputs are written on every path, so callers need not preset them. An id is returned even
// with an error: state 0x20004 gives 11 for an attacker, but 0 plus an error text for another
// subtype, and in both cases the loop flag is false.
int32_t HalixTrap::AnimationFor(uint32_t state, bool attacker, bool* loop, const char** error) {
    *error = nullptr;
    *loop = true;
    switch (state) {
        case 0x20001:
        case 0x20004:
            *loop = false;
            if (attacker) return 11;
            *error = "must be scarecrow or doom_guardian";
            return 0;
        case 0x50003:
        case 0x60006:
        case 0xE0001:
            return 0;
        case 0x80001:
            *loop = false;
            return 19;
        case 0x80002:
            return 20;
        case 0xA0001:
        case 0xE0002:
            *loop = false;
            return 0;
        default:
            if (TrapInvalidState(state)) *error = "Trap Invalid State!";
            return 0;
    }
}

void HalixTrap::ChangeAnimation(uint32_t state, uint32_t) {
    if (!m_pActor) {
        SendBugReport(123, "actor null", "HalixMonsterClass::ChangeAnimation");
        return;
    }
    if (!m_pActor->CheckLoaded()) return;
    bool loop = true;
    const char* error = nullptr;
    const int32_t id = AnimationFor(state, IsAttacker(), &loop, &error);
    // Reporting does not stop the change: the fallback id 0 is still played, so the trap does not
    // keep the animation of its former state.
    if (error) TrapError(error);
    m_pActor->PlayAnimation(id, loop, nullptr);
}

void HalixTrap::CheckState() {
    if (!m_pActor) return;
    if (!TrapAcceptedState(m_CurState.Get())) TrapError("Invalid State!");
}

// Whatever is started here is undone by ExitCommon, so a state that enters through this must leave
// through that.
void HalixTrap::EnterCommon(uint32_t state) {
    ChangeAnimation(state, 0);
    LoadSoundActions();
    OnAnimationChanged();
}

void HalixTrap::ExitCommon() {
    ClearSoundActions();
    StopEffects();
}

// Returns whether the event was handled. A message other than a state change or an animation end
// gives false, while enter, update and exit give true for the states handled here.
bool HalixTrap::HandleStateEvent(int event, EntityMessage* message, StateID* state) {
    const uint32_t s = state->Get();
    // This test holds the same seven states as the switch below; a state added to one has to be
    // added to the other, or its case is never reached.
    const bool known = s == 0x60006 || s == 0x50003 || s == 0x20004 || s == 0xE0002 || s == 0xA0001 ||
                       s == 0x80001 || s == 0x80002;
    if (!known) return false;
    const bool animationEnd =
        event == kStateEventMessage && message && message->m_nMessage == kMsgAnimationEnd;
    // State changes are passed on before the switch, so the cases below see no message they act on
    // except the animation end.
    if (event == kStateEventMessage && message && message->m_nMessage == kMsgStateChange)
        return OnStateMessage(message);
    CNetCommandManager* manager = CNetCommandManager::GetInstance();
    // The pointer is cleared even without a manager, which makes a second call do nothing. Code
    // that still needs the command has to run before this.
    auto releaseCommand = [&] {
        if (m_pCurrentCommand && manager) manager->RemoveCommand(m_pCurrentCommand, 0, 0);
        m_pCurrentCommand = nullptr;
    };
    switch (s) {
        case 0x60006:  // idle
            if (event == kStateEventEnter) EnterCommon(s);
            if (event == kStateEventUpdate) {
                // This is where an idle attacker takes its next command; other subtypes stay idle
                // until a message changes their state.
                if (IsAttacker()) StartNextCommand();
                UpdateSoundActions();
            }
            if (event == kStateEventExit) ExitCommon();
            return event != kStateEventMessage || animationEnd;
        case 0x50003:  // attack stance
            if (event == kStateEventEnter) {
                ChangeAnimation(s, 0);
                OnAnimationChanged();
            }
            if (event == kStateEventUpdate) {
                TurnTowardTarget();
                if (IsAttacker()) StartNextCommand();
            }
            if (event == kStateEventExit) ExitCommon();
            return event != kStateEventMessage || animationEnd;
        case 0x20004:  // attack
            // Without a command the whole entry is skipped, animation and sounds included, since
            // there is no blow to show.
            if (event == kStateEventEnter && m_pCurrentCommand) {
                CountMonsterKills(m_pCurrentCommand);
                NetEntityClass2* target = FindSceneNetEntity(m_pCurrentCommand->m_Targets[0].m_Target);
                RecordPvPAttack(m_pCurrentCommand, target);
                // The target may have left the scene: the attack is still recorded and played, but
                // the trap neither retargets nor turns.
                if (target) {
                    Services().Targeting().SetTarget(this, target->GetID());
                    FaceEntity(target);
                }
                EnterCommon(s);
                PollCommandProjectile();
            }
            if (event == kStateEventUpdate) {
                LaunchProjectileWhenDue();
                // With its own command gone and another one queued, the trap returns to the
                // stance, whose update starts the next command.
                if (!m_pCurrentCommand && manager && manager->CountCommands(m_ID) > 0)
                    SetNextState(StateID(0x50003));
                UpdateSoundActions();
            }
            if (animationEnd) {
                // This has to happen at the animation end, while the command is still held; the
                // exit event that follows releases it.
                if (m_pCurrentCommand && Services().Skills().HasProjectile(m_pCurrentCommand))
                    LaunchCommandProjectile();
                SetNextState(StateID(0x50003));
            }
            if (event == kStateEventExit) {
                // A trap that dies in mid-attack takes its projectiles along. The drop needs the
                // command, so it stands before the release.
                if (GetHP() <= 0 && m_pCurrentCommand)
                    Services().Skills().DropCommandProjectiles(m_pCurrentCommand);
                releaseCommand();
                ExitCommon();
            }
            return event != kStateEventMessage || animationEnd;
        case 0xE0002:  // cast
            if (event == kStateEventEnter && m_pCurrentCommand) {
                EnterCommon(s);
                // A trap's skill goes off at once: its fire presentation, not a cast.
                Services().Skills().Notice(this, EntityStateNotice::kSkillFireEffectsStart,
                                           m_pCurrentCommand->m_SkillId);
            }
            if (event == kStateEventUpdate && m_pCurrentCommand) {
                FinishSkillEffect();
                UpdateSoundActions();
            }
            if (animationEnd) {
                // Phase 3 releases the command already here, so the exit below finds none and
                // skips both the stop notice and the skill result. In another phase the command
                // survives until exit, which then does both.
                if (m_pCurrentCommand && GetAniSF() && GetAniSF()->GetNearHitPhase() == 3) releaseCommand();
                SetNextState(StateID(0x60006));
            }
            if (event == kStateEventExit) {
                if (m_pCurrentCommand && !(GetAniSF() && GetAniSF()->GetNearHitPhase() == 3)) {
                    Services().Skills().Notice(this, EntityStateNotice::kSkillCastEffectsStop,
                                               m_pCurrentCommand->m_SkillId);
                    // The result must be applied before releaseCommand clears the pointer. The
                    // cast keeps the low 16 bits of the skill id.
                    ApplySkillResult(static_cast<uint16_t>(m_pCurrentCommand->m_SkillId));
                }
                releaseCommand();
                ExitCommon();
            }
            return event != kStateEventMessage || animationEnd;
        case 0xA0001:
            // Spelled out instead of using EnterCommon because OnAnimationChanged runs before the
            // animation change here.
            if (event == kStateEventEnter) {
                OnAnimationChanged();
                ChangeAnimation(s, 0);
                LoadSoundActions();
            }
            if (event == kStateEventUpdate) UpdateSoundActions();
            if (animationEnd) SetNextState(StateID(0x60006));
            if (event == kStateEventExit) ExitCommon();
            return event != kStateEventMessage || animationEnd;
        case 0x80001:  // destroyed
            if (event == kStateEventEnter) {
                EnterCommon(s);
                Services().Skills().Notice(this, EntityStateNotice::kEntityEffectsClear, 0);
                // Life is forced to 0 on entry, whatever value it had, so a trap sent here by a
                // state message also counts as out of life.
                SetHP(0);
            }
            if (event == kStateEventUpdate) UpdateSoundActions();
            if (animationEnd) SetNextState(StateID(0x80002));
            if (event == kStateEventExit) {
                ExitCommon();
                // Requested on exit too, so a trap that leaves before its animation has ended is
                // still sent on to the ruin state.
                SetNextState(StateID(0x80002));
            }
            return event != kStateEventMessage || animationEnd;
        // The last state: an animation end is accepted but requests nothing, so the ruin stays
        // until a state message or its removal.
        case 0x80002:  // ruin
            if (event == kStateEventEnter) EnterCommon(s);
            if (event == kStateEventUpdate) UpdateSoundActions();
            if (event == kStateEventExit) ExitCommon();
            return event != kStateEventMessage || animationEnd;
        default:
            return false;
    }
}

void HalixTrap::Render(uint32_t first, uint32_t collisionFlag, uint32_t renderType, uint32_t mountFlag) {
    HalixMonsterClass::RenderAsMonster(*this, first, collisionFlag, renderType, mountFlag);
}
