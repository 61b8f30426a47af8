/*
 * Answers the item slots' cool-time question from the owner's skill manager; a missing owner or
 * manager gives 0.0, no reduction.
 */
#include "shell/ItemCoolDownWiring.h"

#include "entity/NetEntityClass2.h"
#include "item/ItemSlotHooks.h"
#include "skill/CSkillSlotManager.h"

void InstallItemCoolDowns() {
    GetItemSlotHooks().coolTimeReduction = [](NetEntityClass2* owner) {
        const CSkillSlotManager* skills = owner ? owner->GetSkillSlotManager() : nullptr;
        return skills ? skills->GetCoolTimeReduction() : 0.0f;
    };
}
