#pragma once
// A player's PvP mode (1 normal, 2 aggressor for a while, 3 fixed) and the seconds it has left, counted
// down on the millisecond tick clock whenever they are asked for.
#include <cstdint>

class NetEntityClass2;

class CPvPModeTimer {
public:
    static constexpr int32_t kNormal = 1;
    static constexpr int32_t kAggressor = 2;
    static constexpr int32_t kFixed = 3;

    void Set(int32_t mode, int32_t seconds);
    void Reset();
    // Counts the remaining seconds down by the whole seconds passed since the last count. The part of a
    // second not yet counted stays on the clock, so 40 seconds last 40 seconds however often it is asked.
    int32_t GetRemainingSeconds();
    // A mode other than 3 whose time has run out falls back to 1.
    uint8_t GetMode();

    uint32_t GetStart() const { return m_Start; }

private:
    uint32_t m_Start = 0;
    int32_t m_Mode = kNormal;
    int32_t m_Remaining = 0;
};

// The PvP mode of an entity: its player's mode timer, 1 for anything that is not a player.
int32_t GetEntityPvPMode(const NetEntityClass2* entity);
