#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>

#include "render/RenderTestSupport.h"
#include "support/ManualClock.h"
#include "support/SyntheticTerrain.h"
#include "world/TerrainPage.h"
#include "world/TerrainQuadTree.h"
#include "world/WaterSurfaceMesh.h"

namespace {

constexpr float kShoreCell = 10.0f;

struct ShoreFixture : ::testing::Test {
    void Build(const std::function<float(int, int)>& h, float level = 0.0f) {
        page = std::make_unique<TerrainPage>(0, 0, kShoreCell, testsupport::SyntheticPageHeights(h));
        page->SetWaterMesh(std::make_unique<TerrainWaterMesh>(page.get(), 7, 7, level, "", "", 0x80112233u));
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
    TerrainPage page(0, 0, kShoreCell, testsupport::SyntheticPageHeights([](int i, int) { return i - 40.5f; }));
    page.SetWaterMesh(std::make_unique<TerrainWaterMesh>(&page, 7, 7, 0.0f, "", "", 0x80112233u));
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

}  // namespace
