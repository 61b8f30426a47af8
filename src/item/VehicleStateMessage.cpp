// The vehicle state of a player in view (0x1815): summoning, riding and putting the vehicle away keep the
// player's vehicle use-item, its mount and, for the local player, the inventory item and the cast gauge
// in step.
#include <cstdint>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/HalixException.h"
#include "entity/CPlayer.h"
#include "entity/HalixActorClass.h"
#include "entity/NetEntityStateHooks.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "item/ItemUseLinks.h"
#include "item/VehicleMessages.h"
#include "net/messages/ProtocolCatalogue.h"
#include "world/SceneGraphClass.h"

namespace {

// Three u32 fields and the u8 state: 3 * 4 + 1 = 13, the same bytes Unflat_1815 reads one by one.
constexpr size_t kVehicleStateSize = 13;
constexpr int32_t kAttrSummonMs = 34;

// Builds the exception object without throwing it, so the caller carries on after the message.
// __LINE__ expands here and is the same for each caller; only the text tells the messages apart.
void VehicleLog(const char* text) {
    HalixException error(10, text, "no function info", "Network/NetGameFunction", __LINE__);
}

}  // namespace

// Two items are kept in step: the use-item, held for a player in view, and the inventory item
// behind it, touched only for the local player. The usual run is 1, 2, 0: state 1 creates the
// use-item, 2 and 0 need one of the same type and otherwise log and change nothing on the player.
void ApplyVehicleState(const HalixID2& playerKey, uint32_t itemType, uint8_t state) {
    CPlayer* local = CPlayer::GetLocalPlayer();
    if (!local) return;
    HalixItemSlotManager* localItems = local->GetItemSlots();
    const bool isLocal = playerKey.m_ID == local->GetID().m_ID;
    // Done before the scene lookup, so the local player's request is released even when the rest
    // of the message cannot be applied. The match is by m_ID alone, while local2 below compares
    // the objects.
    if (isLocal && localItems) {
        localItems->FinishRequest();
        localItems->SetUseRequestPending(0);
    }
    SceneGraphClass* scene = SceneGraphClass::GetInstance();
    // dynamic_cast gives null for a null pointer, so no scene, no entity and an entity of another
    // class end in the same return.
    auto* player = dynamic_cast<CPlayer*>(scene ? scene->FindEntity(playerKey) : nullptr);
    // Only players ride: another kind under that key has no vehicle to keep.
    if (!player || !player->IsPlayer()) return;
    HalixItemSlotManager* items = player->GetItemSlots();
    if (!items) return;
    const bool local2 = player == local;
    const ItemUseLinks& links = GetItemUseLinks();
    HalixItem* use = items->GetUseItem();
    switch (state) {
        case 0:
            if (!use) {
                VehicleLog("invalid vehicle item error!");
                return;
            }
            if (use->GetID().m_Type != itemType) {
                VehicleLog("invalide vehicle item type deactive!");
                return;
            }
            // The inventory item is looked up by the stored use-item ID, so it returns to state 0
            // before ClearUseItemKey below.
            if (local2)
                if (HalixItem* item = items->FindItemByID2(items->GetUseItemID())) item->ExchangeState(0);
            // This releases the object that use points to; nothing after it in this case may read
            // use.
            items->SetUseItem(0);
            player->DismountVehicle();
            player->SetNextState(StateID(0x60006));
            items->ClearUseItemKey();
            return;
        case 1:
            if (local2) {
                // The flag was cleared at the top and is raised again, so it stays up during the
                // summoning until the next state message for the local player.
                items->SetUseRequestPending(1);
                if (HalixItem* item = items->FindItemByID2(items->GetUseItemID())) {
                    item->ExchangeState(1);
                    // The attribute is scaled by a thousand for the gauge: 3000 becomes 3.0f.
                    if (links.showUseGauge)
                        links.showUseGauge(0, static_cast<float>(item->GetAttribute(kAttrSummonMs) / 1000));
                }
            }
            if (use) {
                VehicleLog("invalid vehicle item state!");
                return;
            }
            // SetUseItem leaves no use-item when the catalogue is absent or creates nothing, hence
            // the fresh GetUseItem before anything is set on the player.
            items->SetUseItem(itemType);
            if (HalixItem* created = items->GetUseItem()) {
                created->ExchangeState(1);
                player->SetNextState(StateID(0x12000B));
                const PlayerHooks& hooks = GetPlayerHooks();
                // A model still loading takes its hand items on the first update after it is ready.
                if (player->IsActorReady()) {
                    if (hooks.refreshHandItems)
                        hooks.refreshHandItems(player, player->GetActor()->GetActorInstance());
                } else {
                    player->SetVehicleRefreshPending(true);
                }
            } else {
                VehicleLog("vehicle item create failed!");
            }
            return;
        case 2:
            if (!use) {
                VehicleLog("vehicle item is deactivated!");
                return;
            }
            if (use->GetID().m_Type != itemType) {
                VehicleLog("invalide vehicle item type!");
                return;
            }
            // Only logged: the ride goes ahead from another item state too, for instance when
            // state 2 arrives twice.
            if (use->GetState() != 1) VehicleLog("Invalid Item State!");
            use->ExchangeState(2);
            // With the hook installed, 4 selects 0x6001D, 0 selects 0x60014, and another answer
            // leaves the player's next state alone. Without the hook 0x60014 is set, as for 0.
            if (const auto& effectState = GetNetEntityStateHooks().sendEffectStateMessage; effectState) {
                const int next = effectState(player);
                if (next == 4) player->SetNextState(StateID(0x6001D));
                if (next == 0) player->SetNextState(StateID(0x60014));
            } else {
                player->SetNextState(StateID(0x60014));
            }
            player->AttachVehicleModel();
            if (local2) {
                if (HalixItem* item = items->FindItemByID2(items->GetUseItemID())) item->ExchangeState(2);
                // Takes down the gauge that state 1 put up.
                if (links.removeUseGauge) links.removeUseGauge(0);
            }
            return;
        default:
            VehicleLog("Non Vehicle State!");
            return;
    }
}

int Unflat_1815(CPacketReader* reader) {
    const std::vector<uint8_t> body = ReadItemReplyBody(reader, kVehicleStateSize, "vehicle state");
    if (body.empty()) return 0;
    ByteReader r(body.data(), body.size());
    // The reads follow the wire order. Keep them as separate statements: as arguments of one call
    // their order of evaluation would not be fixed.
    const uint32_t type = r.U32();
    const uint32_t id = r.U32();
    const uint32_t itemType = r.U32();
    const uint8_t state = r.U8();
    ApplyVehicleState(HalixID2(type, id), itemType, state);
    return 0;
}

// 0x1810 and 0x1829 share these two functions. No layout of theirs is known and nothing in the client
// asks for them: the request goes out without a body, an answer is taken off whole and left unread.
int Flat_1810(CPacketWriter*, const void*) {
    return 0;
}

int Unflat_1810(CPacketReader* reader) {
    // Setting the position to the end marks the whole body as consumed.
    if (reader) reader->m_nReadPos = reader->m_nLength;
    return 0;
}

int RegisterVehicleMessages() {
    // 0x1815 has no write entry because the client only receives it.
    static const MessageFunctions kFunctions[] = {
        {0x1815, nullptr, nullptr, "Unflat_1815", Unflat_1815},
        {0x1810, "Flat_1810", Flat_1810, "Unflat_1810", Unflat_1810},
        {0x1829, "Flat_1810", Flat_1810, "Unflat_1810", Unflat_1810},
    };
    return RegisterMessageFunctions(kFunctions);
}
