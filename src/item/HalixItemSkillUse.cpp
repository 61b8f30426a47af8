// The item questions of the skill use checks.
#include <algorithm>
#include <cstdint>
#include <mutex>

#include "item/HalixItemSlotManager.h"
#include "tables/CItemScript.h"

int32_t HalixItemSlotManager::CountItemsOfKind(int32_t kind) const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    int32_t total = 0;
    for (int inven = kMainBag; inven < GetInventoryCount(); ++inven) {
        const int slots = GetSlotCount(inven);
        for (int slot = 0; slot < slots; ++slot) {
            const HalixItem* item = GetItem(inven, slot);
            if (!item || item->GetAttribute(kItemAttrKind) != kind) continue;
            // A single item may carry no stack count; it is still one item.
            const int32_t stack = item->GetAttribute(kItemAttrStack);
            if (total < INT32_MAX - std::max(stack, 1)) total += std::max(stack, 1);
        }
    }
    return total;
}

bool HalixItemSlotManager::IsUseRequestPending() const {
    return m_UseRequestPending != 0;
}
