/*
 * Takes the server's answers to item requests apart and passes them to the local player's slot
 * manager, to NetEntityLink for money, and to the storage links for trade, bank and mall windows.
 * Each handler reads its fixed-size body before it looks for a slot manager, then picks fields by
 * byte offset; body[0] is the result, and 0 means success. Some handlers show a refusal and end
 * the request themselves, while others pass the code on to the manager. The table at the end ties
 * the handlers to their message ids.
 */
#include "item/ItemSlotResultMessages.h"

#include <vector>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "item/HalixItem.h"
#include "item/HalixItemBase.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "item/ItemStorageLinks.h"
#include "net/CPendingProtocolList.h"
#include "net/NetEntityLink.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"

namespace {

// Sent by the trade offer handler when the server refuses an offer.
constexpr uint16_t kSlotResultTradeCancel = 0x1906;
// The id under which the mall exchange waits in the pending list; its reply carries the same id.
constexpr uint16_t kSlotResultExchangeMall = 0x144E;

// Seeks to an absolute offset in the body, so fields can be read in any order whatever was read
// before.
uint32_t SlotResultU32(ByteReader& r, size_t at) {
    r.Seek(at);
    return r.U32();
}

}  // namespace

// Also registered for 0x1516. Four single bytes are followed by two 32-bit values at 4 and 8,
// which makes 12. A refusal is shown first and still reaches SellItemResult, with false as its
// first argument.
int Unflat_1501(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 12, "sell item");
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots) return 0;
    ByteReader r(body.data(), body.size());
    const int32_t result = body[0];
    HalixItemManager::ShowItemErrorCode(result);
    slots->SellItemResult(result == 0, 0, body[1], body[2], body[3], SlotResultU32(r, 4),
                          SlotResultU32(r, 8));
    return 0;
}

// Needs no slot manager: the two values at 1 and 5 go straight to NetEntityLink. After a refusal
// they are not applied, so the known money stays as it was.
int Unflat_1503(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 9, "money");
    ByteReader r(body.data(), body.size());
    if (body[0] != 0) {
        HalixItemManager::ShowItemErrorCode(body[0]);
        return 0;
    }
    NetEntityLink::Get().SetMoney(SlotResultU32(r, 1), SlotResultU32(r, 5));
    return 0;
}

// Layout: result, picker id at 1, a 55-byte item record at 5 and a flag at 60. The list {5} passed
// to the reader names the offset of that record, as it does in the other handlers here, and must
// change together with the ReadItemRecordAt offset.
int Unflat_1504(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 61, "pick up", {5});
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots) return 0;
    ByteReader r(body.data(), body.size());
    const int32_t result = body[0];
    const uint32_t picker = SlotResultU32(r, 1);
    // PickUpItemResult is not reached on a refusal, so the request is ended here, whoever the
    // picker is.
    if (result != 0) {
        slots->FinishRequest();
        HalixItemManager::ShowItemErrorCode(result);
        return 0;
    }
    if (body[60] != 0) {
        // No item to take, but our own pick-up is answered all the same.
        if (NetEntityLink::Get().LocalPlayerKey().m_ID == picker) slots->FinishRequest();
        return 0;
    }
    slots->PickUpItemResult(ReadItemRecordAt(r, 5), picker);
    return 0;
}

// Also registered for 0x1515. The record fills bytes 1 to 55, so the two values start at 56 and
// 60. A refusal is not shown here; BuyItemResult gets the code along with the record.
int Unflat_1513(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 64, "buy item", {1});
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots) return 0;
    ByteReader r(body.data(), body.size());
    const GR_Item record = ReadItemRecordAt(r, 1);
    slots->BuyItemResult(body[0], record, SlotResultU32(r, 56), SlotResultU32(r, 60));
    return 0;
}

// The record sits at 7 to 61, between the coupon's fields at 1, 5 and 6 and the purchase values at
// 62 and 66; the last byte, 70, belongs to the coupon call.
int Unflat_1514(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 71, "buy with coupon", {7});
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots) return 0;
    ByteReader r(body.data(), body.size());
    // Neither result call below runs after a refusal, so this branch must show the error and end
    // the request itself.
    if (body[0] != 0) {
        HalixItemManager::ShowItemErrorCode(body[0]);
        slots->FinishRequest();
        return 0;
    }
    slots->UseDiscountItemResult(body[70], SlotResultU32(r, 1), body[5], body[6]);
    const GR_Item record = ReadItemRecordAt(r, 7);
    // The code is a fixed 0 because refusals have already returned; from here on it is handled
    // like a plain purchase.
    slots->BuyItemResult(0, record, SlotResultU32(r, 62), SlotResultU32(r, 66));
    return 0;
}

// An item that arrives without a request result to show: a non-zero code, a missing manager or a
// missing catalogue drops it without a message.
int Unflat_1B09(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 56, "item created", {1});
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    if (!slots || !catalogue || body[0] != 0) return 0;
    ByteReader r(body.data(), body.size());
    catalogue->CreateAndAddItem(ReadItemRecordAt(r, 1), *slots, true);
    return 0;
}

int Unflat_1903(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 61, "trade offer", {6});
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    // Ends the request before any of the returns below, so the slots are released even when the
    // trade window has closed or the offer was refused.
    if (slots) slots->FinishRequest();
    ItemStorageLinks& links = GetItemStorageLinks();
    // Links can be empty, so each is tested before its call. With no open trade window the reply
    // ends here, and a refusal then sends no cancel.
    if (!links.tradeWindowOpen || !links.tradeWindowOpen()) return 0;
    ByteReader r(body.data(), body.size());
    const int32_t result = body[0];
    if (result != 0) {
        HalixItemSlotManager::SendUnlockedRequest(kSlotResultTradeCancel, nullptr, 0);
        if (links.tradeRefused) links.tradeRefused(result);
        return 0;
    }
    // The id at 1 tells whose offer this is. Our own only needs confirming, so no item is built
    // from the record.
    if (SlotResultU32(r, 1) == NetEntityLink::Get().LocalPlayerKey().m_ID) {
        if (links.tradeOwnOfferDone) links.tradeOwnOfferDone();
        return 0;
    }
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    HalixItem* item = catalogue ? catalogue->CreateItemFromGR(ReadItemRecordAt(r, 6)) : nullptr;
    if (!item) return 0;
    const int32_t tradeSlot = body[5];
    item->SetSlot(tradeSlot);
    // The new item belongs to this handler until the link returns true; if the link is empty or
    // declines, it is deleted here. The slot is set before the hand-over.
    if (!links.tradePartnerOffer || !links.tradePartnerOffer(item, tradeSlot)) delete item;
    return 0;
}

// The manager judges the result first. The window then hears that its request was answered,
// whatever the outcome, and the item is stored only when the manager reported success.
int Unflat_1D0E(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 6, "bank deposit");
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots) return 0;
    ByteReader r(body.data(), body.size());
    const bool done = slots->DepositToBankResult(body[0]);
    if (auto& answered = GetItemStorageLinks().bankRequestAnswered) answered();
    if (done)
        if (auto& store = GetItemStorageLinks().storeBankItem) store(SlotResultU32(r, 1), body[5]);
    return 0;
}

// Passes all three bytes on unjudged, so the manager also deals with refusals.
int Unflat_1D0F(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 3, "bank withdrawal");
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots) return 0;
    slots->GetItemFromBankResult(body[0], body[1], body[2]);
    return 0;
}

int Unflat_1D10(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 1, "bank money deposit");
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal(); slots)
        slots->DepositMoneyResult(body[0]);
    return 0;
}

int Unflat_1D11(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 1, "bank money withdrawal");
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal(); slots)
        slots->WithdrawMoneyResult(body[0]);
    return 0;
}

int Unflat_1D1D(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 56, "consignment storage", {1});
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots) return 0;
    ByteReader r(body.data(), body.size());
    // The result goes last here, after the record, unlike in the neighbouring calls.
    slots->MoveItemFromConsignStorageToInvenResult(ReadItemRecordAt(r, 1), body[0]);
    return 0;
}

// Shares its 7-byte layout with the withdrawal below: result, a 32-bit value at 1, then two single
// bytes.
int Unflat_1D21(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 7, "guild warehouse deposit");
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots) return 0;
    ByteReader r(body.data(), body.size());
    slots->DepositGuildWareHouseResult(body[0], SlotResultU32(r, 1), body[5], body[6]);
    return 0;
}

int Unflat_1D22(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 7, "guild warehouse withdrawal");
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots) return 0;
    ByteReader r(body.data(), body.size());
    slots->GetItemFromGuildWareHouseResult(body[0], SlotResultU32(r, 1), body[5], body[6]);
    return 0;
}

// The manager gets the result either way, but the link hears only of success. Its value follows
// the record: 1 + 55 = 56.
int Unflat_141B(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 60, "event item", {1});
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots) return 0;
    ByteReader r(body.data(), body.size());
    slots->GetEventItemResult(body[0], ReadItemRecordAt(r, 1));
    if (body[0] == 0)
        if (auto& taken = GetItemStorageLinks().eventItemTaken)
            taken(static_cast<int32_t>(SlotResultU32(r, 56)));
    return 0;
}

// Like the event item, but the value for the link comes before the record, at 1, which moves the
// record to 5.
int Unflat_1426(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 60, "mall item", {5});
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (!slots) return 0;
    ByteReader r(body.data(), body.size());
    slots->GetMallItemResult(body[0], ReadItemRecordAt(r, 5));
    if (body[0] == 0)
        if (auto& taken = GetItemStorageLinks().mallItemTaken)
            taken(static_cast<int32_t>(SlotResultU32(r, 1)));
    return 0;
}

// Does not return early without a slot manager, because the pending entry at the end has to go in
// that case too.
int Unflat_144E(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 60, "exchanged mall item", {5});
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (slots) {
        ByteReader r(body.data(), body.size());
        const GR_Item record = ReadItemRecordAt(r, 5);
        slots->GetExchangeMallItemResult(body[0], record);
        if (body[0] == 0)
            if (auto& taken = GetItemStorageLinks().exchangeEntryTaken)
                taken(static_cast<int32_t>(SlotResultU32(r, 1)), record.type);
    }
    // Runs after success and refusal alike; otherwise 0x144E would stay listed as pending.
    if (CPendingProtocolList* pending = CPendingProtocolList::GetInstance())
        pending->RemovePending(kSlotResultExchangeMall);
    return 0;
}

// Two handlers serve two ids each: 0x1516 shares the sale handler and 0x1515 the purchase handler,
// so a change to either body layout affects both messages. The result is what
// RegisterMessageFunctions returns.
int RegisterItemSlotResultMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x1501, nullptr, nullptr, "Unflat_1501", Unflat_1501},
        {0x1516, nullptr, nullptr, "Unflat_1501", Unflat_1501},
        {0x1503, nullptr, nullptr, "Unflat_1503", Unflat_1503},
        {0x1504, nullptr, nullptr, "Unflat_1504", Unflat_1504},
        {0x1513, nullptr, nullptr, "Unflat_1513", Unflat_1513},
        {0x1515, nullptr, nullptr, "Unflat_1513", Unflat_1513},
        {0x1514, nullptr, nullptr, "Unflat_1514", Unflat_1514},
        {0x1B09, nullptr, nullptr, "Unflat_1B09", Unflat_1B09},
        {0x1903, nullptr, nullptr, "Unflat_1903", Unflat_1903},
        {0x1D0E, nullptr, nullptr, "Unflat_1D0E", Unflat_1D0E},
        {0x1D0F, nullptr, nullptr, "Unflat_1D0F", Unflat_1D0F},
        {0x1D10, nullptr, nullptr, "Unflat_1D10", Unflat_1D10},
        {0x1D11, nullptr, nullptr, "Unflat_1D11", Unflat_1D11},
        {0x1D1D, nullptr, nullptr, "Unflat_1D1D", Unflat_1D1D},
        {0x1D21, nullptr, nullptr, "Unflat_1D21", Unflat_1D21},
        {0x1D22, nullptr, nullptr, "Unflat_1D22", Unflat_1D22},
        {0x141B, nullptr, nullptr, "Unflat_141B", Unflat_141B},
        {0x1426, nullptr, nullptr, "Unflat_1426", Unflat_1426},
        {0x144E, nullptr, nullptr, "Unflat_144E", Unflat_144E},
    };
    return RegisterMessageFunctions(kFunctions);
}
