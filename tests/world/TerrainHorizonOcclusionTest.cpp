/*
 * Checks a screen-space horizon, one height per pixel column, that hides terrain and water behind
 * nearer terrain. The first two tests drive the horizon alone with hand-made segments. The fixture
 * tests then build a small strip of quad tree patches, project it through a camera matrix and test
 * the patches from near to far. That order matters, because a patch can only be hidden by what was
 * tested before it in the same pass. Each pass starts with BeginOcclusion, which empties the
 * horizon shared by the fixture and its tree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "support/ManualClock.h"
#include "support/SyntheticTerrain.h"
#include "world/TerrainHorizonOcclusion.h"
#include "world/TerrainPage.h"
#include "world/TerrainQuadTree.h"
#include "world/WaterSurfaceMesh.h"

namespace {

TEST(OcclusionHorizonTest, RaiseWalksColumnsFromTheClippedStart) {
    struct Case {
        const char* what;
        float x0, y0, x1, y1;
        std::vector<float> columns;
    };
    // The column at the segment's right end is not raised. The swapped case runs from (1, 2) to
    // (3, 4), so columns 1 and 2 get 2 and 3 while column 3 stays 0. This is also why the last
    // column is never raised.
    const Case cases[] = {
        {"vertical raises one column with y0", 2.0f, 5.0f, 2.0f, 9.0f, {0, 0, 5, 0, 0, 0, 0, 0}},
        {"left of screen: y moved to x = 0", -2.0f, 0.0f, 2.0f, 4.0f, {2, 3, 0, 0, 0, 0, 0, 0}},
        {"endpoints swapped", 3.0f, 4.0f, 1.0f, 2.0f, {0, 2, 3, 0, 0, 0, 0, 0}},
        {"end clipped to the last column", 6.0f, 1.0f, 20.0f, 1.0f, {0, 0, 0, 0, 0, 0, 1, 0}},
        {"starting at the last column: nothing", 7.0f, 3.0f, 9.0f, 3.0f, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"wholly left: nothing", -9.0f, 3.0f, -1.0f, 3.0f, {0, 0, 0, 0, 0, 0, 0, 0}},
        {"no number: nothing", 1.0f, NAN, 4.0f, 3.0f, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        // Raising accumulates, so each case needs its own horizon.
        OcclusionHorizon horizon(8, 6);
        horizon.RaiseSegment(c.x0, c.y0, c.x1, c.y1);
        for (int i = 0; i < 8; ++i)
            EXPECT_FLOAT_EQ(horizon.GetColumn(i), c.columns[static_cast<size_t>(i)])
                << c.what << " column " << i;
    }
    // A lower segment never lowers the horizon, and Reset clears it.
    OcclusionHorizon horizon(8, 6);
    horizon.RaiseSegment(0.0f, 4.0f, 7.0f, 4.0f);
    horizon.RaiseSegment(0.0f, 1.0f, 7.0f, 1.0f);
    EXPECT_FLOAT_EQ(horizon.GetColumn(3), 4.0f);
    // Reset also takes a new size, so the width changes from 8 to 10 along with the clearing.
    horizon.Reset(10, 6);
    EXPECT_EQ(horizon.GetWidth(), 10);
    EXPECT_FLOAT_EQ(horizon.GetColumn(3), 0.0f);
}

TEST(OcclusionHorizonTest, VisibilityNeedsAPointStrictlyAbove) {
    OcclusionHorizon horizon(8, 6);
    horizon.RaiseSegment(0.0f, 5.0f, 7.0f, 5.0f);  // columns 0..6 at 5
    struct Case {
        const char* what;
        float x0, y0, x1, y1;
        bool visible;
    };
    // Heights are sampled at whole columns. "One end above" climbs 2 per column from 0 at x = 1,
    // so it first passes 5 at x = 4 with height 6. From 2.6 to 2.9 there is no whole column, so
    // even height 9 is not seen.
    const Case cases[] = {
        {"above", 1.0f, 6.0f, 5.0f, 6.0f, true},
        {"exactly on the horizon", 1.0f, 5.0f, 5.0f, 5.0f, false},
        {"one end above", 1.0f, 0.0f, 5.0f, 8.0f, true},
        {"wholly left", -5.0f, 9.0f, -1.0f, 9.0f, false},
        {"beyond the last column", 7.5f, 9.0f, 9.0f, 9.0f, false},
        {"vertical at the last column (never raised)", 7.0f, 1.0f, 7.0f, 1.0f, true},
        {"vertical whose top alone is above", 2.0f, 1.0f, 2.0f, 9.0f, true},
        {"between two column centres", 2.6f, 9.0f, 2.9f, 9.0f, false},
        {"no number is never hidden", NAN, 0.0f, 3.0f, 0.0f, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(horizon.IsSegmentVisible(c.x0, c.y0, c.x1, c.y1), c.visible) << c.what;

    // An untouched horizon lies at 0, the bottom edge, and y grows upwards.
    OcclusionHorizon empty(8, 6);
    EXPECT_TRUE(empty.IsSegmentVisible(1.0f, 0.5f, 5.0f, 0.5f));
    EXPECT_FALSE(empty.IsSegmentVisible(1.0f, -1.0f, 5.0f, -1.0f)) << "below the bottom edge";
}

constexpr float kOccCell = 10.0f;
constexpr int kOccCol = 16;  // the camera's patch column

// A page seen from a low eye looking along +z over patch column 16, with blocks (4, 0) and (4, 1)
// built: patch rows 0..7 of that column.
struct OcclusionFixture : ::testing::Test {
    void Build(const std::function<float(int, int)>& h, float eyeZ = -50.0f, float lookZ = 500.0f) {
        // Heights are given per grid vertex. The tree gets a plain pointer to the page, so it is
        // declared after the page and destroyed before it.
        page = std::make_unique<TerrainPage>(0, 0, kOccCell, testsupport::SyntheticPageHeights(h));
        tree = std::make_unique<TerrainQuadTree>(page.get(), pool);
        tree->BuildBlock(tree->GetBlock(4, 0));
        tree->BuildBlock(tree->GetBlock(4, 1));
        D3DXVECTOR3 eye(2600.0f, 60.0f, eyeZ), at(2600.0f, 60.0f, lookZ), up(0.0f, 1.0f, 0.0f);
        D3DXMATRIX view, projection;
        D3DXMatrixLookAtLH(&view, &eye, &at, &up);
        D3DXMatrixPerspectiveFovLH(&projection, 1.0f, 640.0f / 480.0f, 1.0f, 50000.0f);
        D3DXMatrixMultiply(&viewProj, &view, &projection);
        tree->BeginOcclusion(viewProj, 640.0f, 480.0f, &horizon);
    }
    // Patches sit two levels below a block, and a block is four patches a side: row 6 is found in
    // block (4, 1). Build must have run first, since only built blocks have these children.
    TerrainQuadNode* Patch(int row) const {
        for (TerrainQuadNode* quarter : tree->GetBlock(kOccCol / 4, row / 4)->m_Children)
            for (TerrainQuadNode* patch : quarter->m_Children)
                if (patch->m_PatchCol == kOccCol && patch->m_PatchRow == row) return patch;
        return nullptr;
    }
    // Tests rows 0..7 nearest first, with distance = row (the camera is in row 0).
    std::vector<bool> TestRows() {
        std::vector<bool> hidden;
        for (int row = 0; row < 8; ++row) {
            TerrainQuadNode* patch = Patch(row);
            // The distances stay on the nodes after this call, so later passes in a test can reuse
            // them without setting them again.
            patch->m_Distance = static_cast<int16_t>(row);
            for (TerrainQuadNode* sub : patch->m_Children) sub->m_Distance = static_cast<int16_t>(row);
            hidden.push_back(tree->OcclusionTestPatch(patch));
        }
        return hidden;
    }
    static std::function<float(int, int)> WallAt(int z0, int z1) {
        // The column is ignored, so the wall spans the whole page. At 400 it stands far above the
        // eye at 60.
        return [z0, z1](int, int j) { return j >= z0 && j <= z1 ? 400.0f : 0.0f; };
    }
    testsupport::ManualClock clock;
    std::shared_ptr<TerrainQuadNodePool> pool = std::make_shared<TerrainQuadNodePool>(200);
    OcclusionHorizon horizon{1, 1};
    D3DXMATRIX viewProj;
    std::unique_ptr<TerrainPage> page;
    std::unique_ptr<TerrainQuadTree> tree;
};

TEST_F(OcclusionFixture, AWallHidesTheFlatGroundBehindIt) {
    Build(WallAt(30, 50));  // fills patch row 2
    EXPECT_EQ(horizon.GetWidth(), 640) << "reset to the viewport";
    std::vector<bool> hidden = TestRows();
    // Row 3 is left out here: it starts at vertex row 48, so the end of the wall, up to 50, still
    // stands in it.
    for (int row = 0; row < 3; ++row) EXPECT_FALSE(hidden[static_cast<size_t>(row)]) << row;
    for (int row = 4; row < 8; ++row) EXPECT_TRUE(hidden[static_cast<size_t>(row)]) << row;

    // A new pass starts from an empty horizon: one page's terrain never hides another's.
    tree->BeginOcclusion(viewProj, 640.0f, 480.0f, &horizon);
    EXPECT_FALSE(tree->OcclusionTestPatch(Patch(6)));

    std::vector<TerrainQuadNode*> list;
    for (int row = 0; row < 8; ++row) list.push_back(Patch(row));
    tree->BeginOcclusion(viewProj, 640.0f, 480.0f, &horizon);
    // Rows 4 to 7 are removed. The call relies on the nearest-first order of the list and on the
    // distances left by TestRows.
    EXPECT_EQ(tree->RemoveOccludedPatches(&list), 4);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[3], Patch(3)) << "the rest keep their order";
}

TEST_F(OcclusionFixture, FlatGroundAndPatchesAtDistanceOneNeverOcclude) {
    // Seen from above, flat ground rises on the screen with distance, so nearer rows never cover
    // farther ones.
    Build([](int, int) { return 0.0f; });
    for (bool h : TestRows()) EXPECT_FALSE(h);
    Build(WallAt(18, 30));  // a wall inside row 1 only: distance 1 adds no occluder
    for (bool h : TestRows()) EXPECT_FALSE(h);
}

TEST_F(OcclusionFixture, SlabsBehindTheCameraCountAsOccluded) {
    // The eye is at z = 3000 looking away from the strip, whose eight rows end at 8 * 16 * 10 =
    // 1280.
    Build([](int, int) { return 0.0f; }, 3000.0f, 6000.0f);
    EXPECT_TRUE(tree->IsBoxOccluded(Patch(0)->m_Children[0])) << "wholly behind the eye";
    Build([](int, int) { return 0.0f; });
    EXPECT_FALSE(tree->IsBoxOccluded(Patch(5)->m_Children[0])) << "in front, empty horizon";
}

TEST_F(OcclusionFixture, WaterPatchesBehindTheWallAreMarkedHidden) {
    Build(WallAt(30, 50));
    auto water = std::make_unique<TerrainWaterMesh>(page.get(), 0, 0, 100.0f, "", "", 0xFF3366AAu);
    water->BuildBlock(water->GetBlock(4, 0));
    water->BuildBlock(water->GetBlock(4, 1));
    // Moving the unique_ptr hands over ownership but leaves the mesh where it is, so this pointer
    // stays valid while the page holds it.
    TerrainWaterMesh* mesh = water.get();
    page->SetWaterMesh(std::move(water));
    // Stale marks are set first, so the check on row 0 proves that the pass writes the flag even
    // for a patch it does not hide.
    mesh->GetPatch(kOccCol, 0)->m_Hidden = 1;
    mesh->GetPatch(kOccCol, 5)->m_Hidden = 1;
    TestRows();
    EXPECT_EQ(mesh->GetPatch(kOccCol, 0)->m_Hidden, 0) << "cleared, distance 0 is never tested";
    EXPECT_EQ(mesh->GetPatch(kOccCol, 1)->m_Hidden, 0);
    EXPECT_TRUE(mesh->IsPatchDry(kOccCol, 2)) << "the wall stands above the water";
    for (int row = 4; row < 8; ++row) EXPECT_EQ(mesh->GetPatch(kOccCol, row)->m_Hidden, 1) << row;

    // Without the wall the same water is seen again.
    tree->BeginOcclusion(viewProj, 640.0f, 480.0f, &horizon);
    // The wall is still in the page, but its patches are not tested in this pass and so never
    // raise the horizon.
    tree->OcclusionTestPatch(Patch(5));
    EXPECT_EQ(mesh->GetPatch(kOccCol, 5)->m_Hidden, 0);
}

}  // namespace
