#pragma once
// What the player, monster and NPC classes ask of the layers above the entities (game frame and
// options, HUD, effects, quests, shops, skill tables). The shell and those libraries install the
// entries at start-up; an unset entry answers "no" / does nothing.
#include <cstdint>
#include <functional>

#include "core/HalixID2.h"
#include "core/Hook.h"

class CNpc;
class CNpcShopPages;
class EntityObjectClass;
class EntityScript;

struct EntityKindHooks {
    // Game options and the game frame.
    Hook<std::function<bool()>> showAllMonsterInfo{"EntityKindHooks.showAllMonsterInfo"};
    Hook<std::function<HalixID2()>> pickedEntity{"EntityKindHooks.pickedEntity"};
    Hook<std::function<HalixID2()>> selectedEntity{"EntityKindHooks.selectedEntity"};
    // The main interface's name-display flag.
    Hook<std::function<bool()>> nameDisplayFlag{"EntityKindHooks.nameDisplayFlag"};
    // Window 78 draws the entity's info sprite.
    Hook<std::function<void(EntityObjectClass*)>> drawInfoSprite{"EntityKindHooks.drawInfoSprite"};
    // Effects: stop every effect of the entity; a game effect of a table (false when missing);
    // a named effect into the entity's effect list.
    Hook<std::function<void(EntityObjectClass*)>> stopAllEffects{"EntityKindHooks.stopAllEffects"};
    Hook<std::function<bool(EntityObjectClass*, int32_t code, int32_t subtype)>> playNpcEffect{
        "EntityKindHooks.playNpcEffect"};
    Hook<std::function<void(EntityObjectClass*, const char* name)>> startNamedEffect{
        "EntityKindHooks.startNamedEffect"};
    // Quests: open the index-th quest of an NPC type; evaluate an NPC's mark (answers SetQuestMark).
    Hook<std::function<void(uint32_t typeWord, int32_t index)>> openQuest{"EntityKindHooks.openQuest"};
    Hook<std::function<void(uint32_t typeWord, CNpc*)>> evaluateQuestMark{
        "EntityKindHooks.evaluateQuestMark"};
    // NPC shops: built from the NPC's script and filled with the shop value; freed by destroyShop.
    Hook<std::function<CNpcShopPages*(const EntityScript* script, int32_t shopValue)>> createShop{
        "EntityKindHooks.createShop"};
    Hook<std::function<void(CNpcShopPages*)>> destroyShop{"EntityKindHooks.destroyShop"};
    // The skill animation tables: a monster's skill animation, -1 when none.
    Hook<std::function<int32_t(uint32_t typeWord, int32_t skillId, int32_t step)>> monsterSkillAnimation{
        "EntityKindHooks.monsterSkillAnimation"};
};

EntityKindHooks& GetEntityKindHooks();
// The 16-bit movement speed of an entity script (monster-like templates), 0 without one.
int16_t GetTemplateMoveSpeed(const EntityScript* script);
