#pragma once
// Filling and emptying shop window pages; the NPC and the mall shop windows share both.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "tables/CItemTradeTable.h"

class CInventorySlotManager;

// Opens the page for a non-empty group and puts one item per entry of level >= levelThreshold into
// the slot of its index; entries at or beyond maxEntries, or beyond the page's slots, are left out.
void FillShopPage(CInventorySlotManager& pages, int page, const std::vector<ShopItemEntry>& group,
                  int32_t levelThreshold, size_t maxEntries);

// Deletes every item on every page and closes the pages.
void ClearShopPages(CInventorySlotManager& pages);
