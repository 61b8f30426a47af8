#pragma once
// The fishing messages of the map server (0x030C-0x0315), written field by field from their layouts.
#include <cstdint>
#include <string>

namespace testsupport {

// 0x030C, 0x030D, 0x0312: the result byte alone.
std::string FishingResult(uint8_t result);
// 0x030E: result, cursor start, zone start, time limit (seconds); 13 bytes.
std::string FishingCastReply(uint8_t result, int32_t cursorStart, int32_t zoneStart, int32_t timeLimit);
// 0x030F, 0x0311, 0x0313: result and the player's type word and id; 9 bytes.
std::string FishingPlayerReply(uint8_t result, uint32_t type, uint32_t id);
// 0x0310 and 0x0314: result and the 55-byte item record; 56 bytes.
std::string FishingItemReply(uint8_t result, const std::string& grItem);
// 0x0315: result, bite flag, time limit (seconds); 6 bytes.
std::string FishingBite(uint8_t result, uint8_t biteFlag, int32_t timeLimit);

// The client's cast (0x030E, 26 bytes): bait and rod keys, the bait's place, cursor and gauge heights.
std::string FishingCastRequest(uint32_t baitType, uint32_t baitId, uint32_t rodType, uint32_t rodId,
                               uint8_t baitInven, uint8_t baitSlot, int32_t cursorHeight,
                               int32_t gaugeHeight);

}  // namespace testsupport
