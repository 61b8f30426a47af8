// The network-command states: skill cast, fire, melee hit, projectiles, charge, pull and
// multi-target skills, being knocked back or pulled, and the restriction states.
#include <algorithm>

#include "core/ByteReader.h"
#include "core/HalixException.h"
#include "core/HalixSystemClass.h"
#include "core/ServiceHub.h"
#include "entity/ActorModelPort.h"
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

// Taken from the array's own size, so the loop bound in HandleMultiTargetState follows a change to
// the record.
constexpr size_t kCommandSkillTargetSlots = sizeof(NetCommandRecord::m_SkillTargets) / sizeof(HalixID2);

// A hook that is not installed reads as "no effect".
bool CommandStatesHas(const NetEntityClass2* e, uint32_t skill) {
    const NetEntityStateHooks& h = GetNetEntityStateHooks();
    return h.hasSkillEffect && h.hasSkillEffect(e, skill);
}

void CommandStatesNotify(NetEntityClass2* e, EntityStateNotice notice, uint32_t arg) {
    Services().Skills().Notice(e, notice, arg);
}

// Skills for which a dead target does not end the cast; HandleCastState asks on entry and again on
// each update.
bool CommandStatesIsDeadTargetSkill(uint32_t skill) {
    return skill == 264 || skill == 300 || skill == 313 || skill == 16400 || skill == 16418;
}

// Whatever is not a support skill counts as an attack. The answer decides whether using the skill
// on a player is recorded for PvP.
bool CommandStatesIsAttackSkill(const NetEntityClass2* e, uint32_t skill) {
    return !Services().Skills().IsSupportSkill(e, skill);
}

double CommandStatesFrameStep() {
    HalixSystemClass* system = HalixSystemClass::GetInstance();
    return system ? system->GetStep() : 0.0;
}

// The two states HandlePulledState runs: 0x6001C on foot and 0x6001D mounted. HandlePullState uses
// this to see whether its target is still being dragged.
bool CommandStatesPulled(const NetEntityClass2* e) {
    uint32_t s = e->GetState().Get();
    return s == 0x6001C || s == 0x6001D;
}

// The entity a skill's target serial names: itself, a network entity (top bits set) or a player.
NetEntityClass2* CommandStatesBySerial(NetEntityClass2* self, uint32_t serial) {
    // Compared first, so a skill aimed at oneself resolves even without a scene graph.
    if (serial == self->GetID().m_ID) return self;
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (!graph) return nullptr;
    // Either of the top two bits selects the network entities: 0x80000012 is looked up there,
    // 0x00000012 among the players.
    SceneGraphEntity* found =
        (serial & 0xC0000000u) ? graph->FindNetEntityById(serial) : graph->FindPlayerById(serial);
    // Null covers both a serial the scene does not know and an object of another type, so callers
    // need one test.
    return dynamic_cast<NetEntityClass2*>(found);
}

}  // namespace

// ---- shared steps ----

bool NetEntityClass2::ApplyCommandMessageRule(EntityMessage* message) {
    // The common answer to messages. Animation end is accepted without any action, so a state that
    // must react to it has to test for it before calling this. False means the message was not
    // handled.
    if (!message) return false;
    if (message->m_nMessage == kMsgAnimationEnd) return true;
    if (message->m_nMessage == kMsgStateChange) return OnStateMessage(message);
    return false;
}

// The manager owns the record, so the pointer is cleared right after it is handed back, and a
// local copy such as cmd must not be read after this call. A second call finds null and does
// nothing, which lets exit branches call it without knowing whether an earlier step already did.
void NetEntityClass2::ReleaseCommand() {
    if (!m_pCurrentCommand) return;
    if (CNetCommandManager* manager = CNetCommandManager::GetInstance())
        manager->RemoveCommand(m_pCurrentCommand, 0, 0);
    m_pCurrentCommand = nullptr;
}

// Movement and push each have their own destination. Both are set to the current position, since
// one left over would lead the entity on after it should have stopped.
void NetEntityClass2::StopHere() {
    SetMoveTarget(m_Position.x, m_Position.y, m_Position.z, 0, 1);
    SetPushDestination(m_Position.x, m_Position.y, m_Position.z);
}

// Reports only: the exception object is built but not thrown, so the state entry that called this
// carries on.
void NetEntityClass2::CheckMounted() {
    if (IsPlayer() && Services().ItemWindows().IsUseItemCasting(this))
        HalixException report(10, "Abnormal State!", "no function info", "NetEntity2", __LINE__);
}

void NetEntityClass2::ResetHidingAllowance() {
    if (IsLocalPlayer()) Services().Skills().ResetHidingAllowance(this);
}

// Reads the first per-target result, while FindSkillTarget below reads the first entry of the
// skill's target list. Both search the scene anew, so they return null once the command is
// released and must be called before that.
NetEntityClass2* NetEntityClass2::FindCommandTarget() const {
    return m_pCurrentCommand ? FindSceneNetEntity(m_pCurrentCommand->m_Targets[0].m_Target) : nullptr;
}

NetEntityClass2* NetEntityClass2::FindSkillTarget() const {
    return m_pCurrentCommand ? FindSceneNetEntity(m_pCurrentCommand->m_SkillTargets[0]) : nullptr;
}

// The melee and multi-target hit states start alike: face and mark the target, push a monster.
void NetEntityClass2::EnterCommandHitState(uint32_t state) {
    // Must not be null: the skill number is read at the end without a test. Both callers return
    // early when there is no command.
    NetCommandRecord* cmd = m_pCurrentCommand;
    CheckMounted();
    CountMonsterKills(cmd);
    NetEntityClass2* target = FindCommandTarget();
    if (target) {
        FaceEntity(target);
        Services().Targeting().SetTarget(this, target->GetID());
        // Only a player pushes here, and only a target of kind 4. The pushes are computed first
        // because ApplyPushes works on that result.
        if (IsPlayer() && target->GetKind() == 4 && Services().Skills().MayPush(this, target)) {
            ComputePushes(1, target);
            ApplyPushes(target);
        }
    }
    ResetHidingAllowance();
    RecordPvPAttack(cmd, target);
    StartState(state);
    CommandStatesNotify(this, EntityStateNotice::kSkillFireEffectsStart, cmd->m_SkillId);
}

// Run on each update of the hit states, because the target can leave the scene while the animation
// plays; the target marks are then cleared.
void NetEntityClass2::FaceCommandTargetOrClear() {
    if (NetEntityClass2* target = FindCommandTarget())
        FaceEntity(target);
    else
        Services().Targeting().ClearTargets(this);
}

// Asks for another attack on the selected target, for the local player only. It reads both the
// current command and the selection, so callers run it before ReleaseCommand and
// ClearSelectedTarget; afterwards it would return without doing anything.
void NetEntityClass2::ContinueAttack() {
    if (!IsLocalPlayer() || !m_pCurrentCommand) return;
    HalixID2 selected = Services().Targeting().GetSelectedTarget(this);
    if (selected.IsNull()) return;
    uint16_t skill = m_pCurrentCommand->m_SkillId;
    bool takesNoTarget = Services().Skills().SkillTargetFlag(skill) == 0;
    // The selection must still be the target this command was aimed at. If the skill was used on A
    // and the player has since selected B, nothing is repeated, unless the skill's target flag is
    // 0; then B is taken.
    if (!(selected == m_pCurrentCommand->m_SkillTargets[0]) && !takesNoTarget) return;
    NetEntityClass2* target = FindSceneNetEntity(selected);
    if (target && !target->IsDead())
        CommandStatesNotify(this, EntityStateNotice::kAttackAgain, selected.m_ID);
}

void NetEntityClass2::SendPushEndReport(uint32_t pusherSerial, uint32_t pushedSerial, int16_t skill,
                                        const D3DXVECTOR3& at) {
    // The fields take 22 bytes: two serials of 4, the skill in 2 and three floats of 4. EntitySend
    // gets a pointer without a length, so order and widths are part of the message format.
    ByteWriter w;
    w.U32(pusherSerial).U32(pushedSerial).I16(skill).F32(at.x).F32(at.y).F32(at.z);
    EntitySend(0x8003, w.Bytes().data());
}

// ---- the network-command handler ----

bool NetEntityClass2::HandleNetCommandState(int event, EntityMessage* message, StateID* state) {
    // The handlers below use their default branch for the exit event, so an event outside the
    // range has to be turned away here or it would run their exit steps. False tells the caller
    // that the event or the state does not belong to this group.
    if (event < kStateEventUpdate || event > kStateEventExit) return false;
    const uint32_t s = state->Get();
    switch (s) {
        case 0xE0001:
            return HandleCastState(event, message);
        case 0xE0002:
            return HandleFireState(event, message);
        case 0xE0003:
            return HandleMeleeSkillState(event, message);
        case 0xE0004:
            return HandleProjectileSkillState(event, message);
        case 0xE0005:
            return HandleChargeState(event, message);
        case 0xE0006:
            return HandlePullState(event, message);
        case 0xE0007:
            return HandleMultiTargetState(event, message);
        case 0x6000A:
            return HandleKnockedBackState(event, message);
        case 0x6001C:
        case 0x6001D:
            return HandlePulledState(event, message, s);
        case 0x120001:
        case 0x120002:
        case 0x120004:
        case 0x120012:
        case 0x120016:
            return HandleRestrictionState(event, message, s);
        default:
            return false;
    }
}

// The command lives only through entry. Afterwards the skill service is the source: casting() asks
// it for the running cast and fills castSkill and castSerial, which mean something only once it
// has returned true. Update and exit therefore call it before they read either value.
bool NetEntityClass2::HandleCastState(int event, EntityMessage* message) {
    uint16_t castSkill = 0;
    uint32_t castSerial = 0;
    auto casting = [&] { return Services().Skills().CastingSkill(this, &castSkill, &castSerial); };
    switch (event) {
        case kStateEventEnter: {
            m_dCastStartTime = Now();
            CheckMounted();
            // With no command there is nothing to cast. The entity is sent to 0x60006 and the
            // entry reported as not handled, unlike the cancelled cast below, which returns true.
            if (!m_pCurrentCommand) {
                SetNextState(StateID(0x60006));
                return false;
            }
            uint16_t skill = m_pCurrentCommand->m_SkillId;
            NetEntityClass2* target = CommandStatesBySerial(this, m_pCurrentCommand->m_SkillTargets[0].m_ID);
            // A missing target cancels the cast, and so does a dead one unless the skill is on the
            // list: skill 264 on a dead target starts, skill 265 does not.
            if (target && (!target->IsDead() || CommandStatesIsDeadTargetSkill(skill))) {
                StartState(0xE0001);
                CommandStatesNotify(this, EntityStateNotice::kSkillCastEffectsStart, skill);
            } else {
                // Marked before ReleaseCommand below hands the record back, as it cannot be
                // written to after that.
                m_pCurrentCommand->m_bCancel = 1;
                CommandStatesNotify(this, EntityStateNotice::kSkillEnd, skill);
                SetNextState(StateID(0x60006));
            }
            // This also turns the entity towards a dead target whose cast was just cancelled. A
            // cast on oneself keeps its heading.
            if (target && target != this) FaceEntity(target);
            // The skill state remembers the cast; the fire command that follows ends it.
            ReleaseCommand();
            return true;
        }
        case kStateEventUpdate:
            if (casting()) {
                NetEntityClass2* target = CommandStatesBySerial(this, castSerial);
                if (target && (!target->IsDead() || CommandStatesIsDeadTargetSkill(castSkill))) {
                    // Tried on each update, because the fire command that ends the cast comes in
                    // as the next command.
                    StartNextCommand();
                    UpdateSoundActions();
                    return true;
                }
                // The target vanished or died during the cast, so the effects are stopped here and
                // control falls through to the common way out below.
                CommandStatesNotify(this, EntityStateNotice::kSkillCastEffectsStop, castSkill);
                CommandStatesNotify(this, EntityStateNotice::kSkillEffectEnd, castSkill);
            }
            SetNextState(StateID(0x60006));
            StartNextCommand();
            UpdateSoundActions();
            return true;
        case kStateEventMessage:
            return ApplyCommandMessageRule(message);
        default:
            // Leaving while the service still reports a cast, for whatever reason, has to stop its
            // effects as well, or they would outlast the state.
            if (casting()) {
                CommandStatesNotify(this, EntityStateNotice::kSkillCastEffectsStop, castSkill);
                CommandStatesNotify(this, EntityStateNotice::kSkillEffectEnd, castSkill);
            }
            m_dCastStartTime = Now();
            FinishState();
            return true;
    }
}

bool NetEntityClass2::HandleFireState(int event, EntityMessage* message) {
    NetCommandRecord* cmd = m_pCurrentCommand;
    // Phase 3 means the hit has been dealt. The exit branch applies the skill result only while
    // the phase is short of 3, so a cut-off animation does not lose the result and a completed one
    // does not apply it twice.
    const int32_t phase = GetAniSF()->GetNearHitPhase();
    switch (event) {
        case kStateEventEnter: {
            if (!cmd) return true;
            CheckMounted();
            uint16_t skill = cmd->m_SkillId;
            // A skill on someone else turns to the target and may be recorded for PvP. One aimed
            // at the entity itself has no target to face, so it may turn to the ground point
            // instead.
            if (!(cmd->m_SkillTargets[0] == m_ID)) {
                NetEntityClass2* target = FindCommandTarget();
                FaceEntity(target);
                if (target && target->IsPlayer() && CommandStatesIsAttackSkill(this, skill))
                    RecordPvPSkillAttack(cmd, target);
                ResetHidingAllowance();
            } else {
                uint32_t kind = Services().Skills().SkillKind(skill);
                if (kind == 5 || kind == 0x80000003) {
                    // The height difference is left out so that the entity turns without tilting.
                    // From x 100, z 100 to a ground point at x 100, z 300 the direction is (0, 0,
                    // 200).
                    D3DXVECTOR3 rot = DirectionToYawRotation(D3DXVECTOR3(
                        cmd->m_GroundPoint.x - m_Position.x, 0.0f, cmd->m_GroundPoint.z - m_Position.z));
                    if (SceneGraphClass* graph = SceneGraphClass::GetInstance())
                        graph->SetEntityRotation(this, rot.x, rot.y, rot.z);
                    else
                        m_Rotation = rot;
                }
            }
            StartState(0xE0002);
            CommandStatesNotify(this, EntityStateNotice::kSkillFireEffectsStart, skill);
            return true;
        }
        case kStateEventUpdate: {
            if (!cmd) return true;
            FinishSkillEffect();
            bool race8000 = IsPlayer() && (m_ID.m_Type & 0x8000);
            // Without a model port the progress counts as 0, so the two notices are not sent.
            if (race8000 && cmd->m_SkillId == 16388 && IsActorReady()) {
                ActorModelPort* port = ActorModelPort::Get();
                float progress =
                    port ? port->GetAnimationProgress(m_pActor->GetActorInstance(),
                                                      GetAnimationName(m_pActor->GetCurrentAnimation()))
                         : 0.0f;
                if (progress > 30.0f) {
                    CommandStatesNotify(this, EntityStateNotice::kWeaponSecondBone, 1);
                    CommandStatesNotify(this, EntityStateNotice::kStateEffectRefresh, 0);
                }
            }
            // The phase is asked for again because the copy above was taken before
            // FinishSkillEffect ran. These two skills leave as soon as the hit is dealt instead of
            // waiting for the animation to end.
            if (GetAniSF()->GetNearHitPhase() == 3 && race8000 &&
                (cmd->m_SkillId == 16425 || cmd->m_SkillId == 16406))
                SetNextState(StateID(0x60006));
            UpdateSoundActions();
            return true;
        }
        case kStateEventMessage:
            if (message && message->m_nMessage == kMsgAnimationEnd) {
                // If the hit has not been dealt yet, the command is kept on purpose: the exit
                // branch needs it to apply the result. If it has, the command is released here,
                // and the exit branch then finds none and does not ask for the attack a second
                // time.
                if (cmd && phase == 3) {
                    ContinueAttack();
                    ReleaseCommand();
                }
                SetNextState(StateID(0x50003));
                return true;
            }
            return ApplyCommandMessageRule(message);
        default: {
            if (cmd && phase != 3) {
                CommandStatesNotify(this, EntityStateNotice::kSkillHitEffectsStart, cmd->m_SkillId);
                ApplySkillResult(static_cast<uint16_t>(cmd->m_SkillId));
            }
            if (GetHP() > 0) {
                // Results 0 and 2 let a living entity go on attacking. The release and the
                // clearing of the selection follow, since ContinueAttack needs both.
                int kind = RestrictionCheck(0x6001C);
                if (kind == 0 || kind == 2) ContinueAttack();
            }
            ReleaseCommand();
            Services().Targeting().ClearSelectedTarget(this);
            FinishState();
            return true;
        }
    }
}

// Hits are dealt bit by bit in UpdateHits while the animation plays. Whatever is left is dealt by
// ApplyAllHits, either when the animation ends or when the state is left early; phase 3 marks that
// nothing is left.
bool NetEntityClass2::HandleMeleeSkillState(int event, EntityMessage* message) {
    NetCommandRecord* cmd = m_pCurrentCommand;
    CAniSFManager* sf = GetAniSF();
    switch (event) {
        case kStateEventEnter: {
            if (!cmd) return true;
            EnterCommandHitState(0xE0003);
            return true;
        }
        case kStateEventUpdate:
            if (!cmd) return true;
            FaceCommandTargetOrClear();
            UpdateHits();
            UpdateSoundActions();
            return true;
        case kStateEventMessage:
            if (message && message->m_nMessage == kMsgAnimationEnd) {
                if (cmd) {
                    // Remaining hits are applied before the release because they come from the
                    // command. Once the pointer is null and the phase is 3, the exit branch that
                    // follows does not deal them again.
                    if (sf->GetNearHitPhase() != 3) ApplyAllHits();
                    ReleaseCommand();
                    sf->SetNearHitPhase(3);
                }
                SetNextState(StateID(0x50003));
                return true;
            }
            return ApplyCommandMessageRule(message);
        default:
            // Skill 2060 keeps its command for the follow-up hit.
            if (cmd && sf->GetNearHitPhase() != 3 && cmd->m_SkillId != 2060) {
                ApplyAllHits();
                ReleaseCommand();
            }
            // Run for its effect alone; unlike the fire state, the melee state does not use the
            // result to decide on another attack.
            RestrictionCheck(0x6001C);
            FinishState();
            return true;
    }
}

bool NetEntityClass2::HandleProjectileSkillState(int event, EntityMessage* message) {
    NetCommandRecord* cmd = m_pCurrentCommand;
    // Evaluated at each use rather than once, because a projectile may have been launched since
    // the state began.
    auto holdsProjectile = [&] { return cmd && Services().Skills().HasProjectile(cmd); };
    switch (event) {
        case kStateEventEnter: {
            if (!cmd) return true;
            CheckMounted();
            CountMonsterKills(cmd);
            NetEntityClass2* target = FindCommandTarget();
            if (target) {
                FaceEntity(target);
                Services().Targeting().SetTarget(this, target->GetID());
            }
            RecordPvPAttack(cmd, target);
            ResetHidingAllowance();
            StartState(0xE0004);
            CommandStatesNotify(this, EntityStateNotice::kSkillFireEffectsStart, cmd->m_SkillId);
            PollCommandProjectile();
            return true;
        }
        case kStateEventUpdate: {
            // This step may let go of the command, which is why the test below reads
            // m_pCurrentCommand and not the copy in cmd. With the command gone and others waiting
            // for this entity, the state ends without waiting for the animation.
            LaunchProjectileWhenDue();
            CNetCommandManager* manager = CNetCommandManager::GetInstance();
            if (!m_pCurrentCommand && manager && manager->CountCommands(m_ID) > 0)
                SetNextState(StateID(0x50003));
            UpdateSoundActions();
            return true;
        }
        case kStateEventMessage:
            if (message && message->m_nMessage == kMsgAnimationEnd) {
                // A projectile still held when the animation ends is sent off now. The command
                // itself stays until exit, where holdsProjectile() is asked again.
                if (holdsProjectile()) LaunchCommandProjectile();
                ContinueAttack();
                // With the selection cleared, the ContinueAttack in the exit branch has nothing to
                // repeat.
                if (IsLocalPlayer()) Services().Targeting().ClearSelectedTarget(this);
                SetNextState(StateID(0x50003));
                return true;
            }
            return ApplyCommandMessageRule(message);
        default:
            // A dead entity's projectiles are dropped, while a living one still launches a shot
            // that was cut short. Both need the command, so ReleaseCommand comes after them.
            if (GetHP() <= 0) {
                if (cmd) Services().Skills().DropCommandProjectiles(cmd);
            } else {
                // Only result 0 continues the attack here; the fire state also accepts 2.
                if (RestrictionCheck(0x6001C) == 0) ContinueAttack();
                if (holdsProjectile()) LaunchCommandProjectile();
            }
            ReleaseCommand();
            FinishState();
            return true;
    }
}

// The skill result is applied on entry, before any ground is covered. Updates then slide the
// entity towards where the target stood at entry, until it is in range, the target is lost or two
// seconds have passed.
bool NetEntityClass2::HandleChargeState(int event, EntityMessage* message) {
    const NetEntityStateHooks& h = GetNetEntityStateHooks();
    NetCommandRecord* cmd = m_pCurrentCommand;
    switch (event) {
        case kStateEventEnter: {
            m_dChargeStartTime = Now();
            NetEntityClass2* target = FindSkillTarget();
            // A charge without a command still enters, with skill 0; the first update then finds
            // no command and ends it.
            uint16_t skill = cmd ? cmd->m_SkillId : 0;
            if (target) {
                FaceEntity(target);
                const D3DXVECTOR3& p = target->GetPosition();
                SetPushDestination(p.x, p.y, p.z);
                if (target->IsPlayer() && CommandStatesIsAttackSkill(this, skill))
                    RecordPvPSkillAttack(cmd, target);
                ResetHidingAllowance();
            } else {
                // Without a target the destination becomes the entity's own position, so an older
                // push destination is not followed.
                SetPushDestination(m_Position.x, m_Position.y, m_Position.z);
            }
            ApplySkillResult(static_cast<uint16_t>(skill));
            StartState(0xE0005);
            CommandStatesNotify(this, EntityStateNotice::kSkillFireEffectsStart, skill);
            return true;
        }
        case kStateEventUpdate: {
            NetEntityClass2* target = FindSkillTarget();
            // The target is looked up on each update, since it can die or leave the scene during
            // the charge.
            if (!cmd || !target || target->IsDead()) {
                StopHere();
                SetNextState(StateID(0x60006));
                return true;
            }
            // Started at 10.0, a charge still under way at 12.1 is given up.
            if (Now() - m_dChargeStartTime > 2.0) {
                // Stopped too, or the stale movement target would lead the entity back.
                StopHere();
                SetNextState(StateID(0x60006));
                return true;
            }
            // While a restricting effect is on the entity, arriving does not count and the branch
            // below is skipped; the two-second limit still ends the charge.
            bool restricted = h.hasRestrictingEffect && h.hasRestrictingEffect(this);
            if (!restricted && IsInAttackRange(target, 50.0f)) {
                StopHere();
                if (IsLocalPlayer() && Services().Targeting().GetSelectedTarget(this) == target->GetID())
                    CommandStatesNotify(this, EntityStateNotice::kAttackAgain, target->GetID().m_ID);
                // Skill 2060 goes on to the melee state, whose entry does nothing without a
                // command, so the command is kept for it.
                if (cmd->m_SkillId != 2060) ReleaseCommand();
                SetNextState(StateID(0x50003));
                return true;
            }
            // The slide is over but the target has moved out of range, so the charge has missed.
            // If the target is in range, nothing is done here and the next update takes the
            // arrival branch above.
            if (UpdateKnockbackSlide(2400.0f, CommandStatesFrameStep()) && !IsInAttackRange(target, 50.0f)) {
                SetNextState(StateID(0x60006));
                StopHere();
            }
            return true;
        }
        case kStateEventMessage:
            // A charge is not interrupted by a state-change message.
            return message &&
                   (message->m_nMessage == kMsgAnimationEnd || message->m_nMessage == kMsgStateChange);
        default:
            if (m_pCurrentCommand) {
                // This holds for any way out that still has the command, so skill 2060 goes on to
                // the follow-up hit after a timeout as well as after an arrival.
                if (m_pCurrentCommand->m_SkillId == 2060)
                    SetNextState(StateID(0xE0003));  // the follow-up hit keeps the command
                else
                    ReleaseCommand();
            }
            RestrictionCheck(0x6001C);
            FinishState();
            return true;
    }
}

// The puller's half of a pull; HandlePulledState is the other. This side watches whether the
// target is in a pulled state, and that side whether its caster is in 0xE0006, so when one half
// ends the other follows on a later update. A change to either state number has to be made on both
// sides.
bool NetEntityClass2::HandlePullState(int event, EntityMessage* message) {
    NetCommandRecord* cmd = m_pCurrentCommand;
    switch (event) {
        case kStateEventEnter: {
            if (!cmd) return true;
            CheckMounted();
            ApplySkillResult(static_cast<uint16_t>(cmd->m_SkillId));
            NetEntityClass2* target = FindSkillTarget();
            if (target && target != this) {
                FaceEntity(target);
                if (target->IsPlayer() && CommandStatesIsAttackSkill(this, cmd->m_SkillId))
                    RecordPvPSkillAttack(cmd, target);
                ResetHidingAllowance();
            }
            StartState(0xE0006);
            CommandStatesNotify(this, EntityStateNotice::kSkillFireEffectsStart, cmd->m_SkillId);
            return true;
        }
        case kStateEventUpdate: {
            if (!cmd) return true;
            NetEntityClass2* target = FindSkillTarget();
            if (!target) {
                SetNextState(StateID(0x60006));
                UpdateSoundActions();
                return true;
            }
            FaceEntity(target);
            if (CommandStatesPulled(target)) {
                // The server follows the dragged monster frame by frame.
                if (IsLocalPlayer() && target->GetKind() == 4)
                    SendPushEndReport(m_ID.m_ID, target->GetID().m_ID, 1072, target->GetPosition());
            } else {
                // The target is no longer being dragged. A living one leads to 0x50003, a dead one
                // to 0x60006.
                SetNextState(StateID(target->IsDead() ? 0x60006 : 0x50003));
            }
            UpdateSoundActions();
            return true;
        }
        case kStateEventMessage:
            return ApplyCommandMessageRule(message);
        default: {
            // Selection and target are both fetched before the cleanup below: ClearSelectedTarget
            // drops the one, and FindSkillTarget returns null once the command is released.
            HalixID2 selected = Services().Targeting().GetSelectedTarget(this);
            NetEntityClass2* target = FindSkillTarget();
            // Despite its name this does not hold back ReleaseCommand, which runs either way. It
            // only skips moving the pulled target to its next state.
            bool skipRelease = false;
            if (GetHP() > 0) {
                int kind = RestrictionCheck(0x6001C);
                if (kind == 0 && cmd && !selected.IsNull() && selected == cmd->m_SkillTargets[0]) {
                    NetEntityClass2* chosen = FindSceneNetEntity(selected);
                    if (!chosen)
                        skipRelease = true;
                    else if (!chosen->IsDead())
                        CommandStatesNotify(this, EntityStateNotice::kAttackAgain, selected.m_ID);
                }
            }
            // The target must be let go even if the puller has died, so this stands outside the HP
            // test. If effect 1072 is still on the target it goes to the restriction state
            // 0x120001, otherwise to 0x60006.
            if (!skipRelease && target && CommandStatesPulled(target))
                target->SetNextState(StateID(CommandStatesHas(target, 1072) ? 0x120001 : 0x60006));
            ReleaseCommand();
            Services().Targeting().ClearSelectedTarget(this);
            FinishState();
            return true;
        }
    }
}

// Hits are dealt one target at a time, with m_nHitIndex as the position in the list. If the
// animation ends or the state is left before the list is done, complete() deals the rest at once.
bool NetEntityClass2::HandleMultiTargetState(int event, EntityMessage* message) {
    NetCommandRecord* cmd = m_pCurrentCommand;
    CAniSFManager* sf = GetAniSF();
    // Count from the server, bounded by the record's slots.
    auto complete = [&] {
        // Phase 3 means the hits are done, so only the command is left to give back. Callers must
        // have checked cmd, which is read below without a test.
        if (sf->GetNearHitPhase() == 3) {
            ReleaseCommand();
            return;
        }
        // With 5 targets and the index at 3, two hits are still open and are dealt now; with the
        // index at 5 none are. Release and phase 3 follow, so the exit branch does not repeat
        // them.
        if (m_nHitIndex < static_cast<int32_t>(cmd->m_TargetCount)) ApplyRemainingHits();
        ReleaseCommand();
        sf->SetNearHitPhase(3);
    };
    switch (event) {
        case kStateEventEnter: {
            if (!cmd) return true;
            // The count comes from the server and could exceed the array; without the limit the
            // loop would read past its end.
            size_t count = std::min<size_t>(cmd->m_SkillTargetCount, kCommandSkillTargetSlots);
            // Looks only for repeats of the first target. One is reported once, and the command is
            // still carried out, as the report is not thrown.
            for (size_t i = 1; i < count; ++i) {
                if (cmd->m_SkillTargets[i] == cmd->m_SkillTargets[0]) {
                    HalixException report(10, "Invalid NetCommand!", "no function info", "NetEntity2",
                                          __LINE__);
                    break;
                }
            }
            EnterCommandHitState(0xE0007);
            // Starts the list from the beginning, so it has to be set before the first update
            // deals a hit.
            SetHitIndex(0);
            return true;
        }
        case kStateEventUpdate:
            if (!cmd) return true;
            FaceCommandTargetOrClear();
            ApplyHitsOneByOne();
            UpdateSoundActions();
            return true;
        case kStateEventMessage:
            if (message && message->m_nMessage == kMsgAnimationEnd) {
                if (cmd) complete();
                SetNextState(StateID(0x50003));
                return true;
            }
            return ApplyCommandMessageRule(message);
        default:
            if (cmd && sf->GetNearHitPhase() != 3) complete();
            RestrictionCheck(0x6001C);
            FinishState();
            return true;
    }
}

// The entity slides to its push destination and then rests in 0x60006. On entry it completes its
// queued commands, and the local player also loses target marks and selection, so no attack
// carries on through the knockback.
bool NetEntityClass2::HandleKnockedBackState(int event, EntityMessage* message) {
    switch (event) {
        case kStateEventEnter:
            ChangeAnimation(0x6000A, 0);
            CompleteQueuedCommands();
            if (IsLocalPlayer()) {
                Services().Targeting().ClearTargets(this);
                Services().Targeting().ClearSelectedTarget(this);
            }
            return true;
        case kStateEventUpdate:
            if (UpdateKnockbackSlide(2400.0f, 1.0)) {
                SetNextState(StateID(0x60006));
                StopHere();
                // One side reports where the push ended: the local player for itself, or the local
                // player as pusher for an entity of kind 4. A monster pushed by someone else is
                // not reported from here.
                bool byLocal = false;
                if (SceneGraphClass* graph = SceneGraphClass::GetInstance())
                    if (SceneGraphEntity* local = graph->GetLocalPlayer())
                        byLocal = GetKind() == 4 && local->GetSceneKey() == m_PushSource;
                if (IsLocalPlayer() || byLocal)
                    SendPushEndReport(m_PushSource.m_ID, m_ID.m_ID, m_nPushSkill, m_Position);
            }
            return true;
        case kStateEventMessage:
            return ApplyCommandMessageRule(message);
        default:
            // The state can be left in the middle of the slide, so StopHere is needed here too;
            // otherwise the old push destination would remain.
            RestrictionCheck(0x6001C);
            StopHere();
            return true;
    }
}

// The pulled entity's half of a pull. It slides while its caster stays in 0xE0006 and goes to its
// rest state when it arrives or the caster stops: 0x60014 if mounted, 0x60006 on foot.
bool NetEntityClass2::HandlePulledState(int event, EntityMessage* message, uint32_t state) {
    const NetEntityStateHooks& h = GetNetEntityStateHooks();
    const bool mounted = state == 0x6001D;
    const uint32_t rest = mounted ? 0x60014 : 0x60006;
    switch (event) {
        case kStateEventEnter:
            // Mounted, entry only starts the state; queued commands, target marks and selection
            // are left alone.
            if (mounted) {
                StartState(state);
                return true;
            }
            ChangeAnimation(state, 0);
            CompleteQueuedCommands();
            if (IsLocalPlayer()) {
                Services().Targeting().ClearTargets(this);
                Services().Targeting().ClearSelectedTarget(this);
            }
            LoadSoundActions();
            OnAnimationChanged();
            return true;
        case kStateEventUpdate: {
            // Someone else's mounted entity is put back on the server's position when it has
            // drifted too far, before the slide moves it again.
            if (mounted && !IsLocalPlayer() && IsFarFromServerPosition()) SnapToServerPosition();
            uint32_t casterSerial = 0;
            NetEntityClass2* caster = nullptr;
            // The caster is found through effect 1072 on this entity. If the hook, the effect, the
            // scene graph or the player is missing, caster stays null, and the branch below treats
            // that as the end of the pull.
            if (h.effectCaster && h.effectCaster(this, 1072, &casterSerial))
                if (SceneGraphClass* graph = SceneGraphClass::GetInstance())
                    caster = dynamic_cast<NetEntityClass2*>(graph->FindPlayerById(casterSerial));
            if (caster && caster->GetState().Get() == 0xE0006) {
                if (UpdateKnockbackSlide(2400.0f, CommandStatesFrameStep())) {
                    SetNextState(StateID(rest));
                    StopHere();
                    // A pulled player reports its own end position. For a target of kind 4 the
                    // pulling player sends the reports from HandlePullState.
                    if (IsLocalPlayer()) SendPushEndReport(casterSerial, m_ID.m_ID, 1072, m_Position);
                }
            } else {
                SetNextState(StateID(rest));
                if (!mounted) StopHere();
            }
            return true;
        }
        case kStateEventMessage:
            return ApplyCommandMessageRule(message);
        default:
            // The restriction that may follow is checked against a different state when mounted,
            // matching the separate rest state.
            RestrictionCheck(mounted ? 0x12000A : 0x120001);
            FinishState();
            return true;
    }
}

// Nothing in this function sets a next state, so the way out of a restriction lies in the steps
// called on update or in whoever else changes the state.
bool NetEntityClass2::HandleRestrictionState(int event, EntityMessage* message, uint32_t state) {
    const NetEntityStateHooks& h = GetNetEntityStateHooks();
    // The current position becomes the movement target and is also written to the scene, so
    // neither can carry the entity on while it is held.
    auto holdInPlace = [&] {
        SetMoveTarget(m_Position.x, m_Position.y, m_Position.z, 0, 1);
        if (SceneGraphClass* graph = SceneGraphClass::GetInstance())
            graph->SetEntityPosition(this, m_Position.x, m_Position.y, m_Position.z);
    };
    switch (event) {
        case kStateEventEnter:
            // States 0x120002 and 0x120004 leave the queued commands waiting; the other three
            // complete them before the hold begins.
            if (state == 0x120001 || state == 0x120012 || state == 0x120016) CompleteQueuedCommands();
            if (state == 0x120016) {
                holdInPlace();
                ChangeAnimation(state, 0);
                return true;
            }
            // Both branches take the same two steps and differ only in their order.
            if (state == 0x120001 || state == 0x120012) {
                if (IsLocalPlayer()) CommandStatesNotify(this, EntityStateNotice::kQueuedSkillsCancel, 0);
                holdInPlace();
            } else {
                holdInPlace();
                if (IsLocalPlayer()) CommandStatesNotify(this, EntityStateNotice::kQueuedSkillsCancel, 0);
            }
            // Restriction kind 2 shows the stand animation.
            ChangeAnimation(state == 0x120002 ? 0x60006 : state, 0);
            // Being held interrupts a gathering in phase 3. Moving it on to phase 4 also keeps the
            // text from appearing again on a later entry, since the phase is then no longer 3.
            if (state == 0x120001 && IsLocalPlayer() && h.gatheringPhase && h.gatheringPhase(this) == 3) {
                CommandStatesNotify(this, EntityStateNotice::kSystemText, 6550);
                if (h.setGatheringPhase) h.setGatheringPhase(this, 4);
            }
            return true;
        case kStateEventUpdate:
            switch (state) {
                case 0x120001:
                case 0x120012:
                    EndSkillCommand();
                    StartNextCommand();
                    break;
                case 0x120004:
                    EnterCombatStance();  // leaves once effect 1056 is gone
                    StartNextCommand();
                    break;
                // The one restriction that still runs a queued skill; unlike the other cases it
                // does not call StartNextCommand itself.
                case 0x120002:
                    RunQueuedSkill();
                    OnActionFinished();
                    break;
                default:
                    StartNextCommand();
                    break;
            }
            return true;
        case kStateEventMessage:
            return ApplyCommandMessageRule(message);
        // Entry called no StartState, so there is no matching FinishState on the way out.
        default:
            return true;
    }
}
