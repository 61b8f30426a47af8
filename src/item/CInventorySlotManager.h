#pragma once
// Fixed-capacity inventories of up to 140 item slots under one lock: the player's bags and
// equipment, the storages and the shop pages. An inventory owns the items it holds.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>

class HalixItem;

struct InventoryBag {
    static constexpr int kMaxSlots = 140;

    void Clear();
    // Deletes the held items; keeps the built-in flag and capacity. Returns the capacity.
    int32_t DeleteItems();
    // DeleteItems, and the inventory becomes inactive.
    void Reset();
    // Only up to 140 and only while the inventory holds nothing.
    bool SetCapacity(int32_t capacity);
    bool AttachBagItem(HalixItem* bag);
    // Only an empty inventory that is not built-in.
    bool Release();
    HalixItem* GetAt(int32_t slot) const;
    bool SwapSlots(int32_t a, int32_t b);
    bool IsActive() const { return m_BuiltIn != 0 || m_pBagItem != nullptr; }

    std::array<HalixItem*, kMaxSlots> m_Slots{};
    HalixItem* m_pBagItem = nullptr;  // not owned: it sits in an equipment slot
    int32_t m_BuiltIn = 0;
    int32_t m_Capacity = 0;
    int32_t m_ItemCount = 0;
    int32_t m_FlagA = 0;  // non-zero: not counted in the carried weight
    int32_t m_FlagB = 0;
};

class CInventorySlotManager {
public:
    static constexpr int kMaxSlots = InventoryBag::kMaxSlots;

    explicit CInventorySlotManager(int inventoryCount);
    virtual ~CInventorySlotManager();
    CInventorySlotManager(const CInventorySlotManager&) = delete;
    CInventorySlotManager& operator=(const CInventorySlotManager&) = delete;

    int CreateInvens(int count);
    void FreeInvens();
    int GetInventoryCount() const { return m_Count; }

    bool IsInvenActive(int inven) const;
    int ActivateInven(int inven, int capacity);
    int DeactivateInven(int inven);
    // Deletes the inventory's items and makes it inactive, whatever its kind.
    void ResetInven(int inven);
    int FindEmptySlot(int inven) const;
    int GetSlotCount(int inven) const;
    int GetItemCount(int inven) const;
    int GetInvenFlag(int inven) const;
    int GetInvenFlag2(int inven) const;
    int SetInvenFlag(int inven, int value);
    int SetInvenFlag2(int inven, int value);
    int PutItem(int inven, int slot, HalixItem* item);
    // Empties an occupied slot without deleting its item; 0 for an empty or invalid slot.
    int RemoveItem(int inven, int slot);
    HalixItem* GetItem(int inven, int slot) const;
    int SwapSlots(int inven, int a, int b);
    int AttachBagItem(int inven, HalixItem* bag);

protected:
    InventoryBag* Active(int inven);
    const InventoryBag* Active(int inven) const;
    InventoryBag* At(int inven);

    std::unique_ptr<InventoryBag[]> m_Invens;
    int m_Count = 0;
    mutable std::recursive_mutex m_Lock;
};
