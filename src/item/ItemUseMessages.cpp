#include "item/ItemUseMessages.h"

#include <cstdio>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/CBugReport.h"
#include "core/ClientLog.h"
#include "entity/CPlayer.h"
#include "item/HalixItemBase.h"
#include "item/HalixItemManager.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "item/ItemUseLinks.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SharedWriters.h"
#include "net/messages/SocialMessageHooks.h"
#include "world/SceneGraphClass.h"

namespace {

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
constexpr size_t kUseMsgRecordSize = sizeof(GR_Item);
constexpr int32_t kUseMsgAttrStackLimit = 10;
constexpr int32_t kUseMsgLifeManaReport = 33;

void FinishLocalUse() {
    if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal()) items->FinishRequest();
}

void UseUnlinked(const char* link) {
    ClientLogOnce(std::string("itemuse.unlinked.") + link,
                  "items: %s has no receiver yet; the item is released", link);
}

}  // namespace

int Flat_1414(CPacketWriter* writer, const void* payload) {
    return WriteFixedPayload(writer, payload, kScrollUseRequestSize);
}

int Flat_1814(CPacketWriter* writer, const void* payload) {
    return WriteFixedPayload(writer, payload, kUseItemRequestSize);
}

int Unflat_1413(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kPotionSize, "potion");
    if (body.empty()) return 0;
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
    if (hp < 0 || maxHp < 0 || mp < 0 || maxMp < 0) {
        char text[256];
        std::snprintf(text, sizeof(text), " used portion %d %d %d %d %d %d hp:%d %d %d mp:%d %d %d cure:%d\n",
                      static_cast<int>(sequence), 0, static_cast<int>(id), static_cast<int>(type), inven,
                      slot, hp, maxHp, hpRestored, mp, maxMp, mpRestored, stack);
        SendBugReport(kUseMsgLifeManaReport, "error lifemana", text);
    }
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

int Unflat_1414(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kScrollSize, "scroll");
    if (body.empty()) return 0;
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
    } else {
        UseUnlinked("UseScrollResult");
    }
    FinishLocalUse();
    return 0;
}

int Unflat_1416(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kPointResetSize, "point reset");
    if (body.empty()) return 0;
    FinishLocalUse();
    if (const ItemUseLinks& links = GetItemUseLinks(); links.pointResetReply)
        links.pointResetReply(body.data(), body.size());
    return 0;
}

int Unflat_1814(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kCastEventSize, "use item");
    if (body.empty()) return 0;
    FinishLocalUse();
    if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal()) items->SetUseRequestPending(0);
    ByteReader r(body.data(), body.size());
    const int32_t event = r.U8();
    const uint32_t value = r.U32();
    const int32_t kind = r.U8();
    const ItemUseLinks& links = GetItemUseLinks();
    const bool handled = links.useItemEvent && links.useItemEvent(event, value, kind);
    // An unanswered vehicle request leaves no inventory item standing for the vehicle.
    if (!handled)
        if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal()) items->ClearUseItemKey();
    HalixItemManager::ShowItemErrorCode(event);
    return 0;
}

int Unflat_140B(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kMagicBoxSize, "magic box");
    if (!body.empty()) HalixItemManager::ShowItemErrorCode(body[0]);
    return 0;
}

int Unflat_140D(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kMagicBoxOpenedSize, "magic box opened");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    const int32_t result = r.U8();
    const GR_Item record = ReadItemRecordAt(r, 1);
    if (HalixItemSlotManager* items = HalixItemSlotManager::GetLocal())
        items->OpenMagicBoxResult(result, record);
    return 0;
}

int Unflat_140E(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kMagicBoxContentsSize, "magic box contents");
    if (body.empty()) return 0;
    if (body[0] != 0) {
        HalixItemManager::ShowItemErrorCode(body[0]);
        return 0;
    }
    int count = body[1];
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
        const GR_Item record = ReadItemRecordAt(r, 2 + i * kUseMsgRecordSize);
        if (items) {
            if (HalixItem* held = items->FindItemByID(record.id)) {
                const int32_t limit = held->GetAttribute(kUseMsgAttrStackLimit);
                if (limit > 1 && record.stack != 0 && record.stack <= limit)
                    held->SetCurStack(record.stack, "Open MagicBox");
            } else if (catalogue) {
                catalogue->CreateAndAddItem(record, *items, false);
            }
        }
        if (links.removeMagicBox) links.removeMagicBox(record.type);
    }
    return 0;
}

int Unflat_143A(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kGuildPointSize, "guild point item");
    if (body.empty()) return 0;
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

int Unflat_1404(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kLifeManaSize, "life mana");
    if (body.empty() || body[4] != 0) return 0;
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
    auto* player = dynamic_cast<CPlayer*>(scene->FindEntity(HalixID2(type, id)));
    if (player) items->LifeManaResult(player, sequence, hp, maxHp, mp, maxMp, kind);
    return 0;
}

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
