#pragma once
// The curve interface shared by the effect engine's paths: points and derivatives by parameter, arc
// length between parameters and the parameter at a given length.
#include "render/HalixVector3.h"

// Returned by GetTimeAtLength when Newton's method did not reach the tolerance.
inline constexpr float kCurveNoTime = 3.4028235e38f;

// Romberg integration of order 5 over [a, b]: 17 evaluations of f.
float RombergIntegrate(float a, float b, float (*f)(float t, void* userData), void* userData);

class EffectCurve {
public:
    EffectCurve(float tMin, float tMax) : m_TMin(tMin), m_TMax(tMax) {}
    virtual ~EffectCurve() = default;
    EffectCurve(const EffectCurve&) = delete;
    EffectCurve& operator=(const EffectCurve&) = delete;

    virtual HalixVector3 GetPosition(float t) const = 0;
    virtual HalixVector3 GetFirstDerivative(float t) const = 0;
    virtual HalixVector3 GetSecondDerivative(float t) const = 0;
    virtual HalixVector3 GetThirdDerivative(float t) const = 0;
    virtual float GetLength(float t0, float t1) const = 0;
    // The parameter where the length from tMin reaches length, or kCurveNoTime.
    virtual float GetTimeAtLength(float length, int iterations, float tolerance) const = 0;
    // Integral over [t0, t1] of the squared distance between the curve and the chord between its
    // points at t0 and t1; a null point is taken from the curve.
    virtual float GetChordDeviation(float t0, float t1, const HalixVector3* p0,
                                    const HalixVector3* p1) const = 0;

    float GetSpeed(float t) const;
    float GetTotalLength() const { return GetLength(m_TMin, m_TMax); }
    HalixVector3 GetTangent(float t) const;
    HalixVector3 GetBinormal(float t) const;

    float GetMinTime() const { return m_TMin; }
    float GetMaxTime() const { return m_TMax; }

protected:
    float m_TMin;
    float m_TMax;
};
