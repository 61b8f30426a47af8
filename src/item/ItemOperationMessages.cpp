/*
 * Turns three item replies into changes to the local player's items and experience. The handlers
 * share one path: read the fixed body, look up the slot manager, apply the result. An empty body
 * means the reply was too short, and the handler then returns 0 with nothing changed. No state is
 * kept here between calls; it lives in the items, the slot manager and the player's stat record.
 * The registration function at the end enters the handlers in the message catalogue.
 */
#include "item/ItemOperationMessages.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/PerformanceTime.h"
#include "core/ServiceHub.h"
#include "entity/CPlayer.h"
#include "item/HalixItem.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "net/messages/ProtocolCatalogue.h"
#include "tables/CTextTable.h"
#include "ui/CUIMsgBoxMgr.h"

namespace {

constexpr size_t kTimeLimitSize = 16;
constexpr size_t kTargetItemSize = 1;
constexpr size_t kExpRecoverySize = 15;
constexpr int kOperationChatKind = 12;
constexpr int32_t kAttrKind = 0;
constexpr int32_t kAttrBagFlagA = 56;
constexpr int32_t kAttrBagFlagB = 57;
constexpr int32_t kAttrTimeLimit = 78;
constexpr int32_t kTimeLimitFixed = 1000000;
constexpr int32_t kKindTimedTicket = 28;
constexpr int32_t kTicketExpiredText = 1656;
constexpr int32_t kItemExpiredText = 1659;
constexpr int32_t kKindTargetItem = 130;
constexpr int kTargetItemBoxKind = 24;
constexpr uint32_t kTimeStampFeature = 150;
constexpr int32_t kExpRecoveredText = 2908;
constexpr int32_t kExpRecoveryEffectType = 5;
constexpr int32_t kExpRecoveryEffect = 72;

void OperationLine(const std::string& line) {
    Services().Chat().AddSystemMessage(line.c_str(), kOperationChatKind);
}

}  // namespace

// The item id is at bytes 4 to 7, the inventory number at byte 9 and the seconds at bytes 10 to
// 13; the other bytes go unread.
int Unflat_142D(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kTimeLimitSize, "item time limit");
    if (body.empty()) return 0;
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    if (!items) return 0;
    ByteReader r(body.data(), body.size());
    r.Seek(4);
    const uint32_t id = r.U32();
    r.Seek(9);
    // The flag calls take a bag index, so an inventory number equal to kBagInvenOffset becomes 0.
    const int extension = static_cast<int>(r.U8()) - HalixItemSlotManager::kBagInvenOffset;
    const uint32_t seconds = r.U32();
    HalixItem* item = items->FindItemByID(id);
    if (!item) return 0;
    const int32_t limit = item->GetAttribute(kAttrTimeLimit);
    double end = 0.0;
    if (seconds == 0) {
        // The bag's time ran out: the extra bag it opened closes.
        if (item->GetAttribute(kAttrBagFlagA) != 0) {
            item->SetAttribute(kAttrBagFlagA, 0);
            items->SetInvenFlag(extension, 0);
        }
        if (item->GetAttribute(kAttrBagFlagB) != 0) {
            item->SetAttribute(kAttrBagFlagB, 0);
            items->SetInvenFlag2(extension, 0);
        }
        items->UpdateWeight();
    } else {
        if (CFeatureSwitch::Instance().IsEnabled(kTimeStampFeature)) item->SetTimeStamp();
        // Above 1000000 the expiry is a moment on the performance clock: 3600 seconds received at
        // time 500 give 4100. For other limits the seconds are stored as they come, so 3600 stays
        // 3600.
        if (limit > kTimeLimitFixed)
            end = GetPerformanceTime() + seconds;
        else if (limit != 0 && limit != kTimeLimitFixed)
            end = seconds;
    }
    item->SetExpiry(end);
    // A limit of exactly 1000000 has stored 0.0 and stops here, so it prints no expiry line.
    if (limit == kTimeLimitFixed) return 0;
    // A clock-based end needs the current time taken off; the other form already holds what is
    // left. Zero seconds leave end at 0.0, so both forms reach the expiry line.
    const double left = limit > kTimeLimitFixed ? end - GetPerformanceTime() : end;
    if (left <= 0.0) {
        const int32_t text =
            item->GetAttribute(kAttrKind) == kKindTimedTicket ? kTicketExpiredText : kItemExpiredText;
        OperationLine(item->GetItemName() + GameText(text));
    }
    return 0;
}

int Unflat_1446(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kTargetItemSize, "target item");
    if (body.empty()) return 0;
    HalixItemSlotManager* items = HalixItemSlotManager::GetLocal();
    if (!items) return 0;
    HalixItem* item = nullptr;
    // The reply carries no item id, so one held item of kind 130 is looked up; the pointer stays
    // null when there is none.
    items->CollectItemsOfKind(kKindTargetItem, &item, 1, HalixItemSlotManager::kNoFilter, 0,
                              HalixItemSlotManager::kNoFilter, 0);
    // Both releases come before the result is tested, so a refusal frees the item and the request
    // as well.
    if (item) item->SetInUse(false);
    items->FinishRequest();
    if (body[0] != 0) {
        HalixItemManager::ShowItemErrorCode(body[0]);
        return 0;
    }
    if (item) items->ApplyTimedCoolTime(item, false);
    if (CUIMsgBoxMgr* boxes = CUIMsgBoxMgr::GetInstance()) boxes->CloseBoxes(0, kTargetItemBoxKind, true);
    return 0;
}

int Unflat_181E(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kExpRecoverySize, "experience recovery");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const int32_t result = r.U8();
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    const int inven = r.U8();
    const int slot = r.U8();
    const uint32_t value = r.U32();
    // The slot manager gets refusals too; the steps after it need result 0 and a local player.
    if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal())
        items->UseExpRecoveryItemResult(result, type, id, inven, slot);
    CPlayer* player = CPlayer::GetLocalPlayer();
    if (result != 0 || !player) return 0;
    // The value is the stat record's experience field as sent.
    float experience = 0.0f;
    // Copies the raw bits rather than converting the integer: 0x42480000 becomes 50.0f.
    std::memcpy(&experience, &value, sizeof experience);
    // NaN or infinity leaves the old experience in place, but the chat line and effect still
    // follow.
    if (std::isfinite(experience)) {
        if (EntityStatRecord* stats = player->GetStats()) stats->m_ExperiencePercent = experience;
    } else {
        ClientLogOnce("item.exprecovery.value", "items: experience recovery value 0x%08X is no number; kept",
                      static_cast<unsigned>(value));
    }
    OperationLine(GameText(kExpRecoveredText));
    Services().Skills().PlayEtcEffect(player, kExpRecoveryEffectType, kExpRecoveryEffect);
    return 0;
}

int RegisterItemOperationMessages() {
    static const MessageFunctions kFunctions[] = {
        {0x142D, nullptr, nullptr, "Unflat_142D", Unflat_142D},
        {0x1446, nullptr, nullptr, "Unflat_1446", Unflat_1446},
        {0x181E, nullptr, nullptr, "Unflat_181E", Unflat_181E},
    };
    static const uint16_t kSent[] = {0x181E};
    MarkSentMessages("items", kSent);
    return RegisterMessageFunctions(kFunctions);
}
