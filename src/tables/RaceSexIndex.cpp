/*
 * Turns an appearance code into its position in a fixed table, so row order is the result:
 * 0x170280 gives 2, 0x170200 gives 3.
 */
#include "tables/RaceSexIndex.h"

int GetRaceSexIndex(int32_t modelCode) {
    static constexpr int32_t kCodes[16] = {0x170180, 0x170100, 0x170280, 0x170200, 0x170480, 0x170400,
                                           0x170880, 0x170800, 0x171080, 0x171000, 0x172080, 0x172000,
                                           0x174080, 0x174000, 0x178080, 0x178000};
    for (int i = 0; i < 16; ++i)
        if (kCodes[i] == modelCode) return i;
    return -1;
}
