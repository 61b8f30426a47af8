// The map server's fishing pond: the zone entry and leave, the cast, the bite the test asks for, the
// strike's catch, the reel-in and the fish's exchange for the prize.
#include "fixtures/EntityAppearanceBuilders.h"
#include "fixtures/GrItemBuilder.h"
#include "support/FishingReplies.h"
#include "support/SampleFishing.h"
#include "support/WorldScript.h"

namespace testsupport {

// Moves the character to the island by queueing a placement at full kMonsterLife. m_OwnLife is set
// under the same lock, so the life kept here matches the life the message states.
void WorldScript::PlaceOwnCharacterOnIsland() {
    const float x = SampleFishing::kIslandX, z = SampleFishing::kIslandZ;
    std::lock_guard lock(m_Lock);
    m_OwnLife = kMonsterLife;
    m_Queued.push_back({0x1206, fixtures::PlacedAgainBody(1, m_OwnType, m_OwnId, kMonsterLife, 50, x,
                                                          SampleFishingGround(x, z), z)});
}

// Nothing in AnswerFishing queues a bite after a cast, so the test decides when the fish bites by
// calling this.
void WorldScript::BiteFish() {
    std::lock_guard lock(m_Lock);
    m_Queued.push_back({0x0315, FishingBite(0, 1, SampleFishing::kTimeLimit)});
}

// Returns a copy taken under the lock, so the caller can look through it while further requests
// are being recorded.
std::vector<FakeMessage> WorldScript::FishingRequests() const {
    std::lock_guard lock(m_Lock);
    return m_FishingRequests;
}

// Answers depend on the message id and the request's length alone, not on the order of the steps.
// An empty result means no reply.
std::vector<FakeMessage> WorldScript::AnswerFishing(uint16_t id, const std::string& request) {
    std::lock_guard lock(m_Lock);
    // Recorded before the length checks, so a malformed request shows up in FishingRequests too.
    // Once kHeardKept are held, later ones are still answered but no longer recorded.
    if (m_FishingRequests.size() < kHeardKept) m_FishingRequests.push_back({id, request});
    using F = SampleFishing;
    switch (id) {
        // These three one-byte requests share a bare result of 0, sent back under the id that
        // asked.
        case 0x030C:
        case 0x030D:
        case 0x0312:
            if (request.size() != 1u) return {};
            return {{id, FishingResult(0)}};
        case 0x030E:
            if (request.size() != 26u) return {};
            return {{id, FishingCastReply(0, F::kCursorStart, F::kZoneStart, F::kTimeLimit)}};
        // The fish comes as a full item record that names its bag and slot, as does the prize
        // below, which has a slot constant of its own.
        case 0x0310:
            if (request.size() != 4u) return {};
            return {{id, FishingItemReply(0, GrItemBuilder(F::kFish, F::kFishId)
                                                 .Inven(F::kBag)
                                                 .Slot(F::kFishBagSlot)
                                                 .Stack(1)
                                                 .Bytes())}};
        case 0x0314:
            if (request.size() != 10u) return {};
            return {{id, FishingItemReply(0, GrItemBuilder(F::kPrize, F::kPrizeId)
                                                 .Inven(F::kBag)
                                                 .Slot(F::kPrizeBagSlot)
                                                 .Stack(1)
                                                 .Bytes())}};
        default:
            return {};
    }
}

}  // namespace testsupport
