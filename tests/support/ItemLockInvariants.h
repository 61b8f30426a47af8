#pragma once
// What must hold between item requests: every held item sits in one slot only and knows where it
// sits; only the items of a pending request carry a pending mark; a bag inventory is open exactly
// while its bag is equipped. Returns the broken rules, empty when all hold. Header-only (item tests).
#include <map>
#include <string>
#include <vector>

#include "item/HalixItemSlotManager.h"

namespace testsupport {

inline std::vector<std::string> CheckItemLocks(const HalixItemSlotManager& items) {
    std::vector<std::string> broken;
    std::map<const HalixItem*, int> seen;
    const HalixItem* drag = items.GetDragItem();
    const HalixItem* target = items.GetTargetItem();
    for (int inven = 0; inven < items.GetInventoryCount(); ++inven) {
        for (int slot = 0; slot < items.GetSlotCount(inven); ++slot) {
            const HalixItem* item = items.GetItem(inven, slot);
            if (!item) continue;
            const std::string where = std::to_string(inven) + "/" + std::to_string(slot);
            if (++seen[item] > 1) broken.push_back("held twice: " + where);
            if (item->GetInven() != inven || item->GetSlot() != slot)
                broken.push_back("item at " + where + " believes it is at " +
                                 std::to_string(item->GetInven()) + "/" + std::to_string(item->GetSlot()));
            if (item->IsInUse() && (!items.IsRequestPending() || (item != drag && item != target)))
                broken.push_back("marked without its request: " + where);
        }
    }
    for (int bagSlot = HalixItemSlotManager::kFirstBagSlot; bagSlot <= HalixItemSlotManager::kLastBagSlot;
         ++bagSlot) {
        const bool equipped = items.GetItem(HalixItemSlotManager::kEquipInven, bagSlot) != nullptr;
        const bool open = items.IsInvenActive(bagSlot - HalixItemSlotManager::kBagInvenOffset);
        if (equipped != open)
            broken.push_back("bag inventory " + std::to_string(bagSlot - 13) + " open: " +
                             std::to_string(open) + ", bag equipped: " + std::to_string(equipped));
    }
    return broken;
}

}  // namespace testsupport
