// How items come in and go out: shop replies, pick-up, bank, guild warehouse, event and mall storages,
// quest and fishing items, consignment storage, magic boxes, treasure entities and trade offers.
#include <cstdio>
#include <string>

#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/DebugTrace.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "entity/EntityTemplateDb.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemRequestBytes.h"
#include "item/ItemStorageLinks.h"
#include "net/NetEntityLink.h"
#include "tables/CItemScript.h"
#include "tables/CTextTable.h"
#include "ui/CMouseHandler.h"

namespace {

constexpr uint16_t kStoreBankDepositMessage = 0x1D0E;
constexpr uint16_t kStoreBankWithdrawMessage = 0x1D0F;
constexpr uint16_t kStoreBankMoneyDepositMessage = 0x1D10;
constexpr uint16_t kStoreBankMoneyWithdrawMessage = 0x1D11;
constexpr uint16_t kStorePickUpMessage = 0x1504;
constexpr uint16_t kStoreConsignMessage = 0x1D1D;
constexpr uint16_t kStoreMagicBoxMessage = 0x140D;
constexpr uint16_t kStoreTreasureMessage = 0x1409;
constexpr uint16_t kStoreTradeOfferMessage = 0x1903;

constexpr int32_t kStoreBankManagerWindow = 291;
constexpr int32_t kStoreNpcBankWindow = 30;
constexpr uint32_t kStoreNpcKind = 5;
constexpr uint32_t kStoreObserverFlag = 0x40;
constexpr uint32_t kStoreTimeStampFeature = 150;
constexpr int32_t kStoreItemChatKind = HalixItemManager::kItemChatKind;
constexpr int32_t kStoreSellChatKind = 6;

constexpr int32_t kStoreCreateFailReport = 349;
constexpr int32_t kStoreStackReport = 33;
constexpr int32_t kStoreWareHouseReport = HalixItemSlotManager::kDuplicateReport;

void StoreShowError(int32_t code) {
    if (const HalixItemManager* catalogue = HalixItemManager::GetInstance()) catalogue->ShowItemError(code);
}

// Lets the catalogue pick the sound by item type, whereas StorePlayPickUpSound plays the file
// named in the item's own script. A null item is silent in both.
void StorePlaySound(const HalixItem* item) {
    if (const HalixItemManager* catalogue = HalixItemManager::GetInstance(); catalogue && item)
        catalogue->PlayItemSound(item->GetID().m_Type);
}

void StorePlayPickUpSound(const HalixItem* item) {
    const CItemScript* script = item ? item->GetScript() : nullptr;
    if (script && !script->m_PickupSound.empty())
        Services().Sound().PlayInterfaceSound(script->m_PickupSound.c_str());
}

void StoreChat(const std::string& line, int kind) {
    Services().Chat().AddSystemMessage(line.c_str(), kind);
}

std::string StoreItemLine(const HalixItem* item, int32_t textId) {
    return (item ? item->GetItemName() : std::string()) + " " + GameText(textId);
}

std::string LocalPlayerName() {
    NetEntityLink& link = NetEntityLink::Get();
    return link.DisplayName(link.LocalPlayerKey());
}

// "<player> <text 1613> <item> <count> <text 3201>", the line of a caught or picked-up item.
void ChatGainLine(const HalixItem* item, int gained) {
    char tail[256];
    // Cuts the tail at 255 characters, so a long item name shortens the line instead of running
    // past the buffer. The item is dereferenced here and must not be null.
    std::snprintf(tail, sizeof(tail), " %s %d %s", item->GetItemName().c_str(), gained, GameText(3201));
    StoreChat(LocalPlayerName() + " " + GameText(1613) + tail, kStoreItemChatKind);
}

// The format must take exactly two unsigned values, the type first and then the id.
void ReportCreateFail(const char* subject, const char* format, const GR_Item& record) {
    char body[128];
    std::snprintf(body, sizeof(body), format, record.type, record.id);
    SendBugReport(kStoreCreateFailReport, subject, body);
}

void PrintBankError(int32_t code) {
    // Code 0 is success and prints nothing, so the bank result handlers can pass their code on
    // without checking it.
    if (code == 0) return;
    if (auto& print = GetItemStorageLinks().printBankError) print(code);
}

uint64_t StoreAmount(uint32_t low, uint32_t high) {
    // The cast comes before the shift because shifting a 32-bit value by 32 is undefined. High 1
    // and low 5 give 4294967301.
    return (static_cast<uint64_t>(high) << 32) | low;
}

}  // namespace

// ---- shared steps ----

HalixItem* HalixItemSlotManager::PlaceNewItem(const GR_Item& record, const char* label) {
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    HalixItem* item = catalogue ? catalogue->CreateItemFromGR(record) : nullptr;
    if (!item) return nullptr;
    // Writes the attribute directly, without the log line and weight update of SetCurStack. The
    // callers run UpdateWeight themselves once the item has its place.
    item->SetAttribute(kItemAttrStack, record.stack);
    // When KeepItem refuses the place, the caller gets null just as for a failed creation and must
    // not count the item as received.
    return KeepItem(item, record.inven, record.slot, label) ? item : nullptr;
}

HalixItem* HalixItemSlotManager::StackOrCreate(const GR_Item& record, const char* stackLabel,
                                               const char* createLabel) {
    // The record's stack is the new total, not an increase: a held stack of 5 and a record of 8
    // end at 8. A held item also stays in its present slot, as the record's place is used only for
    // a new one.
    if (HalixItem* held = FindItemByID(record.id)) {
        held->SetCurStack(record.stack, stackLabel);
        return held;
    }
    return PlaceNewItem(record, createLabel);
}

bool HalixItemSlotManager::TakeFromStorage(int32_t code, const GR_Item& record, const char* stackLabel,
                                           const char* createLabel) {
    bool done = false;
    if (code != 0)
        StoreShowError(code);
    else
        done = StackOrCreate(record, stackLabel, createLabel) != nullptr;
    // Reached after an error as well as after success, so a refused withdrawal also closes its
    // request.
    FinishRequest();
    UpdateWeight();
    return done;
}

// ---- NPC shop replies ----

bool HalixItemSlotManager::BuyItemResult(int32_t code, const GR_Item& record, uint32_t low, uint32_t high) {
    // A refused purchase leaves the money as it was, since the two halves are read only after this
    // check.
    if (code != 0) {
        StoreShowError(code);
        FinishRequest();
        return false;
    }
    // The values replace the balance, so they are the new total and not the price. They are stored
    // before the item is placed and therefore hold even if that fails.
    NetEntityLink::Get().SetMoney(low, high);
    const bool done = AddPurchasedItem(record);
    FinishRequest();
    UpdateWeight();
    return done;
}

bool HalixItemSlotManager::AddPurchasedItem(const GR_Item& record) {
    HalixItem* item = StackOrCreate(record, "Buy Item", "Buy Item");
    if (!item) {
        UpdateWeight();
        return false;
    }
    StorePlaySound(item);
    StoreChat(StoreItemLine(item, 4001), kStoreItemChatKind);
    UpdateWeight();
    return true;
}

bool HalixItemSlotManager::SellItemResult(bool success, int32_t /*unused*/, int inven, int slot,
                                          int remaining, uint32_t low, uint32_t high) {
    // The dragged item is released before the outcome is looked at, so a refused sale does not
    // leave it marked as in use.
    if (HalixItem* drag = GetDragItem()) drag->SetInUse(false);
    if (success) {
        if (HalixItem* item = GetItem(inven, slot)) {
            // The line needs the item's name, so it is built before DeleteSlotItem may remove the
            // item.
            StoreChat(StoreItemLine(item, 4006), kStoreSellChatKind);
            // This is the count left after the sale: selling 3 of 10 arrives as 7 and keeps the
            // item, while 0 deletes it.
            if (remaining > 0)
                item->SetCurStack(remaining, "SellItem Result");
            else
                DeleteSlotItem(item, __LINE__, __FILE__, "SellItem Result");
        }
        // Outside the item check, so the balance is updated even when the slot turns out to be
        // empty.
        NetEntityLink::Get().SetMoney(low, high);
    }
    FinishRequest();
    UpdateWeight();
    return success;
}

// ---- bank ----

bool HalixItemSlotManager::BankNpcNamed(uint32_t npcType, uint32_t npcId) const {
    // The kind sits in the upper 16 bits of the type. Type 0x00050012 with id 7 passes, while the
    // same type with id 0 does not.
    return npcId != 0 && (npcType >> 16) == kStoreNpcKind;
}

bool HalixItemSlotManager::TryDepositToBank(HalixItem* item, uint32_t npcType, uint32_t npcId, int bankSlot,
                                            int count) {
    if (IsRequestPending()) return false;
    // One of three conditions is enough: either bank window open with parameter 1, or an NPC of
    // the right kind named by the caller.
    if (!IsItemWindowOpenWithParam(kStoreBankManagerWindow, 1) &&
        !IsItemWindowOpenWithParam(kStoreNpcBankWindow, 1) && !BankNpcNamed(npcType, npcId))
        return false;
    if (!item || item->IsInUse()) return false;
    const int inven = item->GetInven();
    const int slot = item->GetSlot();
    ItemRequestBytes body;
    // The count is not part of the body; it goes only to SendRequest below. The item's place is
    // copied into locals first, as both the body and that call use it.
    body.U32(npcType).U32(npcId).U32(item->GetID().m_ID).U8(inven).U8(slot).U8(bankSlot);
    return SendRequest(kStoreBankDepositMessage, body.data(), body.size(), item, inven, slot, nullptr, -1,
                       bankSlot, count);
}

bool HalixItemSlotManager::DepositToBankResult(int32_t code) {
    // The item is not moved by this reply. It only gives up its in-use mark, on success and on
    // failure.
    if (HalixItem* drag = GetDragItem()) drag->SetInUse(false);
    PrintBankError(code);
    FinishRequest();
    UpdateWeight();
    return code == 0;
}

bool HalixItemSlotManager::TryGetFromBank(uint32_t npcType, uint32_t npcId, int bankSlot, int count) {
    if (IsRequestPending()) return false;
    // Looser than the deposit check: it refuses only when the NPC bank window is open with
    // parameter 0 and no bank NPC is named. With that window closed the request goes on.
    if (IsItemWindowOpenWithParam(kStoreNpcBankWindow, 0) && !BankNpcNamed(npcType, npcId)) return false;
    ItemStorageLinks& links = GetItemStorageLinks();
    // Without the bank link there is no item to find, so the withdrawal is refused before a
    // message is built.
    HalixItem* item = links.bankItem ? links.bankItem(bankSlot) : nullptr;
    if (!item) return false;
    ItemRequestBytes body;
    body.U32(npcType).U32(npcId).U8(bankSlot);
    // The drag fields below are written only after a successful send, so a failed one leaves their
    // earlier values alone.
    if (!SendPlainRequest(kStoreBankWithdrawMessage, body.data(), body.size())) return false;
    StorePlaySound(item);
    // The bank item is the bank window's: remembered by identity, not marked here.
    m_DragItemID = item->GetID();
    // The reply carries only the destination, so GetItemFromBankResult relies on this field to
    // know which bank slot to empty.
    m_DragSlot = bankSlot;
    m_MovedCount = count;
    if (ShouldLog("bank"))
        WriteItemLog("Try GetFromBank %s id:%u Bank slot:%d \n", item->GetItemName().c_str(),
                     item->GetID().m_ID, bankSlot);
    return true;
}

bool HalixItemSlotManager::GetItemFromBankResult(int32_t code, int inven, int slot) {
    bool done = false;
    if (code != 0) {
        PrintBankError(code);
    } else if (auto& take = GetItemStorageLinks().takeBankItem) {
        // Takes the item out of the slot remembered by TryGetFromBank. It must come before
        // ResetDragState, which ends the use of that slot.
        if (HalixItem* item = take(m_DragSlot)) {
            item->SetInUse(false);
            done = KeepItem(item, inven, slot, "Item Get From Bank Result true");
        }
    }
    ResetDragState();
    UpdateWeight();
    return done;
}

bool HalixItemSlotManager::TryDepositMoney(uint32_t low, uint32_t high, uint32_t npcType, uint32_t npcId) {
    const uint64_t amount = StoreAmount(low, high);
    // A zero amount is refused silently, while too large an amount shows text 2120 further down.
    if (IsRequestPending() || amount == 0) return false;
    if (!IsItemWindowOpenWithParam(kStoreBankManagerWindow, 1) &&
        !IsItemWindowOpenWithParam(kStoreNpcBankWindow, 1) && !BankNpcNamed(npcType, npcId))
        return false;
    if (NetEntityLink::Get().LocalMoney() < amount) {
        StoreChat(GameText(2120), kStoreItemChatKind);
        return false;
    }
    ItemRequestBytes body;
    body.U32(low).U32(high).U32(npcType).U32(npcId);
    // Sent as an unlocked request, and DepositMoneyResult accordingly closes none.
    return SendUnlockedRequest(kStoreBankMoneyDepositMessage, body.data(), body.size());
}

bool HalixItemSlotManager::TryWithdrawMoney(uint32_t low, uint32_t high, uint32_t npcType, uint32_t npcId) {
    if (IsRequestPending()) return false;
    if (IsItemWindowOpenWithParam(kStoreNpcBankWindow, 0) && !BankNpcNamed(npcType, npcId)) return false;
    const uint64_t amount = StoreAmount(low, high);
    ItemStorageLinks& links = GetItemStorageLinks();
    // Without the link the stored money counts as 0, so each withdrawal ends with text 2120.
    const uint64_t stored = links.bankMoney ? links.bankMoney() : 0;
    // Zero shows the message too, unlike in TryDepositMoney. An amount equal to the stored money
    // is allowed.
    if (amount == 0 || stored < amount) {
        StoreChat(GameText(2120), kStoreItemChatKind);
        return false;
    }
    ItemRequestBytes body;
    body.U32(low).U32(high).U32(npcType).U32(npcId);
    return SendUnlockedRequest(kStoreBankMoneyWithdrawMessage, body.data(), body.size());
}

bool HalixItemSlotManager::DepositMoneyResult(int32_t code) {
    // Neither money reply writes a balance here; the code is only printed and turned into a yes or
    // no.
    PrintBankError(code);
    UpdateWeight();
    return code == 0;
}

bool HalixItemSlotManager::WithdrawMoneyResult(int32_t code) {
    PrintBankError(code);
    return code == 0;
}

// ---- ground items ----

bool HalixItemSlotManager::TryPickUpItem(uint32_t groundType, uint32_t groundId) {
    NetEntityLink& link = NetEntityLink::Get();
    if (link.HasLocalPlayer() && (link.PlayerFlags(link.LocalPlayerKey()) & kStoreObserverFlag)) {
        StoreChat(GameText(70401), kStoreItemChatKind);
        return false;
    }
    // Asked before the pending check, so a busy player is told the reason, while a request already
    // under way is refused without a message.
    if (const int32_t busy = GetBusyError()) {
        StoreShowError(busy);
        return false;
    }
    if (IsRequestPending()) return false;
    ItemRequestBytes body;
    body.U32(groundType).U32(groundId);
    return SendPlainRequest(kStorePickUpMessage, body.data(), body.size());
}

bool HalixItemSlotManager::PickUpItemResult(const GR_Item& record, uint32_t pickerId) {
    NetEntityLink& link = NetEntityLink::Get();
    // Another player's pick-up only produces a chat line, and none if that player is unknown. It
    // returns before the pending flag is cleared, because a request of the local player may still
    // be waiting for its own answer.
    if (pickerId != link.LocalPlayerKey().m_ID) {
        if (const std::optional<HalixID2> picker = link.FindPlayerById(pickerId))
            StoreChat(link.DisplayName(*picker) + " " + GameText(1032), kStoreItemChatKind);
        UpdateWeight();
        return true;
    }
    m_RequestPending = 0;
    return PickUpForLocal(record, "PickUpItem Result", "Pickup Item", "pick up item stack err ",
                          "pick up item create fail");
}

bool HalixItemSlotManager::PickUpForLocal(const GR_Item& record, const char* stackLabel,
                                          const char* createLabel, const char* stackSubject,
                                          const char* createSubject) {
    HalixItem* held = FindItemByID(record.id);
    // A stack that is in use is not topped up; the record then takes the same path as an item not
    // held at all.
    if (held && held->IsInUse()) held = nullptr;
    HalixItem* item = held;
    int gained = record.stack;
    if (!held) {
        item = PlaceNewItem(record, createLabel);
        if (!item) {
            ReportCreateFail(createSubject, "itemtype:%x, itemid:%x", record);
            UpdateWeight();
            return false;
        }
        StorePlayPickUpSound(item);
    } else {
        // Worked out before the stack is overwritten, since the record holds the new total. A held
        // stack of 5 and a record of 8 give a gain of 3 for the chat line.
        gained = record.stack - held->GetAttribute(kItemAttrStack);
        held->SetCurStack(record.stack, stackLabel);
        StorePlayPickUpSound(held);
        const int32_t maxStack = held->GetAttribute(kItemAttrMaxStack);
        // An oversized stack is reported but keeps its count, and the pick-up still succeeds.
        if (held->GetAttribute(kItemAttrStack) > maxStack) {
            char body[512];
            std::snprintf(
                body, sizeof(body),
                "itemtype:%x, item id:%x, Name:%s max stack:%d, cur stack:%d, \\n pickupiteminven:%d, "
                "pickupitemslot:%d, PickUpItem id:%x, type:%x, pickupitem:%s",
                held->GetID().m_Type, held->GetID().m_ID, held->GetItemName().c_str(), maxStack,
                held->GetAttribute(kItemAttrStack), record.inven, record.slot, record.id, record.type,
                held->GetItemName().c_str());
            SendBugReport(kStoreStackReport, stackSubject, body);
        }
    }
    // An empty text 3201 suppresses the entity effect as well as the chat line.
    if (GameText(3201)[0] != '\0') {
        const int32_t kind = item->GetAttribute(kItemAttrKind);
        // Only grade 9 starts an effect: kind 29 uses 553 and kind 30 uses 569, both with subtype
        // 12.
        if ((kind == 29 || kind == 30) && item->GetAttribute(kItemAttrGrade) == 9)
            Services().Skills().StartEntityEffect(CPlayer::GetLocalPlayer(), kind == 29 ? 553 : 569, 12);
        ChatGainLine(item, gained);
    }
    UpdateWeight();
    return true;
}

// ---- guild warehouse ----

bool HalixItemSlotManager::DepositGuildWareHouseResult(int32_t code, uint32_t itemId, int pageCode,
                                                       int wareHouseSlot) {
    HalixItem* item = FindItemByID(itemId);
    // Released before the code is checked, so a refused deposit frees the item too.
    if (item) item->SetInUse(false);
    ItemStorageLinks& links = GetItemStorageLinks();
    bool done = false;
    if (code != 0) {
        if (links.showGuildResult) links.showGuildResult(code);
    } else if (CInventorySlotManager* wareHouse = links.guildWareHouse ? links.guildWareHouse() : nullptr;
               item && wareHouse) {
        const int page = WareHousePageOfCode(pageCode);
        // The order matters: the page and slot ranges are checked before GetItem is asked about
        // the place. A negative page stops at the first test.
        const bool free = page >= 0 && wareHouse->IsInvenActive(page) && wareHouseSlot >= 0 &&
                          wareHouseSlot < wareHouse->GetSlotCount(page) &&
                          !wareHouse->GetItem(page, wareHouseSlot);
        if (!free) {
            // The item stays where it is rather than be lost between the two holders.
            char body[256];
            std::snprintf(body, sizeof(body),
                          "Deposit Item To GuildWareHouse From Inven DragItem:%d, iWareHouseInven:%d, "
                          "iWareHouseSlot:%d",
                          static_cast<int>(itemId), page, wareHouseSlot);
            SendBugReport(kStoreWareHouseReport, "Deposit Item To GuildWareHouse", body);
        } else {
            // The bag slot is cleared while the item still carries its bag position. Only then do
            // SetInven and SetSlot overwrite that position with the warehouse page and slot.
            ClearSlotItem(item, __LINE__, __FILE__, "DepositToGuildWareHouse Result");
            item->SetInven(page);
            item->SetSlot(wareHouseSlot);
            wareHouse->PutItem(page, wareHouseSlot, item);
            // Renews a stamp that was already set. An item whose time is still 0.0 stays
            // unstamped.
            if (CFeatureSwitch::Instance().IsEnabled(kStoreTimeStampFeature) && item->GetTimeStamp() > 0.0)
                item->SetTimeStamp();
            done = true;
        }
    }
    FinishRequest();
    UpdateWeight();
    return done;
}

bool HalixItemSlotManager::GetItemFromGuildWareHouseResult(int32_t code, uint32_t itemId, int inven,
                                                           int slot) {
    ItemStorageLinks& links = GetItemStorageLinks();
    bool done = false;
    if (code != 0) {
        if (links.showGuildResult) links.showGuildResult(code);
    } else if (CInventorySlotManager* wareHouse = links.guildWareHouse ? links.guildWareHouse() : nullptr) {
        // The reply gives an id but no warehouse place, so the pages are searched in turn. The
        // inner break leaves only the current page; the done flag is what ends the outer loop.
        for (int page = 0; page < kWareHousePages && !done; ++page) {
            for (int s = 0; s < kWareHousePageSlots; ++s) {
                HalixItem* item = wareHouse->GetItem(page, s);
                if (!item || item->GetID().m_ID != itemId) continue;
                // Taken out of the warehouse before KeepItem gives it a bag place, so the two
                // holders do not list it at the same time.
                wareHouse->RemoveItem(page, s);
                done = KeepItem(item, inven, slot, "GetITemToInventoryFromGuildWareHouse");
                break;
            }
        }
    }
    FinishRequest();
    UpdateWeight();
    return done;
}

// ---- event-item and item-mall storages, quests, fishing ----

bool HalixItemSlotManager::GetEventItemResult(int32_t code, const GR_Item& record) {
    // The three storage replies share TakeFromStorage and differ only in the labels they pass, one
    // for a grown stack and one for a new item.
    return TakeFromStorage(code, record, "GetEventItem Ret", "Get EventItem");
}

bool HalixItemSlotManager::GetMallItemResult(int32_t code, const GR_Item& record) {
    return TakeFromStorage(code, record, "GetMallItem Ret", "Get MallItem");
}

bool HalixItemSlotManager::GetExchangeMallItemResult(int32_t code, const GR_Item& record) {
    return TakeFromStorage(code, record, "GetExchangeMallItem Ret", "Get MallItem");
}

bool HalixItemSlotManager::GetQuestItemResult(const GR_Item& record) {
    // Quest items arrive without a request of the player, so unlike the storage replies this one
    // leaves the request state alone.
    const bool done = StackOrCreate(record, "Get Quest Item", "Get Quest Item") != nullptr;
    if (!done) ReportCreateFail("Get Quest item create fail", "itemtype:%x, itemid:%x", record);
    UpdateWeight();
    return done;
}

bool HalixItemSlotManager::FishingGetItemResult(const GR_Item& record) {
    m_RequestPending = 0;
    if (auto& bait = GetItemStorageLinks().fishingBait) {
        const HalixID2 key = bait();
        // Uses up one bait by reporting the reduced count as an erase result: a stack of 5 becomes
        // 4, and the last one arrives as 0. This happens before the catch is placed, so the bait
        // is spent even if the catch cannot be created.
        if (HalixItem* used = key.IsNull() ? nullptr : FindItemByID2(key))
            EraseItemResult(true, key, used->GetInven(), used->GetAttribute(kItemAttrStack) - 1);
    }
    // Goes straight to placement without looking for a held stack with the same id, unlike
    // ExchangeFishingItemResult.
    HalixItem* caught = PlaceNewItem(record, "Fishing GetItem!");
    if (!caught) {
        ReportCreateFail("Fishing End Item Create Fail!!", "ItemType:%x, ItemID:%x", record);
        UpdateWeight();
        return false;
    }
    ChatGainLine(caught, caught->GetAttribute(kItemAttrStack));
    UpdateWeight();
    return true;
}

bool HalixItemSlotManager::ExchangeFishingItemResult(const GR_Item& record) {
    m_RequestPending = 0;
    // The key is copied and the member cleared before the item is used up, so a repeated reply
    // finds a null key and takes nothing more.
    const HalixID2 key = m_FishingUseItemID;
    m_FishingUseItemID = HalixID2();
    if (HalixItem* used = key.IsNull() ? nullptr : FindItemByID2(key))
        EraseItemResult(true, key, used->GetInven(), used->GetAttribute(kItemAttrStack) - 1);
    return PickUpForLocal(record, "ExchangeFishingItem Result", "Fishing GetItem!",
                          "Exchange Fishing item stack err ", "Fishing Exchange Item Create Fail!!");
}

// ---- consignment storage ----

bool HalixItemSlotManager::TryMoveItemFromConsignStorage(HalixItem* item) {
    if (IsRequestPending() || !item) return false;
    ItemRequestBytes body;
    body.Id(item->GetID());
    // The item's id is remembered only once the request has gone out; a failed send leaves the
    // drag id unchanged.
    if (!SendPlainRequest(kStoreConsignMessage, body.data(), body.size())) return false;
    // The storage window's item: remembered by identity only.
    m_DragItemID = item->GetID();
    return true;
}

bool HalixItemSlotManager::MoveItemFromConsignStorageToInvenResult(const GR_Item& record, int32_t code) {
    // Only a held consignment item is let go. Anything else on the mouse stays there.
    if (CMouseHandler* mouse = CMouseHandler::GetInstance();
        mouse && mouse->GetHeldKind() == CMouseHandler::kHeldConsignmentItem)
        mouse->ResetHeld();
    ItemStorageLinks& links = GetItemStorageLinks();
    bool done = false;
    if (code == 0) {
        // Looks at the place named by the record and not for the id across the bags. If that slot
        // holds the same id its stack is set to the record's total; an empty slot or another id
        // leads to a new item.
        HalixItem* item = GetItem(record.inven, record.slot);
        if (item && item->GetID().m_ID == record.id) {
            item->SetCurStack(record.stack, "MoveItemFromConsignStorageToInvenResult true");
        } else {
            item = PlaceNewItem(record, "MoveItemFromConsignStorageToInvenResult true");
        }
        if (item) {
            StorePlayPickUpSound(item);
            done = true;
        }
        // Refreshes on each successful code, even when the item could not be placed.
        if (links.consignRefresh) links.consignRefresh();
    } else if (links.consignShowError) {
        links.consignShowError(code);
    }
    FinishRequest();
    UpdateWeight();
    return done;
}

// ---- magic boxes, treasure entities, trade offers ----

bool HalixItemSlotManager::TryOpenMagicBox(uint32_t a, uint32_t b) {
    if (IsRequestPending()) return false;
    // Both values go into the body unchanged and in argument order; nothing is looked up
    // beforehand.
    ItemRequestBytes body;
    body.U32(a).U32(b);
    return SendPlainRequest(kStoreMagicBoxMessage, body.data(), body.size());
}

bool HalixItemSlotManager::OpenMagicBoxResult(int32_t code, const GR_Item& record) {
    m_RequestPending = 0;
    bool done = false;
    if (code != 0) {
        StoreShowError(code);
    } else if (const HalixItemManager* catalogue = HalixItemManager::GetInstance()) {
        // Creation and placement are one catalogue call here, which is given this manager as the
        // holder, instead of going through PlaceNewItem.
        if (HalixItem* item = catalogue->CreateAndAddItem(record, *this, true)) {
            StorePlayPickUpSound(item);
            done = true;
        }
        // Shown even when the item could not be added, which is why it takes the type from the
        // record and not from the item.
        if (auto& show = GetItemStorageLinks().magicBoxShow) show(record.type);
    }
    UpdateWeight();
    return done;
}

bool HalixItemSlotManager::TryOpenTreasureEntity(uint32_t scriptType, uint32_t entityId) {
    if (IsRequestPending()) return false;
    // A type without an entity template is refused before a message is built.
    if (!EntityTemplateDb::FindScript(scriptType)) return false;
    ItemRequestBytes body;
    body.U32(scriptType).U32(entityId);
    return SendUnlockedRequest(kStoreTreasureMessage, body.data(), body.size());
}

bool HalixItemSlotManager::TryTradeOfferItem(uint32_t itemType, uint32_t itemId, int inven, int slot) {
    if (IsRequestPending()) return false;
    ItemRequestBytes body;
    // The type, id and place come straight from the arguments. The item is neither looked up nor
    // marked as in use here.
    body.U32(itemType).U32(itemId).U8(inven).U8(slot);
    return SendPlainRequest(kStoreTradeOfferMessage, body.data(), body.size());
}
