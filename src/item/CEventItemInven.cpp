/*
 * Keeps fixed-size storages of waiting items, turning server records into owned item objects and
 * deleting them when they are taken or the storage goes. Records enter through AddItemFromGR, and
 * DeleteItem and ClearItems both make the mouse let go before they free an item. The static
 * methods reach the local player's storages through its slot manager, whose reset methods replace
 * a storage whole. Requests only send a message, so a true result does not mean that items have
 * arrived.
 */
#include "item/CEventItemInven.h"

#include <cstdio>
#include <memory>

#include "core/CBugReport.h"
#include "core/ClientLog.h"
#include "item/GR_Item.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "ui/CMouseHandler.h"

namespace {}  // namespace

CWaitingItemInven::CWaitingItemInven(const char* deleteSubject)
    : CInventorySlotManager(1), m_DeleteSubject(deleteSubject) {
    ActivateInven(0, kSlots);
}

CWaitingItemInven::~CWaitingItemInven() {
    ClearItems();
}

void CWaitingItemInven::DropHeld(const HalixItem* item) const {
    // Compares pointers, so an item held from elsewhere stays on the mouse.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance(); mouse && item && mouse->m_pHeldItem == item)
        mouse->ResetHeld();
}

bool CWaitingItemInven::AddItemFromGR(const GR_Item& source) {
    if (source.type == 0) return false;
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!catalogue) return false;
    GR_Item record = source;
    // The storage has a single inventory, so the record's own inventory number is overridden in
    // the copy.
    record.inven = 0;
    // Holds the item until a slot takes it, so a refused placement frees it on return.
    std::unique_ptr<HalixItem> item(catalogue->CreateItemFromGR(record));
    if (!item) return false;
    if (PutItem(0, record.slot, item.get()) == 0) {
        ClientLogOnce("storage.notPlaced",
                      "storage: item %u for slot %u not placed (outside the %d slots or taken)", record.id,
                      static_cast<unsigned>(record.slot), kSlots);
        return false;
    }
    // From here the slot's pointer is the owning one, and DeleteItem or ClearItems must free it.
    item.release();
    return true;
}

bool CWaitingItemInven::DeleteItem(int32_t slot) {
    // Slots 0 to 29 pass; 30 is logged and refused before any lookup.
    if (slot < 0 || slot >= kSlots) {
        ClientLogOnce("storage.takenOutside", "storage: taken slot %d outside the %d slots ignored", slot,
                      kSlots);
        return false;
    }
    HalixItem* item = GetItem(slot);
    if (!item) {
        char body[64];
        std::snprintf(body, sizeof body, "Not Have Item inven:0, slot:%d ", slot);
        SendBugReport(kMissingItemReport, m_DeleteSubject, body);
        return false;
    }
    // Mouse and slot must both drop the pointer before the delete, or they would keep a dangling
    // one.
    DropHeld(item);
    RemoveItem(0, slot);
    delete item;
    // Overwrites the announced count: with 12 announced but 10 placed, taking one leaves 9.
    m_WaitingCount = CInventorySlotManager::GetItemCount(0);
    return true;
}

void CWaitingItemInven::ClearItems() {
    for (int slot = 0; slot < kSlots; ++slot) {
        HalixItem* item = GetItem(slot);
        if (!item) continue;
        DropHeld(item);
        RemoveItem(0, slot);
        delete item;
    }
}

CEventItemInven* CEventItemInven::GetLocal() {
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    return slots ? slots->GetEventItemInven() : nullptr;
}

CEventItemInven* CEventItemInven::ResetLocal() {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    return slots ? slots->ResetEventItemInven() : nullptr;
}

bool CEventItemInven::RequestItems() {
    return SendItemMessage(kListMessage, nullptr, 0) == 0;
}

CMallItemInven* CMallItemInven::GetLocal() {
    const HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    return slots ? slots->GetMallItemInven() : nullptr;
}

CMallItemInven* CMallItemInven::ResetLocal() {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    return slots ? slots->ResetMallItemInven() : nullptr;
}

bool CMallItemInven::RequestItems() {
    return SendItemMessage(kListMessage, nullptr, 0) == 0;
}

bool CMallItemInven::RequestPage(int32_t page) {
    // Only the low byte is sent, so page 256 would go out as 0.
    const uint8_t body = static_cast<uint8_t>(page);
    return SendItemMessage(kPageMessage, &body, sizeof body) == 0;
}

CEventItemInven* HalixItemSlotManager::ResetEventItemInven() {
    // Destroys the old storage and its items before the new one is built; pointers obtained
    // earlier from GetLocal become invalid.
    m_pEventInven.reset();
    m_pEventInven = std::make_unique<CEventItemInven>();
    return m_pEventInven.get();
}

CMallItemInven* HalixItemSlotManager::ResetMallItemInven() {
    m_pMallInven.reset();
    m_pMallInven = std::make_unique<CMallItemInven>();
    return m_pMallInven.get();
}
