#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "core/CVariableManagerClass.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3DXObjects.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/RenderGLSupport.h"
#include "render/RenderTestSupport.h"
#include "support/ManualClock.h"
#include "support/SampleMap.h"
#include "support/SyntheticTerrain.h"
#include "support/TempDir.h"
#include "world/HalixWaterSurface.h"
#include "world/HalixWorldClass.h"
#include "world/TerrainPage.h"
#include "world/TerrainQuadTree.h"
#include "world/TerrainSystemClass.h"
#include "world/WaterSurfaceMesh.h"

namespace {

constexpr float kShoreCell = 10.0f;

struct ShoreFixture : ::testing::Test {
    void Build(const std::function<float(int, int)>& h, float level = 0.0f) {
        page = std::make_unique<TerrainPage>(0, 0, kShoreCell, testsupport::SyntheticPageHeights(h));
        page->SetWaterMesh(std::make_unique<TerrainWaterMesh>(page.get(), 7, 7, level, "", "", 0x80112233u));
        // The page streams its water blocks before its terrain blocks: the trace reads their dry flags.
        TerrainWaterMesh* water = page->GetWaterMesh();
        for (int col = 0; col < 8; ++col)
            for (int row = 0; row < 8; ++row) water->BuildBlock(water->GetBlock(col, row));
        tree = std::make_unique<TerrainQuadTree>(page.get(), pool);
    }
    testsupport::ManualClock clock;
    std::shared_ptr<TerrainQuadNodePool> pool = std::make_shared<TerrainQuadNodePool>(200);
    std::unique_ptr<TerrainPage> page;
    std::unique_ptr<TerrainQuadTree> tree;
};

TEST_F(ShoreFixture, AStraightBeachBecomesOneChainWithItsLengthAlongIt) {
    // The ground rises with x and crosses the water halfway between samples 40 and 41 (x = 405).
    Build([](int i, int) { return static_cast<float>(i) - 40.5f; });
    tree->BuildBlock(tree->GetBlock(0, 0));
    const auto& points = tree->GetShorePoints();
    ASSERT_EQ(points.size(), 65u);  // the block's 64 rows of cells, end to end
    EXPECT_EQ(tree->GetShoreIndices().size(), 64u * 6u);
    ASSERT_EQ(tree->GetShoreVertices().size(), 130u);
    const ShorePoint& first = points.at(TerrainQuadTree::ShorePointKey(405.0f, 0.0f));
    EXPECT_EQ(first.segmentCount, 1);
    // Moved 80 inland (towards higher x); the normal points out over the water.
    EXPECT_FLOAT_EQ(first.x, 485.0f);
    EXPECT_FLOAT_EQ(first.nx, -1.0f);
    const TerrainShoreVertex& inner = tree->GetShoreVertices()[static_cast<size_t>(first.vertexIndex)];
    const TerrainShoreVertex& outer = tree->GetShoreVertices()[static_cast<size_t>(first.vertexIndex) + 1];
    EXPECT_FLOAT_EQ(inner.v, 0.0f);
    EXPECT_FLOAT_EQ(outer.v, 1.2f);
    EXPECT_FLOAT_EQ(outer.x, 485.0f - 700.0f);
    const ShorePoint& last = points.at(TerrainQuadTree::ShorePointKey(405.0f, 640.0f));
    EXPECT_FLOAT_EQ(tree->GetShoreVertices()[static_cast<size_t>(last.vertexIndex)].u, 64.0f);
    EXPECT_FLOAT_EQ(std::fabs(tree->GetShoreVertices()[static_cast<size_t>(last.vertexIndex)].u -
                              tree->GetShoreVertices()[static_cast<size_t>(first.vertexIndex)].u),
                    64.0f);
}

TEST_F(ShoreFixture, SaddlesAddNothingAndIslandsAreClosedLoops) {
    // A checkerboard of one cell: every cell is a saddle (four crossings).
    Build([](int i, int j) { return ((i + j) % 2) ? 1.0f : -1.0f; });
    tree->BuildBlock(tree->GetBlock(0, 0));
    EXPECT_TRUE(tree->GetShorePoints().empty());

    // A square island of samples 20..30 inside the first block: one closed loop, all u = 0.
    Build([](int i, int j) { return i >= 20 && i <= 30 && j >= 20 && j <= 30 ? 5.0f : -5.0f; });
    TerrainQuadNode* block = tree->GetBlock(0, 0);
    tree->BuildBlock(block);
    ASSERT_FALSE(tree->GetShorePoints().empty());
    for (const auto& [key, point] : tree->GetShorePoints()) {
        EXPECT_EQ(point.segmentCount, 2);
        EXPECT_FLOAT_EQ(tree->GetShoreVertices()[static_cast<size_t>(point.vertexIndex)].u, 0.0f);
    }
}

TEST_F(ShoreFixture, ADryPatchIsNotTracedEvenWhenItsFarEdgeIsWet) {
    // The shore runs through the last cells of patch row 0 (samples 15 and 16). The patch is wet only
    // when its own samples (0..15) reach below the water.
    struct Case {
        bool nearSideWet;
        bool traced;
    };
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        Build([c](int, int j) { return (j >= 16) == c.nearSideWet ? 1.0f : -1.0f; });
        tree->BuildBlock(tree->GetBlock(0, 0));
        EXPECT_EQ(page->GetWaterMesh()->IsPatchDry(0, 0), !c.nearSideWet);
        EXPECT_EQ(!tree->GetShorePoints().empty(), c.traced) << c.nearSideWet;
    }
}

TEST_F(ShoreFixture, AGroundAtTheLevelNeverDividesByZero) {
    // Corners exactly on the level count as crossings on both their edges.
    Build([](int i, int) { return i < 10 ? 0.0f : 3.0f; });
    tree->BuildBlock(tree->GetBlock(0, 0));
    for (const TerrainShoreVertex& v : tree->GetShoreVertices()) {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.z) && std::isfinite(v.u));
    }
}

TEST(ShoreFadeTest, RisingWavesHalveFallingOnesFadeInSteps) {
    EXPECT_FLOAT_EQ(TerrainQuadTree::ShoreFade(0.7f, 1.0f), 0.85f);
    EXPECT_FLOAT_EQ(TerrainQuadTree::ShoreFade(-0.1f, -1.0f), 0.9f * 0.27f);
    EXPECT_FLOAT_EQ(TerrainQuadTree::ShoreFade(0.0f, -1.0f), 0.5f);
    EXPECT_FLOAT_EQ(TerrainQuadTree::ShoreFade(-0.5f, -1.0f), 0.5f * 0.05f);
}

TEST(ShoreBuffersTest, ARebuiltBlockGivesBackItsOldStrip) {
    rendertest::Headless3D headless;
    ASSERT_TRUE(headless.created);
    testsupport::ManualClock clock;
    auto pool = std::make_shared<TerrainQuadNodePool>(200);
    TerrainPage page(0, 0, kShoreCell,
                     testsupport::SyntheticPageHeights([](int i, int) { return i - 40.5f; }));
    page.SetWaterMesh(std::make_unique<TerrainWaterMesh>(&page, 7, 7, 0.0f, "", "", 0x80112233u));
    page.GetWaterMesh()->BuildBlock(page.GetWaterMesh()->GetBlock(0, 0));
    TerrainQuadTree tree(&page, pool);
    TerrainQuadNode* block = tree.GetBlock(0, 0);
    tree.BuildBlock(block);
    ASSERT_NE(block->m_pShoreVertices, nullptr);
    EXPECT_EQ(block->m_ShoreIndexCount, 64 * 6);
    IDirect3DVertexBuffer9* before = block->m_pShoreVertices;
    before->AddRef();
    // Far and near again: the patches go back to the pool, the block is built anew.
    for (TerrainQuadNode*& child : block->m_Children) {
        pool->Release(child);
        child = nullptr;
    }
    tree.BuildBlock(block);
    // Only this test's reference is left on the old strip.
    EXPECT_EQ(before->Release(), 0u);
    EXPECT_NE(block->m_pShoreVertices, nullptr);
}

// The sample map's world, its pages built on this thread, the camera over the lake's shore.
struct SampleLake {
    explicit SampleLake(rendertest::Headless3D& gl) : gl(gl) {
        CVariableManagerClass::SetInstance(&variables);
        testsupport::WriteSampleMap(dir.Path());
        HalixWorldClass::SetDataFolder(dir.Path());
        HalixWorldClass::Hooks().requestTerrainPage = [this](int32_t x, int32_t z) -> uint32_t {
            TerrainPage* page = HalixWorldClass::BuildTerrainPage(x, z);
            if (!page) return 0;
            TerrainSystemClass::GetInstance()->SetPageInSlot(x + z * 16, page);
            pages.push_back(page);
            return static_cast<uint32_t>(pages.size());
        };
        world = std::make_unique<HalixWorldClass>(gl.system.get(), nullptr);
        terrain = world->GetTerrain();
        camera = gl.system->GetCamera();
        camera->SetProjection(0.9f, 96.0f, 96.0f, 10.0f, 12000.0f);
        world->LoadAreaAt(o + 1500.0f, 40.0f, o + 1500.0f, 0);
        for (TerrainPage* page : pages)
            if (page->GetPageX() == testsupport::SampleMap::kWaterPageX &&
                page->GetPageZ() == testsupport::SampleMap::kWaterPageZ)
                lake = page;
        camera->SetLookAt(o + 1500.0f, 400.0f, o + 1000.0f, o + 1500.0f, 20.0f, o + 1800.0f);
        device = gl.system->GetDevice();
        device->Material().Ambient = {1.0f, 1.0f, 1.0f, 1.0f};
        device->SetAmbientColor(255.0f, 255.0f, 255.0f);
        device->SetDirectionalLight(0.0f, -1.0f, 0.0f, 0.0f, 0.0f, 0.0f);
    }
    ~SampleLake() {
        for (TerrainPage* page : pages)
            if (terrain->TakePage(page)) delete page;
        world.reset();
        HalixWorldClass::Hooks() = WorldStreamingHooks();
        HalixWorldClass::SetDataFolder("");
        CVariableManagerClass::SetInstance(nullptr);
    }
    rendertest::Headless3D& gl;
    CVariableManagerClass variables;
    testsupport::TempDir dir;
    std::vector<TerrainPage*> pages;
    std::unique_ptr<HalixWorldClass> world;
    TerrainSystemClass* terrain = nullptr;
    HalixCamera* camera = nullptr;
    HalixD3DDevice* device = nullptr;
    TerrainPage* lake = nullptr;
    const float o = testsupport::SampleMap::kPageSize * testsupport::SampleMap::kFirstPage;
};

bool Grass(uint32_t p) {
    const int r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    return g > r + 10 && g > b + 10;
}

// The sample's lake seen from its shore: the blocks along the water carry strips and the water pass
// draws them, one draw per wave phase, lighting the water along the grass.
TEST(ShoreDrawGLTest, TheSampleLakeGetsItsWaveStrips) {
    rendertest::RunWithGL3D(96, 96, [](rendertest::Headless3D& gl, std::string&) {
        SampleLake sample(gl);
        TerrainPage* lake = sample.lake;
        ASSERT_NE(lake, nullptr);
        HalixWorldClass* world = sample.world.get();
        TerrainSystemClass* terrain = sample.terrain;
        HalixD3DDevice* device = sample.device;
        device->GetD3DDevice()->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
        world->RenderTerrain(0.016);
        int blocksWithStrips = 0;
        for (int col = 0; col < 8; ++col)
            for (int row = 0; row < 8; ++row)
                blocksWithStrips += lake->GetQuadTree()->GetBlock(col, row)->m_pShoreVertices ? 1 : 0;
        EXPECT_GT(blocksWithStrips, 0);
        // Light foam on the water beside the grass, with the strips and without them, over water that
        // reflects a dark sky (the world's first empty pass left its target white).
        IDirect3DDevice9* d3d = device->GetD3DDevice();
        HalixWaterSurface& water = *terrain->GetWaterSurface();
        const D3DVIEWPORT9 whole{
            0, 0, HalixWaterSurface::kReflectionSize, HalixWaterSurface::kReflectionSize, 0.0f, 1.0f};
        ASSERT_EQ(water.GetRenderToSurface()->BeginScene(water.GetReflectionSurface(), &whole), D3D_OK);
        d3d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000064u, 1.0f, 0);
        water.GetRenderToSurface()->EndScene(1);
        auto foamPixels = [&] {
            d3d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
            world->RenderTerrain(0.016);
            terrain->IsWaterVisible();
            terrain->RenderWater(0.0f);
            std::vector<uint32_t> argb;
            UINT w = 0, h = 0;
            d3d->ReadRenderTarget(argb, w, h);
            auto at = [&](int x, int y) { return argb[static_cast<size_t>(y) * w + static_cast<size_t>(x)]; };
            size_t count = 0;
            for (int y = 2; y < static_cast<int>(h) - 2; ++y)
                for (int x = 2; x < static_cast<int>(w) - 2; ++x) {
                    const uint32_t p = at(x, y);
                    const int r = (p >> 16) & 0xFF, b = p & 0xFF;
                    if (!(b > 140 && r > 60 && b > r + 30)) continue;
                    bool shore = false;
                    for (int dy = -2; dy <= 2 && !shore; ++dy)
                        for (int dx = -2; dx <= 2 && !shore; ++dx) shore = Grass(at(x + dx, y + dy));
                    count += shore ? 1 : 0;
                }
            return count;
        };
        const size_t withStrips = foamPixels();
        EXPECT_GT(lake->GetQuadTree()->GetShoreDraws(), 0);
        EXPECT_EQ(lake->GetQuadTree()->GetShoreDraws() % 3, 0);
        for (int col = 0; col < 8; ++col)
            for (int row = 0; row < 8; ++row) lake->GetQuadTree()->GetBlock(col, row)->ReleaseShoreline();
        const size_t without = foamPixels();
        EXPECT_GT(withStrips, without + 10) << withStrips << " " << without;
    });
}

// Strips the widened collection keeps but that lie wholly outside the camera's view are not drawn: looking
// up at the sky from over the shore, the pass draws none of its listed blocks.
TEST(ShoreDrawGLTest, StripsOutsideTheViewAreNotDrawn) {
    rendertest::RunWithGL3D(96, 96, [](rendertest::Headless3D& gl, std::string&) {
        SampleLake sample(gl);
        ASSERT_NE(sample.lake, nullptr);
        TerrainQuadTree* tree = sample.lake->GetQuadTree();
        auto draw = [&] {
            sample.world->RenderTerrain(0.016);
            sample.terrain->IsWaterVisible();
            sample.terrain->RenderWater(0.0f);
        };
        draw();
        EXPECT_GT(tree->GetShoreDraws(), 0);
        const float o = sample.o;
        sample.camera->SetLookAt(o + 1500.0f, 400.0f, o + 1000.0f, o + 1500.0f, 1400.0f, o + 1100.0f);
        draw();
        EXPECT_FALSE(tree->GetShoreDrawList().empty());
        EXPECT_EQ(tree->GetShoreDraws(), 0);
    });
}

}  // namespace
