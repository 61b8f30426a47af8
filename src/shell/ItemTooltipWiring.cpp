/*
 * Connects the quick-slot bars and the skill state window to the item catalogue and the local
 * player's skills. The tooltip callback tries an action, then a carried item, then a guild skill,
 * then a learned skill, and stops at the first match. The other callbacks serve socket records and
 * the remaining-time tooltip.
 */
#include "shell/ItemTooltipWiring.h"

#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "skill/CSkillSlotManager.h"
#include "ui/CIconBase.h"
#include "windows/hud/CUIQuickSlotMgr.h"
#include "windows/hud/CUISkillStateMgr.h"
#include "windows/skill/CBasicAction.h"

namespace {

// Both ends belong to the range, as the test in the tooltip callback uses >= and <=.
constexpr uint32_t kFirstGuildSkill = 36865;
constexpr uint32_t kLastGuildSkill = 36939;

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
    // An action entry shows the action's name, an item entry its item's tooltip, a guild skill's entry the
    // guild skill's, a learned skill's entry the skill's.
    slots.tooltip = [](const CIconBase& icon) {
        if (const auto* action = dynamic_cast<const CActionIcon*>(&icon)) {
            CBasicAction::Get().ShowActionTooltip(action->m_Action);
            return;
        }
        HalixItemManager* catalogue = HalixItemManager::GetInstance();
        // A key that matches no carried item gives null and falls through to the skill lookup, so
        // the item test has to come before the key is read as a skill.
        if (HalixItem* item = catalogue ? TooltipLocalItem(icon.GetKey()) : nullptr) {
            catalogue->ShowItemToolTip(item, 1, 1, 0, 0, -1);
            return;
        }
        const CPlayer* player = CPlayer::GetLocalPlayer();
        const CSkillSlotManager* skills = player ? player->GetSkillSlotManager() : nullptr;
        if (!skills) return;
        // The skill id sits in the low 16 bits of the type: 0x19001 is reduced to 0x9001, which is
        // 36865, the first guild skill.
        const uint32_t skillId = icon.GetKey().m_Type & 0xFFFF;
        if (skillId >= kFirstGuildSkill && skillId <= kLastGuildSkill) {
            skills->BuildGuildSkillTooltip(skillId);
            return;
        }
        // A skill the player has not learned shows no tooltip.
        if (const LearnedSkill* skill = skills->FindSkill(skillId))
            skills->BuildSkillTooltip(skill->m_SkillId, skill);
    };
    slots.socketInfoReady = [](const HalixItem* item) {
        const HalixItemManager* catalogue = HalixItemManager::GetInstance();
        return catalogue && catalogue->IsSocketInfoReady(item);
    };
    slots.requestSocketInfo = [](const HalixItem* item) {
        HalixItemManager* catalogue = HalixItemManager::GetInstance();
        const CPlayer* player = CPlayer::GetLocalPlayer();
        // The request carries the local player's id, so it is not sent before that player exists.
        if (catalogue && player) catalogue->RequestSocketInfo(item, player->GetID().m_ID);
    };
    // The cast item's cell in the skill state window: the first carried item of its type.
    CUISkillStateMgr::Hooks().showItemTimeTooltip = [](uint32_t itemType) {
        HalixItemManager* catalogue = HalixItemManager::GetInstance();
        HalixItemSlotManager* items = TooltipLocalItems();
        if (catalogue && items) catalogue->ShowItemTimeToolTip(items->FindItemByType(itemType));
    };
}
