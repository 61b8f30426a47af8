#include "effect/EffectRandom.h"

#include <cmath>
#include <cstdint>

#include "platform/win32/Crt.h"

namespace {

void ReseedFrom(float seed) {
    // NaN fails the test; seeds beyond 32 bits keep the low word as the runtime's conversion did.
    if (seed > 0.0f) win32::CrtSrand(static_cast<uint32_t>(static_cast<int64_t>(std::fmin(seed, 4.0e9f))));
}

}  // namespace

float UnitRandom(float seed) {
    ReseedFrom(seed);
    return static_cast<float>(win32::CrtRand()) / static_cast<float>(win32::CRT_RAND_MAX);
}

float SymmetricRandom(float seed) {
    ReseedFrom(seed);
    return static_cast<float>(win32::CrtRand()) * 2.0f / static_cast<float>(win32::CRT_RAND_MAX) - 1.0f;
}
