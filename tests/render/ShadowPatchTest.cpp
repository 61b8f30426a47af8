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

std::vector<HalixShadowVertex> Vertices(const HalixShadowPatch& patch) {
    std::vector<HalixShadowVertex> out(static_cast<size_t>(patch.columns * patch.rows));
    patch.WriteVertices(out.data());
    return out;
}

// The headless system and a shadow set with a 16-pixel disc.
class ShadowPatchTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless.created);
        ASSERT_TRUE(testsupport::LoadDiscShadow(shadows, system, 16, 5.0f, 255));
    }
    void LookDown() { system.GetCamera()->SetLookAt(1000.0f, 2000.0f, 900.0f, 1000.0f, 0.0f, 1000.0f); }

    rendertest::Headless3D headless;
    Halix3DClass& system = *headless.system;
    HalixShadowClass shadows{&system};
};

TEST_F(ShadowPatchTest, GridsFollowTheCellsAndHostileOnesAreSkipped) {
    LookDown();
    ASSERT_NE(shadows.GetShadowTexture(), nullptr);

    shadows.AddCaster(1.0f, FlatGround(100.0f), D3DXVECTOR3(1000.0f, 0.0f, 1000.0f), 255, 1, 1, 1, true);
    ASSERT_EQ(shadows.GetPatchCount(), 1);
    const HalixShadowPatch& patch = *shadows.GetPatch(0);
    // 400 to 1700 in steps of 100.
    EXPECT_EQ(patch.columns, 14);
    EXPECT_EQ(patch.rows, 14);
    const std::vector<HalixShadowVertex> vertices = Vertices(patch);
    ASSERT_EQ(vertices.size(), 196u);
    EXPECT_FLOAT_EQ(vertices[0].x, 400.0f - 1000.0f);
    EXPECT_FLOAT_EQ(vertices[0].y, 5.0f - 2000.0f);
    EXPECT_FLOAT_EQ(vertices[195].z, 1700.0f - 900.0f);
    EXPECT_EQ(vertices[1].colour, 0xFF010101u);
    // The cell under the caster takes the middle of the picture; 100 units away lies outside it.
    EXPECT_NEAR(vertices[6 * 14 + 6].u, 0.50390625f, 1e-3f);
    EXPECT_NEAR(vertices[6 * 14 + 6].v, 0.50390625f, 1e-3f);
    EXPECT_GT(vertices[6 * 14 + 7].u, 1.0f);
    EXPECT_LT(vertices[7 * 14 + 6].v, 0.0f);

    // A cell below one unit, a grid larger than a batch, a position that is not a number: no patch.
    shadows.AddCaster(1.0f, FlatGround(0.5f), D3DXVECTOR3(1000.0f, 0.0f, 1000.0f), 255, 1, 1, 1, true);
    shadows.AddCaster(1.0f, FlatGround(1.0f), D3DXVECTOR3(1000.0f, 0.0f, 1000.0f), 255, 1, 1, 1, true);
    shadows.AddCaster(1.0f, FlatGround(100.0f), D3DXVECTOR3(NAN, 0.0f, 1000.0f), 255, 1, 1, 1, true);
    shadows.AddCaster(1.0f, FlatGround(100.0f), D3DXVECTOR3(3.0e38f, 0.0f, 0.0f), 255, 1, 1, 1, true);
    EXPECT_EQ(shadows.GetPatchCount(), 1);
}

// Heights that count their reads; the key names them (source 0: no key).
class KeyedGround : public HalixShadowGround {
public:
    float GetCellSize() const override { return 100.0f; }
    float GetHeight(float x, float z) const override { return m_Base + x * 0.01f + z * 0.001f; }
    void GetRowHeights(const float* xs, int count, float z, float* out) const override {
        ++rowReads;
        HalixShadowGround::GetRowHeights(xs, count, z, out);
    }
    bool GetHeightKey(float, float, float, float, HalixShadowHeightKey* key) const override {
        if (source == 0) return false;
        *key = HalixShadowHeightKey{source, 1, 2};
        return true;
    }
    void Change(uint64_t newSource, float base) {
        source = newSource;
        m_Base = base;
    }
    uint64_t source = 7;
    mutable int rowReads = 0;

private:
    float m_Base = 10.0f;
};

// A caster on the same cells of the same ground keeps its heights; moving to other cells, other ground
// or ground without a key reads them again, and every patch holds what a fresh read gives.
TEST_F(ShadowPatchTest, HeightsAreReadAgainOnlyWhenTheCellsOrTheGroundChange) {
    LookDown();
    KeyedGround ground;
    HalixShadowClass fresh(&system);
    ASSERT_TRUE(testsupport::LoadDiscShadow(fresh, system, 16, 5.0f, 255));
    struct Step {
        float x;
        uint64_t source;
        float base;
        bool reads;
    } steps[] = {{1000.0f, 7, 10.0f, true}, {1000.0f, 7, 10.0f, false}, {1030.0f, 7, 10.0f, false},
                 {1130.0f, 7, 10.0f, true}, {1130.0f, 8, 20.0f, true},  {1130.0f, 0, 30.0f, true},
                 {1130.0f, 0, 30.0f, true}, {1130.0f, 8, 20.0f, true},  {1130.0f, 8, 20.0f, false}};
    for (const Step& s : steps) {
        ground.Change(s.source, s.base);
        ground.rowReads = 0;
        shadows.AddCaster(1.0f, ground, D3DXVECTOR3(s.x, 0.0f, 1000.0f), 255, 1, 1, 1, true);
        ASSERT_EQ(shadows.GetPatchCount(), 1);
        EXPECT_EQ(ground.rowReads > 0, s.reads) << "at " << s.x << " source " << s.source;
        KeyedGround unkeyed;
        unkeyed.Change(0, s.base);
        fresh.AddCaster(1.0f, unkeyed, D3DXVECTOR3(s.x, 0.0f, 1000.0f), 255, 1, 1, 1, true);
        const std::vector<HalixShadowVertex> got = Vertices(*shadows.GetPatch(0));
        const std::vector<HalixShadowVertex> want = Vertices(*fresh.GetPatch(0));
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < got.size(); ++i) {
            ASSERT_EQ(got[i].y, want[i].y) << i;
            ASSERT_EQ(got[i].u, want[i].u) << i;
        }
        shadows.Render({});
        fresh.Render({});
    }
}

TEST_F(ShadowPatchTest, PatchesWaitingForARenderAreCappedAndTheRenderFreesRoom) {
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

TEST_F(ShadowPatchTest, EachBatchIsOneDrawAndHoldsWhatRemainsSoTheLastPatchGetsItsOwn) {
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

TEST(ShadowPatchPictureTest, APatchDarkensTheGroundUnderItsCaster) {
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
