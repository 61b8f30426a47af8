// One terrain frame on the offscreen GL device: nine pages around the viewer (three texture layers
// each, from old-style alpha maps), the per-page block streaming update and the layer draw of every
// page. Prints the frame CPU time against the 30 ms budget.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/CVariableManagerClass.h"
#include "fixtures/TerrainPageWriter.h"
#include "fixtures/TextureWriter.h"
#include "render/HalixCamera.h"
#include "render/RenderTestSupport.h"
#include "support/TempDir.h"
#include "world/TerrainPage.h"
#include "world/TerrainSystemClass.h"

namespace {

constexpr double kFrameBudget = 0.030;
constexpr float kBenchCell = 10.0f;
constexpr float kBenchViewerX = 7680.0f, kBenchViewerZ = 7680.0f;

struct TerrainScene {
    std::unique_ptr<rendertest::Headless3D> system;
    std::unique_ptr<testsupport::TempDir> dir;
    std::unique_ptr<TerrainSystemClass> terrain;
    IDirect3DDevice9* d3d = nullptr;
    bool ok = false;
};

void WriteBenchFiles(const testsupport::TempDir& dir) {
    dir.Write("h.raw", testsupport::BuildRawHeightmap([](int x, int z) {
                  return static_cast<uint16_t>(((x * 37) ^ (z * 53)) & 0x3FFF);
              }));
    dir.Write("c.col", testsupport::BuildColorMap(512, 512, 240, 230, 220));
    auto solid = [](uint32_t argb) {
        return fixtures::GtxFromDds(fixtures::DdsArgb(64, 64, std::vector<uint32_t>(64 * 64, argb)));
    };
    dir.Write("tex/a.gtx", solid(0xFF806040u));
    dir.Write("tex/b.gtx", solid(0xFF40A040u));
    dir.Write("tex/c.gtx", solid(0xFF909090u));
    testsupport::TerrainLayerFields base, grass, rock;
    base.texture = "a.tga";
    grass.texture = "b.tga";
    grass.alpha = [](int x, int z) { return static_cast<uint8_t>(((x / 40 + z / 40) % 2) * 200); };
    rock.texture = "c.tga";
    rock.alpha = [](int x, int z) { return static_cast<uint8_t>((x * x + z * z) % 9000 < 3000 ? 255 : 0); };
    dir.Write("p.lay", testsupport::BuildLayerFile(1.0f, {base, grass, rock}));
}

TerrainScene& TheTerrainScene() {
    static TerrainScene scene;
    if (scene.system) return scene;
    setenv("ZERAV_D3D9", "offscreen", 1);
    static CVariableManagerClass variables;
    CVariableManagerClass::SetInstance(&variables);
    scene.system = std::make_unique<rendertest::Headless3D>(320, 240);
    scene.d3d = scene.system->created ? scene.system->D3D() : nullptr;
    if (!scene.d3d || scene.d3d->Kind() != D3D9DeviceKind::GL) return scene;
    scene.dir = std::make_unique<testsupport::TempDir>();
    WriteBenchFiles(*scene.dir);
    scene.terrain = std::make_unique<TerrainSystemClass>(3);
    TerrainSystemClass& t = *scene.terrain;
    t.SetCellSize(kBenchCell);
    t.SetHeightRange(0.0f, 65535.0f * 0.02f);
    t.SetViewRange(40);
    t.SetTextureFolders("", "", scene.dir->Path() + "/tex/");
    for (int pz = 0; pz < 3; ++pz)
        for (int px = 0; px < 3; ++px) {
            TerrainPageDesc desc;
            desc.m_PageX = px;
            desc.m_PageZ = pz;
            desc.m_PageFolder = scene.dir->Path() + "/";
            desc.m_HeightmapFile = "h.raw";
            desc.m_ColorMapFile = "c.col";
            desc.m_LayerFile = "p.lay";
            TerrainPage* page = t.LoadPage(desc);
            if (!page) return scene;
            t.SetPageInSlot(px + pz * 16, page);
        }
    HalixD3DDevice* device = scene.system->system->GetDevice();
    device->Material().Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
    device->SetAmbientColor(160.0f, 160.0f, 160.0f);
    device->SetDirectionalLight(0.3f, -1.0f, 0.2f, 0.8f, 0.8f, 0.8f);
    device->SetFog(1, D3DFOG_LINEAR, 180.0f, 190.0f, 200.0f, 0.3f, 1.0f, 0.0f);
    HalixCamera* camera = scene.system->system->GetCamera();
    camera->SetProjection(0.9f, 320.0f, 240.0f, 10.0f, 12000.0f);
    camera->SetLookAt(kBenchViewerX, 900.0f, kBenchViewerZ - 1500.0f, kBenchViewerX, 200.0f,
                      kBenchViewerZ + 2000.0f);
    scene.ok = true;
    return scene;
}

// The world's area update: every page streams its blocks around the viewer (radius 3 blocks).
void UpdateBenchPages(TerrainScene& scene, bool oneAtATime) {
    const float size = 64.0f * kBenchCell;
    for (int pz = 0; pz < 3; ++pz)
        for (int px = 0; px < 3; ++px)
            if (TerrainPage* page = scene.terrain->GetPage(px, pz))
                page->UpdateNearBlocks(kBenchViewerX - 5120.0f * static_cast<float>(px), 0.0f,
                                       kBenchViewerZ - 5120.0f * static_cast<float>(pz), size, 3, oneAtATime);
}

void BM_TerrainFrame(benchmark::State& state) {
    TerrainScene& scene = TheTerrainScene();
    if (!scene.ok) {
        state.SkipWithError("no offscreen GL device here");
        return;
    }
    UpdateBenchPages(scene, false);
    for (auto _ : state) {
        scene.d3d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        UpdateBenchPages(scene, true);
        scene.terrain->RenderPages(0, 0, 0, 0);
        glFinish();
        scene.d3d->FlushGarbage();
    }
}

BENCHMARK(BM_TerrainFrame)->Unit(benchmark::kMillisecond)->MinTime(2.0);

class TerrainFrameReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.iterations != 0 && !r.error_occurred) m_Cpu = r.GetAdjustedCPUTime() / 1000.0;
        ConsoleReporter::ReportRuns(runs);
    }
    void Print() const {
        if (m_Cpu > 0)
            std::printf(
                "terrain frame (9 pages, 3 layers, block streaming and layer draw): %.3f ms CPU, %.3f of "
                "the 30 ms frame budget\n",
                m_Cpu * 1000.0, m_Cpu / kFrameBudget);
    }

private:
    double m_Cpu = 0;
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    TerrainFrameReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Print();
    benchmark::Shutdown();
    return 0;
}
