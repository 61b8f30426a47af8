#pragma once
// What the shop, bank, warehouse, storage and trade operations need of the windows and managers above
// the item library. The shell's wiring of each window or manager installs its links.
#include <cstdint>
#include <functional>

#include "core/HalixID2.h"
#include "core/Hook.h"

class CInventorySlotManager;
class HalixItem;
struct GR_Item;

struct ItemStorageLinks {
    // The bank windows (the bank manager window 291 with feature 135, else the NPC banker window 30).
    Hook<std::function<void(int32_t code)>> printBankError{"ItemStorageLinks.printBankError"};
    // The item in a bank slot, still owned by the bank window; null when empty.
    Hook<std::function<HalixItem*(int32_t bankSlot)>> bankItem{"ItemStorageLinks.bankItem"};
    // The bank window lets go of the item in that slot; the caller owns it from now.
    Hook<std::function<HalixItem*(int32_t bankSlot)>> takeBankItem{"ItemStorageLinks.takeBankItem"};
    // The deposited item (still in our inventory) goes into the bank window's slot.
    Hook<std::function<void(uint32_t itemId, int32_t bankSlot)>> storeBankItem{
        "ItemStorageLinks.storeBankItem"};
    Hook<std::function<uint64_t()>> bankMoney{"ItemStorageLinks.bankMoney"};
    // The deposit reply came: the bank manager takes its next request.
    Hook<std::function<void()>> bankRequestAnswered{"ItemStorageLinks.bankRequestAnswered"};

    // The guild data manager: its warehouse (pages are inventories 0-11; null without one), its money,
    // the withdrawal permission test and the result texts (the guild master id is the item use's link).
    Hook<std::function<CInventorySlotManager*()>> guildWareHouse{"ItemStorageLinks.guildWareHouse"};
    Hook<std::function<uint64_t()>> guildWareHouseMoney{"ItemStorageLinks.guildWareHouseMoney"};
    Hook<std::function<bool()>> guildPermits{"ItemStorageLinks.guildPermits"};
    // Items may move, split, merge and swap inside the warehouse.
    Hook<std::function<bool()>> wareHouseMovePermitted{"ItemStorageLinks.wareHouseMovePermitted"};
    Hook<std::function<void(int32_t code)>> showGuildResult{"ItemStorageLinks.showGuildResult"};

    // The consignment storage window (41), the magic-box window (39), the fishing window (227).
    Hook<std::function<void()>> consignRefresh{"ItemStorageLinks.consignRefresh"};
    Hook<std::function<void(int32_t code)>> consignShowError{"ItemStorageLinks.consignShowError"};
    Hook<std::function<void(uint32_t itemType)>> magicBoxShow{"ItemStorageLinks.magicBoxShow"};
    // The bait in the fishing window's item slot while the local player fishes; null key otherwise.
    Hook<std::function<HalixID2()>> fishingBait{"ItemStorageLinks.fishingBait"};

    // The player trade window (33): open; a refused offer (print the code's text, release the offered
    // items, reset and close); our own offer registered; the partner's offered item (the window takes
    // it; false when its 30 places are full).
    Hook<std::function<bool()>> tradeWindowOpen{"ItemStorageLinks.tradeWindowOpen"};
    Hook<std::function<void(int32_t code)>> tradeRefused{"ItemStorageLinks.tradeRefused"};
    Hook<std::function<void()>> tradeOwnOfferDone{"ItemStorageLinks.tradeOwnOfferDone"};
    Hook<std::function<bool(HalixItem* item, int32_t tradeSlot)>> tradePartnerOffer{
        "ItemStorageLinks.tradePartnerOffer"};

    // The local player's skills: a skill effect carried.
    Hook<std::function<bool(int32_t effectId)>> hasSkillEffect{"ItemStorageLinks.hasSkillEffect"};

    // The event-item and item-mall storages let go of a taken slot.
    Hook<std::function<void(int32_t slot)>> eventItemTaken{"ItemStorageLinks.eventItemTaken"};
    Hook<std::function<void(int32_t slot)>> mallItemTaken{"ItemStorageLinks.mallItemTaken"};
    // The exchange list window drops the taken entry (list index, item type).
    Hook<std::function<void(int32_t index, uint32_t itemType)>> exchangeEntryTaken{
        "ItemStorageLinks.exchangeEntryTaken"};
};

ItemStorageLinks& GetItemStorageLinks();
// The window manager's answer; false before it exists.
bool IsItemWindowOpenWithParam(int32_t windowId, int32_t parameter);
