#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "render/HalixCamera.h"
#include "render/HalixPixelTexture.h"
#include "render/HalixShadowClass.h"
#include "render/RenderGLSupport.h"
#include "render/RenderTestSupport.h"
#include "support/ShadowPicture.h"

namespace {

class FlatGround : public HalixShadowGround {
public:
    explicit FlatGround(float cell, float height = 0.0f) : m_Cell(cell), m_Height(height) {}
    float GetCellSize() const override { return m_Cell; }
    float GetHeight(float, float) const override { return m_Height; }

private:
    float m_Cell, m_Height;
};

TEST(ShadowPatchTest, GridsFollowTheCellsAndHostileOnesAreSkipped) {
    rendertest::Headless3D headless;
    ASSERT_TRUE(headless.created);
    Halix3DClass& system = *headless.system;
    system.GetCamera()->SetLookAt(1000.0f, 2000.0f, 900.0f, 1000.0f, 0.0f, 1000.0f);
    HalixShadowClass shadows(&system);
    ASSERT_TRUE(testsupport::LoadDiscShadow(shadows, system, 16, 5.0f, 255));
    ASSERT_NE(shadows.GetShadowTexture(), nullptr);

    shadows.AddCaster(1.0f, FlatGround(100.0f), D3DXVECTOR3(1000.0f, 0.0f, 1000.0f), 255, 1, 1, 1, true);
    ASSERT_EQ(shadows.GetPatchCount(), 1);
    const HalixShadowPatch& patch = *shadows.GetPatch(0);
    // 400 to 1700 in steps of 100.
    EXPECT_EQ(patch.columns, 14);
    EXPECT_EQ(patch.rows, 14);
    ASSERT_EQ(patch.vertices.size(), 196u);
    EXPECT_FLOAT_EQ(patch.vertices[0].x, 400.0f - 1000.0f);
    EXPECT_FLOAT_EQ(patch.vertices[0].y, 5.0f - 2000.0f);
    EXPECT_FLOAT_EQ(patch.vertices[195].z, 1700.0f - 900.0f);
    EXPECT_EQ(patch.vertices[1].colour, 0xFF010101u);
    // The cell under the caster takes the middle of the picture; 100 units away lies outside it.
    EXPECT_NEAR(patch.vertices[6 * 14 + 6].u, 0.50390625f, 1e-3f);
    EXPECT_NEAR(patch.vertices[6 * 14 + 6].v, 0.50390625f, 1e-3f);
    EXPECT_GT(patch.vertices[6 * 14 + 7].u, 1.0f);
    EXPECT_LT(patch.vertices[7 * 14 + 6].v, 0.0f);

    // A cell below one unit, a grid larger than a batch, a position that is not a number: no patch.
    shadows.AddCaster(1.0f, FlatGround(0.5f), D3DXVECTOR3(1000.0f, 0.0f, 1000.0f), 255, 1, 1, 1, true);
    shadows.AddCaster(1.0f, FlatGround(1.0f), D3DXVECTOR3(1000.0f, 0.0f, 1000.0f), 255, 1, 1, 1, true);
    shadows.AddCaster(1.0f, FlatGround(100.0f), D3DXVECTOR3(NAN, 0.0f, 1000.0f), 255, 1, 1, 1, true);
    shadows.AddCaster(1.0f, FlatGround(100.0f), D3DXVECTOR3(3.0e38f, 0.0f, 0.0f), 255, 1, 1, 1, true);
    EXPECT_EQ(shadows.GetPatchCount(), 1);
}

TEST(ShadowPatchTest, PatchesWaitingForARenderAreCappedAndTheRenderFreesRoom) {
    rendertest::Headless3D headless;
    ASSERT_TRUE(headless.created);
    Halix3DClass& system = *headless.system;
    HalixShadowClass shadows(&system);
    ASSERT_TRUE(testsupport::LoadDiscShadow(shadows, system, 16, 5.0f, 255));
    const FlatGround ground(400.0f);
    // Frames whose scene pass never runs must not grow the patches without end.
    for (int i = 0; i < HalixShadowClass::kMaxPatches + 10; ++i)
        shadows.AddCaster(1.0f, ground, D3DXVECTOR3(1000.0f, 0.0f, 1000.0f), 255, 1, 1, 1, false);
    EXPECT_EQ(shadows.GetPatchCount(), HalixShadowClass::kMaxPatches);
    EXPECT_GT(shadows.Render({}), 0);
    EXPECT_EQ(shadows.GetPatchCount(), 0);
    shadows.AddCaster(1.0f, ground, D3DXVECTOR3(1000.0f, 0.0f, 1000.0f), 255, 1, 1, 1, false);
    EXPECT_EQ(shadows.GetPatchCount(), 1);
}

TEST(ShadowPatchTest, EachBatchIsOneDrawAndHoldsWhatRemainsSoTheLastPatchGetsItsOwn) {
    rendertest::Headless3D headless;
    ASSERT_TRUE(headless.created);
    Halix3DClass& system = *headless.system;
    HalixShadowClass shadows(&system);
    ASSERT_TRUE(testsupport::LoadDiscShadow(shadows, system, 16, 5.0f, 255));
    const FlatGround ground(100.0f);
    auto& draws = headless.D3D()->NullControl().draws;
    struct Case {
        int casters, draws, batches;
    };
    for (const Case& c : {Case{1, 1, 2}, Case{2, 2, 2}, Case{3, 2, 2}}) {
        for (int i = 0; i < c.casters; ++i)
            shadows.AddCaster(1.0f, ground,
                              D3DXVECTOR3(1000.0f + 300.0f * static_cast<float>(i), 0.0f, 1000.0f), 255, 1, 1,
                              1, false);
        draws.clear();
        EXPECT_EQ(shadows.Render({}), c.draws) << c.casters;
        EXPECT_EQ(shadows.GetBatchesBegun(), c.batches) << c.casters;
        EXPECT_EQ(shadows.GetPatchCount(), 0);
        ASSERT_EQ(draws.size(), static_cast<size_t>(c.draws));
        UINT triangles = 0;
        for (const auto& draw : draws) triangles += draw.primitiveCount;
        EXPECT_EQ(triangles, static_cast<UINT>(c.casters) * 2u * 13 * 13);
    }
}

TEST(ShadowPatchTest, APatchDarkensTheGroundUnderItsCaster) {
    rendertest::RunWithGL3D(64, 64, [](rendertest::Headless3D& gl, std::string&) {
        Halix3DClass& system = *gl.system;
        IDirect3DDevice9* d3d = gl.D3D();
        HalixCamera* camera = system.GetCamera();
        camera->SetProjection(0.9f, 64.0f, 64.0f, 10.0f, 5000.0f);
        camera->SetLookAt(1000.0f, 1200.0f, 300.0f, 1000.0f, 0.0f, 1000.0f);
        HalixShadowClass shadows(&system);
        ASSERT_TRUE(testsupport::LoadDiscShadow(shadows, system, 16, 5.0f, 255));
        shadows.AddCaster(2.0f, FlatGround(100.0f), D3DXVECTOR3(1000.0f, 0.0f, 1000.0f), 255, 1, 1, 1, false);
        d3d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFFu, 1.0f, 0);
        d3d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        const int drawn = shadows.Render({});
        EXPECT_EQ(drawn, 1);
        std::vector<uint32_t> argb;
        UINT w = 0, h = 0;
        ASSERT_TRUE(d3d->ReadRenderTarget(argb, w, h));
        EXPECT_TRUE(testsupport::PixelNear(argb, w, 32, 32, 0x010101u, 24));
        EXPECT_TRUE(testsupport::PixelNear(argb, w, 2, 2, 0xFFFFFFu, 2));
    });
}

}  // namespace
