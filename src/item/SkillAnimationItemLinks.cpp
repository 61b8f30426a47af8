/*
 * Supplies the weapon attribute hook with attribute 0 of the item in equipment slot 5; an entity
 * that is no player, a missing slot manager or an empty slot gives -1.
 */
#include "item/SkillAnimationItemLinks.h"

#include "entity/CPlayer.h"
#include "entity/SkillAnimationTables.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"

void InstallSkillAnimationItemLinks() {
    GetSkillAnimationHooks().weaponAttribute = [](const NetEntityClass2* entity) -> int32_t {
        const auto* player = dynamic_cast<const CPlayer*>(entity);
        const HalixItemSlotManager* slots = player ? player->GetItemSlots() : nullptr;
        const HalixItem* weapon = slots ? slots->GetItem(HalixItemSlotManager::kEquipInven, 5) : nullptr;
        return weapon ? weapon->GetAttribute(0) : -1;
    };
}
