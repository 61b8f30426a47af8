#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CVariableManagerClass.h"
#include "render/HalixCamera.h"
#include "render/RenderGLSupport.h"
#include "support/SampleMap.h"
#include "support/TempDir.h"
#include "world/HalixWorldClass.h"
#include "world/TerrainPage.h"
#include "world/TerrainSystemClass.h"

namespace {

constexpr UINT kWorldDrawSide = 96;

// The sample's map loaded around a point by the world itself, then drawn by the world's terrain
// pass as the game frame draws it, seen as the game camera sees it: the grass layer, found under the
// world's texture folder and tinted by each page's colour map, covers the ground.
TEST(WorldDrawGLTest, TheWorldDrawsItsLoadedPagesWithTheirLayers) {
    rendertest::RunWithGL3D(kWorldDrawSide, kWorldDrawSide, [](rendertest::Headless3D& gl, std::string&) {
        CVariableManagerClass variables;
        CVariableManagerClass::SetInstance(&variables);
        testsupport::TempDir dir;
        testsupport::WriteSampleMap(dir.Path());
        HalixWorldClass::SetDataFolder(dir.Path());
        std::map<uint32_t, TerrainPage*> pages;
        WorldStreamingHooks& hooks = HalixWorldClass::Hooks();
        hooks.requestTerrainPage = [&pages](int32_t x, int32_t z) -> uint32_t {
            TerrainPage* page = HalixWorldClass::BuildTerrainPage(x, z);
            if (!page) return 0;
            TerrainSystemClass::GetInstance()->SetPageInSlot(x + z * 16, page);
            const auto handle = static_cast<uint32_t>(pages.size() + 1);
            pages[handle] = page;
            return handle;
        };
        auto world = std::make_unique<HalixWorldClass>(gl.system.get(), nullptr);
        TerrainSystemClass* terrain = world->GetTerrain();
        ASSERT_NE(terrain, nullptr);

        HalixD3DDevice* device = gl.system->GetDevice();
        device->Material().Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
        device->SetAmbientColor(255.0f, 255.0f, 255.0f);
        device->SetDirectionalLight(0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        HalixCamera* camera = gl.system->GetCamera();
        camera->SetProjection(0.9f, static_cast<float>(kWorldDrawSide), static_cast<float>(kWorldDrawSide),
                              10.0f, 12000.0f);
        // 1500 units into the sample's first page, beside its lake.
        const float o = testsupport::SampleMap::kPageSize * testsupport::SampleMap::kFirstPage;
        world->LoadAreaAt(o + 1500.0f, 40.0f, o + 1500.0f, 0);
        ASSERT_FALSE(pages.empty());
        camera->SetLookAt(o + 1500.0f, 250.0f, o + 1000.0f, o + 1500.0f, 60.0f, o + 1800.0f);

        IDirect3DDevice9* d3d = device->GetD3DDevice();
        d3d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        world->RenderTerrain(0.016);
        std::vector<uint32_t> argb;
        UINT w = 0, h = 0;
        ASSERT_TRUE(d3d->ReadRenderTarget(argb, w, h));
        size_t green = 0;
        for (uint32_t p : argb) {
            const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
            green += g > r + 20 && g > b + 20 ? 1 : 0;
        }
        // The ground fills the view below the horizon; the sky above it is the clear colour.
        EXPECT_GT(green, argb.size() / 5);
        EXPECT_EQ(terrain->ReportPageFailures(), 0);

        for (auto& [handle, page] : pages)
            if (terrain->TakePage(page)) delete page;
        world.reset();
        HalixWorldClass::Hooks() = WorldStreamingHooks();
        HalixWorldClass::SetDataFolder("");
        CVariableManagerClass::SetInstance(nullptr);
    });
}

}  // namespace
