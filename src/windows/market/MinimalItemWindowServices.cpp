/*
 * Forwards item window requests to the item code: icon cool-downs and error texts go to shared
 * item helpers, while use, stack count and weight go to the local player's slots. The slots are
 * fetched anew on each call and may be null, so each method that needs them has a fallback.
 */
#include "windows/market/MinimalItemWindowServices.h"

#include <string>

#include "core/ClientLog.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemCoolDownOverlay.h"

void MinimalItemWindowServices::Unserved(const char* operation) {
    // The operation name is part of the log key, so one operation's first report does not silence
    // another's.
    ClientLogOnce(std::string("itemwindows.standin.") + operation,
                  "item windows: %s asked; not built yet, nothing is used or shown", operation);
}

void MinimalItemWindowServices::DrawItemCoolDown(const CItemIcon& icon) {
    DrawItemIconCoolDown(icon);
}

bool MinimalItemWindowServices::IsCoolDownOver(const CItemIcon& icon) {
    return IsItemIconCoolDownOver(icon);
}

void MinimalItemWindowServices::ShowItemError(int32_t code) {
    HalixItemManager::ShowItemErrorCode(code);
}

void MinimalItemWindowServices::UseItem(HalixItem* item) {
    if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal(); items && item) items->UseItem(item);
}

int MinimalItemWindowServices::ItemStackCount(const HalixID2& item) {
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    const HalixItem* found = items ? items->FindItemByID2(item) : nullptr;
    // -1 means no slots or no such item, which keeps it distinct from a real count.
    return found ? found->GetCurStack() : -1;
}

void MinimalItemWindowServices::UpdateCarriedWeight() {
    if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal()) items->UpdateWeight();
}

int MinimalItemWindowServices::CheckCanObtainItem() {
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    // 0 is also the answer while the catalogue or the slots do not exist.
    return catalogue && items ? catalogue->CheckCanObtainItem(*items, nullptr) : 0;
}
