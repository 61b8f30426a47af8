#pragma once
// The keep-alive 0x8004 of the game frame: the local player's serial id and the next value of a sequence
// that the map login's character reply seeds and every send advances. Until it is seeded nothing is sent.
#include <cstdint>

#include "net/CPacketWriter.h"

struct KeepAliveSizes {
    static constexpr int kBody = 8;
};

void SeedKeepAlive(uint32_t serialId, uint32_t start);
void ResetKeepAlive();

int Flat_8004(CPacketWriter* writer, const void* payload);
