// One frame of 2,000 server-driven entities: each receives a state event, then the manager's
// update pass and the draw pass run, with a model layer that draws nothing. The counter
// budget_share is the frame's CPU time as a share of a 30 ms frame; the best repetition's share (the
// thread's own time) is held against its limit and the program fails when over it.
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchClient.h"
#include "core/HalixSystemClass.h"
#include "entity/ActorCacheManager.h"
#include "entity/CEntityFactory.h"
#include "entity/EntityTemplateDb.h"
#include "entity/NetEntityClass2.h"
#include "support/FakeActorModel.h"
#include "tables/CEntityScriptTable.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int kEntities = 2000;
constexpr double kFrameBudget = 0.030;
// The figure moves with the machine's load; measure on a quiet one.
constexpr double kBudgetShareLimit = 0.15;
double g_BestShare = 0.0;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_EntityFrame(benchmark::State& state) {
    HalixSystemClass system;
    testsupport::FakeActorModel model;
    CEntityScriptTable scripts("");
    auto script = std::make_unique<EntityScript>();
    script->m_Text4 = "m_bench.gbf";
    scripts.RegisterScript(0x40001, std::move(script));
    EntityTemplateDb::SetScriptTable(&scripts);
    EntityMessagePool pool;
    CEntityMessageRouter router(pool);
    ActorCacheManager cache(false);
    cache.SuspendLoading(true, false);
    EntityTemplateDb db(nullptr);
    CEntityFactory factory(0.0f);
    bench::InstallEntityFactoryLinks();
    SceneGraphClass graph(nullptr, nullptr, nullptr, D3DXVECTOR3(0, 0, 0), 10000.0f, 108140.0f, 15000.0f,
                          500.0f);
    SceneGraphClass::SetInstance(&graph);
    graph.SetEntityReleaser(
        [&factory](SceneGraphEntity* e) { factory.ReleaseEntity(dynamic_cast<EntityObjectClass*>(e)); });
    DeliverEntityMessagesToScene(router);
    std::vector<HalixID2> ids;
    for (int i = 0; i < kEntities; ++i) {
        EntityCreateInfo r;
        r.m_ID = HalixID2(0x40001, static_cast<uint32_t>(i + 1));
        r.m_Position =
            D3DXVECTOR3(static_cast<float>(i % 50) * 100.0f, 0, static_cast<float>(i / 50) * 100.0f);
        factory.CreateWorldEntity(&r, nullptr);
        ids.push_back(r.m_ID);
    }
    static constexpr uint32_t kStates[2] = {0x60001, 0x60006};
    int frame = 0;
    const double cpuStart = ThreadCpuSeconds();
    for (auto _ : state) {
        StateID next(kStates[frame++ & 1]);
        for (const HalixID2& id : ids) router.SendEntityMessage(513, id, id, next);
        router.DeliverDueMessages();
        graph.Update();
        for (const HalixID2& id : ids) graph.FindEntity(id)->SceneRender(1, 0, 0, 0);
    }
    const double share =
        (ThreadCpuSeconds() - cpuStart) / static_cast<double>(state.iterations()) / kFrameBudget;
    // The library's first call of a single frame only sizes the run.
    if (g_BestShare == 0.0 || (state.iterations() >= 10 && share < g_BestShare)) g_BestShare = share;
    state.counters["budget_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrameBudget,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    SceneGraphClass::SetInstance(nullptr);
    EntityTemplateDb::SetScriptTable(nullptr);
}
BENCHMARK(BM_EntityFrame)->Unit(benchmark::kMillisecond)->Repetitions(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("entity frame (%d entities): %.3f of the 30 ms frame budget, best of 5 (limit %.2f)\n",
                kEntities, g_BestShare, kBudgetShareLimit);
    if (g_BestShare > 0.0 && g_BestShare <= kBudgetShareLimit) return 0;
    std::printf("entity frame: over its share of the frame budget\n");
    return 1;
}
