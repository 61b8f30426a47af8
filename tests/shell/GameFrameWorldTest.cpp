// The game and gate frames over the sample's world through the composition root's world wiring.
// Faked: the actor cache's loader thread (pages are built at once on request) and the local player.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/CVariableManagerClass.h"
#include "entity/NetEntityClass2.h"
#include "fixtures/FakeFont.h"
#include "fixtures/RegionFileWriter.h"
#include "net/LoginValues.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixLightManager.h"
#include "render/HalixRenderResources.h"
#include "render/HalixShadowMap.h"
#include "shell/CompositionRoot.h"
#include "shell/GameDocFrameClass.h"
#include "shell/GateDocFrameClass2.h"
#include "support/MapLoginScript.h"
#include "support/PlainSceneEntity.h"
#include "support/Recording2DBatcher.h"
#include "support/SampleMap.h"
#include "support/TempDir.h"
#include "ui/FontClass.h"
#include "world/CRegionAttrMap.h"
#include "world/EntityCollisionBase.h"
#include "world/HCamera.h"
#include "world/HalixWaterSurface.h"
#include "world/HalixWorldClass.h"
#include "world/RegionSystem.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainPage.h"
#include "world/TerrainSystemClass.h"
#include "world/WaterSurfaceMesh.h"
#include "world/WorldTestScene.h"

namespace {

using testsupport::MapLoginScript;
using testsupport::SampleMap;

// A world entity that counts its updates and draws.
class CountedSceneEntity : public testsupport::PlainSceneEntity {
public:
    CountedSceneEntity(const HalixID2& key, const D3DXVECTOR3& position)
        : PlainSceneEntity(key, position), m_Collision(0) {
        m_Collision.m_fBoundingRadius = 60.0f;
    }
    uint32_t GetSceneKindClass() const override { return 0x34; }
    EntityCollisionBase* GetSceneCollision() const override { return &m_Collision; }
    void SceneUpdate() override { ++updates; }
    void SceneRender(uint32_t, uint32_t, uint32_t, uint32_t) override { ++draws; }

    mutable EntityCollisionBase m_Collision;
    int updates = 0;
    int draws = 0;
};

class GameFrameWorldTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::WriteSampleMap(dir.Path());
        HalixWorldClass::SetDataFolder(dir.Path());
        savedHooks = HalixWorldClass::Hooks();
        InstallWorldWiring();
        // The actor cache's loader threads are the neighbour left out: pages are built at once, here.
        WorldStreamingHooks& hooks = HalixWorldClass::Hooks();
        hooks.requestTerrainPage = [this](int32_t x, int32_t z) -> uint32_t {
            TerrainPage* page = HalixWorldClass::BuildTerrainPage(x, z);
            if (!page) return 0;
            TerrainSystemClass::GetInstance()->SetPageInSlot(x + z * 16, page);
            pages[++lastHandle] = page;
            return lastHandle;
        };
        hooks.releaseTerrainPage = [this](uint32_t handle) {
            auto it = pages.find(handle);
            ASSERT_NE(it, pages.end());
            released.insert(it->second->GetPageX() * 100 + it->second->GetPageZ());
            if (TerrainSystemClass::GetInstance()->TakePage(it->second)) delete it->second;
            pages.erase(it);
        };
        world = std::make_unique<HalixWorldClass>(scene.headless.system.get(), nullptr);
        HalixWorldClass::SetInstance(world.get());
        savedSource = GameDocFrameClass::LocalPlayerSource();
        GameDocFrameClass::LocalPlayerSource() = [this]() -> SceneGraphEntity* { return &player; };
    }
    void TearDown() override {
        GameDocFrameClass::LocalPlayerSource() = savedSource;
        for (auto& [handle, page] : pages)
            if (world->GetTerrain()->TakePage(page)) delete page;
        HalixWorldClass::SetInstance(nullptr);
        world.reset();
        HalixWorldClass::Hooks() = savedHooks;
        HalixWorldClass::SetDataFolder("");
        NetEntityClass2::SetViewerPosition(D3DXVECTOR3(0, 0, 0));
    }

    worldtest::WorldTestScene scene;
    testsupport::TempDir dir;
    WorldStreamingHooks savedHooks;
    std::unique_ptr<HalixWorldClass> world;
    std::map<uint32_t, TerrainPage*> pages;
    uint32_t lastHandle = 0;
    std::set<int> released;
    testsupport::PlainSceneEntity player{
        HalixID2(0x30180, 77),
        D3DXVECTOR3(MapLoginScript::kDefaultPosition[0], 30.0f, MapLoginScript::kDefaultPosition[2])};
    std::function<SceneGraphEntity*()> savedSource;
};

TEST_F(GameFrameWorldTest, TheFrameStreamsDrawsAndReleasesTheWorldAroundThePlayer) {
    GameDocFrameClass frame(3);
    HalixCamera* camera = scene.headless.system->GetCamera();
    const D3DXVECTOR3 start = player.GetScenePosition();
    camera->SetLookAt(start.x, 400.0f, start.z - 1200.0f, start.x, 20.0f, start.z);
    // A torch that burns for a second.
    HalixLightDesc torch;
    torch.range = 300.0f;
    torch.red = 255.0f;
    const float at[3] = {start.x, 100.0f, start.z};
    torch.position = at;
    torch.lifetime = 1.0f;
    scene.lights->AddLight(torch);
    const size_t withTorch = scene.lights->GetLights().size();
    // A frame builds one block of each page near the player.
    for (int i = 0; i < 64; ++i) frame.Update(0.05);
    EXPECT_EQ(scene.lights->GetLights().size(), withTorch);

    // The start's page and its lake are streamed around the player.
    TerrainPage* lakePage = world->GetTerrain()->PeekPage(SampleMap::kWaterPageX, SampleMap::kWaterPageZ);
    ASSERT_NE(lakePage, nullptr);
    TerrainWaterMesh* lake = lakePage->GetWaterMesh();
    ASSERT_NE(lake, nullptr);
    const float local = MapLoginScript::kDefaultPosition[0] - SampleMap::kPageSize * SampleMap::kWaterPageX;
    const int block = static_cast<int>(local / (SampleMap::kCellSize * 64.0f));
    EXPECT_TRUE(lake->GetBlock(block, block)->HasChildren());

    // The scene's flush draws the water on the frame's step, and entities measure their draw
    // distance from the camera's eye, far from the world's origin.
    const float phase = world->GetTerrain()->GetWaterSurface()->GetWavePhase(1);
    frame.Display(0.05);
    EXPECT_NE(world->GetTerrain()->GetWaterSurface()->GetWavePhase(1), phase);
    const D3DXVECTOR3& viewer = NetEntityClass2::GetViewerPosition();
    EXPECT_FLOAT_EQ(viewer.x, camera->GetEyePosition()->x);
    EXPECT_FLOAT_EQ(viewer.z, camera->GetEyePosition()->z);

    // The player walks to the far corner of the map: the start's page, no longer asked for, is
    // released once its keep-alive has run out, and only then.
    player.SetScenePosition(D3DXVECTOR3(SampleMap::kPageSize * (SampleMap::kFirstPage + 2) - 50.0f, 30.0f,
                                        SampleMap::kPageSize * (SampleMap::kFirstPage + 2) - 50.0f));
    scene.clock.Advance(100.0);
    frame.Update(0.05);
    EXPECT_EQ(scene.lights->GetLights().size(), withTorch - 1) << "the world's update expires lights";
    EXPECT_EQ(released.count(SampleMap::kWaterPageX * 100 + SampleMap::kWaterPageZ), 0u);
    scene.clock.Advance(60.0);
    frame.Update(0.05);
    EXPECT_EQ(released.count(SampleMap::kWaterPageX * 100 + SampleMap::kWaterPageZ), 1u);
    EXPECT_EQ(world->GetTerrain()->PeekPage(SampleMap::kWaterPageX, SampleMap::kWaterPageZ), nullptr);
}

// The region tiles' blocks the player's position read age with the frames (every 15 s of them).
// The loader owns the pages it built: the world going first (as it does when the client shuts down)
// leaves them to the loader, which frees each once.
TEST_F(GameFrameWorldTest, PagesTheLoaderBuiltOutliveTheWorldForTheLoaderToFree) {
    {
        GameDocFrameClass frame(3);
        for (int i = 0; i < 4; ++i) frame.Update(0.05);
    }
    ASSERT_FALSE(pages.empty());
    HalixWorldClass::SetInstance(nullptr);
    world.reset();
    for (auto& [handle, page] : pages) {
        EXPECT_GE(page->GetPageX(), 0);
        delete page;
    }
    pages.clear();
}

TEST_F(GameFrameWorldTest, TheFrameAllowsRenderTargetsAndShadowMapsAgain) {
    Halix3DClass& system = *scene.headless.system;
    HalixD3DDevice* device = system.GetDevice();
    ASSERT_NE(device, nullptr);
    ASSERT_NE(system.GetRenderResources(), nullptr);
    HalixShadowMap* shadowMap = system.GetRenderResources()->GetShadowMap();
    ASSERT_NE(shadowMap, nullptr);
    ASSERT_TRUE(device->CanRenderToTexture());
    device->SetRenderToTextureAllowed(false);
    shadowMap->SetEnabled(false);
    ASSERT_FALSE(device->CanRenderToTexture());
    GameDocFrameClass frame(3);
    EXPECT_TRUE(device->CanRenderToTexture());
    EXPECT_TRUE(shadowMap->IsEnabled());
}

TEST_F(GameFrameWorldTest, TheFrameAgesTheRegionBlocksItRead) {
    dir.Write("4-0.rdf", testsupport::BuildRdf([](int, int) { return uint16_t{7}; }));
    CreateRegionSystem("", dir.Path().c_str());
    CRegionAttrMap* regions = GetRegionAttrMap();
    ASSERT_NE(regions, nullptr);
    // Region tile (4, 0), away from the sample's pages.
    player.SetScenePosition(D3DXVECTOR3(4.0f * 262144.0f + 1000.0f, 30.0f, 1000.0f));
    const D3DXVECTOR3 at = player.GetScenePosition();
    EXPECT_EQ(regions->GetAreaCodeAt(at.x, at.z), 7);
    EXPECT_EQ(regions->GetBlockAge(4, 0, 0, 0), 1);
    {
        GameDocFrameClass frame(3);
        for (int i = 0; i < 30; ++i) frame.Update(1.0);
    }
    EXPECT_GT(regions->GetBlockAge(4, 0, 0, 0), 1);
    DestroyRegionSystem();
}

// The gate frame's scene over the same world: the scene graph's entities are culled, updated and drawn
// with the character stage (its own preview characters are the sheets' and stay out of the graph).
TEST_F(GameFrameWorldTest, TheGateSceneCullsUpdatesAndDrawsTheWorldsEntities) {
    SceneGraphClass* graph = SceneGraphClass::GetInstance();
    ASSERT_NE(graph, nullptr);
    // An open gate connection is kept, so the frame connects nowhere.
    g_bGateRestart = 1;
    {
        GateDocFrameClass2 frame(5);
        frame.Update(1.0);  // the selection sheet comes up and places the scene's camera
        HalixCamera* camera = scene.headless.system->GetCamera();
        const D3DXVECTOR3 eye = *camera->GetEyePosition();
        D3DXVECTOR3 ahead = *camera->GetTarget() - eye;
        D3DXVec3Normalize(&ahead, &ahead);
        CountedSceneEntity wolf(HalixID2(0x40001, 9), eye + ahead * 800.0f);
        graph->AddEntity(&wolf);
        for (int i = 0; i < 3; ++i) frame.Update(1.0);
        EXPECT_GT(wolf.updates, 0);
        frame.Display(0.05);
        EXPECT_EQ(wolf.draws, 1);
        graph->RemoveEntity(&wolf);
    }
    g_bGateRestart = 0;
}

}  // namespace

// The camera's collision near the ground applies however high it is while the world stands in its
// special map tile.
TEST_F(GameFrameWorldTest, TheCameraKnowsWhenTheWorldStandsInItsSpecialTile) {
    const HCameraWorld& camera = HCamera::World();
    ASSERT_TRUE(camera.specialArea);
    float x = 0.0f, z = 0.0f;
    world->GetTerrain()->GetPageOrigin(HalixWorldClass::kSpecialTileX * HalixWorldClass::kPageSlots,
                                       HalixWorldClass::kSpecialTileZ * HalixWorldClass::kPageSlots, &x, &z);
    ASSERT_GT(x, 0.0f);
    EXPECT_FALSE(camera.specialArea());
    world->UpdateRegionPreference(x + 10.0f, 0.0f, z + 10.0f);
    ASSERT_TRUE(world->IsInSpecialTile());
    EXPECT_TRUE(camera.specialArea());
    world->UpdateRegionPreference(MapLoginScript::kDefaultPosition[0], 0.0f,
                                  MapLoginScript::kDefaultPosition[2]);
    EXPECT_FALSE(camera.specialArea());
    HalixWorldClass::SetInstance(nullptr);
    EXPECT_FALSE(camera.specialArea()) << "no world, no special area";
    HalixWorldClass::SetInstance(world.get());
}

namespace {

// Only tile (4, 0) is read, so only its blocks are aged; the overlay covers that tile alone.
TEST(RegionCacheOverlay, PrintsTheAgesOfTheTilesHoldingAgedBlocksAndTheirRange) {
    testsupport::TempDir dir;
    dir.Write("4-0.rdf", testsupport::BuildRdf([](int, int) { return uint16_t{7}; }));
    CreateRegionSystem("", dir.Path().c_str());
    CRegionAttrMap* regions = GetRegionAttrMap();
    ASSERT_NE(regions, nullptr);
    ASSERT_EQ(regions->GetAreaCodeAt(4.0f * 262144.0f + 1000.0f, 1000.0f), 7);
    CVariableManagerClass variables;
    CVariableManagerClass* savedVariables = CVariableManagerClass::GetInstance();
    CVariableManagerClass::SetInstance(&variables);
    testsupport::Recording2DBatcher batcher;
    std::vector<D3DXFONT_DESCA> descs;
    FontClass::FaceFactorySeam() = fixtures::FakeFontFactory(6, 12, &descs);
    {
        FontClass fonts(0);
        GameDocFrameClass::DrawRegionCacheOverlay(*regions, fonts);
        ASSERT_EQ(batcher.texts.size(), 64u + 2u);
        int aged = 0;
        for (size_t n = 0; n < 64; ++n) {
            const auto& t = batcher.texts[n];
            EXPECT_EQ(t.colour, t.text == "0" ? 0xFFFFFFFFu : 0xFFFF0000u) << t.text;
            EXPECT_GE(t.rect.left, 480);
            EXPECT_LT(t.rect.left, 480 + 120);
            EXPECT_LT(t.rect.top, 96);
            aged += t.text != "0" ? 1 : 0;
        }
        EXPECT_GT(aged, 0);
        EXPECT_EQ(batcher.texts[0].rect.left, 480);
        EXPECT_EQ(batcher.texts[0].rect.right, 500);
        EXPECT_EQ(batcher.texts[0].rect.bottom, 12);
        const auto& first = batcher.texts[64];
        const auto& last = batcher.texts[65];
        EXPECT_EQ(first.text, "[4 - 0]");
        EXPECT_EQ(last.text, "[4 - 0]");
        EXPECT_EQ(first.colour, 0xFFFFFF00u);
        EXPECT_EQ(first.rect.left, 440);
        EXPECT_EQ(first.rect.right, 480);
        EXPECT_EQ(first.rect.top, 0);
        EXPECT_EQ(last.rect.top, 20);
        EXPECT_EQ(last.rect.bottom, 32);
    }
    FontClass::FaceFactorySeam() = nullptr;
    CVariableManagerClass::SetInstance(savedVariables);
    DestroyRegionSystem();
}

}  // namespace
