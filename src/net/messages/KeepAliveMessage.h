#pragma once
// The keep-alive 0x8004 of the game frame: the local player's serial id and the next value of the
// frame's message token, which the map login's character reply seeds and every send advances. Until it
// is seeded nothing is sent.
#include <cstdint>

#include "net/CPacketWriter.h"

class CMessageToken;

struct KeepAliveSizes {
    static constexpr int kBody = 8;
};

// The token the keep-alive carries (the game frame's); null when no frame holds one.
void SetKeepAliveToken(CMessageToken* token);
void SeedKeepAlive(uint32_t serialId, uint32_t start);
void ResetKeepAlive();

int Flat_8004(CPacketWriter* writer, const void* payload);
