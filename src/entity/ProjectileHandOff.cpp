/*
 * Carries an entity's current command from the hit moment of its animation to the results on its
 * targets. One path launches a projectile, polls it and applies each hit as it is reported; the
 * others walk the command's target slots directly, one per call or several at once. They share the
 * current command and the near-hit phase of the animation timing, where 3 means that nothing is
 * left to show. Projectiles, effects and messages are reached through optional hooks, each tested
 * before its call. Applying a result can take the command away, so the loops compare the current
 * command with the one they began with.
 */
#include "entity/ProjectileHandOff.h"

#include "core/ClientLog.h"
#include "core/HalixException.h"
#include "entity/CAniSFManager.h"
#include "entity/NetCommandRecord.h"
#include "entity/NetEntityClass2.h"
#include "net/CNetCommandManager.h"
#include "world/HCamera.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int kHandOffPhaseShowing = 2;
constexpr int kHandOffPhaseDone = 3;

// Both values count as the moment to show a hit, but UpdateHits applies results at 2 alone.
bool HandOffIsHitMoment(int tempo) {
    return tempo == 1 || tempo == 2;
}

// The targets the command really holds; a server count above the ten slots is logged and clamped.
int HandOffTargetCount(const NetCommandRecord& command) {
    if (command.m_TargetCount > NetCommandRecord::kMaxTargets)
        ClientLogOnce("command target count", "command target count %u above %d, clamped",
                      static_cast<unsigned>(command.m_TargetCount), NetCommandRecord::kMaxTargets);
    return command.GetUsableTargetCount();
}

// Gives null for an index out of range, an empty key, an entity that the scene does not find or
// one of another class. Callers take null as a target that is gone and pass over its slot.
NetEntityClass2* HandOffFindTarget(const NetCommandRecord& command, int index) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (graph == nullptr || index < 0 || index >= command.GetUsableTargetCount()) return nullptr;
    const HalixID2& key = command.m_Targets[index].m_Target;
    return key.IsNull() ? nullptr : dynamic_cast<NetEntityClass2*>(graph->FindEntity(key));
}

void HandOffRemoveCommand(NetCommandRecord* command) {
    if (CNetCommandManager* manager = CNetCommandManager::GetInstance()) manager->RemoveCommand(command);
}

void HandOffCompleteCommand(NetCommandRecord* command) {
    if (CNetCommandManager* manager = CNetCommandManager::GetInstance()) manager->CompleteCommand(command);
}

void HandOffCompleteEntityCommands(const HalixID2& entity) {
    if (CNetCommandManager* manager = CNetCommandManager::GetInstance())
        manager->CompleteEntityCommands(entity);
}

void HandOffDebug(const char* line) {
    ProjectileHandOffHooks& hooks = GetProjectileHandOffHooks();
    if (hooks.debugOutput) hooks.debugOutput(line);
}

}  // namespace

ProjectileHandOffHooks& GetProjectileHandOffHooks() {
    // Created on the first call and shared from then on. The reference is writable, so hooks are
    // installed through this same function.
    static ProjectileHandOffHooks hooks;
    return hooks;
}

namespace {

// A heavy hit shakes the camera only when the local player struck it.
void HandOffShakeForHeavyHit(NetEntityClass2& attacker, const HitResult& hit) {
    if (hit.m_ResultCode != 258 || !attacker.IsLocalPlayer()) return;
    if (HCamera* camera = HCamera::GetInstance()) camera->StartShake();
}

void HandOffResetRecoil(NetEntityClass2& attacker, NetEntityClass2& target) {
    // Attackers of kind 4 leave the target's recoil count as it was.
    if (attacker.GetKind() != 4) target.SetRecoilCount(0.0f);
}

void HandOffShowHitVisuals(NetEntityClass2& attacker, NetCommandRecord& command, int index,
                           NetEntityClass2& target, bool withShake) {
    ProjectileHandOffHooks& hooks = GetProjectileHandOffHooks();
    const uint16_t skillId = command.GetSkillId();
    bool skillEffect = false;
    if (skillId != 0 && hooks.playSkillHitEffect)
        skillEffect = hooks.playSkillHitEffect(attacker, target, skillId);
    // The command's own effect is the fallback: it plays when there is no skill, when the skill
    // hook is not installed or when that hook reports that it played nothing.
    if ((skillId == 0 || !skillEffect) && hooks.playCommandHitEffect)
        hooks.playCommandHitEffect(command, index, target);
    HandOffResetRecoil(attacker, target);
    // Callers that pass false shake the camera themselves, at a point of their own choosing.
    if (withShake) HandOffShakeForHeavyHit(attacker, command.m_Targets[index]);
}

void HandOffPlaySwingSound(NetEntityClass2& attacker, CAniSFManager& timing, NetCommandRecord& command) {
    if (attacker.GetKind() != 3 || !HandOffIsHitMoment(timing.CheckItemSwingSoundHitTempo())) return;
    // The weapon's sound is the hit sound the attack's hit presentation plays; the swing moment only
    // marks it as played.
    (void)command;
    timing.SetSwingPhase(3);
}

bool HandOffIsStopResult(int result) {
    // Results 1 to 3 end the walk over the targets. Others, such as 0 or 6, let it go on.
    return result >= 1 && result <= 3;
}

}  // namespace

// True only for the call that really hands the command to a launch. Phase 3 blocks another launch,
// and LaunchCommandProjectile sets it on each path past its null checks.
bool NetEntityClass2::LaunchProjectileWhenDue() {
    CAniSFManager* timing = GetAniSF();
    if (m_pCurrentCommand == nullptr || timing == nullptr || timing->GetNearHitPhase() == kHandOffPhaseDone)
        return false;
    ProjectileHandOffHooks& hooks = GetProjectileHandOffHooks();
    // A hook that is not installed counts as a refusal, so the command is removed and not kept
    // waiting. The pointer is cleared with it so that no later call uses the removed command.
    if (!hooks.canServe || !hooks.canServe(*this, *m_pCurrentCommand)) {
        HandOffRemoveCommand(m_pCurrentCommand);
        m_pCurrentCommand = nullptr;
        return false;
    }
    if (!HandOffIsHitMoment(timing->CheckNearHitTempo(m_pCurrentCommand))) return false;
    LaunchCommandProjectile();
    return true;
}

// The launch code decides who keeps the command. After 0 it stays current for
// PollCommandProjectile; after the other codes the entity lets go of it.
void NetEntityClass2::LaunchCommandProjectile() {
    NetCommandRecord* command = m_pCurrentCommand;
    CAniSFManager* timing = GetAniSF();
    if (command == nullptr || timing == nullptr) return;
    ProjectileHandOffHooks& hooks = GetProjectileHandOffHooks();
    // Without a launch hook the code is 0, which closes the phase and keeps the command.
    const int code = hooks.launch ? hooks.launch(*this, *command) : 0;
    switch (code) {
        case 0:
            timing->SetNearHitPhase(kHandOffPhaseDone);
            return;
        case 7:
        case 9:
            // Codes 7 and 9 finish this one command, whereas 10 and unknown codes finish those of
            // the whole entity and remove its projectiles.
            HandOffCompleteCommand(command);
            m_pCurrentCommand = nullptr;
            timing->SetNearHitPhase(kHandOffPhaseDone);
            return;
        case 10:
            break;
        default:
            HandOffDebug("ProjectileSystem : Undefined Error!");
            break;
    }
    HandOffCompleteEntityCommands(m_ID);
    if (hooks.removeEntityProjectiles) hooks.removeEntityProjectiles(m_ID);
    timing->SetNearHitPhase(kHandOffPhaseDone);
    m_pCurrentCommand = nullptr;
}

// Follows a launched command until the poll reports an end. Codes 1, 3 and 8 clear up everything
// of the entity, 2 removes the command, and 5 and 6 complete it and lead to state 0x50003 instead
// of 0x60006.
void NetEntityClass2::PollCommandProjectile() {
    NetCommandRecord* command = m_pCurrentCommand;
    if (command == nullptr) return;
    ProjectileHandOffHooks& hooks = GetProjectileHandOffHooks();
    const int code = hooks.poll ? hooks.poll(*this, *command) : 0;
    switch (code) {
        // Still under way, or no poll hook: command and state stay, and the next call asks again.
        case 0:
            return;
        case 1:
        case 3:
        case 8:
            HandOffCompleteEntityCommands(m_ID);
            // Cleared before the state change, so that whatever the change sets off finds no
            // current command.
            m_pCurrentCommand = nullptr;
            if (hooks.removeEntityProjectiles) hooks.removeEntityProjectiles(m_ID);
            SetNextState(StateID(0x60006));
            return;
        case 2:
            HandOffRemoveCommand(command);
            m_pCurrentCommand = nullptr;
            SetNextState(StateID(0x60006));
            return;
        case 5:
        case 6:
            HandOffCompleteCommand(command);
            m_pCurrentCommand = nullptr;
            SetNextState(StateID(0x50003));
            return;
        // An unknown code is only written out. The command stays current and is polled again.
        default:
            HandOffDebug("ProjectileSystem : Incredible Error!");
            return;
    }
}

// Works on the command passed in, not on the current one, because the entity may have let go of it
// before the projectile arrives. Returns true when the result was applied.
bool NetEntityClass2::OnProjectileHit(NetCommandRecord* command, int index, NetEntityClass2* target) {
    CAniSFManager* timing = GetAniSF();
    if (command == nullptr || target == nullptr || timing == nullptr) return false;
    if (index < 0 || index >= HandOffTargetCount(*command)) return false;
    const uint16_t skillId = command->GetSkillId();
    if (skillId != 0) ApplySkillRestriction(command, index, target);
    HandOffShakeForHeavyHit(*this, command->m_Targets[index]);
    // The phase is only borrowed. A launch has usually left it at 3, so it goes to 2 for the
    // result and back to 3 once the hit has been shown.
    const int32_t remembered = timing->GetNearHitPhase();
    timing->SetNearHitPhase(kHandOffPhaseShowing);
    ProjectileHandOffHooks& hooks = GetProjectileHandOffHooks();
    if (target->IsLocalPlayer() && hooks.resetTimeSinceHit) hooks.resetTimeSinceHit(*target);
    if (!ApplyProjectileResult(command, index, target)) return false;
    HandOffResetRecoil(*this, *target);
    // Here the command's effect plays in addition to the skill's and not as its fallback. Both
    // wait until the result has been accepted.
    if (skillId != 0 && hooks.playSkillHitEffect) hooks.playSkillHitEffect(*this, *target, skillId);
    if (hooks.playCommandHitEffect) hooks.playCommandHitEffect(*command, index, *target);
    timing->SetNearHitPhase(remembered);
    return true;
}

// Handles one target slot per hit moment. m_nHitIndex keeps the position between calls, so several
// strikes of one animation reach the targets in turn.
void NetEntityClass2::ApplyHitsOneByOne() {
    NetCommandRecord* command = m_pCurrentCommand;
    CAniSFManager* timing = GetAniSF();
    if (command == nullptr || timing == nullptr) return;
    const int count = HandOffTargetCount(*command);
    // A command without targets ends up here too, as no index is below a count of 0. The exception
    // object is built but not thrown, so control goes on to close the phase.
    if (m_nHitIndex < 0 || m_nHitIndex >= count) {
        HalixException error(10, "Invalid Counter\n", "no function info", "NetEntity2", __LINE__);
        // Nothing is left to show: end the command rather than keep it waiting for ever.
        timing->SetNearHitPhase(kHandOffPhaseDone);
        return;
    }
    if (!HandOffIsHitMoment(timing->CheckNearHitTempo(command))) return;
    if (NetEntityClass2* target = HandOffFindTarget(*command, m_nHitIndex)) {
        const int result = ApplyHitAt(m_nHitIndex, target);
        // 0 and 6 move on to the next slot, and 1 to 4 end the command. Another value, such as 5,
        // keeps the index, so the same slot is tried at the next hit moment.
        if (result == 0 || result == 6)
            ++m_nHitIndex;
        else if (result >= 1 && result <= 4)
            timing->SetNearHitPhase(kHandOffPhaseDone);
    } else {
        // A target that is gone still uses up this hit moment; the next slot waits for the
        // following one.
        ++m_nHitIndex;
    }
    // With three targets the index goes 0, 1, 2 and reaches 3 after the last, which closes the
    // phase in the same call.
    if (m_nHitIndex >= count) timing->SetNearHitPhase(kHandOffPhaseDone);
}

// The early returns fit ApplyHitsOneByOne: 4 makes it end the command, and 0 for a null target
// lets it move on.
int NetEntityClass2::ApplyHitAt(int index, NetEntityClass2* target) {
    NetCommandRecord* command = m_pCurrentCommand;
    CAniSFManager* timing = GetAniSF();
    if (command == nullptr || index < 0 || index >= HandOffTargetCount(*command)) return 4;
    if (target == nullptr) return 0;
    HandOffShowHitVisuals(*this, *command, index, *target, false);
    if (GetKind() == 3 && target->GetKind() != 3) ApplyPushes(target);
    HandOffShakeForHeavyHit(*this, command->m_Targets[index]);
    if (timing) HandOffPlaySwingSound(*this, *timing, *command);
    // Has to come last, because the result can take the command away and the steps above still
    // read it.
    return ApplyTargetResult(index, target);
}

// Run repeatedly during the animation. At tempo 1 it only shows hits and pushes; at tempo 2 it
// also applies the results.
void NetEntityClass2::UpdateHits() {
    NetCommandRecord* command = m_pCurrentCommand;
    CAniSFManager* timing = GetAniSF();
    if (command == nullptr || timing == nullptr) return;
    const int tempo = timing->CheckNearHitTempo(command);
    if (HandOffIsHitMoment(tempo)) {
        const int count = HandOffTargetCount(*command);
        // Copied before the loop, since the command may no longer be readable when they are needed
        // after it.
        const uint16_t skillId = command->GetSkillId();
        const uint8_t actionCode = command->GetActionCode();
        for (int i = 0; i < count; ++i) {
            NetEntityClass2* target = HandOffFindTarget(*command, i);
            if (target == nullptr) continue;
            HandOffShowHitVisuals(*this, *command, i, *target, false);
            // Pushes need a single target here, while ApplyHitAt pushes whatever the count.
            if (count == 1 && GetKind() == 3 && target->GetKind() != 3) ApplyPushes(target);
            if (tempo != 2) continue;
            HandOffShakeForHeavyHit(*this, command->m_Targets[i]);
            const int result = ApplyTargetResult(i, target);
            if (HandOffIsStopResult(result)) {
                timing->SetNearHitPhase(kHandOffPhaseDone);
                break;
            }
            // On the last slot any nonzero result closes the phase, even one such as 6 that lets
            // the walk go on. A 0 there leaves it open.
            if (result != 0 && i == count - 1) timing->SetNearHitPhase(kHandOffPhaseDone);
            // A result may hand the command back; nothing of it may be read then.
            if (m_pCurrentCommand != command) break;
        }
        // Action code 4 closes the phase at either tempo and skips the skill result. For other
        // codes the skill result waits until the phase has reached 3.
        if (actionCode == 4)
            timing->SetNearHitPhase(kHandOffPhaseDone);
        else if (timing->GetNearHitPhase() == kHandOffPhaseDone && skillId != 0)
            ApplySkillResult(skillId);
    }
    // The swing sound is checked on calls outside the hit moment too, but not once the command has
    // been replaced or cleared.
    if (m_pCurrentCommand == command) HandOffPlaySwingSound(*this, *timing, *command);
}

// Shows and applies the hits in a single call without asking for the tempo, and closes the phase
// at the end.
void NetEntityClass2::ApplyAllHits() {
    NetCommandRecord* command = m_pCurrentCommand;
    CAniSFManager* timing = GetAniSF();
    if (command == nullptr || timing == nullptr) return;
    timing->SetNearHitPhase(kHandOffPhaseShowing);
    const int count = HandOffTargetCount(*command);
    const uint16_t skillId = command->GetSkillId();
    const uint8_t actionCode = command->GetActionCode();
    // Starting at 0 means that a command whose targets are all gone still gets its skill result
    // below.
    int last = 0;
    for (int i = 0; i < count && m_pCurrentCommand == command; ++i) {
        NetEntityClass2* target = HandOffFindTarget(*command, i);
        if (target == nullptr) continue;
        HandOffShowHitVisuals(*this, *command, i, *target, true);
        last = ApplyTargetResult(i, target);
        if (HandOffIsStopResult(last)) break;
    }
    // The skill result depends on the last target handled: 6 or 0 lets it through, while a stop
    // such as 2 holds it back.
    if (actionCode != 4 && (last == 6 || last == 0) && skillId != 0) ApplySkillResult(skillId);
    timing->SetNearHitPhase(kHandOffPhaseDone);
}

void NetEntityClass2::ApplyRemainingHits() {
    NetCommandRecord* command = m_pCurrentCommand;
    CAniSFManager* timing = GetAniSF();
    if (command == nullptr || timing == nullptr) return;
    timing->SetNearHitPhase(kHandOffPhaseShowing);
    const int count = HandOffTargetCount(*command);
    // Goes on where ApplyHitsOneByOne stopped: with index 2 of 5 it handles slots 2, 3 and 4. The
    // index itself is not moved, and no skill result is applied.
    for (int i = m_nHitIndex < 0 ? 0 : m_nHitIndex; i < count && m_pCurrentCommand == command; ++i) {
        NetEntityClass2* target = HandOffFindTarget(*command, i);
        if (target == nullptr) continue;
        HandOffShowHitVisuals(*this, *command, i, *target, true);
        if (HandOffIsStopResult(ApplyTargetResult(i, target))) break;
    }
    timing->SetNearHitPhase(kHandOffPhaseDone);
}

// Applies the skill result before the targets and does not wait for a hit moment. Returns true in
// every case, also when there was nothing to do.
bool NetEntityClass2::ApplyHitsAtOnce() {
    NetCommandRecord* command = m_pCurrentCommand;
    CAniSFManager* timing = GetAniSF();
    if (command == nullptr || timing == nullptr) return true;
    if (command->GetSkillId() != 0) ApplySkillResult(command->GetSkillId());
    const int count = HandOffTargetCount(*command);
    ProjectileHandOffHooks& hooks = GetProjectileHandOffHooks();
    for (int i = 0; i < count && m_pCurrentCommand == command; ++i) {
        HandOffShakeForHeavyHit(*this, command->m_Targets[i]);
        timing->SetNearHitPhase(kHandOffPhaseShowing);
        NetEntityClass2* target = HandOffFindTarget(*command, i);
        if (target == nullptr) continue;
        // Stricter than the other loops: only 6 goes on to the next target, so even a 0 ends the
        // walk before recoil and effect.
        if (ApplyTargetResult(i, target) != 6) break;
        HandOffResetRecoil(*this, *target);
        if (hooks.playCommandHitEffect) hooks.playCommandHitEffect(*command, i, *target);
        timing->SetNearHitPhase(kHandOffPhaseDone);
    }
    return true;
}

// Waits for the hit moment, then either reports that the skill reached nobody or applies it. Both
// branches close the phase, so the outcome is shown once.
void NetEntityClass2::FinishSkillEffect() {
    NetCommandRecord* command = m_pCurrentCommand;
    CAniSFManager* timing = GetAniSF();
    if (command == nullptr || timing == nullptr) return;
    if (!HandOffIsHitMoment(timing->CheckNearHitTempo(command))) return;
    ProjectileHandOffHooks& hooks = GetProjectileHandOffHooks();
    const uint16_t skillId = command->m_SkillId;
    // With no skill targets the skill result is not applied. The player gets a line made of the
    // skill's name, a space and text 9038, and a hook that is not installed just leaves its part
    // out.
    if (command->m_SkillTargetCount == 0) {
        if (hooks.addSystemMessage) {
            std::string line = hooks.skillName ? hooks.skillName(skillId) : std::string();
            line += ' ';
            if (hooks.text) line += hooks.text(9038);
            hooks.addSystemMessage(line, 10);
        }
    } else {
        if (hooks.playSkillAreaEffect) hooks.playSkillAreaEffect(*this, *command);
        ApplySkillResult(skillId);
    }
    timing->SetNearHitPhase(kHandOffPhaseDone);
}
