/*
 * Tests which objects cast a projected shadow onto the terrain, how shadow textures are kept
 * between frames and how the shadows are drawn, and also checks the screen-wide strip of the
 * shadow volume renderer. The fixture builds a headless device, flat ground, a scene graph and a
 * camera. Its entities record each silhouette render asked of them, so counting these shows
 * whether a texture was made or reused. A frame runs from BeginFrame through Register to EndFrame,
 * or goes through RegisterVisible in one call; DrawShadows then uses up the registrations.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/d3d9/D3D9.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixProjectedShadow.h"
#include "render/HalixRenderResources.h"
#include "render/HalixTargetTexturePool.h"
#include "render/RenderTestSupport.h"
#include "support/BugReportCapture.h"
#include "support/SyntheticTerrain.h"
#include "world/CShadowVolumeRenderer.h"
#include "world/CStaticProjectShadowManager.h"
#include "world/EntityCollisionBase.h"
#include "world/PhysicsClass.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainPage.h"
#include "world/TerrainSystemClass.h"

namespace {

constexpr float kCell = 100.0f;
constexpr float kGround = 50.0f;

// An entity whose answers a test sets by hand: hasActor and loaded are plain fields, and
// silhouettes grows by one shader type per render.
class ShadowObject : public SceneGraphEntity {
public:
    ShadowObject(uint32_t kind, uint32_t id, D3DXVECTOR3 position, float radius)
        : m_Key(kind << 16, id), m_Pos(position), m_Collision(0) {
        m_Collision.m_fBoundingRadius = radius;
    }
    const HalixID2& GetSceneKey() const override { return m_Key; }
    const D3DXVECTOR3& GetScenePosition() const override { return m_Pos; }
    void SetScenePosition(const D3DXVECTOR3& p) override { m_Pos = p; }
    D3DXVECTOR3* SetSceneRotation(const D3DXVECTOR3& r) override {
        m_Rot = r;
        return &m_Rot;
    }
    // The same for every object here, so the cases differ only by the kind held in the key: kind 7
    // is stored as 7 << 16 = 0x70000.
    uint32_t GetSceneKindClass() const override { return 0x22; }
    EntityCollisionBase* GetSceneCollision() const override { return &m_Collision; }
    bool HasSceneActor() const override { return hasActor; }
    bool IsSceneActorLoaded() const override { return loaded; }
    bool GetSceneActorWorld(D3DXMATRIX* out) const override {
        D3DXMatrixTranslation(out, m_Pos.x, m_Pos.y, m_Pos.z);
        return true;
    }
    bool RenderSceneActorAs(int shaderType) override {
        silhouettes.push_back(shaderType);
        return true;
    }

    HalixID2 m_Key;
    D3DXVECTOR3 m_Pos;
    D3DXVECTOR3 m_Rot{0, 0, 0};
    mutable EntityCollisionBase m_Collision;
    bool hasActor = true;
    bool loaded = true;
    std::vector<int> silhouettes;
};

// Member order matters. headless comes first, so the device outlives the terrain and the shadow
// manager; owned comes last, so the entities are freed first, after the destructor body has taken
// them out of the graph.
struct StaticShadowFixture : ::testing::Test {
    StaticShadowFixture() {
        terrain.SetCellSize(kCell);
        terrain.SetViewRange(16);
        terrain.SetPageCounts(16, 16);
        terrain.SetPageInSlot(0, new TerrainPage(0, 0, kCell, testsupport::SyntheticPageHeights([](int, int) {
                                                     return kGround;
                                                 })));
        SceneGraphClass::SetInstance(&graph);
        HalixCamera* camera = headless.system->GetCamera();
        camera->SetProjection(camera->GetFov(), 800.0f, 600.0f, 10.0f, 40000.0f);
        Look(D3DXVECTOR3(20000.0f, 3000.0f, 5000.0f), D3DXVECTOR3(20000.0f, 3000.0f, 20000.0f));
        graph.SetCameraForTesting(camera);
    }
    ~StaticShadowFixture() override {
        for (auto& e : owned) graph.RemoveEntity(e.get());
        // The graph is a member and dies after this body, so the global pointer has to be cleared
        // here.
        SceneGraphClass::SetInstance(nullptr);
    }
    void Look(const D3DXVECTOR3& eye, const D3DXVECTOR3& at) {
        HalixCamera* camera = headless.system->GetCamera();
        camera->SetLookAt(eye.x, eye.y, eye.z, at.x, at.y, at.z);
        camera->GetFrustum()->Update(*camera);
    }
    // Ids count up from 1, which keeps the keys unique. Because the vector holds unique_ptrs,
    // returned pointers stay valid when it grows.
    ShadowObject* Add(uint32_t kind, D3DXVECTOR3 position, float radius) {
        owned.push_back(
            std::make_unique<ShadowObject>(kind, static_cast<uint32_t>(owned.size() + 1), position, radius));
        graph.AddEntity(owned.back().get());
        return owned.back().get();
    }
    D3DXVECTOR3 Ahead(float distance) const {
        // Straight along the view axis, so distances are exact.
        const D3DXVECTOR3& eye = *headless.system->GetCamera()->GetEyePosition();
        return eye + D3DXVECTOR3(0.0f, 0.0f, distance);
    }
    void Frame(std::initializer_list<SceneGraphEntity*> visible) {
        shadows.RegisterVisible(std::vector<SceneGraphEntity*>(visible));
    }

    rendertest::Headless3D headless;
    TerrainSystemClass terrain{10};
    PhysicsClass physics;
    SceneGraphClass graph{nullptr, nullptr,   nullptr,  D3DXVECTOR3(0, 0, 0),
                          100.0f,  108140.0f, 15000.0f, 500.0f};
    CStaticProjectShadowManager shadows{headless.system.get()};
    std::vector<std::unique_ptr<ShadowObject>> owned;
};

TEST_F(StaticShadowFixture, OnlyLargeNearVisibleLoadedStaticObjectsCastShadows) {
    struct Case {
        uint32_t kind;
        float distance;
        float radius;
        bool registered;
    };
    // The cases sit on or just past a limit: radius 300 passes and 299.9 fails, distance 15000
    // passes and 15001 fails. Kind 6 fails although its size and distance would do.
    for (const Case& c :
         {Case{7, 5000.0f, 300.0f, true}, Case{7, 5000.0f, 299.9f, false}, Case{7, 15000.0f, 400.0f, true},
          Case{7, 15001.0f, 400.0f, false}, Case{6, 5000.0f, 400.0f, false}}) {
        ShadowObject* o = Add(c.kind, Ahead(c.distance), c.radius);
        EXPECT_EQ(shadows.Register(o), c.registered) << c.kind << " " << c.distance << " " << c.radius;
        // An accepted object gets exactly one silhouette, of shader type 22; a rejected one must
        // not be rendered at all.
        EXPECT_EQ(o->silhouettes, c.registered ? std::vector<int>{22} : std::vector<int>{});
    }
    // Behind the camera.
    ShadowObject* behind = Add(7, Ahead(-3000.0f), 400.0f);
    EXPECT_FALSE(shadows.Register(behind));
    ShadowObject* unloaded = Add(7, Ahead(4000.0f), 400.0f);
    unloaded->loaded = false;
    EXPECT_FALSE(shadows.Register(unloaded));

    {
        testsupport::BugReportCapture reports;
        ShadowObject* bare = Add(7, Ahead(4000.0f), 400.0f);
        bare->hasActor = false;
        EXPECT_FALSE(shadows.Register(bare));
        const auto sent = reports.Reports();
        // A loaded object without an actor is refused and also reported, exactly once. The ASSERT
        // keeps sent[0] from being read when nothing was sent.
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].subject, "actor null");
        EXPECT_EQ(sent[0].body, "CStaticProjectShadowManager::Register");
    }

    // The object would qualify otherwise, so the refusal comes from the lost device alone.
    headless.system->GetDevice()->SetLost(true);
    EXPECT_FALSE(shadows.Register(Add(7, Ahead(4000.0f), 400.0f)));
    headless.system->GetDevice()->SetLost(false);
}

TEST(StaticShadowSizeTest, LargeObjectsUseTheSmallerFactor) {
    EXPECT_FLOAT_EQ(CStaticProjectShadowManager::ShadowSize(300.0f), 1.5f);
    EXPECT_FLOAT_EQ(CStaticProjectShadowManager::ShadowSize(3000.0f), 15.0f);
    // The factor is 0.005 up to and including 3000 and 0.0025 above it, so the size halves at the
    // step: 3000 gives 15, while 3000.5 gives 7.50125.
    EXPECT_FLOAT_EQ(CStaticProjectShadowManager::ShadowSize(3000.5f), 7.50125f);
}

TEST_F(StaticShadowFixture, ShadowsAreRenderedOnceAndReusedAcrossFrames) {
    ShadowObject* a = Add(7, Ahead(5000.0f), 400.0f);
    ShadowObject* b = Add(7, Ahead(6000.0f), 400.0f);
    // Twice in one frame: one texture, two registrations.
    shadows.BeginFrame();
    EXPECT_TRUE(shadows.Register(a));
    EXPECT_TRUE(shadows.Register(a));
    shadows.EndFrame();
    EXPECT_EQ(a->silhouettes.size(), 1u);
    EXPECT_EQ(shadows.GetRegistered().size(), 2u);
    // Nothing is drawn in this test, and drawing is what empties the list, so it is cleared by
    // hand.
    shadows.ClearRegistered();

    // a leaves the view and comes back: its texture waited in the previous map.
    Frame({b});
    EXPECT_EQ(shadows.GetPreviousCount(), 1u);
    Frame({a, b});
    // Still one render for a although it missed a frame, since its texture came back from the
    // previous map. Two of the 20 shadow objects are in use, which leaves 18.
    EXPECT_EQ(a->silhouettes.size(), 1u);
    EXPECT_EQ(b->silhouettes.size(), 1u);
    EXPECT_EQ(shadows.GetRenderedCount(), 2);
    EXPECT_EQ(shadows.GetFreeCount(), 18u);
}

TEST_F(StaticShadowFixture, TheKeptShadowsAreDroppedWhenFreeObjectsRunLow) {
    std::vector<ShadowObject*> objects;
    // Distances run from 3000 to 9800 and the radius is the smallest allowed, so all 18 qualify
    // and 20 - 18 = 2 stay free.
    for (int i = 0; i < 18; ++i)
        objects.push_back(Add(7, Ahead(3000.0f + 400.0f * static_cast<float>(i)), 300.0f));
    HalixTargetTexturePool* pool = headless.system->GetRenderResources()->GetTargetPool();
    const int poolFree = pool->GetFreeCount();
    shadows.BeginFrame();
    for (ShadowObject* o : objects) EXPECT_TRUE(shadows.Register(o));
    shadows.EndFrame();
    EXPECT_EQ(shadows.GetFreeCount(), 2u);
    EXPECT_EQ(pool->GetFreeCount(), poolFree - 18);
    // Nothing in view: all 18 move to the previous map, and with 2 free they are all given up.
    Frame({});
    EXPECT_EQ(shadows.GetPreviousCount(), 0u);
    EXPECT_EQ(shadows.GetFreeCount(), 20u);
    // Giving up a shadow must also return its target texture, or the pool would shrink with every
    // object that leaves the view.
    EXPECT_EQ(pool->GetFreeCount(), poolFree);
}

TEST_F(StaticShadowFixture, ShadowsAreProjectedOntoTheTerrainAndMarkWhoStandsUnder) {
    const D3DXVECTOR3 foot(20000.0f, kGround, 10000.0f);
    Look(foot + D3DXVECTOR3(0.0f, 3000.0f, -3000.0f), foot);
    ShadowObject* tower = Add(7, foot, 400.0f);
    ShadowObject* under = Add(4, tower->m_Pos + D3DXVECTOR3(0.0f, 0.0f, 0.0f), 20.0f);
    ShadowObject* away = Add(4, tower->m_Pos + D3DXVECTOR3(2000.0f, 0.0f, 0.0f), 20.0f);
    // Ahead adds to z only, while the view now slopes down at 45 degrees, so the player ends up at
    // the eye's height of 3050 and not on the view axis.
    ShadowObject* me = Add(3, Ahead(1000.0f), 20.0f);
    graph.SetLocalPlayerKey(me->GetSceneKey());
    HalixFrustum everything;
    graph.FrustumTest(everything);
    Frame({tower});
    // Both candidates have the same kind and size; one stands at the tower's foot and the other
    // 2000 to the side, so position alone decides.
    EXPECT_TRUE(shadows.IsReceiver(under));
    EXPECT_FALSE(shadows.IsReceiver(away));

    auto& draws = headless.D3D()->NullControl().draws;
    draws.clear();
    shadows.DrawShadows();
    EXPECT_EQ(shadows.GetDrawnCount(), 1);
    ASSERT_FALSE(draws.empty());
    EXPECT_TRUE(draws.back().indexed);
    EXPECT_TRUE(shadows.GetRegistered().empty());
    // A second display pass has nothing registered.
    draws.clear();
    shadows.DrawShadows();
    EXPECT_TRUE(draws.empty());

    shadows.SetEnabled(false);
    EXPECT_FALSE(shadows.IsReceiver(under));
}

}  // namespace

namespace {

TEST(ShadowVolumeRendererTest, MakesTheDarkeningStripOverTheBackBuffer) {
    rendertest::Headless3D headless;
    IDirect3DDevice9* d3d = headless.system->GetDevice()->GetD3DDevice();
    ASSERT_NE(d3d, nullptr);
    IDirect3DSurface9* back = nullptr;
    ASSERT_EQ(d3d->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back), D3D_OK);
    D3DSURFACE_DESC desc{};
    back->GetDesc(&desc);
    // GetBackBuffer adds a reference, which is given back once the size has been read.
    back->Release();
    {
        // The inner scope ends the renderer's life before the last check, which expects the global
        // instance to be cleared by then.
        CShadowVolumeRenderer renderer(headless.system.get());
        EXPECT_EQ(CShadowVolumeRenderer::GetInstance(), &renderer);
        IDirect3DVertexBuffer9* quad = renderer.GetQuad();
        ASSERT_NE(quad, nullptr);
        D3DVERTEXBUFFER_DESC vb{};
        quad->GetDesc(&vb);
        // Four vertices of 20 bytes, each four floats and a 32-bit colour.
        EXPECT_EQ(vb.Size, 80u);
        EXPECT_EQ(vb.FVF, 0x44u);
        void* data = nullptr;
        ASSERT_EQ(quad->Lock(0, 0, &data, 0), D3D_OK);
        struct Vertex {
            float x, y, z, rhw;
            uint32_t colour;
        } v[4];
        std::memcpy(v, data, sizeof v);
        quad->Unlock();
        const auto w = static_cast<float>(desc.Width), h = static_cast<float>(desc.Height);
        // Strip order is bottom left, top left, bottom right, top right, in pixels with y growing
        // downwards, so two triangles cover the back buffer.
        const float want[4][2] = {{0, h}, {0, 0}, {w, h}, {w, 0}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(v[i].x, want[i][0]) << i;
            EXPECT_EQ(v[i].y, want[i][1]) << i;
            EXPECT_EQ(v[i].z, 0.0f);
            EXPECT_EQ(v[i].rhw, 1.0f);
            EXPECT_EQ(v[i].colour, 0x64040404u);
        }
    }
    EXPECT_EQ(CShadowVolumeRenderer::GetInstance(), nullptr);
}

}  // namespace
