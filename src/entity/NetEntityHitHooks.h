#pragma once
// What the hit results ask of the skill tables and the entities' skill state. The skill library
// installs them (InstallHitResultHooks); an unset entry answers "no record, nothing held".
#include <cstdint>
#include <functional>

#include "core/Hook.h"

class NetEntityClass2;
struct D3DXVECTOR3;

struct NetEntityHitHooks {
    // The 32-bit value at a byte offset of a skill's level record; false without the record.
    Hook<std::function<bool(uint32_t skill, int level, int offset, uint32_t* value)>> levelValue{
        "NetEntityHitHooks.levelValue"};
    // Membership of the stun set ('B') and the hold set ('C').
    Hook<std::function<bool(uint32_t skill, char set)>> isSkillInSet{"NetEntityHitHooks.isSkillInSet"};
    // Kinds other than 8, 48 and 80 (and the offensive ones of 16 and 144).
    Hook<std::function<bool(uint32_t skill)>> isRegularSkill{"NetEntityHitHooks.isRegularSkill"};
    // Starts the effect unless the receiver's skill state already runs it.
    Hook<std::function<void(NetEntityClass2* receiver, uint32_t skill, int level, uint32_t durationMs,
                            uint32_t casterSerial)>>
        addSkillEffect{"NetEntityHitHooks.addSkillEffect"};
    // The ground point the entity's skill state keeps for a skill (the recall point of 279); false
    // when it keeps none.
    Hook<std::function<bool(const NetEntityClass2* entity, uint32_t skill, D3DXVECTOR3* point)>>
        groundTargetPoint{"NetEntityHitHooks.groundTargetPoint"};
    // A hit the target turned back: when the target's skill state allows it, the record of its
    // reflecting effect (skill, level, the target's serial) goes to the attacker's skill state.
    Hook<std::function<void(NetEntityClass2* attacker, NetEntityClass2* target)>> reflectHit{
        "NetEntityHitHooks.reflectHit"};
    // The effects that end with their holder's death.
    Hook<std::function<void(NetEntityClass2* entity)>> clearEffectsOnDeath{
        "NetEntityHitHooks.clearEffectsOnDeath"};
};

NetEntityHitHooks& GetNetEntityHitHooks();
