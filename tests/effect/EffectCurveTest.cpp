/*
 * Checks the Bezier curve and the Romberg integrator against answers found without them: closed
 * forms, the Bernstein sum and Simpson's rule. A helper turns a list of control points into a
 * curve, and the tests then query its positions, derivatives, lengths and chord deviation.
 * Tolerances are wider where the result comes from numeric integration or a search.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <memory>

#include "CurveExpect.h"
#include "effect/EffectBezierCurve.h"

namespace {

// The degree is one less than the number of points, so three points make a curve of degree 2. The
// points are copied into an array whose ownership passes to the curve.
std::unique_ptr<EffectBezierCurve> Bezier(std::initializer_list<HalixVector3> points) {
    auto array = std::make_unique<HalixVector3[]>(points.size());
    int i = 0;
    for (const HalixVector3& p : points) array[i++] = p;
    return std::make_unique<EffectBezierCurve>(static_cast<int>(points.size()) - 1, std::move(array));
}

// Simpson's rule with many panels: an integral computed without the curve's own machinery.
template <class F>
double Simpson(F f, double a, double b, int panels = 2000) {
    const double h = (b - a) / panels;
    double sum = f(a) + f(b);
    // The inner weights run 4, 2, 4 and so on, and must end on 4, so the number of panels has to
    // be even.
    for (int i = 1; i < panels; ++i) sum += f(a + i * h) * (i % 2 ? 4.0 : 2.0);
    return sum * h / 3.0;
}

}  // namespace

TEST(RombergIntegrate, IsExactForPolynomialsAndSamplesSeventeenTimes) {
    struct Counted {
        int calls = 0;
    } counted;
    auto quartic = [](float t, void* data) {
        ++static_cast<Counted*>(data)->calls;
        return t * t * t * t - 2.0f * t;
    };
    // The integral of t^4 - 2t from 0 to 2 is 32/5 - 4 = 2.4.
    EXPECT_NEAR(RombergIntegrate(0.0f, 2.0f, quartic, &counted), 32.0f / 5.0f - 4.0f, 1e-5f);
    // Halving the step up to 16 panels while reusing earlier samples costs 2 + 1 + 2 + 4 + 8 = 17
    // calls. The count is checked before the second integration adds to it.
    EXPECT_EQ(counted.calls, 17);
    // Reversed bounds give the negated integral.
    EXPECT_NEAR(RombergIntegrate(2.0f, 0.0f, quartic, &counted), -(32.0f / 5.0f - 4.0f), 1e-5f);
}

TEST(EffectBezierCurve, StraightLineOfDegreeOne) {
    const auto line = Bezier({{0, 0, 0}, {2, 0, 0}});
    ExpectNear(line->GetPosition(0.5f), {1, 0, 0});
    ExpectNear(line->GetFirstDerivative(0.5f), {2, 0, 0});
    ExpectNear(line->GetSecondDerivative(0.5f), {0, 0, 0});
    ExpectNear(line->GetThirdDerivative(0.5f), {0, 0, 0});
    EXPECT_NEAR(line->GetTotalLength(), 2.0f, 1e-5f);
    EXPECT_NEAR(line->GetTimeAtLength(1.0f, 10, 1e-4f), 0.5f, 1e-4f);
    EXPECT_EQ(line->GetMinTime(), 0.0f);
    EXPECT_EQ(line->GetMaxTime(), 1.0f);
}

TEST(EffectBezierCurve, ParabolaMatchesClosedForms) {
    // B(t) = (2t, 4t(1 - t), 0).
    const auto arc = Bezier({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
    for (float t : {0.0f, 0.3f, 0.5f, 1.0f}) {
        SCOPED_TRACE(t);
        ExpectNear(arc->GetPosition(t), {2 * t, 4 * t * (1 - t), 0});
        ExpectNear(arc->GetFirstDerivative(t), {2, 4 - 8 * t, 0});
        ExpectNear(arc->GetSecondDerivative(t), {0, -8, 0});
        ExpectNear(arc->GetThirdDerivative(t), {0, 0, 0});
    }
    // The speed is sqrt(4 + (4 - 8t)^2); its integral over 0 to 1 has this closed form, about
    // 2.958.
    const float length = 0.5f * (std::sqrt(20.0f) + std::log((4.0f + std::sqrt(20.0f)) / 2.0f));
    EXPECT_NEAR(arc->GetTotalLength(), length, 1e-3f);
    // The arc is symmetric about t = 0.5, so half the length is reached there. The quarter has no
    // such simple time and is checked by measuring the length back.
    EXPECT_NEAR(arc->GetTimeAtLength(length / 2, 20, 1e-5f), 0.5f, 1e-4f);
    const float quarter = arc->GetTimeAtLength(length / 4, 20, 1e-5f);
    EXPECT_NEAR(arc->GetLength(0.0f, quarter), length / 4, 1e-4f);

    // At t = 0.3 the derivative is (2, 4 - 2.4) = (2, 1.6), which gives a speed of about 2.561.
    const float speed = std::sqrt(4.0f + 1.6f * 1.6f);
    EXPECT_NEAR(arc->GetSpeed(0.3f), speed, 1e-5f);
    ExpectNear(arc->GetTangent(0.3f), {2 / speed, 1.6f / speed, 0});
    // Turning clockwise in the xy plane.
    ExpectNear(arc->GetBinormal(0.3f), {0, 0, -1});
}

TEST(EffectBezierCurve, CubicAgreesWithTheBernsteinSum) {
    const HalixVector3 p[4] = {{0, 0, 0}, {1, 3, -1}, {4, -2, 2}, {5, 1, 0}};
    const auto cubic = Bezier({p[0], p[1], p[2], p[3]});
    for (float t : {0.0f, 0.2f, 0.65f, 1.0f}) {
        SCOPED_TRACE(t);
        const float s = 1 - t;
        ExpectNear(cubic->GetPosition(t),
                   p[0] * (s * s * s) + p[1] * (3 * t * s * s) + p[2] * (3 * t * t * s) + p[3] * (t * t * t));
        ExpectNear(cubic->GetFirstDerivative(t),
                   ((p[1] - p[0]) * (s * s) + (p[2] - p[1]) * (2 * t * s) + (p[3] - p[2]) * (t * t)) * 3.0f);
        ExpectNear(cubic->GetSecondDerivative(t),
                   ((p[2] - p[1] * 2 + p[0]) * s + (p[3] - p[2] * 2 + p[1]) * t) * 6.0f, 1e-4f);
        ExpectNear(cubic->GetThirdDerivative(t), (p[3] - p[2] * 3 + p[1] * 3 - p[0]) * 6.0f, 1e-4f);
    }
    // Degree 2 has no third differences at all.
    ExpectNear(Bezier({p[0], p[1], p[2]})->GetThirdDerivative(0.4f), {0, 0, 0});
}

TEST(EffectBezierCurve, ChordDeviationIsTheExactIntegral) {
    const auto arc = Bezier({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
    // The deviation is the squared distance between curve and chord at equal times, integrated
    // over time. Here the distance is 4t(1 - t), and the integral of 16t^2(1 - t)^2 is 16/30 =
    // 8/15. Null end points stand for the curve's own points at the two times.
    EXPECT_NEAR(arc->GetChordDeviation(0.0f, 1.0f, nullptr, nullptr), 8.0f / 15.0f, 1e-5f);
    // (-4t^2 + 3t - 1/2)^2 integrated over [1/4, 1/2].
    EXPECT_NEAR(arc->GetChordDeviation(0.25f, 0.5f, nullptr, nullptr), 1.0f / 1920.0f, 1e-6f);

    // The control points are evenly spaced on a line, so the curve moves at constant speed and
    // coincides with its chord at every time.
    const auto straight = Bezier({{1, 1, 1}, {2, 3, 4}, {3, 5, 7}, {4, 7, 10}});
    EXPECT_NEAR(straight->GetChordDeviation(0.2f, 0.9f, nullptr, nullptr), 0.0f, 1e-4f);
    EXPECT_EQ(straight->GetChordDeviation(0.4f, 0.4f, nullptr, nullptr), 0.0f);

    // Given end points that are not on the curve, against a numeric integral.
    const auto cubic = Bezier({{0, 0, 0}, {1, 3, -1}, {4, -2, 2}, {5, 1, 0}});
    const HalixVector3 from(1, 1, 1), to(3, -1, 0);
    const double t0 = 0.1, t1 = 0.8;
    const double expected = Simpson(
        [&](double t) {
            const HalixVector3 chord = from + (to - from) * static_cast<float>((t - t0) / (t1 - t0));
            const HalixVector3 d = cubic->GetPosition(static_cast<float>(t)) - chord;
            return static_cast<double>(D3DXVec3LengthSq(&d));
        },
        t0, t1);
    EXPECT_NEAR(cubic->GetChordDeviation(0.1f, 0.8f, &from, &to), expected, 1e-3 * expected);
}

TEST(EffectBezierCurve, TimeAtLengthOutsideTheCurveAndWithoutConvergence) {
    const auto arc = Bezier({{0, 0, 0}, {1, 2, 0}, {2, 0, 0}});
    // Lengths at or below zero give the start time, and one beyond the total of about 2.958 gives
    // the end time.
    EXPECT_EQ(arc->GetTimeAtLength(0.0f, 10, 1e-4f), 0.0f);
    EXPECT_EQ(arc->GetTimeAtLength(-1.0f, 10, 1e-4f), 0.0f);
    EXPECT_EQ(arc->GetTimeAtLength(100.0f, 10, 1e-4f), 1.0f);
    // With no iterations allowed the search can't converge, and kCurveNoTime reports that.
    EXPECT_EQ(arc->GetTimeAtLength(1.0f, 0, 1e-4f), kCurveNoTime);
    // A curve standing on one point has no length to invert and no zero division on the way.
    const auto point = Bezier({{1, 1, 1}, {1, 1, 1}});
    EXPECT_EQ(point->GetTotalLength(), 0.0f);
    ExpectNear(point->GetTangent(0.5f), {0, 0, 0});
    ExpectNear(point->GetBinormal(0.5f), {0, 0, 0});
}
