// The vehicle use-item of a player's item slots: the record that stands for a summoned vehicle, the use
// request 0x1814 and its reply, and the pre-use check.
#include <cstdint>
#include <mutex>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemSlotHooks.h"
#include "item/ItemUseLinks.h"
#include "item/VehicleMessages.h"
#include "net/CNetCommandManager.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "world/CRegionAttrMap.h"
#include "world/TerrainSystemClass.h"

namespace {

constexpr int kVehicleChatKind = 12;
constexpr int32_t kVehicleAttrClassMask = 35;
constexpr int32_t kVehicleAttrLevel = 5;
constexpr int32_t kVehicleTradeWindow = 33;

void VehicleChat(int32_t textId) {
    Services().Chat().AddSystemMessage(GameText(textId), kVehicleChatKind);
}

// Null for no item, no script or a script of another kind; the callers below treat all three as a
// vehicle with its ride flags off.
const CRidingItemScript* RidingScriptOf(const HalixItem* item) {
    return item ? dynamic_cast<const CRidingItemScript*>(item->GetScript()) : nullptr;
}

}  // namespace

// The lock covers only the read of the pointer. The slots keep ownership, so a caller must not
// hold the result across SetUseItem or CancelUseItem, which release the object.
HalixItem* HalixItemSlotManager::GetUseItem() const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_pVehicleItem.get();
}

// No use-item counts as idle, the same as one in state 0.
bool HalixItemSlotManager::IsUseItemIdle() const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return !m_pVehicleItem || m_pVehicleItem->GetState() == 0;
}

// State 2 is the one ApplyVehicleState sets for riding; a vehicle still being summoned is in state
// 1 and gives false.
bool HalixItemSlotManager::IsUseItemCasting() const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    return m_pVehicleItem && m_pVehicleItem->GetState() == 2;
}

// This flag lets a vehicle past the dungeon tile test in CheckVehicleUse.
bool HalixItemSlotManager::IsUseItemCastFlag() const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    const CRidingItemScript* script = RidingScriptOf(m_pVehicleItem.get());
    return script && script->m_RideFlags[0] != 0;
}

// This flag lets a vehicle past the terrain attribute test in CheckVehicleUse.
bool HalixItemSlotManager::IsUseItemCastFlag2() const {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    const CRidingItemScript* script = RidingScriptOf(m_pVehicleItem.get());
    return script && script->m_RideFlags[1] != 0;
}

// The old item goes first, so a failed creation leaves the slot empty, not filled with the
// previous vehicle. The new one gets the fixed ID 1 and is not the inventory item: compare it by
// type, and use m_VehicleItemKey to reach the inventory item.
void HalixItemSlotManager::SetUseItem(uint32_t itemType) {
    std::lock_guard<std::recursive_mutex> lock(m_Lock);
    m_pVehicleItem.reset();
    if (itemType == 0) return;
    if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
        m_pVehicleItem.reset(catalogue->CreateItemFromID(HalixID2(itemType, 1)));
}

// For slots that are not the local player's the call does nothing, so their key is not set here.
void HalixItemSlotManager::SetUseItemID(uint32_t itemType, uint32_t itemId) {
    if (IsLocal()) m_VehicleItemKey = HalixID2(itemType, itemId);
}

void HalixItemSlotManager::SetInventoryVehicleState(int32_t state) {
    if (m_VehicleItemKey.IsNull()) return;
    if (HalixItem* item = FindItemByID2(m_VehicleItemKey)) item->ExchangeState(state);
}

// Puts the vehicle away on the client alone, without a request. The result is true whether or not
// there was something to cancel.
bool HalixItemSlotManager::CancelUseItem() {
    {
        std::lock_guard<std::recursive_mutex> lock(m_Lock);
        if (!m_pVehicleItem || m_pVehicleItem->GetState() == 0) return true;
        if (IsLocal()) {
            // The item is found through the key, so its state must be reset before the key is
            // cleared.
            SetInventoryVehicleState(0);
            ClearUseItemKey();
        }
        m_pVehicleItem.reset();
    }
    // Outside the block on purpose: this function's hold on the slot lock has ended before the
    // player's dismount code runs.
    if (auto* player = dynamic_cast<CPlayer*>(m_pOwner)) player->DismountVehicle();
    return true;
}

// The request: position report first when the player has moved since the last one, then 0x1814.
bool HalixItemSlotManager::SendVehicleRequest(HalixItem* inventoryItem, bool summon) {
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!inventoryItem || !player) return false;
    const D3DXVECTOR3 at = player->GetPosition();
    VehicleUseRequest request;
    // Packed layout: itemType at 0, itemId at 4, inven at 8, slot at 9, x, y and z at 10, 14 and
    // 18, summon at 22, 23 bytes in all. Inventory and slot numbers are cut to one byte.
    request.itemType = inventoryItem->GetID().m_Type;
    request.itemId = inventoryItem->GetID().m_ID;
    request.inven = static_cast<uint8_t>(inventoryItem->GetInven());
    request.slot = static_cast<uint8_t>(inventoryItem->GetSlot());
    request.x = at.x;
    request.y = at.y;
    request.z = at.z;
    request.summon = summon ? 1 : 0;
    if (NetEntityClass2::PositionsDiffer(at, player->GetServerPosition())) {
        player->SetMoveTarget(at, 0, 1);
        player->SendEntityReport(0x1207);
    }
    return SendRequest(kVehicleUseMessage, &request, sizeof(request), inventoryItem,
                       inventoryItem->GetInven(), inventoryItem->GetSlot());
}

// Asks again with the inventory item behind the current ride, summon flag 0. True means that a
// ride and its item were found, even if the send failed; only a successful send shows the text and
// raises the pending flag.
bool HalixItemSlotManager::SendUseItem() {
    if (!IsUseItemCasting()) return false;
    HalixItem* item = m_VehicleItemKey.IsNull() ? nullptr : FindItemByID2(m_VehicleItemKey);
    if (!item) return false;
    if (!SendVehicleRequest(item, false)) return true;
    m_VehicleResends = 0;
    VehicleChat(1400016);
    m_UseRequestPending = 1;
    return true;
}

// Handles two results, 88 and 92, each only at its own stage, and returns true when it acted on
// the event. 88 repeats the request, 92 ends the ride.
bool HalixItemSlotManager::HandleUseItemEvent(int32_t result, int32_t stage) {
    if (result == 88) {
        HalixItem* use = GetUseItem();
        // A repeat needs a use-item that exists and is in state 0; with none, or with one
        // summoning or ridden, the event is left unhandled.
        if (!use || use->GetState() != 0 || stage != 2) return false;
        // A server that keeps refusing would get the request forever; a few tries, then the key goes.
        if (m_VehicleResends >= kMaxVehicleResends) {
            ClientLogOnce("vehicle.resends", "items: vehicle request refused %d times; given up",
                          m_VehicleResends);
            // The count starts over for the next round. The stored key is left as it is.
            m_VehicleResends = 0;
            return false;
        }
        HalixItem* item = m_VehicleItemKey.IsNull() ? nullptr : FindItemByID2(m_VehicleItemKey);
        if (!item || !SendVehicleRequest(item, false)) return false;
        // Only requests that really went out are counted. SendUseItem and TryUseVehicleItem set
        // the count back to 0 after a successful send.
        ++m_VehicleResends;
        m_UseRequestPending = 1;
        return true;
    }
    if (result == 92) {
        if (!IsUseItemCasting() || stage != 0) return false;
        // The same steps as state 0 in ApplyVehicleState. The inventory item is reset through the
        // key, so clearing the key comes last.
        SetUseItem(0);
        if (CPlayer* player = CPlayer::GetLocalPlayer()) {
            player->DismountVehicle();
            player->SetNextState(StateID(0x60006));
        }
        SetInventoryVehicleState(0);
        ClearUseItemKey();
        return true;
    }
    return false;
}

bool HalixItemSlotManager::HasWideClassMask(const HalixItem* item) {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    if (!script) return false;
    const int32_t mask = script->GetAttribute(kVehicleAttrClassMask);
    // 65279 is 0xFEFF. A mask of 0x10000 passes by size, 0x0010 passes by its bit, and 0x0F00
    // passes neither test. The comparison is signed, so a negative mask can pass only by the bit.
    return mask > 65279 || (mask & 0x10) != 0;
}

// The first test that fails decides the text shown, so reordering them changes what the player
// reads. With switch 10 off all tests are skipped, the null checks included.
bool HalixItemSlotManager::CheckVehicleUse(const HalixItem* item) {
    if (!CFeatureSwitch::Instance().IsEnabled(10)) return true;
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player || !item) return false;
    const D3DXVECTOR3& at = player->GetPosition();
    const CRidingItemScript* script = RidingScriptOf(item);
    TerrainSystemClass* terrain = TerrainSystemClass::GetInstance();
    // An item without a riding script is held to the terrain rule like one whose flag is 0.
    if ((!script || script->m_RideFlags[1] == 0) && terrain && terrain->TestAttribute(1, at.x, at.y, at.z)) {
        VehicleChat(HasWideClassMask(item) ? 140039 : 1400015);
        return false;
    }
    CRegionAttrMap* regions = GetRegionAttrMap();
    // A guild war zone lifts the dungeon tile rule, but not the terrain rule above.
    const bool inWar = regions && regions->IsInGuildWarZone(at);
    // The tile index is the position divided by 262144 with the fraction dropped: x = 600000 gives
    // 2.28, so tile 2.
    if (!inWar && (!script || script->m_RideFlags[0] == 0) &&
        CRegionAttrMap::IsDungeonTile(static_cast<int>(at.x / 262144.0f),
                                      static_cast<int>(at.z / 262144.0f))) {
        VehicleChat(1400015);
        return false;
    }
    if (CNetCommandManager* commands = CNetCommandManager::GetInstance();
        commands && commands->CountCommands(player->GetID()) != 0) {
        VehicleChat(1400016);
        return false;
    }
    const uint32_t state = player->GetState().Get();
    if (player->IsInBlockingState() || player->GetTargetState() == 2 || state == 0x20001 ||
        state == 0x20004 || state == 0x50003 || state == 0x50006 || state == 0x60009) {
        VehicleChat(1400010);
        return false;
    }
    if (player->IsDead()) {
        VehicleChat(1400011);
        return false;
    }
    if (state == 0xD0002 || state == 0xD0001) {
        VehicleChat(1400019);
        return false;
    }
    if (HalixItem* use = GetUseItem()) {
        if (use->GetState() == 1) {
            VehicleChat(1400012);
            return false;
        }
        // While riding, only the item behind the stored key gets through, so the same vehicle can
        // be used again but another one cannot.
        if (use->GetState() == 2 && m_VehicleItemKey != item->GetID()) {
            VehicleChat(1400021);
            return false;
        }
    }
    return true;
}

// Runs the general refusals first, then level, class and CheckVehicleUse. Nothing is sent or
// changed before all of them pass.
bool HalixItemSlotManager::TryUseVehicleItem(HalixItem* item) {
    if (IsWindow33Shown()) {
        if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
            catalogue->ShowItemTryError(kTryErrorTrade);
        return false;
    }
    if (const int32_t busy = GetBusyError()) {
        if (const HalixItemManager* catalogue = HalixItemManager::GetInstance())
            catalogue->ShowItemError(busy);
        return false;
    }
    if (const auto& special = GetItemUseLinks().localSpecialMode; special && special()) {
        VehicleChat(3607);
        return false;
    }
    // A request still under way ends the attempt silently, without a text.
    if (IsRequestPending() || !item) return false;
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (!player) return false;
    if (item->GetAttribute(kVehicleAttrLevel) > player->GetEffectiveLevel()) {
        VehicleChat(1610);
        return false;
    }
    // One shared bit is enough: mask 0x6 with type word 0x4 leaves 0x4 and passes, with 0x9 it
    // leaves 0 and is refused. An item without a script skips this test.
    if (const CItemScript* script = item->GetScript();
        script &&
        (static_cast<uint32_t>(script->GetAttribute(kVehicleAttrClassMask)) & player->GetID().m_Type) == 0) {
        VehicleChat(1400001);
        return false;
    }
    if (!CheckVehicleUse(item) || item->IsInUse()) return false;
    // Having no use-item makes this a summon; otherwise the request is about the vehicle already
    // out.
    const bool summon = GetUseItem() == nullptr;
    if (!SendVehicleRequest(item, summon)) return false;
    m_VehicleResends = 0;
    m_UseRequestPending = 1;
    // The key is stored only for a summon that was sent. A failed send leaves the old key, and a
    // second use keeps the key of the vehicle already out.
    if (summon) SetUseItemID(item->GetID().m_Type, item->GetID().m_ID);
    return true;
}
