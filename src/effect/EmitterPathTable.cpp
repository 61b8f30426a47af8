/*
 * Turns a path value into a position or direction by finding the straight segment that encloses
 * it. Both getters go through FindSegment, which clamps the caller's value in place, so the
 * interpolation afterwards works on the clamped value. A table without segments never has its
 * values read.
 */
#include "effect/EmitterPathTable.h"

namespace {

constexpr float kPathNormalizeThreshold = 1e-6f;

}  // namespace

EmitterPathTable::EmitterPathTable(std::unique_ptr<float[]> values, std::unique_ptr<HalixVector3[]> points,
                                   int segmentCount)
    : m_Values(std::move(values)),
      m_Points(std::move(points)),
      m_SegmentCount(m_Values && m_Points && segmentCount > 0 ? segmentCount : 0) {}

int EmitterPathTable::FindSegment(float& x) const {
    const int n = m_SegmentCount;
    if (n <= 0) return -1;
    // The negated test also catches NaN, which then becomes the first key's value.
    if (!(x > m_Values[0])) x = m_Values[0];
    if (x >= m_Values[n]) {
        x = m_Values[n];
        return n - 1;
    }
    for (int i = 0; i < n; ++i)
        if (m_Values[i] <= x && x < m_Values[i + 1]) return i;
    // Keys out of order enclose nothing here; stay on the last segment.
    x = m_Values[n];
    return n - 1;
}

HalixVector3 EmitterPathTable::GetPosition(float x) const {
    if (!m_Points) return HalixVector3::Zero;
    const int i = FindSegment(x);
    if (i < 0) return m_Points[0];
    const float span = m_Values[i + 1] - m_Values[i];
    // A segment of no width (out-of-order keys) stands at its end.
    if (!(span > 0.0f)) return m_Points[i + 1];
    HalixVector3 step = m_Points[i + 1] - m_Points[i];
    const float length = D3DXVec3Length(&step);
    step.NormalizeIfLonger(kPathNormalizeThreshold);
    // With values 0 and 2 and points 10 apart, x = 0.5 gives 10 / 2 * 0.5, or 2.5 units along the
    // segment.
    return m_Points[i] + step * (length / span * (x - m_Values[i]));
}

HalixVector3 EmitterPathTable::GetDirection(float x) const {
    const int i = FindSegment(x);
    if (i < 0) return HalixVector3::Zero;
    HalixVector3 step = m_Points[i + 1] - m_Points[i];
    step.NormalizeIfLonger(kPathNormalizeThreshold);
    return step;
}
