/*
 * Installs the area triggers and connects warps and scroll use to the client manager, item slots,
 * skills, party and windows. Each hook finds its manager at call time and does nothing, or answers
 * false, when a needed one is absent.
 */
#include "shell/WarpWiring.h"

#include "entity/CPlayer.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemUseLinks.h"
#include "item/ScrollUseHooks.h"
#include "shell/GameClientManagerClass.h"
#include "skill/CSkillSlotManager.h"
#include "ui/CUIWindowMgr.h"
#include "windows/chat/CPartyData.h"
#include "windows/npc/AreaTriggers.h"
#include "windows/npc/PortalWarps.h"

namespace {

constexpr int32_t kWarpWiringTicketWindows[] = {251, 340};

}  // namespace

void InstallWarpWiring() {
    InstallAreaTriggers();
    GetPortalWarpHooks().setPendingWarp = [](float x, float y, float z) {
        if (GameClientManagerClass* manager = GameClientManagerClass::GetInstance())
            manager->SetPendingWarp(x, y, z);
    };

    // The result is applied to the local player's slots, whichever code reports it.
    GetItemUseLinks().scrollResult = [](uint32_t type, uint32_t id, int inven, int slot, int32_t stack) {
        if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal())
            slots->UseScrollResult(type, id, inven, slot, true, stack);
    };
    ScrollUseHooks& scrolls = GetScrollUseHooks();
    scrolls.hasSkillEffect = [](uint32_t skillId) {
        // The skill slots are reached through the player, so both must exist before an effect can
        // be found.
        const CPlayer* player = CPlayer::GetLocalPlayer();
        const CSkillSlotManager* skills = player ? player->GetSkillSlotManager() : nullptr;
        return skills && skills->FindSkillEffect(skillId) != nullptr;
    };
    scrolls.isPartyMember = [](uint32_t serial) { return CPartyData::Instance().IsPartyMember(serial); };
    scrolls.closeTicketWindows = [] {
        CUIWindowMgr* windows = CUIWindowMgr::GetInstance();
        if (!windows) return;
        // Windows that do not exist or are already closed are skipped, so the call may be
        // repeated.
        for (int32_t id : kWarpWiringTicketWindows)
            if (windows->FindWindowById(id) && windows->IsWindowOpen(id)) windows->CloseWindowById(id);
    };
}
