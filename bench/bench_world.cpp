// Range queries over 5,000 registered entities: through the scene graph's sphere trees and
// by testing every entity, in the same run. After the benchmarks a line prints the measured speed-ups.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "BenchLimit.h"
#include "world/EntityCollisionBase.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int kWorldEntities = 5000;
constexpr int kWorldQueries = 256;
// Positions span -100,000 to 100,000 on x and z. A query reaches 1,500 plus the entity's own
// radius (30 to 400), so with 5,000 entities on that square it finds about one on average.
constexpr float kWorldExtent = 100000.0f;
constexpr float kRangeRadius = 1500.0f;
// About 0.05 measured, quiet or loaded.
constexpr double kTreeBruteLimit = 0.25;

class BenchEntity : public SceneGraphEntity {
public:
    // The shift binds tighter than the or, so kind 7 gives the type word 0x70001. The radius is
    // stored in the collision object alone, and Radius() reads it back from there.
    BenchEntity(uint32_t kind, uint32_t id, D3DXVECTOR3 pos, uint32_t collision, float radius)
        : m_Key(kind << 16 | 1, id), m_Pos(pos), m_Collision(collision) {
        m_Collision.m_fBoundingRadius = radius;
    }
    const HalixID2& GetSceneKey() const override { return m_Key; }
    const D3DXVECTOR3& GetScenePosition() const override { return m_Pos; }
    void SetScenePosition(const D3DXVECTOR3& p) override { m_Pos = p; }
    D3DXVECTOR3* SetSceneRotation(const D3DXVECTOR3&) override { return nullptr; }
    uint32_t GetSceneKindClass() const override { return KindOf(m_Key) == 7 ? 0x22 : 0x34; }
    EntityCollisionBase* GetSceneCollision() const override { return &m_Collision; }
    float Radius() const { return m_Collision.m_fBoundingRadius; }

private:
    HalixID2 m_Key;
    D3DXVECTOR3 m_Pos;
    // Mutable because the const GetSceneCollision hands out a non-const pointer to it.
    mutable EntityCollisionBase m_Collision;
};

struct BenchWorld {
    // The fixed seed and single generator mean that an extra draw anywhere shifts every later
    // position, radius and query centre.
    BenchWorld()
        : graph(nullptr, nullptr, nullptr, D3DXVECTOR3(0, 0, 0), 10000.0f, 108140.0f, 15000.0f, 500.0f) {
        std::mt19937 rng(42);
        std::uniform_real_distribution<float> coord(-kWorldExtent, kWorldExtent);
        std::uniform_real_distribution<float> radius(30.0f, 400.0f);
        // Kinds 4 and 7 are listed twice, so they come up twice as often: 5,000 entities give 834
        // of kind 3, 1,667 of kind 4, 1,666 of kind 7 and 833 of kind 11.
        const uint32_t kinds[] = {3, 4, 4, 7, 7, 11};
        for (int i = 0; i < kWorldEntities; ++i) {
            uint32_t kind = kinds[i % 6];
            entities.push_back(std::make_unique<BenchEntity>(kind, static_cast<uint32_t>(i + 1),
                                                             D3DXVECTOR3(coord(rng), 0.0f, coord(rng)),
                                                             kind == 7 ? 1 : 0, radius(rng)));
            // The graph gets a raw pointer while the vector keeps ownership. Growth of the vector
            // moves only the unique_ptrs, so the entity's address holds.
            graph.AddEntity(entities.back().get());
        }
        graph.GetNetTree().ProcessQueues();
        for (int q = 0; q < kWorldQueries; ++q) {
            D3DXVECTOR3 c(coord(rng), 50.0f, coord(rng));
            centres.push_back(c);
        }
    }
    // Entities leave the graph while both still exist. Members are then destroyed in reverse
    // order, the graph before the entities.
    ~BenchWorld() {
        for (auto& e : entities) graph.RemoveEntity(e.get());
    }

    // Counts spheres that touch: an entity of radius 400 is found up to 1,900 from the centre, the
    // boundary included. Clearing `found` keeps its capacity for the next query.
    size_t BruteRange(const D3DXVECTOR3& c) {
        found.clear();
        for (auto& e : entities) {
            D3DXVECTOR3 d = e->GetScenePosition() - c;
            if (std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z) <= kRangeRadius + e->Radius())
                found.push_back(e.get());
        }
        return found.size();
    }
    // The query sphere travels as one vector, its radius in w.
    size_t TreeRange(const D3DXVECTOR3& c) {
        graph.CollectInRangeAll(D3DXVECTOR4(c.x, c.y, c.z, kRangeRadius));
        return graph.GetRangeResults().size();
    }

    std::vector<std::unique_ptr<BenchEntity>> entities;
    std::vector<SceneGraphEntity*> found;
    std::vector<D3DXVECTOR3> centres;
    SceneGraphClass graph;
};

// Built on the first call, which the benchmarks make ahead of their timed loops.
BenchWorld& World() {
    static BenchWorld world;
    return world;
}

void BM_RangeTree(benchmark::State& state) {
    BenchWorld& w = World();
    size_t q = 0;
    for (auto _ : state) benchmark::DoNotOptimize(w.TreeRange(w.centres[q++ % kWorldQueries]));
}
void BM_RangeBrute(benchmark::State& state) {
    BenchWorld& w = World();
    size_t q = 0;
    for (auto _ : state) benchmark::DoNotOptimize(w.BruteRange(w.centres[q++ % kWorldQueries]));
}
BENCHMARK(BM_RangeTree);
BENCHMARK(BM_RangeBrute);

// Seconds per query of `run` over every prepared query, best of five passes.
template <typename Run>
double BenchSecondsPerQuery(Run run) {
    double best = 1e9;
    for (int pass = 0; pass < 5; ++pass) {
        auto start = std::chrono::steady_clock::now();
        // Summing the counts and passing on the total keeps the queries from being optimised away.
        size_t sink = 0;
        for (int q = 0; q < kWorldQueries; ++q) sink += run(q);
        benchmark::DoNotOptimize(sink);
        std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        best = std::min(best, took.count() / kWorldQueries);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    BenchWorld& w = World();
    // Compares the number of hits per query, not which entities were hit; each differing query
    // adds one.
    size_t mismatches = 0;
    for (int q = 0; q < kWorldQueries; ++q) {
        mismatches += w.TreeRange(w.centres[q]) != w.BruteRange(w.centres[q]);
    }
    double rangeTree = BenchSecondsPerQuery([&](int q) { return w.TreeRange(w.centres[q]); });
    double rangeBrute = BenchSecondsPerQuery([&](int q) { return w.BruteRange(w.centres[q]); });
    // The printed speed-up is brute over tree, the inverse of the ratio checked below: 0.05 there
    // prints as 20.0x, and the 0.25 limit corresponds to 4.0x.
    std::printf("%d entities: range %.2f us tree vs %.2f us brute (%.1fx), %zu count mismatches\n",
                kWorldEntities, rangeTree * 1e6, rangeBrute * 1e6, rangeBrute / rangeTree, mismatches);
    // The brute-force scan of every entity is the floor the tree must beat; it must also find the same.
    const bool within =
        bench::WithinLimit("range query, tree/brute ratio", rangeTree / rangeBrute, kTreeBruteLimit);
    return within && mismatches == 0 ? 0 : 1;
}
