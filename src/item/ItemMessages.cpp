#include "item/ItemMessages.h"

#include <string>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "item/HalixItemBase.h"
#include "item/ItemMoveMessages.h"
#include "item/ItemResultMessages.h"
#include "item/ItemSlotResultMessages.h"
#include "item/ItemSockets.h"
#include "item/ItemUseMessages.h"
#include "net/messages/SocialMessageHooks.h"

int RegisterItemMessages() {
    return RegisterItemMoveMessages() + RegisterItemResultMessages() + RegisterItemUseMessages() +
           RegisterItemSlotResultMessages() + RegisterItemSocketMessages();
}

std::vector<uint8_t> ReadItemReplyBody(CPacketReader* reader, size_t size, const char* what) {
    size_t received = 0;
    std::vector<uint8_t> body = ReadSocialBlock(reader, size, &received);
    if (received >= size) return body;
    ClientLogOnce(std::string("item.short.") + what, "items: %s reply cut short (%zu of %zu bytes); ignored",
                  what, received, size);
    return {};
}

HalixID2 ReadItemKeyAt(ByteReader& r, size_t at) {
    r.Seek(at);
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    return HalixID2(type, id);
}

GR_Item ReadItemRecordAt(ByteReader& r, size_t at) {
    GR_Item record = GR_Item::Empty();
    r.Seek(at);
    if (!ReadGRItem(r, record)) record = GR_Item::Empty();
    return record;
}
