#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CVariableManagerClass.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/RenderGLSupport.h"
#include "support/SampleMap.h"
#include "support/TempDir.h"
#include "world/HalixWaterSurface.h"
#include "world/HalixWorldClass.h"
#include "world/TerrainPage.h"
#include "world/TerrainSystemClass.h"

namespace {

constexpr UINT kWorldDrawSide = 96;

// The sample's map loaded around its first page's lake by the world itself, pages built as the loader
// thread builds them.
struct LoadedSampleWorld {
    explicit LoadedSampleWorld(rendertest::Headless3D& gl) {
        CVariableManagerClass::SetInstance(&variables);
        testsupport::WriteSampleMap(dir.Path());
        HalixWorldClass::SetDataFolder(dir.Path());
        HalixWorldClass::Hooks().requestTerrainPage = [this](int32_t x, int32_t z) -> uint32_t {
            TerrainPage* page = HalixWorldClass::BuildTerrainPage(x, z);
            if (!page) return 0;
            TerrainSystemClass::GetInstance()->SetPageInSlot(x + z * 16, page);
            const auto handle = static_cast<uint32_t>(pages.size() + 1);
            pages[handle] = page;
            return handle;
        };
        world = std::make_unique<HalixWorldClass>(gl.system.get(), nullptr);
        terrain = world->GetTerrain();
        world->LoadAreaAt(kOrigin + 1500.0f, 40.0f, kOrigin + 1500.0f, 0);
    }
    ~LoadedSampleWorld() {
        if (terrain)
            for (auto& [handle, page] : pages)
                if (terrain->TakePage(page)) delete page;
        world.reset();
        HalixWorldClass::Hooks() = WorldStreamingHooks();
        HalixWorldClass::SetDataFolder("");
        CVariableManagerClass::SetInstance(nullptr);
    }

    static constexpr float kOrigin = testsupport::SampleMap::kPageSize * testsupport::SampleMap::kFirstPage;
    CVariableManagerClass variables;
    testsupport::TempDir dir;
    std::map<uint32_t, TerrainPage*> pages;
    std::unique_ptr<HalixWorldClass> world;
    TerrainSystemClass* terrain = nullptr;
};

// Drawn by the world's terrain pass as the game frame draws it, seen as the game camera sees it: the grass
// layer, found under the world's texture folder and tinted by each page's colour map, covers the ground.
TEST(WorldDrawGLTest, TheWorldDrawsItsLoadedPagesWithTheirLayers) {
    rendertest::RunWithGL3D(kWorldDrawSide, kWorldDrawSide, [](rendertest::Headless3D& gl, std::string&) {
        LoadedSampleWorld sample(gl);
        ASSERT_NE(sample.terrain, nullptr);
        ASSERT_FALSE(sample.pages.empty());

        HalixD3DDevice* device = gl.system->GetDevice();
        device->Material().Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
        device->SetAmbientColor(255.0f, 255.0f, 255.0f);
        device->SetDirectionalLight(0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
        HalixCamera* camera = gl.system->GetCamera();
        camera->SetProjection(0.9f, static_cast<float>(kWorldDrawSide), static_cast<float>(kWorldDrawSide),
                              10.0f, 12000.0f);
        const float o = LoadedSampleWorld::kOrigin;
        camera->SetLookAt(o + 1500.0f, 250.0f, o + 1000.0f, o + 1500.0f, 60.0f, o + 1800.0f);

        IDirect3DDevice9* d3d = device->GetD3DDevice();
        d3d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        sample.world->RenderTerrain(0.016);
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
        EXPECT_EQ(sample.terrain->ReportPageFailures(), 0);
    });
}

// The frame's world update with the lake near the camera mirrors the scene into the water's reflection
// target, and leaves the camera and the device as the frame had them.
TEST(WorldDrawGLTest, TheUpdateDrawsTheReflectionPassWhenWaterIsNear) {
    rendertest::RunWithGL3D(kWorldDrawSide, kWorldDrawSide, [](rendertest::Headless3D& gl, std::string&) {
        LoadedSampleWorld sample(gl);
        ASSERT_NE(sample.terrain, nullptr);
        HalixCamera* camera = gl.system->GetCamera();
        HalixD3DDevice* device = gl.system->GetDevice();
        camera->SetProjection(0.9f, static_cast<float>(kWorldDrawSide), static_cast<float>(kWorldDrawSide),
                              10.0f, 12000.0f);
        const float o = LoadedSampleWorld::kOrigin;
        // Over the next page, which has no water: no pass, the reflection height stays.
        const float dry = o + testsupport::SampleMap::kPageSize + 16000.0f;
        camera->SetLookAt(dry, 250.0f, dry, dry, 60.0f, dry + 800.0f);
        sample.world->LoadAreaAt(dry, 40.0f, dry, 0);
        EXPECT_FALSE(sample.terrain->IsWaterVisible());
        camera->SetReflectionHeight(-1.0f);
        sample.world->Update(0.016);
        EXPECT_EQ(camera->GetReflectionHeight(), -1.0f);

        // Above the lake, looking across it.
        float level = 0.0f;
        camera->SetLookAt(o + 1500.0f, 250.0f, o + 1000.0f, o + 1500.0f, 60.0f, o + 1800.0f);
        for (int frame = 0; frame < 4 && !sample.terrain->IsWaterVisible(); ++frame)
            sample.world->LoadAreaAt(o + 1500.0f, 40.0f, o + 1500.0f, 0);
        ASSERT_TRUE(sample.terrain->IsWaterVisible());
        ASSERT_TRUE(sample.terrain->GetWaterHeight(o + 1500.0f, o + 1000.0f, &level));
        sample.world->Update(0.016);
        EXPECT_FLOAT_EQ(camera->GetReflectionHeight(), level) << "the pass ended with the water's level";
        EXPECT_FLOAT_EQ(camera->GetEyePosition()->y, 250.0f) << "the mirrored view is given back";
        EXPECT_FALSE(camera->IsClipPlaneEnabled());
        EXPECT_FALSE(device->IsReflectionPass());
        EXPECT_FALSE(sample.terrain->GetWaterSurface()->IsReflecting());
        DWORD scissor = 1;
        device->GetD3DDevice()->GetRenderState(D3DRS_SCISSORTESTENABLE, &scissor);
        EXPECT_EQ(scissor, 0u) << "the pass's scissor ends with it";

        // The part of the target the water reads: the band of rows where the lake's part of the view
        // lies; the rows of the mirrored sky are left out.
        RECT read{};
        ASSERT_TRUE(sample.terrain->GetReflectionReadRect(level, &read));
        const LONG side = HalixWaterSurface::kReflectionSize;
        EXPECT_EQ(read.left, 0);
        EXPECT_EQ(read.right, side);
        EXPECT_GT(read.top, side / 4);
        EXPECT_LT(read.top, read.bottom);
        EXPECT_LT(read.bottom, side * 7 / 8);
        // Water at another level than the mirror's may be read anywhere.
        EXPECT_FALSE(sample.terrain->GetReflectionReadRect(level + 50.0f, &read));

        // The water drawn over a target marked red outside that rectangle looks as it does over one
        // that is green everywhere: it reads nothing the scissored pass left undrawn.
        ASSERT_TRUE(sample.terrain->GetReflectionReadRect(level, &read));
        IDirect3DDevice9* d3d = device->GetD3DDevice();
        auto waterOver = [&](bool markOutside) {
            IDirect3DSurface9* screen = nullptr;
            d3d->GetRenderTarget(0, &screen);
            D3DVIEWPORT9 viewport{};
            d3d->GetViewport(&viewport);
            d3d->SetRenderTarget(0, sample.terrain->GetWaterSurface()->GetReflectionSurface());
            D3DVIEWPORT9 whole{0, 0, static_cast<DWORD>(side), static_cast<DWORD>(side), 0.0f, 1.0f};
            d3d->SetViewport(&whole);
            d3d->Clear(0, nullptr, D3DCLEAR_TARGET, markOutside ? 0xFFFF0000u : 0xFF00FF00u, 1.0f, 0);
            D3DVIEWPORT9 inside{static_cast<DWORD>(read.left),
                                static_cast<DWORD>(read.top),
                                static_cast<DWORD>(read.right - read.left),
                                static_cast<DWORD>(read.bottom - read.top),
                                0.0f,
                                1.0f};
            d3d->SetViewport(&inside);
            d3d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF00FF00u, 1.0f, 0);
            d3d->SetRenderTarget(0, screen);
            d3d->SetViewport(&viewport);
            if (screen) screen->Release();
            d3d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
            d3d->BeginScene();
            sample.terrain->RenderWater(0.0f);
            d3d->EndScene();
            std::vector<uint32_t> argb;
            UINT w = 0, h = 0;
            EXPECT_TRUE(d3d->ReadRenderTarget(argb, w, h));
            return argb;
        };
        const std::vector<uint32_t> green = waterOver(false), marked = waterOver(true);
        size_t water = 0;
        for (uint32_t p : green) water += (p & 0xFFFFFFu) != 0 ? 1 : 0;
        EXPECT_GT(water, green.size() / 10) << "the lake is in view";
        EXPECT_EQ(marked, green);
    });
}

}  // namespace
