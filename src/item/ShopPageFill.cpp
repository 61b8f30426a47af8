/*
 * Turns a group of shop entries into items on a window page, and empties all pages again. A page
 * owns the items it has accepted until ClearShopPages deletes them.
 */
#include "item/ShopPageFill.h"

#include <algorithm>
#include <memory>

#include "item/CInventorySlotManager.h"
#include "item/HalixItem.h"
#include "tables/CItemScript.h"

namespace {

constexpr int32_t kShopItemAttr = 9;

}  // namespace

void FillShopPage(CInventorySlotManager& pages, int page, const std::vector<ShopItemEntry>& group,
                  int32_t levelThreshold, size_t maxEntries) {
    if (!group.empty() && !pages.IsInvenActive(page))
        pages.ActivateInven(page, static_cast<int>(std::min<size_t>(group.size(), INT32_MAX)));
    // Items are made only for slots that exist: a group too large for a page opens it without slots.
    const size_t slots = static_cast<size_t>(pages.GetSlotCount(page));
    for (size_t i = 0; i < group.size() && i < maxEntries && i < slots; ++i) {
        const ShopItemEntry& entry = group[i];
        // A skipped entry leaves its slot empty, so slot 3 still stands for group[3].
        if (!entry.m_Script || entry.m_Level < levelThreshold) continue;
        auto item = std::make_unique<HalixItem>(HalixID2(entry.m_Script->m_Type, 0), entry.m_Script);
        item->SetAttribute(kShopItemAttr, 1);
        // Release only after the page accepts the item; a refused one is deleted by the
        // unique_ptr.
        if (pages.PutItem(page, static_cast<int>(i), item.get())) item.release();
    }
}

void ClearShopPages(CInventorySlotManager& pages) {
    for (int page = 0; page < pages.GetInventoryCount(); ++page) {
        for (int slot = 0; slot < CInventorySlotManager::kMaxSlots; ++slot) {
            HalixItem* item = pages.GetItem(page, slot);
            // Unlinked before deletion so the page never holds a dangling pointer; deleting a null
            // from an empty slot does nothing.
            pages.RemoveItem(page, slot);
            delete item;
        }
        pages.ResetInven(page);
    }
}
