/*
 * Handles the guild money reply by joining its two halves into one amount for the inventory
 * window, and registers that handler in the message catalogue.
 */
#include "windows/market/InventoryMessages.h"

#include <vector>

#include "core/ByteReader.h"
#include "item/ItemMessages.h"
#include "net/messages/ProtocolCatalogue.h"
#include "windows/market/CItemInventory.h"

int Unflat_2124(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 9, "guild money");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    // The nine bytes are a result byte, the low half and the high half. High 1 and low 0 give
    // 4294967296; the shift needs the 64-bit cast.
    const uint8_t result = r.U8();
    const uint32_t low = r.U32();
    const uint32_t high = r.U32();
    if (CItemInventory* inventory = CItemInventory::Find())
        inventory->OnMoneyTransferResult(result,
                                         static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low));
    return 0;
}

int RegisterInventoryMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x2124, nullptr, nullptr, "Unflat_2124", Unflat_2124},
    };
    static const uint16_t kSent[] = {0x1503, 0x2124};
    MarkSentMessages("inventory window", kSent);
    return RegisterMessageFunctions(kFunctions);
}
