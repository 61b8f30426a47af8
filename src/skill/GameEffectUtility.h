#pragma once
// Small helpers through which the entity layer, the read functions, the slash commands, the skill
// resets and the effect synthesizer look up game-effect entries and start or clear effects on
// entities, a few subtype rules, and the effects of the local player's fishing states.
#include <cstdint>
#include <functional>

#include "core/HalixID2.h"
#include "core/Hook.h"
#include "platform/d3d9/D3DXMath.h"
#include "skill/GameEffectTable.h"

class EntityEffectList;
class EntityObjectClass;
class NetEntityClass2;

// Lookups in the game-effect table; the entry's id is GameEffectEntry::kNone when it has none (or
// before the table exists).
void GetMonsterGameEffect(int32_t monster, int32_t subtype, GameEffectEntry* out);
void GetSkillGameEffect(int32_t skillId, int32_t subtype, GameEffectEntry* out);
void GetMonsterSkillGameEffect(int32_t monster, int32_t subtype, int32_t skillId, GameEffectEntry* out);
void GetTrapGameEffect(int32_t trap, int32_t subtype, GameEffectEntry* out);
void GetStatueGameEffect(int32_t statue, int32_t subtype, GameEffectEntry* out);
void GetNpcGameEffect(int32_t npc, int32_t subtype, GameEffectEntry* out);
void GetSkillSecondGameEffect(int32_t skillId, int32_t subtype, GameEffectEntry* out);

// The entry on the entity (kind 0); -1 when the entity has no actor or nothing started.
int32_t PlayEntityGameEffect(GameEffectEntry entry, EntityObjectClass* entity, EntityEffectList* list);
// A kind-49 entity's opening effect (ETC 2, 69) on its own list; -1 for other kinds or no entry.
int32_t PlayKind49EntityEffect(EntityObjectClass* entity);
// Deletes every effect of the entity's list (players found by serial); always -1.
int32_t ClearEntityEffectsById(const HalixID2& id);
void ClearLocalPlayerEffects();
// Arms the entity's attack shake from the zero point.
void ArmAttackShake(EntityObjectClass* entity);

// The game-effect subtype of an attack type (its low 8 bits); other values come back as they are.
int32_t AttackTypeToEffectSubtype(int32_t attackType);
// The ITEM subtype of a basic ranged attack; with transformed set, the transformed player's own
// subtype while its skill 16388 is active. 0 when none.
int32_t ArrowSkillEffectSubtype(int32_t skillId, const EntityObjectClass* entity, bool transformed);
bool IsSpecialHitSkill(int32_t skillId);

// The local player's fishing: the effect of the state it entered, at the fishing spot, and the stop
// of those effects. Nothing without a fishing manager.
void StartFishingStateEffect(NetEntityClass2* entity);
void StopFishingStateEffects(NetEntityClass2* entity);
// Whether fishing effects started since the last full stop (one flag for the process).
bool IsFishingEffectOn();
void ResetFishingEffectFlag();

struct GameEffectUtilityHooks {
    // The position the local player's fishing manager holds; false while it has none.
    Hook<std::function<bool(const NetEntityClass2* player, D3DXVECTOR3* spot)>> fishingSpot{
        "GameEffectUtilityHooks.fishingSpot"};
    // Refreshes a player's fishing-zone flag and answers it; skill effects of other players who fish
    // are not shown.
    Hook<std::function<bool(NetEntityClass2* player)>> inFishingZone{"GameEffectUtilityHooks.inFishingZone"};
};
GameEffectUtilityHooks& GetGameEffectUtilityHooks();
// Makes the hooks at start-up, so that the wiring check sees them from the start.
void InstallGameEffectUtilityHooks();
