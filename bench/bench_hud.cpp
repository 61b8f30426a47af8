// The start-up HUD's update and display pass with 100 entities in view, on the null device: the window
// manager built through the production installation with the sample's layouts and pictures, its
// start-up windows open, 50 players (with guild tags) and 50 monsters around the local player; a frame
// is the manager's update, every entity's names and bars (as their render operations ask), the
// manager's draw and the sprite queue's flushes. The floor queues the same number of world texts and
// sprites straight into the sprite queue and flushes them. Prints the pass's CPU time against the
// 30 ms frame budget (held under 0.05; the figure moves with the machine's load) and against the floor.
#include <time.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchClient.h"
#include "entity/CEntityFactory.h"
#include "entity/CPlayer.h"
#include "entity/EntityKindHooks.h"
#include "entity/EntityKinds.h"
#include "entity/HalixActorClass.h"
#include "entity/SceneGraphEntityHooks.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixSpriteQueue.h"
#include "render/RenderTestSupport.h"
#include "shell/CompositionRoot.h"
#include "support/EntityModelBase.h"
#include "support/FrontEndLayouts.h"
#include "support/TempDir.h"
#include "ui/CMouseHandler.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UIControlDraw.h"
#include "ui/UIFontFace.h"
#include "world/SceneGraphClass.h"

namespace {

constexpr int kHudEntities = 100;
constexpr int kHudFrames = 300;
constexpr int kHudSamples = 5;
constexpr double kHudFrameBudget = 0.030;
// Today 0.012-0.02 (the figure moves with the load).
constexpr double kHudBudgetShare = 0.05;

double HudCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct HudScene : testsupport::EntityModelBase {
    HudScene() : EntityModelBase(16) {
        bench::InstallEntityFactoryLinks();
        AddScript(0x30100, "player");
        AddScript(0x40001, "monster");
        UseScripts();
        SceneGraphClass::SetInstance(&graph);
        InstallSceneGraphEntityHooks(factory, graph);
        testsupport::WriteFrontEndLayouts(dir.Path());
        testsupport::WriteFrontEndTextures(dir.Path());
        textures.LoadTextureList();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = std::make_unique<CUIWindowMgr>();
        windows->SetUIActive(true);
        windows->OpenStartupWindows();
        if (HalixCamera* camera = h.system->GetCamera()) camera->SetLookAt(1000, 600, -500, 1000, 100, 1000);

        EntityCreateInfo me;
        me.m_ID = HalixID2(0x30100, 1);
        me.m_Name = "me";
        me.m_Position = D3DXVECTOR3(1000, 0, 1000);
        local = dynamic_cast<CPlayer*>(graph.AddLocalPlayer(me));
        graph.SetLocalPlayerKey(me.m_ID);
        if (local) local->GetActor()->SetHeadHeight(150.0f);
        for (int i = 0; i < kHudEntities; ++i) {
            EntityCreateInfo r;
            const bool player = i % 2 == 0;
            r.m_ID = HalixID2(player ? 0x30100 : 0x40001, static_cast<uint32_t>(100 + i));
            r.m_Name = (player ? "player " : "monster ") + std::to_string(i);
            r.m_Position = D3DXVECTOR3(600.0f + 80.0f * static_cast<float>(i % 10), 0.0f,
                                       1200.0f + 80.0f * static_cast<float>(i / 10));
            r.m_InitialState = StateID(0x60006);
            graph.AddNetEntity(r, nullptr);
            auto* e = dynamic_cast<NetEntityClass2*>(graph.FindEntity(r.m_ID));
            if (!e) continue;
            e->GetActor()->SetHeadHeight(150.0f);
            if (player) {
                e->SetGuildId(static_cast<uint32_t>(1 + i % 5));
                e->SetGuildName("guild " + std::to_string(i % 5));
            }
            entities.push_back(e);
        }
    }
    ~HudScene() {
        windows.reset();
        CUIWindowMgr::ClearWindowClasses();
        graph.ClearAll();
        SceneGraphClass::Hooks() = SceneGraphHooks{};
        SceneGraphClass::SetInstance(nullptr);
        GetEntityKindHooks() = EntityKindHooks{};
        EntityTemplateDb::SetScriptTable(nullptr);
    }

    void Frame() {
        windows->Update(static_cast<float>(1.0 / 30.0));
        const EntityKindHooks& kinds = GetEntityKindHooks();
        if (local) kinds.drawInfoSprite(local);
        for (NetEntityClass2* e : entities) kinds.drawInfoSprite(e);
        windows->Draw();
        HalixSpriteQueue* queue = h.system->GetSpriteQueue();
        texts = queue->GetWorldTextCount();
        sprites = queue->GetWorldSpriteCount();
        queue->FlushLayer1();
        queue->FlushLayer2();
        queue->FlushLayer3();
    }

    // The same number of world texts and sprites queued directly, then flushed.
    void Floor(ID3DXFont* font, HalixTexture* texture) {
        HalixSpriteQueue* queue = h.system->GetSpriteQueue();
        const D3DXVECTOR3 zero(0, 0, 0), anchor(1000, 0, 1200);
        for (size_t i = 0; i < texts; ++i)
            queue->AddWorldText(font, "player 10", 0xFFFFFFFF, RECT{400, 300, 460, 316}, 400, 300, 0x25, zero,
                                anchor, 0.0f, 1.0f, 2, texture);
        for (size_t i = 0; i < sprites; ++i)
            queue->AddWorldSprite(RECT{0, 0, 64, 8}, 0xFFFFFFFF, 400, 320, texture, zero, anchor, 0.0f, 1.0f);
        queue->FlushLayer1();
        queue->FlushLayer2();
        queue->FlushLayer3();
    }

    rendertest::Headless3D h{1024, 768};
    testsupport::TempDir dir;
    InputDeviceClass input;
    CMouseHandler mouse{nullptr};
    FontClass font{0};
    CUITextureMgr textures{dir.Path()};
    SceneGraphClass graph{nullptr,  nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          10000.0f, 108140.0f, 15000.0f, 500.0f};
    CEntityFactory factory{0.01f};
    std::unique_ptr<CUIWindowMgr> windows;
    CPlayer* local = nullptr;
    std::vector<NetEntityClass2*> entities;
    size_t texts = 0, sprites = 0;
};

}  // namespace

int main() {
    bench::InstallClientStartUp();
    auto scene = std::make_unique<HudScene>();
    if (!scene->h.created || !scene->local || scene->entities.size() != kHudEntities) {
        std::fprintf(stderr, "bench_hud: the scene could not be built\n");
        return 1;
    }
    // Warm-up, a sample's worth: layouts, pictures, glyphs, the batches' buffers, and the null device's
    // draw records (it keeps the first few thousand draws only) all settle before the steady frame is timed.
    for (int frame = 0; frame < kHudFrames / kHudSamples; ++frame) scene->Frame();
    // The best of a few samples: time taken from the thread by a loaded machine weighs little.
    double bestPass = 0.0;
    for (int sample = 0; sample < kHudSamples; ++sample) {
        double pass = 0.0;
        for (int frame = 0; frame < kHudFrames / kHudSamples; ++frame) {
            const double before = HudCpuSeconds();
            scene->Frame();
            pass += HudCpuSeconds() - before;
        }
        if (sample == 0 || pass < bestPass) bestPass = pass;
    }
    // The work measured must be the work meant: every entity named, the players' guilds tagged.
    if (scene->texts < static_cast<size_t>(kHudEntities + kHudEntities / 2)) {
        std::fprintf(stderr, "bench_hud: only %zu world texts queued for %d entities\n", scene->texts,
                     kHudEntities);
        return 1;
    }
    UIFontFace* face = FontClass::GetInstance() ? FontClass::GetInstance()->GetFace(7) : nullptr;
    ID3DXFont* d3dFont = face ? face->GetD3DXFont() : nullptr;
    HalixTexture* texture = UIGetTexture(testsupport::FrontEndTextureIds::kInfoSprite + 8);
    double floor = 0.0;
    for (int frame = 0; frame < kHudFrames; ++frame) {
        const double before = HudCpuSeconds();
        scene->Floor(d3dFont, texture);
        floor += HudCpuSeconds() - before;
    }
    const double perFrame = bestPass / (kHudFrames / kHudSamples), floorFrame = floor / kHudFrames;
    const double share = perFrame / kHudFrameBudget;
    std::printf(
        "HUD pass (%d entities' names and bars, start-up windows, null device): %.3f ms CPU (best of %d "
        "samples), %.4f of the 30 ms frame budget (limit %.2f); %zu texts and %zu sprites a frame\n",
        kHudEntities, perFrame * 1e3, kHudSamples, share, kHudBudgetShare, scene->texts, scene->sprites);
    std::printf(
        "floor (the same texts and sprites queued directly and flushed): %.3f ms CPU; pass / floor %.2f\n",
        floorFrame * 1e3, floorFrame > 0.0 ? perFrame / floorFrame : 0.0);
    if (share <= kHudBudgetShare) return 0;
    std::printf("HUD pass: over its share of the frame budget\n");
    return 1;
}
