#include "windows/npc/NpcShopWiring.h"

#include "entity/EntityKindHooks.h"
#include "item/CNpcShopPages.h"
#include "item/CNpcTradeShopSlot.h"
#include "ui/CUIWindowMgr.h"
#include "windows/npc/CNpcTrade.h"
#include "windows/npc/NpcShopLinks.h"

CNpcShopPages* BuildNpcShopGoods(const EntityScript* script, int32_t levelThreshold) {
    const CNpcTradeShopSlot* table = CNpcTradeShopSlot::GetInstance();
    auto* pages = new CNpcShopPages(script, table ? table->GetShops() : nullptr);
    pages->Fill(levelThreshold);
    return pages;
}

void InstallNpcShopWindows() {
    // Live from start-up, so that the wiring check sees the links while they wait.
    GetNpcShopLinks();
    EntityKindHooks& kinds = GetEntityKindHooks();
    kinds.createShop = BuildNpcShopGoods;
    kinds.destroyShop = [](CNpcShopPages* pages) { delete pages; };
    CUIWindowMgr::RegisterWindowClass(
        "CNpcTrade", [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) {
            return new CNpcTrade(&manager);
        });
}
