// A player's run speed with what its equipment, its vehicle and its item pet add. The first rule
// multiplies the speed it is given; the second adds shares of the run speed.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "entity/CPlayer.h"
#include "entity/ItemPetEntity.h"
#include "entity/NetEntityClass2.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSocketInfo.h"
#include "item/SkillTables.h"
#include "skill/CSkillSlotManager.h"
#include "skill/ClientSkillServices.h"
#include "tables/CItemScript.h"

namespace {

// In this state the first rule leaves out the weapon and the pet; the vehicle still counts.
constexpr uint32_t kWalkModeState = 0x60007;
constexpr int kWeaponSlot = 5;
constexpr int kLastSpeedEquipSlot = 12;
constexpr int32_t kSpeedOption = 11;
constexpr int32_t kVehicleSpeedAttr = 33;
constexpr int32_t kVehicleState = 2;
constexpr uint32_t kHasteEffect = 36884;
constexpr uint32_t kMountSprintEffect = 1069;
constexpr uint32_t kNoPetSpeedEffect = 4131;

float Percent(int32_t p) {
    return static_cast<float>(p) / 100.0f;
}

// The item's own speed option while it has no sockets, then the speed of each socketed item.
std::vector<int32_t> ItemSpeedPercents(const HalixItem* item) {
    std::vector<int32_t> percents;
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    // Without a catalogue the count is 0, so the item's own option is used and the catalogue is
    // not touched below.
    const int32_t sockets = catalogue ? catalogue->GetSocketCount(item) : 0;
    if (sockets <= 0) {
        percents.push_back(item->GetOption(kSpeedOption));
        return percents;
    }
    const ItemSocketInfo* info = catalogue->FindSocketInfo(item);
    // An item with sockets but no socket record adds nothing; its own option is not used instead.
    if (!info) return percents;
    for (const ItemSocketEntry& entry : info->entries) {
        const CItemScript* held =
            entry.itemType > 0 ? catalogue->FindScript(static_cast<uint32_t>(entry.itemType)) : nullptr;
        if (held) percents.push_back(held->GetOption(kSpeedOption));
    }
    return percents;
}

// Null for an entity that is not a CBiotic, which the callers treat as holding no effects.
const CSkillSlotManager* SkillsOf(const NetEntityClass2& entity) {
    const auto* biotic = dynamic_cast<const CBiotic*>(&entity);
    return biotic ? biotic->GetSkillSlotManager() : nullptr;
}

// The speed value of an effect the entity holds; false without the effect or its level record.
bool EffectSpeed(const NetEntityClass2& entity, uint32_t skill, bool firstLevelWhenEmpty, float* value) {
    const CSkillSlotManager* skills = SkillsOf(entity);
    const SkillEffectRecord* effect = skills ? skills->FindSkillEffect(skill) : nullptr;
    const SkillLevelInfo* level = effect ? GetSkillLevelInfo(skill, effect->level) : nullptr;
    // A record whose first byte is 0 is replaced by the level 0 record, but only for callers that
    // ask for it. On a false return the caller's value is left as it was.
    if (level && firstLevelWhenEmpty && level->bytes[0] == 0) level = GetSkillLevelInfo(skill, 0);
    if (!level) return false;
    *value = Percent(static_cast<int32_t>(level->Value(1)));
    return true;
}

// The speed percentage of the vehicle the player rides; false on foot.
bool VehicleSpeed(const NetEntityClass2& entity, int32_t* percent) {
    const auto* player = dynamic_cast<const CPlayer*>(&entity);
    const HalixItemSlotManager* slots = player ? player->GetItemSlots() : nullptr;
    const HalixItem* use = slots ? slots->GetUseItem() : nullptr;
    // The item in use counts as a vehicle only in this state. One without a script still returns
    // true with 0 percent, so the haste and sprint effects keep applying to its rider.
    if (!use || use->GetState() != kVehicleState) return false;
    *percent = use->GetScript() ? use->GetScript()->GetAttribute(kVehicleSpeedAttr) : 0;
    return true;
}

// The enabled speed pet's bonus (kind index 1, look variant 1 to 3); 0 without one or under 4131.
int32_t PetSpeed(const NetEntityClass2& entity) {
    const CSkillSlotManager* skills = SkillsOf(entity);
    if (skills && skills->HasSkillEffect(kNoPetSpeedEffect)) return 0;
    const CItemScript* item = ItemPetEntity::GetItemPetItem(&entity);
    const int32_t variant = GetItemPetVariant(&entity);
    if (!item || GetItemPetKind(&entity) != 1 || !ItemPetEntity::IsItemPetEnabled(&entity) || variant < 1 ||
        variant > 3)
        return 0;
    // Variants 1, 2 and 3 read attributes 37, 38 and 39, hence the range check above.
    return item->GetAttribute(36 + variant);
}

}  // namespace

// Each bonus multiplies the result of the one before. A local player at 100 with a 10 percent
// weapon gets 110, a 50 percent vehicle makes that 165, and a 10 percent pet ends at 181.5.
float ClientSkillServices::PlayerSpeedFirstRule(NetEntityClass2& entity, float v) {
    const bool walking = entity.GetState().m_Value == kWalkModeState;
    const auto* player = dynamic_cast<const CPlayer*>(&entity);
    // Only the local player's weapon is counted here; for other players the given speed goes on
    // unchanged to the vehicle step.
    if (!walking && player && player->IsLocalPlayer()) {
        const HalixItemSlotManager* slots = player->GetItemSlots();
        if (const HalixItem* weapon = slots ? slots->GetItem(0, kWeaponSlot) : nullptr)
            for (int32_t p : ItemSpeedPercents(weapon))
                if (p > 0) v *= 1.0f + Percent(p);
    }
    if (int32_t p = 0; VehicleSpeed(entity, &p)) {
        v += v * Percent(p);
        float e = 0.0f;
        const float haste = EffectSpeed(entity, kHasteEffect, true, &e) ? v * (1.0f + e) : v;
        const float sprint =
            EffectSpeed(entity, kMountSprintEffect, false, &e) ? v * std::max(1.0f, 1.0f + e) : v;
        // The two effects do not stack: at 165, haste of 20 percent gives 198, sprint of 30
        // percent gives 214.5, and 214.5 is kept. Sprint never falls below v, so a negative haste
        // cannot slow the rider.
        v = std::max(haste, sprint);
    }
    if (!walking)
        if (const int32_t pet = PetSpeed(entity); pet != 0) v *= 1.0f + Percent(pet);
    return v;
}

// Every share is taken from runSpeed and not from the growing v, so the bonuses add up instead of
// compounding. With v and runSpeed both 200, equipment of 10 and 5 percent adds 30 and a pet of 10
// percent adds 20, giving 250.
float ClientSkillServices::PlayerSpeedSecondRule(NetEntityClass2& entity, float v, float runSpeed) {
    const auto* player = dynamic_cast<const CPlayer*>(&entity);
    const HalixItemSlotManager* slots = player ? player->GetItemSlots() : nullptr;
    int32_t h = 0;
    for (int slot = 0; slots && slot <= kLastSpeedEquipSlot; ++slot)
        if (const HalixItem* item = slots->GetItem(0, slot))
            for (int32_t p : ItemSpeedPercents(item))
                if (p > 0) h += p;
    if (h > 0) v += runSpeed * Percent(h);
    if (const int32_t pet = PetSpeed(entity); pet != 0) v += runSpeed * Percent(pet);
    if (int32_t p = 0; VehicleSpeed(entity, &p)) {
        v += runSpeed * Percent(p);
        float e = 0.0f;
        const float sprint =
            EffectSpeed(entity, kMountSprintEffect, false, &e) ? runSpeed * (1.0f + e) : 0.0f;
        const float haste = EffectSpeed(entity, kHasteEffect, false, &e) ? runSpeed * (1.0f + e) : 0.0f;
        // Only the larger effect is added; an effect the entity does not hold counts as 0.
        v += std::max(sprint, haste);
    }
    return v;
}
