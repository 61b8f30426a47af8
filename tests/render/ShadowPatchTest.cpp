/*
 * Checks ground shadows from caster to pixel: AddCaster lays a grid patch over the ground, the
 * patch waits in a list, and Render draws the waiting patches in batches and empties the list.
 * Small ground classes supply the heights, so that grid sizes, height reads and pool blocks can be
 * counted exactly. The fixture's tests count draws on the null device, while the two picture tests
 * render through OpenGL and compare pixels. A patch has to be read before Render takes it away.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <vector>

#include "core/PoolTemplateClass.h"
#include "platform/d3d9/D3DXEffect.h"
#include "render/HalixCamera.h"
#include "render/HalixPixelTexture.h"
#include "render/HalixRenderResources.h"
#include "render/HalixShader.h"
#include "render/HalixShaderSystem.h"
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

// The array needs columns * rows entries before WriteVertices fills it. Vertices lie row by row,
// so with 14 columns, column 6 of row 6 is at 6 * 14 + 6 = 90. The copy stays usable after Render.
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
    // The eye stands 100 units beside the target in z, because a view straight down would run
    // parallel to a vertical up vector and leave the sideways axis undefined.
    void LookDown() { system.GetCamera()->SetLookAt(1000.0f, 2000.0f, 900.0f, 1000.0f, 0.0f, 1000.0f); }

    // The order of these members matters: system refers into headless, and shadows takes its
    // address. Destruction runs backwards, so the shadow goes before the device it uses.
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
    // Positions are stored relative to the eye at (1000, 2000, 900). The first corner's y is the
    // ground at 0, lifted by 5 and lowered by the eye's 2000, which gives -1995.
    EXPECT_FLOAT_EQ(vertices[0].x, 400.0f - 1000.0f);
    EXPECT_FLOAT_EQ(vertices[0].y, 5.0f - 2000.0f);
    EXPECT_FLOAT_EQ(vertices[195].z, 1700.0f - 900.0f);
    EXPECT_EQ(vertices[1].colour, 0xFF010101u);
    // The cell under the caster takes the middle of the picture; 100 units away lies outside it.
    EXPECT_NEAR(vertices[6 * 14 + 6].u, 0.50390625f, 1e-3f);
    EXPECT_NEAR(vertices[6 * 14 + 6].v, 0.50390625f, 1e-3f);
    // A cell is 100 units and the picture 128 wide, so one column further adds 100 / 128 = 0.78 to
    // u and takes it from 0.504 to 1.285. One row further lowers v by as much, to -0.277.
    EXPECT_GT(vertices[6 * 14 + 7].u, 1.0f);
    EXPECT_LT(vertices[7 * 14 + 6].v, 0.0f);

    // A cell below one unit, a grid larger than a batch, a position that is not a number: no patch.
    shadows.AddCaster(1.0f, FlatGround(0.5f), D3DXVECTOR3(1000.0f, 0.0f, 1000.0f), 255, 1, 1, 1, true);
    shadows.AddCaster(1.0f, FlatGround(1.0f), D3DXVECTOR3(1000.0f, 0.0f, 1000.0f), 255, 1, 1, 1, true);
    shadows.AddCaster(1.0f, FlatGround(100.0f), D3DXVECTOR3(NAN, 0.0f, 1000.0f), 255, 1, 1, 1, true);
    // 3.0e38 is still a finite float, so a test for NaN alone would let it through, but adding a
    // cell of 100 to it changes nothing and the grid would collapse.
    shadows.AddCaster(1.0f, FlatGround(100.0f), D3DXVECTOR3(3.0e38f, 0.0f, 0.0f), 255, 1, 1, 1, true);
    EXPECT_EQ(shadows.GetPatchCount(), 1);
}

// Heights that count their reads; the key names them (source 0: no key).
class KeyedGround : public HalixShadowGround {
public:
    float GetCellSize() const override { return 100.0f; }
    // Rises at different rates along x and z, so a height read for the wrong column or row shows
    // up: (1000, 1000) gives 21 and (1100, 1000) gives 22.
    float GetHeight(float x, float z) const override { return m_Base + x * 0.01f + z * 0.001f; }
    void GetRowHeights(const float* xs, int count, float z, float* out) const override {
        ++rowReads;
        HalixShadowGround::GetRowHeights(xs, count, z, out);
    }
    // The key ignores the area asked about, so noticing a move to other cells is left to the
    // shadow code. Source 0 returns false and leaves the key unwritten.
    bool GetHeightKey(float, float, float, float, HalixShadowHeightKey* key) const override {
        if (source == 0) return false;
        *key = HalixShadowHeightKey{source, 1, 2};
        return true;
    }
    // Source and base change together, because heights kept under a key are used again while the
    // key stays the same; a new base under the old source would go unnoticed.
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
// A patch's grid vertices are blocks of the shadow patches' pool, taken by AddCaster and given back by
// the Render that draws them (the next block taken is one of them), or by the shadow's end.
TEST_F(ShadowPatchTest, GridVerticesAreBlocksOfThePatchPoolUntilTheyAreDrawn) {
    LookDown();
    PoolTemplateClass& pool = PoolTemplateClass::ShadowPatchPool();
    {
        // Enough free blocks that the two grids below do not make the pool grow, so the counts are exact.
        std::vector<void*> warm;
        // Holds the blocks until 400 are taken, since freeing each at once could hand out the same
        // block again and leave the pool small. The two grids need 392.
        for (int i = 0; i < 400; ++i) warm.push_back(pool.Alloc());
        for (void* block : warm) pool.Free(block);
    }
    const int free = pool.Available();
    ASSERT_GE(free, 400);
    const FlatGround ground(100.0f);
    shadows.AddCaster(1.0f, ground, D3DXVECTOR3(1000.0f, 0.0f, 1000.0f), 255, 1, 1, 1, true);
    shadows.AddCaster(1.0f, ground, D3DXVECTOR3(1100.0f, 0.0f, 1000.0f), 255, 1, 1, 1, true);
    ASSERT_EQ(shadows.GetPatchCount(), 2);
    EXPECT_EQ(pool.Available(), free - 2 * 196) << "14 x 14 blocks a patch";
    std::set<const void*> blocks;
    for (int p = 0; p < 2; ++p)
        for (size_t i = 0; i < shadows.GetPatch(p)->vertices.size(); ++i)
            blocks.insert(&shadows.GetPatch(p)->vertices[i]);
    EXPECT_EQ(blocks.size(), 2u * 196u);
    EXPECT_GT(shadows.Render({}), 0);
    EXPECT_EQ(pool.Available(), free);
    void* next = pool.Alloc();
    EXPECT_EQ(blocks.count(next), 1u) << "the last block given back comes out first";
    pool.Free(next);

    {
        // This shadow is never rendered, so its 196 blocks can come back only through its
        // destructor at the end of the scope.
        HalixShadowClass other{&system};
        ASSERT_TRUE(testsupport::LoadDiscShadow(other, system, 16, 5.0f, 255));
        other.AddCaster(1.0f, ground, D3DXVECTOR3(1000.0f, 0.0f, 1000.0f), 255, 1, 1, 1, true);
        EXPECT_EQ(pool.Available(), free - 196);
    }
    EXPECT_EQ(pool.Available(), free) << "a shadow that goes gives its waiting patches' blocks back";
}

TEST_F(ShadowPatchTest, HeightsAreReadAgainOnlyWhenTheCellsOrTheGroundChange) {
    LookDown();
    KeyedGround ground;
    HalixShadowClass fresh(&system);
    ASSERT_TRUE(testsupport::LoadDiscShadow(fresh, system, 16, 5.0f, 255));
    // reads says whether the step must fetch heights. Going from 1000 to 1030 stays on the same
    // 100-unit cells and fetches none, while 1130 shifts the grid. Source 0 has no key and is read
    // both times; it also displaces the heights kept for source 8, so the return to 8 reads once
    // more before the last step can reuse them.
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
            // Compared exactly, since kept heights must equal fresh ones to the last bit. u
            // matters at 1030, where the heights are kept but the picture still has to follow the
            // caster.
            ASSERT_EQ(got[i].y, want[i].y) << i;
            ASSERT_EQ(got[i].u, want[i].u) << i;
        }
        // Empties both lists, so that the next step again finds its patch at index 0.
        shadows.Render({});
        fresh.Render({});
    }
}

TEST_F(ShadowPatchTest, PatchesWaitingForARenderAreCappedAndTheRenderFreesRoom) {
    const FlatGround ground(400.0f);
    // Frames whose scene pass never runs must not grow the patches without end.
    for (int i = 0; i < HalixShadowClass::kMaxPatches + 10; ++i)
        shadows.AddCaster(1.0f, ground, D3DXVECTOR3(1000.0f, 0.0f, 1000.0f), 255, 1, 1, 1, false);
    // The ten casters beyond the limit add no patch and do not replace a waiting one in the count.
    EXPECT_EQ(shadows.GetPatchCount(), HalixShadowClass::kMaxPatches);
    EXPECT_GT(shadows.Render({}), 0);
    EXPECT_EQ(shadows.GetPatchCount(), 0);
    shadows.AddCaster(1.0f, ground, D3DXVECTOR3(1000.0f, 0.0f, 1000.0f), 255, 1, 1, 1, false);
    EXPECT_EQ(shadows.GetPatchCount(), 1);
}

TEST_F(ShadowPatchTest, EachBatchIsOneDrawAndHoldsWhatRemainsSoTheLastPatchGetsItsOwn) {
    // A disc reaching the picture's edge: every cell of every grid may show it and is drawn.
    ASSERT_TRUE(testsupport::LoadDiscShadow(shadows, system, 16, 12.0f, 255));
    const FlatGround ground(100.0f);
    auto& draws = headless.D3D()->NullControl().draws;
    struct Case {
        int casters, draws, batches;
    };
    // Two batches are begun in each case, but the draws differ: a single caster leaves one batch
    // without a draw, and three casters share two draws, so patches are merged and not drawn one
    // by one.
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
        // Each grid has 13 x 13 cells of two triangles, 338 per caster and 1014 for three, so
        // merging must neither lose nor repeat a cell.
        EXPECT_EQ(triangles, static_cast<UINT>(c.casters) * 2u * 13 * 13);
    }
}

// A picture clear at its edge shows nothing beyond it: of a size-1 grid of cells of 100 only the 2 x 2
// cells the picture's 128 units cover about the caster are drawn; a picture whose edge shows keeps all.
TEST_F(ShadowPatchTest, OnlyCellsReachingIntoAPictureClearAtItsEdgeAreDrawn) {
    LookDown();
    auto& draws = headless.D3D()->NullControl().draws;
    struct Case {
        float discRadius;
        UINT triangles;
    };
    // Around the caster at 1000 the picture reaches from 936 to 1064, which touches the cells 900
    // to 1000 and 1000 to 1100 on each axis: four cells, 8 triangles. The wider disc keeps the
    // full 338.
    for (const Case& c : {Case{5.0f, 2u * 2 * 2}, Case{12.0f, 2u * 13 * 13}}) {
        ASSERT_TRUE(testsupport::LoadDiscShadow(shadows, system, 16, c.discRadius, 255));
        shadows.AddCaster(1.0f, FlatGround(100.0f), D3DXVECTOR3(1000.0f, 0.0f, 1000.0f), 255, 1, 1, 1, false);
        draws.clear();
        EXPECT_EQ(shadows.Render({}), 1) << c.discRadius;
        ASSERT_EQ(draws.size(), 1u);
        EXPECT_EQ(draws[0].primitiveCount, c.triangles) << c.discRadius;
    }
}

// The cells left out change no pixel: the patch drawn by Render is the whole grid drawn through the same
// effect, with a disc nearly touching the picture's edge.
TEST(ShadowPatchPictureTest, CellsBeyondThePictureAreLeftOutWithTheSamePicture) {
    rendertest::RunWithGL3D(128, 128, [](rendertest::Headless3D& gl, std::string&) {
        Halix3DClass& system = *gl.system;
        IDirect3DDevice9* d3d = gl.D3D();
        HalixCamera* camera = system.GetCamera();
        camera->SetProjection(1.2f, 128.0f, 128.0f, 10.0f, 5000.0f);
        camera->SetLookAt(1000.0f, 700.0f, 999.0f, 1000.0f, 0.0f, 1000.0f);
        HalixShadowClass shadows(&system);
        ASSERT_TRUE(testsupport::LoadDiscShadow(shadows, system, 16, 7.4f, 255));
        shadows.AddCaster(3.0f, FlatGround(25.0f), D3DXVECTOR3(1000.0f, 0.0f, 1000.0f), 200, 30, 30, 30,
                          false);
        ASSERT_EQ(shadows.GetPatchCount(), 1);
        const HalixShadowPatch& patch = *shadows.GetPatch(0);
        // Copied before Render, which empties the patch list; patch must not be used after that
        // call.
        const std::vector<HalixShadowVertex> grid = Vertices(patch);
        std::vector<HalixShadowVertex> triangles;
        for (int i = 0; i + 1 < patch.rows; ++i)
            for (int j = 0; j + 1 < patch.columns; ++j) {
                const int c = i * patch.columns + j;
                // Splits a cell along the diagonal from c + 1 to c + columns. With 14 columns the
                // first cell would give 0, 14, 1 and 1, 14, 15.
                for (int k : {c, c + patch.columns, c + 1, c + 1, c + patch.columns, c + patch.columns + 1})
                    triangles.push_back(grid[static_cast<size_t>(k)]);
            }
        d3d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        d3d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF808080u, 1.0f, 0);
        EXPECT_EQ(shadows.Render({}), 1);
        std::vector<uint32_t> drawn, whole;
        UINT w = 0, h = 0;
        ASSERT_TRUE(d3d->ReadRenderTarget(drawn, w, h));

        d3d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF808080u, 1.0f, 0);
        HalixShaderSystem* shaders = system.GetRenderResources()->GetShaderSystem();
        // Type 21 is selected first because the calls after it work on the current effect.
        // BeginPass comes after the last parameter, since an effect applies values set earlier
        // when the pass begins.
        shaders->SelectShader(21);
        shaders->ApplyVertexDeclaration();
        shaders->SelectTechnique({nullptr, 0, ""});
        shaders->SetTypeParameters();
        ID3DXEffect* effect = shaders->GetCurrent()->GetEffect();
        effect->SetTexture(effect->GetParameterByName(nullptr, "ShadowMap"),
                           shadows.GetShadowTexture()->GetTexture());
        const float colour[4] = {30 / 255.0f, 30 / 255.0f, 30 / 255.0f, 200 / 255.0f};
        effect->SetFloatArray(effect->GetParameterByName(nullptr, "ShadowColor"), colour, 4);
        D3DXMATRIX identity, carried{};
        D3DXMatrixIdentity(&identity);
        shaders->SetTransformParameters(identity);
        // With the other elements 0, a position whose w is 1 becomes (0, 0, 0, 1) and adds no
        // offset, so the picture coordinates are those already stored in u and v.
        carried._44 = 1.0f;
        effect->SetMatrix(effect->GetParameterByName(nullptr, "gmatProjectShadow"), &carried);
        shaders->BeginPass(0, 0);
        d3d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(triangles.size() / 3), triangles.data(),
                             sizeof(HalixShadowVertex));
        shaders->EndShader();
        ASSERT_TRUE(d3d->ReadRenderTarget(whole, w, h));
        size_t shaded = 0, differing = 0;
        for (size_t i = 0; i < whole.size(); ++i) {
            // The cleared background has 0x80 in this byte, so a value below 0x60 counts as
            // shaded. More than 100 such pixels are required, because two empty pictures would be
            // equal as well.
            shaded += (whole[i] & 0xFF) < 0x60u ? 1 : 0;
            differing += drawn[i] != whole[i] ? 1 : 0;
        }
        EXPECT_GT(shaded, 100u);
        EXPECT_EQ(differing, 0u);
    });
}

TEST(ShadowPatchPictureTest, APatchDarkensTheGroundUnderItsCaster) {
    rendertest::RunWithGL3D(64, 64, [](rendertest::Headless3D& gl, std::string&) {
        Halix3DClass& system = *gl.system;
        IDirect3DDevice9* d3d = gl.D3D();
        HalixCamera* camera = system.GetCamera();
        camera->SetProjection(0.9f, 64.0f, 64.0f, 10.0f, 5000.0f);
        // The camera aims at the caster, so pixel (32, 32) looks at the middle of the shadow and
        // (2, 2) well away from it. The eye is about 1389 units off, inside the depth range of 10
        // to 5000.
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
