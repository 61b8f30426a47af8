/*
 * Turns the answers about item use into changes of the local player's inventory, and writes the
 * scroll and use-item requests. A reader takes its whole fixed body first, decodes the fields in
 * wire order and passes them to the local HalixItemSlotManager, to a hook of GetItemUseLinks(), or
 * to both. The manager keeps the state of a pending request, which several readers end through
 * FinishRequest on success and refusal alike. Hooks may be empty, so each is tested before its
 * call. The two Register functions bind the message ids to these functions.
 */
#include "item/ItemUseMessages.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/CBugReport.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/PerformanceTime.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemBase.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "item/ItemUseLinks.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/ReceiveRecords.h"
#include "net/messages/SharedWriters.h"
#include "net/messages/SocialMessageHooks.h"
#include "tables/CTextTable.h"
#include "ui/CUIMsgBoxMgr.h"
#include "world/SceneGraphClass.h"

namespace {

// Lengths of whole bodies. For a decoded reply the reads have to add up to the length: the
// potion's are 4+1+4+4+1+1+6*4+1 = 40, so a changed field means a changed constant.
constexpr size_t kPotionSize = 40;
constexpr size_t kScrollSize = 12;
constexpr size_t kPointResetSize = 57;
constexpr size_t kCastEventSize = 6;
constexpr size_t kMagicBoxSize = 1;
constexpr size_t kMagicBoxOpenedSize = 56;
constexpr size_t kMagicBoxContentsSize = 552;
constexpr size_t kGuildPointSize = 16;
constexpr size_t kLifeManaSize = 33;
constexpr int kMagicBoxRecords = 10;
// The stride between records in the contents body: 552 bytes less the two leading ones leave 550,
// or 55 for each of ten records, so GR_Item must keep that size without padding.
constexpr size_t kUseMsgRecordSize = sizeof(GR_Item);
constexpr int32_t kUseMsgAttrStackLimit = 10;
constexpr int32_t kUseMsgLifeManaReport = 33;

// Looks the manager up anew on each call; without one there is no request to end.
void FinishLocalUse() {
    if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal()) items->FinishRequest();
}

}  // namespace

// The payload must be packed: 4+4+1+1+4+4 = 18, while a naturally aligned struct of these fields
// would take 20 and shift the target.
int Flat_1414(CPacketWriter* writer, const void* payload) {
    return WriteFixedPayload(writer, payload, kScrollUseRequestSize);
}

// Packed as well: 10 bytes for the item, 12 for the three coordinates and a last one make 23.
int Flat_1814(CPacketWriter* writer, const void* payload) {
    return WriteFixedPayload(writer, payload, kUseItemRequestSize);
}

// Decodes every field before testing the result, because a refusal comes in the same 40-byte
// layout. A refusal ends the request and shows its code; a success passes the values on to
// UsePotionResult. Without a slot manager the reply has no effect.
int Unflat_1413(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kPotionSize, "potion");
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    if (!items) return 0;
    ByteReader r(body.data(), body.size());
    const uint32_t sequence = r.U32();
    const int32_t result = r.U8();
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    const int inven = r.U8();
    const int slot = r.U8();
    const int32_t hp = r.I32();
    const int32_t maxHp = r.I32();
    const int32_t hpRestored = r.I32();
    const int32_t mp = r.I32();
    const int32_t maxMp = r.I32();
    const int32_t mpRestored = r.I32();
    const int32_t stack = r.U8();
    if (result != 0) {
        // A refused potion is free again.
        items->FinishRequest();
        HalixItemManager::ShowItemErrorCode(result);
        return 0;
    }
    // Negative life or mana is reported but not refused: the values still go on to UsePotionResult
    // below. The constant 0 in the text is the result, which can be nothing else at this point.
    if (hp < 0 || maxHp < 0 || mp < 0 || maxMp < 0) {
        char text[256];
        std::snprintf(text, sizeof(text), " used portion %d %d %d %d %d %d hp:%d %d %d mp:%d %d %d cure:%d\n",
                      static_cast<int>(sequence), 0, static_cast<int>(id), static_cast<int>(type), inven,
                      slot, hp, maxHp, hpRestored, mp, maxMp, mpRestored, stack);
        SendBugReport(kUseMsgLifeManaReport, "error lifemana", text);
    }
    // The manager's own owner is preferred to the local player. With neither there is nobody to
    // apply the potion to, but the request still has to end or it would stay pending.
    NetEntityClass2* owner = items->GetOwner();
    if (!owner) owner = CPlayer::GetLocalPlayer();
    if (!owner) {
        items->FinishRequest();
        return 0;
    }
    items->UsePotionResult(owner, sequence, hp, maxHp, hpRestored, mp, maxMp, mpRestored, inven, slot, type,
                           id, true, stack);
    return 0;
}

// The request ends on both outcomes, and only after the hook has returned, so the hook runs while
// it is still pending.
int Unflat_1414(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kScrollSize, "scroll");
    ByteReader r(body.data(), body.size());
    const int32_t result = r.U8();
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    const int inven = r.U8();
    const int slot = r.U8();
    const int stack = r.U8();
    if (result != 0) {
        HalixItemManager::ShowItemErrorCode(result);
    } else if (const ItemUseLinks& links = GetItemUseLinks(); links.scrollResult) {
        links.scrollResult(type, id, inven, slot, stack);
    }
    FinishLocalUse();
    return 0;
}

// Here the request ends before the hook runs. The 57 bytes are passed undecoded from a local
// vector, so the hook must copy whatever it wants to keep after it returns.
int Unflat_1416(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kPointResetSize, "point reset");
    FinishLocalUse();
    if (const ItemUseLinks& links = GetItemUseLinks(); links.pointResetReply)
        links.pointResetReply(body.data(), body.size());
    return 0;
}

// Both marks of a waiting request are cleared before the hook runs, so that a new request started
// by the hook is not wiped out by this older reply.
int Unflat_1814(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kCastEventSize, "use item");
    FinishLocalUse();
    if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal()) items->SetUseRequestPending(0);
    ByteReader r(body.data(), body.size());
    const int32_t event = r.U8();
    const uint32_t value = r.U32();
    const int32_t kind = r.U8();
    const ItemUseLinks& links = GetItemUseLinks();
    // The short circuit makes an empty hook count as not handled, and the use item key is then
    // cleared too.
    const bool handled = links.useItemEvent && links.useItemEvent(event, value, kind);
    // An unanswered vehicle request leaves no inventory item standing for the vehicle.
    if (!handled)
        if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal()) items->ClearUseItemKey();
    // The event byte doubles as an error code and is passed on even when the hook has acted on it.
    HalixItemManager::ShowItemErrorCode(event);
    return 0;
}

// The single byte is the code itself and is handed on without a test for 0.
int Unflat_140B(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kMagicBoxSize, "magic box");
    HalixItemManager::ShowItemErrorCode(body[0]);
    return 0;
}

// The record starts at offset 1, right behind the result byte. It is read on failure too, and
// OpenMagicBoxResult receives both.
int Unflat_140D(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kMagicBoxOpenedSize, "magic box opened", {1});
    ByteReader r(body.data(), body.size());
    const int32_t result = r.U8();
    const GR_Item record = ReadItemRecordAt(r, 1);
    if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal())
        items->OpenMagicBoxResult(result, record);
    return 0;
}

// Byte 0 is the result, byte 1 the number of records, and the records follow from offset 2. A
// non-zero result ends the work before any record is looked at.
int Unflat_140E(CPacketReader* reader) {
    static_assert(MagicBoxContentsRecord::kSize == kMagicBoxContentsSize);
    const std::vector<uint8_t> body =
        ReadItemRecordBody<MagicBoxContentsRecord>(reader, "magic box contents");
    if (body[0] != 0) {
        HalixItemManager::ShowItemErrorCode(body[0]);
        return 0;
    }
    int count = body[1];
    // The body has room for ten records, so a count of 12 is cut to 10; reading further would run
    // past the 552 bytes.
    if (count > kMagicBoxRecords) {
        ClientLogOnce("itemuse.magicbox.count", "items: magic box contents name %d records; %d read", count,
                      kMagicBoxRecords);
        count = kMagicBoxRecords;
    }
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    const HalixItemManager* catalogue = HalixItemManager::GetInstance();
    const ItemUseLinks& links = GetItemUseLinks();
    ByteReader r(body.data(), body.size());
    for (int i = 0; i < count; ++i) {
        // The fourth record (i = 3), for example, starts at 2 + 3 * 55 = 167.
        const GR_Item record = ReadItemRecordAt(r, 2 + i * kUseMsgRecordSize);
        if (items) {
            if (HalixItem* held = items->FindItemByID(record.id)) {
                // An item already held only gets a new stack, and only a plausible one: with a
                // limit of 20 a stack of 5 is taken, while 0 and 25 leave the old count. A limit
                // of 1 or less means the item does not stack. An id not held yet becomes a new
                // item instead.
                const int32_t limit = held->GetAttribute(kUseMsgAttrStackLimit);
                if (limit > 1 && record.stack != 0 && record.stack <= limit)
                    held->SetCurStack(record.stack, "Open MagicBox");
            } else if (catalogue) {
                catalogue->CreateAndAddItem(record, *items, false);
            }
        }
        // Runs once per record, even when there is no slot manager to take the item.
        if (links.removeMagicBox) links.removeMagicBox(record.type);
    }
    return 0;
}

// The slot manager gets the result in either case, so it can deal with a refusal as well; the new
// guild points are passed on only after a success.
int Unflat_143A(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kGuildPointSize, "guild point item");
    ByteReader r(body.data(), body.size());
    const int32_t result = r.U8();
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    const int inven = r.U8();
    const int slot = r.U8();
    const int stack = r.U8();
    const uint32_t points = r.U32();
    const ItemUseLinks& links = GetItemUseLinks();
    if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal())
        items->UseGuildPointItemResult(result, type, id, inven, slot, stack);
    if (result != 0) return 0;
    if (links.guildPointsChanged) links.guildPointsChanged(points);
    return 0;
}

// Byte 4 is tested first and any value but 0 drops the message; the Seek to 5 then steps over it.
// The remaining 28 bytes name a player and its values.
int Unflat_1404(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kLifeManaSize, "life mana");
    if (body[4] != 0) return 0;
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    if (!items || !scene) return 0;
    ByteReader r(body.data(), body.size());
    const uint32_t sequence = r.U32();
    r.Seek(5);
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    const int32_t hp = r.I32();
    const int32_t maxHp = r.I32();
    const int32_t mp = r.I32();
    const int32_t maxMp = r.I32();
    const int32_t kind = r.I32();
    // The player may be someone other than the local one, so it is looked up in the scene. An
    // unknown id or an entity that is no CPlayer gives null and the news is dropped.
    auto* player = dynamic_cast<CPlayer*>(scene->FindEntity(HalixID2(type, id)));
    if (player) items->LifeManaResult(player, sequence, hp, maxHp, mp, maxMp, kind);
    return 0;
}

// A row with null in the writer columns can only be received; 0x1414 and 0x1814 go both ways.
int RegisterItemUseMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x1413, nullptr, nullptr, "Unflat_1413", Unflat_1413},
        {0x1414, "Flat_1414", Flat_1414, "Unflat_1414", Unflat_1414},
        {0x1416, nullptr, nullptr, "Unflat_1416", Unflat_1416},
        {0x1814, "Flat_1814", Flat_1814, "Unflat_1814", Unflat_1814},
        {0x140B, nullptr, nullptr, "Unflat_140B", Unflat_140B},
        {0x140D, nullptr, nullptr, "Unflat_140D", Unflat_140D},
        {0x140E, nullptr, nullptr, "Unflat_140E", Unflat_140E},
        {0x143A, nullptr, nullptr, "Unflat_143A", Unflat_143A},
        {0x1404, nullptr, nullptr, "Unflat_1404", Unflat_1404},
    };
    return RegisterMessageFunctions(kFunctions);
}

// ---- item operation replies ----

namespace {

constexpr size_t kOpTimeLimitSize = 16;
constexpr size_t kOpTargetItemSize = 1;
constexpr size_t kOpExpRecoverySize = 15;
constexpr int kOpOperationChatKind = 12;
constexpr int32_t kOpAttrKind = 0;
constexpr int32_t kOpAttrBagFlagA = 56;
constexpr int32_t kOpAttrBagFlagB = 57;
constexpr int32_t kOpAttrTimeLimit = 78;
// Divides the time limits of attribute 78: above it the expiry is a point on the performance
// clock, other non-zero values keep a plain duration, and exactly this value uses neither.
constexpr int32_t kOpTimeLimitFixed = 1000000;
constexpr int32_t kOpKindTimedTicket = 28;
constexpr int32_t kOpTicketExpiredText = 1656;
constexpr int32_t kOpItemExpiredText = 1659;
constexpr int32_t kOpKindTargetItem = 130;
constexpr int kOpTargetItemBoxKind = 24;
constexpr uint32_t kOpTimeStampFeature = 150;
constexpr int32_t kOpExpRecoveredText = 2908;
constexpr int32_t kOpExpRecoveryEffectType = 5;
constexpr int32_t kOpExpRecoveryEffect = 72;

void OperationLine(const std::string& line) {
    Services().Chat().AddSystemMessage(line.c_str(), kOpOperationChatKind);
}

}  // namespace

// Stores the remaining time the server names for an item and tells the player when it has run out.
// With a limit above 1000000, 3600 seconds received at clock 500 are stored as 4100; with a limit
// below it, 3600 itself is stored and counts from the item's time stamp. Bytes 0 to 3 and 8 are
// skipped, and an id not held is ignored.
int Unflat_142D(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kOpTimeLimitSize, "item time limit");
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    if (!items) return 0;
    ByteReader r(body.data(), body.size());
    r.Seek(4);
    const uint32_t id = r.U32();
    r.Seek(9);
    // Inventory number turned into an index of the extra bags; it is used only when the time is
    // over.
    const int extension = static_cast<int>(r.U8()) - HalixItemSlotManager::kBagInvenOffset;
    const uint32_t seconds = r.U32();
    HalixItem* item = items->FindItemByID(id);
    if (!item) return 0;
    const int32_t limit = item->GetAttribute(kOpAttrTimeLimit);
    double end = 0.0;
    if (seconds == 0) {
        // The bag's time ran out: the extra bag it opened closes.
        if (item->GetAttribute(kOpAttrBagFlagA) != 0) {
            item->SetAttribute(kOpAttrBagFlagA, 0);
            items->SetInvenFlag(extension, 0);
        }
        // The two flags are independent and each guards its own inventory flag, so an item that
        // opened no bag leaves the bags alone.
        if (item->GetAttribute(kOpAttrBagFlagB) != 0) {
            item->SetAttribute(kOpAttrBagFlagB, 0);
            items->SetInvenFlag2(extension, 0);
        }
        items->UpdateWeight();
    } else {
        // The stamp is the start of a duration, so with the feature on it is renewed together with
        // the new seconds.
        if (CFeatureSwitch::Instance().IsEnabled(kOpTimeStampFeature)) item->SetTimeStamp();
        if (limit > kOpTimeLimitFixed)
            end = GetPerformanceTime() + seconds;
        else if (limit != 0 && limit != kOpTimeLimitFixed)
            end = seconds;
    }
    // After an expiry end is still 0, which overwrites the old time.
    item->SetExpiry(end);
    if (limit == kOpTimeLimitFixed) return 0;
    // Brings both kinds of time to seconds left. With an expired item end is 0, so the result is 0
    // or below and the line is shown.
    const double left = limit > kOpTimeLimitFixed ? end - GetPerformanceTime() : end;
    if (left <= 0.0) {
        const int32_t text =
            item->GetAttribute(kOpAttrKind) == kOpKindTimedTicket ? kOpTicketExpiredText : kOpItemExpiredText;
        OperationLine(item->GetItemName() + GameText(text));
    }
    return 0;
}

// The reply carries only a result and no item id, so the item is found again by its kind, taking
// the first of kind 130. Its in-use mark and the request are released before the result is tested;
// otherwise a refusal would leave the item locked.
int Unflat_1446(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kOpTargetItemSize, "target item");
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    if (!items) return 0;
    HalixItem* item = nullptr;
    items->CollectItemsOfKind(kOpKindTargetItem, &item, 1, HalixItemSlotManager::kNoFilter, 0,
                              HalixItemSlotManager::kNoFilter, 0);
    if (item) item->SetInUse(false);
    items->FinishRequest();
    if (body[0] != 0) {
        HalixItemManager::ShowItemErrorCode(body[0]);
        return 0;
    }
    // Only a success starts the cool time and closes the boxes of kind 24; a refusal leaves them
    // open.
    if (item) items->ApplyTimedCoolTime(item, false);
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->CloseBoxes(0, kOpTargetItemBoxKind, true);
    return 0;
}

// The slot manager sees every result, while the experience, the line and the effect need a success
// and a local player.
int Unflat_181E(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kOpExpRecoverySize, "experience recovery");
    ByteReader r(body.data(), body.size());
    const int32_t result = r.U8();
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    const int inven = r.U8();
    const int slot = r.U8();
    const uint32_t value = r.U32();
    if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal())
        items->UseExpRecoveryItemResult(result, type, id, inven, slot);
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (result != 0 || !player) return 0;
    // The value is the stat record's experience field as sent.
    float experience = 0.0f;
    // Copies the bits instead of converting the number: 0x42C80000 means 100.0, but a cast would
    // give 1120403456.
    std::memcpy(&experience, &value, sizeof experience);
    // Infinity or NaN would spoil later calculations with the experience, so the old value stays;
    // the line and effect below still follow.
    if (std::isfinite(experience)) {
        if (EntityStatRecord* stats = player->GetStats()) stats->m_ExperiencePercent = experience;
    } else {
        ClientLogOnce("item.exprecovery.value", "items: experience recovery value 0x%08X is no number; kept",
                      static_cast<unsigned>(value));
    }
    OperationLine(GameText(kOpExpRecoveredText));
    Services().Skills().PlayEtcEffect(player, kOpExpRecoveryEffectType, kOpExpRecoveryEffect);
    return 0;
}

int RegisterItemOperationMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x142D, nullptr, nullptr, "Unflat_142D", Unflat_142D},
        {0x1446, nullptr, nullptr, "Unflat_1446", Unflat_1446},
        {0x181E, nullptr, nullptr, "Unflat_181E", Unflat_181E},
    };
    // The row of 0x181E names no writer, so its use as a sent message is marked separately.
    static const uint16_t kSent[] = {0x181E};
    MarkSentMessages("items", kSent);
    return RegisterMessageFunctions(kFunctions);
}
