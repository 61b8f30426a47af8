#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "core/PoolTemplateClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixProjectedShadow.h"
#include "render/HalixRenderResources.h"
#include "render/HalixShaderSystem.h"
#include "render/HalixShadowCache.h"
#include "render/HalixTargetTexturePool.h"
#include "render/RenderGLSupport.h"
#include "render/RenderTestSupport.h"
#include "support/BugReportCapture.h"

namespace {

class CountingGround : public HalixShadowGround {
public:
    explicit CountingGround(float cell) : m_Cell(cell) {}
    float GetCellSize() const override { return m_Cell; }
    float GetHeight(float x, float) const override {
        ++calls;
        return x * 0.01f;
    }
    bool TryGetHeight(float x, float z, float* height) const override {
        *height = known ? GetHeight(x, z) : 0.0f;
        return known;
    }
    mutable int calls = 0;
    bool known = true;

private:
    float m_Cell;
};

struct ProjectedShadowTest : ::testing::Test {
    rendertest::Headless3D headless;
    Halix3DClass& System() { return *headless.system; }
    std::vector<D3D9DrawRecord>& Draws() { return headless.D3D()->NullControl().draws; }
    HalixTargetTexturePool* Pool() { return System().GetRenderResources()->GetTargetPool(); }
    void SetUp() override {
        ASSERT_TRUE(headless.created);
        System().GetCamera()->SetLookAt(1000.0f, 2000.0f, 900.0f, 1000.0f, 0.0f, 1000.0f);
    }
    HalixShadowReceiverRequest Request(const HalixShadowGround& ground, float size) {
        HalixShadowReceiverRequest r;
        r.terrain = &ground;
        r.position = D3DXVECTOR3(1000.0f, 0.0f, 1000.0f);
        r.size = size;
        return r;
    }
};

TEST(ProjectedShadowLightTest, BigCastersLookStraightDownAndLowSunsAreRaised) {
    struct Case {
        D3DXVECTOR3 sun;
        float size;
        D3DXVECTOR3 expected;
    };
    const float h = 0.6f / std::sqrt(2.0f);
    const float n = std::sqrt(0.001f * 0.001f * 2.0f + 0.99f * 0.99f);
    for (const Case& c : {Case{{0.3f, -0.9f, 0.0f}, 12.0f, {0.001f / n, 0.99f / n, 0.001f / n}},
                          Case{{0.5f, -0.2f, 0.5f}, 3.0f, {h, -0.8f, h}},
                          Case{{-1.0f, 0.1f, 0.0f}, 5.0f, {-0.6f, -0.8f, 0.0f}},
                          Case{{0.6f, -0.8f, 0.0f}, 1.0f, {0.6f, -0.8f, 0.0f}},
                          // Straight down leans a little, so the light's view stays defined.
                          Case{{0.0f, -1.0f, 0.0f}, 1.0f, {0.001f, -1.0f, 0.001f}}}) {
        const D3DXVECTOR3 l = HalixProjectedShadow::LightDirection(c.sun, c.size);
        EXPECT_NEAR(l.x, c.expected.x, 1e-4f) << c.size;
        EXPECT_NEAR(l.y, c.expected.y, 1e-4f) << c.size;
        EXPECT_NEAR(l.z, c.expected.z, 1e-4f) << c.size;
    }
}

TEST_F(ProjectedShadowTest, TheFullTargetIsClearedOnlyBeforeTheFirstSilhouette) {
    HalixProjectedShadow shadow;
    const int free = Pool()->GetFreeCount();
    ASSERT_TRUE(shadow.AcquireTarget());
    EXPECT_EQ(Pool()->GetFreeCount(), free - 1);
    EXPECT_TRUE(shadow.NeedsClear());
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 1000.0f, 0.0f, 1000.0f);
    auto& control = headless.D3D()->NullControl();
    const int clears = control.clears;
    ASSERT_TRUE(shadow.BeginShadowScene(world, 1000.0f, 0.0f, 1000.0f, 100, 20, 30, 40, 1.0f));
    EXPECT_EQ(control.clears, clears + 2);
    EXPECT_EQ(control.lastClearColor, HalixProjectedShadow::kClearColour);
    ASSERT_TRUE(shadow.EndShadowScene());
    ASSERT_TRUE(shadow.BeginShadowScene(world, 1000.0f, 0.0f, 1000.0f, 100, 20, 30, 40, 1.0f));
    EXPECT_EQ(control.clears, clears + 3);
    ASSERT_TRUE(shadow.EndShadowScene());
    // The shader types that draw the silhouette read the colour and matrix from the camera.
    HalixCamera* camera = System().GetCamera();
    EXPECT_FLOAT_EQ(camera->GetShadowColour().a, 100.0f);
    EXPECT_FLOAT_EQ(camera->GetShadowColour().b, 40.0f);
    EXPECT_FLOAT_EQ(camera->GetShadowLightDistance(), HalixProjectedShadow::kDefaultLightDistance);
    const D3DXMATRIX expected = world * shadow.GetLightView() * shadow.GetLightProjection();
    EXPECT_FLOAT_EQ(camera->GetShadowMatrix()._41, expected._41);
    EXPECT_FLOAT_EQ(camera->GetShadowMatrix()._22, expected._22);

    shadow.Reset();
    EXPECT_FALSE(shadow.HoldsSurface());
    EXPECT_EQ(Pool()->GetFreeCount(), free);
}

// The target holds a silhouette from the end of a pass until the next pass begins or the target goes
// back; the timer runs on with the frame time and starts again past a fifteenth of a second.
TEST_F(ProjectedShadowTest, TheShadowIsValidFromItsSilhouetteUntilTheNextPassOrItsTargetGoes) {
    HalixProjectedShadow shadow;
    ASSERT_TRUE(shadow.AcquireTarget());
    EXPECT_FALSE(shadow.IsValid());
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 1000.0f, 0.0f, 1000.0f);
    ASSERT_TRUE(shadow.BeginShadowScene(world, 1000.0f, 0.0f, 1000.0f, 150, 4, 4, 4, 1.0f));
    ASSERT_TRUE(shadow.EndShadowScene());
    shadow.MarkValid(0.04f);
    EXPECT_TRUE(shadow.IsValid());
    EXPECT_FLOAT_EQ(shadow.GetTimer(), 0.04f);
    shadow.MarkValid(0.02f);
    EXPECT_FLOAT_EQ(shadow.GetTimer(), 0.06f);
    shadow.MarkValid(0.02f);
    EXPECT_EQ(shadow.GetTimer(), 0.0f) << "past 0.0667";
    shadow.MarkValid(NAN);
    EXPECT_EQ(shadow.GetTimer(), 0.0f);

    // A pass that cannot begin leaves no valid picture behind.
    System().GetDevice()->SetLost(true);
    EXPECT_FALSE(shadow.BeginShadowScene(world, 1000.0f, 0.0f, 1000.0f, 150, 4, 4, 4, 1.0f));
    EXPECT_FALSE(shadow.IsValid());
    System().GetDevice()->SetLost(false);
    shadow.MarkValid(0.01f);
    shadow.ReleaseTarget();
    EXPECT_FALSE(shadow.IsValid());
    shadow.MarkValid(0.01f);
    shadow.Reset();
    EXPECT_FALSE(shadow.IsValid());
    EXPECT_EQ(shadow.GetTimer(), 0.0f);
}

// The caster's own triangles are left out like cells when their lookup lies wholly beyond one side of the
// target: of one under the caster, one straddling the light's view and one 600 away, two are drawn.
TEST_F(ProjectedShadowTest, ExtraTrianglesOutsideTheTargetAreLeftOut) {
    HalixProjectedShadow shadow;
    ASSERT_TRUE(shadow.AcquireTarget());
    System().GetDevice()->SetDirectionalLight(0.0f, -1.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 1000.0f, 0.0f, 1000.0f);
    const D3DXVECTOR3 eye = *System().GetCamera()->GetEyePosition();
    std::vector<HalixShadowVertex> extra;
    for (const D3DXVECTOR3& a :
         {D3DXVECTOR3(990, 10, 990), D3DXVECTOR3(1240, 10, 990), D3DXVECTOR3(1600, 10, 990)})
        for (const D3DXVECTOR3& v : {a, a + D3DXVECTOR3(0, 0, 40), a + D3DXVECTOR3(40, 0, 0)})
            extra.push_back({v.x - eye.x, v.y - eye.y, v.z - eye.z, 0, 1, 0, 0xFFFFFFFFu, 0, 0});
    HalixShaderSystem* shaders = System().GetRenderResources()->GetShaderSystem();
    for (const int type : {21, 22}) {
        Draws().clear();
        shaders->SelectShader(type);
        shadow.BeginProjectPass(world, 1.0f);
        HalixShadowReceiverRequest request;
        request.position = D3DXVECTOR3(1000.0f, 0.0f, 1000.0f);
        request.extra = extra.data();
        request.extraCount = static_cast<int>(extra.size());
        shadow.DrawReceivers(request);
        shaders->EndShader();
        ASSERT_EQ(Draws().size(), 1u) << type;
        // Only the terrain's receiving effect turns lookups outside the target into no shadow.
        EXPECT_EQ(Draws()[0].primitiveCount, type == 21 ? 2u : 3u) << type;
    }
}

TEST_F(ProjectedShadowTest, ALostDeviceOrNoTargetDrawsNothing) {
    HalixProjectedShadow shadow;
    const CountingGround ground(100.0f);
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    // No target yet.
    EXPECT_FALSE(shadow.BeginShadowScene(world, 0, 0, 0, 100, 20, 20, 20, 1.0f));
    shadow.DrawReceivers(Request(ground, 1.0f));
    EXPECT_TRUE(Draws().empty());
    ASSERT_TRUE(shadow.AcquireTarget());
    System().GetDevice()->SetLost(true);
    EXPECT_FALSE(shadow.BeginShadowScene(world, 0, 0, 0, 100, 20, 20, 20, 1.0f));
    shadow.DrawReceivers(Request(ground, 1.0f));
    EXPECT_TRUE(Draws().empty());
    EXPECT_EQ(ground.calls, 0);
    System().GetDevice()->SetLost(false);
}

TEST_F(ProjectedShadowTest, ReceiverGridFollowsTheCellsAndIsDrawnCameraRelative) {
    HalixProjectedShadow shadow;
    ASSERT_TRUE(shadow.AcquireTarget());
    const CountingGround ground(100.0f);
    HalixShadowReceiverRequest request = Request(ground, 1.0f);
    request.keep = true;
    shadow.DrawReceivers(request);
    ASSERT_EQ(shadow.GetReceivers().size(), 1u);
    const HalixShadowReceiver& r = *shadow.GetReceivers()[0];
    // 600 .. 1400 in cells of 100: columns 6 to 15.
    EXPECT_EQ(r.width, 10);
    EXPECT_EQ(r.height, 10);
    EXPECT_FLOAT_EQ(r.vertices[0].x, 600.0f);
    EXPECT_FLOAT_EQ(r.vertices[0].y, 6.0f + 5.0f);
    EXPECT_FLOAT_EQ(r.vertices[99].z, 1500.0f);
    EXPECT_EQ(r.vertices[5].colour, 0xFFFFFFFFu);
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_TRUE(Draws()[0].indexed);
    EXPECT_EQ(Draws()[0].primitiveCount, 2u * 9u * 9u);
}

TEST_F(ProjectedShadowTest, HostileGridsAreSkippedAndBigListsSplitIntoBatches) {
    HalixProjectedShadow shadow;
    ASSERT_TRUE(shadow.AcquireTarget());
    // A cell below one unit, a grid no batch can hold, a position that is not a number.
    for (float cell : {0.5f, 0.0f, -3.0f, NAN, 1.0f}) {
        const CountingGround ground(cell);
        shadow.DrawReceivers(Request(ground, 8.0f));
    }
    {
        const CountingGround ground(100.0f);
        HalixShadowReceiverRequest request = Request(ground, 1.0f);
        request.position.x = NAN;
        shadow.DrawReceivers(request);
        request.position.x = 1000.0f;
        request.size = INFINITY;
        shadow.DrawReceivers(request);
    }
    EXPECT_TRUE(Draws().empty());

    // Cells of 20 under a size-1 caster: 42 x 42 vertices and 10086 indices each, so seven do not fit
    // the 65000 indices of one batch.
    const CountingGround ground(20.0f);
    HalixShadowReceiverRequest request = Request(ground, 1.0f);
    request.keep = true;
    for (int i = 0; i < 6; ++i) shadow.DrawReceivers(request);
    Draws().clear();
    request.keep = false;
    shadow.DrawReceivers(request);
    EXPECT_TRUE(shadow.GetReceivers().empty());
    ASSERT_EQ(Draws().size(), 2u);
    UINT triangles = 0;
    for (const D3D9DrawRecord& d : Draws()) {
        EXPECT_LE(d.primitiveCount * 3, static_cast<UINT>(HalixProjectedShadow::kMaxIndices));
        triangles += d.primitiveCount;
    }
    EXPECT_EQ(triangles, 7u * 2u * 41u * 41u);
}

TEST_F(ProjectedShadowTest, CachedGridsAreReusedAndAFullCacheIsFlushedOnAMiss) {
    HalixProjectedShadow shadow;
    ASSERT_TRUE(shadow.AcquireTarget());
    HalixShadowCache* cache = System().GetShadowCache();
    const CountingGround ground(100.0f);
    int id = 0;
    HalixShadowReceiverRequest request = Request(ground, 1.0f);
    request.cache = true;
    request.cacheId = &id;
    shadow.DrawReceivers(request);
    EXPECT_EQ(id, 2);
    EXPECT_EQ(cache->GetTotalBytes(), 100 * 36);
    const int calls = ground.calls;
    shadow.DrawReceivers(request);
    EXPECT_EQ(ground.calls, calls);
    EXPECT_EQ(Draws().size(), 2u);

    struct Case {
        int bytes;
        size_t kept;
    };
    for (const Case& c : {Case{500000, 1u}, Case{600000, 0u}}) {
        cache->SetTotalBytesForTesting(c.bytes);
        EXPECT_EQ(cache->Find(12345), nullptr);
        EXPECT_EQ(cache->GetCount(), c.kept) << c.bytes;
    }
    // The flushed id is collected again under a new one.
    shadow.DrawReceivers(request);
    EXPECT_NE(id, 0);
    EXPECT_EQ(cache->GetCount(), 1u);
}

// A receiver's grid vertices are blocks of the projected shadows' pool: a kept grid holds them until the
// list is forgotten, which gives them back to that pool (the next blocks taken are they), and a cached one
// holds them until the cache lets it go.
TEST_F(ProjectedShadowTest, GridVerticesAreBlocksOfTheirPoolAndGoBackWithTheirReceiver) {
    PoolTemplateClass& pool = PoolTemplateClass::ProjectedShadowPool();
    {
        // Enough free blocks that no grid below makes the pool grow, so the counts are exact.
        std::vector<void*> warm;
        for (int i = 0; i < 400; ++i) warm.push_back(pool.Alloc());
        for (void* block : warm) pool.Free(block);
    }
    const int free = pool.Available();
    ASSERT_GE(free, 400);
    HalixProjectedShadow shadow;
    ASSERT_TRUE(shadow.AcquireTarget());
    const CountingGround ground(100.0f);
    HalixShadowReceiverRequest request = Request(ground, 1.0f);
    request.keep = true;
    shadow.DrawReceivers(request);
    ASSERT_EQ(shadow.GetReceivers().size(), 1u);
    const HalixShadowReceiver& kept = *shadow.GetReceivers()[0];
    EXPECT_EQ(pool.Available(), free - 100) << "10 x 10 blocks";
    std::set<const void*> blocks;
    for (size_t i = 0; i < kept.vertices.size(); ++i) blocks.insert(&kept.vertices[i]);
    EXPECT_EQ(blocks.size(), 100u);
    // A second grid joins the kept one; both are drawn and forgotten.
    request.keep = false;
    shadow.DrawReceivers(request);
    EXPECT_TRUE(shadow.GetReceivers().empty());
    EXPECT_EQ(pool.Available(), free);
    std::vector<void*> next;
    size_t again = 0;
    for (int i = 0; i < 200; ++i) {
        next.push_back(pool.Alloc());
        again += blocks.count(next.back());
    }
    for (void* block : next) pool.Free(block);
    EXPECT_EQ(again, 100u) << "the last 200 blocks given back are the two grids'";

    int id = 0;
    request.cache = true;
    request.cacheId = &id;
    shadow.DrawReceivers(request);
    EXPECT_EQ(pool.Available(), free - 100) << "the cache holds the grid";
    System().GetShadowCache()->Clear();
    EXPECT_EQ(pool.Available(), free);
}

// A grid over ground that has not arrived yet is drawn but not cached, so the heights are read again
// until the ground is there; then the grid is cached with them.
TEST_F(ProjectedShadowTest, AGridOverGroundStillLoadingIsNotCached) {
    HalixProjectedShadow shadow;
    ASSERT_TRUE(shadow.AcquireTarget());
    HalixShadowCache* cache = System().GetShadowCache();
    CountingGround ground(100.0f);
    ground.known = false;
    int id = 0;
    HalixShadowReceiverRequest request = Request(ground, 1.0f);
    request.cache = true;
    request.cacheId = &id;
    for (int frame = 0; frame < 2; ++frame) {
        shadow.DrawReceivers(request);
        EXPECT_EQ(id, 0);
        EXPECT_EQ(cache->GetCount(), 0u);
    }
    EXPECT_EQ(Draws().size(), 2u);
    ground.known = true;
    shadow.DrawReceivers(request);
    EXPECT_NE(id, 0);
    ASSERT_EQ(cache->GetCount(), 1u);
    const auto record = cache->Find(id);
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->complete);
    EXPECT_FLOAT_EQ(record->vertices.back().y, record->vertices.back().x * 0.01f + 5.0f);
}

TEST_F(ProjectedShadowTest, ADeviceResetTakesTheTargetBack) {
    HalixProjectedShadow shadow;
    ASSERT_TRUE(shadow.AcquireTarget());
    HalixRenderResources* resources = System().GetRenderResources();
    EXPECT_EQ(resources->GetShadowObjectCount(), 1u);
    resources->Release();
    EXPECT_FALSE(shadow.HoldsSurface());
    EXPECT_EQ(resources->GetShadowObjectCount(), 0u);
    // With the pool gone nothing can be borrowed, and releasing again is harmless.
    EXPECT_FALSE(shadow.AcquireTarget());
    shadow.ReleaseTarget();
}

class FlatCells : public HalixShadowGround {
public:
    float GetCellSize() const override { return 50.0f; }
    float GetHeight(float, float) const override { return 0.0f; }
};

// A flat square 2e across at height 10, drawn as a silhouette into the open shadow scene.
void DrawSilhouetteSquare(HalixShaderSystem* shaders, IDirect3DDevice9* d3d, float e) {
    const HalixShadowVertex square[6] = {
        {-e, 10, -e, 0, 1, 0, 0xFFFFFFFFu, 0, 0}, {e, 10, -e, 0, 1, 0, 0xFFFFFFFFu, 0, 0},
        {e, 10, e, 0, 1, 0, 0xFFFFFFFFu, 0, 0},   {-e, 10, -e, 0, 1, 0, 0xFFFFFFFFu, 0, 0},
        {e, 10, e, 0, 1, 0, 0xFFFFFFFFu, 0, 0},   {-e, 10, e, 0, 1, 0, 0xFFFFFFFFu, 0, 0}};
    shaders->SelectShader(22);
    shaders->ApplyVertexDeclaration();
    shaders->SelectTechnique({nullptr, 0, ""});
    shaders->SetTypeParameters();
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    shaders->SetTransformParameters(identity);
    shaders->BeginPass(0, 0);
    d3d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, 2, square, sizeof(HalixShadowVertex));
    shaders->EndShader();
}

// The whole chain on the GL device: a square caster's silhouette drawn into the borrowed target with the
// static-silhouette shader, then the ground under it drawn with the target projected.
TEST(ProjectedShadowGLTest, TheSilhouetteDarkensTheGroundUnderTheCaster) {
    rendertest::RunWithGL3D(64, 64, [](rendertest::Headless3D& gl, std::string&) {
        Halix3DClass& system = *gl.system;
        IDirect3DDevice9* d3d = gl.D3D();
        HalixCamera* camera = system.GetCamera();
        camera->SetProjection(0.9f, 64.0f, 64.0f, 10.0f, 5000.0f);
        camera->SetLookAt(1000.0f, 1500.0f, 999.0f, 1000.0f, 0.0f, 1000.0f);
        system.GetDevice()->SetDirectionalLight(0.0f, -1.0f, 0.0f, 1.0f, 1.0f, 1.0f);
        HalixShaderSystem* shaders = system.GetRenderResources()->GetShaderSystem();
        HalixProjectedShadow shadow;
        ASSERT_TRUE(shadow.AcquireTarget());
        D3DXMATRIX world;
        D3DXMatrixTranslation(&world, 1000.0f, 0.0f, 1000.0f);
        ASSERT_TRUE(shadow.BeginShadowScene(world, 1000.0f, 0.0f, 1000.0f, 200, 20, 20, 20, 1.0f));
        // A flat square 200 across, lying on the ground under the sun.
        DrawSilhouetteSquare(shaders, d3d, 100.0f);
        ASSERT_TRUE(shadow.EndShadowScene());

        d3d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFFFFFFFFu, 1.0f, 0);
        d3d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        shaders->SelectShader(21);
        shaders->ApplyVertexDeclaration();
        shadow.BeginProjectPass(world, 1.0f);
        const FlatCells ground;
        HalixShadowReceiverRequest request;
        request.terrain = &ground;
        request.position = D3DXVECTOR3(1000.0f, 0.0f, 1000.0f);
        request.size = 1.0f;
        shadow.DrawReceivers(request);
        shaders->EndShader();
        EXPECT_GE(shadow.GetLastDraws(), 1);
        std::vector<uint32_t> argb;
        UINT w = 0, h = 0;
        ASSERT_TRUE(d3d->ReadRenderTarget(argb, w, h));
        const uint32_t centre = argb[32 * w + 32] & 0xFFFFFF, corner = argb[2 * w + 2] & 0xFFFFFF;
        EXPECT_LT(centre & 0xFF, 0xC0u) << std::hex << centre;
        EXPECT_GT(corner & 0xFF, 0xF0u) << std::hex << corner;
    });
}

// Cells whose lookup lies wholly outside the target only multiply the frame by one: under a sun straight
// down and low, the ground drawn from the cells that are left is the ground of the whole grid, pixel for
// pixel, with a silhouette reaching past the target's edge.
TEST(ProjectedShadowGLTest, CellsOutsideTheTargetAreLeftOutWithTheSamePicture) {
    for (const D3DXVECTOR3& sun : {D3DXVECTOR3(0.0f, -1.0f, 0.0f), D3DXVECTOR3(0.6f, -0.3f, 0.2f)}) {
        rendertest::RunWithGL3D(128, 128, [&](rendertest::Headless3D& gl, std::string&) {
            Halix3DClass& system = *gl.system;
            IDirect3DDevice9* d3d = gl.D3D();
            HalixCamera* camera = system.GetCamera();
            camera->SetProjection(1.2f, 128.0f, 128.0f, 10.0f, 5000.0f);
            camera->SetLookAt(1000.0f, 900.0f, 999.0f, 1000.0f, 0.0f, 1000.0f);
            system.GetDevice()->SetDirectionalLight(sun.x, sun.y, sun.z, 1.0f, 1.0f, 1.0f);
            HalixShaderSystem* shaders = system.GetRenderResources()->GetShaderSystem();
            HalixProjectedShadow shadow;
            ASSERT_TRUE(shadow.AcquireTarget());
            D3DXMATRIX world;
            D3DXMatrixTranslation(&world, 1000.0f, 0.0f, 1000.0f);
            ASSERT_TRUE(shadow.BeginShadowScene(world, 1000.0f, 0.0f, 1000.0f, 200, 20, 20, 20, 1.0f));
            // Wider than the light's view: the silhouette fills the target up to its border.
            DrawSilhouetteSquare(shaders, d3d, 600.0f);
            ASSERT_TRUE(shadow.EndShadowScene());
            d3d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

            // Grey ground, so that white (one) and shadow both show.
            auto ground = [&] {
                d3d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF808080u, 1.0f, 0);
            };
            const FlatCells cells;
            HalixShadowReceiverRequest request;
            request.terrain = &cells;
            request.position = D3DXVECTOR3(1000.0f, 0.0f, 1000.0f);
            request.size = 1.0f;
            request.keep = true;
            ground();
            shaders->SelectShader(21);
            shaders->ApplyVertexDeclaration();
            shadow.BeginProjectPass(world, 1.0f);
            shadow.DrawReceivers(request);
            shaders->EndShader();
            std::vector<uint32_t> drawn, whole;
            UINT w = 0, h = 0;
            ASSERT_TRUE(d3d->ReadRenderTarget(drawn, w, h));

            // The whole grid the receiver laid, every cell, through the same pass.
            ASSERT_EQ(shadow.GetReceivers().size(), 1u);
            const HalixShadowReceiver& r = *shadow.GetReceivers()[0];
            const D3DXVECTOR3 eye = *camera->GetEyePosition();
            std::vector<HalixShadowVertex> triangles;
            for (int j = 0; j + 1 < r.height; ++j)
                for (int k = 0; k + 1 < r.width; ++k) {
                    const int v = k + r.width * j;
                    for (int q : {v, v + r.width, v + 1, v + 1, v + r.width, v + r.width + 1}) {
                        HalixShadowVertex c = r.vertices[static_cast<size_t>(q)];
                        c.x -= eye.x;
                        c.y -= eye.y;
                        c.z -= eye.z;
                        triangles.push_back(c);
                    }
                }
            ground();
            shaders->SelectShader(21);
            shaders->ApplyVertexDeclaration();
            shadow.BeginProjectPass(world, 1.0f);
            d3d->DrawPrimitiveUP(D3DPT_TRIANGLELIST, static_cast<UINT>(triangles.size() / 3),
                                 triangles.data(), sizeof(HalixShadowVertex));
            shaders->EndShader();
            ASSERT_TRUE(d3d->ReadRenderTarget(whole, w, h));
            size_t shaded = 0, differing = 0;
            for (size_t i = 0; i < whole.size(); ++i) {
                shaded += (whole[i] & 0xFF) < 0x70u ? 1 : 0;
                differing += drawn[i] != whole[i] ? 1 : 0;
            }
            EXPECT_GT(shaded, 500u) << sun.x;
            EXPECT_EQ(differing, 0u) << sun.x;
        });
    }
}

TEST_F(ProjectedShadowTest, OnlyCellsThatReachIntoTheTargetAreDrawn) {
    HalixProjectedShadow shadow;
    ASSERT_TRUE(shadow.AcquireTarget());
    System().GetDevice()->SetDirectionalLight(0.0f, -1.0f, 0.0f, 1.0f, 1.0f, 1.0f);
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 1000.0f, 0.0f, 1000.0f);
    HalixShaderSystem* shaders = System().GetRenderResources()->GetShaderSystem();
    shaders->SelectShader(21);
    shadow.BeginProjectPass(world, 1.0f);
    const FlatCells ground;
    shadow.DrawReceivers(Request(ground, 1.0f));
    shaders->EndShader();
    // Cells of 50 over 600 .. 1450: 17 x 17 cells. The light's view is 512 across about the caster (turned
    // about the vertical): every cell within 256 of it reaches the target, none beyond 256 times root two
    // and a cell's diagonal.
    int inside = 0, near = 0;
    for (int j = 0; j < 17; ++j)
        for (int k = 0; k < 17; ++k) {
            float nearest = 1e9f, farthest = 0.0f;
            for (const auto& [dx, dz] :
                 {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
                const float d = std::hypot(600.0f + 50.0f * static_cast<float>(k + dx) - 1000.0f,
                                           600.0f + 50.0f * static_cast<float>(j + dz) - 1000.0f);
                nearest = std::min(nearest, d);
                farthest = std::max(farthest, d);
            }
            inside += farthest < 256.0f ? 1 : 0;
            near += nearest < 256.0f * std::sqrt(2.0f) + 75.0f ? 1 : 0;
        }
    ASSERT_EQ(Draws().size(), 1u);
    EXPECT_GE(Draws()[0].primitiveCount, 2u * static_cast<UINT>(inside));
    EXPECT_LE(Draws()[0].primitiveCount, 2u * static_cast<UINT>(near));
    EXPECT_LT(Draws()[0].primitiveCount, 2u * 17u * 17u);
}

}  // namespace

namespace {

// Each shadow's receivers are tinted with the colour its own silhouette was drawn in, not with the colour
// of whichever caster drew last (a static shadow's silhouette may be frames old).
TEST_F(ProjectedShadowTest, ReceiversTakeTheColourOfTheirOwnSilhouette) {
    HalixProjectedShadow still, actor;
    ASSERT_TRUE(still.AcquireTarget());
    ASSERT_TRUE(actor.AcquireTarget());
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 1000.0f, 0.0f, 1000.0f);
    ASSERT_TRUE(still.BeginShadowScene(world, 1000.0f, 0.0f, 1000.0f, 200, 20, 20, 20, 1.0f));
    ASSERT_TRUE(still.EndShadowScene());
    ASSERT_TRUE(actor.BeginShadowScene(world, 1000.0f, 0.0f, 1000.0f, 100, 4, 4, 4, 1.0f));
    ASSERT_TRUE(actor.EndShadowScene());

    HalixShaderSystem* shaders = System().GetRenderResources()->GetShaderSystem();
    auto colourOfPass = [&](HalixProjectedShadow& shadow) {
        shaders->SelectShader(21);
        shadow.BeginProjectPass(world, 1.0f);
        ID3DXEffect* effect = shaders->GetCurrent()->GetEffect();
        std::vector<float> c(4, -1.0f);
        effect->GetFloatArray(effect->GetParameterByName(nullptr, "ShadowColor"), c.data(), 4);
        shaders->EndShader();
        return c;
    };
    EXPECT_EQ(colourOfPass(still), (std::vector<float>{20 / 255.0f, 20 / 255.0f, 20 / 255.0f, 200 / 255.0f}));
    EXPECT_EQ(colourOfPass(actor), (std::vector<float>{4 / 255.0f, 4 / 255.0f, 4 / 255.0f, 100 / 255.0f}));
    // The silhouette pass's own shader still takes the colour from the camera.
    const D3DXCOLOR& camera = System().GetCamera()->GetShadowColour();
    EXPECT_FLOAT_EQ(camera.r, 4.0f);
}

}  // namespace
