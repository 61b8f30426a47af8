#include "shell/ItemTooltipWiring.h"

#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "skill/CSkillSlotManager.h"
#include "ui/CIconBase.h"
#include "windows/hud/CUIQuickSlotMgr.h"
#include "windows/hud/CUISkillStateMgr.h"

namespace {

HalixItemSlotManager* TooltipLocalItems() {
    const CPlayer* player = CPlayer::GetLocalPlayer();
    return player ? player->GetItemSlots() : nullptr;
}

HalixItem* TooltipLocalItem(const HalixID2& key) {
    HalixItemSlotManager* items = TooltipLocalItems();
    return items ? items->FindItemByID2(key) : nullptr;
}

}  // namespace

void InstallItemTooltipWiring() {
    CUIQuickSlotHooks& slots = CUIQuickSlotMgr::Hooks();
    // An item entry shows its item's tooltip, a learned skill's entry the skill's.
    slots.tooltip = [](const CIconBase& icon) {
        HalixItemManager* catalogue = HalixItemManager::GetInstance();
        if (HalixItem* item = catalogue ? TooltipLocalItem(icon.GetKey()) : nullptr) {
            catalogue->ShowItemToolTip(item, 0, 0, 0, 0, 0);
            return;
        }
        const CPlayer* player = CPlayer::GetLocalPlayer();
        const CSkillSlotManager* skills = player ? player->GetSkillSlotManager() : nullptr;
        if (const LearnedSkill* skill = skills ? skills->FindSkill(icon.GetKey().m_Type & 0xFFFF) : nullptr)
            skills->BuildSkillTooltip(skill->m_SkillId, skill);
    };
    slots.socketInfoReady = [](const HalixItem* item) {
        const HalixItemManager* catalogue = HalixItemManager::GetInstance();
        return catalogue && catalogue->IsSocketInfoReady(item);
    };
    slots.requestSocketInfo = [](const HalixItem* item) {
        HalixItemManager* catalogue = HalixItemManager::GetInstance();
        const CPlayer* player = CPlayer::GetLocalPlayer();
        if (catalogue && player) catalogue->RequestSocketInfo(item, player->GetID().m_ID);
    };
    // The cast item's cell in the skill state window: the first carried item of its type.
    CUISkillStateMgr::Hooks().showItemTimeTooltip = [](uint32_t itemType) {
        HalixItemManager* catalogue = HalixItemManager::GetInstance();
        HalixItemSlotManager* items = TooltipLocalItems();
        if (catalogue && items) catalogue->ShowItemTimeToolTip(items->FindItemByType(itemType));
    };
}
