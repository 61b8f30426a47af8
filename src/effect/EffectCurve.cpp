/*
 * Supplies the numerical integration and the direction vectors that curves share. The directions
 * are built from the virtual derivatives, so a curve class has only to provide those.
 */
#include "effect/EffectCurve.h"

namespace {

constexpr int kRombergOrder = 5;
constexpr float kCurveNormalizeThreshold = 1e-6f;
// Scratch rows shared by every integration; curve work runs on the main thread only.
float g_RombergRow0[kRombergOrder];
float g_RombergRow1[kRombergOrder];

}  // namespace

float RombergIntegrate(float a, float b, float (*f)(float t, void* userData), void* userData) {
    float h = b - a;
    g_RombergRow0[0] = h * (f(a, userData) + f(b, userData)) * 0.5f;
    int newPoints = 1;
    // Each pass samples the midpoints of the previous step, 1, 2, 4, then 8 of them, and
    // extrapolates. For t^2 over [0, 1] the trapezoids 0.5 and 0.375 give (4 * 0.375 - 0.5) / 3 =
    // 1/3.
    for (int i = 2; i <= kRombergOrder; ++i, newPoints *= 2) {
        float sum = 0.0f;
        for (int j = 1; j <= newPoints; ++j) sum += f(a + (static_cast<float>(j) - 0.5f) * h, userData);
        g_RombergRow1[0] = (g_RombergRow0[0] + h * sum) * 0.5f;
        float power = 4.0f;
        for (int k = 1; k < i; ++k, power *= 4.0f)
            g_RombergRow1[k] = (power * g_RombergRow1[k - 1] - g_RombergRow0[k - 1]) / (power - 1.0f);
        // The next pass extrapolates against this row, so it must be copied before the step is
        // halved.
        for (int k = 0; k < i; ++k) g_RombergRow0[k] = g_RombergRow1[k];
        h *= 0.5f;
    }
    return g_RombergRow0[kRombergOrder - 1];
}

float EffectCurve::GetSpeed(float t) const {
    const HalixVector3 v = GetFirstDerivative(t);
    return D3DXVec3Length(&v);
}

HalixVector3 EffectCurve::GetTangent(float t) const {
    HalixVector3 v = GetFirstDerivative(t);
    v.NormalizeIfLonger(kCurveNormalizeThreshold);
    return v;
}

HalixVector3 EffectCurve::GetBinormal(float t) const {
    HalixVector3 v = GetFirstDerivative(t);
    const HalixVector3 a = GetSecondDerivative(t);
    // Removes from the acceleration its part along the velocity, scaled by |v|^2 to avoid a
    // division. Where the two are parallel, n is zero.
    HalixVector3 n = a * D3DXVec3Dot(&v, &v) - v * D3DXVec3Dot(&v, &a);
    n.NormalizeIfLonger(kCurveNormalizeThreshold);
    v.NormalizeIfLonger(kCurveNormalizeThreshold);
    HalixVector3 b;
    D3DXVec3Cross(&b, &v, &n);
    return b;
}
