#pragma once
// What the attack-hit presentation asks of the libraries above the skills, and the entity layer's hit,
// skill-target and attack-shake hooks that the effect synthesizer serves.
#include <functional>
#include <vector>

#include "core/HalixID2.h"
#include "core/Hook.h"

struct AttackHitHooks {
    // The member keys of the local player's party (the null key for an empty place); empty without one.
    Hook<std::function<std::vector<HalixID2>()>> partyMemberKeys{"AttackHitHooks.partyMemberKeys"};
};
AttackHitHooks& GetAttackHitHooks();

// The command's hit effect (with the attacker's critical-hit voice), the skill's hit effect on a target,
// the skill's effect on the command's skill targets, and the melee attack's shake.
void InstallAttackHitHooks();
