#include "shell/PvPWiring.h"

#include "entity/CClientPvPSystem.h"
#include "item/HalixItem.h"
#include "item/ItemUseLinks.h"
#include "ui/CUIWindowMgr.h"
#include "windows/npc/CUINpcMenu.h"
#include "windows/pvp/CUIPvPRecallRecharge.h"
#include "windows/pvp/CUIPvPWindow.h"
#include "windows/quest/QuestSystemManager.h"

namespace {

template <typename T>
void RegisterPvPWindow(const char* name) {
    CUIWindowMgr::RegisterWindowClass(
        name, [](CUIWindowMgr&, int32_t, const CUIWindowMgr::WindowRect& r, uint32_t) -> CUIBase* {
            T* window = new T();
            if (r.given) window->SetRect(r.x, r.y, r.width, r.height);
            return window;
        });
}

}  // namespace

void InstallPvPWiring() {
    RegisterPvPWindow<CUIPvPWindow>("CUIPvPWindow");
    RegisterPvPWindow<CUIPvPRecallRecharge>("CUIPvPRecallRecharge");
    RegisterNpcServiceWindow(CUIPvPRecallRecharge::kWindowId,
                             [](CUIBase& window, const HalixID2& npc, int32_t) {
                                 if (auto* recharge = dynamic_cast<CUIPvPRecallRecharge*>(&window))
                                     recharge->StartNpcMode(npc);
                             });
    GetItemUseLinks().takeRecallRechargeItem = [](HalixItem* item) {
        CUIPvPRecallRecharge* recharge = CUIPvPRecallRecharge::Find();
        if (!recharge || !item) return false;
        recharge->StartItemMode({item->GetID().m_Type, item->GetID().m_ID,
                                 static_cast<uint8_t>(item->GetInven()),
                                 static_cast<uint8_t>(item->GetSlot())});
        return true;
    };
    GetPvPSystemHooks().refreshWindows = [] { RefreshPvPWindows(); };
    GetQuestHooks().rechargeSelection = []() -> int32_t {
        const CUIPvPRecallRecharge* recharge = CUIPvPRecallRecharge::Find();
        return recharge ? static_cast<int32_t>(recharge->GetSelectedCharacterId()) : 0;
    };
}
