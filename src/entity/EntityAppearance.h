#pragma once
// Turns the appearance messages and the entity records of the network layer into entities of the
// scene graph: names from the templates, duplicate and type checks, grounding, creation through
// SceneGraphClass::AddNetEntity, and what each message sets on the new entity afterwards.
// Skill slots, skill effects and game effects come from the skill services of the service hub. Guild
// relations, party members, PK states, item names, message boxes and windows belong to layers above
// the entities; they arrive through EntityAppearanceServices, and an entry nobody installed is
// skipped. A relocated entity's queued commands are applied through the command manager directly.
#include <cstdint>
#include <functional>
#include <string>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "entity/EntityAppearanceMessages.h"

class CPlayer;
class EntityObjectClass;
class NetEntityClass2;

struct EntityAppearanceServices {
    Hook<std::function<void(NetEntityClass2*)>> showGuildRelationMark{
        "EntityAppearanceServices.showGuildRelationMark"};
    Hook<std::function<bool(uint32_t guildId)>> isAlliedWithMyGuild{
        "EntityAppearanceServices.isAlliedWithMyGuild"};
    // A player of the local party appeared: its member entry's values 1-4 become 0, value 5 the level.
    Hook<std::function<void(const HalixID2& key, uint8_t level)>> partyMemberAppeared{
        "EntityAppearanceServices.partyMemberAppeared"};
    Hook<std::function<void(NetEntityClass2*, uint32_t points, uint8_t state, uint32_t seconds)>> setPkState{
        "EntityAppearanceServices.setPkState"};
    Hook<std::function<void(NetEntityClass2*, uint32_t seconds)>> setPkStateTime{
        "EntityAppearanceServices.setPkStateTime"};
    // The item template's name; empty when unknown.
    Hook<std::function<std::string(uint32_t itemType)>> itemName{"EntityAppearanceServices.itemName"};
    // Relocation of the local player: message boxes 21 and 22 first, windows 82 and 83 once the new area
    // is loaded.
    Hook<std::function<void()>> closeRelocationBoxes{"EntityAppearanceServices.closeRelocationBoxes"};
    Hook<std::function<void()>> closeRelocationWindows{"EntityAppearanceServices.closeRelocationWindows"};
    // The status window's six primary values of a stat update.
    Hook<std::function<void(const int16_t (&stats)[6])>> showStatusStats{
        "EntityAppearanceServices.showStatusStats"};
    // A stat update arrived: the status page's stat raise is answered.
    Hook<std::function<void()>> statRaiseAnswered{"EntityAppearanceServices.statRaiseAnswered"};
    // The local player reached a level: the status page's level lines and base stats.
    Hook<std::function<void(uint8_t level)>> statusLevelUp{"EntityAppearanceServices.statusLevelUp"};
};

EntityAppearanceServices& GetEntityAppearanceServices();

// Whether a style value and index from the server apply: the value is 1-254 and the style table knows the
// pair for the type word.
bool IsStylePairAccepted(uint32_t typeWord, uint32_t key, uint32_t row);
// A player's look values of a server record (styles, grade, options): the factory gives them before
// the set-up, so that a model built at once is dressed with them.
void ApplyPlayerLookRecord(CPlayer* player, const EntityCreateInfo& record);
// The local character's look values and style colour, before its set-up likewise.
void ApplyCharacterLook(CPlayer* player, const EntityCreateInfo& record);
// The creation path's part of a server record after the set-up: life and mana, level, NPC and trap
// values.
void ApplyServerRecord(EntityObjectClass* entity, const EntityCreateInfo& record);

// Message handlers, as the appearance readers run them.
void AppearEntity(EntityAppearance& appearance);
void AppearGroundItem(const GroundItemAppearance& item);
// Money is named with text 205, an item with its template's name.
std::string GroundItemName(const GroundItemAppearance& item);
// A server movement: finds the entity (not the local player, not dead) and grounds
// the position.
void ApplyEntityMoveInfo(const EntityMoveInfo& info);
// The rest of it for a found entity and a grounded position; the movement messages reach it through
// ApplyEntityMove and the entity link, which find and ground first.
void MoveNetEntity(NetEntityClass2& entity, const EntityMoveInfo& info, const D3DXVECTOR3& grounded);
void ApplyEntityRelocate(const EntityRelocateInfo& info);
void ApplyEntityStatUpdate(const HalixID2& key, uint16_t value, const uint8_t* statBlock);
