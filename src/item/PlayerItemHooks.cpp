#include "item/PlayerItemHooks.h"

#include <memory>

#include "entity/CPlayer.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"

namespace {

HalixItemSlotManagerPool& PlayerItemSlotPool() {
    static HalixItemSlotManagerPool s_Pool;
    return s_Pool;
}

}  // namespace

void InstallPlayerItemHooks() {
    PlayerHooks& hooks = GetPlayerHooks();
    hooks.allocItemSlots = [](CPlayer* player) { return PlayerItemSlotPool().Take(player).release(); };
    hooks.freeItemSlots = [](HalixItemSlotManager* manager) {
        PlayerItemSlotPool().Return(std::unique_ptr<HalixItemSlotManager>(manager));
    };
    hooks.createAndEquip = [](CPlayer* player, const HalixID2& item) {
        HalixItemManager* items = HalixItemManager::GetInstance();
        if (items && player->GetItemSlots()) items->CreateAndEquipItem(item, *player->GetItemSlots());
    };
    hooks.removeEquip = [](CPlayer* player, int32_t slot) {
        if (HalixItemSlotManager* slots = player->GetItemSlots()) slots->DeleteEquippedItem(slot);
    };
}
