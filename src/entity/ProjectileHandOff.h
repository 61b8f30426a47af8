#pragma once
// Services of the layers above the entities that showing hits asks: the projectile controller, the
// hit effects and swing sounds, skill names, texts and the chat line. The layer that owns each installs
// its entries; an unset entry plays nothing, and a missing projectile controller serves no command.
#include <cstdint>
#include <functional>
#include <string>

#include "core/HalixID2.h"
#include "core/Hook.h"

class NetEntityClass2;
struct NetCommandRecord;

struct ProjectileHandOffHooks {
    // Projectile controller: whether it can serve the command, launch and poll result codes, and the
    // removal of an entity's projectiles.
    Hook<std::function<bool(NetEntityClass2&, NetCommandRecord&)>> canServe{
        "ProjectileHandOffHooks.canServe"};
    Hook<std::function<int(NetEntityClass2&, NetCommandRecord&)>> launch{"ProjectileHandOffHooks.launch"};
    Hook<std::function<int(NetEntityClass2&, NetCommandRecord&)>> poll{"ProjectileHandOffHooks.poll"};
    Hook<std::function<void(const HalixID2&)>> removeEntityProjectiles{
        "ProjectileHandOffHooks.removeEntityProjectiles"};
    Hook<std::function<void(const char*)>> debugOutput{"ProjectileHandOffHooks.debugOutput"};

    // Effects: the skill's hit effect on a target (false when the skill has none), the command's hit
    // effect for a target index, the command's swing sound and the skill's effect on the command's skill
    // targets.
    Hook<std::function<bool(NetEntityClass2& attacker, NetEntityClass2& target, uint16_t skillId)>>
        playSkillHitEffect{"ProjectileHandOffHooks.playSkillHitEffect"};
    Hook<std::function<void(NetCommandRecord&, int index, NetEntityClass2& target)>> playCommandHitEffect{
        "ProjectileHandOffHooks.playCommandHitEffect"};
    Hook<std::function<void(NetEntityClass2& attacker, NetCommandRecord&)>> playSkillAreaEffect{
        "ProjectileHandOffHooks.playSkillAreaEffect"};
    // A melee attack begins, and its frame: the attack shake of the monsters that have one.
    Hook<std::function<void(NetEntityClass2& attacker)>> startAttackSwing{
        "ProjectileHandOffHooks.startAttackSwing"};
    Hook<std::function<void(NetEntityClass2& attacker)>> updateAttackEffects{
        "ProjectileHandOffHooks.updateAttackEffects"};

    // The local player was hit: its time-since-hit counter starts again.
    Hook<std::function<void(NetEntityClass2&)>> resetTimeSinceHit{"ProjectileHandOffHooks.resetTimeSinceHit"};

    // Texts: the skill's name, a numbered text and a chat system line of a kind.
    Hook<std::function<std::string(uint16_t skillId)>> skillName{"ProjectileHandOffHooks.skillName"};
    Hook<std::function<std::string(int32_t textId)>> text{"ProjectileHandOffHooks.text"};
    Hook<std::function<void(const std::string& line, int kind)>> addSystemMessage{
        "ProjectileHandOffHooks.addSystemMessage"};
};

ProjectileHandOffHooks& GetProjectileHandOffHooks();
