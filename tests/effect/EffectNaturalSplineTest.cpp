/*
 * Checks the effect curves and the math under them against results obtained in another way:
 * hand-solved values, a fine polyline, Simpson's rule and matrix products. The spline tests build
 * their curves through one helper from two shared point sets, one with uneven knots and one a
 * closed square. Later tests use the same curves to check lengths, the time at a given length and
 * the deviation from a chord. The last two cover polynomial arithmetic and the linear solver on
 * their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "CurveExpect.h"
#include "effect/EffectNaturalSpline.h"
#include "effect/EffectPolynomial.h"
#include "effect/LinearSystem.h"

namespace {

// Copies the knots into arrays whose ownership passes to the spline. There must be as many points
// as times and at least one of each; n points make n - 1 segments.
std::unique_ptr<EffectNaturalSpline> Spline(int kind, const std::vector<float>& times,
                                            const std::vector<HalixVector3>& points) {
    auto t = std::make_unique<float[]>(times.size());
    auto p = std::make_unique<HalixVector3[]>(points.size());
    for (size_t i = 0; i < times.size(); ++i) t[i] = times[i];
    for (size_t i = 0; i < points.size(); ++i) p[i] = points[i];
    return std::make_unique<EffectNaturalSpline>(kind, static_cast<int>(times.size()) - 1, std::move(t),
                                                 std::move(p));
}

// Segment lengths of 1, 2 and 1 catch formulas that only work for even spacing. Each point's x
// equals its time, so x must come out as t with slope 1 everywhere, and y and z carry the real
// test.
const std::vector<float> kUnevenTimes = {0, 1, 3, 4};
const std::vector<HalixVector3> kUnevenPoints = {{0, 0, 0}, {1, 2, 0}, {3, 1, 1}, {4, -1, 2}};
const std::vector<float> kSquareTimes = {0, 1, 2, 3, 4};
// The last point repeats the first, which is what closes the loop.
const std::vector<HalixVector3> kSquare = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 0}};

}  // namespace

// Expected values come from solving each spline's defining conditions (interpolation, matching first
// and second derivatives at inner knots, the end condition) as one exact linear system.
TEST(EffectNaturalSpline, MatchesSplinesSolvedFromTheirConditions) {
    enum What { kPos, kFirst, kSecond };
    struct Case {
        int kind;
        float t;
        What what;
        HalixVector3 expected;
    };
    // As an example, y of the free spline at t = 2: the second derivatives at the inner knots
    // solve to -2.25 and -0.75. The middle of the segment of length 2 is then (2 + 1) / 2 + 2 * 2
    // * (2.25 + 0.75) / 16 = 2.25.
    const Case cases[] = {
        {EffectNaturalSpline::kFree, 0.5f, kPos, {0.5f, 1.140625f, -0.0234375f}},
        {EffectNaturalSpline::kFree, 2.0f, kPos, {2.0f, 2.25f, 0.3125f}},
        {EffectNaturalSpline::kFree, 3.7f, kPos, {3.7f, -0.365875f, 1.6829375f}},
        {EffectNaturalSpline::kFree, 2.0f, kFirst, {1.0f, -0.625f, 0.5f}},
        {EffectNaturalSpline::kFree, 0.0f, kFirst, {1.0f, 2.375f, -0.0625f}},
        {EffectNaturalSpline::kFree, 0.0f, kSecond, {0, 0, 0}},
        {EffectNaturalSpline::kFree, 4.0f, kSecond, {0, 0, 0}},
        {EffectNaturalSpline::kClamped, 0.5f, kPos, {0.5f, 1.0767857f, -0.0125f}},
        {EffectNaturalSpline::kClamped, 2.0f, kPos, {2.0f, 2.3f, 0.3f}},
        {EffectNaturalSpline::kClamped, 3.7f, kPos, {3.7f, -0.3883f, 1.6937f}},
        {EffectNaturalSpline::kClamped, 2.0f, kFirst, {1.0f, -0.6428571f, 0.5f}},
        // The ends take the end chords as derivatives.
        {EffectNaturalSpline::kClamped, 0.0f, kFirst, {1, 2, 0}},
        {EffectNaturalSpline::kClamped, 4.0f, kFirst, {1, -2, 1}},
        {EffectNaturalSpline::kClamped, 0.0f, kSecond, {0, 1.2285714f, -0.2f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << c.kind << " t " << c.t << " what " << c.what);
        const auto spline = Spline(c.kind, kUnevenTimes, kUnevenPoints);
        const HalixVector3 got = c.what == kPos     ? spline->GetPosition(c.t)
                                 : c.what == kFirst ? spline->GetFirstDerivative(c.t)
                                                    : spline->GetSecondDerivative(c.t);
        ExpectNear(got, c.expected);
    }
    // Whatever the end condition, the curve must pass through its knots, including the last one,
    // which has no segment starting at it.
    for (int kind : {0, 1}) {
        const auto spline = Spline(kind, kUnevenTimes, kUnevenPoints);
        for (size_t i = 0; i < kUnevenPoints.size(); ++i)
            ExpectNear(spline->GetPosition(kUnevenTimes[i]), kUnevenPoints[i]);
    }
}

// The slopes m of a periodic spline with unit knots satisfy m[i-1] + 4m[i] + m[i+1] = 3(p[i+1] -
// p[i-1]). For x this gives 0.75, 0.75, -0.75, -0.75. For y the first two slopes are -0.75 and
// 0.75, so y at t = 0.5 is (-0.75 - 0.75) / 8 = -0.1875: the curve bulges out of the square.
TEST(EffectNaturalSpline, ClosedSquareLoopsBackSmoothly) {
    const auto loop = Spline(EffectNaturalSpline::kClosed, kSquareTimes, kSquare);
    for (size_t i = 0; i < kSquare.size(); ++i) ExpectNear(loop->GetPosition(kSquareTimes[i]), kSquare[i]);
    ExpectNear(loop->GetFirstDerivative(0.0f), {0.75f, -0.75f, 0});
    ExpectNear(loop->GetFirstDerivative(4.0f), loop->GetFirstDerivative(0.0f));
    ExpectNear(loop->GetSecondDerivative(4.0f), loop->GetSecondDerivative(0.0f));
    ExpectNear(loop->GetPosition(0.5f), {0.5f, -0.1875f, 0});
    ExpectNear(loop->GetPosition(2.5f), {0.5f, 1.1875f, 0});
}

// A loop round the square 150 times is periodic, so each lap must be the four-segment loop; it is
// long enough to take the linear-time solve, which this pins against the dense one.
TEST(EffectNaturalSpline, ALongLoopIsTheShortLoopLapAfterLap) {
    constexpr int kLaps = 150;
    std::vector<float> times;
    std::vector<HalixVector3> points;
    // Runs up to and including 600, which gives 601 points. The last index is a multiple of 4, so
    // the loop ends on the corner where it began.
    for (int i = 0; i <= 4 * kLaps; ++i) {
        times.push_back(static_cast<float>(i));
        points.push_back(kSquare[static_cast<size_t>(i % 4)]);
    }
    // Guards the purpose of the test: if the limit were raised above 600 segments, both loops
    // would take the dense solve and the comparison would prove nothing about the other one.
    ASSERT_GT(4 * kLaps, EffectNaturalSpline::kMaxDenseClosedSegments);
    const auto lap = Spline(EffectNaturalSpline::kClosed, kSquareTimes, kSquare);
    const auto loop = Spline(EffectNaturalSpline::kClosed, times, points);
    // Covers the first two laps, one in the middle and the last, since an error in the wrap-around
    // would show most near the ends. The offsets are multiples of 0.25, so t is exact in a float
    // even near 600.
    for (int l : {0, 1, 74, 149})
        for (float u : {0.0f, 0.5f, 1.25f, 2.5f, 3.75f}) {
            const float t = 4.0f * static_cast<float>(l) + u;
            SCOPED_TRACE(testing::Message() << "t " << t);
            ExpectNear(loop->GetPosition(t), lap->GetPosition(u), 1e-4f);
            ExpectNear(loop->GetFirstDerivative(t), lap->GetFirstDerivative(u), 1e-4f);
            ExpectNear(loop->GetSecondDerivative(t), lap->GetSecondDerivative(u), 1e-4f);
        }
    ExpectNear(loop->GetFirstDerivative(4.0f * kLaps), loop->GetFirstDerivative(0.0f), 1e-4f);
}

// With one segment and no curvature at either end, the free spline is a straight line of length 2.
// Times outside the range are clamped to the nearest end for positions and derivatives alike, so
// the slope at 7 is the end slope and not zero.
TEST(EffectNaturalSpline, TwoPointsMakeTheSegmentAndOutsideTimesStayAtTheEnds) {
    const auto line = Spline(EffectNaturalSpline::kFree, {0, 1}, {{0, 0, 0}, {2, 0, 0}});
    ExpectNear(line->GetPosition(0.5f), {1, 0, 0});
    EXPECT_NEAR(line->GetTotalLength(), 2.0f, 1e-5f);
    ExpectNear(line->GetPosition(-3.0f), {0, 0, 0});
    ExpectNear(line->GetPosition(7.0f), {2, 0, 0});
    ExpectNear(line->GetFirstDerivative(7.0f), {2, 0, 0});

    const auto curve = Spline(EffectNaturalSpline::kFree, kUnevenTimes, kUnevenPoints);
    EXPECT_EQ(curve->FindSegment(-1.0f).segment, 0);
    EXPECT_EQ(curve->FindSegment(-1.0f).local, 0.0f);
    EXPECT_EQ(curve->FindSegment(9.0f).segment, 2);
    EXPECT_EQ(curve->FindSegment(9.0f).local, 1.0f);
    // A time on an inner knot belongs to the segment that starts there.
    EXPECT_EQ(curve->FindSegment(1.0f).segment, 1);
    // The local value is time since the segment's knot, 2.5 - 1 = 1.5, and not a fraction of the
    // segment, which would be 0.75.
    EXPECT_EQ(curve->FindSegment(2.5f).local, 1.5f);
}

// At t = 2 the curve is inside segment 1, yet it returns that segment's first point with a zero
// derivative: an unknown kind holds each point and does not fail.
TEST(EffectNaturalSpline, UnknownBoundaryKindStandsOnItsPoints) {
    const auto spline = Spline(7, kUnevenTimes, kUnevenPoints);
    ExpectNear(spline->GetPosition(2.0f), kUnevenPoints[1]);
    ExpectNear(spline->GetFirstDerivative(2.0f), {0, 0, 0});
}

TEST(EffectPiecewiseCurve, LengthsAndTheirInversionAcrossSegments) {
    const auto curve = Spline(EffectNaturalSpline::kFree, kUnevenTimes, kUnevenPoints);
    // A fine polyline through the curve's own points measures it without the segment bookkeeping.
    auto polyline = [&](float t0, float t1) {
        const int steps = 4000;
        double sum = 0.0;
        HalixVector3 last = curve->GetPosition(t0);
        for (int i = 1; i <= steps; ++i) {
            // For the span from -1 to 9 this relies on GetPosition clamping: the steps outside the
            // curve add no length, just as GetLength is expected to ignore them.
            const HalixVector3 p = curve->GetPosition(t0 + (t1 - t0) * i / steps);
            const HalixVector3 d = p - last;
            sum += D3DXVec3Length(&d);
            last = p;
        }
        return sum;
    };
    // In turn: inside one segment, across one knot, across two knots, the whole curve, and beyond
    // both ends.
    const std::pair<float, float> spans[] = {
        {0.2f, 0.7f}, {0.5f, 2.0f}, {0.25f, 3.5f}, {0.0f, 4.0f}, {-1.0f, 9.0f}};
    for (auto [t0, t1] : spans) {
        SCOPED_TRACE(testing::Message() << t0 << ".." << t1);
        EXPECT_NEAR(curve->GetLength(t0, t1), polyline(t0, t1), 2e-3);
    }
    const float total = curve->GetTotalLength();
    EXPECT_NEAR(total, polyline(0.0f, 4.0f), 2e-3);

    for (float fraction : {0.1f, 0.33f, 0.5f, 0.9f}) {
        SCOPED_TRACE(fraction);
        const float t = curve->GetTimeAtLength(total * fraction, 20, 1e-5f);
        // The sentinel has to be ruled out before t is used as a time below.
        ASSERT_NE(t, kCurveNoTime);
        EXPECT_NEAR(curve->GetLength(0.0f, t), total * fraction, 1e-4f);
    }
    // Lengths at or beyond the ends map to the end times exactly. The last check gives the search
    // no iterations, so a length inside the curve has no answer.
    EXPECT_EQ(curve->GetTimeAtLength(0.0f, 20, 1e-5f), 0.0f);
    EXPECT_EQ(curve->GetTimeAtLength(total + 1, 20, 1e-5f), 4.0f);
    EXPECT_EQ(curve->GetTimeAtLength(total * 0.5f, 0, 1e-5f), kCurveNoTime);
}

// The expected value is the integral over time of the squared distance between the curve and the
// point on the chord at the same time. It is not the distance to the nearest point of the chord,
// and it is not divided by the span.
TEST(EffectPiecewiseCurve, ChordDeviationAcrossSegmentsMatchesANumericIntegral) {
    const auto curve = Spline(EffectNaturalSpline::kClamped, kUnevenTimes, kUnevenPoints);
    const std::pair<float, float> spans[] = {{0.2f, 0.7f}, {0.5f, 2.0f}, {0.25f, 3.5f}};
    for (auto [t0, t1] : spans) {
        SCOPED_TRACE(testing::Message() << t0 << ".." << t1);
        const HalixVector3 from = curve->GetPosition(t0), to = curve->GetPosition(t1);
        // Simpson's rule needs an even number of panels. Its weights run 1, 4, 2, ..., 4, 1, and
        // the sum is scaled by h / 3.
        const int panels = 4000;
        const double h = (t1 - t0) / static_cast<double>(panels);
        double sum = 0.0;
        for (int i = 0; i <= panels; ++i) {
            const double t = t0 + i * h;
            const HalixVector3 chord = from + (to - from) * static_cast<float>((t - t0) / (t1 - t0));
            const HalixVector3 d = curve->GetPosition(static_cast<float>(t)) - chord;
            sum += D3DXVec3LengthSq(&d) * (i == 0 || i == panels ? 1.0 : (i % 2 ? 4.0 : 2.0));
        }
        const double expected = sum * h / 3.0;
        // The relative part of the tolerance scales with the integral; the small absolute part
        // keeps the check usable when the integral is close to zero.
        EXPECT_NEAR(curve->GetChordDeviation(t0, t1, nullptr, nullptr), expected, 1e-3 * expected + 1e-6);
    }
}

TEST(EffectPolynomial, Arithmetic) {
    EffectPolynomial a(1), b(2);
    a[0] = 3, a[1] = 2;
    b[0] = 1, b[1] = 1, b[2] = 1;
    // The shorter operand comes first, so its missing u^2 term must count as 0 and the other's
    // must be negated: (3 + 2u) - (1 + u + u^2) = 2 + u - u^2.
    const EffectPolynomial difference = a - b;
    ASSERT_EQ(difference.GetDegree(), 2);
    EXPECT_EQ(difference[0], 2.0f);
    EXPECT_EQ(difference[1], 1.0f);
    EXPECT_EQ(difference[2], -1.0f);
    const EffectPolynomial reversed = b - a;
    EXPECT_EQ(reversed[2], 1.0f);
    EXPECT_EQ(reversed[0], -2.0f);

    const EffectPolynomial sum = a + b;
    EXPECT_EQ(sum.GetDegree(), 2);
    EXPECT_EQ(sum.Evaluate(2.0f), 7.0f + 7.0f);

    const EffectPolynomial product = a * b;  // 3 + 5u + 5u^2 + 2u^3
    ASSERT_EQ(product.GetDegree(), 3);
    EXPECT_EQ(product[0], 3.0f);
    EXPECT_EQ(product[1], 5.0f);
    EXPECT_EQ(product[2], 5.0f);
    EXPECT_EQ(product[3], 2.0f);
    // 3 - 5 + 5 - 2 = 1, which is also a(-1) * b(-1) = 1 * 1.
    EXPECT_EQ(product.Evaluate(-1.0f), 1.0f);

    // Cancelling leading terms keep the degree; the empty polynomial adds as nothing.
    EXPECT_EQ((b - b).GetDegree(), 2);
    // Degree -1 stands for no coefficients at all. It evaluates to 0, leaves a sum unchanged and
    // makes a product empty.
    const EffectPolynomial empty(-1);
    EXPECT_EQ(empty.GetDegree(), -1);
    EXPECT_EQ(empty.Evaluate(3.0f), 0.0f);
    EXPECT_EQ((empty + a).Evaluate(1.0f), 5.0f);
    EXPECT_EQ((empty * a).GetDegree(), -1);
}

TEST(SolveLinearSystem, SolvesWithPivotingAndRefusesSingularSystems) {
    // A zero in the first corner needs a pivot from elsewhere.
    float m[3][3] = {{0, 2, 1}, {1, 0, 0}, {3, 1, 4}};
    // The solver gets row pointers and works in place: the matrix is replaced by its inverse and
    // the right-hand side by the solution.
    float* rows[3] = {m[0], m[1], m[2]};
    float r[3] = {5, 1, 16};  // x = (1, 1, 3)
    ASSERT_TRUE(SolveLinearSystem(3, rows, r));
    EXPECT_NEAR(r[0], 1.0f, 1e-5f);
    EXPECT_NEAR(r[1], 1.0f, 1e-5f);
    EXPECT_NEAR(r[2], 3.0f, 1e-5f);
    // The matrix now holds the inverse: check it against the original.
    const float original[3][3] = {{0, 2, 1}, {1, 0, 0}, {3, 1, 4}};
    // Reads `m` directly and not through `rows`, so the inverse must end up in the original row
    // order even though pivoting was needed.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            float e = 0;
            for (int k = 0; k < 3; ++k) e += original[i][k] * m[k][j];
            EXPECT_NEAR(e, i == j ? 1.0f : 0.0f, 1e-5f) << i << "," << j;
        }

    // The second row is twice the first. The right-hand side fits that, so solutions exist, but
    // there is no single one and the solver must still return false.
    float s[2][2] = {{1, 2}, {2, 4}};
    float* singular[2] = {s[0], s[1]};
    float q[2] = {1, 2};
    EXPECT_FALSE(SolveLinearSystem(2, singular, q));
}
