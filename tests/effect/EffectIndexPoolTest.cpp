// The effect record pools: last-in first-out reuse, exhaustion, cleared records, and a second free
// that must not hand an index out twice.
#include <gtest/gtest.h>

#include <set>

#include "effect/EffectPolygon.h"
#include "effect/Particle.h"

namespace {

TEST(EffectIndexPoolTest, ParticlePoolHandsOutEveryIndexOnceThenRefuses) {
    ParticlePool pool;
    EXPECT_EQ(pool.GetFreeCount(), 500);
    EXPECT_EQ(pool.Get(499), nullptr) << "nothing is in use before a pop";
    std::set<int> seen;
    // -2 is neither an index nor the -1 of an exhausted pool, so it can't pass for a result.
    int first = -2;
    for (int i = 0; i < 500; ++i) {
        const int index = pool.Pop();
        if (i == 0) first = index;
        ASSERT_TRUE(seen.insert(index).second);
    }
    // A fresh pool hands out its highest index first.
    EXPECT_EQ(first, 499);
    EXPECT_EQ(pool.Pop(), -1);
    EXPECT_EQ(pool.GetFreeCount(), 0);

    // A non-zero age makes the check for a cleared record below meaningful.
    pool.Get(17)->Age = 3.0f;
    pool.Free(17);
    EXPECT_EQ(pool.Get(17), nullptr);
    EXPECT_EQ(pool.Pop(), 17);
    const Particle& reused = *pool.Get(17);
    EXPECT_EQ(reused.Age, 0.0f);
    EXPECT_EQ(reused.Colour, EffectColour(0, 0, 0, 0)) << "a freed record is all zero";
}

TEST(EffectIndexPoolTest, FreeingAnIndexNotInUseChangesNothing) {
    ParticlePool pool;
    const int a = pool.Pop();
    pool.Free(a);
    pool.Free(a);
    pool.Free(-1);
    pool.Free(100000);
    // The first free brings the count back to 500; the repeated one must not make it 501.
    EXPECT_EQ(pool.GetFreeCount(), 500);
    const int x = pool.Pop();
    const int y = pool.Pop();
    EXPECT_NE(x, y);
    EXPECT_EQ(x, a);
}

TEST(EffectIndexPoolTest, FreeCountsAnswerForEveryPoolMadeOrNot) {
    int quads = 0, triangles = 0, particles = 0;
    // With no pool made, each count is the full capacity.
    GetEffectPoolFreeCounts(&quads, &triangles, &particles);
    EXPECT_EQ(quads, 5000);
    EXPECT_EQ(triangles, 5000);
    EXPECT_EQ(particles, 500);
    {
        // A pool is reachable through GetInstance while it lives, so the block's end withdraws it.
        // One pop leaves 5000 - 1 quads, two leave 500 - 2 particles.
        PolygonQuadPool polygons;
        ParticlePool pool;
        EXPECT_EQ(polygons.Pop(), 4999);
        pool.Pop();
        pool.Pop();
        GetEffectPoolFreeCounts(&quads, &triangles, &particles);
        EXPECT_EQ(quads, 4999);
        EXPECT_EQ(particles, 498);
        EXPECT_EQ(ParticlePool::GetInstance(), &pool);
    }
    EXPECT_EQ(ParticlePool::GetInstance(), nullptr);
}

}  // namespace
