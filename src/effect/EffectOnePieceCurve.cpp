/*
 * Measures arc length by Romberg integration of the speed and inverts it by Newton steps that
 * measure that length again at each new time.
 */
#include "effect/EffectOnePieceCurve.h"

#include <cmath>

namespace {

float OnePieceSpeed(float t, void* curve) {
    return static_cast<const EffectCurve*>(curve)->GetSpeed(t);
}

}  // namespace

float EffectOnePieceCurve::GetLength(float t0, float t1) const {
    return RombergIntegrate(t0, t1, OnePieceSpeed, const_cast<EffectOnePieceCurve*>(this));
}

float EffectOnePieceCurve::GetTimeAtLength(float length, int iterations, float tolerance) const {
    if (length <= 0.0f) return m_TMin;
    const float total = GetTotalLength();
    if (length >= total) return m_TMax;
    // The first guess takes the speed as constant: on [0, 2] with a total of 10, a length of 5
    // starts at t = 1.
    float t = m_TMin + (m_TMax - m_TMin) * length / total;
    for (int i = 0; i < iterations; ++i) {
        const float d = GetLength(m_TMin, t) - length;
        if (std::fabs(d) < tolerance) return t;
        const float speed = GetSpeed(t);
        // A standing point gives Newton no direction.
        if (!(speed > 0.0f)) break;
        t -= d / speed;
    }
    return kCurveNoTime;
}
