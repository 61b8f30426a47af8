/*
 * Answers the item window services by forwarding them to item slot managers. Calls about the
 * player's own items use HalixItemSlotManager::GetLocal(), while the use-item calls take an entity
 * and reach its slots through SlotsOf. Missing slots are an ordinary case with a fallback answer,
 * such as no use-item, a stack count of -1, or idle.
 */
#include "windows/market/InventoryWindowServices.h"

#include <string>

#include "entity/CPlayer.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemCoolDownOverlay.h"
#include "tables/CItemScript.h"

void InventoryWindowServices::DrawItemCoolDown(const CItemIcon& icon) {
    DrawItemIconCoolDown(icon);
}

bool InventoryWindowServices::IsCoolDownOver(const CItemIcon& icon) {
    return IsItemIconCoolDownOver(icon);
}

void InventoryWindowServices::ShowItemError(int32_t code) {
    HalixItemManager::ShowItemErrorCode(code);
}

void InventoryWindowServices::UseItem(HalixItem* item) {
    if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal(); items && item) items->UseItem(item);
}

int InventoryWindowServices::ItemStackCount(const HalixID2& item) {
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    const HalixItem* found = items ? items->FindItemByID2(item) : nullptr;
    // -1 means the item was not found, which keeps it apart from a real count.
    return found ? found->GetCurStack() : -1;
}

void InventoryWindowServices::UpdateCarriedWeight() {
    if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal()) items->UpdateWeight();
}

int InventoryWindowServices::CheckCanObtainItem() {
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    // Without a catalogue or local slots the answer is 0, the same as "nothing stops the pick-up".
    return catalogue && items ? catalogue->CheckCanObtainItem(*items, nullptr) : 0;
}

namespace {

HalixItemSlotManager* SlotsOf(const NetEntityClass2* entity) {
    // The cast gives null both for a null entity and for one that is not a player, so callers need
    // a single test.
    const auto* player = dynamic_cast<const CPlayer*>(entity);
    return player ? player->GetItemSlots() : nullptr;
}

}  // namespace

bool InventoryWindowServices::GetUseItem(CPlayer* player, PlayerUseItem* use) {
    HalixItemSlotManager* slots = SlotsOf(player);
    const HalixItem* item = slots ? slots->GetUseItem() : nullptr;
    if (!item) return false;
    // The caller may pass null to ask only whether there is a use-item. When the answer is false,
    // the record is left untouched.
    if (use) {
        use->m_IdentityWord = item->GetID().m_Type;
        use->m_UseState = item->GetState();
        use->m_ScriptName = item->GetScript() ? item->GetScript()->m_CodeName : std::string();
    }
    return true;
}

bool InventoryWindowServices::IsUseItemCasting(const NetEntityClass2* entity) {
    const HalixItemSlotManager* slots = SlotsOf(entity);
    return slots && slots->IsUseItemCasting();
}

bool InventoryWindowServices::UseEntity(const HalixID2& entity) {
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    return slots && slots->TryOpenTreasureEntity(entity.m_Type, entity.m_ID);
}

void InventoryWindowServices::CancelUseItem(NetEntityClass2& entity) {
    if (HalixItemSlotManager* slots = SlotsOf(&entity)) slots->CancelUseItem();
}

bool InventoryWindowServices::IsUseItemIdle(const NetEntityClass2* entity) {
    const HalixItemSlotManager* slots = SlotsOf(entity);
    // No slots means nothing can be in use, so this answers true where IsUseItemCasting answers
    // false.
    return !slots || slots->IsUseItemIdle();
}

void InventoryWindowServices::UseItemMoved(NetEntityClass2& entity, bool inSafeZone, bool onDungeonTile) {
    HalixItemSlotManager* slots = SlotsOf(&entity);
    // The pending test keeps further moves from sending the request again while the first one
    // waits for its answer.
    if (!slots || !slots->IsLocal() || !slots->IsUseItemCasting() || slots->IsUseRequestPending()) return;
    // Each place has its own permission flag, and one forbidden place is enough: a vehicle allowed
    // on dungeon tiles is still refused in a safe zone if the second flag is not set.
    const bool refused =
        (onDungeonTile && !slots->IsUseItemCastFlag()) || (inSafeZone && !slots->IsUseItemCastFlag2());
    if (refused) slots->SendUseItem();
}
