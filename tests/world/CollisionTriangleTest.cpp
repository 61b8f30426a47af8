/*
 * Checks the triangle geometry and the triangle pools against cases small enough to work out by
 * hand. Triangles go through MakeTriangle, which sets the corners and then calls Update before a
 * query is made. The order of the corners matters, because it decides which way the normal points
 * and so what the slope checks expect. Computed float results are mostly compared with a small
 * tolerance.
 */
#include <gtest/gtest.h>

#include "world/CollisionTriangle.h"

namespace {

CollisionTriangle MakeTriangle(D3DXVECTOR3 a, D3DXVECTOR3 b, D3DXVECTOR3 c) {
    CollisionTriangle t;
    t.Set(a, b, c);
    t.Update(CollisionTriangle::kTerrain);
    return t;
}

// Floor triangle at y = 0 whose normal points up: (0,0,0), (0,0,10), (10,0,0).
CollisionTriangle FloorTriangle() {
    // The edges from the first corner are (0,0,10) and (10,0,0); their cross product is (0,100,0),
    // which points up. Swapping the last two corners turns it down, as the slope test relies on.
    return MakeTriangle({0, 0, 0}, {0, 0, 10}, {10, 0, 0});
}

struct SegmentCase {
    const char* name;
    D3DXVECTOR3 start;
    D3DXVECTOR3 end;
    bool hit;
    // Length from start to the hit, not a fraction of the segment: from y = 5 to y = -5 it is 5,
    // not 0.5. It is compared only for a hit.
    float distance;
};

TEST(CollisionTriangle, SegmentCasesOnFloor) {
    const SegmentCase cases[] = {
        {"down from above", {2, 5, 2}, {2, -5, 2}, true, 5.0f},
        {"up from below", {2, -5, 2}, {2, 5, 2}, true, 5.0f},
        {"ends exactly on plane", {2, 5, 2}, {2, 0, 2}, true, 5.0f},
        {"stops short of plane", {2, 5, 2}, {2, 1, 2}, false, 0.0f},
        {"points away from above", {2, 5, 2}, {2, 9, 2}, false, 0.0f},
        {"points away from below", {2, -5, 2}, {2, -9, 2}, false, 0.0f},
        {"misses outside edge", {8, 5, 8}, {8, -5, 8}, false, 0.0f},
        {"lies in the plane", {1, 0, 1}, {3, 0, 1}, false, 0.0f},
        {"zero length on the face", {2, 0, 2}, {2, 0, 2}, false, 0.0f},
        {"zero length above the face", {2, 3, 2}, {2, 3, 2}, false, 0.0f},
    };
    CollisionTriangle tri = FloorTriangle();
    for (const SegmentCase& c : cases) {
        D3DXVECTOR3 hit(-1, -1, -1);
        float dist = -1.0f;
        bool got = tri.IntersectSegment(c.start, c.end, &hit, &dist);
        EXPECT_EQ(got, c.hit) << c.name;
        if (got && c.hit) {
            EXPECT_NEAR(dist, c.distance, 1e-4f) << c.name;
            EXPECT_NEAR(hit.y, 0.0f, 1e-4f) << c.name;
            EXPECT_NEAR(hit.x, c.start.x, 1e-4f) << c.name;
        }
    }
}

TEST(CollisionTriangle, DegenerateTrianglesNeverHit) {
    // One triangle is a single point and the other has its corners on one line, so both have a
    // zero cross product and no normal. The second probe crosses y = 0 at (5,0,0), right on that
    // line, and must still miss.
    const CollisionTriangle tris[] = {
        MakeTriangle({1, 0, 1}, {1, 0, 1}, {1, 0, 1}),
        MakeTriangle({0, 0, 0}, {5, 0, 0}, {10, 0, 0}),
    };
    for (const CollisionTriangle& t : tris) {
        EXPECT_FALSE(t.IntersectSegment({1, 5, 0}, {1, -5, 0}, nullptr, nullptr));
        EXPECT_FALSE(t.IntersectSegment({0, 5, 0}, {10, -5, 0}, nullptr, nullptr));
    }
}

TEST(CollisionTriangle, SegmentAcrossTwoTriangleQuad) {
    // A unit wall at x = 3 made of two triangles; a hit lands on exactly one of them unless on the diagonal.
    CollisionTriangle a = MakeTriangle({3, 0, 0}, {3, 4, 0}, {3, 4, 4});
    CollisionTriangle b = MakeTriangle({3, 0, 0}, {3, 4, 4}, {3, 0, 4});
    struct Probe {
        float y, z;
        int hits;
    } probes[] = {{3, 1, 1}, {1, 3, 1}, {2, 2, 2}, {5, 2, 0}};
    for (const Probe& p : probes) {
        // The wall spans 0 to 4 in y and z. At (3,1) z is below y, so only a is hit; (2,2) lies on
        // the shared edge and counts for both, so edges belong to the triangle.
        int n = a.IntersectSegment({0, p.y, p.z}, {6, p.y, p.z}, nullptr, nullptr) +
                b.IntersectSegment({0, p.y, p.z}, {6, p.y, p.z}, nullptr, nullptr);
        EXPECT_EQ(n, p.hits) << p.y << "," << p.z;
    }
}

TEST(CollisionTriangle, ClosestPointRegions) {
    CollisionTriangle tri = FloorTriangle();
    struct Case {
        D3DXVECTOR3 query;
        D3DXVECTOR3 expected;
    } cases[] = {
        {{-3, 2, -3}, {0, 0, 0}},   // beyond V0
        {{0, 1, 15}, {0, 0, 10}},   // beyond V1
        {{14, -1, 0}, {10, 0, 0}},  // beyond V2
        {{2, 7, 3}, {2, 0, 3}},     // above the interior
        {{-4, 0, 5}, {0, 0, 5}},    // outside edge V0-V1
        {{5, 0, -2}, {5, 0, 0}},    // outside edge V2-V0
        {{8, 3, 8}, {5, 0, 5}},     // outside the hypotenuse
    };
    for (const Case& c : cases) {
        D3DXVECTOR3 out;
        tri.ClosestPoint(&out, c.query);
        EXPECT_NEAR(out.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(out.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(out.z, c.expected.z, 1e-4f);
    }
}

TEST(CollisionTriangle, SlopeAndSteepness) {
    CollisionTriangle floor = FloorTriangle();
    EXPECT_FLOAT_EQ(floor.SlopeAngle(), 0.0f);
    CollisionTriangle down = MakeTriangle({0, 0, 0}, {10, 0, 0}, {0, 0, 10});
    EXPECT_NEAR(down.SlopeAngle(), 180.0f, 1e-3f);
    CollisionTriangle wall = MakeTriangle({0, 0, 0}, {0, 10, 0}, {0, 0, 10});
    EXPECT_NEAR(wall.SlopeAngle(), 90.0f, 1e-3f);

    struct Case {
        D3DXVECTOR3 n;
        bool steep;
    } cases[] = {
        {{0, 1, 0}, false},
        {{1, 0, 0}, true},
        {{0, -1, 0}, true},
        {{0.5f, 0.8660254f, 0}, false},        // 30 degrees
        {{0.7071f, 0.7071f, 0}, false},        // 45 degrees
        {{0.8571673f, 0.5150381f, 0}, false},  // 59 degrees
        {{0.9063078f, 0.4226183f, 0}, true},   // 65 degrees
    };
    // The cases place the limit between 59 and 65 degrees of tilt; a normal pointing straight down
    // counts as well, though that face is level.
    for (const Case& c : cases)
        EXPECT_EQ(IsSteepOrDownFacing(c.n.x, c.n.y, c.n.z), c.steep) << c.n.x << "," << c.n.y;
}

TEST(CollisionTriangle, PointSegmentDistance) {
    struct Case {
        D3DXVECTOR3 p;
        float t;
        float d2;
    } cases[] = {
        {{-2, 0, 0}, 0.0f, 4.0f},
        {{12, 0, 0}, 1.0f, 4.0f},
        {{5, 3, 0}, 0.5f, 9.0f},
        {{0, 0, 4}, 0.0f, 16.0f},
    };
    for (const Case& c : cases) {
        float t = -1.0f;
        // t is held to 0..1, so (12,0,0) measures from the far end: t is 1 and the squared
        // distance 2 * 2 = 4.
        EXPECT_NEAR(PointSegmentDistanceSq(c.p, {0, 0, 0}, {10, 0, 0}, &t), c.d2, 1e-4f);
        EXPECT_FLOAT_EQ(t, c.t);
    }
    // A segment of zero length is treated as its one point, giving 3 * 3 + 4 * 4 = 25, and t may
    // be null.
    EXPECT_FLOAT_EQ(PointSegmentDistanceSq({3, 4, 0}, {0, 0, 0}, {0, 0, 0}, nullptr), 25.0f);
}

TEST(CollisionTriangle, PoolsRecycleAndResetKind) {
    CollisionTrianglePool& pool = GetQueryTrianglePool();
    CollisionTriangle* t = pool.Take();
    t->kind = 34;
    pool.Give(t);
    CollisionTriangle* again = pool.Take();
    // The triangle just given back is the next one handed out, and the kind of 34 set before Give
    // does not survive the trip.
    EXPECT_EQ(again, t);
    EXPECT_EQ(again->kind, 0u);
    pool.Give(again);
    CollisionTriangleBlock* block = GetBoxTrianglePool().Take();
    ASSERT_NE(block, nullptr);
    GetBoxTrianglePool().Give(block);
}

}  // namespace
