/*
 * Finds game-effect entries and starts or clears effects on entities. Nearly every lookup runs
 * through one helper that marks the entry empty before it asks the process-wide table, so callers
 * test IsValid and need no check for the table itself. A valid entry then goes to the start or
 * stop functions together with the effect list that holds the running effect. The fishing
 * functions act on the state the local player is in at the time of the call, and share one flag
 * that tells the stand state whether there is anything to stop.
 */
#include "skill/GameEffectUtility.h"

#include "effect/EntityEffectList.h"
#include "entity/CBiotic.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityStateHooks.h"
#include "skill/CSkillSlotManager.h"
#include "skill/GameEffectStart.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr uint32_t kOpeningBoxKind = 49;
constexpr uint32_t kUtilityPlayerKind = 3;
constexpr int32_t kBoxOpeningId = 2;
constexpr int32_t kBoxOpeningSubtype = 69;
constexpr int32_t kFishingEffectId = 11;
constexpr int32_t kFishingSpotOwner = 3;
constexpr uint32_t kArrowTwinSwordSkill = 16388;

constexpr uint32_t kFishingStandState = 0x60006;
constexpr uint32_t kFishingCastState = 0x12000E;
constexpr uint32_t kFishingReelState = 0x12000F;
constexpr uint32_t kFishingWaitState = 0x120010;
constexpr uint32_t kFishingCatchState = 0x120011;

bool g_bFishingEffectOn = false;

using EntryGetter = void (GameEffectTable::*)(int32_t, int32_t, GameEffectEntry*) const;

// The member pointer lets one body serve all getters that take an owner and a subtype. Only the id
// is reset here, so when it stays kNone the other fields of a reused entry may still hold earlier
// values; test IsValid before reading them.
void LookupEntry(EntryGetter getter, int32_t owner, int32_t subtype, GameEffectEntry* out) {
    if (!out) return;
    out->m_EffectId = GameEffectEntry::kNone;
    if (const GameEffectTable* table = GameEffectTable::GetInstance()) (table->*getter)(owner, subtype, out);
}

GameEffectEntry UtilityEtcEntry(int32_t id, int32_t subtype) {
    GameEffectEntry entry;
    LookupEntry(&GameEffectTable::GetEtcEffect, id, subtype, &entry);
    return entry;
}

// The local player while it fishes, with its effect list; null otherwise.
NetEntityClass2* FishingLocalPlayer(NetEntityClass2* entity) {
    if (!entity || !entity->IsLocalPlayer() || !entity->GetEffectList()) return nullptr;
    // The hook is tested before it is called: while it is not set, nobody counts as fishing and
    // both fishing functions do nothing.
    const auto& has = GetNetEntityStateHooks().hasFishingManager;
    return has && has(entity) ? entity : nullptr;
}

void StopFishingEffectSubtype(EntityEffectList* list, int32_t subtype) {
    const GameEffectEntry entry = UtilityEtcEntry(kFishingEffectId, subtype);
    // A stop names the effect by its template id in the upper 16 bits: id 300 gives 300 << 16 =
    // 0x12C0000. The test comes first because kNone shifted the same way would give 0xFFFF0000, a
    // key that looks usable.
    if (entry.IsValid()) StopGameEffect(list, static_cast<int32_t>(entry.m_EffectId << 16), true);
}

}  // namespace

// The static is made on the first call, so the hooks can be reached safely during start-up in
// whatever order the callers run.
GameEffectUtilityHooks& GetGameEffectUtilityHooks() {
    static GameEffectUtilityHooks hooks;
    return hooks;
}

void InstallGameEffectUtilityHooks() {
    GetGameEffectUtilityHooks();
}

void GetMonsterGameEffect(int32_t monster, int32_t subtype, GameEffectEntry* out) {
    LookupEntry(&GameEffectTable::GetMonsterEffect, monster, subtype, out);
}
void GetSkillGameEffect(int32_t skillId, int32_t subtype, GameEffectEntry* out) {
    LookupEntry(&GameEffectTable::GetSkillEffect, skillId, subtype, out);
}
void GetMonsterSkillGameEffect(int32_t monster, int32_t subtype, int32_t skillId, GameEffectEntry* out) {
    // Repeats the steps of LookupEntry because the extra skill id does not fit the EntryGetter
    // signature.
    if (!out) return;
    out->m_EffectId = GameEffectEntry::kNone;
    if (const GameEffectTable* table = GameEffectTable::GetInstance())
        table->GetMonsterSkillEffect(monster, subtype, skillId, out);
}
void GetTrapGameEffect(int32_t trap, int32_t subtype, GameEffectEntry* out) {
    LookupEntry(&GameEffectTable::GetTrapEffect, trap, subtype, out);
}
void GetStatueGameEffect(int32_t statue, int32_t subtype, GameEffectEntry* out) {
    LookupEntry(&GameEffectTable::GetStatueEffect, statue, subtype, out);
}
void GetNpcGameEffect(int32_t npc, int32_t subtype, GameEffectEntry* out) {
    LookupEntry(&GameEffectTable::GetNpcEffect, npc, subtype, out);
}
void GetSkillSecondGameEffect(int32_t skillId, int32_t subtype, GameEffectEntry* out) {
    LookupEntry(&GameEffectTable::GetSkillSecondEffect, skillId, subtype, out);
}

int32_t PlayEntityGameEffect(GameEffectEntry entry, EntityObjectClass* entity, EntityEffectList* list) {
    // Only the entity and its actor are tested here; Start in the skill services tests the list
    // and the entry before it calls.
    if (!entity || !entity->GetActor()) return -1;
    return CreateEntityGameEffect(entity, 0, entry, list);
}

int32_t PlayKind49EntityEffect(EntityObjectClass* entity) {
    if (!entity || entity->GetKind() != kOpeningBoxKind) return -1;
    const GameEffectEntry entry = UtilityEtcEntry(kBoxOpeningId, kBoxOpeningSubtype);
    if (!entry.IsValid()) return -1;
    return CreateEntityGameEffect(entity, 0, entry, entity->GetEffectList());
}

int32_t ClearEntityEffectsById(const HalixID2& id) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    if (!graph) return -1;
    SceneGraphEntity* found = SceneGraphEntity::KindOf(id) == kUtilityPlayerKind
                                  ? graph->FindPlayerById(id.m_ID)
                                  : graph->FindEntity(id);
    // The cast gives null both for an id that was not found and for an entity of another class, so
    // neither reaches DeleteAll.
    auto* entity = dynamic_cast<EntityObjectClass*>(found);
    if (EntityEffectList* list = entity ? entity->GetEffectList() : nullptr) list->DeleteAll();
    return -1;
}

void ClearLocalPlayerEffects() {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    auto* player = graph ? dynamic_cast<EntityObjectClass*>(graph->GetLocalPlayer()) : nullptr;
    if (EntityEffectList* list = player ? player->GetEffectList() : nullptr) list->DeleteAll();
}

void ArmAttackShake(EntityObjectClass* entity) {
    if (!entity) return;
    entity->SetAttackShakePending(true);
    entity->SetAttackPoint(D3DXVECTOR3(0.0f, 0.0f, 0.0f));
}

// The low byte picks the case, but the default returns the whole value: 0x102 gives 13, while
// 0x105 comes back as 0x105 and not as 5.
int32_t AttackTypeToEffectSubtype(int32_t attackType) {
    switch (attackType & 0xFF) {
        case 1:
            return 17;
        case 2:
        case 3:
            return 13;
        case 4:
            return 12;
        case 6:
            return 14;
        case 7:
            return 16;
        case 8:
            return 15;
        default:
            return attackType;
    }
}

int32_t ArrowSkillEffectSubtype(int32_t skillId, const EntityObjectClass* entity, bool transformed) {
    if (transformed && entity) {
        const uint32_t type = entity->GetID().m_Type;
        const auto* biotic = dynamic_cast<const CBiotic*>(entity);
        const CSkillSlotManager* skills = biotic ? biotic->GetSkillSlotManager() : nullptr;
        // The type word must hold 3 in its upper half and have bit 0x8000 set, as 0x00038001 does.
        // If one of the conditions fails, control falls through to the ordinary table below.
        if ((type >> 16) == kUtilityPlayerKind && (type & 0x8000) && skills &&
            skills->IsSkillActive(kArrowTwinSwordSkill)) {
            // This switch returns for every skill, so the second table is not consulted: 19073
            // gives 29 here and 28 below, and 19076 gives 0 here and 34 below.
            switch (skillId) {
                case 19073:
                    return 29;
                case 19074:
                    return 31;
                case 19075:
                    return 33;
                default:
                    return 0;
            }
        }
    }
    switch (skillId) {
        case 19073:
            return 28;
        case 19074:
            return 30;
        case 19075:
            return 32;
        case 19076:
            return 34;
        default:
            return 0;
    }
}

bool IsSpecialHitSkill(int32_t skillId) {
    return skillId == 0x801E || skillId == 0x8020;
}

void StartFishingStateEffect(NetEntityClass2* entity) {
    NetEntityClass2* player = FishingLocalPlayer(entity);
    if (!player) return;
    int32_t subtype = 0;
    switch (player->GetState().m_Value) {
        case kFishingCastState:
            subtype = 91;
            break;
        case kFishingReelState:
            subtype = 88;
            break;
        case kFishingWaitState:
            subtype = 87;
            break;
        case kFishingCatchState:
            subtype = 89;
            break;
        default:
            return;
    }
    const GameEffectEntry entry = UtilityEtcEntry(kFishingEffectId, subtype);
    if (!entry.IsValid()) return;
    D3DXVECTOR3 spot(0.0f, 0.0f, 0.0f);
    const auto& where = GetGameEffectUtilityHooks().fishingSpot;
    // Until the hook is set and knows a spot nothing starts, and the flag keeps its value.
    if (!where || !where(player, &spot)) return;
    // The effect stands at the spot but is kept in the player's list, which is the list
    // StopFishingStateEffects works on.
    CreatePositionGameEffect(spot.x, spot.y, spot.z, kFishingSpotOwner, entry, player->GetEffectList());
    g_bFishingEffectOn = true;
}

void StopFishingStateEffects(NetEntityClass2* entity) {
    NetEntityClass2* player = FishingLocalPlayer(entity);
    if (!player) return;
    EntityEffectList* list = player->GetEffectList();
    // Each case stops only effects of earlier states, never the one StartFishingStateEffect starts
    // for the same state: reel stops 87 and starts 88. The start and the stop may therefore run in
    // either order for one state change.
    switch (player->GetState().m_Value) {
        case kFishingStandState:
            // The flag spares a standing player five table lookups and stops when no fishing
            // effect was started.
            if (!g_bFishingEffectOn) return;
            // Covers 87 to 91 whole, so the clean-up does not depend on which states the player
            // went through.
            for (int32_t subtype : {87, 88, 89, 90, 91}) StopFishingEffectSubtype(list, subtype);
            g_bFishingEffectOn = false;
            return;
        case kFishingReelState:
            StopFishingEffectSubtype(list, 87);
            return;
        case kFishingCatchState:
            StopFishingEffectSubtype(list, 88);
            StopFishingEffectSubtype(list, 91);
            return;
        default:
            return;
    }
}

bool IsFishingEffectOn() {
    return g_bFishingEffectOn;
}

// Changes the flag alone. Running effects go on, and the stand state skips its stop until another
// start sets the flag.
void ResetFishingEffectFlag() {
    g_bFishingEffectOn = false;
}
