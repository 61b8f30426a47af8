/*
 * Evaluates a Bézier curve and its derivatives, and measures in closed form how far a stretch of
 * it strays from its chord. The constructor builds difference, binomial and product tables, and
 * the later methods only read them. Position and derivatives share one Bernstein evaluator fed
 * with different point tables, while the chord measure combines exact integrals of Bernstein
 * terms.
 */
#include "effect/EffectBezierCurve.h"

#include <algorithm>
#include <cmath>

namespace {

// Summed in double because GetChordDeviation subtracts large, nearly equal totals, where float
// rounding could swamp the result.
double BezierDot(const HalixVector3& a, const HalixVector3& b) {
    return static_cast<double>(a.x) * b.x + static_cast<double>(a.y) * b.y + static_cast<double>(a.z) * b.z;
}

// Integral over [t0, t1] of t^a (1 - t)^b, by parts down to a = 0.
double PowerProductIntegral(int a, int b, double t0, double t1) {
    auto boundary = [](int pa, int pb, double t) {
        return -std::pow(t, pa) * std::pow(1.0 - t, pb + 1) / (pb + 1);
    };
    // Each pass adds the boundary term and carries the rest on with a lowered and b raised. For a
    // = 1, b = 1 over [0, 1] the first pass adds 0 and leaves the factor 1/2; the second adds 1/2
    // * 1/3, giving 1/6.
    double result = 0.0;
    double factor = 1.0;
    for (; a >= 0; --a, ++b) {
        result += factor * (boundary(a, b, t1) - boundary(a, b, t0));
        factor *= static_cast<double>(a) / (b + 1);
        if (factor == 0.0) break;
    }
    return result;
}

}  // namespace

EffectBezierCurve::EffectBezierCurve(int degree, std::unique_ptr<HalixVector3[]> controlPoints)
    : EffectOnePieceCurve(0.0f, 1.0f),
      m_Degree(std::max(degree, 1)),
      m_ControlPoints(std::move(controlPoints)) {
    if (degree < 1) {
        // A single point makes a standing degree-1 curve rather than reads past the array.
        const HalixVector3 p = m_ControlPoints ? m_ControlPoints[0] : HalixVector3::Zero;
        m_ControlPoints = std::make_unique<HalixVector3[]>(2);
        m_ControlPoints[0] = m_ControlPoints[1] = p;
    }
    const int n = m_Degree;
    const HalixVector3* p = m_ControlPoints.get();
    // The tables hold n, n - 1 and n - 2 entries. A line has no second differences, which is why
    // the higher derivatives test the degree before they read.
    for (int i = 0; i < n; ++i) m_FirstDiff.push_back(p[i + 1] - p[i]);
    for (int i = 0; i + 1 < n; ++i) m_SecondDiff.push_back(m_FirstDiff[i + 1] - m_FirstDiff[i]);
    if (n >= 3)
        for (int i = 0; i + 2 < n; ++i) m_ThirdDiff.push_back(m_SecondDiff[i + 1] - m_SecondDiff[i]);

    m_Binomial.assign(static_cast<size_t>((n + 1) * (n + 1)), 0.0f);
    // Rows must be filled in rising order, as each inner entry adds two from the row above: row 3
    // is 1, 1 + 2, 2 + 1, 1.
    for (int r = 0; r <= n; ++r) {
        m_Binomial[r * (n + 1)] = m_Binomial[r * (n + 1) + r] = 1.0f;
        for (int j = 1; j < r; ++j) m_Binomial[r * (n + 1) + j] = Binomial(r - 1, j - 1) + Binomial(r - 1, j);
    }

    // Entry k belongs to t^k (1 - t)^(2n - k) and gathers the point pairs whose indices add up to
    // k. For n = 1 the entries are |p0|^2, 2 p0.p1 and |p1|^2.
    m_ProductCoeffs.assign(static_cast<size_t>(2 * n + 1), 0.0);
    for (int j = 0; j <= n; ++j)
        for (int l = 0; l <= n; ++l)
            m_ProductCoeffs[j + l] +=
                static_cast<double>(Binomial(n, j)) * Binomial(n, l) * BezierDot(p[j], p[l]);
}

// Works like Horner's scheme: each pass multiplies the running sum by s, so earlier points collect
// their powers of 1 - t without pow. For m = 2 the sum goes from p0 s to p0 s^2 + 2 p1 t s, then
// gains p2 t^2. m may not exceed the curve's degree, the last row of the binomial table.
HalixVector3 EffectBezierCurve::Bernstein(int m, const HalixVector3* points, float t) const {
    if (m == 0) return points[0];
    const float s = 1.0f - t;
    HalixVector3 r = points[0] * s;
    float power = t;
    for (int i = 1; i < m; ++i) {
        r = (r + points[i] * (power * Binomial(m, i))) * s;
        power *= t;
    }
    return r + points[m] * power;
}

HalixVector3 EffectBezierCurve::GetPosition(float t) const {
    return Bernstein(m_Degree, m_ControlPoints.get(), t);
}

// The derivative of a degree n curve is n times the degree n - 1 curve over the first differences;
// the higher derivatives repeat this step.
HalixVector3 EffectBezierCurve::GetFirstDerivative(float t) const {
    return Bernstein(m_Degree - 1, m_FirstDiff.data(), t) * static_cast<float>(m_Degree);
}

HalixVector3 EffectBezierCurve::GetSecondDerivative(float t) const {
    if (m_Degree < 2) return HalixVector3::Zero;
    return Bernstein(m_Degree - 2, m_SecondDiff.data(), t) * static_cast<float>(m_Degree * (m_Degree - 1));
}

HalixVector3 EffectBezierCurve::GetThirdDerivative(float t) const {
    if (m_Degree < 3) return HalixVector3::Zero;
    return Bernstein(m_Degree - 3, m_ThirdDiff.data(), t) *
           static_cast<float>(m_Degree * (m_Degree - 1) * (m_Degree - 2));
}

// Expands the integral of |curve - chord|^2 into curve squared plus chord squared minus twice
// their product, so no sampling is needed.
float EffectBezierCurve::GetChordDeviation(float t0, float t1, const HalixVector3* p0,
                                           const HalixVector3* p1) const {
    // An empty interval has no deviation, and the division by b - a below needs the ends to
    // differ.
    if (t1 == t0) return 0.0f;
    const HalixVector3 start = p0 ? *p0 : GetPosition(t0);
    const HalixVector3 end = p1 ? *p1 : GetPosition(t1);
    const int n = m_Degree;
    const double a = t0, b = t1;

    double curveSquared = 0.0;
    for (int k = 0; k <= 2 * n; ++k)
        curveSquared += m_ProductCoeffs[k] * PowerProductIntegral(k, 2 * n - k, a, b);

    const double chordSquared =
        (b - a) * (BezierDot(start, start) + BezierDot(start, end) + BezierDot(end, end)) / 3.0;

    // The chord is start + (t - t0) * slope.
    const HalixVector3 rise = end - start;
    double cross = 0.0;
    for (int i = 0; i <= n; ++i) {
        const HalixVector3& q = m_ControlPoints[i];
        // base integrates the Bernstein term itself, moment the same term times (t - a), which is
        // what the chord's sloping part needs.
        const double base = PowerProductIntegral(i, n - i, a, b);
        const double moment = PowerProductIntegral(i + 1, n - i, a, b) - a * base;
        cross += Binomial(n, i) * (BezierDot(q, start) * base + BezierDot(q, rise) / (b - a) * moment);
    }
    return static_cast<float>(curveSquared + chordSquared - 2.0 * cross);
}
