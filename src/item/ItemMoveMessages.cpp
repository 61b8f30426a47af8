/*
 * Applies the replies to equip, unequip, move, exchange, separate, stack, drop and erase requests
 * to the local player's item slots. Each handler reads a fixed-size body, takes byte 0 as the
 * result with zero for success, pulls item keys and place bytes from set offsets, and passes them
 * to the slot manager. A feature switch selects between two reply styles for the equip, move and
 * exchange handlers: one passes the item ids and places on, the other mostly just success or
 * failure. The equip family also carries a stat block for the player.
 */
#include "item/ItemMoveMessages.h"

#include <vector>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "entity/CPlayer.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"

namespace {

constexpr uint32_t kReplyStyle2Feature = 23;
constexpr size_t kStatBlockSize = 50;
// The old-style equip reply for this slot is not an answer to our request.
constexpr int kNotOurEquipSlot = 30;

// Asked anew for each reply, so a changed switch takes effect with the next message.
bool ReplyStyle2() {
    return CFeatureSwitch::Instance().IsEnabled(kReplyStyle2Feature);
}

// The caller must leave 50 bytes after `at`; nothing here checks it. The equip bodies end exactly
// there: 11 + 50 = 61 and 21 + 50 = 71. Without a local player the stats are dropped.
void ApplyStats(const std::vector<uint8_t>& body, size_t at) {
    if (CPlayer* player = CPlayer::GetLocalPlayer()) player->ApplyStatBlock(body.data() + at, kStatBlockSize);
}

}  // namespace

// Byte 0 is the result, 1 to 8 the item key, 10 the equip slot and 11 to 60 the stats.
int Unflat_150B(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 61, "equip");
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (body.empty()) return 0;
    const int32_t result = body[0];
    ByteReader r(body.data(), body.size());
    const HalixID2 key = ReadItemKeyAt(r, 1);
    const int equipSlot = body[10];
    // Stats go in before the slot manager is tested, so a successful reply updates the player even
    // when there is no manager. They are also applied when the old style later ignores the reply.
    if (result == 0) ApplyStats(body, 11);
    if (!slots) return 0;
    // This style handles every equip slot, including the one the old style leaves out, so its
    // branch must return before that test.
    if (ReplyStyle2()) {
        HalixItemManager::ShowItemErrorCode(result);
        slots->EquipItemResult2(result, key.m_ID, equipSlot);
        return 0;
    }
    // Our own pending equip waits for its own answer or its time-out.
    if (equipSlot == kNotOurEquipSlot) return 0;
    // Comes after the slot test, so an ignored reply shows no error.
    HalixItemManager::ShowItemErrorCode(result);
    slots->EquipItemResult(result, key.m_ID, key.m_Type);
    return 0;
}

// Laid out like the equip reply, but bytes 9 and 10 are both passed on in the second style. The
// old style gets no key, only whether it succeeded.
int Unflat_150D(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 61, "unequip");
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (body.empty()) return 0;
    const int32_t result = body[0];
    ByteReader r(body.data(), body.size());
    const HalixID2 key = ReadItemKeyAt(r, 1);
    if (result == 0) ApplyStats(body, 11);
    if (!slots) return 0;
    HalixItemManager::ShowItemErrorCode(result);
    if (ReplyStyle2())
        slots->UnEquipItemResult2(result, key.m_ID, body[9], body[10]);
    else
        slots->UnEquipItemResult(result == 0);
    return 0;
}

// Two keys, at 1 and 11, push the stats to offset 21. Bytes 9 and 10 go with the stored item and
// byte 20 with the equipped one; byte 19 is not used.
int Unflat_150F(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 71, "exchange equip");
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (body.empty()) return 0;
    const int32_t result = body[0];
    ByteReader r(body.data(), body.size());
    const HalixID2 stored = ReadItemKeyAt(r, 1);
    const HalixID2 equipped = ReadItemKeyAt(r, 11);
    if (result == 0) ApplyStats(body, 21);
    if (!slots) return 0;
    HalixItemManager::ShowItemErrorCode(result);
    if (ReplyStyle2())
        slots->ExchangeEquipResult2(result, stored.m_ID, body[9], body[10], equipped.m_ID, body[20]);
    else
        slots->ExchangeEquipResult(result == 0);
    return 0;
}

// There are no stats to apply, so a missing slot manager ends the handler at once and no error is
// shown either. The two place bytes are the last of the body, 19 and 20; bytes 9 to 18 are not
// used.
int Unflat_1507(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 21, "move item");
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (body.empty() || !slots) return 0;
    const int32_t result = body[0];
    ByteReader r(body.data(), body.size());
    const HalixID2 key = ReadItemKeyAt(r, 1);
    HalixItemManager::ShowItemErrorCode(result);
    if (ReplyStyle2())
        slots->MoveItemResult2(result, key.m_ID, body[19], body[20]);
    else
        slots->MoveItemResult(result == 0);
    return 0;
}

int Unflat_150A(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 21, "exchange item");
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (body.empty() || !slots) return 0;
    const int32_t result = body[0];
    ByteReader r(body.data(), body.size());
    const HalixID2 first = ReadItemKeyAt(r, 1);
    const HalixID2 second = ReadItemKeyAt(r, 11);
    HalixItemManager::ShowItemErrorCode(result);
    // The arguments do not follow body order: byte 9 goes ahead of the first id, while byte 10
    // sits between the two ids.
    if (ReplyStyle2())
        slots->ExchangeItemResult2(result, body[9], first.m_ID, body[10], second.m_ID, body[20]);
    else
        slots->ExchangeItemResult(result == 0);
    return 0;
}

// Here the second key starts at 12, not 11, because byte 11 belongs to the source item. Both reply
// styles use the same call. The three bytes after the created item's key, 20 to 22, are all passed
// on.
int Unflat_1508(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 23, "separate item");
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (body.empty() || !slots) return 0;
    const int32_t result = body[0];
    ByteReader r(body.data(), body.size());
    const HalixID2 source = ReadItemKeyAt(r, 1);
    const HalixID2 created = ReadItemKeyAt(r, 12);
    HalixItemManager::ShowItemErrorCode(result);
    slots->SeparateItemResult(result == 0, source, body[11], created, body[20], body[21], body[22]);
    return 0;
}

// Shares the key offsets of the separate reply, but of the bytes after the target key only 22 is
// passed on.
int Unflat_1509(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 23, "move item stack");
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (body.empty() || !slots) return 0;
    const int32_t result = body[0];
    ByteReader r(body.data(), body.size());
    const HalixID2 source = ReadItemKeyAt(r, 1);
    const HalixID2 target = ReadItemKeyAt(r, 12);
    HalixItemManager::ShowItemErrorCode(result);
    slots->MoveItemStackResult(result == 0, source, body[11], target, body[22]);
    return 0;
}

// Shows no error code itself; the slot manager learns only whether the drop succeeded, along with
// the key and the three place bytes.
int Unflat_1502(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 12, "drop item");
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (body.empty() || !slots) return 0;
    ByteReader r(body.data(), body.size());
    slots->DropItemResult(body[0] == 0, ReadItemKeyAt(r, 1), body[9], body[10], body[11]);
    return 0;
}

int Unflat_1512(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, 12, "erase item");
    HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal();
    if (body.empty() || !slots) return 0;
    const int32_t result = body[0];
    ByteReader r(body.data(), body.size());
    const HalixID2 key = ReadItemKeyAt(r, 1);
    HalixItemManager::ShowItemErrorCode(result);
    // A refused erase is handed on as a failed drop, with byte 10 included. Only a successful one
    // reaches EraseItemResult, which takes bytes 9 and 11.
    if (result == 0)
        slots->EraseItemResult(true, key, body[9], body[11]);
    else
        slots->DropItemResult(false, key, body[9], body[10], body[11]);
    return 0;
}

// A new handler needs a row here to be reached. The returned count goes into the total of
// RegisterItemMessages.
int RegisterItemMoveMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x150B, nullptr, nullptr, "Unflat_150B", Unflat_150B},
        {0x150D, nullptr, nullptr, "Unflat_150D", Unflat_150D},
        {0x150F, nullptr, nullptr, "Unflat_150F", Unflat_150F},
        {0x1507, nullptr, nullptr, "Unflat_1507", Unflat_1507},
        {0x150A, nullptr, nullptr, "Unflat_150A", Unflat_150A},
        {0x1508, nullptr, nullptr, "Unflat_1508", Unflat_1508},
        {0x1509, nullptr, nullptr, "Unflat_1509", Unflat_1509},
        {0x1502, nullptr, nullptr, "Unflat_1502", Unflat_1502},
        {0x1512, nullptr, nullptr, "Unflat_1512", Unflat_1512},
    };
    return RegisterMessageFunctions(kFunctions);
}
