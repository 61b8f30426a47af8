/*
 * Registers the item message families with the message catalogue and gives their readers common
 * ways to take a reply apart. A reader first obtains a fixed-size block from ReadItemReplyBody,
 * then picks keys and records out of it by absolute offset through a ByteReader. Because the block
 * is filled with defaults before the read, later code can index it without checking how much
 * arrived.
 */
#include "item/ItemMessages.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "item/GatheringMessages.h"
#include "item/HalixItemBase.h"
#include "item/ItemMoveMessages.h"
#include "item/ItemResultMessages.h"
#include "item/ItemSlotResultMessages.h"
#include "item/ItemSockets.h"
#include "item/ItemUseMessages.h"
#include "item/VehicleMessages.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"

int RegisterItemMessages() {
    static const uint16_t kSent[] = {0x0102, 0x0314, 0x0353, 0x1409, 0x140D, 0x1413, 0x1414, 0x1415, 0x1417,
                                     0x1418, 0x141B, 0x1421, 0x1426, 0x1433, 0x1435, 0x143A, 0x1444, 0x1446,
                                     0x144E, 0x1452, 0x1501, 0x1502, 0x1504, 0x1507, 0x1508, 0x1509, 0x150A,
                                     0x150B, 0x150D, 0x150F, 0x1512, 0x1513, 0x1515, 0x1516, 0x1814, 0x1818,
                                     0x1903, 0x1906, 0x1D0E, 0x1D0F, 0x1D10, 0x1D11, 0x1D1D, 0x1D21, 0x1D22,
                                     0x1D23, 0x1D24, 0x220D, 0x2306, 0x2311, 0x8002};
    MarkSentMessages("items", kSent);
    // C++ does not fix the order in which these operands are called, so no family may depend on
    // another being registered first.
    return RegisterItemMoveMessages() + RegisterItemResultMessages() + RegisterItemUseMessages() +
           RegisterItemOperationMessages() + RegisterItemSlotResultMessages() + RegisterItemSocketMessages() +
           RegisterVehicleMessages() + RegisterGatheringMessages();
}

std::vector<uint8_t> ReadItemReplyBody(CPacketReader* reader, size_t size, const char* what,
                                       std::initializer_list<size_t> itemRecords) {
    std::vector<uint8_t> block(size, 0);
    // An offset whose record would run past the block is skipped, which keeps both writes inside
    // it: a 55-byte record fits a 60-byte block at offset 5, not at 6.
    for (size_t at : itemRecords)
        if (at + sizeof(GR_Item) <= size) {
            block[at + offsetof(GR_Item, inven)] = GR_Item::kNoPlace;
            block[at + offsetof(GR_Item, slot)] = GR_Item::kNoPlace;
        }
    return ReadFixedBlock(reader, std::move(block), "items", what);
}

std::vector<uint8_t> ReadItemReplyBody(CPacketReader* reader, std::vector<uint8_t> prepared,
                                       const char* what) {
    return ReadFixedBlock(reader, std::move(prepared), "items", what);
}

// Type and id are read into locals because the order of two calls inside an argument list is not
// fixed, and the type comes first.
HalixID2 ReadItemKeyAt(ByteReader& r, size_t at) {
    r.Seek(at);
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    return HalixID2(type, id);
}

// A failed read may leave some fields filled, so the whole record is reset.
GR_Item ReadItemRecordAt(ByteReader& r, size_t at) {
    GR_Item record = GR_Item::Empty();
    r.Seek(at);
    if (!ReadGRItem(r, record)) record = GR_Item::Empty();
    return record;
}
