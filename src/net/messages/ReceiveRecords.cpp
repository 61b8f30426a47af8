/*
 * Builds and recognises the empty item record; both functions depend on the same two 0xFF bytes,
 * at 44 and 45, so they must change together.
 */
#include "net/messages/ReceiveRecords.h"

#include <cstring>

void FillEmptyGrItem(uint8_t* at) {
    std::memset(at, 0, kGrItemRecordSize);
    at[kGrItemPlaceOffset] = 0xFF;
    at[kGrItemPlaceOffset + 1] = 0xFF;
}

bool IsEmptyGrItem(const uint8_t* at) {
    for (int i = 0; i < kGrItemRecordSize; ++i) {
        const uint8_t want = (i == kGrItemPlaceOffset || i == kGrItemPlaceOffset + 1) ? 0xFF : 0;
        if (at[i] != want) return false;
    }
    return true;
}
