/*
 * Moves items between the player's equipment and bags and decides which item kinds an equipment
 * slot takes. EquipNewItem and EquipFromInven go through PutEquip, which checks the slot and opens
 * the inventory of a bag; ExchangeEquip makes the kind check itself and refuses bag slots. The
 * moves hold one recursive lock, so a method can call another that takes it again. They return 1
 * on success and 0 on refusal.
 */
#include "item/CPlayerItemSlotBaseManager.h"

#include "item/HalixItem.h"
#include "tables/CItemScript.h"

namespace {

constexpr int32_t kPlayerBagKind = 28;

bool IsWeaponPartnerKind(int32_t kind) {
    return kind >= 2 && kind <= 4;
}

bool HasPairingFlag(const HalixItem* item) {
    const CItemScript* script = item->GetScript();
    return script && script->m_EquipFlag == 1;
}

}  // namespace

CPlayerItemSlotBaseManager::CPlayerItemSlotBaseManager() : CInventorySlotManager(kInvenCount) {
    // Only these two inventories are open from the start; 2 to 4 open when PutEquip places a bag.
    ActivateInven(kEquipInven, kEquipSlots);
    ActivateInven(kMainBag, kMainBagSlots);
}

CPlayerItemSlotBaseManager::~CPlayerItemSlotBaseManager() = default;

bool CPlayerItemSlotBaseManager::IsKindAllowedInSlot(int equipSlot, const HalixItem* item) const {
    if (!item || equipSlot < 0 || equipSlot >= kEquipSlots) return false;
    const int32_t kind = item->GetAttribute(kItemAttrKind);
    switch (equipSlot) {
        case 0:
            return kind == 15;
        case 1:
            return kind == 13;
        case 2:
            return kind == 14;
        case 3:
            return kind == 16;
        case 4:
            return kind == 17;
        case 5: {
            // This slot goes by the high half of the type word, not by kind: 0x00280005 passes,
            // since 0x28 is 40. The item must then fit what slot 6 holds: beside kind 1 it must be
            // of kind 2 to 4, beside kind 18 its script needs m_EquipFlag 1.
            if ((item->GetID().m_Type >> 16) != 40) return false;
            const HalixItem* offHand = GetItem(kEquipInven, 6);
            if (!offHand) return true;
            const int32_t offKind = offHand->GetAttribute(kItemAttrKind);
            if (offKind == 1) return IsWeaponPartnerKind(kind);
            if (offKind == 18) return HasPairingFlag(item);
            return false;
        }
        case 6: {
            // The same pairing rule seen from the other hand, so it holds whichever of the two
            // slots is filled first. A change to one case needs the matching change in the other.
            if (kind != 1 && kind != 18) return false;
            const HalixItem* mainHand = GetItem(kEquipInven, 5);
            if (!mainHand) return true;
            if (kind == 1) return IsWeaponPartnerKind(mainHand->GetAttribute(kItemAttrKind));
            return HasPairingFlag(mainHand);
        }
        case 7:
            return kind == 22 || kind == 97;
        case 8:
            return kind == 23;
        case 9:
        case 10:
        case 11:
        case 12:
            return kind == 19 || kind == 20 || kind == 21 || kind == 95;
        case 13:
            return kind == 29 || kind == 30 || kind == 34 || kind == 167;
        case 14:
            return kind == 85 || kind == 88 || kind == 96 || kind == 117;
        case 15:
        case 16:
        case 17:
            return kind == kPlayerBagKind;
        case 28:
            return kind == 109;
        default:  // 18 to 27: kinds 135 to 144 in order
            return kind == 135 + (equipSlot - 18);
    }
}

int CPlayerItemSlotBaseManager::PutEquip(int equipSlot, HalixItem* item) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // An occupied slot refuses, so equipping never replaces an item; ExchangeEquip is the way to
    // swap.
    if (!item || GetItem(kEquipInven, equipSlot) || !IsKindAllowedInSlot(equipSlot, item)) return 0;
    if (!PutItem(kEquipInven, equipSlot, item)) return 0;
    // A bag in slot 16 opens inventory 16 - 13 = 3. If that fails, the bag is taken out again, so
    // none stays equipped without its inventory.
    if (item->GetAttribute(kItemAttrKind) == kPlayerBagKind) {
        if (!IsBagSlot(equipSlot) || !AttachBagItem(equipSlot - kBagInvenOffset, item)) {
            RemoveItem(kEquipInven, equipSlot);
            return 0;
        }
    }
    return 1;
}

int CPlayerItemSlotBaseManager::EquipNewItem(int equipSlot, HalixItem* item) {
    return item ? PutEquip(equipSlot, item) : 0;
}

int CPlayerItemSlotBaseManager::EquipFromInven(int equipSlot, int inven, int slot) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    HalixItem* item = GetItem(inven, slot);
    // The item enters the equipment before it leaves its old slot, so a refusal leaves it where it
    // was. The lock covers the moment in which both slots hold it.
    if (!item || !PutEquip(equipSlot, item)) return 0;
    RemoveItem(inven, slot);
    return 1;
}

int CPlayerItemSlotBaseManager::UnequipToInven(int equipSlot, int inven, int slot) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    HalixItem* item = GetItem(kEquipInven, equipSlot);
    // The target slot is checked before a bag's inventory is closed, so a bad or occupied target
    // changes nothing.
    if (!item || slot < 0 || slot >= GetSlotCount(inven) || GetItem(inven, slot)) return 0;
    if (IsBagSlot(equipSlot)) {
        const int bagInven = equipSlot - kBagInvenOffset;
        // The bag cannot go into the inventory it opens.
        if (inven == bagInven || GetItemCount(bagInven) > 0 || !DeactivateInven(bagInven)) return 0;
    }
    if (!PutItem(inven, slot, item)) return 0;
    RemoveItem(kEquipInven, equipSlot);
    return 1;
}

int CPlayerItemSlotBaseManager::ExchangeEquip(int equipSlot, int inven, int slot) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    // Nothing below opens or closes a bag's inventory, so bag slots are refused.
    if (IsBagSlot(equipSlot)) return 0;
    HalixItem* equipped = GetItem(kEquipInven, equipSlot);
    HalixItem* stored = GetItem(inven, slot);
    // For the hand slots the kind check reads the opposite hand, not the slot being swapped, so it
    // works while the old item is still in place.
    if (!equipped || !stored || !IsKindAllowedInSlot(equipSlot, stored)) return 0;
    RemoveItem(kEquipInven, equipSlot);
    RemoveItem(inven, slot);
    if (PutItem(kEquipInven, equipSlot, stored) && PutItem(inven, slot, equipped)) return 1;
    // When either put fails, both slots are cleared, which also undoes a first put that succeeded,
    // and the items go back to their old places.
    RemoveItem(kEquipInven, equipSlot);
    RemoveItem(inven, slot);
    PutItem(kEquipInven, equipSlot, equipped);
    PutItem(inven, slot, stored);
    return 0;
}

int CPlayerItemSlotBaseManager::FindEmptyInvenSlot(int* inven, int* slot) const {
    // The search starts at the main bag, so a free equipment slot is never offered, and the lowest
    // inventory with room wins.
    for (int i = kMainBag; i < kInvenCount; ++i) {
        const int empty = FindEmptySlot(i);
        if (empty >= 0) {
            if (inven) *inven = i;
            if (slot) *slot = empty;
            return 1;
        }
    }
    return 0;
}

HalixItem* CPlayerItemSlotBaseManager::FindStackableItem(uint32_t type, int32_t count) const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    for (int i = kMainBag; i < kInvenCount; ++i) {
        const int slots = GetSlotCount(i);
        for (int s = 0; s < slots; ++s) {
            HalixItem* item = GetItem(i, s);
            // The whole count must fit on one stack. With a maximum of 20 and 15 held, a count of
            // 5 returns this item, while 6 moves on to the next slot.
            if (item && item->GetID().m_Type == type &&
                item->GetAttribute(kItemAttrMaxStack) >= item->GetAttribute(kItemAttrStack) + count)
                return item;
        }
    }
    return nullptr;
}
