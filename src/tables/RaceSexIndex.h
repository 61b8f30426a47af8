#pragma once
// The race and sex index (0-15) of a player's appearance code, which selects per race and sex data:
// equipment mesh names, style shop columns, portraits, fishing animations and region tables.
#include <cstdint>

// The appearance code of a player type word: its race bits and bit 0x80 under 0x17 in the high half.
constexpr int32_t PlayerModelCode(uint32_t typeWord) {
    return static_cast<int32_t>((typeWord & ~0x7Fu) | 0x170000u);
}

// Index 0 to 15 of an appearance code (0x170000 + one race bit + 0x80 for the male form), -1 for others.
int GetRaceSexIndex(int32_t modelCode);
