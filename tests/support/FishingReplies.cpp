/*
 * Builds the bodies of the fishing messages by appending their fields in wire order with a
 * ByteWriter. The order and width of the calls are the layout itself, and the message id is not
 * part of the result, so the sender supplies it.
 */
#include "support/FishingReplies.h"

#include "core/ByteReader.h"

namespace testsupport {

std::string FishingResult(uint8_t result) {
    return std::string(1, static_cast<char>(result));
}

std::string FishingCastReply(uint8_t result, int32_t cursorStart, int32_t zoneStart, int32_t timeLimit) {
    ByteWriter w;
    w.U8(result).I32(cursorStart).I32(zoneStart).I32(timeLimit);
    return w.Str();
}

std::string FishingPlayerReply(uint8_t result, uint32_t type, uint32_t id) {
    ByteWriter w;
    w.U8(result).U32(type).U32(id);
    return w.Str();
}

// The length comes from grItem: 55 bytes after the result make 56, a shorter string a cut message.
std::string FishingItemReply(uint8_t result, const std::string& grItem) {
    ByteWriter w;
    w.U8(result).Bytes(grItem.data(), grItem.size());
    return w.Str();
}

std::string FishingBite(uint8_t result, uint8_t biteFlag, int32_t timeLimit) {
    ByteWriter w;
    w.U8(result).U8(biteFlag).I32(timeLimit);
    return w.Str();
}

std::string FishingCastRequest(uint32_t baitType, uint32_t baitId, uint32_t rodType, uint32_t rodId,
                               uint8_t baitInven, uint8_t baitSlot, int32_t cursorHeight,
                               int32_t gaugeHeight) {
    // Four keys of 4 bytes, two single bytes and two heights of 4 make 26.
    ByteWriter w;
    w.U32(baitType)
        .U32(baitId)
        .U32(rodType)
        .U32(rodId)
        .U8(baitInven)
        .U8(baitSlot)
        .I32(cursorHeight)
        .I32(gaugeHeight);
    return w.Str();
}

}  // namespace testsupport
