/*
 * Forwards the shop windows' buy and sell requests to handlers held in one shared set of links,
 * and answers false while a link is empty, so callers need no check of their own.
 */
#include "windows/npc/NpcShopLinks.h"

NpcShopLinks& GetNpcShopLinks() {
    static NpcShopLinks links;
    return links;
}

bool NpcShopTryBuy(const HalixID2& npc, int32_t page, int32_t slot, uint32_t itemType, int32_t count,
                   bool modeTwo) {
    const NpcShopLinks& links = GetNpcShopLinks();
    if (!links.tryBuy) return false;
    return links.tryBuy(npc, page, slot, itemType, count, modeTwo);
}

bool NpcShopTrySell(const HalixID2& npc, HalixItem* item, int32_t page, int32_t slot, int32_t count) {
    const NpcShopLinks& links = GetNpcShopLinks();
    if (!links.trySell) return false;
    return links.trySell(npc, item, page, slot, count);
}
