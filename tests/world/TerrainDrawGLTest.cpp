/*
 * Renders one terrain page on a GL device in two ways, as a single pass and as several passes from
 * index lists, and expects nearly the same picture from both. DrawScene writes the page's files
 * into a temporary folder, and its Draw loads, builds and renders them. The free functions define
 * each layer's area once, so that alpha maps, presence maps and index lists agree. The last test
 * follows the terrain's index buffer pool and its byte count from creation to destruction.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "core/CVariableManagerClass.h"
#include "core/HalixResourceManager.h"
#include "fixtures/TerrainPageWriter.h"
#include "fixtures/TextureWriter.h"
#include "render/HalixCamera.h"
#include "render/HalixIndexBufferPool.h"
#include "render/RenderGLSupport.h"
#include "support/TempDir.h"
#include "world/TerrainPage.h"
#include "world/TerrainQuadTree.h"
#include "world/TerrainSystemClass.h"

namespace {

using testsupport::TerrainLayerFields;
using testsupport::TerrainPatchListsFields;

constexpr UINT kDrawSide = 96;

// Three layers: red base, green over x < 200, blue over z > 300 and x > 250 (texels = cells).
uint8_t DrawGreenAlpha(int x, int) {
    // The edge at 200 falls inside patch column 12 (texels 192 to 207), so that column is only
    // partly green and the blend has to be right within a patch.
    return x < 200 ? 255 : 0;
}
uint8_t DrawBlueAlpha(int x, int z) {
    return z > 300 && x > 250 ? 255 : 0;
}

std::string DrawSolidGtx(uint32_t argb) {
    return fixtures::GtxFromDds(fixtures::DdsArgb(4, 4, std::vector<uint32_t>(16, argb)));
}

std::string DrawAlphaGtx(uint8_t (*alpha)(int, int)) {
    std::vector<uint32_t> pixels(512 * 512);
    // Alpha goes in the top byte over white, stored row by row: texel x = 3, z = 2 is at index 2 x
    // 512 + 3 = 1027.
    for (int z = 0; z < 512; ++z)
        for (int x = 0; x < 512; ++x)
            pixels[static_cast<size_t>(z * 512 + x)] = uint32_t{alpha(x, z)} << 24 | 0xFFFFFFu;
    return fixtures::GtxFromDds(fixtures::DdsArgb(512, 512, pixels));
}

bool DrawLayerOnPatch(uint8_t (*alpha)(int, int), int col, int row) {
    // A patch is 16 texels on a side, and one covered texel is enough. Column 15, row 18 counts as
    // blue because of the corner at x 251 to 255, z 301 to 303.
    for (int z = 16 * row; z < 16 * row + 16; ++z)
        for (int x = 16 * col; x < 16 * col + 16; ++x)
            if (alpha(x, z)) return true;
    return false;
}

// Whole-patch lists for every layer on the patch, in layer order.
TerrainPatchListsFields DrawWholeLists(int col, int row) {
    TerrainPatchListsFields s;
    size_t slot = 0;
    for (bool on :
         {true, DrawLayerOnPatch(DrawGreenAlpha, col, row), DrawLayerOnPatch(DrawBlueAlpha, col, row)}) {
        if (!on) continue;
        // Slots are filled without gaps, so a slot is not a layer number. Patch (0, 0) has base
        // and green in slots 0 and 1; patch (16, 20), starting at x = 256, z = 320, has base and
        // blue there.
        s.lists[slot].assign(1536, 0);
        ++slot;
    }
    return s;
}

struct DrawScene {
    testsupport::TempDir dir;
    std::vector<TerrainLayerFields> layers;

    explicit DrawScene(float version) {
        dir.Write("h.raw", testsupport::BuildRawHeightmap(
                               [](int x, int z) { return static_cast<uint16_t>(x * 20 + z * 10); }));
        dir.Write("c.col", testsupport::BuildColorMap(512, 512, 255, 230, 255));
        dir.Write("tex/red.gtx", DrawSolidGtx(0xFFE03020u));
        dir.Write("tex/green.gtx", DrawSolidGtx(0xFF20D040u));
        dir.Write("tex/blue.gtx", DrawSolidGtx(0xFF3040E0u));
        dir.Write("layer/green_a.gtx", DrawAlphaGtx(DrawGreenAlpha));
        dir.Write("layer/blue_a.gtx", DrawAlphaGtx(DrawBlueAlpha));
        dir.Write("layer/base_a.gtx", DrawAlphaGtx([](int, int) { return uint8_t{255}; }));
        dir.Write("a.atr",
                  testsupport::BuildTerrainAttrMap([](int x, int) { return static_cast<uint8_t>(x < 10); }));
        TerrainLayerFields base, green, blue;
        // The layer names a .tga while the folder holds a .gtx of the same stem, so a load without
        // failures depends on the extension being swapped.
        base.texture = "red.tga";
        base.alphaFile = "base_a.gtx";
        green.texture = "green.tga";
        green.alpha = DrawGreenAlpha;
        green.alphaFile = "green_a.gtx";
        // Presence is stored inverted: 0 where the layer touches the patch and 1 where it does
        // not. Without the negation the map would contradict the alpha map and the lists.
        green.presence = [](int col, int row) {
            return static_cast<uint8_t>(!DrawLayerOnPatch(DrawGreenAlpha, col, row));
        };
        blue.texture = "blue.tga";
        blue.alpha = DrawBlueAlpha;
        blue.alphaFile = "blue_a.gtx";
        blue.presence = [](int col, int row) {
            return static_cast<uint8_t>(!DrawLayerOnPatch(DrawBlueAlpha, col, row));
        };
        blue.scale = 2.0f;
        blue.rotation = 0.5f;
        layers = {base, green, blue};
        dir.Write("p.lay", testsupport::BuildLayerFile(version, layers, 32, DrawWholeLists));
        // From version 3 on, the lists are also written to one file per block, 8 x 8 = 64 in all;
        // lower versions get the layer file alone.
        if (version >= 3.0f)
            for (int bx = 0; bx < 8; ++bx)
                for (int bz = 0; bz < 8; ++bz)
                    dir.Write("layer/lay" + std::to_string(bx) + "-" + std::to_string(bz) + ".ilc",
                              testsupport::BuildIndexListFile(bx, bz, DrawWholeLists));
    }

    // Loads the page on a thread of its own (as the cache thread does), builds every block near the
    // viewer and draws one frame; the read-back image.
    std::vector<uint32_t> Draw(Halix3DClass& system, bool indexLists, bool* usedIndexLists) {
        // Set before the terrain is made and the page loaded, so that the quad tree is laid out
        // for the wanted draw; the layout is read back below to confirm it.
        CVariableManagerClass::GetInstance()->SetString("TERRAIN_INDEXLIST", indexLists ? "1" : "0");
        std::vector<uint32_t> argb;
        auto terrain = std::make_unique<TerrainSystemClass>(1);
        terrain->SetCellSize(10.0f);
        terrain->SetHeightRange(0.0f, 65535.0f * 0.02f);
        terrain->SetViewRange(40);
        terrain->SetTextureFolders("", "", dir.Path() + "/tex/");
        TerrainPageDesc desc;
        desc.m_PageFolder = dir.Path() + "/";
        desc.m_HeightmapFile = "h.raw";
        desc.m_ColorMapFile = "c.col";
        desc.m_LayerFile = "p.lay";
        desc.m_AttrMapFile = "a.atr";
        TerrainPage* page = nullptr;
        // The lambda writes page by reference, and the join makes that write visible before page
        // is read. A null page ends Draw with an empty image, which the caller's size check
        // catches.
        std::thread loader([&] { page = terrain->LoadPage(desc); });
        loader.join();
        EXPECT_EQ(terrain->ReportPageFailures(), 0);
        if (!page) return argb;
        terrain->SetPageInSlot(0, page);
        EXPECT_TRUE(terrain->TestAttribute(0, 5.0f, 0.0f, 5.0f));
        EXPECT_FALSE(terrain->TestAttribute(0, 500.0f, 0.0f, 5.0f));
        *usedIndexLists = page->GetQuadTree()->UsesIndexListLayout();
        page->UpdateNearBlocks(2560.0f, 0.0f, 2560.0f, 640.0f, 8, false);
        IDirect3DDevice9* d3d = system.GetDevice()->GetD3DDevice();
        d3d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        terrain->RenderPages(0, 0, 0, 0);
        EXPECT_FALSE(page->GetQuadTree()->GetDrawList().empty());
        {
            // The horizon used the widened culling projection, which the draw then put back.
            HalixCamera* camera = system.GetCamera();
            const float fov = camera->GetFov(), nearPlane = camera->GetNearPlane();
            const float vw = camera->GetViewportWidth(), vh = camera->GetViewportHeight();
            // Rebuilds the matrix the horizon should have used, with 0.3 more field of view and a
            // near plane of 300, then sets the camera back. It starts from the camera as the draw
            // left it, so a projection that was not restored would show up as a mismatch.
            camera->SetProjection(fov + 0.3f, vw, vh, 300.0f, camera->GetFarPlane());
            D3DXMATRIX widened;
            D3DXMatrixMultiply(&widened, &camera->GetView(), &camera->GetProjection());
            camera->SetProjection(fov, vw, vh, nearPlane, camera->GetFarPlane());
            const D3DXMATRIX& used = page->GetQuadTree()->GetOcclusionViewProjection();
            for (int i = 0; i < 16; ++i) EXPECT_NEAR((&used._11)[i], (&widened._11)[i], 1e-5f) << i;
        }
        UINT w = 0, h = 0;
        EXPECT_TRUE(d3d->ReadRenderTarget(argb, w, h));
        EXPECT_EQ(terrain->ReportPageFailures(), 0);
        return argb;
    }
};

int DrawChannelGap(uint32_t a, uint32_t b) {
    int most = 0;
    // Takes the largest difference in red, green or blue and leaves alpha out: E03020 against
    // E43822 differs by 4, 8 and 2, which gives 8.
    for (int shift : {16, 8, 0})
        most = std::max(
            most, std::abs(static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF)));
    return most;
}

// Both draws of the same page on llvmpipe: the single pass the GL device uses, and the multi-pass
// index-list draw forced by the console variable, for layer files of each version.
TEST(TerrainDrawGLTest, SinglePassAndIndexListDrawsAgree) {
    for (float version : {1.0f, 2.0f, 3.0f}) {
        SCOPED_TRACE(version);
        rendertest::RunWithGL3D(kDrawSide, kDrawSide, [version](rendertest::Headless3D& gl, std::string&) {
            CVariableManagerClass variables;
            CVariableManagerClass::SetInstance(&variables);
            Halix3DClass& system = *gl.system;
            HalixD3DDevice* device = system.GetDevice();
            // Full ambient, no sun: the lighting term is 1.
            device->Material().Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
            device->SetAmbientColor(255.0f, 255.0f, 255.0f);
            device->SetDirectionalLight(0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
            device->SetFog(1, D3DFOG_LINEAR, 200.0f, 180.0f, 160.0f, 0.0f, 1.0f, 0.0f);
            HalixCamera* camera = system.GetCamera();
            camera->SetProjection(0.9f, static_cast<float>(kDrawSide), static_cast<float>(kDrawSide), 10.0f,
                                  12000.0f);
            camera->SetLookAt(2560.0f, 1400.0f, -300.0f, 2560.0f, 0.0f, 3000.0f);
            // The GL device has shader model 2 and no adapter rule: the single pass is its draw.
            bool usedA = true, usedB = false;
            DrawScene scene(version);
            std::vector<uint32_t> single = scene.Draw(system, false, &usedA);
            std::vector<uint32_t> lists = scene.Draw(system, true, &usedB);
            EXPECT_FALSE(usedA);
            EXPECT_TRUE(usedB);
            ASSERT_EQ(single.size(), size_t{kDrawSide} * kDrawSide);
            ASSERT_EQ(lists.size(), single.size());
            int differ = 0, drawn = 0, greenish = 0, bluish = 0, reddish = 0;
            for (size_t i = 0; i < single.size(); ++i) {
                if (DrawChannelGap(single[i], lists[i]) > 10) ++differ;
                const uint32_t p = single[i];
                const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
                // The target was cleared to opaque black, so alpha is masked off and any remaining
                // colour means that terrain was drawn.
                if ((p & 0xFFFFFF) != 0) ++drawn;
                // Each comparison adds 0 or 1. The margin keeps greys and even mixtures out; the
                // plain green texture, 20D040, has 208 against 32 and 64.
                greenish += g > r + 20 && g > b + 20;
                bluish += b > r + 20 && b > g + 20;
                reddish += r > g + 30 && r > b + 30;
            }
            // Of 96 x 96 = 9216 pixels, more than 4608 must be terrain and fewer than 92 may
            // differ. The colour counts show that each layer is visible, so two images that agree
            // on a missing layer still fail.
            EXPECT_GT(drawn, static_cast<int>(single.size()) / 2);
            EXPECT_GT(greenish, 50);
            EXPECT_GT(bluish, 50);
            EXPECT_GT(reddish, 50);
            // Rounding between passes only: a thin scatter at most.
            EXPECT_LT(differ, static_cast<int>(single.size()) / 100) << differ << " pixels differ";
            CVariableManagerClass::SetInstance(nullptr);
        });
    }
}

// The terrain's index-buffer pool comes with its render resources and goes with the terrain, its
// bytes counted against the geometry budget meanwhile.
TEST(TerrainDrawGLTest, TheTerrainMakesItsIndexBufferPoolWithItsRenderResources) {
    rendertest::RunWithGL3D(64, 64, [](rendertest::Headless3D&, std::string&) {
        const int64_t before = StaticIndexBufferBytes.load();
        int64_t during = 0;
        {
            TerrainSystemClass terrain(1);
            EXPECT_EQ(terrain.GetIndexPool(), nullptr);
            ASSERT_TRUE(terrain.EnsureRenderResources());
            HalixIndexBufferPool* pool = terrain.GetIndexPool();
            ASSERT_NE(pool, nullptr);
            EXPECT_EQ(pool->GetCount(), HalixIndexBufferPool::kBufferCount);
            EXPECT_EQ(pool->GetCapacity(), TerrainSystemClass::kIndexPoolCapacity);
            during = StaticIndexBufferBytes.load() - before;
            // The factor 2 is the bytes per 16-bit index. The product starts as int64_t, so it is
            // not computed in a narrower type that could overflow.
            EXPECT_GE(during, int64_t{HalixIndexBufferPool::kBufferCount} *
                                  TerrainSystemClass::kIndexPoolCapacity * 2);
            ASSERT_TRUE(terrain.EnsureRenderResources());
            EXPECT_EQ(terrain.GetIndexPool(), pool) << "made once";
        }
        // The inner scope has destroyed the terrain by now, so the global count must be back at
        // its starting value.
        EXPECT_EQ(StaticIndexBufferBytes.load(), before);
    });
}

}  // namespace
