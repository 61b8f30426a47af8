#pragma once
// Services of the layers above the entities that showing hits asks: the projectile controller, the
// hit effects and swing sounds, skill names, texts and the chat line. The layer that owns each installs
// its entries; an unset entry plays nothing, and a missing projectile controller serves no command.
#include <cstdint>
#include <functional>
#include <string>

#include "core/HalixID2.h"

class NetEntityClass2;
struct NetCommandRecord;

struct ProjectileHandOffHooks {
    // Projectile controller: whether it can serve the command, launch and poll result codes, and the
    // removal of an entity's projectiles.
    std::function<bool(NetEntityClass2&, NetCommandRecord&)> canServe;
    std::function<int(NetEntityClass2&, NetCommandRecord&)> launch;
    std::function<int(NetEntityClass2&, NetCommandRecord&)> poll;
    std::function<void(const HalixID2&)> removeEntityProjectiles;
    std::function<void(const char*)> debugOutput;

    // Effects: the skill's hit effect on a target (false when the skill has none), the command's hit
    // effect for a target index, the command's swing sound and the skill's area effect on the attacker.
    std::function<bool(NetEntityClass2& target, uint16_t skillId)> playSkillHitEffect;
    std::function<void(NetCommandRecord&, int index, NetEntityClass2& target)> playCommandHitEffect;
    std::function<void(NetEntityClass2& attacker, NetCommandRecord&)> playSwingSound;
    std::function<void(NetEntityClass2& attacker, uint16_t skillId)> playSkillAreaEffect;

    // The local player was hit: its time-since-hit counter starts again.
    std::function<void(NetEntityClass2&)> resetTimeSinceHit;

    // Texts: the skill's name, a numbered text and a chat system line of a kind.
    std::function<std::string(uint16_t skillId)> skillName;
    std::function<std::string(int32_t textId)> text;
    std::function<void(const std::string& line, int kind)> addSystemMessage;
};

ProjectileHandOffHooks& GetProjectileHandOffHooks();
