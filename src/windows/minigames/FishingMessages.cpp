/*
 * Decodes the replies and broadcasts of the fishing game and turns them into calls on a fishing
 * manager, the gauge, the fishing window or the prize delivery. Each handler first takes its
 * fixed-size body from the reader, and in each body byte 0 is a result where 0 means success.
 * Replies act for the local player, while broadcasts carry a key that picks the manager of another
 * entity. The handlers return 0 whatever the outcome and are reached through the table that
 * RegisterFishingMessages hands over.
 */
#include "windows/minigames/FishingMessages.h"

#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "entity/CPlayer.h"
#include "item/GR_Item.h"
#include "item/HalixItemSlotManager.h"
#include "item/ItemMessages.h"
#include "net/messages/ProtocolCatalogue.h"
#include "net/messages/SocialMessageHooks.h"
#include "ui/CUIWindowMgr.h"
#include "windows/minigames/CFishManager.h"
#include "windows/minigames/CUIFishing.h"
#include "windows/minigames/FishingRoulette.h"

namespace {

std::vector<uint8_t> FishingBody(CPacketReader* reader, size_t size, const char* name) {
    return ReadFixedBlock(reader, size, "fishing", name);
}

// The handlers ask this after the body has been read, so a switched-off feature still takes the
// message's bytes off the reader.
bool FishingOn() {
    return CFeatureSwitch::Instance().IsEnabled(CFishManager::kFeature);
}

// Called when a cast or a prize exchange is refused, because no later step of that request would
// release the slot manager's pending request.
void ReleaseItemLock() {
    if (HalixItemSlotManager* slots = HalixItemSlotManager::GetLocal()) slots->ReleaseRequest();
}

// A result-only reply for the local player's manager.
template <void (CFishManager::*Handler)()>
int LocalResultReply(CPacketReader* reader, const char* name, bool needsFeature) {
    const std::vector<uint8_t> body = FishingBody(reader, 1, name);
    // Zone entry and leave pass needsFeature as false, so they are handled even while the feature
    // is off; the reel-in reply passes true.
    if (body.empty() || (needsFeature && !FishingOn())) return 0;
    CFishManager* manager = CFishManager::OfLocalPlayer();
    if (!manager) return 0;
    // A refusal ends in the printed error, so the manager's handler runs on success alone.
    if (body[0] != 0)
        PrintFishingError(body[0]);
    else
        (manager->*Handler)();
    return 0;
}

// A broadcast naming another player: its manager, or null when the result fails or the entity is gone.
CFishManager* BroadcastManager(CPacketReader* reader, const char* name) {
    // One result byte, then the key from byte 1 on.
    const std::vector<uint8_t> body = FishingBody(reader, 9, name);
    if (body.empty() || !FishingOn() || body[0] != 0) return nullptr;
    ByteReader r(body.data(), body.size());
    return CFishManager::OfKey(ReadItemKeyAt(r, 1));
}

// Serves both 56-byte messages, the strike reply and the prize reply: the item record starts right
// after the result byte.
GR_Item ReadCatchRecord(const std::vector<uint8_t>& body) {
    ByteReader r(body.data(), body.size());
    return ReadItemRecordAt(r, 1);
}

// A default record stands for a cast that ended without an item to show.
GR_Item NoCatch() {
    return GR_Item{};
}

}  // namespace

int Unflat_030C(CPacketReader* reader) {
    return LocalResultReply<&CFishManager::OnEnterZoneResult>(reader, "Unflat_030C", false);
}

int Unflat_030D(CPacketReader* reader) {
    return LocalResultReply<&CFishManager::OnLeaveZoneResult>(reader, "Unflat_030D", false);
}

int Unflat_030E(CPacketReader* reader) {
    // A result byte and three 32-bit values at offsets 1, 5 and 9 make the 13 bytes.
    const std::vector<uint8_t> body = FishingBody(reader, 13, "Unflat_030E");
    if (!FishingOn()) return 0;
    if (body[0] != 0) {
        PrintFishingError(body[0]);
        ReleaseItemLock();
        return 0;
    }
    ByteReader r(body.data(), body.size());
    r.Seek(1);
    const int32_t cursorStart = r.I32();
    const int32_t zoneStart = r.I32();
    const int32_t timeLimit = r.I32();
    // The gauge gets its values before the manager hears of the cast, so OnCastStarted already
    // finds the numbers of this cast in place.
    SetupFishingGauge(cursorStart, zoneStart, timeLimit);
    if (CFishManager* manager = CFishManager::OfLocalPlayer()) manager->OnCastStarted();
    return 0;
}

int Unflat_030F(CPacketReader* reader) {
    if (CFishManager* manager = BroadcastManager(reader, "Unflat_030F")) manager->OnCastStarted();
    return 0;
}

int Unflat_0310(CPacketReader* reader) {
    const std::vector<uint8_t> body = FishingBody(reader, 56, "Unflat_0310");
    if (!FishingOn()) return 0;
    CFishManager* manager = CFishManager::OfLocalPlayer();
    if (!manager) return 0;
    // Result 0 brings an item record and 1 ends the cast with nothing caught. Any other value does
    // not end the cast for the manager, and the window changes only if it has a strike waiting for
    // its answer. Both non-zero cases print the error below.
    if (body[0] == 0) {
        manager->OnCatchResult(ReadCatchRecord(body));
        return 0;
    }
    if (body[0] == 1) {
        manager->OnCatchResult(NoCatch());
    } else if (CUIFishing* window = CUIFishing::Find(CUIWindowMgr::GetInstance());
               window && window->IsStrikeSent()) {
        // The strike was refused: the cursor runs again, but this cast takes no second strike.
        window->SetReeling(true);
    }
    PrintFishingError(body[0]);
    return 0;
}

int Unflat_0311(CPacketReader* reader) {
    // The nine-byte broadcast has no room for an item, so the other player's manager gets the
    // empty record whatever was caught.
    if (CFishManager* manager = BroadcastManager(reader, "Unflat_0311")) manager->OnCatchResult(NoCatch());
    return 0;
}

int Unflat_0312(CPacketReader* reader) {
    return LocalResultReply<&CFishManager::OnReelInResult>(reader, "Unflat_0312", true);
}

int Unflat_0313(CPacketReader* reader) {
    if (CFishManager* manager = BroadcastManager(reader, "Unflat_0313")) manager->OnReelInResult();
    return 0;
}

int Unflat_0314(CPacketReader* reader) {
    const std::vector<uint8_t> body = FishingBody(reader, 56, "Unflat_0314");
    if (!FishingOn()) return 0;
    if (body[0] != 0) {
        // Only the error text depends on a fishing manager; the item lock is released either way.
        if (CFishManager::OfLocalPlayer()) PrintFishingError(body[0]);
        ReleaseItemLock();
        return 0;
    }
    HalixItemSlotManager* slots = CPlayer::GetLocalPlayer() ? HalixItemSlotManager::GetLocal() : nullptr;
    if (!slots) return 0;
    DeliverFishingPrize(ReadCatchRecord(body));
    return 0;
}

int Unflat_0315(CPacketReader* reader) {
    const std::vector<uint8_t> body = FishingBody(reader, 6, "Unflat_0315");
    if (body.empty() || !FishingOn()) return 0;
    CFishManager* manager = CFishManager::OfLocalPlayer();
    if (!manager) return 0;
    if (body[0] != 0) {
        PrintFishingError(body[0]);
        return 0;
    }
    // Byte 1 is passed on as it is, and the 32-bit value from byte 2 on fills the rest of the six
    // bytes.
    ByteReader r(body.data(), body.size());
    r.Seek(2);
    manager->OnBite(body[1], r.I32());
    return 0;
}

int RegisterFishingMessages() {
    // The rows below name readers only, with both writer fields null, so the ids the client also
    // sends are reported separately.
    static const uint16_t kSent[] = {0x030C, 0x030D, 0x030E, 0x0310, 0x0312};
    static const MessageFunctions kFunctions[] = {
        {0x030C, nullptr, nullptr, "Unflat_030C", Unflat_030C},
        {0x030D, nullptr, nullptr, "Unflat_030D", Unflat_030D},
        {0x030E, nullptr, nullptr, "Unflat_030E", Unflat_030E},
        {0x030F, nullptr, nullptr, "Unflat_030F", Unflat_030F},
        {0x0310, nullptr, nullptr, "Unflat_0310", Unflat_0310},
        {0x0311, nullptr, nullptr, "Unflat_0311", Unflat_0311},
        {0x0312, nullptr, nullptr, "Unflat_0312", Unflat_0312},
        {0x0313, nullptr, nullptr, "Unflat_0313", Unflat_0313},
        {0x0314, nullptr, nullptr, "Unflat_0314", Unflat_0314},
        {0x0315, nullptr, nullptr, "Unflat_0315", Unflat_0315},
    };
    MarkSentMessages("fishing", kSent);
    return RegisterMessageFunctions(kFunctions);
}
