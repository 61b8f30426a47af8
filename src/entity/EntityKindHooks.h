#pragma once
// What the player, monster and NPC classes ask of the layers above the entities (game options, HUD,
// quests, shops). The shell and those libraries install the entries at start-up; an unset entry
// answers "no" / does nothing. Picking, effects and the skill tables are services of the hub.
#include <cstdint>
#include <functional>
#include <string>

#include "core/HalixID2.h"
#include "core/Hook.h"

class CNpc;
class CNpcShopPages;
class EntityObjectClass;
class EntityScript;

struct EntityKindHooks {
    // Game options.
    Hook<std::function<bool()>> showAllMonsterInfo{"EntityKindHooks.showAllMonsterInfo"};
    // The main interface's name-display flag.
    Hook<std::function<bool()>> nameDisplayFlag{"EntityKindHooks.nameDisplayFlag"};
    // Window 78 draws the entity's info sprite.
    Hook<std::function<void(EntityObjectClass*)>> drawInfoSprite{"EntityKindHooks.drawInfoSprite"};
    // Quests: open the index-th quest of an NPC type; evaluate an NPC's mark (answers SetQuestMark).
    Hook<std::function<void(uint32_t typeWord, int32_t index)>> openQuest{"EntityKindHooks.openQuest"};
    Hook<std::function<void(uint32_t typeWord, CNpc*)>> evaluateQuestMark{
        "EntityKindHooks.evaluateQuestMark"};
    // The local player's effective level changed: the quests recommended for it are looked up again.
    Hook<std::function<void()>> refreshRecommendedQuests{"EntityKindHooks.refreshRecommendedQuests"};
    // NPC shops: built from the NPC's script and filled with the shop value; freed by destroyShop.
    Hook<std::function<CNpcShopPages*(const EntityScript* script, int32_t shopValue)>> createShop{
        "EntityKindHooks.createShop"};
    Hook<std::function<void(CNpcShopPages*)>> destroyShop{"EntityKindHooks.destroyShop"};
    // An ambient sound object's frame (kind 17): its hour window, range and sound.
    Hook<std::function<void(EntityObjectClass*)>> updateAmbientObject{"EntityKindHooks.updateAmbientObject"};
    // Effect objects (kind 12): their frame (range, hour window, effects), their drawing, and the effect
    // their script names, started on activation (the running number, or -1).
    Hook<std::function<void(EntityObjectClass*)>> updateEffectObject{"EntityKindHooks.updateEffectObject"};
    Hook<std::function<void(EntityObjectClass*)>> renderEffectObject{"EntityKindHooks.renderEffectObject"};
    Hook<std::function<int32_t(EntityObjectClass*)>> startEffectObjectEffect{
        "EntityKindHooks.startEffectObjectEffect"};
    // A developer line on the screen (font, x, y), queued for the frame's text pass.
    Hook<std::function<void(int font, int x, int y, const std::string& text)>> debugText{
        "EntityKindHooks.debugText"};
    // An area trigger's frame (kind 30): tests the local player against its volume.
    Hook<std::function<void(EntityObjectClass*)>> updateAreaTrigger{"EntityKindHooks.updateAreaTrigger"};
    // The texture shift a static object's model gets from the ETC effect table, once per life.
    Hook<std::function<void(EntityObjectClass*)>> createExtraEffect{"EntityKindHooks.createExtraEffect"};
    // A trap type's entry of the TRAP effect table, started on the trap (false when there is none).
    Hook<std::function<bool(EntityObjectClass*, int32_t trapType, int32_t subtype)>> startTrapEffect{
        "EntityKindHooks.startTrapEffect"};
    // The model a siege building type shows at a status (its building tree's entry; empty: none).
    Hook<std::function<std::string(uint32_t typeWord, uint32_t status)>> siegeStatusModel{
        "EntityKindHooks.siegeStatusModel"};
};

EntityKindHooks& GetEntityKindHooks();
// The 16-bit movement speed of an entity script (monster-like templates), 0 without one.
int16_t GetTemplateMoveSpeed(const EntityScript* script);
