/*
 * Feeds small key lists through an emitter path and compares the results with positions worked out
 * by hand. Most tests write the keys as bytes, let a path load them from a file or from memory,
 * and then ask it for a smooth curve or a straight-line table. Both look up a position by the
 * keys' fourth number, the value, not by the key's index. A path keeps the outcome of its first
 * load, so a test that needs other contents needs a new path object.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "CurveExpect.h"
#include "effect/EmitterPath.h"
#include "fixtures/EmitterPathWriter.h"
#include "support/BugReportScope.h"
#include "support/SampleEffectPaths.h"
#include "support/TempDir.h"

namespace {

using fixtures::EmitterPathFile;
using fixtures::PathKey;

// Each key is x, y, z and value. The values are unevenly spaced on purpose: the first segment
// covers 4 units in a span of 2, the second 3 units in a span of 3, so a lookup that confused
// value with key index would give wrong positions.
const std::vector<PathKey> kThreeKeys = {{0, 0, 0, 0.0f}, {4, 0, 0, 2.0f}, {4, 3, 0, 5.0f}};

// Splits the keys into two parallel arrays, values and points, which the table then owns. At least
// one key is needed, because the last argument counts segments, one fewer than keys: three keys
// give 2, one key gives 0.
std::unique_ptr<EmitterPathTable> Table(const std::vector<PathKey>& keys) {
    auto values = std::make_unique<float[]>(keys.size());
    auto points = std::make_unique<HalixVector3[]>(keys.size());
    for (size_t i = 0; i < keys.size(); ++i) {
        values[i] = keys[i].value;
        points[i] = HalixVector3(keys[i].x, keys[i].y, keys[i].z);
    }
    return std::make_unique<EmitterPathTable>(std::move(values), std::move(points),
                                              static_cast<int>(keys.size()) - 1);
}

}  // namespace

TEST(EmitterPathTable, InterpolatesAlongItsSegmentsAndClampsOutside) {
    const auto table = Table(kThreeKeys);
    // At 4.0 the lookup is two thirds into the second segment, (4 - 2) / 3, hence y = 2. At 2.0,
    // where both segments meet, the direction is already that of the segment that starts there.
    // Outside 0 to 5 the position stays at the end key, while the direction is still that of the
    // nearest segment, not zero.
    const struct {
        float x;
        HalixVector3 position, direction;
    } cases[] = {
        {0.0f, {0, 0, 0}, {1, 0, 0}},  {1.0f, {2, 0, 0}, {1, 0, 0}}, {2.0f, {4, 0, 0}, {0, 1, 0}},
        {4.0f, {4, 2, 0}, {0, 1, 0}},  {5.0f, {4, 3, 0}, {0, 1, 0}}, {-3.0f, {0, 0, 0}, {1, 0, 0}},
        {40.0f, {4, 3, 0}, {0, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.x);
        ExpectNear(table->GetPosition(c.x), c.position);
        ExpectNear(table->GetDirection(c.x), c.direction);
    }
    // NaN fails every ordered comparison, so a clamp alone need not catch it; the lookup has to
    // end at the first key.
    ExpectNear(table->GetPosition(std::numeric_limits<float>::quiet_NaN()), {0, 0, 0});

    // With no segment there is no direction to give, so it is zero, while the position is the lone
    // key for whatever value is asked.
    const auto single = Table({{1, 2, 3, 7.0f}});
    ExpectNear(single->GetPosition(0.0f), {1, 2, 3});
    ExpectNear(single->GetDirection(9.0f), {0, 0, 0});
}

TEST(EmitterPath, LoadsTheKeysAndBuildsTheCurveOrTableOfItsKind) {
    testsupport::TempDir dir;
    for (int kind : {0, 1, 2, 3, 4}) {
        SCOPED_TRACE(kind);
        const std::string file = dir.Write("bitmaps/effect/path" + std::to_string(kind) + ".bin",
                                           EmitterPathFile(kind, kThreeKeys));
        EmitterPath path;
        path.Load(file);
        ASSERT_TRUE(path.IsLoaded());
        EXPECT_EQ(path.GetKind(), kind);
        ASSERT_EQ(path.GetKeys().size(), 3u);
        EXPECT_EQ(path.GetKeys()[2].y, 3.0f);
        ASSERT_EQ(path.GetPoints().size(), 3u);
        EXPECT_EQ(path.GetPoints()[1], HalixVector3(4, 0, 0));
        EXPECT_EQ(path.GetValues(), (std::vector<float>{0.0f, 2.0f, 5.0f}));

        const auto curve = path.BuildCurve();
        // Kinds 0 to 2 give a curve and 3 and 4 give none, yet the table below can be built for
        // all five.
        EXPECT_EQ(curve != nullptr, kind <= 2);
        if (curve) {
            EXPECT_EQ(curve->GetSegmentCount(), 2);
            for (const PathKey& k : kThreeKeys)
                ExpectNear(curve->GetPosition(k.value), {k.x, k.y, k.z}, 1e-4f);
        }
        const auto table = path.BuildTable();
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->GetSegmentCount(), 2);
        // 3.5 is halfway between the values 2 and 5, so y is half of 3.
        ExpectNear(table->GetPosition(3.5f), {4, 1.5f, 0});
    }
}

TEST(EmitterPath, ReadsItsFileOnlyOnce) {
    testsupport::TempDir dir;
    const std::string file = dir.Write("a.bin", EmitterPathFile(0, kThreeKeys));
    EmitterPath path;
    path.Load(file);
    // Differs from the first file in both kind and key count, so a second read would show up in
    // either check below.
    dir.Write("a.bin", EmitterPathFile(3, {{9, 9, 9, 0}}));
    path.Load(file);
    EXPECT_EQ(path.GetKind(), 0);
    EXPECT_EQ(path.GetKeys().size(), 3u);

    // A missing file is not looked for again either.
    EmitterPath late;
    // Nothing has been written under this name yet, so this load fails; the failure is remembered
    // just as a success would be, and the file written next stays unread.
    late.Load(dir.Join("late.bin"));
    dir.Write("late.bin", EmitterPathFile(0, kThreeKeys));
    late.Load(dir.Join("late.bin"));
    EXPECT_TRUE(late.GetKeys().empty());
}

TEST(EmitterPath, BadFilesGiveAnEmptyPathAndAReport) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::string good = EmitterPathFile(1, kThreeKeys);
    // A damaged header or count loses all keys and raises one report. A file that is well formed
    // but holds no keys, unusable keys or extra bytes raises none. In the non-finite case a NaN
    // coordinate drops the second key and an infinite value the fourth, leaving 2 of 4. The third
    // writer argument states a count that differs from the keys really written.
    const struct {
        const char* name;
        std::string bytes;  // empty: no file at all
        size_t keys;
        int reports;
    } cases[] = {
        {"missing", "", 0, 1},
        {"short header", good.substr(0, 6), 0, 1},
        {"count past the end", EmitterPathFile(1, kThreeKeys, 4), 0, 1},
        {"truncated key", good.substr(0, good.size() - 1), 0, 1},
        {"huge count", EmitterPathFile(1, kThreeKeys, 0xFFFFFFFFll), 0, 1},
        {"no keys", EmitterPathFile(0, {}), 0, 0},
        {"non-finite keys dropped",
         EmitterPathFile(0, {{0, 0, 0, 0}, {nan, 1, 1, 1}, {2, 0, 0, 2}, {1, 1, 1, inf}}), 2, 0},
        {"bytes after the keys ignored", good + "tail", 3, 0},
    };
    testsupport::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = c.bytes.empty() ? dir.Join("none.bin") : dir.Write("bad.bin", c.bytes);
        // Opened inside the loop because the expected number of reports is per case.
        testsupport::BugReportScope reports;
        EmitterPath path;
        path.Load(file);
        // Loaded means that the load has been tried, not that it found keys.
        EXPECT_TRUE(path.IsLoaded());
        EXPECT_EQ(path.GetKeys().size(), c.keys);
        EXPECT_EQ(path.GetPoints().size(), c.keys);
        EXPECT_EQ(reports.reporter.GetReportCount(), c.reports);
        if (c.keys == 0) {
            EXPECT_EQ(path.BuildCurve(), nullptr);
            EXPECT_EQ(path.BuildTable(), nullptr);
        }
    }
}

TEST(EmitterPath, OneKeyAndLongPathsMakeASplineButValuesOutOfOrderDoNot) {
    // One key: a spline and a table without segments, both standing at the key.
    EmitterPath one;
    const std::string single = EmitterPathFile(0, {{1, 2, 3, 0.5f}});
    one.LoadBytes(single.data(), single.size(), "one");
    const auto curve = one.BuildCurve();
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(curve->GetSegmentCount(), 0);
    ExpectNear(curve->GetPosition(4.0f), {1, 2, 3});
    const auto table = one.BuildTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->GetSegmentCount(), 0);
    ExpectNear(table->GetPosition(4.0f), {1, 2, 3});

    // Long paths build their curve whatever the kind: a closed loop of 400 keys round a ring passes
    // through every key and meets its start with the same tangent.
    std::vector<PathKey> many;
    constexpr int kRingKeys = 400;
    for (int i = 0; i <= kRingKeys; ++i) {
        // The modulo gives key 400 the angle of key 0, so the ring closes on exactly the same
        // point instead of one that is off by the rounding of a full turn. The value is the key's
        // index, so position i on the curve is key i.
        const float angle = 6.2831853f * static_cast<float>(i % kRingKeys) / kRingKeys;
        many.push_back({100.0f * std::cos(angle), 100.0f * std::sin(angle), 0, static_cast<float>(i)});
    }
    for (int kind : {0, 2}) {
        EmitterPath path;
        const std::string bytes = EmitterPathFile(kind, many);
        path.LoadBytes(bytes.data(), bytes.size(), "many");
        const auto curve = path.BuildCurve();
        ASSERT_NE(curve, nullptr) << kind;
        for (int i : {0, 1, 199, 400})
            ExpectNear(curve->GetPosition(static_cast<float>(i)), {many[i].x, many[i].y, many[i].z}, 1e-3f);
        // Only kind 2 is held to matching tangents at both ends. 200.5 lies between two keys,
        // where the curve must still keep the ring's radius of 100.
        if (kind == 2) {
            ExpectNear(curve->GetFirstDerivative(400.0f), curve->GetFirstDerivative(0.0f), 1e-3f);
            const HalixVector3 between = curve->GetPosition(200.5f);
            EXPECT_NEAR(D3DXVec3Length(&between), 100.0f, 1e-2f);
        }
    }

    // Values that stand still or go back would divide by a zero span.
    for (const std::vector<PathKey>& keys : {std::vector<PathKey>{{0, 0, 0, 1}, {1, 0, 0, 1}, {2, 0, 0, 2}},
                                             std::vector<PathKey>{{0, 0, 0, 2}, {1, 0, 0, 1}}}) {
        EmitterPath path;
        const std::string bytes = EmitterPathFile(0, keys);
        path.LoadBytes(bytes.data(), bytes.size(), "order");
        // Loading keeps such keys; it is the building of a curve or table that refuses them. The
        // first list repeats the value 1, the second falls from 2 to 1.
        EXPECT_EQ(path.GetKeys().size(), keys.size());
        EXPECT_EQ(path.BuildCurve(), nullptr);
        EXPECT_EQ(path.BuildTable(), nullptr);
    }
}

TEST(EmitterPath, SampleOrbitIsAClosedRing) {
    testsupport::TempDir dir;
    testsupport::WriteSampleEffectPaths(dir.Path());
    EmitterPath path;
    path.Load(dir.Path() + "\\bitmaps\\effect\\" + testsupport::SampleEffectPaths::kOrbitFile);
    ASSERT_EQ(path.GetKind(), EmitterPath::kSplineClosed);
    const auto ring = path.BuildCurve();
    ASSERT_NE(ring, nullptr);
    // The ring's values run from 0 to 4, so both ends must agree in position and in tangent, or a
    // particle would jump or turn sharply on each lap.
    ExpectNear(ring->GetPosition(4.0f), ring->GetPosition(0.0f), 1e-4f);
    ExpectNear(ring->GetFirstDerivative(4.0f), ring->GetFirstDerivative(0.0f), 1e-4f);
    // The halves are where a spline could swing away from the height of its keys.
    for (float t : {0.5f, 1.5f, 2.5f, 3.5f}) EXPECT_FLOAT_EQ(ring->GetPosition(t).y, 10.0f);
}
