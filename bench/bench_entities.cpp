// 1,000 server entities (monsters and players) appear from their messages, then every frame each one
// gets a movement message and a few get attack results, framed on a connection and dispatched through
// the real packet manager and catalogue into the scene's entity link, the command manager and the
// states; the frame then delivers due entity messages and updates the scene graph (entity updates
// and movement with physics). The 3D system runs on the null device and the model layer is the test one
// that draws nothing. The frame's time includes framing the bytes (the receive thread's work in the
// client). Two runs: on a flat page of 100-unit cells, and on the sample's own hills (4-unit cells, the
// ground a player walks on), where every step crosses many triangles. Prints the mean CPU time of a
// frame against the 30 ms budget for each.
#include <time.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/CVariableManagerClass.h"
#include "core/HalixSystemClass.h"
#include "core/PerformanceTime.h"
#include "entity/ActorCacheManager.h"
#include "entity/CD3DTextureDeleter.h"
#include "entity/CEntityFactory.h"
#include "entity/EntityAppearance.h"
#include "entity/EntityAppearanceMessages.h"
#include "entity/EntityDispatch.h"
#include "entity/EntityKinds.h"
#include "entity/EntityTemplateDb.h"
#include "entity/NetEntityClass2.h"
#include "entity/SceneGraphEntityHooks.h"
#include "entity/SceneNetEntityLink.h"
#include "fixtures/EntityAppearanceBuilders.h"
#include "fixtures/EntityMovementBuilders.h"
#include "net/CEntityMessageRouter.h"
#include "net/CNetCommandManager.h"
#include "render/RenderTestSupport.h"
#include "support/FakeActorModel.h"
#include "support/FlatEntityWorld.h"
#include "support/ManualClock.h"
#include "support/SampleMap.h"
#include "support/SyntheticTerrain.h"
#include "tables/CEntityScriptTable.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainPage.h"
#include "world/TerrainSystemClass.h"

namespace {

constexpr int kBenchEntities = 1000;
constexpr int kBenchPlayers = 250;  // the rest are monsters
constexpr int kBenchFrames = 300;
constexpr int kBenchAttacksPerFrame = 20;
constexpr double kBenchFrameStep = 1.0 / 30.0;
constexpr double kBenchFrameBudget = 0.030;
constexpr uint32_t kBenchMonster = 0x40001;
constexpr uint32_t kBenchPlayer = 0x30104;
constexpr uint32_t kBenchLocalPlayer = 0x30100;
// Where the entities walk: their grid and circles, and how far a monster must have got.
struct BenchLayout {
    float origin, spacing, circle, walked;
};
// Well inside the flat page (0 .. 51200), away from its edges.
constexpr BenchLayout kFlatLayout{2000.0f, 1500.0f, 600.0f, 100.0f};
// Inside the sample's square of pages (6144 .. 10240 on both axes).
constexpr BenchLayout kSampleLayout{6400.0f, 110.0f, 45.0f, 40.0f};
// The receive ring holds 32 KB: the frame's bytes are framed and dispatched in slices.
constexpr size_t kBenchSlice = 16 * 1024;

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct BenchEntity {
    HalixID2 key;
    float homeX = 0, homeZ = 0, phase = 0;
};

// The sample's hills under the entities: its four pages of 4-unit cells, with physics and the shared
// movement query, as FlatGround has them for its flat page.
struct SampleHills {
    SampleHills() {
        using testsupport::SampleMap;
        terrain.SetCellSize(SampleMap::kCellSize);
        terrain.SetViewRange(16);
        terrain.SetPageCounts(16, 16);
        for (int pz = SampleMap::kFirstPage; pz < SampleMap::kFirstPage + SampleMap::kPagesPerSide; ++pz)
            for (int px = SampleMap::kFirstPage; px < SampleMap::kFirstPage + SampleMap::kPagesPerSide; ++px)
                terrain.SetPageInSlot(
                    px + pz * 16, new TerrainPage(px, pz, SampleMap::kCellSize,
                                                  testsupport::SyntheticPageHeights([px, pz](int i, int j) {
                                                      return static_cast<float>(testsupport::SampleHillHeight(
                                                          px * 512 + i, pz * 512 + j));
                                                  })));
    }

    TerrainSystemClass terrain{10};
    PhysicsClass physics;
    PlayerPredictionClass prediction;
};

float BenchGroundHeight(bool hills, float x, float z) {
    return hills ? testsupport::SampleGroundHeight(x, z) : testsupport::FlatGround::kGround;
}

// Where the server has the entity at time t, walking a circle around its home (under half of it in the run).
void BenchCirclePoint(const BenchLayout& layout, bool hills, const BenchEntity& e, double t, float* out) {
    const float a = e.phase + static_cast<float>(t) * 0.4f;
    out[0] = e.homeX + std::cos(a) * layout.circle;
    out[2] = e.homeZ + std::sin(a) * layout.circle;
    out[1] = BenchGroundHeight(hills, out[0], out[2]);
}

struct BenchEntityWorld {
    explicit BenchEntityWorld(bool onHills) : hills(onHills), layout(onHills ? kSampleLayout : kFlatLayout) {
        ResetPerformanceTime();
        system.GetElapsedTime();
        system.SetStep(kBenchFrameStep);
        DefaultCVariables() = CDefaultCVariables();
        RegisterDefaultCVariables(variables);
        CVariableManagerClass::SetInstance(&variables);
        for (uint32_t type : {kBenchPlayer, kBenchLocalPlayer}) {
            auto s = std::make_unique<EntityScript>();
            s->m_Text4 = "model_" + std::to_string(type >> 16);
            s->m_Value2 = 40.0f;
            s->m_Value3 = 300.0f;
            scripts.RegisterScript(type, std::move(s));
        }
        auto monster = std::make_unique<MonsterScript>();
        monster->m_Text2 = "Wolf";
        monster->m_Text4 = "model_4";
        monster->m_Word108 = 120;
        scripts.RegisterScript(kBenchMonster, std::move(monster));
        EntityTemplateDb::SetScriptTable(&scripts);
        cache.SuspendLoading(true, false);
        SceneGraphClass::SetInstance(&graph);
        InstallSceneGraphEntityHooks(factory, graph);
        link.m_GameFrameCurrent = [] { return true; };
        link.Install();
        RegisterEntityAppearanceMessages();
    }
    ~BenchEntityWorld() {
        graph.ClearAll();
        SceneGraphClass::Hooks() = SceneGraphHooks{};
        graph.SetEntityReleaser(nullptr);
        SceneGraphClass::SetInstance(nullptr);
        EntityTemplateDb::SetScriptTable(nullptr);
        CVariableManagerClass::SetInstance(nullptr);
        ResetPerformanceTime();
    }

    // The wire bytes of the messages, cut into slices the 32 KB receive ring takes whole.
    static std::vector<std::string> WireSlices(
        const std::vector<std::pair<uint16_t, std::string>>& messages) {
        std::vector<std::string> slices(1);
        for (const auto& [id, body] : messages) {
            std::string one = fixtures::WireMessage(id, body);
            if (slices.back().size() + one.size() > kBenchSlice) slices.emplace_back();
            slices.back() += one;
        }
        return slices;
    }

    // Frames each slice on the connection, as the receive thread does, and dispatches it.
    void Deliver(const std::vector<std::string>& slices) {
        for (const std::string& slice : slices) {
            dispatch.base.Feed(0, slice);
            dispatch.connection.DispatchMessages(dispatch.base, nettest::EntityDispatch::kGameFrame);
        }
    }

    void AddLocalPlayer() {
        EntityCreateInfo me;
        me.m_ID = HalixID2(kBenchLocalPlayer, 1);
        me.m_Name = "me";
        const float at = layout.origin - layout.spacing * 0.5f;
        me.m_Position = D3DXVECTOR3(at, BenchGroundHeight(hills, at, at), at);
        graph.AddLocalPlayer(me);
        graph.SetLocalPlayerKey(me.m_ID);
    }

    std::vector<std::pair<uint16_t, std::string>> AppearanceMessages() {
        std::vector<std::pair<uint16_t, std::string>> out;
        for (int i = 0; i < kBenchEntities; ++i) {
            BenchEntity e;
            const bool player = i % (kBenchEntities / kBenchPlayers) == 0;
            e.key = HalixID2(player ? kBenchPlayer : kBenchMonster, static_cast<uint32_t>(100 + i));
            e.homeX = layout.origin + static_cast<float>(i % 32) * layout.spacing;
            e.homeZ = layout.origin + static_cast<float>(i / 32) * layout.spacing;
            e.phase = static_cast<float>(i) * 0.37f;
            entities.push_back(e);
            float at[3];
            BenchCirclePoint(layout, hills, e, 0.0, at);
            fixtures::EntityHeaderFields h;
            h.type = e.key.m_Type;
            h.id = e.key.m_ID;
            for (int k = 0; k < 3; ++k) h.pos[k] = at[k];
            h.hp = h.maxHp = 1000;
            h.mp = h.maxMp = 200;
            h.level = static_cast<uint8_t>(1 + i % 60);
            if (player) {
                fixtures::PlayerFields p;
                p.header = h;
                p.name = "p" + std::to_string(i);
                out.emplace_back(0x1209, fixtures::PlayerBody(p));
            } else {
                out.emplace_back(0x120D, fixtures::MonsterBody(h, 0, 0, 0));
            }
        }
        return out;
    }

    std::vector<std::pair<uint16_t, std::string>> FrameMessages(int frame) {
        std::vector<std::pair<uint16_t, std::string>> out;
        const double now = static_cast<double>(frame) * kBenchFrameStep;
        for (const BenchEntity& e : entities) {
            fixtures::MoveFields f;
            f.type = e.key.m_Type;
            f.id = e.key.m_ID;
            f.state = 0x60001;
            BenchCirclePoint(layout, hills, e, now, f.position);
            BenchCirclePoint(layout, hills, e, now + 1.0, f.target);
            out.emplace_back(0x1205, fixtures::MoveBody(f));
        }
        // Entities strike the one after them; the hits leave the target standing.
        for (int n = 0; n < kBenchAttacksPerFrame; ++n) {
            const size_t i =
                (static_cast<size_t>(frame) * kBenchAttacksPerFrame + n * 7) % (entities.size() - 1);
            fixtures::AttackFields a;
            a.type = entities[i].key.m_Type;
            a.id = entities[i].key.m_ID;
            a.code = 0;
            fixtures::HitFields h;
            h.sequence = static_cast<uint32_t>(frame * 100 + n + 1);
            h.type = entities[i + 1].key.m_Type;
            h.id = entities[i + 1].key.m_ID;
            h.base = 5;
            h.hp = 900;
            h.mp = 200;
            a.hits.push_back(h);
            out.emplace_back(0x1301, fixtures::AttackResultBody(a));
        }
        return out;
    }

    // The game frame's per-frame entity work.
    void Frame() {
        Deliver(frameSlices);
        router.DeliverDueMessages();
        graph.Update();
    }

    const bool hills;
    const BenchLayout layout;
    rendertest::Headless3D device;
    testsupport::ManualClock clock;
    HalixSystemClass system;
    CVariableManagerClass variables;
    testsupport::FakeActorModel model;
    CEntityScriptTable scripts{""};
    EntityMessagePool pool{64};
    CEntityMessageRouter router{pool};
    ActorCacheManager cache{false};
    EntityTemplateDb db{nullptr};
    CD3DTextureDeleter deleter;
    std::unique_ptr<testsupport::FlatGround> flat =
        hills ? nullptr : std::make_unique<testsupport::FlatGround>();
    std::unique_ptr<SampleHills> sample = hills ? std::make_unique<SampleHills>() : nullptr;
    CEntityFactory factory{0.01f};
    SceneGraphClass graph{nullptr,  nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          10000.0f, 108140.0f, 15000.0f, 500.0f};
    CNetCommandManager commands;
    SceneNetEntityLink link;
    nettest::EntityDispatch dispatch;
    std::vector<BenchEntity> entities;
    std::vector<std::string> frameSlices;
};

// One run of the frames; false when the work measured was not the work meant.
bool RunBench(bool hills) {
    const char* what = hills ? "on the sample's hills, 4-unit cells" : "on a flat page";
    auto world = std::make_unique<BenchEntityWorld>(hills);
    if (!world->device.created) {
        std::fprintf(stderr, "bench_entities: the null device was not created\n");
        return false;
    }
    world->AddLocalPlayer();
    world->Deliver(BenchEntityWorld::WireSlices(world->AppearanceMessages()));
    int present = 0;
    for (const BenchEntity& e : world->entities) present += world->graph.FindEntity(e.key) != nullptr;
    if (present != kBenchEntities) {
        std::fprintf(stderr, "bench_entities (%s): %d of %d entities appeared\n", what, present,
                     kBenchEntities);
        return false;
    }
    std::vector<D3DXVECTOR3> start;
    for (const BenchEntity& e : world->entities)
        start.push_back(world->graph.FindEntity(e.key)->GetScenePosition());

    double cpu = 0.0;
    for (int frame = 1; frame <= kBenchFrames; ++frame) {
        world->frameSlices = BenchEntityWorld::WireSlices(world->FrameMessages(frame));
        world->clock.Advance(kBenchFrameStep);
        const double before = ThreadCpuSeconds();
        world->Frame();
        cpu += ThreadCpuSeconds() - before;
    }

    // The work measured must be the work meant: everyone still there, the monsters walked, and on the
    // hills they stand on the ground.
    int monsters = 0, walked = 0, grounded = 0;
    for (size_t i = 0; i < world->entities.size(); ++i) {
        SceneGraphEntity* e = world->graph.FindEntity(world->entities[i].key);
        if (!e) {
            std::fprintf(stderr, "bench_entities (%s): an entity went missing\n", what);
            return false;
        }
        if (world->entities[i].key.m_Type != kBenchMonster) continue;
        ++monsters;
        const D3DXVECTOR3 p = e->GetScenePosition();
        const D3DXVECTOR3 d = p - start[i];
        walked += d.x * d.x + d.z * d.z > world->layout.walked * world->layout.walked;
        grounded += std::fabs(p.y - BenchGroundHeight(hills, p.x, p.z)) < 1.0f;
    }
    if (walked * 10 < monsters * 9) {
        std::fprintf(stderr, "bench_entities (%s): only %d of %d monsters walked\n", what, walked, monsters);
        return false;
    }
    if (grounded * 10 < monsters * 9) {
        std::fprintf(stderr, "bench_entities (%s): only %d of %d monsters are on the ground\n", what,
                     grounded, monsters);
        return false;
    }
    const double perFrame = cpu / kBenchFrames;
    std::printf(
        "entities frame (%d entities, messages, states and movement %s, null device): %.3f ms CPU, %.3f "
        "of the 30 ms frame budget\n",
        kBenchEntities, what, perFrame * 1e3, perFrame / kBenchFrameBudget);
    return true;
}

}  // namespace

int main() {
    const bool flat = RunBench(false);
    const bool hills = RunBench(true);
    return flat && hills ? 0 : 1;
}
