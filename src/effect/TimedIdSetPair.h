#pragma once
// The two timed id sets of a player's PvP rules: players recently dealt with, kept for 40 seconds.
// The sets lock separately and are never held together.
#include <cstdint>

#include "effect/TimedIdSet.h"

class TimedIdSetPair {
public:
    TimedIdSetPair() = default;
    ~TimedIdSetPair() { Clear(); }
    TimedIdSetPair(const TimedIdSetPair&) = delete;
    TimedIdSetPair& operator=(const TimedIdSetPair&) = delete;

    void Clear();
    bool TouchFirst(uint32_t id) { return m_First.Touch(id); }
    bool TouchSecond(uint32_t id) { return m_Second.Touch(id); }
    bool ContainsFirst(uint32_t id) const { return m_First.Contains(id); }
    bool ContainsSecond(uint32_t id) const { return m_Second.Contains(id); }
    void ExpireAll();

    const TimedIdSet& First() const { return m_First; }
    const TimedIdSet& Second() const { return m_Second; }

private:
    TimedIdSet m_First;
    TimedIdSet m_Second;
};
