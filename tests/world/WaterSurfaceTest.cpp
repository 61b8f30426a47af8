/*
 * Checks the water of terrain pages, from the descriptor to the pixels on screen. WriteWaterPage
 * puts a small page into a temporary folder and returns its descriptor; a test changes the fields
 * it needs, loads the page through the terrain, links it into a slot so that position queries can
 * find it, and then asks for water state, height, visibility or drawing. Pages that are not linked
 * stay owned by the test through a unique_ptr. The wave test and the render-to-texture test load
 * no page and work on the surface that the terrain creates for itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/TerrainPageWriter.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Process.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixRenderResources.h"
#include "render/RenderGLSupport.h"
#include "render/RenderTestSupport.h"
#include "support/BugReportCapture.h"
#include "support/ManualClock.h"
#include "support/TempDir.h"
#include "world/HalixWaterSurface.h"
#include "world/TerrainPage.h"
#include "world/TerrainSystemClass.h"
#include "world/WaterSurfaceMesh.h"

namespace {

constexpr float kPageWaterLevel = 50.0f;

// Writes a flat page at height 0 and its two water images into dir; the descriptor of page (3, 4).
TerrainPageDesc WriteWaterPage(testsupport::TempDir& dir, float level, int32_t px = 3, int32_t pz = 4) {
    dir.Write("flat.map", testsupport::BuildHeaderHeightmap([](int, int) { return uint16_t{0}; }));
    dir.Write("water.emp", testsupport::BuildWaterImage(4, 4, 30, 60, 120));
    dir.Write("wateralpha.emp", testsupport::BuildWaterImage(4, 4, 200, 200, 200));
    dir.Write("odd.emp", testsupport::BuildWaterImage(8, 4, 1, 2, 3));
    dir.Write("three.emp", testsupport::BuildWaterImage(3, 3, 1, 2, 3));
    TerrainPageDesc d;
    d.m_PageX = px;
    d.m_PageZ = pz;
    d.m_PageFolder = dir.Path() + "/";
    d.m_HeightmapFile = "flat.map";
    // This flag decides whether a water mesh is made; with 0 there is none, even though the other
    // water fields are filled.
    d.m_bHasWater = 1;
    d.m_fWaterLevel = level;
    d.m_WaterValue = 3;
    d.m_WaterColor = 0xFF2040A0u;
    d.m_WaterTexture1 = dir.Join("water.emp");
    d.m_WaterTexture2 = dir.Join("wateralpha.emp");
    return d;
}

struct WaterSurfaceFixture : ::testing::Test {
    WaterSurfaceFixture() {
        // Pages are 512 cells wide, so a cell size of 10 gives the pages of 5120 units that the
        // positions below rely on.
        terrain.SetCellSize(10.0f);
        terrain.SetHeightRange(0.0f, 655.35f);
        terrain.SetViewRange(40);
        terrain.GetWaterSurface()->SetCameraForTesting(&camera);
    }
    testsupport::ManualClock clock;
    testsupport::TempDir dir;
    // Declared before terrain and so destroyed after it, because the terrain's water surface has
    // been given this camera's address.
    HalixCamera camera;
    TerrainSystemClass terrain{1};
};

TEST_F(WaterSurfaceFixture, WrittenPageWithWaterAnswersTheWaterQueries) {
    TerrainPage* page = terrain.LoadPage(WriteWaterPage(dir, kPageWaterLevel));
    ASSERT_NE(page, nullptr);
    ASSERT_NE(page->GetWaterMesh(), nullptr);
    EXPECT_FLOAT_EQ(page->GetWaterMesh()->GetLevel(), kPageWaterLevel);
    EXPECT_EQ(page->GetWaterMesh()->GetColour(), 0xFF2040A0u);
    EXPECT_EQ(terrain.ReportPageFailures(), 0);
    // Slots are numbered x + z * 16, which puts page (3, 4) into slot 67, where the queries below
    // look it up.
    terrain.SetPageInSlot(3 + 4 * 16, page);
    // Page (3, 4) spans x 15360..20480, z 20480..25600; page (0, 0) has no page at all.
    const float x = 16000.0f, z = 21000.0f;
    struct Case {
        float y;
        int state;
    };
    // With the level at 50, a height of 40 is 10 below and still state 1, 39.5 is already 2, and
    // -50, exactly 100 below, is 3. A NaN height gets the same answer as one above the water, so
    // it does not count as submerged.
    const Case cases[] = {{kPageWaterLevel + 5.0f, 1},
                          {kPageWaterLevel - 10.0f, 1},
                          {kPageWaterLevel - 10.5f, 2},
                          {kPageWaterLevel - 99.0f, 2},
                          {kPageWaterLevel - 100.0f, 3},
                          {-1e6f, 3},
                          {std::numeric_limits<float>::quiet_NaN(), 1}};
    for (const Case& c : cases) EXPECT_EQ(terrain.GetWaterState(D3DXVECTOR3(x, c.y, z)), c.state) << c.y;
    // State 0 means that there is no page at this place; a page without water answers 1 instead.
    EXPECT_EQ(terrain.GetWaterState(D3DXVECTOR3(100.0f, -500.0f, 100.0f)), 0);

    float level = -7.0f;
    EXPECT_TRUE(terrain.GetWaterHeight(x, z, &level));
    EXPECT_FLOAT_EQ(level, kPageWaterLevel);
    level = -7.0f;
    EXPECT_FALSE(terrain.GetWaterHeight(100.0f, 100.0f, &level));
    EXPECT_FLOAT_EQ(level, -7.0f) << "untouched without a page";

    // On failure the camera query writes 0 to its output, where GetWaterHeight leaves the old
    // value. Eye and target both lie over the empty page (0, 0) here, and over page (3, 4) in the
    // next view.
    camera.SetLookAt(100.0f, 10.0f, 100.0f, 200.0f, 10.0f, 200.0f);
    EXPECT_FALSE(terrain.GetWaterHeightAtCamera(&level));
    EXPECT_FLOAT_EQ(level, 0.0f);
    camera.SetLookAt(x, 10.0f, z, x + 1.0f, 10.0f, z);
    EXPECT_TRUE(terrain.GetWaterHeightAtCamera(&level));
    EXPECT_FLOAT_EQ(level, kPageWaterLevel);
}

TEST_F(WaterSurfaceFixture, ThePagesBlockUpdateStreamsItsWaterWhichThenShowsNearTheCamera) {
    TerrainPage* page = terrain.LoadPage(WriteWaterPage(dir, kPageWaterLevel, 0, 0));
    ASSERT_NE(page, nullptr);
    terrain.SetPageInSlot(0, page);
    TerrainWaterMesh* water = page->GetWaterMesh();
    ASSERT_NE(water, nullptr);
    // LoadPage has created this mesh, so it can be given a camera only now, apart from the one the
    // fixture gave to the surface.
    water->SetCameraForTesting(&camera);
    camera.SetProjection(0.8f, 640.0f, 480.0f, 1.0f, 100000.0f);
    // The camera already looks at the water, so the first visibility check fails for want of built
    // blocks and not because of the view.
    camera.SetLookAt(320.0f, 300.0f, -200.0f, 320.0f, 0.0f, 320.0f);
    EXPECT_FALSE(terrain.IsWaterVisible()) << "no block built yet";
    // The world streams through the page: the water's blocks come with the terrain's.
    page->UpdateNearBlocks(320.0f, 0.0f, 320.0f, 640.0f, 1, false);
    EXPECT_TRUE(water->GetBlock(0, 0)->HasChildren());
    EXPECT_FALSE(water->GetBlock(3, 3)->HasChildren());
    EXPECT_TRUE(terrain.IsWaterVisible());
}

TEST_F(WaterSurfaceFixture, PageWithoutWaterIsOutOfTheWaterEverywhere) {
    TerrainPageDesc d = WriteWaterPage(dir, kPageWaterLevel, 0, 0);
    d.m_bHasWater = 0;
    TerrainPage* page = terrain.LoadPage(d);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetWaterMesh(), nullptr);
    terrain.SetPageInSlot(0, page);
    // A page is present, so the answer is 1 and not 0, however far the point lies below the
    // descriptor's level.
    EXPECT_EQ(terrain.GetWaterState(D3DXVECTOR3(100.0f, -1e6f, 100.0f)), 1);
    float level = -7.0f;
    EXPECT_FALSE(terrain.GetWaterHeight(100.0f, 100.0f, &level));
    EXPECT_FLOAT_EQ(level, -7.0f);
}

TEST_F(WaterSurfaceFixture, HostileWaterLevelsAreReportedFromTheMainThread) {
    const float inf = std::numeric_limits<float>::infinity();
    // 3e30 is finite, so a test for NaN and infinity alone would let it through; the level must
    // also be bounded.
    const struct {
        const char* what;
        float level;
    } cases[] = {{"level not a number", std::numeric_limits<float>::quiet_NaN()},
                 {"infinite level", -inf},
                 {"absurd level", 3e30f}};
    for (const auto& c : cases) {
        testsupport::BugReportCapture capture;
        std::unique_ptr<TerrainPage> page(terrain.LoadPage(WriteWaterPage(dir, c.level)));
        ASSERT_NE(page, nullptr) << c.what << ": the ground itself is good";
        EXPECT_EQ(page->GetWaterMesh(), nullptr) << c.what;
        // One terrain serves the three rounds and returns 1 in each, so a failure already reported
        // is not counted again. A bad level costs the page its water mesh, while the page itself
        // is still returned.
        EXPECT_EQ(terrain.ReportPageFailures(), 1) << c.what;
        EXPECT_EQ(capture.Count("map 3 4 water level wrong "), 1u) << c.what;
    }
}

// The water images load as one colour-and-alpha texture: a missing one leaves the mesh without it,
// images of two sizes end the client after the load's box, an odd size is only a warning.
TEST_F(WaterSurfaceFixture, WaterImagesLoadAsOneTextureAndTwoSizesEndTheClient) {
    // three.emp stands for both images, so their sizes agree and the odd size is tested by itself.
    // The missing file's name contains printf conversions, which have to pass as plain text; used
    // as a format they would ask for arguments nobody gave.
    const struct {
        const char* what;
        const char* texture1;
        const char* texture2;
        bool texture;
        const char* box;  // text in the "textureloading" box, or none
        bool exits;
    } cases[] = {
        {"both images", "water.emp", "wateralpha.emp", true, nullptr, false},
        {"missing image", "water.emp", "gone %s%n.emp", false, nullptr, false},
        {"images of two sizes", "water.emp", "odd.emp", false, "dismatch", true},
        {"not a power of two", "three.emp", "three.emp", true, "width height not good", false},
    };
    rendertest::Headless3D headless{64, 64};
    std::vector<UINT> exits;
    // The hook records the code and returns, so the load runs on past the point where the client
    // would end, and the page can still be examined.
    win32::SetExitProcessHook([&](UINT code) { exits.push_back(code); });
    for (const auto& c : cases) {
        testsupport::BugReportCapture capture;
        win32::ClearMessageBoxHistory();
        exits.clear();
        TerrainPageDesc d = WriteWaterPage(dir, kPageWaterLevel);
        d.m_WaterTexture1 = dir.Join(c.texture1);
        d.m_WaterTexture2 = dir.Join(c.texture2);
        std::unique_ptr<TerrainPage> page(terrain.LoadPage(d));
        ASSERT_NE(page, nullptr) << c.what;
        ASSERT_NE(page->GetWaterMesh(), nullptr) << c.what;
        EXPECT_EQ(page->GetWaterMesh()->GetTexture() != nullptr, c.texture) << c.what;
        EXPECT_EQ(terrain.ReportPageFailures(), 0) << c.what;
        const auto boxes = win32::MessageBoxHistory();
        if (c.box) {
            ASSERT_EQ(boxes.size(), 1u) << c.what;
            EXPECT_EQ(boxes[0].caption, "textureloading") << c.what;
            EXPECT_NE(boxes[0].text.find(c.box), std::string::npos) << c.what;
        } else {
            EXPECT_TRUE(boxes.empty()) << c.what;
        }
        EXPECT_EQ(exits, c.exits ? std::vector<UINT>{1} : std::vector<UINT>{}) << c.what;
    }
    // The hook refers to the local exits, so it is removed before that vector goes away.
    win32::SetExitProcessHook(nullptr);
}

TEST(WaterWaveTest, PhasesFallSlowlyJumpAndRiseInThreeRates) {
    TerrainSystemClass terrain(0);
    HalixWaterSurface& water = *terrain.GetWaterSurface();
    EXPECT_FLOAT_EQ(water.GetWavePhase(0), 0.0f);
    EXPECT_FLOAT_EQ(water.GetWaveDirection(0), 1.0f);
    EXPECT_FLOAT_EQ(water.GetWavePhase(1), -0.6f);
    EXPECT_FLOAT_EQ(water.GetWaveDirection(1), -1.0f);
    EXPECT_FLOAT_EQ(water.GetWavePhase(2), -0.6f);
    struct Case {
        const char* what;
        float phase, direction, dt;
        float wantPhase, wantDirection;
    };
    // The rate is picked from the phase before the step and holds for the whole step. Falling
    // takes 0.03 a second, so 0.01 s turns -0.19 into -0.1903, while a full second would reach
    // -0.22, passes -0.2 and becomes -1, rising. A rise from -0.01 by 0.03 would pass 0, so it
    // stops at exactly 0 and turns.
    const Case cases[] = {
        {"falling stays falling above -0.2", -0.19f, -1.0f, 0.01f, -0.1903f, -1.0f},
        {"falling to -0.2 jumps to -1 and rises", -0.19f, -1.0f, 1.0f, -1.0f, 1.0f},
        {"rising at -0.05 takes 0.05", -0.05f, 1.0f, 0.1f, -0.045f, 1.0f},
        {"rising above -0.05 takes 0.03", -0.04f, 1.0f, 0.1f, -0.037f, 1.0f},
        {"rising at -0.2 takes 0.1", -0.2f, 1.0f, 1.0f, -0.1f, 1.0f},
        {"reaching 0 turns to falling", -0.01f, 1.0f, 1.0f, 0.0f, -1.0f},
        {"a step that is no number is skipped", -0.3f, 1.0f, std::numeric_limits<float>::quiet_NaN(), -0.3f,
         1.0f},
    };
    for (const Case& c : cases) {
        water.SetWaveForTesting(0, c.phase, c.direction);
        water.AdvanceWaves(c.dt);
        EXPECT_NEAR(water.GetWavePhase(0), c.wantPhase, 1e-6f) << c.what;
        EXPECT_FLOAT_EQ(water.GetWaveDirection(0), c.wantDirection) << c.what;
    }
    // One whole period from 0 takes about 6.7 + 8 + 3 + 1.7 s.
    water.SetWaveForTesting(1, 0.0f, -1.0f);
    float seconds = 0.0f;
    // The start state is also the end state, so the loop must step once before it looks. Comparing
    // with exactly 0 works because a rising phase that passes 0 is set to 0; the 60 seconds end
    // the loop if that never happens.
    do {
        water.AdvanceWaves(0.01f);
        seconds += 0.01f;
    } while (!(water.GetWavePhase(1) == 0.0f && water.GetWaveDirection(1) == -1.0f) && seconds < 60.0f);
    // Falling 0.2 at 0.03 a second, then rising 0.8 at 0.1, 0.15 at 0.05 and 0.05 at 0.03 makes
    // 19.34 seconds; the tolerance covers steps that overrun a border.
    EXPECT_NEAR(seconds, 6.67f + 8.0f + 3.0f + 1.67f, 0.1f);
}

// With the player's render-to-texture option off the device still supports the target: it is made, and
// no "fail to create watersurface" report goes out; only the reflection pass stays off.
TEST(WaterSurfaceTest, TheRenderToTextureOptionOffIsNoFailureToCreateTheSurface) {
    rendertest::Headless3D headless;
    ASSERT_TRUE(headless.created);
    HalixD3DDevice* device = headless.system->GetDevice();
    ASSERT_TRUE(device->IsRenderTargetFormatOk());
    // The option is set and the capture started before the terrain is built, because its
    // constructor creates the surface and a failure would be reported there.
    device->SetRenderToTextureAllowed(false);
    testsupport::BugReportCapture reports;
    TerrainSystemClass terrain(1);
    EXPECT_EQ(reports.Count("fail to create watersurface"), 0u);
    EXPECT_NE(terrain.GetWaterSurface()->GetReflectionTexture(), nullptr);
    EXPECT_FALSE(terrain.BeginReflection(true));
}

// The page's water drawn over the reflection texture on llvmpipe, read back.
TEST(WaterSurfaceGLTest, WaterDrawsWithItsReflectionAndTheUnderwaterTint) {
    rendertest::RunWithGL3D(64, 64, [](rendertest::Headless3D& gl, std::string&) {
        testsupport::TempDir dir;
        Halix3DClass& system = *gl.system;
        IDirect3DDevice9* d3d = gl.D3D();
        HalixD3DDevice* device = system.GetDevice();
        HalixCamera* camera = system.GetCamera();
        TerrainSystemClass terrain(1);
        terrain.SetCellSize(10.0f);
        terrain.SetHeightRange(0.0f, 655.35f);
        terrain.SetViewRange(40);
        HalixWaterSurface& water = *terrain.GetWaterSurface();
        ASSERT_NE(water.GetReflectionTexture(), nullptr);
        ASSERT_NE(water.GetRenderToSurface(), nullptr);
        EXPECT_NE(system.GetRenderResources()->GetNoiseVolume(), nullptr)
            << "generated without the shipped file";
        TerrainPage* page = terrain.LoadPage(WriteWaterPage(dir, kPageWaterLevel, 0, 0));
        ASSERT_NE(page, nullptr);
        terrain.SetPageInSlot(0, page);
        TerrainWaterMesh* mesh = page->GetWaterMesh();
        mesh->StreamBlocks(2560.0f, 0.0f, 1500.0f, 640.0f, 3, false);

        camera->SetProjection(0.8f, 64.0f, 64.0f, 1.0f, 20000.0f);
        camera->SetLookAt(2560.0f, 300.0f, 1500.0f, 2560.0f, 50.0f, 2500.0f);
        EXPECT_TRUE(terrain.IsWaterVisible());

        EXPECT_FALSE(terrain.BeginReflection(false));
        ASSERT_TRUE(terrain.BeginReflection(true));
        EXPECT_TRUE(device->IsReflectionPass());
        // The pass mirrors the camera at the water level: the eye at 300 goes to 2 * 50 - 300 =
        // -200, while the target at 50 lies on the level and stays there.
        EXPECT_FLOAT_EQ(camera->GetEyePosition()->y, 2.0f * kPageWaterLevel - 300.0f);
        EXPECT_FLOAT_EQ(camera->GetTarget()->y, 2.0f * kPageWaterLevel - 50.0f);
        terrain.EndReflection(false);
        EXPECT_TRUE(water.IsReflecting()) << "a disabled end leaves the pass open";
        terrain.EndReflection(true);
        EXPECT_FALSE(device->IsReflectionPass());
        EXPECT_FLOAT_EQ(camera->GetEyePosition()->y, 300.0f);
        EXPECT_FLOAT_EQ(camera->GetReflectionHeight(), kPageWaterLevel);

        // Culling, depth test and fog are off, so the pixels checked below come from the water's
        // own drawing and the black clear colour.
        d3d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        d3d->SetRenderState(D3DRS_ZENABLE, 0);
        d3d->SetRenderState(D3DRS_FOGENABLE, 0);
        d3d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        terrain.RenderWater(0.016f);
        EXPECT_GT(mesh->GetSurfaceDraws(), 0);
        EXPECT_EQ(mesh->GetOverlayDraws(), 0);
        EXPECT_FALSE(mesh->IsUnderwater());
        std::vector<uint32_t> argb;
        UINT w = 0, h = 0;
        ASSERT_TRUE(d3d->ReadRenderTarget(argb, w, h));
        ASSERT_EQ(w, 64u);
        EXPECT_TRUE(testsupport::PixelNear(argb, w, 32, 2, 0xFF000000u, 2)) << "above the horizon";
        // The low byte of an ARGB pixel is blue. In the middle column, row 62 looks down at water
        // near the eye and row 26 lies closer to the horizon.
        EXPECT_GT(argb[62 * 64 + 32] & 0xFFu, 0x30u) << "the water below the eye";
        // The white reflection shows most where the water is seen at a grazing angle.
        EXPECT_GT(argb[26 * 64 + 32] & 0xFFu, (argb[62 * 64 + 32] & 0xFFu) + 0x20u);

        // Below the level, looking level: the overlay tints everything the surface does not cover.
        camera->SetLookAt(2560.0f, 20.0f, 1500.0f, 2560.0f, 20.0f, 2500.0f);
        EXPECT_TRUE(terrain.IsWaterVisible());
        d3d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        terrain.RenderWater(0.016f);
        EXPECT_TRUE(mesh->IsUnderwater());
        EXPECT_EQ(mesh->GetOverlayDraws(), 1);
        ASSERT_TRUE(d3d->ReadRenderTarget(argb, w, h));
        // Row 62 looks downward while the surface is above the eye, so this pixel is the overlay's
        // tint over the black clear colour.
        EXPECT_TRUE(testsupport::PixelNear(argb, w, 32, 62, 0xFF000922u, 3));
    });
}

}  // namespace
