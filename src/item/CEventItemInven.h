#pragma once
// The local player's event-item and item-mall storages: one inventory of 30 slots each, filled by the
// server's list and page replies (ten records at a time) and emptied as the player takes items into the
// bags. A count announcement replaces a storage with a fresh one; the waiting-item count it stores lights
// the storage's minimap button. The player's item slot manager owns both.
#include <cstdint>

#include "item/CInventorySlotManager.h"

class HalixItem;
struct GR_Item;

class CWaitingItemInven : public CInventorySlotManager {
public:
    static constexpr int kSlots = 30;
    static constexpr int32_t kMissingItemReport = 401;

    ~CWaitingItemInven() override;

    void SetItemCount(int32_t count) { m_WaitingCount = count; }
    int32_t GetWaitingCount() const { return m_WaitingCount; }
    // A record of type 0 is skipped; otherwise the item goes to (0, the record's slot). False when it was
    // not placed (no type, no catalogue, a slot outside the storage or already taken).
    bool AddItemFromGR(const GR_Item& record);
    // The taken item leaves (the mouse lets go of it first); the count becomes the number of items left.
    // An empty slot is reported.
    bool DeleteItem(int32_t slot);
    // Every slot emptied and its item deleted; the count stays.
    void ClearItems();
    HalixItem* GetItem(int32_t slot) const { return CInventorySlotManager::GetItem(0, slot); }

protected:
    explicit CWaitingItemInven(const char* deleteSubject);

private:
    void DropHeld(const HalixItem* item) const;

    const char* m_DeleteSubject;
    int32_t m_WaitingCount = 0;
};

class CEventItemInven : public CWaitingItemInven {
public:
    static constexpr uint16_t kListMessage = 0x141A;

    CEventItemInven() : CWaitingItemInven("EventItem Delete") {}
    // The local player's storage; null without a local player or before the first announcement.
    static CEventItemInven* GetLocal();
    // A fresh, empty storage for the local player (null without one).
    static CEventItemInven* ResetLocal();
    static bool RequestItems();
};

class CMallItemInven : public CWaitingItemInven {
public:
    static constexpr uint16_t kListMessage = 0x1425;
    static constexpr uint16_t kPageMessage = 0x1447;

    CMallItemInven() : CWaitingItemInven("MallItem Delete") {}
    static CMallItemInven* GetLocal();
    // The old storage goes; a new one only while the item mall (feature 73) is on.
    static CMallItemInven* ResetLocal();
    static bool RequestItems();
    // The page's one-byte number; true when sent.
    static bool RequestPage(int32_t page);
};
