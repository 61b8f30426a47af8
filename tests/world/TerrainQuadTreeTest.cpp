/*
 * Checks the quadtree laid over one terrain page: its fitted planes, the vertices of its patches,
 * block streaming around a viewer and the view test for patches. Building the tree creates nodes
 * down to the 8 x 8 blocks; BuildBlock or UpdateNearBlocks later adds the quarters, patches and
 * sub-patches below a block. Nodes come from a shared pool, so the number in use shows what was
 * built and what was given back. Streaming depends on the manual clock, which the tests advance by
 * hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "platform/d3d9/D3DXMath.h"
#include "render/HalixFrustum.h"
#include "support/ManualClock.h"
#include "support/SyntheticTerrain.h"
#include "world/TerrainPage.h"
#include "world/TerrainQuadTree.h"

namespace {

// At 10 units per cell, a patch of 16 cells is 160 units wide, a block of 64 cells 640 and the
// page of 512 cells 5120.
constexpr float kQuadCell = 10.0f;

struct QuadTreeFixture : ::testing::Test {
    // The tree is given a bare pointer to the page, so the page is created first; as a later
    // member, the tree is also destroyed first.
    void Build(const std::function<float(int, int)>& h) {
        page = std::make_unique<TerrainPage>(0, 0, kQuadCell, testsupport::SyntheticPageHeights(h));
        tree = std::make_unique<TerrainQuadTree>(page.get(), pool);
    }
    // Every sample the node's plane was fitted over lies inside its slab.
    static void ExpectSlabHolds(const TerrainPage& p, const TerrainQuadNode& n) {
        int x1 = static_cast<int>(n.m_D.x / kQuadCell), z1 = static_cast<int>(n.m_D.z / kQuadCell);
        // The loop starts at the patch corner, not at m_A, because planes below patch level are
        // fitted from there too: a sub-patch starting at sample 72 in patch column 4 is checked
        // from sample 64.
        for (int i = 16 * n.m_PatchCol; i <= x1; ++i)
            for (int j = 16 * n.m_PatchRow; j <= z1; ++j) {
                // GetCellHeight clamps to samples 1 to 511, so on the page's edge the height
                // compared is that of the neighbouring inner sample.
                float off = p.GetCellHeight(i, j) - n.PlaneHeight(i * kQuadCell, j * kQuadCell);
                ASSERT_LE(std::fabs(off), n.m_PlaneT + 1e-2f)
                    << "depth " << n.m_Depth << " at " << i << "," << j;
            }
    }
    testsupport::ManualClock clock;
    // The 200 is no upper limit: the streaming test has 85 + 336 = 421 nodes in use.
    std::shared_ptr<TerrainQuadNodePool> pool = std::make_shared<TerrainQuadNodePool>(200);
    std::unique_ptr<TerrainPage> page;
    std::unique_ptr<TerrainQuadTree> tree;
};

TEST_F(QuadTreeFixture, BuiltDownToTheBlocksWithFittedSlabs) {
    // A slope with uneven bumps of up to 22 on top: no plane fits it exactly, so the slab needs
    // real thickness.
    Build([](int i, int j) { return static_cast<float>((i * 37 + j * 11) % 23) + 0.5f * i; });
    EXPECT_EQ(tree->GetPatchDepth(), 5);
    EXPECT_EQ(tree->GetBlockDepth(), 3);
    // Depths 0 to 3 and nothing below: 85 nodes.
    EXPECT_EQ(pool->CreatedCount() - pool->FreeCount(), 1u + 4u + 16u + 64u);
    for (int col = 0; col < 8; ++col)
        for (int row = 0; row < 8; ++row) {
            TerrainQuadNode* b = tree->GetBlock(col, row);
            ASSERT_NE(b, nullptr);
            EXPECT_EQ(b->m_Depth, 3);
            EXPECT_EQ(b->m_PatchCol, col * 4);
            EXPECT_EQ(b->m_PatchRow, row * 4);
            EXPECT_FALSE(b->HasChildren());
            // m_A is the low corner and m_D the high one: block (3, 5) starts at x = 1920 and ends
            // at z = 3840.
            EXPECT_FLOAT_EQ(b->m_A.x, col * 64 * kQuadCell);
            EXPECT_FLOAT_EQ(b->m_D.z, (row + 1) * 64 * kQuadCell);
        }
    ExpectSlabHolds(*page, *tree->GetRoot());
    ExpectSlabHolds(*page, *tree->GetBlock(3, 5));
}

TEST_F(QuadTreeFixture, APlaneIsFittedExactly) {
    Build([](int i, int j) { return 2.0f * i - 3.0f * j + 7.0f; });
    const TerrainQuadNode& b = *tree->GetBlock(2, 6);
    EXPECT_NEAR(b.m_PlaneT, 0.0f, 1e-2f);
    // x = 200 lies outside block (2, 6), which starts at x = 1280, so the plane is extended beyond
    // its own samples: 40 - 1200 + 7 = -1153.
    EXPECT_NEAR(b.PlaneHeight(200.0f, 4000.0f), 2.0f * 20 - 3.0f * 400 + 7.0f, 1e-2f);
}

TEST_F(QuadTreeFixture, SubPatchPlanesStartAtTheirPatchCorner) {
    // One spike at the first sample of patch (4, 4); the sub-patch at its far quarter still sees it.
    Build([](int i, int j) { return i == 64 && j == 64 ? 100.0f : 0.0f; });
    TerrainQuadNode* block = tree->GetBlock(1, 1);
    tree->BuildBlock(block);
    TerrainQuadNode* patch = block->m_Children[0]->m_Children[0];
    ASSERT_EQ(patch->m_Depth, 5);
    ASSERT_EQ(patch->m_PatchCol, 4);
    TerrainQuadNode* far = patch->m_Children[3];
    EXPECT_EQ(far->m_Depth, 6);
    EXPECT_FLOAT_EQ(far->m_A.x, 72 * kQuadCell);
    // The sub-patch's own samples from 72 on are all flat; the thickness can come only from the
    // spike at the patch corner.
    EXPECT_GT(far->m_PlaneT, 1.0f);
    ExpectSlabHolds(*page, *far);
    EXPECT_FALSE(far->HasChildren());
}

TEST_F(QuadTreeFixture, PatchVerticesInStripOrder) {
    Build([](int i, int j) { return static_cast<float>(i + 1000 * j); });
    tree->BuildBlock(tree->GetBlock(1, 2));
    const auto& v = tree->GetPatchVertices();
    // The first patch built is (4, 8): the low-x low-z one. Strip order: (0,0), (0,1), (1,0) ...
    struct Case {
        int index, k, r;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {2, 1, 0}, {33, 16, 1}, {34, 0, 2}, {272, 0, 16}, {288, 16, 16}};
    for (const Case& c : cases) {
        // Patch (4, 8) begins at sample (64, 128). Index 33 is therefore sample (80, 129), with
        // height 80 + 129000. The first texture pair counts cells within the patch, the second
        // spans the page: 80 / 512.
        int gx = 64 + c.k, gz = 128 + c.r;
        EXPECT_FLOAT_EQ(v[c.index].x, gx * kQuadCell) << c.index;
        EXPECT_FLOAT_EQ(v[c.index].z, gz * kQuadCell) << c.index;
        EXPECT_FLOAT_EQ(v[c.index].y, static_cast<float>(gx + 1000 * gz)) << c.index;
        EXPECT_FLOAT_EQ(v[c.index].u1, static_cast<float>(c.k)) << c.index;
        EXPECT_FLOAT_EQ(v[c.index].v1, static_cast<float>(c.r)) << c.index;
        EXPECT_FLOAT_EQ(v[c.index].u2, gx / 512.0f) << c.index;
        EXPECT_EQ(v[c.index].diffuse, 0xFFFFFFFFu) << c.index;
    }
    // 16 patches fill the block's 4624 vertices; the last one is patch (7, 11) at (16, 16).
    EXPECT_FLOAT_EQ(v[4623].x, (7 * 16 + 16) * kQuadCell);
    EXPECT_FLOAT_EQ(v[4623].z, (11 * 16 + 16) * kQuadCell);
    TerrainQuadNode* second = tree->GetBlock(1, 2)->m_Children[0]->m_Children[1];
    // Each patch takes 17 x 17 = 289 vertices and 604 indices: 16 strips of 34 plus 15 joins of 4.
    EXPECT_EQ(second->m_Range.m_FirstVertex, 289);
    EXPECT_EQ(second->m_Range.m_StartIndex, 604);
}

TEST_F(QuadTreeFixture, NearBlocksAreBuiltFarOnesReleasedAfterThirtySeconds) {
    Build([](int, int) { return 0.0f; });
    const float size = 64 * kQuadCell;
    auto inUse = [this] { return pool->CreatedCount() - pool->FreeCount(); };
    size_t before = inUse();
    // Radius 1 around block (0, 0): (0, 0), (0, 1), (1, 0) and (1, 1) (trunc(sqrt 2) = 1).
    tree->UpdateNearBlocks(10.0f, 0, 10.0f, size, 1, false);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(tree->GetBlock(c, r)->HasChildren(), c < 2 && r < 2) << c << "," << r;
    // A built block adds 4 quarters, 16 patches and 64 sub-patches, 84 nodes in all.
    EXPECT_EQ(inUse() - before, 4u * (4 + 16 + 64));
    // Far away: released only strictly after 30 s since the stamp.
    clock.Advance(30.0);
    // 7.5 block sizes puts the viewer in block (7, 7). The old blocks are out of range and keep
    // their stamp from time 0; exactly 30 s later they must still be there.
    tree->UpdateNearBlocks(7.5f * size, 0, 7.5f * size, size, 1, false);
    EXPECT_TRUE(tree->GetBlock(0, 0)->HasChildren());
    clock.Advance(0.01);
    // Time alone releases nothing; it takes another call after the limit has passed.
    tree->UpdateNearBlocks(7.5f * size, 0, 7.5f * size, size, 1, false);
    EXPECT_FALSE(tree->GetBlock(0, 0)->HasChildren());
    EXPECT_FALSE(tree->GetBlock(1, 1)->HasChildren());
    EXPECT_TRUE(tree->GetBlock(7, 7)->HasChildren());
    EXPECT_EQ(inUse() - before, 4u * (4 + 16 + 64)) << "four released, four built";
}

TEST_F(QuadTreeFixture, OneAtATimeBuildsOneBlockPerCallAndStampsAll) {
    Build([](int, int) { return 0.0f; });
    const float size = 64 * kQuadCell;
    // Moves the clock off its start so that a stamp can be told from zero.
    clock.Advance(5.0);
    int built[3] = {};
    for (int call = 0; call < 3; ++call) {
        // The viewer is in block (4, 0), so columns 3 to 5 and rows 0 to 1 are in range: six
        // blocks wait, and three calls build three of them. The counts are running totals.
        tree->UpdateNearBlocks(4.5f * size, 0, 0.5f * size, size, 1, true);
        for (int c = 3; c <= 5; ++c)
            for (int r = 0; r <= 1; ++r) built[call] += tree->GetBlock(c, r)->HasChildren() ? 1 : 0;
    }
    EXPECT_EQ(built[0], 1);
    EXPECT_EQ(built[1], 2);
    EXPECT_EQ(built[2], 3);
    EXPECT_GT(tree->GetBlockTime(5, 1), 0.0f) << "stamped while waiting its turn";
}

}  // namespace

// Patches are kept by their vertices, not their corners: flat ground below the view goes, a patch whose
// corners lie below it but whose peak rises into it stays, and so does a patch without vertex bounds.
TEST_F(QuadTreeFixture, OnlyPatchesWhollyOutsideTheViewAreDropped) {
    // Sample (90, 152) is inside patch (5, 9), which spans 80 to 96 and 144 to 160, so the patch's
    // four corners stay at height 0.
    Build([](int i, int j) { return i == 90 && j == 152 ? 500.0f : 0.0f; });
    tree->BuildBlock(tree->GetBlock(1, 2));
    auto patches = [this] {
        std::vector<TerrainQuadNode*> all;
        for (TerrainQuadNode* quarter : tree->GetBlock(1, 2)->m_Children)
            for (TerrainQuadNode* patch : quarter->m_Children) all.push_back(patch);
        return all;
    };
    // The eye stands at x = 400, short of the block's edge at 640, and in line with the spike at z
    // = 1520.
    auto frustumTowards = [](const D3DXVECTOR3& target) {
        const D3DXVECTOR3 eye(400.0f, 50.0f, 1520.0f), up(0.0f, 1.0f, 0.0f);
        D3DXMATRIX view, projection;
        D3DXMatrixLookAtLH(&view, &eye, &target, &up);
        D3DXMatrixPerspectiveFovLH(&projection, 0.785f, 4.0f / 3.0f, 1.0f, 5000.0f);
        HalixFrustum frustum;
        frustum.Update(view, projection);
        return frustum;
    };
    auto at = [](const std::vector<TerrainQuadNode*>& list, int col, int row) {
        return std::any_of(list.begin(), list.end(), [&](const TerrainQuadNode* p) {
            return p->m_PatchCol == col && p->m_PatchRow == row;
        });
    };

    // Looking up over the flat ground: only the spike at cell (90, 152), patch (5, 9), reaches the view.
    std::vector<TerrainQuadNode*> list = patches();
    // A node that was never built has no vertex bounds to test, so it has to be kept.
    TerrainQuadNode unbounded;
    list.push_back(&unbounded);
    // The view rises by about 26.6 degrees with a half angle of 22.5, so its lower edge still
    // climbs by about 4 and misses the ground. The peak, 500 ahead and 450 up, stands at about 42
    // degrees and is inside.
    const HalixFrustum up = frustumTowards(D3DXVECTOR3(1400.0f, 550.0f, 1520.0f));
    // The list is edited in place and the number removed is returned: 17 go in, 15 leave, and the
    // two that stay keep their order.
    EXPECT_EQ(TerrainQuadTree::RemovePatchesOutsideView(up, &list), 15);
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(at(list, 5, 9));
    EXPECT_EQ(list[1], &unbounded);

    // Looking down the same row: the ground ahead stays.
    list = patches();
    TerrainQuadTree::RemovePatchesOutsideView(frustumTowards(D3DXVECTOR3(1000.0f, 0.0f, 1520.0f)), &list);
    EXPECT_TRUE(at(list, 4, 9) && at(list, 6, 9) && at(list, 7, 9));
    // The view is narrow near the eye: at x = 800 it reaches to about z = 1742, so patch (4, 11),
    // which begins at z = 1760, drops out.
    EXPECT_LT(list.size(), 16u);
}
