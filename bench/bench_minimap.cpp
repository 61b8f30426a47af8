// The minimap's frame with 100 NPC markers, on the null device: the minimap window built through the
// production installation with the sample's layout and pictures, its map manager reading decoded tile
// images from memory; a frame recomposes the canvas (four tiles around the player, masked, uploaded),
// draws the overlay, places the 100 markers and draws the window. The floor copies one tile into a
// 128 x 128 buffer, masks it, uploads it and draws the canvas and 100 marker pictures straight through
// the batcher. Prints the frame's CPU time against the 30 ms budget (at most 0.02) and against the floor.
#include <time.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "BenchClient.h"
#include "entity/CNpcInfoManager.h"
#include "entity/CPlayer.h"
#include "fixtures/NpcFileWriter.h"
#include "render/Halix3DClass.h"
#include "render/HalixSpriteQueue.h"
#include "render/HalixTexture.h"
#include "render/RenderTestSupport.h"
#include "shell/CompositionRoot.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/MinimapImages.h"
#include "support/SampleFiles.h"
#include "support/TempDir.h"
#include "ui/CMouseHandler.h"
#include "ui/CUIControlBase.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIControlDraw.h"
#include "windows/maps/CUIMiniMap.h"

namespace {

// The placement grid in the constructor and the marker grid in Floor both put ten to a row, so 100
// markers make ten full rows.
constexpr int kMarkers = 100;
constexpr int kFrames = 600;
constexpr double kFrameBudget = 0.030;
constexpr double kBudgetShare = 0.02;
// The hero's X is 262144 + 100000 = 362144. The NPC records are centred near 100000 and 70000
// without the first term and are loaded for tile 1, 0, so a change here has to move with them or
// markers drop off the map.
constexpr float kHeroX = 4 * 65536 + 100000, kHeroZ = 70000;

// CPU time of the calling thread only, so waits and work on other threads are not counted.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// TileName(1, 0, 9) gives "minimap_1-0-9.gtx". The constructor files the images under these names
// and Floor looks one up the same way.
std::string TileName(int a, int b, int c) {
    return "minimap_" + std::to_string(a) + "-" + std::to_string(b) + "-" + std::to_string(c) + ".gtx";
}

struct MinimapScene {
    MinimapScene() {
        // Layouts and pictures are written before the texture list is loaded and before the window
        // manager is built.
        testsupport::WriteFrontEndLayouts(dir.Path());
        testsupport::WriteFrontEndTextures(dir.Path());
        textures.LoadTextureList();
        images.images["minimapnoimage.gtx"] = testsupport::TaggedImage(9);
        for (int c = 0; c < 16; ++c) images.images[TileName(1, 0, c)] = testsupport::TaggedImage(c);

        const HalixID2 id(0x30100, 5);
        const D3DXVECTOR3 pos(kHeroX, testsupport::FlatGround::kGround, kHeroZ), rot(0, 0, 0), scale(1, 1, 1);
        // The graph is given the address of a member, and the local player key is the same id the
        // hero was set up with.
        hero.Setup(&id, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(id);
        std::vector<testsupport::PlacementFileRecord> npcs(kMarkers);
        for (int i = 0; i < kMarkers; ++i) {
            npcs[i].type = 0x50000u + static_cast<uint32_t>(i);
            // Ten columns 3000 apart from X 85000 and ten rows from Z 55000, which surround the
            // hero. Marker 37 lands at X 85000 + 7 * 3000 = 106000 and Z 55000 + 3 * 3000 = 64000.
            npcs[i].position[0] = 100000.0f - 15000 + 3000.0f * static_cast<float>(i % 10);
            npcs[i].position[2] = 70000.0f - 15000 + 3000.0f * static_cast<float>(i / 10);
        }
        const std::string file = dir.Path() + "/bench.npc";
        testsupport::WriteSampleFile(file, testsupport::BuildPlacementFile(npcs));
        npcInfo.LoadTile(file, 1, 0);

        InstallInterfaceWiring();
        InstallGameWindowWiring();
        // The creator has to be registered before the manager is constructed, since the window is
        // looked up straight after with no other step to create it. The lambda captures this, so
        // it may not outlive the scene.
        CUIWindowMgr::RegisterWindowClass(
            "CUIMiniMap",
            [this](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
                return new CUIMiniMap(&manager, std::make_unique<testsupport::FakeMinimapImages>(images));
            });
        windows = std::make_unique<CUIWindowMgr>();
        // Null if the window is absent or of another class; main tests for it before the first
        // frame.
        minimap = dynamic_cast<CUIMiniMap*>(windows->FindWindowById(CUIMiniMap::kWindowId));
        marker = UIGetTexture(testsupport::FrontEndTextureIds::kField);
    }
    // The windows go first, while the members they were built on still exist. The creator holding
    // this is dropped next. The hero is then taken out of the graph, because members die in
    // reverse order and hero would be gone before world.
    ~MinimapScene() {
        windows.reset();
        CUIWindowMgr::ClearWindowClasses();
        world.graph.RemoveEntity(&hero);
    }

    // Both Frame and Floor end with this, so the cost of emptying the queue falls on both sides of
    // the comparison.
    void Flush() {
        HalixSpriteQueue* queue = h.system->GetSpriteQueue();
        queue->FlushLayer1();
        queue->FlushLayer2();
        queue->FlushLayer3();
    }

    void Frame() {
        // Asked for ahead of each Update, so that a timed frame carries the cost of composing the
        // canvas and not just of drawing it.
        minimap->GetMapManager()->RecomposeNext();
        minimap->Update(static_cast<float>(1.0 / 30.0));
        minimap->Draw();
        Flush();
    }

    // One tile copied whole, the circle cut, the texture filled; the canvas and the markers drawn.
    void Floor() {
        const testsupport::MinimapPixels& tile = images.images[TileName(1, 0, 9)];
        std::memcpy(canvas.data(), tile.texels.data(), canvas.size() * sizeof(uint32_t));
        // A texel is cleared when it lies more than 64 from (63, 63): the corner (0, 0) gives 3969
        // + 3969 = 7938 and is cleared, while (63, 127) gives exactly 4096 and stays.
        for (int i = 0; i < 128; ++i)
            for (int j = 0; j < 128; ++j)
                if ((i - 63) * (i - 63) + (j - 63) * (j - 63) > 4096)
                    canvas[static_cast<size_t>(i) * 128 + j] = 0;
        HalixTexture* texture = minimap->GetMapManager()->GetCanvasTexture();
        if (texture && texture->LockSurface(0)) {
            const D3DLOCKED_RECT& locked = texture->GetLockedRect();
            // Copied row by row because the locked pitch may exceed the 128 * 4 = 512 bytes of a
            // row.
            for (int y = 0; y < 128; ++y)
                std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, canvas.data() + y * 128,
                            512);
            texture->UnlockSurface(0);
        }
        UI2DBatcher& batcher = GetUI2DBatcher();
        static const RECT kSource{0, 0, 127, 127};
        if (texture)
            batcher.DrawTextureRectColorEx(texture, &kSource, 64, 40, 255, 255, 255, 255, 2, 0.0f, 1.0f);
        for (int i = 0; i < kMarkers; ++i)
            if (marker)
                batcher.DrawTextureColorEx(marker, 64 + i % 10 * 6, 40 + i / 10 * 6, 255, 255, 255, 255, 2,
                                           0.0f, 1.0f);
        Flush();
    }

    // Declaration order matters: the device comes up first, and dir has to precede textures, which
    // takes its path.
    rendertest::Headless3D h{1024, 768};
    testsupport::TempDir dir;
    testsupport::FlatEntityWorld world;
    InputDeviceClass input;
    CMouseHandler mouse{nullptr};
    FontClass font{0};
    CUITextureMgr textures{dir.Path()};
    testsupport::FakeMinimapImages::Store images;
    CNpcInfoManager npcInfo;
    CPlayer hero;
    std::unique_ptr<CUIWindowMgr> windows;
    CUIMiniMap* minimap = nullptr;
    HalixTexture* marker = nullptr;
    std::vector<uint32_t> canvas = std::vector<uint32_t>(128 * 128);
};

}  // namespace

int main() {
    bench::InstallClientStartUp();
    auto scene = std::make_unique<MinimapScene>();
    if (!scene->h.created || !scene->minimap || !scene->minimap->GetMapManager()) {
        std::fprintf(stderr, "bench_minimap: the scene could not be built\n");
        return 1;
    }
    scene->Frame();  // warm-up: the markers' view appears with the first composition
    scene->Frame();
    size_t shown = 0;
    // An entry adds one only if it has a control and that control is visible.
    for (const CUIMiniMap::NpcEntry& npc : scene->minimap->GetNpcEntries())
        shown += npc.control && npc.control->m_Visible;
    // The work measured must be the work meant: every marker placed on the map.
    if (shown != kMarkers) {
        std::fprintf(stderr, "bench_minimap: %zu of %d markers on the map\n", shown, kMarkers);
        return 1;
    }
    double pass = 0.0;
    for (int frame = 0; frame < kFrames; ++frame) {
        const double before = CpuSeconds();
        scene->Frame();
        pass += CpuSeconds() - before;
    }
    // Floor overwrites the minimap's own canvas texture, so it runs after the timed frames.
    double floor = 0.0;
    for (int frame = 0; frame < kFrames; ++frame) {
        const double before = CpuSeconds();
        scene->Floor();
        floor += CpuSeconds() - before;
    }
    const double perFrame = pass / kFrames, floorFrame = floor / kFrames;
    // Both are in seconds: 0.0003 / 0.030 gives 0.01, and the limit of 0.02 allows 0.6 ms.
    const double share = perFrame / kFrameBudget;
    std::printf(
        "minimap frame (canvas recomposed from 4 tiles and masked, overlay, %d NPC markers placed and drawn, "
        "null "
        "device): %.3f ms CPU, %.4f of the 30 ms frame budget (limit %.2f)\n",
        kMarkers, perFrame * 1e3, share, kBudgetShare);
    // The ratio to the floor is only printed; the exit code depends on the budget share alone.
    std::printf(
        "floor (one tile copied, masked, uploaded; canvas and %d pictures drawn): %.3f ms CPU; frame / floor "
        "%.2f\n",
        kMarkers, floorFrame * 1e3, floorFrame > 0.0 ? perFrame / floorFrame : 0.0);
    if (share <= kBudgetShare) return 0;
    std::printf("minimap frame: over its share of the frame budget\n");
    return 1;
}
