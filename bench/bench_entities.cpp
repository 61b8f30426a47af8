// 1,000 server entities (monsters and players) appear from their messages, then every frame each one
// gets a movement message and a few get attack results, framed on a connection and dispatched through
// the real packet manager and catalogue into the scene's entity link, the command manager and the
// states; the frame then delivers due entity messages and updates the scene graph (entity updates
// and movement over a flat page with physics). The 3D system runs on the null device and the model
// layer is the test one that draws nothing. The frame's time includes framing the bytes (the receive
// thread's work in the client). Prints the mean CPU time of a frame against the 30 ms budget.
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
#include "entity/EntityKinds.h"
#include "entity/EntityTemplateDb.h"
#include "entity/NetEntityClass2.h"
#include "entity/SceneGraphEntityHooks.h"
#include "entity/SceneNetEntityLink.h"
#include "fixtures/EntityAppearanceBuilders.h"
#include "fixtures/EntityMovementBuilders.h"
#include "net/CEntityMessageRouter.h"
#include "net/CNetCommandManager.h"
#include "net/EntityDispatch.h"
#include "render/RenderTestSupport.h"
#include "support/FakeActorModel.h"
#include "support/FlatEntityWorld.h"
#include "support/ManualClock.h"
#include "tables/CEntityScriptTable.h"
#include "world/SceneGraphClass.h"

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
// Well inside the flat page (0 .. 51200), away from its edges.
constexpr float kBenchOrigin = 2000.0f;
constexpr float kBenchSpacing = 1500.0f;
constexpr float kBenchCircle = 600.0f;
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

// Where the server has the entity at time t, walking a circle around its home (under half of it in the run).
void BenchCirclePoint(const BenchEntity& e, double t, float* out) {
    const float a = e.phase + static_cast<float>(t) * 0.4f;
    out[0] = e.homeX + std::cos(a) * kBenchCircle;
    out[1] = testsupport::FlatGround::kGround;
    out[2] = e.homeZ + std::sin(a) * kBenchCircle;
}

struct BenchEntityWorld {
    BenchEntityWorld() {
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
        InstallEntityAppearanceHooks();
        link.m_GameFrameCurrent = [] { return true; };
        link.Install();
    }
    ~BenchEntityWorld() {
        graph.ClearAll();
        RemoveEntityAppearanceHooks();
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
        me.m_Position =
            D3DXVECTOR3(kBenchOrigin - 500.0f, testsupport::FlatGround::kGround, kBenchOrigin - 500.0f);
        graph.AddLocalPlayer(me);
        graph.SetLocalPlayerKey(me.m_ID);
    }

    std::vector<std::pair<uint16_t, std::string>> AppearanceMessages() {
        std::vector<std::pair<uint16_t, std::string>> out;
        for (int i = 0; i < kBenchEntities; ++i) {
            BenchEntity e;
            const bool player = i % (kBenchEntities / kBenchPlayers) == 0;
            e.key = HalixID2(player ? kBenchPlayer : kBenchMonster, static_cast<uint32_t>(100 + i));
            e.homeX = kBenchOrigin + static_cast<float>(i % 32) * kBenchSpacing;
            e.homeZ = kBenchOrigin + static_cast<float>(i / 32) * kBenchSpacing;
            e.phase = static_cast<float>(i) * 0.37f;
            entities.push_back(e);
            float at[3];
            BenchCirclePoint(e, 0.0, at);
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
            BenchCirclePoint(e, now, f.position);
            BenchCirclePoint(e, now + 1.0, f.target);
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
    testsupport::FlatGround ground;
    CEntityFactory factory{0.01f};
    SceneGraphClass graph{nullptr,  nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          10000.0f, 108140.0f, 15000.0f, 500.0f};
    CNetCommandManager commands;
    SceneNetEntityLink link;
    nettest::EntityDispatch dispatch;
    std::vector<BenchEntity> entities;
    std::vector<std::string> frameSlices;
};

}  // namespace

int main() {
    auto world = std::make_unique<BenchEntityWorld>();
    if (!world->device.created) {
        std::fprintf(stderr, "bench_entities: the null device was not created\n");
        return 1;
    }
    world->AddLocalPlayer();
    world->Deliver(BenchEntityWorld::WireSlices(world->AppearanceMessages()));
    int present = 0;
    for (const BenchEntity& e : world->entities) present += world->graph.FindEntity(e.key) != nullptr;
    if (present != kBenchEntities) {
        std::fprintf(stderr, "bench_entities: %d of %d entities appeared\n", present, kBenchEntities);
        return 1;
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

    // The work measured must be the work meant: everyone still there, and the monsters walked.
    int monsters = 0, walked = 0;
    for (size_t i = 0; i < world->entities.size(); ++i) {
        SceneGraphEntity* e = world->graph.FindEntity(world->entities[i].key);
        if (!e) {
            std::fprintf(stderr, "bench_entities: an entity went missing\n");
            return 1;
        }
        if (world->entities[i].key.m_Type != kBenchMonster) continue;
        ++monsters;
        const D3DXVECTOR3 d = e->GetScenePosition() - start[i];
        walked += d.x * d.x + d.z * d.z > 100.0f * 100.0f;
    }
    if (walked * 10 < monsters * 9) {
        std::fprintf(stderr, "bench_entities: only %d of %d monsters walked\n", walked, monsters);
        return 1;
    }
    const double perFrame = cpu / kBenchFrames;
    std::printf(
        "entities frame (%d entities, messages, states and movement, null device): %.3f ms CPU, %.3f of "
        "the 30 ms frame budget\n",
        kBenchEntities, perFrame * 1e3, perFrame / kBenchFrameBudget);
    return 0;
}
