#pragma once
// A piecewise cubic through every given point at its knot time: segment i at local time u is
// a_i + b_i u + c_i u^2 + d_i u^3.
#include <memory>
#include <vector>

#include "effect/EffectPiecewiseCurve.h"

class EffectNaturalSpline : public EffectPiecewiseCurve {
public:
    // Loops of more segments solve their system in linear time: the dense solve takes cubic time.
    static constexpr int kMaxDenseClosedSegments = 255;

    enum Boundary {
        kFree = 0,     // second derivative zero at both ends
        kClamped = 1,  // end derivatives from the end chords
        kClosed = 2,   // loops: derivatives at the last point equal those at the first
    };

    // times and points hold segmentCount + 1 entries each and are owned from here on. Another boundary
    // kind leaves the cubic terms zero: the curve then stands at each segment's first point.
    EffectNaturalSpline(int boundary, int segmentCount, std::unique_ptr<float[]> times,
                        std::unique_ptr<HalixVector3[]> points);

    HalixVector3 GetPosition(float t) const override;
    HalixVector3 GetFirstDerivative(float t) const override;
    HalixVector3 GetSecondDerivative(float t) const override;
    HalixVector3 GetThirdDerivative(float t) const override;

    float GetSegmentSpeed(int segment, float u) const override;
    float GetSegmentLength(int segment, float u0, float u1) const override;
    float GetSegmentDeviation(int segment, float u0, float u1, const HalixVector3& lineStart,
                              const HalixVector3& lineSlope) const override;

    const HalixVector3* GetPoints() const { return m_A.get(); }

private:
    void BuildFree();
    void BuildClamped();
    void BuildClosed();
    // The same system as BuildClosed with c_n = c_0 put in: cyclic tridiagonal, solved by the Thomas
    // algorithm with a Sherman-Morrison correction for its two corners. Needs at least 3 segments.
    void BuildClosedCyclic();
    // b and d from the points and c.
    void FinishSegments();
    float H(int i) const { return m_Times[i + 1] - m_Times[i]; }

    std::unique_ptr<HalixVector3[]> m_A;
    std::vector<HalixVector3> m_B;
    std::vector<HalixVector3> m_C;
    std::vector<HalixVector3> m_D;
};
