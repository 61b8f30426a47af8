// 1,000 server entities (monsters and players) appear from their messages, then every frame each one
// gets a movement message and a few get attack results, framed on a connection and dispatched through
// the real packet manager and catalogue into the client as the program sets it up (the game client
// manager and its composition root, on the null device) in the sample's program folder, whose creatures
// and look they are, with their models; the frame then delivers due entity messages and updates the
// scene graph (entity and model updates, movement with physics), as the game frame does. The frame's
// time includes framing the bytes (the receive thread's work in the client). Two runs: on a flat page of
// 100-unit cells, and on the sample's own map, whose hills every step walks over. The frames run in a few
// samples after a warm-up one; the best sample's mean CPU time of a frame (the thread's own time, so a
// loaded machine weighs little) is held against a quarter of the 30 ms budget, and the program fails when
// either run is over it. Every sample's figure is printed, so a spread shows.
// `--quick` runs fewer frames against the same limit (the test run's check).
#include <time.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "entity/EntityKinds.h"
#include "entity/NetEntityClass2.h"
#include "fixtures/EntityAppearanceBuilders.h"
#include "fixtures/EntityMovementBuilders.h"
#include "net/CEntityMessageRouter.h"
#include "support/HeadlessClient.h"
#include "support/SampleMap.h"
#include "support/SampleModels.h"
#include "support/SampleWorld.h"
#include "support/SyntheticTerrain.h"
#include "support/TempDir.h"
#include "support/WorldScript.h"
#include "world/HalixClientShadowClass.h"
#include "world/HalixWorldClass.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainPage.h"
#include "world/TerrainSystemClass.h"

namespace {

constexpr int kBenchEntities = 1000;
constexpr int kBenchPlayers = 250;  // the rest are monsters
// Many short samples: a neighbour's load slows whole stretches of a run (by half and more, on a shared
// machine), and the best of many short ones still finds a quiet stretch.
constexpr int kBenchSamples = 12;
constexpr int kBenchFramesPerSample = 25;
constexpr int kQuickFramesPerSample = 8;
// The frame's share of the budget it must stay under.
constexpr double kBenchBudgetShare = 0.25;
double g_BudgetShareLimit = kBenchBudgetShare;
constexpr int kBenchAttacksPerFrame = 20;
constexpr double kBenchFrameStep = 1.0 / 30.0;
constexpr double kBenchFrameBudget = 0.030;
// The sample's own creatures and look, with their models.
constexpr uint32_t kBenchMonster = testsupport::SampleCreatures::kWanderingBoar.typeWord;
constexpr uint32_t kBenchPlayer = testsupport::WorldScript::kPlayerType;
constexpr uint32_t kBenchLocalPlayer = testsupport::WorldScript::kPlayerType;
constexpr double kBenchLoadSeconds = 30.0;
constexpr int kBenchColumns = 32;
constexpr float kFlatGround = 50.0f;
// Where the entities walk: their grid (32 columns) and circles, and how far a monster must have got. The
// grid lies around the local player, inside the range a server sends entities in.
struct BenchLayout {
    float originX, originZ, spacing, circle, walked;
};
// Well inside one flat page of 100-unit cells (0 .. 51200).
constexpr BenchLayout kFlatLayout{20000.0f, 20000.0f, 300.0f, 150.0f, 40.0f};
// On the sample's hills, inside its square of pages.
constexpr float kSampleStart =
    testsupport::SampleMap::kPageSize * testsupport::SampleMap::kFirstPage + 12000.0f;
constexpr BenchLayout kSampleLayout{kSampleStart, kSampleStart, 300.0f, 150.0f, 40.0f};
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

float BenchGroundHeight(bool hills, float x, float z) {
    return hills ? testsupport::SampleGroundHeight(x, z) : kFlatGround;
}

// Where the server has the entity at time t, walking a circle around its home (under half of it in the run).
void BenchCirclePoint(const BenchLayout& layout, bool hills, const BenchEntity& e, double t, float* out) {
    const float a = e.phase + static_cast<float>(t) * 0.4f;
    out[0] = e.homeX + std::cos(a) * layout.circle;
    out[2] = e.homeZ + std::sin(a) * layout.circle;
    out[1] = BenchGroundHeight(hills, out[0], out[2]);
}

// The client as the program sets it up in the sample's written program folder (its tables, models and
// map), over the sample's hills (the pages built at once by the loader's own page builder instead of
// on its thread) or over one flat page.
struct BenchEntityWorld {
    explicit BenchEntityWorld(bool onHills)
        : hills(onHills), layout(onHills ? kSampleLayout : kFlatLayout), client(SampleFolder(dir)) {
        client.System().SetStep(kBenchFrameStep);
        terrain = HalixWorldClass::GetInstance() ? HalixWorldClass::GetInstance()->GetTerrain() : nullptr;
        if (!terrain) return;
        if (hills) {
            using testsupport::SampleMap;
            for (int pz = SampleMap::kFirstPage; pz < SampleMap::kFirstPage + SampleMap::kPagesPerSide; ++pz)
                for (int px = SampleMap::kFirstPage; px < SampleMap::kFirstPage + SampleMap::kPagesPerSide;
                     ++px)
                    AddPage(px, pz, HalixWorldClass::BuildTerrainPage(px, pz));
        } else {
            terrain->SetCellSize(100.0f);
            terrain->SetViewRange(16);
            terrain->SetPageCounts(16, 16);
            AddPage(0, 0, new TerrainPage(0, 0, 100.0f, testsupport::SyntheticPageHeights([](int, int) {
                                              return kFlatGround;
                                          })));
        }
    }
    ~BenchEntityWorld() {
        if (SceneGraphClass* graph = SceneGraphClass::GetInstance()) graph->ClearAll();
        for (TerrainPage* page : pages)
            if (terrain->TakePage(page)) delete page;
    }

    static std::string SampleFolder(const testsupport::TempDir& dir) {
        testsupport::WriteSampleData(dir.Path());
        return dir.Path();
    }
    void AddPage(int x, int z, TerrainPage* page) {
        if (!page) return;
        terrain->SetPageInSlot(x + z * 16, page);
        pages.push_back(page);
    }
    SceneGraphClass* Graph() const { return SceneGraphClass::GetInstance(); }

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
        for (const std::string& slice : slices) client.Deliver(slice);
    }

    bool AddLocalPlayer() {
        const float span = layout.spacing * (kBenchColumns - 1);
        MapLoginCharacter me = testsupport::HeadlessClient::Character(
            kBenchLocalPlayer, 1, "me", layout.originX + span * 0.5f, layout.originZ + span * 0.5f);
        me.position[1] = BenchGroundHeight(hills, me.position[0], me.position[2]);
        return client.CreateLocalPlayer(me);
    }
    std::vector<std::pair<uint16_t, std::string>> AppearanceMessages() {
        std::vector<std::pair<uint16_t, std::string>> out;
        for (int i = 0; i < kBenchEntities; ++i) {
            BenchEntity e;
            const bool player = i % (kBenchEntities / kBenchPlayers) == 0;
            e.key = HalixID2(player ? kBenchPlayer : kBenchMonster, static_cast<uint32_t>(100 + i));
            e.homeX = layout.originX + static_cast<float>(i % kBenchColumns) * layout.spacing;
            e.homeZ = layout.originZ + static_cast<float>(i / kBenchColumns) * layout.spacing;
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

    // The game frame's per-frame entity work: the received messages, the entities' due messages, the
    // shadow casters' marks, the frustum test and the scene graph's update.
    void Frame() {
        Deliver(frameSlices);
        if (CEntityMessageRouter* router = CEntityMessageRouter::GetInstance()) router->DeliverDueMessages();
        // The world's step that marks which casters draw a ground shadow this frame.
        if (HalixWorldClass* world = HalixWorldClass::GetInstance()) world->UpdateShadowCasters();
        if (SceneGraphClass* graph = Graph()) {
            graph->FrustumTest();
            graph->Update();
        }
    }
    // The display pass (not measured here) draws and forgets the frame's shadow patches.
    void Display() {
        if (HalixClientShadowClass* shadows = HalixClientShadowClass::GetInstance()) shadows->Render({});
    }

    const bool hills;
    const BenchLayout layout;
    testsupport::TempDir dir;
    testsupport::HeadlessClient client;
    TerrainSystemClass* terrain = nullptr;
    std::vector<TerrainPage*> pages;
    std::vector<BenchEntity> entities;
    std::vector<std::string> frameSlices;
};

// One run of the frames; false when the work measured was not the work meant.
bool RunBench(bool hills, int framesPerSample) {
    const char* what = hills ? "on the sample's hills" : "on a flat page";
    auto world = std::make_unique<BenchEntityWorld>(hills);
    if (!world->terrain || !world->Graph() || world->pages.empty()) {
        std::fprintf(stderr, "bench_entities (%s): the client has no world to walk on\n", what);
        return false;
    }
    if (!world->client.EnterGameFrame()) {
        std::fprintf(stderr, "bench_entities (%s): the game frame was not made current\n", what);
        return false;
    }
    if (!world->AddLocalPlayer()) {
        std::fprintf(stderr, "bench_entities (%s): the local player was not made\n", what);
        return false;
    }
    world->Deliver(BenchEntityWorld::WireSlices(world->AppearanceMessages()));
    int present = 0;
    for (const BenchEntity& e : world->entities) present += world->Graph()->FindEntity(e.key) != nullptr;
    if (present != kBenchEntities) {
        std::fprintf(stderr, "bench_entities (%s): %d of %d entities appeared\n", what, present,
                     kBenchEntities);
        return false;
    }
    // The actor cache's threads load the models, as they do in the client: the run starts once every
    // entity stands with its model.
    const auto wallStart = std::chrono::steady_clock::now();
    int ready = 0;
    for (;;) {
        ready = 0;
        for (const BenchEntity& e : world->entities)
            if (auto* n = dynamic_cast<NetEntityClass2*>(world->Graph()->FindEntity(e.key)))
                ready += n->IsActorReady();
        if (ready == kBenchEntities ||
            std::chrono::steady_clock::now() - wallStart > std::chrono::duration<double>(kBenchLoadSeconds))
            break;
        world->frameSlices.clear();
        world->Frame();
        world->Display();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    if (ready != kBenchEntities) {
        std::fprintf(stderr, "bench_entities (%s): %d of %d models loaded\n", what, ready, kBenchEntities);
        return false;
    }
    std::vector<D3DXVECTOR3> start;
    for (const BenchEntity& e : world->entities)
        start.push_back(world->Graph()->FindEntity(e.key)->GetScenePosition());

    double best = 0.0;
    int frame = 0;
    std::string samples;
    // Sample -1 warms up (the patches' and lists' buffers, the caches) and is not counted.
    for (int sample = -1; sample < kBenchSamples; ++sample) {
        double cpu = 0.0;
        for (int n = 0; n < framesPerSample; ++n) {
            world->frameSlices = BenchEntityWorld::WireSlices(world->FrameMessages(++frame));
            world->client.Clock().Advance(kBenchFrameStep);
            const double before = ThreadCpuSeconds();
            world->Frame();
            cpu += ThreadCpuSeconds() - before;
            world->Display();
        }
        const double perFrame = cpu / framesPerSample;
        if (sample < 0) continue;
        char text[32];
        std::snprintf(text, sizeof text, " %.2f", perFrame * 1e3);
        samples += text;
        if (sample == 0 || perFrame < best) best = perFrame;
    }

    // The work measured must be the work meant: everyone still there, the monsters walked, and on the
    // hills they stand on the ground.
    int monsters = 0, walked = 0, grounded = 0;
    for (size_t i = 0; i < world->entities.size(); ++i) {
        SceneGraphEntity* e = world->Graph()->FindEntity(world->entities[i].key);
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
    const double share = best / kBenchFrameBudget;
    std::printf(
        "entities frame (%d entities, messages, states and movement %s, null device): %.3f ms CPU (best of "
        "%d "
        "samples of %d frames), %.3f of the 30 ms frame budget (limit %.2f); samples (ms):%s\n",
        kBenchEntities, what, best * 1e3, kBenchSamples, framesPerSample, share, g_BudgetShareLimit,
        samples.c_str());
    if (share > g_BudgetShareLimit) {
        std::printf("entities frame %s: over its share of the frame budget\n", what);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    // The test tree's instrumented build passes its own limit: `--quick --limit <share>`.
    if (argc > 3 && std::strcmp(argv[2], "--limit") == 0) {
        const double limit = std::strtod(argv[3], nullptr);
        if (limit > 0.0) g_BudgetShareLimit = limit;
    }
    const int frames = quick ? kQuickFramesPerSample : kBenchFramesPerSample;
    const bool flat = RunBench(false, frames);
    const bool hills = RunBench(true, frames);
    std::fflush(stdout);
    return flat && hills ? 0 : 1;
}
