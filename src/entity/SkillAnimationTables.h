#pragma once
// Which animation shows a skill: a player's casting and firing animations by skill id and race (some
// by weapon or transformation), a monster's by skill type. -1 means no animation; a player skill id
// the race's table does not know is reported.
#include <cstdint>
#include <functional>

#include "core/Hook.h"

class EntityObjectClass;
class NetEntityClass2;

struct SkillAnimationHooks {
    // Attribute 0 of the item in equipment slot 5 of the player's inventory 0; -1 without an item.
    Hook<std::function<int32_t(const NetEntityClass2* player)>> weaponAttribute{
        "SkillAnimationHooks.weaponAttribute"};
};

SkillAnimationHooks& GetSkillAnimationHooks();

// "HUMAN", "ELF", ... by the first race bit set, "unknown" outside the player type words.
const char* GetSkillRaceName(uint32_t typeWord);
// A player with the transformation bit whose skill state holds one of the transformation effects.
bool IsTransformedDekan(const NetEntityClass2* player);

int32_t GetSkillCastAnimation(int32_t skillId, const NetEntityClass2* player);
int32_t GetSkillFireAnimation(int32_t skillId, const NetEntityClass2* player);
int32_t GetMonsterSkillAnimation(int32_t skillId, int32_t skillType, const EntityObjectClass* entity);
