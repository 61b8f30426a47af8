#pragma once
// The effect timer on a hand-moved counter (one tick a microsecond). Its first reading is taken at
// construction, so the clock reads 0 until Advance.
#include <cstdint>

#include "effect/EffectTimer.h"

namespace testsupport {

class FakeEffectTimer final : public EffectTimer {
public:
    FakeEffectTimer() { GetTime(); }
    void Advance(double seconds) { m_Ticks += static_cast<int64_t>(seconds * 1e6 + 0.5); }

protected:
    bool ReadFrequency(int64_t* ticksPerSecond) override {
        *ticksPerSecond = 1000000;
        return true;
    }
    bool ReadCounter(int64_t* ticks) override {
        *ticks = m_Ticks;
        return true;
    }

private:
    int64_t m_Ticks = 5000000;
};

}  // namespace testsupport
