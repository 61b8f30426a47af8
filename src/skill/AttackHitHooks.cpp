/*
 * Fills the entity layer's projectile hand-off hooks with calls into the effect synthesizer. A
 * command's hits, a single skill impact, a skill's target effects and the attack shake each have
 * their own hook, and the shake is armed at the swing and played on updates.
 */
#include "skill/AttackHitHooks.h"

#include "entity/NetCommandRecord.h"
#include "entity/NetEntityClass2.h"
#include "entity/ProjectileHandOff.h"
#include "skill/EffectSynthesizer.h"
#include "skill/GameEffectUtility.h"

AttackHitHooks& GetAttackHitHooks() {
    static AttackHitHooks hooks;
    return hooks;
}

void InstallAttackHitHooks() {
    GetAttackHitHooks();
    ProjectileHandOffHooks& hooks = GetProjectileHandOffHooks();
    hooks.playCommandHitEffect = [](NetCommandRecord& command, int index, NetEntityClass2& target) {
        EffectSynthesizer::PresentAttackHit(command, target.GetEffectList(), index);
        // The voice follows the command's first target: once per command, not once per target.
        if (index == 0) EffectSynthesizer::PlayCriticalHitVoice(command);
    };
    hooks.playSkillHitEffect = [](NetEntityClass2& attacker, NetEntityClass2& target, uint16_t skillId) {
        // Only a result of exactly 1 is reported to the caller as true.
        return EffectSynthesizer::PresentSkillImpact(skillId, &attacker, &target) == 1;
    };
    // The effects go into the attacker's list, whereas the command hit effect above uses the
    // target's.
    hooks.playSkillAreaEffect = [](NetEntityClass2& attacker, NetCommandRecord& command) {
        EffectSynthesizer::PresentSkillTargets(command, attacker.GetEffectList());
    };
    hooks.startAttackSwing = [](NetEntityClass2& attacker) { ArmAttackShake(&attacker); };
    hooks.updateAttackEffects = [](NetEntityClass2& attacker) {
        EffectSynthesizer::PlayAttackShake(&attacker);
    };
}
