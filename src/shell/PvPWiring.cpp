/*
 * Registers the PvP windows and links the recall recharge window to its three ways in: an NPC
 * service, a used item and a quest's pick mode. The selection travels back to the quest code
 * through a hook.
 */
#include "shell/PvPWiring.h"

#include "core/HalixID2.h"
#include "entity/CClientPvPSystem.h"
#include "item/HalixItem.h"
#include "item/ItemUseLinks.h"
#include "shell/WindowClassRegistration.h"
#include "windows/npc/CUINpcMenu.h"
#include "windows/pvp/CUIPvPRecallRecharge.h"
#include "windows/pvp/CUIPvPWindow.h"
#include "windows/quest/QuestSystemManager.h"

void InstallPvPWiring() {
    RegisterDefaultWindowClass<CUIPvPWindow>("CUIPvPWindow");
    RegisterDefaultWindowClass<CUIPvPRecallRecharge>("CUIPvPRecallRecharge");
    RegisterNpcServiceWindow(CUIPvPRecallRecharge::kWindowId,
                             [](CUIBase& window, const HalixID2& npc, int32_t) {
                                 if (auto* recharge = dynamic_cast<CUIPvPRecallRecharge*>(&window))
                                     recharge->StartNpcMode(npc);
                             });
    GetItemUseLinks().takeRecallRechargeItem = [](HalixItem* item) {
        CUIPvPRecallRecharge* recharge = CUIPvPRecallRecharge::Find();
        // False tells the item code that the recharge window did not take the item. Otherwise its
        // identity is passed with bag and slot, both narrowed to one byte, so values above 255
        // would wrap.
        if (!recharge || !item) return false;
        recharge->StartItemMode({item->GetID().m_Type, item->GetID().m_ID,
                                 static_cast<uint8_t>(item->GetInven()),
                                 static_cast<uint8_t>(item->GetSlot())});
        return true;
    };
    GetPvPSystemHooks().refreshWindows = [] { RefreshPvPWindows(); };
    GetQuestHooks().rechargeSelection = []() -> int32_t {
        const CUIPvPRecallRecharge* recharge = CUIPvPRecallRecharge::Find();
        // 0 stands for no window; otherwise the selected character id is converted to a signed
        // value for the quest code.
        return recharge ? static_cast<int32_t>(recharge->GetSelectedCharacterId()) : 0;
    };
    GetQuestHooks().startRechargePick = [](const HalixID2& endNpc) {
        if (CUIPvPRecallRecharge* recharge = CUIPvPRecallRecharge::Find()) recharge->StartPickMode(endNpc);
    };
}
