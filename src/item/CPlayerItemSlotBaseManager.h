#pragma once
// The player's five inventories: 0 equipment (29 slots), 1 main bag (30), 2 to 4 opened by the bags
// equipped in slots 15 to 17.
#include <cstdint>

#include "item/CInventorySlotManager.h"

class CPlayerItemSlotBaseManager : public CInventorySlotManager {
public:
    static constexpr int kInvenCount = 5;
    static constexpr int kEquipInven = 0;
    static constexpr int kMainBag = 1;
    static constexpr int kEquipSlots = 29;
    static constexpr int kMainBagSlots = 30;
    static constexpr int kFirstBagSlot = 15;
    static constexpr int kLastBagSlot = 17;
    // A bag in equipment slot s opens inventory s - 13.
    static constexpr int kBagInvenOffset = 13;

    CPlayerItemSlotBaseManager();
    ~CPlayerItemSlotBaseManager() override;

    int PutEquip(int equipSlot, HalixItem* item);
    virtual int EquipFromInven(int equipSlot, int inven, int slot);
    virtual int EquipNewItem(int equipSlot, HalixItem* item);
    virtual int UnequipToInven(int equipSlot, int inven, int slot);
    virtual int ExchangeEquip(int equipSlot, int inven, int slot);
    virtual int FindEmptyInvenSlot(int* inven, int* slot) const;
    virtual HalixItem* FindStackableItem(uint32_t type, int32_t count) const;
    virtual bool IsKindAllowedInSlot(int equipSlot, const HalixItem* item) const;

    static bool IsBagSlot(int equipSlot) { return equipSlot >= kFirstBagSlot && equipSlot <= kLastBagSlot; }
};
