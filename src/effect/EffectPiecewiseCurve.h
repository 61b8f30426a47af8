#pragma once
// A curve made of segments between increasing knot times. Lengths are summed segment by segment and
// kept after the first length query.
#include <memory>

#include "effect/EffectCurve.h"

class EffectPiecewiseCurve : public EffectCurve {
public:
    // times holds segmentCount + 1 increasing values and is owned from here on.
    EffectPiecewiseCurve(int segmentCount, std::unique_ptr<float[]> times);

    float GetLength(float t0, float t1) const override;
    float GetTimeAtLength(float length, int iterations, float tolerance) const override;
    float GetChordDeviation(float t0, float t1, const HalixVector3* p0,
                            const HalixVector3* p1) const override;

    virtual float GetSegmentSpeed(int segment, float u) const = 0;
    virtual float GetSegmentLength(int segment, float u0, float u1) const = 0;
    // Integral over [u0, u1] of |segment(u) - (lineStart + lineSlope u)|^2.
    virtual float GetSegmentDeviation(int segment, float u0, float u1, const HalixVector3& lineStart,
                                      const HalixVector3& lineSlope) const = 0;

    struct SegmentTime {
        int segment;
        float local;
    };
    SegmentTime FindSegment(float t) const;
    void ComputeSegmentLengths() const;

    int GetSegmentCount() const { return m_SegmentCount; }
    const float* GetTimes() const { return m_Times.get(); }

protected:
    int m_SegmentCount;
    std::unique_ptr<float[]> m_Times;
    mutable std::unique_ptr<float[]> m_SegmentLengths;
    mutable std::unique_ptr<float[]> m_AccumulatedLengths;
};
