#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "support/ManualClock.h"
#include "support/PageAttributes.h"
#include "support/SyntheticTerrain.h"
#include "world/HalixClientShadowClass.h"
#include "world/TerrainPage.h"
#include "world/TerrainSystemClass.h"

namespace {

// Cell size 10: a page spans 5120 units. Page (1, 0) is a ramp rising 2 units per cell along x.
struct TerrainFixture : ::testing::Test {
    TerrainFixture() {
        terrain.SetCellSize(10.0f);
        terrain.SetViewRange(16);
        terrain.SetPageCounts(16, 16);
        auto ramp =
            testsupport::SyntheticPageHeights([](int i, int) { return 2.0f * static_cast<float>(i); });
        terrain.SetPageInSlot(1, new TerrainPage(1, 0, 10.0f, ramp));
        auto bumps =
            testsupport::SyntheticPageHeights([](int i, int j) { return static_cast<float>(i * 1000 + j); });
        bumpy = new TerrainPage(0, 1, 10.0f, bumps);
        terrain.SetPageInSlot(16, bumpy);
    }
    testsupport::ManualClock clock;
    TerrainSystemClass terrain{10};
    TerrainPage* bumpy = nullptr;
};

TEST_F(TerrainFixture, HeightFollowsTheTrianglesOfTheCell) {
    float h = -1.0f;
    ASSERT_TRUE(terrain.GetHeight(5120.0f + 55.0f, 33.0f, &h));
    EXPECT_NEAR(h, 11.0f, 1e-3f) << "ramp: 2 units per 10-unit cell";

    // Cell (0, 0) of the bumpy page: h00 = 0, h10 = 1000, h01 = 1, h11 = 1001 (a plane, any triangle).
    struct Case {
        float lx, lz, want;
    } cases[] = {{0, 0, 0}, {5, 5, 500.5f}, {10, 0, 1000}, {2, 8, 200.8f}, {9, 9, 900.9f}};
    for (const Case& c : cases) {
        ASSERT_TRUE(terrain.GetHeight(c.lx, 5120.0f + c.lz, &h));
        EXPECT_NEAR(h, c.want, 1e-2f) << c.lx << "," << c.lz;
    }
}

// A shadow patch's rows read the same heights as GetHeight, across page edges (a missing page reads 0),
// on cell corners and between them; one ground serves rows on different pages.
TEST_F(TerrainFixture, ShadowGroundRowsMatchTheHeightQuery) {
    const TerrainShadowGround ground(terrain);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const std::vector<float> rowsZ = {0.0f, 30.0f, 5110.0f, 5120.0f, 5125.0f, 6000.0f, 10240.0f, -10.0f};
    const std::vector<float> xs = {-20.0f,  0.0f,    10.0f,    5100.0f,  5110.0f, 5120.0f, 5125.0f,
                                   5130.0f, 7000.0f, 10230.0f, 10240.0f, 4.0f,    nan};
    for (float z : rowsZ) {
        std::vector<float> got(xs.size(), -1.0f);
        ground.GetRowHeights(xs.data(), static_cast<int>(xs.size()), z, got.data());
        for (size_t i = 0; i < xs.size(); ++i) {
            float want = 0.0f;
            terrain.GetHeight(xs[i], z, &want);
            // A corner takes its stored height, which the triangle's plane gives up to rounding.
            EXPECT_NEAR(got[i], want, 1e-4f * std::max(1.0f, std::fabs(want))) << "x " << xs[i] << " z " << z;
        }
    }
}

// A patch's heights are kept for as long as the key of its ground stays: one page, and that very page.
TEST_F(TerrainFixture, ShadowGroundKeysTheHeightsOfOnePage) {
    const TerrainShadowGround ground(terrain);
    HalixShadowHeightKey a, b, none;
    ASSERT_TRUE(ground.GetHeightKey(6000.0f, 100.0f, 7000.0f, 1200.0f, &a));
    ASSERT_TRUE(ground.GetHeightKey(5120.0f, 0.0f, 10230.0f, 5110.0f, &b));
    EXPECT_NE(a.source, 0u);
    EXPECT_EQ(a, b);
    EXPECT_FALSE(ground.GetHeightKey(5000.0f, 100.0f, 5200.0f, 200.0f, &none)) << "across two pages";
    EXPECT_FALSE(ground.GetHeightKey(6000.0f, 5000.0f, 6100.0f, 5200.0f, &none)) << "across two pages";
    EXPECT_FALSE(ground.GetHeightKey(100.0f, 100.0f, 200.0f, 200.0f, &none)) << "no page there";
    HalixShadowHeightKey other;
    ASSERT_TRUE(ground.GetHeightKey(100.0f, 5200.0f, 200.0f, 5300.0f, &other));
    EXPECT_NE(other, a);

    // The same place loaded again is other ground.
    delete terrain.UnlinkPage(1);
    terrain.SetPageInSlot(
        1, new TerrainPage(1, 0, 10.0f, testsupport::SyntheticPageHeights([](int, int) { return 3.0f; })));
    const TerrainShadowGround again(terrain);
    HalixShadowHeightKey reloaded;
    ASSERT_TRUE(again.GetHeightKey(6000.0f, 100.0f, 7000.0f, 1200.0f, &reloaded));
    EXPECT_NE(reloaded, a);
}

TEST_F(TerrainFixture, DiagonalUsesTheLowerTriangleAndFarEdgeExtrapolates) {
    // A cell whose corners are not coplanar: h00 = 0, h10 = 0, h01 = 0, h11 = 100.
    auto heights =
        testsupport::SyntheticPageHeights([](int i, int j) { return i == 1 && j == 1 ? 100.0f : 0.0f; });
    TerrainPage page(0, 0, 10.0f, heights);
    EXPECT_NEAR(page.GetHeight(5, 5), 0.0f, 1e-4f) << "on the diagonal: lower triangle";
    EXPECT_GT(page.GetHeight(6, 6), 0.0f);
    // Beyond the last cell the cell is clamped to 511 and its plane continues.
    auto ramp = testsupport::SyntheticPageHeights([](int i, int) { return static_cast<float>(i); });
    TerrainPage r(0, 0, 10.0f, ramp);
    EXPECT_NEAR(r.GetHeight(5130.0f, 0.0f), 513.0f, 1e-2f);
}

TEST_F(TerrainFixture, CellHeightClampsToTheInnerSamples) {
    float h = 0;
    ASSERT_TRUE(terrain.GetCellHeight(0, 512 + 7, &h));
    EXPECT_EQ(h, bumpy->GetCellHeight(1, 7));
    EXPECT_EQ(h, 1007.0f);
    EXPECT_EQ(bumpy->GetCellHeight(512, 600), 511.0f * 1000 + 511);
}

TEST_F(TerrainFixture, NormalsAndMissingPages) {
    D3DXVECTOR3 n;
    ASSERT_TRUE(terrain.GetNormal(5120.0f + 100.0f, 100.0f, &n));
    EXPECT_NEAR(n.x, -2.0f / std::sqrt(104.0f), 1e-4f);
    EXPECT_NEAR(n.y, 10.0f / std::sqrt(104.0f), 1e-4f);
    EXPECT_NEAR(n.z, 0.0f, 1e-5f);
    bumpy->GetVertexNormal(0, 0, &n);
    EXPECT_NEAR(std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z), 1.0f, 1e-4f);
    EXPECT_GT(n.y, 0.0f);

    float h = 5;
    EXPECT_FALSE(terrain.GetHeight(20000.0f, 20000.0f, &h));
    EXPECT_EQ(h, 0.0f);
    EXPECT_FALSE(terrain.GetNormal(20000.0f, 20000.0f, &n));
    EXPECT_EQ(n.y, 1.0f);
    EXPECT_FALSE(terrain.TestAttribute(1, 20000.0f, 0, 20000.0f));
    // A slot without a page: found as a slot, no page.
    EXPECT_NE(terrain.FindPage(3, 3), nullptr);
    EXPECT_EQ(terrain.GetPage(3, 3), nullptr);
}

TEST_F(TerrainFixture, AttributeBitsOfThePage) {
    std::vector<uint8_t> bits(512 * 512, 0);
    bits[3 + 512 * 4] = 0x01;
    ASSERT_TRUE(testsupport::LoadPageAttributes(*bumpy, bits));
    EXPECT_TRUE(terrain.TestAttribute(0, 35.0f, 0, 5120.0f + 45.0f));
    EXPECT_FALSE(terrain.TestAttribute(1, 35.0f, 0, 5120.0f + 45.0f));
    EXPECT_FALSE(terrain.TestAttribute(0, 25.0f, 0, 5120.0f + 45.0f));
}

TEST_F(TerrainFixture, QueriesKeepThePageAliveThirtySecondsFromTheLast) {
    float h;
    terrain.GetHeight(10, 5130, &h);
    double first = bumpy->GetLastUse();
    clock.Advance(29.0);
    terrain.GetHeight(10, 5130, &h);
    EXPECT_NEAR(bumpy->GetLastUse() - first, 29.0, 1e-6);
}

TEST_F(TerrainFixture, PageRangeAndBlockRange) {
    int a, b, c, d;
    terrain.ComputePageRange(&a, &b, &c, &d, D3DXVECTOR3(100.0f, 0, 5120.0f * 15.5f));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1) << "(10 + 32 * 16) / 512";
    EXPECT_EQ(d, 15) << "clamped to the grid";
    // Radius 0 accepts only the viewer's own block, and nothing from outside the page.
    EXPECT_TRUE(terrain.IsPageInRange(130.0f, 0, 70.0f, 64.0f, 0));
    EXPECT_FALSE(terrain.IsPageInRange(-70.0f, 0, 70.0f, 64.0f, 0));
    EXPECT_FALSE(terrain.IsPageInRange(64.0f * 9, 0, 0, 64.0f, 1));
    EXPECT_TRUE(terrain.IsPageInRange(64.0f * 8, 0, 0, 64.0f, 1));
}

// Positions from messages and files: far and non-finite ones find no page, whatever the cast would make of
// them.
TEST_F(TerrainFixture, FarAndNonFinitePositionsFindNoPage) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float far[] = {nan, inf, -inf, 1e30f, -1e30f, 3e10f, -3e10f};
    for (float x : far)
        for (float z : {x, 100.0f}) {
            SCOPED_TRACE(testing::Message() << x << "," << z);
            int px = 0, pz = 0;
            terrain.WorldToPage(x, z, &px, &pz);
            EXPECT_EQ(terrain.FindPage(px, pz), nullptr);
            float h = 5;
            EXPECT_FALSE(terrain.GetHeight(x, z, &h));
            D3DXVECTOR3 n;
            EXPECT_FALSE(terrain.GetNormal(x, z, &n));
            int a, b, c, d;
            terrain.ComputePageRange(&a, &b, &c, &d, D3DXVECTOR3(x, 0, z));
            EXPECT_TRUE(a > b || c > d) << "no page is in range";
            terrain.IsPageInRange(x, 0, z, 64.0f, 3);
        }
    // An index outside the row must not alias another page's key (px + pz * 16).
    ASSERT_NE(terrain.FindPage(3, 3), nullptr);
    EXPECT_EQ(terrain.FindPage(3 - 16, 4), nullptr);
    ASSERT_EQ(terrain.GetPage(0, 1), bumpy);
    EXPECT_EQ(terrain.GetPage(16, 0), nullptr);
    EXPECT_EQ(terrain.PeekPage(16, 0), nullptr);
}

TEST_F(TerrainFixture, UnlinkedPagesAreFreedLinkedOnesWaitForTheMainThread) {
    TerrainPage* ramp = terrain.GetPage(1, 0);
    ASSERT_NE(ramp, nullptr);
    EXPECT_FALSE(terrain.TakePage(ramp)) << "still linked: the loader must not free it";
    EXPECT_EQ(terrain.GetPage(1, 0), ramp);
    EXPECT_EQ(terrain.UnlinkRetiredPages(), 1);
    EXPECT_EQ(terrain.GetPage(1, 0), nullptr);

    TerrainPage* unlinked = terrain.UnlinkPage(16);
    EXPECT_EQ(unlinked, bumpy);
    EXPECT_TRUE(terrain.TakePage(unlinked));
    delete unlinked;
}

}  // namespace
