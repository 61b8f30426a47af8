/*
 * Supplies the item and pursuit code with answers that need skills, party, guilds, regions or
 * terrain. BuffSkillRefusal picks the rule for a skill id and passes the one targeted skill on to
 * TargetedBuffRefusal. Both return 0 when nothing refuses the use and otherwise a nonzero code;
 * the first failing test decides which. The installed lambdas look up the player or owner at call
 * time and fall back to a neutral answer.
 */
#include "shell/ItemRuleWiring.h"

#include <cmath>
#include <cstdint>

#include "core/ServiceHub.h"
#include "entity/CBioticTarget.h"
#include "entity/CPlayer.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityPursuitHooks.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemUseLinks.h"
#include "item/SkillTables.h"
#include "skill/CSkillSlotManager.h"
#include "windows/chat/CPartyData.h"
#include "world/CRegionAttrMap.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainSystemClass.h"

namespace {

bool OnSafeGround(const NetEntityClass2& entity) {
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    const D3DXVECTOR3& at = entity.GetPosition();
    return terrain && terrain->TestAttribute(1, at.x, at.y, at.z);
}

// True as soon as one listed effect is present; an entity without a skill manager counts as having
// none.
bool HasAnyEffect(const NetEntityClass2& entity, std::initializer_list<uint32_t> effects) {
    const CSkillSlotManager* skills = entity.GetSkillSlotManager();
    if (!skills) return false;
    for (uint32_t effect : effects)
        if (skills->HasSkillEffect(effect)) return true;
    return false;
}

// The rules of the one buff skill item that acts on another player, in the order they are tested.
int32_t TargetedBuffRefusal(const CPlayer& player, uint32_t skillId) {
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    const HalixID2 key = Services().Targeting().GetSelectedTarget(&player);
    const auto* target =
        scene && !key.IsNull() ? dynamic_cast<const CPlayer*>(scene->FindEntity(key)) : nullptr;
    // The target is also null when nothing is selected, the scene is missing or the selected
    // entity is not a player, so all these cases share one code with selecting oneself.
    if (!target || target == &player) return 1626;
    // Only bit 0x80 of the two types is compared: 0x80 against 0x00 is refused, 0x81 against 0x80
    // passes.
    if ((target->GetID().m_Type & 0x80u) != (player.GetID().m_Type & 0x80u)) return 9007;
    if (CPartyData::Instance().IsPartyMember(target->GetID().m_ID)) return 1068;
    const int32_t ownGuild = player.GetGuildId(), targetGuild = target->GetGuildId();
    // Guild id 0 must stay out of the comparison, or two players without a guild would look like
    // members of the same one.
    if (ownGuild != 0 && targetGuild != 0) {
        const TargetingHooks& guilds = GetTargetingHooks();
        if (targetGuild == ownGuild ||
            (guilds.isAlliedWithMyGuild && guilds.isAlliedWithMyGuild(targetGuild)))
            return 1069;
    }
    const CSkillSlotManager* targetSkills = target->GetSkillSlotManager();
    if (targetSkills && targetSkills->HasRestrictingEffect()) return 1070;
    const SkillInfo* info = FindSkillInfo(skillId);
    const D3DXVECTOR3 &a = player.GetPosition(), &b = target->GetPosition();
    // The distance ignores height: offsets of 3 in x and 4 in z give 5, which a range of 5 still
    // allows because the test is strict. Without a skill record the range is not tested.
    const double dx = a.x - b.x, dz = a.z - b.z;
    if (info && std::sqrt(dx * dx + dz * dz) > static_cast<double>(info->range)) return 40100;
    if (OnSafeGround(player)) return 1633;
    if (OnSafeGround(*target)) return 1651;
    const uint32_t state = target->GetState().Get();
    if (state == 0xD0005 || state == 0xD0006) return 9007;
    if (player.GetEffectiveLevel() < 30 || target->GetEffectiveLevel() < 30) return 1610;
    for (const NetEntityClass2* side :
         {static_cast<const NetEntityClass2*>(&player), static_cast<const NetEntityClass2*>(target)})
        if (HasAnyEffect(*side, {41039, 32838, 32839})) return 3613;
    return 0;
}

int32_t BuffSkillRefusal(int32_t skillId) {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    // No local player means no refusal from here.
    if (!player) return 0;
    const CSkillSlotManager* skills = player->GetSkillSlotManager();
    CRegionAttrMap* regions = GetRegionAttrMap();
    switch (skillId) {
        case 40974:
            // The conditions joined by && are evaluated before the ?:, so the code is returned
            // only when all of them hold, and 0 otherwise.
            return (player->GetID().m_Type & 0x8000u) && skills && skills->IsInSpecialMode() ? 3602 : 0;
        case 40989:
            return regions && regions->IsInGuildWarZone(player->GetPosition()) ? 1900097 : 0;
        case 40996:
            // The party test comes first, so a player without a party gets 1027 even inside the
            // dungeon.
            if (CPartyData::Instance().GetMemberCount() == 0) return 1027;
            return regions && regions->IsInDuckDungeon(player->GetPosition()) ? 61067 : 0;
        case 41039:
            return TargetedBuffRefusal(*player, static_cast<uint32_t>(skillId));
        case 41040:
            return (player->GetID().m_Type & 0x800u) && skills && skills->FindLearnedSkillLocked(1088) ? 9076
                                                                                                       : 0;
        default:
            return 0;
    }
}

}  // namespace

void InstallItemRules() {
    GetItemSlotHooks().coolTimeReduction = [](NetEntityClass2* owner) {
        const CSkillSlotManager* skills = owner ? owner->GetSkillSlotManager() : nullptr;
        return skills ? skills->GetCoolTimeReduction() : 0.0f;
    };
    GetNetEntityPursuitHooks().checkAmmo = [](const NetEntityClass2* entity) {
        const auto* player = dynamic_cast<const CPlayer*>(entity);
        const HalixItemSlotManager* items = player ? player->GetItemSlots() : nullptr;
        // An entity that is not a player, or has no item slots, reports 0.
        return items ? items->CheckAmmoForWeapon() : 0;
    };
    ItemUseLinks& use = GetItemUseLinks();
    use.buffSkillRefusal = BuffSkillRefusal;
    use.localSkillEffect = [](int32_t effect) {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        return player && HasAnyEffect(*player, {static_cast<uint32_t>(effect)});
    };
    use.localSpecialMode = [] {
        const CPlayer* player = CPlayer::GetLocalPlayer();
        const CSkillSlotManager* skills = player ? player->GetSkillSlotManager() : nullptr;
        return skills && skills->IsInSpecialMode();
    };
}
