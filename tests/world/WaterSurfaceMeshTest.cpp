/*
 * Checks the water mesh of one terrain page: which patches hold water, how their vertices and
 * indices are laid out, how blocks come and go with the viewer, and when water counts as near the
 * camera. Patches exist only after BuildBlock or StreamBlocks has built their block; until then
 * they read as dry and GetPatch gives null. The 16 patches of a block share one vertex buffer.
 * IsNearCamera also refreshes the draw list, so the tests call it before reading that list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

#include "render/HalixCamera.h"
#include "support/ManualClock.h"
#include "support/SyntheticTerrain.h"
#include "world/HalixWaterSurface.h"
#include "world/TerrainPage.h"
#include "world/WaterSurfaceMesh.h"

namespace {

constexpr float kWaterCell = 10.0f;
constexpr float kWaterLevel = 50.0f;

struct WaterMeshFixture : ::testing::Test {
    // The mesh receives bare pointers to the page and the camera; both are declared before it and
    // so outlive it.
    void Build(const std::function<float(int, int)>& h) {
        page = std::make_unique<TerrainPage>(0, 0, kWaterCell, testsupport::SyntheticPageHeights(h));
        mesh = std::make_unique<TerrainWaterMesh>(page.get(), 7, 7, kWaterLevel, "", "", 0x80112233u);
        mesh->SetCameraForTesting(&camera);
        mesh->SetViewRange(100);
    }
    testsupport::ManualClock clock;
    HalixCamera camera;
    std::unique_ptr<TerrainPage> page;
    std::unique_ptr<TerrainWaterMesh> mesh;
};

TEST_F(WaterMeshFixture, DryPatchesHaveNoSampleBelowTheLevel) {
    // Patch (0, 0): lowest sample exactly at the level. Patch (1, 0): one sample below.
    // Patch (2, 0): below only on its far edge (x = 48), which belongs to the next patch.
    Build([](int i, int j) {
        // Column 20 falls in patch 1 (16 to 31) and column 48 in patch 3 (48 to 63). A patch owns
        // its low edge but not its high one.
        if (i == 20 && j == 3) return kWaterLevel - 0.5f;
        if (i == 48 && j == 5) return kWaterLevel - 30.0f;
        return i < 16 && j == 7 ? kWaterLevel : kWaterLevel + 1.0f;
    });
    EXPECT_TRUE(mesh->IsPatchDry(0, 0)) << "unbuilt block";
    EXPECT_EQ(mesh->GetPatch(0, 0), nullptr);
    // Builds patch columns and rows 0 to 3 only, which is why patch (4, 0) still reads as dry
    // further down.
    mesh->BuildBlock(mesh->GetBlock(0, 0));
    EXPECT_TRUE(mesh->IsPatchDry(0, 0)) << "a sample equal to the level is not under it";
    EXPECT_FALSE(mesh->IsPatchDry(1, 0));
    EXPECT_TRUE(mesh->IsPatchDry(2, 0));
    EXPECT_FALSE(mesh->IsPatchDry(3, 0));
    EXPECT_TRUE(mesh->IsPatchDry(4, 0)) << "the next block is not built";
    // Patch indices run from 0 to 31; outside that range the answer is dry, not an error.
    EXPECT_TRUE(mesh->IsPatchDry(-1, 0));
    EXPECT_TRUE(mesh->IsPatchDry(0, 32));
}

TEST_F(WaterMeshFixture, PatchVerticesAreFlatStripsWithCoordinatesRestartingPerPatch) {
    Build([](int, int) { return 0.0f; });
    mesh->BuildBlock(mesh->GetBlock(1, 2));
    TerrainWaterNode* patch = mesh->GetPatch(5, 9);  // second column, second row of the block
    ASSERT_NE(patch, nullptr);
    ASSERT_NE(patch->m_pBuffer, nullptr);
    const std::vector<TerrainWaterVertex>& v = patch->m_pBuffer->m_Vertices;
    // 16 patches of 5 x 5 vertices.
    ASSERT_EQ(v.size(), 400u);
    EXPECT_EQ(patch->m_FirstVertex % 25, 0);
    // Vertices and indices use the same patch order, so the patch at vertex 25 * n starts at index
    // n * kStripLength.
    EXPECT_EQ(patch->m_StartIndex, patch->m_FirstVertex / 25 * TerrainWaterMesh::kStripLength);
    const TerrainWaterVertex* p = &v[static_cast<size_t>(patch->m_FirstVertex)];
    // Strip order: (k, 0), (k, 1) pairs, then (k, 2), (k, 3) pairs, then row 4.
    struct Want {
        // j counts vertices along x and i along z. Pairs of rows are interleaved, ten vertices per
        // pair, so (4, 1) is 9 and (0, 2) is 10; row 4 is alone and starts at 20.
        int at, j, i;
    };
    for (Want w : {Want{0, 0, 0}, Want{1, 0, 1}, Want{2, 1, 0}, Want{9, 4, 1}, Want{10, 0, 2}, Want{11, 0, 3},
                   Want{20, 0, 4}, Want{24, 4, 4}}) {
        // For entry 9, with j = 4 and i = 1, this gives x = 800 + 160 = 960, z = 1440 + 40 = 1480,
        // u = 0.8 and v = 0.2.
        const TerrainWaterVertex& x = p[w.at];
        EXPECT_FLOAT_EQ(x.x, 10.0f * 16 * 5 + w.j * 40.0f) << w.at;
        EXPECT_FLOAT_EQ(x.z, 10.0f * 16 * 9 + w.i * 40.0f) << w.at;
        EXPECT_FLOAT_EQ(x.y, kWaterLevel);
        EXPECT_FLOAT_EQ(x.u, w.j / 5.0f) << w.at;
        EXPECT_FLOAT_EQ(x.v, w.i / 5.0f) << w.at;
        EXPECT_EQ(x.diffuse, 0x80112233u);
        EXPECT_FLOAT_EQ(x.ny, 1.0f);
    }
    EXPECT_FLOAT_EQ(p[24].u, 0.8f) << "the last vertex is not 1.0";
}

TEST(WaterStripTest, StripListsJoinRowsWithFourIndices) {
    std::vector<uint16_t> water = HalixWaterSurface::BuildStripIndices(4);
    ASSERT_EQ(water.size(), 52u * 16u);
    // Four strips of 10 and three joins of 4 make 52. The joins repeat indices, as in 9, 10, 10,
    // 11, so the triangles across them have no area. Row pairs 0-1 and 2-3 come first; the strips
    // between them then pick every second vertex, because the rows are interleaved.
    const std::vector<uint16_t> first = {
        0,  1,  2,  3,  4,  5,  6,  7,  8,  9,                    // rows 0, 1
        9,  10, 10, 11, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19,   // rows 2, 3
        19, 1,  1,  10, 1,  10, 3,  12, 5,  14, 7,  16, 9,  18,   // rows 1, 2
        18, 11, 11, 20, 11, 20, 13, 21, 15, 22, 17, 23, 19, 24};  // rows 3, 4
    EXPECT_EQ(std::vector<uint16_t>(water.begin(), water.begin() + 52), first);
    EXPECT_EQ(water[52 * 3], 75) << "copy k is offset by k patches";
    // 16 * 25 - 1: the highest index is the last vertex of the block's buffer.
    EXPECT_EQ(*std::max_element(water.begin(), water.end()), 399);
    // The same rule for 16 cells: 16 strips of 34 plus 15 joins of 4 are 604.
    EXPECT_EQ(HalixWaterSurface::BuildStripIndices(16).size(), 604u * 16u);
}

TEST_F(WaterMeshFixture, BlocksStreamInAndOutOfTheRadius) {
    Build([](int, int) { return 0.0f; });
    auto inUse = [this] {
        auto& pool = const_cast<TerrainWaterNodePool&>(mesh->GetPool());
        return pool.CreatedCount() - pool.FreeCount();
    };
    // Nodes that exist before any block is built; later counts are measured against this.
    const size_t idle = inUse();
    clock.Advance(5.0);
    // Viewer in block (0, 0), block size 640, radius 1: blocks (0,0), (0,1), (1,0), (1,1) in range.
    mesh->StreamBlocks(100.0f, 0.0f, 100.0f, 640.0f, 1, true);
    int built = 0;
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r) built += mesh->GetBlock(c, r)->HasChildren() ? 1 : 0;
    EXPECT_EQ(built, 1) << "one at a time";
    EXPECT_GT(mesh->GetBlockTime(1, 1), 0.0f) << "deferred blocks are stamped too";
    // Without the one-at-a-time flag, the blocks still waiting are built in a single call.
    mesh->StreamBlocks(100.0f, 0.0f, 100.0f, 640.0f, 1, false);
    EXPECT_TRUE(mesh->GetBlock(1, 1)->HasChildren());
    EXPECT_FALSE(mesh->GetBlock(2, 0)->HasChildren());
    ASSERT_NE(mesh->GetPatch(7, 7), nullptr);

    // Far away: released only when more than 30 s passed since the stamp.
    clock.Advance(30.0);
    // 5000 / 640 puts the viewer in block (7, 7), out of range of the first four blocks, so their
    // stamps are no longer renewed.
    mesh->StreamBlocks(5000.0f, 0.0f, 5000.0f, 640.0f, 1, false);
    EXPECT_TRUE(mesh->GetBlock(0, 0)->HasChildren());
    clock.Advance(0.5);
    mesh->StreamBlocks(5000.0f, 0.0f, 5000.0f, 640.0f, 1, false);
    EXPECT_FALSE(mesh->GetBlock(0, 0)->HasChildren());
    // Patch (7, 7) belonged to block (1, 1); once that is released, its patches read as if never
    // built.
    EXPECT_EQ(mesh->GetPatch(7, 7), nullptr);
    EXPECT_TRUE(mesh->IsPatchDry(7, 7));
    EXPECT_TRUE(mesh->GetBlock(7, 7)->HasChildren());
    // Radius 0 rebuilds and stamps block (0, 0) alone. The blocks around (7, 7) keep their old
    // stamps and are due at the call 31 s later.
    mesh->StreamBlocks(100.0f, 0.0f, 100.0f, 640.0f, 0, false);
    clock.Advance(31.0);
    mesh->StreamBlocks(100.0f, 0.0f, 100.0f, 640.0f, 0, false);
    // A water block has 4 quarters and 16 patches, with no level below the patches.
    EXPECT_EQ(inUse(), idle + 20) << "only block (0, 0) still holds its 20 nodes";
}

TEST_F(WaterMeshFixture, NearCameraMeansAWetVisiblePatchWithin23000Units) {
    Build([](int, int) { return 0.0f; });
    mesh->BuildBlock(mesh->GetBlock(2, 2));
    TerrainWaterNode* patch = mesh->GetPatch(9, 9);
    ASSERT_NE(patch, nullptr);
    const float cx = patch->m_Centre.x, cz = patch->m_Centre.z;
    // The far plane at 100000 lies well beyond 23000, so it cannot be what decides the cases
    // below.
    camera.SetProjection(0.8f, 640.0f, 480.0f, 1.0f, 100000.0f);
    struct Case {
        float height;
        bool near;
    };
    for (Case c : {Case{23000.0f, false}, Case{22999.0f, true}}) {
        // The camera hangs straight above the patch centre, so its height is the distance: 23000
        // is already too far, 22999 is near. The target is one unit off in z, which keeps the view
        // from being exactly vertical.
        camera.SetLookAt(cx, kWaterLevel + c.height, cz, cx, kWaterLevel, cz + 1.0f);
        EXPECT_EQ(mesh->IsNearCamera(9, 9), c.near) << c.height;
        // The list is filled in both cases: being too far to count as near does not stop the water
        // from being drawn.
        EXPECT_FALSE(mesh->GetDrawList().empty());
        EXPECT_FLOAT_EQ(camera.GetFov(), 0.8f) << "field of view restored";
    }
    // Hidden patches are not drawn; the 15 others still are.
    size_t all = mesh->GetDrawList().size();
    patch->m_Hidden = 1;
    // Called for its effect on the draw list; the flag set above shows up only after this.
    mesh->IsNearCamera(9, 9);
    EXPECT_EQ(mesh->GetDrawList().size(), all - 1);
    mesh->SetViewRange(0);
    EXPECT_FALSE(mesh->IsNearCamera(9, 9));
    EXPECT_TRUE(mesh->GetDrawList().empty()) << "distance 0 patch is hidden, the rest beyond the range";
}

}  // namespace
