/*
 * Connects the shop to the client: buy and sell links lead to the local player's item slot
 * manager, the entity hooks build and free goods pages, and the window manager gets a factory for
 * the trade window.
 */
#include "windows/npc/NpcShopWiring.h"

#include "entity/EntityKindHooks.h"
#include "item/CNpcShopPages.h"
#include "item/CNpcTradeShopSlot.h"
#include "item/HalixItemSlotManager.h"
#include "ui/CUIWindowMgr.h"
#include "windows/npc/CNpcTrade.h"
#include "windows/npc/NpcShopLinks.h"

// The caller owns the returned pages, and the destroyShop hook set below is the matching delete.
// Without a trade table the pages are built over a null shop list and still filled.
CNpcShopPages* BuildNpcShopGoods(const EntityScript* script, int32_t levelThreshold) {
    const CNpcTradeShopSlot* table = CNpcTradeShopSlot::GetInstance();
    auto* pages = new CNpcShopPages(script, table ? table->GetShops() : nullptr);
    pages->Fill(levelThreshold);
    return pages;
}

void InstallNpcShopWindows() {
    // The tabs buy and sell through the local player's item requests.
    NpcShopLinks& links = GetNpcShopLinks();
    links.tryBuy = [](const HalixID2& npc, int32_t page, int32_t slot, uint32_t itemType, int32_t count,
                      bool modeTwo) {
        // Looked up on each request instead of captured, so the link follows the current manager
        // and refuses while there is none.
        HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
        return items && items->TryBuyItem(npc, page, slot, itemType, count, modeTwo);
    };
    links.trySell = [](const HalixID2& npc, HalixItem* item, int32_t page, int32_t slot, int32_t count) {
        HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
        return items && items->TrySellItem(npc, item, page, slot, count);
    };
    EntityKindHooks& kinds = GetEntityKindHooks();
    kinds.createShop = BuildNpcShopGoods;
    kinds.destroyShop = [](CNpcShopPages* pages) { delete pages; };
    CUIWindowMgr::RegisterWindowClass(
        "CNpcTrade", [](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) {
            return new CNpcTrade(&manager);
        });
}
