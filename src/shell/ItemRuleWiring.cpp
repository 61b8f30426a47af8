#include "shell/ItemRuleWiring.h"

#include "entity/CPlayer.h"
#include "entity/NetEntityClass2.h"
#include "entity/NetEntityPursuitHooks.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "skill/CSkillSlotManager.h"

void InstallItemRules() {
    GetItemSlotHooks().coolTimeReduction = [](NetEntityClass2* owner) {
        const CSkillSlotManager* skills = owner ? owner->GetSkillSlotManager() : nullptr;
        return skills ? skills->GetCoolTimeReduction() : 0.0f;
    };
    GetNetEntityPursuitHooks().checkAmmo = [](const NetEntityClass2* entity) {
        const auto* player = dynamic_cast<const CPlayer*>(entity);
        const HalixItemSlotManager* items = player ? player->GetItemSlots() : nullptr;
        return items ? items->CheckAmmoForWeapon() : 0;
    };
}
