/*
 * Answers length, inverse length and chord deviation for a whole curve by splitting the time range
 * into segments and adding up what the derived class computes for each. FindSegment turns a time
 * into a segment and a local time. The first length query fills the cached segment lengths from
 * inside const methods, and later queries reuse them, so knots and segments must not change
 * afterwards.
 */
#include "effect/EffectPiecewiseCurve.h"

#include <cmath>

// The base class and m_SegmentCount read times before it is moved from, which holds only while
// m_Times is declared after m_SegmentCount.
EffectPiecewiseCurve::EffectPiecewiseCurve(int segmentCount, std::unique_ptr<float[]> times)
    : EffectCurve(times ? times[0] : 0.0f, times && segmentCount > 0 ? times[segmentCount] : 0.0f),
      m_SegmentCount(segmentCount > 0 && times ? segmentCount : 0),
      m_Times(std::move(times)) {}

// Times outside the curve are held at its ends, and an inner knot belongs to the segment it opens:
// with knots 0, 1, 3 a time of 1 gives segment 1 at 0, and 2 gives segment 1 at 1.
EffectPiecewiseCurve::SegmentTime EffectPiecewiseCurve::FindSegment(float t) const {
    const int n = m_SegmentCount;
    if (n <= 0 || t <= m_Times[0]) return {0, 0.0f};
    if (t >= m_Times[n]) return {n - 1, m_Times[n] - m_Times[n - 1]};
    int i = 0;
    while (i < n - 1 && !(t < m_Times[i + 1])) ++i;
    return {i, t - m_Times[i]};
}

void EffectPiecewiseCurve::ComputeSegmentLengths() const {
    const int n = m_SegmentCount;
    m_SegmentLengths = std::make_unique<float[]>(static_cast<size_t>(n > 0 ? n : 1));
    m_AccumulatedLengths = std::make_unique<float[]>(static_cast<size_t>(n > 0 ? n : 1));
    float sum = 0.0f;
    for (int i = 0; i < n; ++i) {
        m_SegmentLengths[i] = GetSegmentLength(i, 0.0f, m_Times[i + 1] - m_Times[i]);
        sum += m_SegmentLengths[i];
        // Each entry includes its own segment: lengths 2 and 3 accumulate to 2 and 5.
        m_AccumulatedLengths[i] = sum;
    }
}

float EffectPiecewiseCurve::GetLength(float t0, float t1) const {
    if (m_SegmentCount <= 0) return 0.0f;
    if (!m_SegmentLengths) ComputeSegmentLengths();
    const SegmentTime a = FindSegment(t0);
    const SegmentTime b = FindSegment(t1);
    if (a.segment >= b.segment) return GetSegmentLength(a.segment, a.local, b.local);
    float length = GetSegmentLength(a.segment, a.local, m_Times[a.segment + 1] - m_Times[a.segment]);
    for (int i = a.segment + 1; i < b.segment; ++i) length += m_SegmentLengths[i];
    return length + GetSegmentLength(b.segment, 0.0f, b.local);
}

float EffectPiecewiseCurve::GetTimeAtLength(float length, int iterations, float tolerance) const {
    if (length <= 0.0f || m_SegmentCount <= 0) return m_TMin;
    if (!m_SegmentLengths) ComputeSegmentLengths();
    const int n = m_SegmentCount;
    if (length >= m_AccumulatedLengths[n - 1]) return m_TMax;
    int i = 0;
    while (i < n && !(length < m_AccumulatedLengths[i])) ++i;
    // A NaN length fails every comparison above and arrives here.
    if (i == n) return m_Times[n];
    const float before = i > 0 ? m_AccumulatedLengths[i - 1] : 0.0f;
    const float local = length - before;
    // Positive, because the search stopped at the first sum above length. With sums 2 and 5,
    // length 3 falls in segment 1 with local 1 of 3, so the first guess is a third of its
    // duration.
    const float segment = m_AccumulatedLengths[i] - before;
    float u = (m_Times[i + 1] - m_Times[i]) * local / segment;
    for (int k = 0; k < iterations; ++k) {
        const float g = GetSegmentLength(i, 0.0f, u);
        if (std::fabs(g - local) <= tolerance) return m_Times[i] + u;
        const float speed = GetSegmentSpeed(i, u);
        if (!(speed > 0.0f)) break;
        u -= (g - local) / speed;
    }
    // Newton met a standing point or used up its iterations; callers must check for this value.
    return kCurveNoTime;
}

float EffectPiecewiseCurve::GetChordDeviation(float t0, float t1, const HalixVector3* p0,
                                              const HalixVector3* p1) const {
    if (m_SegmentCount <= 0 || t1 == t0) return 0.0f;
    const HalixVector3 start = p0 ? *p0 : GetPosition(t0);
    const HalixVector3 end = p1 ? *p1 : GetPosition(t1);
    const HalixVector3 slope = (end - start) / (t1 - t0);
    // Segments measure time from their own knot, so the chord is restated from there: with t0 = 1
    // and a knot at 3 it begins at start + 2 * slope.
    auto lineStart = [&](int i) { return start + slope * (m_Times[i] - t0); };
    const SegmentTime a = FindSegment(t0);
    const SegmentTime b = FindSegment(t1);
    if (a.segment >= b.segment)
        return GetSegmentDeviation(a.segment, a.local, b.local, lineStart(a.segment), slope);
    float sum = GetSegmentDeviation(a.segment, a.local, m_Times[a.segment + 1] - m_Times[a.segment],
                                    lineStart(a.segment), slope);
    for (int i = a.segment + 1; i < b.segment; ++i)
        sum += GetSegmentDeviation(i, 0.0f, m_Times[i + 1] - m_Times[i], lineStart(i), slope);
    return sum + GetSegmentDeviation(b.segment, 0.0f, b.local, lineStart(b.segment), slope);
}
