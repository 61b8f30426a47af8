// One frame of 2,000 server-driven entities: each receives a state event, then the manager's
// update pass and the draw pass run, with a model layer that draws nothing. The counter
// budget_share is the frame's CPU time as a share of a 30 ms frame.
#include <benchmark/benchmark.h>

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
    factory.SetRegistrar([&](EntityObjectClass* e) { graph.AddEntity(e); });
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
    for (auto _ : state) {
        StateID next(kStates[frame++ & 1]);
        for (const HalixID2& id : ids) router.SendEntityMessage(513, id, id, next);
        router.DeliverDueMessages();
        graph.Update();
        for (const HalixID2& id : ids) graph.FindEntity(id)->SceneRender(1, 0, 0, 0);
    }
    state.counters["budget_share"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kFrameBudget,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    SceneGraphClass::SetInstance(nullptr);
    EntityTemplateDb::SetScriptTable(nullptr);
}
BENCHMARK(BM_EntityFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
