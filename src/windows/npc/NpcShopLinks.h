#pragma once
// The item slot manager's shop requests as the shop windows reach them. The composition root fills
// them; an empty link logs its name once and refuses.
#include <cstdint>
#include <functional>

#include "core/HalixID2.h"
#include "core/Hook.h"

class HalixItem;

struct NpcShopLinks {
    // Buy the goods at (page, slot) of the NPC's goods; modeTwo marks a purchase in shop mode 2.
    Hook<std::function<bool(const HalixID2& npc, int32_t page, int32_t slot, uint32_t itemType, int32_t count,
                            bool modeTwo)>>
        tryBuy{"NpcShopLinks.tryBuy"};
    // Sell a bag item from its held source place.
    Hook<std::function<bool(const HalixID2& npc, HalixItem* item, int32_t page, int32_t slot, int32_t count)>>
        trySell{"NpcShopLinks.trySell"};
};

NpcShopLinks& GetNpcShopLinks();
bool NpcShopTryBuy(const HalixID2& npc, int32_t page, int32_t slot, uint32_t itemType, int32_t count,
                   bool modeTwo);
bool NpcShopTrySell(const HalixID2& npc, HalixItem* item, int32_t page, int32_t slot, int32_t count);
