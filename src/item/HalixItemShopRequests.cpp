// Requests of the NPC shop, the stack merge, the guild warehouse, the event-item and item-mall
// storages, and the preparation of a skill item for the skill window.
#include <memory>

#include "core/CFeatureSwitch.h"
#include "core/ServiceHub.h"
#include "entity/CNpc.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemRequestBytes.h"
#include "item/ItemStorageLinks.h"
#include "item/ItemUseLinks.h"
#include "net/NetEntityLink.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "world/SceneGraphClass.h"

namespace {

// While this feature is on, buying and selling use the WithShopByte message ids, and their bodies
// end with one extra byte; message id and body length must always change together.
constexpr uint32_t kShopShopByteFeature = 94;
constexpr uint16_t kShopBuyMessage = 0x1513;
constexpr uint16_t kShopBuyWithShopByteMessage = 0x1515;
constexpr uint16_t kShopSellMessage = 0x1501;
constexpr uint16_t kShopSellWithShopByteMessage = 0x1516;
constexpr uint16_t kShopMoveStackMessage = 0x1509;
constexpr int32_t kShopTooManyCode = 14;  // "too many" of the item result texts
constexpr uint16_t kShopWareHouseDepositMessage = 0x1D21;
constexpr uint16_t kShopWareHouseWithdrawMessage = 0x1D22;
constexpr uint16_t kShopGuildMoneyDepositMessage = 0x1D23;
constexpr uint16_t kShopGuildMoneyWithdrawMessage = 0x1D24;
constexpr uint16_t kShopEventItemMessage = 0x141B;
constexpr uint16_t kShopMallItemMessage = 0x1426;
constexpr uint16_t kShopExchangeMallItemMessage = 0x144E;

constexpr uint32_t kShopNpcKind = 5;
constexpr int32_t kShopPriceAttr = 3;
// The script's withdrawal fee of guild warehouse pages 0-8.
constexpr int32_t kShopFeeAttr = 4;
constexpr int32_t kShopEffectGroupAttr = 88;
// Effect id of group 1. The mall check adds group - 1, so groups 1 to 4 stand for ids 40999 to
// 41002.
constexpr int32_t kShopFirstMallEffect = 40999;
// Pages 0 to 8 are tested against the fee; a withdrawal from page 9 upwards skips that test.
constexpr int kShopFeePages = 9;

constexpr int32_t kShopErrorNotEnoughMoney = 7;
constexpr int32_t kShopErrorCannotSell = 30;
constexpr int32_t kShopErrorEffectCarried = 135;
constexpr int32_t kShopGuildNoPermission = 110;
constexpr int32_t kShopGuildNoFeeMoney = 111;
constexpr int32_t kShopGuildNoMoney = 105;
constexpr int32_t kShopGuildWareHouseNoMoney = 106;

void ShopShowError(int32_t code) {
    if (const HalixItemManager* catalogue = HalixItemManager::GetInstance()) catalogue->ShowItemError(code);
}

// Refused with its item error while a request is pending or the manager is busy.
bool ShopRequestSlotFree(const HalixItemSlotManager& items) {
    // The pending test is not passive: once the timeout has passed, it releases the old request's
    // items and lets this one through. The busy code is only asked for when nothing is pending.
    const int32_t code =
        items.IsRequestPending() ? HalixItemSlotManager::kErrorPending : items.GetBusyError();
    if (code == 0) return true;
    ShopShowError(code);
    return false;
}

void ShopPlaySound(const HalixItem* item) {
    if (const HalixItemManager* catalogue = HalixItemManager::GetInstance(); catalogue && item)
        catalogue->PlayItemSound(item->GetID().m_Type);
}

bool ShopCursorItemBound() {
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    return catalogue && catalogue->IsCursorItemBound();
}

bool ShopByteFeature() {
    return CFeatureSwitch::Instance().IsEnabled(kShopShopByteFeature);
}

uint64_t ShopMoney() {
    return NetEntityLink::Get().LocalMoney();
}

// The high half is widened before the shift, because shifting a 32-bit value by 32 is undefined.
// With low 5 and high 1 the result is 4294967301.
uint64_t ShopAmount(uint32_t low, uint32_t high) {
    return (static_cast<uint64_t>(high) << 32) | low;
}

// Compares the item's kItemAttrGrade value with the list. The item is dereferenced without a test,
// so callers must rule out null first.
bool IsGroupOf(const HalixItem* item, std::initializer_list<int32_t> groups) {
    const int32_t group = item->GetAttribute(kItemAttrGrade);
    for (int32_t g : groups)
        if (g == group) return true;
    return false;
}

}  // namespace

// The codes run in two blocks with a gap: pages 0 to 8 become 151 to 159, and page 9 becomes 170.
// Any page outside the range gives 255, which WareHousePageOfCode does not map back to a page.
int HalixItemSlotManager::WareHousePageCode(int page) {
    if (page >= 0 && page <= 8) return 151 + page;
    if (page >= 9 && page < kWareHousePages) return 161 + page;
    return 255;
}

// Inverse of WareHousPageCode: 159 gives page 8, 170 gives page 9 and 172 gives page 11. Codes in
// the gap between the blocks, and 255, give -1.
int HalixItemSlotManager::WareHousePageOfCode(int code) {
    if (code >= 151 && code <= 159) return code - 151;
    if (code >= 170 && code <= 172) return code - 161;
    return -1;
}

// ---- NPC shop ----

bool HalixItemSlotManager::TryBuyFromNpc(const NpcShopRecord& shop) {
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!catalogue) return false;
    // Only a seller whose type has 5 in its upper 16 bits is tested for existence and price; a
    // type of 0x00050012 qualifies. For any other seller the method goes straight on to the
    // general checks.
    if ((shop.npc.m_Type >> 16) == kShopNpcKind) {
        if (!NetEntityLink::Get().EntityExists(shop.npc)) return false;
        const CItemScript* script = catalogue->FindScript(shop.scriptId);
        if (!script) return false;
        const int32_t price = script->GetAttribute(kShopPriceAttr);
        // The test for a positive price comes first because the cast to unsigned would turn a
        // negative price into a huge one. A price equal to the money held passes.
        if (price > 0 && static_cast<uint64_t>(price) > ShopMoney()) {
            catalogue->ShowItemError(kShopErrorNotEnoughMoney);
            return false;
        }
    }
    // Stands after the money test, so a buyer who is short of money sees that error even while
    // another request is pending.
    if (!CheckTryAllowed()) return false;
    // A temporary item with id 0, built only so that CheckCanObtainItem has something to examine.
    // It never enters a slot, and the unique_ptr deletes it on every way out.
    const std::unique_ptr<HalixItem> bought(catalogue->CreateItemFromID(HalixID2(shop.scriptId, 0)));
    if (const int code = catalogue->CheckCanObtainItem(*this, bought.get())) {
        catalogue->ShowItemError(code);
        return false;
    }
    ItemRequestBytes body;
    body.Id(shop.npc).U32(shop.scriptId).U32(0).Bytes(shop.shopBytes, sizeof(shop.shopBytes));
    // Read once and reused, so that the message id and the optional last byte cannot disagree.
    const bool withShopByte = ShopByteFeature();
    if (withShopByte) body.U8(shop.npcShopByte);
    // No owned item takes part in a purchase, so the plain form is enough: it sets the pending
    // flag without marking an item in use.
    return SendPlainRequest(withShopByte ? kShopBuyWithShopByteMessage : kShopBuyMessage, body.data(),
                            body.size());
}

bool HalixItemSlotManager::TrySellToNpc(const NpcShopRecord& shop) {
    if (!CheckTryAllowed()) return false;
    HalixItem* item = shop.item;
    if (!item || item->IsInUse()) return false;
    // Items of these grades are refused here with an error text, before anything is sent.
    if (IsGroupOf(item, {9, 10, 12, 14, 18, 19})) {
        ShopShowError(kShopErrorCannotSell);
        return false;
    }
    if (ShopCursorItemBound()) return false;
    ItemRequestBytes body;
    body.Id(shop.npc).Id(item->GetID()).U8(shop.inven).U8(shop.slot).U8(shop.count);
    const bool withShopByte = ShopByteFeature();
    if (withShopByte) body.U8(shop.npcShopByte);
    // On success the sold item is marked in use and its slot and count are remembered until the
    // request finishes. There is no target, hence the null and the two -1 values.
    if (!SendRequest(withShopByte ? kShopSellWithShopByteMessage : kShopSellMessage, body.data(), body.size(),
                     item, shop.inven, shop.slot, nullptr, -1, -1, shop.count))
        return false;
    ShopPlaySound(item);
    return true;
}

namespace {
// The low byte of the shop NPC's tax rate (buy) or second rate (sell); 0 without the NPC.
uint8_t ShopNpcRateByte(const HalixID2& npc, bool buy) {
    const SceneGraphClass* scene = SceneGraphClass::GetInstance();
    // The cast gives null both for an unknown id and for an entity that is not a CNpc, so either
    // case yields rate 0.
    const auto* entity = scene ? dynamic_cast<const CNpc*>(scene->FindEntity(npc)) : nullptr;
    if (!entity) return 0;
    return static_cast<uint8_t>((buy ? entity->GetRateA() : entity->GetRateB()) & 0xFF);
}
}  // namespace

bool HalixItemSlotManager::TryBuyItem(const HalixID2& npc, int32_t page, int32_t slot, uint32_t itemType,
                                      int32_t count, bool modeTwo) {
    // Page, slot and count each travel in one byte, so values that would be cut by the casts below
    // are refused here. A count of 0 is refused as well.
    if (count <= 0 || count > 255 || page < 0 || page > 255 || slot < 0 || slot > 255) return false;
    NpcShopRecord shop;
    shop.npc = npc;
    // The order of these bytes is the order on the wire: page 2, slot 5 and count 10 with modeTwo
    // set go out as 2, 5, 10, 1.
    shop.shopBytes[0] = static_cast<uint8_t>(page);
    shop.shopBytes[1] = static_cast<uint8_t>(slot);
    shop.shopBytes[2] = static_cast<uint8_t>(count);
    shop.shopBytes[3] = modeTwo ? 1 : 0;
    shop.scriptId = itemType;
    shop.count = count;
    // Filled in either case, but TryBuyFromNpc sends it only while the feature is on.
    shop.npcShopByte = ShopNpcRateByte(npc, true);
    return TryBuyFromNpc(shop);
}

bool HalixItemSlotManager::TrySellItem(const HalixID2& npc, HalixItem* item, int32_t inven, int32_t slot,
                                       int32_t count) {
    // A count of zero or less fails silently, while one above 255 tells the player why.
    if (count <= 0) return false;
    if (count > 255) {
        // The count travels in one byte: a bigger stack is sold in parts.
        HalixItemManager::ShowItemErrorCode(kShopTooManyCode);
        return false;
    }
    NpcShopRecord shop;
    shop.npc = npc;
    shop.item = item;
    shop.inven = inven;
    shop.slot = slot;
    shop.count = count;
    shop.npcShopByte = ShopNpcRateByte(npc, false);
    return TrySellToNpc(shop);
}

// ---- part of a stack onto another item ----

bool HalixItemSlotManager::TryMoveItemStack(HalixItem* source, int targetInven, int targetSlot, int count) {
    if (!CheckTryAllowed()) return false;
    if (!source || source->IsInUse()) return false;
    // The target slot must already hold another item; a move to an empty slot is refused here
    // without a message.
    HalixItem* target = GetItem(targetInven, targetSlot);
    if (!target || target == source || target->IsInUse()) return false;
    ItemRequestBytes body;
    // The body names the source by id, bag and slot, then the target in the same way, then the
    // count.
    body.Id(source->GetID()).U8(source->GetInven()).U8(source->GetSlot());
    body.Id(target->GetID()).U8(targetInven).U8(targetSlot).U8(count);
    // Only the source is marked in use. The target is remembered by bag and slot alone, so
    // GetTargetItem returns null for this request.
    if (!SendRequest(kShopMoveStackMessage, body.data(), body.size(), source, source->GetInven(),
                     source->GetSlot(), nullptr, targetInven, targetSlot, count))
        return false;
    ShopPlaySound(source);
    return true;
}

// ---- guild warehouse ----

bool HalixItemSlotManager::GuildWithdrawAllowed() const {
    ItemStorageLinks& links = GetItemStorageLinks();
    const ItemUseLinks& use = GetItemUseLinks();
    // A missing link and a master id of 0 are treated alike: there is no master to compare with,
    // and the check passes.
    const uint32_t master = use.guildMasterId ? use.guildMasterId() : 0;
    if (master == 0) return true;
    const bool permitted = links.guildPermits && links.guildPermits();
    // Both conditions must hold: the permits link answers true and the local player's id equals
    // the master's. Once a master is known, a missing permits link counts as a refusal.
    if (permitted && NetEntityLink::Get().LocalPlayerKey().m_ID == master) return true;
    if (links.showGuildResult) links.showGuildResult(kShopGuildNoPermission);
    return false;
}

bool HalixItemSlotManager::TryDepositGuildWareHouse(uint32_t value, uint32_t itemId, int page, uint8_t byte) {
    HalixItem* item = FindItemByID(itemId);
    // FindItemByID may return null, and this check catches that too. The lines below dereference
    // the item and depend on it.
    if (const int32_t code = CheckTryAllowed2(item)) {
        ShopShowError(code);
        return false;
    }
    // Same grades as for selling, plus grade 5. The refusal goes to the chat as a system message
    // instead of an item error.
    if (IsGroupOf(item, {5, 9, 10, 12, 14, 18, 19})) {
        Services().Chat().AddSystemMessage(GameText(2124), 6);
        return false;
    }
    if (ShopCursorItemBound()) return false;
    const int inven = item->GetInven();
    const int slot = item->GetSlot();
    ItemRequestBytes body;
    // The page is sent as its code, so page 0 leaves as 151.
    body.U32(value).U32(itemId).U8(inven).U8(slot).U8(WareHousePageCode(page)).U8(byte);
    return SendRequest(kShopWareHouseDepositMessage, body.data(), body.size(), item, inven, slot);
}

bool HalixItemSlotManager::TryGetItemFromGuildWareHouse(uint32_t value, uint32_t itemId, int page,
                                                        uint8_t byte1, uint8_t byte2, uint8_t byte3) {
    // Unlike CheckTryAllowed, this shows an error for a pending request as well as for a busy
    // manager.
    if (!ShopRequestSlotFree(*this)) return false;
    if (!GuildWithdrawAllowed()) return false;
    ItemStorageLinks& links = GetItemStorageLinks();
    CInventorySlotManager* wareHouse = links.guildWareHouse ? links.guildWareHouse() : nullptr;
    if (!wareHouse) return false;
    const HalixItem* stored = nullptr;
    // All pages are searched by id, whatever page was passed in. Testing stored in both loop
    // conditions ends the two loops at the first match.
    for (int p = 0; p < kWareHousePages && !stored; ++p)
        for (int s = 0; s < kWareHousePageSlots && !stored; ++s)
            if (const HalixItem* item = wareHouse->GetItem(p, s); item && item->GetID().m_ID == itemId)
                stored = item;
    if (!stored) return false;
    if (page >= 0 && page < kShopFeePages) {
        const CItemScript* script = stored->GetScript();
        const int32_t fee = script ? script->GetAttribute(kShopFeeAttr) : 0;
        // With a fee of 500, holding 499 is refused and holding 500 passes. An item without a
        // script counts as free of charge.
        if (fee > 0 && ShopMoney() < static_cast<uint64_t>(fee)) {
            if (links.showGuildResult) links.showGuildResult(kShopGuildNoFeeMoney);
            return false;
        }
    }
    ItemRequestBytes body;
    body.U32(value).U32(itemId).U8(WareHousePageCode(page)).U8(byte1).U8(byte2).U8(byte3);
    return SendPlainRequest(kShopWareHouseWithdrawMessage, body.data(), body.size());
}

bool HalixItemSlotManager::TryDepositGuildMoney(uint32_t value, uint32_t low, int32_t high) {
    // The cast keeps the bits of high, so a negative high becomes an enormous amount and is
    // normally refused here.
    if (ShopMoney() < ShopAmount(low, static_cast<uint32_t>(high))) {
        if (auto& show = GetItemStorageLinks().showGuildResult) show(kShopGuildNoMoney);
        return false;
    }
    ItemRequestBytes body;
    body.U32(value).U32(low).U32(static_cast<uint32_t>(high));
    // Money requests neither test nor set the pending flag, so they can go out while an item
    // request is still waiting.
    return SendUnlockedRequest(kShopGuildMoneyDepositMessage, body.data(), body.size());
}

bool HalixItemSlotManager::TryWithdrawGuildMoney(uint32_t value, uint32_t low, int32_t high) {
    ItemStorageLinks& links = GetItemStorageLinks();
    const uint64_t stored = links.guildWareHouseMoney ? links.guildWareHouseMoney() : 0;
    // Without the money link the warehouse counts as empty, and only an amount of 0 gets past this
    // test. It runs before the permission check, so a lack of money is reported first.
    if (stored < ShopAmount(low, static_cast<uint32_t>(high))) {
        if (links.showGuildResult) links.showGuildResult(kShopGuildWareHouseNoMoney);
        return false;
    }
    if (!GuildWithdrawAllowed()) return false;
    ItemRequestBytes body;
    body.U32(value).U32(low).U32(static_cast<uint32_t>(high));
    return SendUnlockedRequest(kShopGuildMoneyWithdrawMessage, body.data(), body.size());
}

// ---- event-item and item-mall storages ----

bool HalixItemSlotManager::TryGetEventItem(uint32_t value, uint32_t secondValue) {
    if (!ShopRequestSlotFree(*this)) return false;
    ItemRequestBytes body;
    body.U32(value).U32(secondValue);
    return SendPlainRequest(kShopEventItemMessage, body.data(), body.size());
}

// Shared by both mall requests, which differ only in the message id they pass in.
bool HalixItemSlotManager::TryTakeMallItem(uint16_t id, uint32_t value, const HalixItem* item) {
    if (!item) return false;
    const int32_t kind = item->GetAttribute(kItemAttrKind);
    const int32_t group = item->GetAttribute(kShopEffectGroupAttr);
    if ((kind == 112 || kind == 120) && group >= 1 && group <= 4) {
        auto& hasEffect = GetItemStorageLinks().hasSkillEffect;
        // Group 3 asks for effect 41001. If the player already carries it, the item is refused;
        // without the link the test is skipped.
        if (hasEffect && hasEffect(kShopFirstMallEffect + group - 1)) {
            ShopShowError(kShopErrorEffectCarried);
            return false;
        }
    }
    // A wholly empty bag slot is required even if the bag holds a stack of the same type.
    if (!HasFreeBagSlot()) {
        Services().Chat().AddSystemMessage(GameText(1102), HalixItemManager::kItemChatKind);
        return false;
    }
    if (!ShopRequestSlotFree(*this)) return false;
    ItemRequestBytes body;
    // The item is named by its type, not by its id.
    body.U32(value).U32(item->GetID().m_Type);
    return SendPlainRequest(id, body.data(), body.size());
}

bool HalixItemSlotManager::TryGetMallItem(uint32_t value, const HalixItem* item) {
    return TryTakeMallItem(kShopMallItemMessage, value, item);
}

bool HalixItemSlotManager::TryGetExchangeMallItem(uint32_t value, const HalixItem* item) {
    return TryTakeMallItem(kShopExchangeMallItemMessage, value, item);
}
