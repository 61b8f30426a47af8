/*
 * Wraps radians into one turn and keeps a pointer to the newest instance.
 */
#include "world/AngleHelper.h"

#include <cmath>
#include <numbers>

AngleHelper::AngleHelper() {
    s_pInstance = this;
}

AngleHelper::~AngleHelper() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

float AngleHelper::Wrap(float angle) {
    if (!std::isfinite(angle)) return 0.0f;
    constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
    float wrapped = std::fmod(angle, kTurn);
    // fmod keeps the sign: -pi/2 becomes 3pi/2. A tiny negative can round up to a full turn, which
    // the return turns into 0.
    if (wrapped < 0.0f) wrapped += kTurn;
    return wrapped >= kTurn ? 0.0f : wrapped;
}
