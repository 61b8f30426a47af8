// What the result of an attack or skill does to each target when the attacker shows it: life and
// mana, death, the struck reaction, knock-back, the restriction states of skills, the skills that
// kill or fence, the local player's next attack, and the clean-up of an entity that dies.
#include <cmath>
#include <cstdlib>

#include "core/HalixException.h"
#include "core/ServiceHub.h"
#include "entity/CAniSFManager.h"
#include "entity/CPlayer.h"
#include "entity/NetCommandRecord.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityHitHooks.h"
#include "entity/NetEntityStateHooks.h"
#include "entity/ProjectileHandOff.h"
#include "entity/SceneEntityLookup.h"
#include "net/CEntityMessageRouter.h"
#include "net/CNetCommandManager.h"
#include "world/EntityCollisionBase.h"
#include "world/HCamera.h"
#include "world/PhysicsClass.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainSystemClass.h"

// Carries the result of attacks and skills over to their targets. Direct hits enter through
// ApplyTargetResult and projectiles through ApplyProjectileResult; both update life and mana,
// choose a death or struck reaction, and then handle hiding and reflection. ApplySkillResult takes
// the other path, adding skill effects and requesting restriction states for the targets in
// m_pCurrentCommand, which must therefore still be set. Struck, dying and knock-back states travel
// as messages through the router, while restrictions are set on the target directly. Skill data
// comes from one shared set of hooks, created on first use, whose unset entries have defaults.
NetEntityHitHooks& GetNetEntityHitHooks() {
    static NetEntityHitHooks hooks;
    return hooks;
}

namespace {

constexpr uint32_t kStruckState = 0xA0001;
constexpr uint32_t kDyingState = 0x80001;
constexpr uint32_t kKnockedBackState = 0x6000A;
// Level records are looked up for levels 0 to 6 only; 7 and above count as having none.
constexpr int kNoLevelRecords = 7;
// A skill that kills its targets lets the blow land before they fall.
constexpr float kKillDelaySeconds = 0.5f;

// State changes of a target go as messages from the attacker, taken at the target's next events.
void HitSendState(const NetEntityClass2& from, const NetEntityClass2& to, uint32_t state,
                  float delay = 0.0f) {
    // The states sent here reach the target only through the router; without one the request is
    // dropped.
    if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance())
        router->SendDelayedEntityMessage(delay, 513, to.GetID(), from.GetID(), StateID(state));
}

bool HitHas(const NetEntityClass2* e, uint32_t skill) {
    const NetEntityStateHooks& h = GetNetEntityStateHooks();
    return h.hasSkillEffect && h.hasSkillEffect(e, skill);
}

bool HitRiding(const NetEntityClass2* e) {
    const NetEntityStateHooks& h = GetNetEntityStateHooks();
    return e->IsPlayer() && h.isRiding && h.isRiding(e);
}

// Set 'D' is answered from the fixed list here and the other sets by the hook. With the hook
// unset, no skill belongs to them.
bool HitInSet(uint32_t skill, char set) {
    if (set == 'D') return skill == 174 || skill == 192 || skill == 295 || skill == 1072 || skill == 2060;
    const NetEntityHitHooks& h = GetNetEntityHitHooks();
    return h.isSkillInSet && h.isSkillInSet(skill, set);
}

// With no hook a skill counts as regular, which also means it is not turned back on its caster.
bool HitRegular(uint32_t skill) {
    const NetEntityHitHooks& h = GetNetEntityHitHooks();
    return !h.isRegularSkill || h.isRegularSkill(skill);
}

// On false the value may not have been written, so callers start it at 0.
bool HitLevelValue(uint32_t skill, int level, int offset, uint32_t* value) {
    if (level < 0 || level >= kNoLevelRecords) return false;
    const NetEntityHitHooks& h = GetNetEntityHitHooks();
    return h.levelValue && h.levelValue(skill, level, offset, value);
}

bool HitReflects(const NetEntityClass2* e) {
    return HitHas(e, 305) || HitHas(e, 4125);
}

bool HitStunImmune(const NetEntityClass2* e) {
    return HitHas(e, 193) || HitHas(e, 40981);
}

bool HitIsSpecialEffect(uint32_t skill) {
    return skill >= 36865 && skill <= 36939;
}

// Skills 36865 to 36939 are filtered out before the hook, so callers need not test for them.
void HitAddEffect(NetEntityClass2* receiver, uint32_t skill, int level, uint32_t durationMs,
                  uint32_t caster) {
    if (HitIsSpecialEffect(skill)) return;
    const NetEntityHitHooks& h = GetNetEntityHitHooks();
    if (h.addSkillEffect) h.addSkillEffect(receiver, skill, level, durationMs, caster);
}

void HitResetTimeSinceHit(NetEntityClass2& target) {
    ProjectileHandOffHooks& hooks = GetProjectileHandOffHooks();
    if (target.IsLocalPlayer() && hooks.resetTimeSinceHit) hooks.resetTimeSinceHit(target);
}

void HitClearAllTargets(NetEntityClass2* e) {
    Services().Targeting().ClearTargets(e);
    Services().Targeting().ClearSelectedTarget(e);
}

void HitTurnToward(NetEntityClass2& target, const NetEntityClass2& attacker) {
    const D3DXVECTOR3 d = attacker.GetPosition() - target.GetPosition();
    // Only the ground distance counts, and it must exceed 5: an attacker 3 away in x and 4 in z is
    // at exactly 5 and causes no turn.
    if (std::sqrt(d.x * d.x + d.z * d.z) > 5.0f) target.FaceEntity(&attacker);
}

float HitRadius(const EntityObjectClass& e) {
    EntityCollisionBase* c = e.GetCollisionBase();
    return c ? c->GetCollisionRadius() : 0.0f;
}

// The restriction of a stun, hold or dash skill, requested on the target itself. Only 193 spares a
// skill command's primary target the hold.
uint32_t HitRestrictionState(uint32_t skill, const NetEntityClass2* target, bool skillPrimary = false) {
    const bool riding = HitRiding(target);
    // Stun is tested before hold, so a skill in both sets stuns. Immunity through 193 or 40981
    // blocks the stun but not a skill of set 'D'. For example, a riding target hit by 174 gets
    // 0x12000A even with 193 active.
    if ((HitInSet(skill, 'B') && !HitStunImmune(target)) || HitInSet(skill, 'D'))
        return riding ? 0x12000A : 0x120001;
    const bool holdImmune = skillPrimary ? HitHas(target, 193) : HitStunImmune(target);
    if (HitInSet(skill, 'C') && !holdImmune) return riding ? 0x12000C : 0x120002;
    return 0;
}

// The local player may lose its pending target to a hit: once it is dead, or it itself dies.
void HitClearPendingTarget(NetEntityClass2& target) {
    if (target.IsLocalPlayer()) target.GetBioticTarget().ClearPendingTarget();
}

// A hidden local player that is hit comes out: the skill state ends its hiding skill.
void HitStartReactionSkill(NetEntityClass2& target) {
    // Callers should have stored the new life first: a local player whose life is already 0 stays
    // hidden instead of coming out.
    if (!target.IsLocalPlayer() || target.GetHP() <= 0 || !EntityHasEffectFromSet(&target, 'A')) return;
    const int reaction = Services().Skills().GetHidingEffect(&target);
    if (reaction != -1)
        Services().Skills().Notice(&target, EntityStateNotice::kHidingEffectEnd,
                                   static_cast<uint32_t>(reaction));
}

void HitReflect(NetEntityClass2& attacker, NetEntityClass2& target, const HitResult& hit) {
    // Only a hit that did damage is reflected. The effects that count here are 1030 and 4125, not
    // the pair in HitReflects, which decides who receives a skill's effect.
    if (hit.m_TotalDamage <= 0 || !(HitHas(&target, 1030) || HitHas(&target, 4125))) return;
    const NetEntityHitHooks& h = GetNetEntityHitHooks();
    if (h.reflectHit) h.reflectHit(&attacker, &target);
}

// The recall skill takes the local player to the point its skill state keeps for it.
void HitRecall(NetEntityClass2& player) {
    const NetEntityHitHooks& h = GetNetEntityHitHooks();
    D3DXVECTOR3 point(0, 0, 0);
    if (!h.groundTargetPoint || !h.groundTargetPoint(&player, 279, &point)) return;
    // A point that is not finite or lies exactly at the origin counts as no recall point, and the
    // player stays where it is.
    if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.z)) return;
    if (point.x == 0.0f && point.y == 0.0f && point.z == 0.0f) return;
    if (PhysicsClass* physics = PhysicsClass::GetInstance()) {
        D3DXVECTOR3 normal;
        physics->GetGroundHeight(player.GetID(), &point, &normal, 100);
    }
    // The move target is set along with the position, so the player does not keep heading for a
    // place chosen before the recall.
    player.SetMoveTarget(point, 0, 1);
    if (SceneGraphClass* graph = SceneGraphClass::GetInstance())
        graph->SetEntityPosition(&player, point.x, point.y, point.z);
    if (HCamera* camera = HCamera::GetInstance()) camera->Update(0.05f);
}

void HitRequestRestriction(NetEntityClass2* target, uint32_t state) {
    // The local player's targets are cleared only after a request was really made; a target in a
    // blocking state keeps both its state and its targets.
    if (state == 0 || target->IsInBlockingState()) return;
    target->SetNextState(StateID(state));
    if (target->IsLocalPlayer()) HitClearAllTargets(target);
}

}  // namespace

// The answer tells how far the result got: 4 for no command or a bad index, 0 for a missing or
// dead target, 2 for a suppressed hit, 1 when the command vanished during the reaction, and 6 when
// all steps ran.
int NetEntityClass2::ApplyTargetResult(int index, NetEntityClass2* target) {
    NetCommandRecord* command = m_pCurrentCommand;
    if (command == nullptr || index < 0 || index >= command->GetUsableTargetCount()) return 4;
    if (target == nullptr) return 0;
    HitResetTimeSinceHit(*target);
    if (target->IsDead()) return 0;
    // This is a copy, not a reference. The reaction below may release the command, for instance
    // when the attacker is its own target, and the hit is still needed for the reflection.
    const HitResult hit = command->m_Targets[index];
    if (hit.m_State == HitResult::kSuppressed) {
        if (target->CanShowStruck()) HitSendState(*this, *target, kStruckState);
        return 2;
    }
    // The sequence check keeps an older result from overwriting newer life and mana. The reaction
    // below still follows the hit's own numbers, even when they were not stored.
    if (target->AcceptLifeManaSequence(hit.m_Sequence)) {
        target->SetHP(hit.m_HitPointsLeft);
        target->SetMP(hit.m_ManaLeft);
    }
    if (hit.m_HitPointsLeft <= 0)
        ShowTargetDeath(target);
    else if (command->GetSkillId() == 0)
        ShowStruck(index, target);
    else
        ShowSkillHit(index, target);
    if (m_pCurrentCommand == nullptr) return 1;
    HitStartReactionSkill(*target);
    HitReflect(*this, *target, hit);
    return 6;
}

// The attacker's animation phase decides what is shown: phase 2 lets the target die, phase 1 only
// makes it flinch, and in other phases it is sent the state it is already in.
void NetEntityClass2::ShowTargetDeath(NetEntityClass2* target) {
    if (target == nullptr) return;
    CAniSFManager* timing = GetAniSF();
    const int32_t phase = timing ? timing->GetNearHitPhase() : 0;
    uint32_t state = target->GetState().Get();
    if (phase == 2) {
        HitTurnToward(*target, *this);
        // The dying target's own command is settled before its state changes. In its phase 3 the
        // command is just released; otherwise its queued commands are completed.
        if (target->m_pCurrentCommand != nullptr) {
            CAniSFManager* own = target->GetAniSF();
            if (own && own->GetNearHitPhase() == 3)
                target->ReleaseCommand();
            else
                target->CompleteQueuedCommands();
        }
        state = kDyingState;
    } else if (phase == 1) {
        state = kStruckState;
    }
    HitSendState(*this, *target, state);
    // With several targets the attacker keeps its targeting until the last one is killed.
    if (m_pCurrentCommand && m_pCurrentCommand->AreAllTargetsKilled()) {
        HitClearPendingTarget(*target);
        HitClearAllTargets(this);
    }
}

void NetEntityClass2::ShowStruck(int index, NetEntityClass2* target) {
    ShowStruckFor(m_pCurrentCommand, index, target);
}

// Only result codes 257 and 258 give a reaction. Code 257 picks one of two animations at random,
// 200 or 201 for a player and 14 or 15 for others; 258 has one for each group.
void NetEntityClass2::ShowStruckFor(NetCommandRecord* command, int index, NetEntityClass2* target) {
    if (command == nullptr || target == nullptr || index < 0 || index >= command->GetUsableTargetCount())
        return;
    if (!target->CanShowStruck()) return;
    const uint32_t reaction = command->m_Targets[index].m_ResultCode;
    if (reaction == 257) {
        // Players and others have their own pair of flinches behind the generic one.
        if (target->IsPlayer())
            target->SetStruckAnimation((std::rand() & 1) ? 201 : 200);
        else
            target->SetStruckAnimation((std::rand() & 1) ? 15 : 14);
    } else if (reaction == 258) {
        target->SetStruckAnimation(target->IsPlayer() ? 202 : 16);
    } else {
        return;
    }
    // The target's command is released before the struck state is sent, so the interrupted action
    // does not stay current.
    target->ReleaseCommand();
    HitSendState(*this, *target, kStruckState);
}

void NetEntityClass2::ShowSkillHit(int index, NetEntityClass2* target) {
    ShowSkillHitFor(m_pCurrentCommand, index, target);
}

void NetEntityClass2::ShowSkillHitFor(NetCommandRecord* command, int index, NetEntityClass2* target) {
    if (command == nullptr || target == nullptr || index < 0 || index >= command->GetUsableTargetCount())
        return;
    const uint16_t skill = command->GetSkillId();
    const HitResult& hit = command->m_Targets[index];
    const uint32_t kind = target->GetKind();
    const bool knockBackSkill =
        skill == 143 || skill == 180 || skill == 550 || skill == 4123 || skill == 32837 || skill == 36893;
    // Kind 71 shows nothing at all, and the attacker gets no notice to attack again either.
    if (kind == 71) return;
    bool struck = true;
    // Kind 65 is not pushed but may still flinch. Skill 550 pushes only when the hit's flag is
    // set; without it the target is treated as by an ordinary skill.
    if (knockBackSkill && kind != 65 && (skill != 550 || hit.m_Flag != 0)) {
        // From here on the flinch is off, so a target that is blocked, held or busy with an item
        // shows neither push nor flinch. It is turned back on only where a push was allowed but
        // could not be worked out.
        struck = false;
        const bool useItemBusy = target->IsPlayer() && !Services().ItemWindows().IsUseItemIdle(target);
        const NetEntityStateHooks& h = GetNetEntityStateHooks();
        const bool held = h.hasRestrictingEffect && h.hasRestrictingEffect(target);
        if (!target->IsInBlockingState() && !held && target->GetState().Get() != 0xD0002 && !useItemBusy) {
            uint32_t bits = 0;
            float ground = 0.0f;
            // The push runs from the attacker through the target. With the attacker at the origin,
            // the target at (3, 0, 4) and a distance of 10, the length is 5 and the target moves
            // by 6 in x and 8 in z, ending at x 9 and z 12. Its height is then taken from the
            // terrain.
            const D3DXVECTOR3 u = target->GetPosition() - m_Position;
            const float length = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
            TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
            const int offset = (skill == 550 || skill == 1072) ? 29 : 21;
            // The length must be above 0 because it is a divisor: an attacker standing exactly on
            // its target gives no direction, and the target flinches instead.
            if (HitLevelValue(skill, command->m_SkillLevel, offset, &bits) && length > 0.0f && terrain) {
                // The record holds a whole number, so the bits are read as a signed integer and
                // then converted, not reinterpreted as a float.
                const float distance = static_cast<float>(static_cast<int32_t>(bits));
                D3DXVECTOR3 end = target->GetPosition();
                end.x += u.x / length * distance;
                end.z += u.z / length * distance;
                if (std::isfinite(end.x) && std::isfinite(end.z) &&
                    terrain->GetHeight(end.x, end.z, &ground)) {
                    end.y = ground;
                    target->SetPush(m_ID, static_cast<int16_t>(skill));
                    // The local player's end point is clamped before it is stored, so the push
                    // destination already holds the corrected point.
                    if (target->IsLocalPlayer()) Services().Skills().ClampMoveTarget(&end);
                    target->SetPushDestination(end.x, end.y, end.z);
                    target->ReleaseCommand();
                    HitSendState(*this, *target, kKnockedBackState);
                } else {
                    struck = true;
                }
            } else {
                struck = true;
            }
        }
    }
    if (struck) ShowStruckFor(command, index, target);
    // This follows the reaction, and only while the struck target is still the one the local
    // player has selected; hits on other targets do not restart the attack.
    if (IsLocalPlayer() && Services().Targeting().GetSelectedTarget(this) == target->GetID())
        Services().Skills().Notice(this, EntityStateNotice::kAttackAgain, target->GetID().m_ID);
}

// The command is passed in because a projectile lands later, when the attacker's current command
// may be another one or none. A false answer means the hit was not applied, apart from the flinch
// of a suppressed one.
bool NetEntityClass2::ApplyProjectileResult(NetCommandRecord* command, int index, NetEntityClass2* target) {
    if (command == nullptr || target == nullptr || target->IsDead()) return false;
    if (index < 0 || index >= command->GetUsableTargetCount()) return false;
    const HitResult hit = command->m_Targets[index];
    if (hit.m_State == HitResult::kSuppressed) {
        if (target->CanShowStruck()) HitSendState(*this, *target, kStruckState);
        return false;
    }
    if (hit.m_HitPointsLeft > 0) {
        if (command->GetSkillId() != 0)
            ShowSkillHitFor(command, index, target);
        else
            ShowStruckFor(command, index, target);
    } else {
        // A fatal projectile sends the dying state at once, without looking at the attacker's
        // animation phase as ShowTargetDeath does.
        HitTurnToward(*target, *this);
        target->ReleaseCommand();
        HitSendState(*this, *target, kDyingState);
        HitClearPendingTarget(*target);
        HitClearAllTargets(this);
    }
    // Life and mana are stored after the reaction was chosen but before the hiding check, which
    // reads the new life.
    if (target->AcceptLifeManaSequence(hit.m_Sequence)) {
        target->SetHP(hit.m_HitPointsLeft);
        target->SetMP(hit.m_ManaLeft);
    }
    HitStartReactionSkill(*target);
    HitReflect(*this, *target, hit);
    return true;
}

// The order of the cases matters. Recall (279) ends here for any entity but moves only the local
// player, and an action command is handled before the fence and killing skills are looked at. The
// fence returns without requesting restrictions, while the killing skill goes on to them.
void NetEntityClass2::ApplySkillResult(uint16_t skillId) {
    NetCommandRecord* command = m_pCurrentCommand;
    if (skillId == 0 || command == nullptr) return;
    if (skillId == 279) {
        if (IsLocalPlayer()) HitRecall(*this);
        return;
    }
    if (command->Kind() == NetCommandRecord::kAttackResult) {
        AddSkillEffectsFromAction();
        ApplySkillRestrictions();
        return;
    }
    if (skillId == 1070 || skillId == 1089) {
        ApplyFenceSkill();
        return;
    }
    if (skillId == 1077)
        ApplyKillingSkill();
    else
        AddSkillEffectsFromSkill();
    ApplySkillRestrictions();
}

void NetEntityClass2::AddSkillEffectsFromAction() {
    NetCommandRecord* command = m_pCurrentCommand;
    if (command == nullptr) return;
    const uint16_t skill = command->GetSkillId();
    const int level = command->m_SkillLevel;
    uint32_t duration = 0;
    // The value at offset 9 is used as the duration. No record or a duration of 0 means that this
    // skill leaves no effect behind.
    if (!HitLevelValue(skill, level, 9, &duration) || duration == 0) return;
    for (int i = 0; i < command->GetUsableTargetCount(); ++i) {
        const HitResult& hit = command->m_Targets[i];
        NetEntityClass2* target = FindSceneNetEntity(hit.m_Target);
        if (target == nullptr || target->GetKind() == 65 || hit.m_Flag == 0) continue;
        // A skill that is not regular comes back from a target holding 305 or 4125: the attacker
        // receives the effect in its place, with the same level and duration.
        NetEntityClass2* receiver = (!HitRegular(skill) && HitReflects(target)) ? this : target;
        HitAddEffect(receiver, skill, level, duration, command->m_Entity.m_ID);
    }
}

void NetEntityClass2::AddSkillEffectsFromSkill() {
    NetCommandRecord* command = m_pCurrentCommand;
    if (command == nullptr) return;
    const uint16_t skill = command->m_SkillId;
    if (skill == 1102 || skill == 36882) return;
    const int level = command->m_SkillLevel;
    uint32_t base = 0;
    if (!HitLevelValue(skill, level, 9, &base)) return;
    // Slot 0 is the primary target and the extra ones follow it, so a command with two extra
    // targets visits slots 0, 1 and 2.
    const int count = 1 + command->GetUsableExtraTargetCount();
    for (int i = 0; i < count && i <= NetCommandRecord::kMaxTargets; ++i) {
        NetEntityClass2* target = FindSceneNetEntity(command->m_SkillTargets[i]);
        if (target == nullptr || target->GetKind() == 65) continue;
        uint32_t duration = base;
        if (skill == 259) {
            // Half a second for each level the caster stands above its target, at most fifteen.
            const int above = GetEffectiveLevel() - target->GetEffectiveLevel();
            // A caster three levels above its target adds 1500 milliseconds. At 30 levels the sum
            // is 15000, and from 31 on it stays there. A caster of equal or lower level adds
            // nothing.
            if (above > 0) duration += above * 500 >= 15500 ? 15000u : static_cast<uint32_t>(above * 500);
        }
        // This test uses the duration after the level bonus, so 259 with a base of 0 can still
        // leave an effect. A skill without duration only sends a notice for the target.
        if (duration == 0) {
            Services().Skills().Notice(target, EntityStateNotice::kSkillUseReplay, skill);
            continue;
        }
        NetEntityClass2* receiver = (!HitRegular(skill) && HitReflects(target)) ? this : target;
        HitAddEffect(receiver, skill, level, duration, command->m_Entity.m_ID);
        // Skill 295 binds its caster as well. If the effect was turned back, the caster already
        // has it and must not get it twice.
        if (skill == 295 && receiver != this)
            HitAddEffect(this, skill, level, duration, command->m_Entity.m_ID);
    }
}

void NetEntityClass2::ApplySkillRestrictions() {
    NetCommandRecord* command = m_pCurrentCommand;
    if (command == nullptr) return;
    const uint16_t skill = command->GetSkillId();
    if (command->Kind() == NetCommandRecord::kAttackResult) {
        for (int i = 0; i < command->GetUsableTargetCount(); ++i) {
            const HitResult& hit = command->m_Targets[i];
            NetEntityClass2* target = FindSceneNetEntity(hit.m_Target);
            if (hit.IsKilled() || target == nullptr || target->GetKind() == 65) continue;
            // This comes before the flag check, so a skill that is not regular resets the time
            // since the last hit even if it left no mark.
            if (!HitRegular(skill)) HitResetTimeSinceHit(*target);
            if (hit.m_Flag == 0) continue;
            HitRequestRestriction(target, HitRestrictionState(skill, target));
        }
        return;
    }
    NetEntityClass2* primary = FindSceneNetEntity(command->m_SkillTargets[0]);
    if (primary != nullptr && primary->GetKind() != 65) {
        // After a reflection the caster itself is the primary target, and the immunity, riding and
        // state checks below apply to it.
        if (!HitRegular(skill) && HitReflects(primary)) primary = this;
        uint32_t state = HitRestrictionState(skill, primary, true);
        const bool riding = HitRiding(primary);
        // Skill 187 holds its primary target in spite of the immunity that made the state 0 above.
        if (state == 0 && skill == 187 && HitInSet(skill, 'C')) state = riding ? 0x12000C : 0x120002;
        // These skills replace the state found so far, so they must stay below the general lookup.
        // For 1072 the lookup gives a state of set 'D', which is then overwritten.
        if (skill == 1056) state = riding ? 0x12000D : 0x120004;
        if (skill == 32830) state = 0x120012;
        if (skill == 1072) {
            state = (primary->IsPlayer() && riding) ? 0x6001D : 0x6001C;
            D3DXVECTOR3 u = primary->GetPosition() - m_Position;
            const float length = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
            D3DXVECTOR3 end = m_Position;
            // The primary target is brought to the edge of the caster. With the caster at the
            // origin, the target at x 10 and radii of 1 and 2, the end point is x 3. If both stand
            // on one spot, the caster's own position is used and the division is skipped.
            if (length > 0.0f) end = end + u * ((HitRadius(*primary) + HitRadius(*this)) / length);
            if (primary->IsLocalPlayer()) Services().Skills().ClampMoveTarget(&end);
            primary->SetPushDestination(end.x, end.y, end.z);
        }
        if (state != 0 && !primary->IsInBlockingState()) primary->SetNextState(StateID(state));
        // Skills 321, 2096 and 32789 make the local player lose its targets even without a
        // restriction. Skills 172, 187 and 567 leave the selected target in place.
        if (primary->IsLocalPlayer() && (state != 0 || skill == 321 || skill == 2096 || skill == 32789)) {
            Services().Targeting().ClearTargets(primary);
            if (skill != 172 && skill != 187 && skill != 567)
                Services().Targeting().ClearSelectedTarget(primary);
        }
    }
    // Extra targets start at slot 1, since slot 0 was handled above. They are not checked for
    // reflection, and the stricter immunity rule of HitStunImmune applies to them.
    for (int i = 1; i <= command->GetUsableExtraTargetCount(); ++i) {
        NetEntityClass2* target = FindSceneNetEntity(command->m_SkillTargets[i]);
        if (target == nullptr || target->GetKind() == 65) continue;
        HitRequestRestriction(target, HitRestrictionState(skill, target));
    }
}

// Does for one target of an action command what the two list methods do for all: it adds the
// effect and requests the restriction. A killed target, an unset flag or a missing duration ends
// it before anything changes.
void NetEntityClass2::ApplySkillRestriction(NetCommandRecord* command, int index, NetEntityClass2* target) {
    if (command == nullptr || target == nullptr || index < 0 || index >= command->GetUsableTargetCount())
        return;
    const HitResult& hit = command->m_Targets[index];
    const uint16_t skill = command->GetSkillId();
    uint32_t duration = 0;
    if (hit.IsKilled() || hit.m_Flag == 0 || !HitLevelValue(skill, command->m_SkillLevel, 9, &duration) ||
        duration == 0)
        return;
    NetEntityClass2* receiver = target;
    if (target != this && !HitRegular(skill) && HitReflects(target)) {
        receiver = this;
        // The command's primary target is rewritten to the caster, so later readers of slot 0 see
        // who received the effect.
        command->m_SkillTargets[0] = m_ID;
    }
    HitAddEffect(receiver, skill, command->m_SkillLevel, duration, command->m_Entity.m_ID);
    HitRequestRestriction(target, HitRestrictionState(skill, target));
}

void NetEntityClass2::ApplyFenceSkill() {
    NetCommandRecord* command = m_pCurrentCommand;
    if (command == nullptr) return;
    // The caster must stand in slot 0 as its own primary target; otherwise neither the effect nor
    // the fence is applied.
    if (!(command->m_SkillTargets[0] == m_ID)) {
        HalixException error(10, "Invalide Target!", "no function info", "NetEntity2", __LINE__);
        return;
    }
    uint32_t duration = 0;
    // The answer is not checked: without a level record the duration stays 0 and the effect is
    // still requested.
    HitLevelValue(command->m_SkillId, command->m_SkillLevel, 9, &duration);
    HitAddEffect(this, command->m_SkillId, command->m_SkillLevel, duration, command->m_Entity.m_ID);
    // The effect raised the caster's fence; the local player among the other targets is held in it.
    for (int i = 1; i <= command->GetUsableExtraTargetCount(); ++i) {
        NetEntityClass2* target = FindSceneNetEntity(command->m_SkillTargets[i]);
        if (target != nullptr && target->IsLocalPlayer() && !target->IsDead())
            Services().Skills().HoldInFence(*this, *target);
    }
}

void NetEntityClass2::ApplyKillingSkill() {
    NetCommandRecord* command = m_pCurrentCommand;
    if (command == nullptr) return;
    if (!(command->m_SkillTargets[0] == m_ID)) {
        HalixException error(10, "Invalide Target!", "no function info", "NetEntity2", __LINE__);
        return;
    }
    auto kill = [this](NetEntityClass2* victim) {
        Services().Skills().StartEntityEffect(victim, 1077, 14);
        // Life drops to 0 at once while the dying state arrives half a second later. The message
        // is sent only to a victim that was not dead before.
        if (!victim->IsDead()) HitSendState(*this, *victim, kDyingState, kKillDelaySeconds);
        victim->SetHP(0);
    };
    // The caster dies first by its own skill, then the living extra targets. Slot 0 is the caster,
    // so the loop starts at 1 and does not kill it twice.
    kill(this);
    for (int i = 1; i <= command->GetUsableExtraTargetCount(); ++i) {
        NetEntityClass2* target = FindSceneNetEntity(command->m_SkillTargets[i]);
        if (target != nullptr && !target->IsDead()) kill(target);
    }
}

void NetEntityClass2::EnterDeath() {
    HitClearAllTargets(this);
    const NetEntityHitHooks& hooks = GetNetEntityHitHooks();
    if (hooks.clearEffectsOnDeath) hooks.clearEffectsOnDeath(this);
    CompleteQueuedCommands();
    // Life is set to 0 after the queued commands were completed, so this is the last value written
    // here.
    SetHP(0);
    // A skill request must not fall back on a target that has died.
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    NetEntityClass2* local = graph ? FindSceneNetEntity(graph->GetLocalPlayerKey()) : nullptr;
    // This runs for the death of any entity, not just the player's: the local player forgets a
    // pending target that is the one dying.
    if (local != nullptr && local->GetBioticTarget().GetPendingTarget() == m_ID)
        local->GetBioticTarget().ClearPendingTarget();
    // When the local player itself dies, its pending target goes whatever it was, and its queued
    // skills are cancelled so that none starts after death.
    if (IsLocalPlayer()) {
        GetBioticTarget().ClearPendingTarget();
        Services().Skills().Notice(this, EntityStateNotice::kQueuedSkillsCancel, 0);
        if (auto* player = dynamic_cast<CPlayer*>(this)) player->SetDeathWaitStart(-1.0f);
    }
}
