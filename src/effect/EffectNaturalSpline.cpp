/*
 * Fits a smooth curve through timed points with one cubic per segment, a + b u + c u^2 + d u^3,
 * where u is the time since the segment's start. The constructor picks a boundary rule, whose
 * builder solves for the c values; FinishSegments then derives b and d from them, so it must run
 * last. The readers find the segment for a time and evaluate its cubic or a derivative. Speed,
 * length and deviation work on one given segment and take its local time, not the curve's.
 */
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

// Takes over both arrays; n segments need n + 1 points. Null points make a curve without segments
// at the zero vector. The base is initialised first, so its null test runs before points is moved
// into m_A.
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
    // c has one entry more than b and d, because FinishSegments also reads the value at the far
    // end of the last segment.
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
        // b, c and d stay zero, so the position holds each segment's start point.
        default:
            break;
    }
}

void EffectNaturalSpline::BuildFree() {
    const int n = m_SegmentCount;
    const HalixVector3* a = m_A.get();
    std::vector<float> ell(n + 1), mu(n + 1);
    std::vector<HalixVector3> z(n + 1, HalixVector3::Zero);
    // These first values force c[0] to zero, just as m_C[n] is set below: the curve has no second
    // derivative at either end.
    ell[0] = 1.0f;
    mu[0] = 0.0f;
    for (int i = 1; i < n; ++i) {
        // Three times the change of slope at point i, over a common divisor, so no step may be
        // zero. Points 0, 1, 0 at unit steps give alpha = -6 and ell = 4, hence c[1] = -1.5.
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
    // Here c[0] is unknown too: the first row is 2h c[0] + h c[1] = alpha0, hence mu = 0.5.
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
    // The last row, h c[n-1] + 2h c[n] = alphaN, with c[n-1] eliminated.
    ell[n] = (2.0f - mu[n - 1]) * H(n - 1);
    z[n] = (alphaN - z[n - 1] * H(n - 1)) / ell[n];
    m_C[n] = z[n];
    for (int i = n - 1; i >= 0; --i) m_C[i] = z[i] - m_C[i + 1] * mu[i];
    FinishSegments();
}

void EffectNaturalSpline::BuildClosed() {
    const int n = m_SegmentCount;
    // The dense matrix holds (n + 1) squared cells, so long loops go to the cyclic solver, which
    // needs only a few arrays of n.
    if (n > kMaxDenseClosedSegments) {
        BuildClosedCyclic();
        return;
    }
    const int size = n + 1;
    const HalixVector3* a = m_A.get();
    std::vector<HalixVector3> rhs(size, HalixVector3::Zero);
    for (int i = 1; i < n; ++i) rhs[i] = ((a[i + 1] - a[i]) / H(i) - (a[i] - a[i - 1]) / H(i - 1)) * 3.0f;
    // Point 0 stands in for point n, so the last point must repeat the first for the loop to meet.
    rhs[n] = ((a[1] - a[0]) / H(0) - (a[0] - a[n - 1]) / H(n - 1)) * 3.0f;

    std::vector<float> cells(static_cast<size_t>(size * size));
    std::vector<float*> rows(size);
    std::vector<float> r(size);
    for (int axis = 0; axis < 3; ++axis) {
        // The solver overwrites the matrix, so each coordinate gets a fresh one.
        std::fill(cells.begin(), cells.end(), 0.0f);
        for (int i = 0; i < size; ++i) rows[i] = &cells[static_cast<size_t>(i * size)];
        // Row 0 states c[0] = c[n], since both belong to the same point of the loop.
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

namespace {

// Solves the tridiagonal system sub[k] x[k-1] + diag[k] x[k] + super[k] x[k+1] = r[k] in place of r.
template <class T>
void SolveTridiagonal(const std::vector<float>& sub, const std::vector<float>& diag,
                      const std::vector<float>& super, std::vector<T>& r) {
    const size_t n = r.size();
    std::vector<float> cp(n);
    // sub[0] and the last entry of super do not affect the result, which lets the cyclic solver
    // leave its corner values in them. Rows are not exchanged, so this relies on diagonals larger
    // than their neighbours.
    cp[0] = super[0] / diag[0];
    r[0] = r[0] / diag[0];
    for (size_t k = 1; k < n; ++k) {
        const float m = diag[k] - sub[k] * cp[k - 1];
        cp[k] = super[k] / m;
        r[k] = (r[k] - r[k - 1] * sub[k]) / m;
    }
    for (size_t k = n - 1; k-- > 0;) r[k] = r[k] - r[k + 1] * cp[k];
}

}  // namespace

void EffectNaturalSpline::BuildClosedCyclic() {
    const int n = m_SegmentCount;
    const auto count = static_cast<size_t>(n);
    const HalixVector3* a = m_A.get();
    // Row k couples c_{k-1}, c_k and c_{k+1}, indices taken round the loop; row 0 is the last row of
    // the dense system.
    std::vector<float> sub(count), diag(count), super(count);
    std::vector<HalixVector3> x(count);
    for (int k = 0; k < n; ++k) {
        const int prev = k == 0 ? n - 1 : k - 1;
        sub[k] = H(prev);
        diag[k] = 2.0f * (H(prev) + H(k));
        super[k] = H(k);
        x[k] = ((a[k + 1] - a[k]) / H(k) - (a[k] - a[prev]) / H(prev)) * 3.0f;
    }
    const float corner = sub[0];  // the loop's two corners, row 0 to c_{n-1} and row n-1 to c_0, are equal
    // The Sherman-Morrison method: the matrix is split into a tridiagonal one and a rank-one
    // product that holds the corners, and the two end diagonals are bent to make up for that
    // product. With unit steps diag[0] is 4 and corner 1, so gamma is -4, the first diagonal
    // becomes 8 and the last grows by 0.25.
    const float gamma = -diag[0];
    std::vector<float> bent = diag;
    bent[0] -= gamma;
    bent[count - 1] -= corner * corner / gamma;
    SolveTridiagonal(sub, bent, super, x);
    // The second solve takes the column of that product; factor then removes its share from x.
    std::vector<float> z(count, 0.0f);
    z[0] = gamma;
    z[count - 1] = corner;
    SolveTridiagonal(sub, bent, super, z);
    const float scale = corner / gamma;
    const HalixVector3 factor = (x[0] + x[count - 1] * scale) / (1.0f + z[0] + z[count - 1] * scale);
    for (size_t k = 0; k < count; ++k) m_C[k] = x[k] - factor * z[k];
    m_C[count] = m_C[0];
    FinishSegments();
}

void EffectNaturalSpline::FinishSegments() {
    const HalixVector3* a = m_A.get();
    for (int i = 0; i < m_SegmentCount; ++i) {
        const float h = H(i);
        // b makes the cubic end on the next point, and d takes the second derivative linearly from
        // 2c[i] to 2c[i + 1]. For points 0, 1, 0 at unit steps with free ends, b[0] = 1.5 and d[0]
        // = -0.5, so u = 1 gives 1.5 - 0.5 = 1.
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
    // Constant within a segment, so it can jump where two segments meet.
    return m_D[FindSegment(t).segment] * 6.0f;
}

float EffectNaturalSpline::GetSegmentSpeed(int segment, float u) const {
    const HalixVector3 v = m_B[segment] + (m_C[segment] * 2.0f + m_D[segment] * (3.0f * u)) * u;
    return D3DXVec3Length(&v);
}

// Arc length as the integral of speed, done numerically because the root of a quartic has in
// general no elementary integral.
float EffectNaturalSpline::GetSegmentLength(int segment, float u0, float u1) const {
    SplineSpeedArgs args{this, segment};
    return RombergIntegrate(u0, u1, SplineSegmentSpeed, &args);
}

// Integrates the squared distance between the curve and the line lineStart + lineSlope u, summed
// over the axes, with u the segment's local time. The result is not divided by the span: a
// constant gap of 2 from 0 to 3 gives 4 * 3 = 12.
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
    // The constant term integral[0] is not filled in above, because it cancels in this difference.
    return integral.Evaluate(u1) - integral.Evaluate(u0);
}
