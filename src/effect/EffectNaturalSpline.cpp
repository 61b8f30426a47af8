#include "effect/EffectNaturalSpline.h"

#include "effect/EffectPolynomial.h"
#include "effect/LinearSystem.h"

namespace {

struct SplineSpeedArgs {
    const EffectNaturalSpline* spline;
    int segment;
};

float SplineSegmentSpeed(float u, void* args) {
    const auto* a = static_cast<const SplineSpeedArgs*>(args);
    return a->spline->GetSegmentSpeed(a->segment, u);
}

}  // namespace

EffectNaturalSpline::EffectNaturalSpline(int boundary, int segmentCount, std::unique_ptr<float[]> times,
                                         std::unique_ptr<HalixVector3[]> points)
    : EffectPiecewiseCurve(points ? segmentCount : 0, std::move(times)), m_A(std::move(points)) {
    const int n = m_SegmentCount;
    if (!m_A) {
        m_A = std::make_unique<HalixVector3[]>(1);
        m_A[0] = HalixVector3::Zero;
    }
    // A curve without segments still answers with its one point.
    const size_t segments = static_cast<size_t>(n > 0 ? n : 1);
    m_B.assign(segments, HalixVector3::Zero);
    m_C.assign(segments + 1, HalixVector3::Zero);
    m_D.assign(segments, HalixVector3::Zero);
    if (n <= 0) return;
    switch (boundary) {
        case kFree:
            BuildFree();
            break;
        case kClamped:
            BuildClamped();
            break;
        case kClosed:
            BuildClosed();
            break;
        default:
            break;
    }
}

void EffectNaturalSpline::BuildFree() {
    const int n = m_SegmentCount;
    const HalixVector3* a = m_A.get();
    std::vector<float> ell(n + 1), mu(n + 1);
    std::vector<HalixVector3> z(n + 1, HalixVector3::Zero);
    ell[0] = 1.0f;
    mu[0] = 0.0f;
    for (int i = 1; i < n; ++i) {
        const HalixVector3 alpha =
            (a[i + 1] * H(i - 1) - a[i] * (m_Times[i + 1] - m_Times[i - 1]) + a[i - 1] * H(i)) *
            (3.0f / (H(i - 1) * H(i)));
        ell[i] = 2.0f * (m_Times[i + 1] - m_Times[i - 1]) - H(i - 1) * mu[i - 1];
        mu[i] = H(i) / ell[i];
        z[i] = (alpha - z[i - 1] * H(i - 1)) / ell[i];
    }
    m_C[n] = HalixVector3::Zero;
    for (int i = n - 1; i >= 0; --i) m_C[i] = z[i] - m_C[i + 1] * mu[i];
    FinishSegments();
}

void EffectNaturalSpline::BuildClamped() {
    const int n = m_SegmentCount;
    const HalixVector3* a = m_A.get();
    std::vector<float> ell(n + 1), mu(n + 1);
    std::vector<HalixVector3> z(n + 1, HalixVector3::Zero);
    // The end derivatives are the end chords per unit of time.
    const HalixVector3 alpha0 = (a[1] - a[0]) * (3.0f * (1.0f / H(0) - 1.0f));
    const HalixVector3 alphaN = (a[n] - a[n - 1]) * (3.0f * (1.0f - 1.0f / H(n - 1)));
    ell[0] = 2.0f * H(0);
    mu[0] = 0.5f;
    z[0] = alpha0 / ell[0];
    for (int i = 1; i < n; ++i) {
        const HalixVector3 alpha =
            (a[i + 1] * H(i - 1) - a[i] * (m_Times[i + 1] - m_Times[i - 1]) + a[i - 1] * H(i)) *
            (3.0f / (H(i - 1) * H(i)));
        ell[i] = 2.0f * (m_Times[i + 1] - m_Times[i - 1]) - H(i - 1) * mu[i - 1];
        mu[i] = H(i) / ell[i];
        z[i] = (alpha - z[i - 1] * H(i - 1)) / ell[i];
    }
    ell[n] = (2.0f - mu[n - 1]) * H(n - 1);
    z[n] = (alphaN - z[n - 1] * H(n - 1)) / ell[n];
    m_C[n] = z[n];
    for (int i = n - 1; i >= 0; --i) m_C[i] = z[i] - m_C[i + 1] * mu[i];
    FinishSegments();
}

void EffectNaturalSpline::BuildClosed() {
    const int n = m_SegmentCount;
    const int size = n + 1;
    const HalixVector3* a = m_A.get();
    std::vector<HalixVector3> rhs(size, HalixVector3::Zero);
    for (int i = 1; i < n; ++i) rhs[i] = ((a[i + 1] - a[i]) / H(i) - (a[i] - a[i - 1]) / H(i - 1)) * 3.0f;
    rhs[n] = ((a[1] - a[0]) / H(0) - (a[0] - a[n - 1]) / H(n - 1)) * 3.0f;

    std::vector<float> cells(static_cast<size_t>(size * size));
    std::vector<float*> rows(size);
    std::vector<float> r(size);
    for (int axis = 0; axis < 3; ++axis) {
        // The solver overwrites the matrix, so each coordinate gets a fresh one.
        std::fill(cells.begin(), cells.end(), 0.0f);
        for (int i = 0; i < size; ++i) rows[i] = &cells[static_cast<size_t>(i * size)];
        rows[0][0] = 1.0f;
        rows[0][n] = -1.0f;
        for (int i = 1; i < n; ++i) {
            rows[i][i - 1] = H(i - 1);
            rows[i][i] = 2.0f * (H(i - 1) + H(i));
            rows[i][i + 1] = H(i);
        }
        rows[n][n - 1] = H(n - 1);
        rows[n][0] = 2.0f * (H(n - 1) + H(0));
        rows[n][1] = H(0);
        for (int i = 0; i < size; ++i) r[i] = static_cast<const float*>(rhs[i])[axis];
        SolveLinearSystem(size, rows.data(), r.data());
        for (int i = 0; i < size; ++i) static_cast<float*>(m_C[i])[axis] = r[i];
    }
    FinishSegments();
}

void EffectNaturalSpline::FinishSegments() {
    const HalixVector3* a = m_A.get();
    for (int i = 0; i < m_SegmentCount; ++i) {
        const float h = H(i);
        m_B[i] = (a[i + 1] - a[i]) / h - (m_C[i + 1] + m_C[i] * 2.0f) * (h / 3.0f);
        m_D[i] = (m_C[i + 1] - m_C[i]) / (3.0f * h);
    }
}

HalixVector3 EffectNaturalSpline::GetPosition(float t) const {
    const SegmentTime s = FindSegment(t);
    const int i = s.segment;
    const float u = s.local;
    return m_A[i] + (m_B[i] + (m_C[i] + m_D[i] * u) * u) * u;
}

HalixVector3 EffectNaturalSpline::GetFirstDerivative(float t) const {
    const SegmentTime s = FindSegment(t);
    const int i = s.segment;
    const float u = s.local;
    return m_B[i] + (m_C[i] * 2.0f + m_D[i] * (3.0f * u)) * u;
}

HalixVector3 EffectNaturalSpline::GetSecondDerivative(float t) const {
    const SegmentTime s = FindSegment(t);
    return m_C[s.segment] * 2.0f + m_D[s.segment] * (6.0f * s.local);
}

HalixVector3 EffectNaturalSpline::GetThirdDerivative(float t) const {
    return m_D[FindSegment(t).segment] * 6.0f;
}

float EffectNaturalSpline::GetSegmentSpeed(int segment, float u) const {
    const HalixVector3 v = m_B[segment] + (m_C[segment] * 2.0f + m_D[segment] * (3.0f * u)) * u;
    return D3DXVec3Length(&v);
}

float EffectNaturalSpline::GetSegmentLength(int segment, float u0, float u1) const {
    SplineSpeedArgs args{this, segment};
    return RombergIntegrate(u0, u1, SplineSegmentSpeed, &args);
}

float EffectNaturalSpline::GetSegmentDeviation(int segment, float u0, float u1, const HalixVector3& lineStart,
                                               const HalixVector3& lineSlope) const {
    EffectPolynomial squared(-1);
    for (int axis = 0; axis < 3; ++axis) {
        EffectPolynomial cubic(3);
        cubic[0] = static_cast<const float*>(m_A[segment])[axis];
        cubic[1] = static_cast<const float*>(m_B[segment])[axis];
        cubic[2] = static_cast<const float*>(m_C[segment])[axis];
        cubic[3] = static_cast<const float*>(m_D[segment])[axis];
        EffectPolynomial line(1);
        line[0] = static_cast<const float*>(lineStart)[axis];
        line[1] = static_cast<const float*>(lineSlope)[axis];
        const EffectPolynomial difference = cubic - line;
        squared = squared + difference * difference;
    }
    EffectPolynomial integral(squared.GetDegree() + 1);
    for (int k = 0; k <= squared.GetDegree(); ++k) integral[k + 1] = squared[k] / static_cast<float>(k + 1);
    return integral.Evaluate(u1) - integral.Evaluate(u0);
}
