// The terrain decal: its grid over the terrain (lines snapped to the 512-unit terrain cells), the flat
// square over an object standing above the terrain, the placed and rotated square, the draw of its
// 100 cells, the fading footprints, and the decal texture list.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "core/HalixResourceManager.h"
#include "entity/CPlayer.h"
#include "fixtures/TextureWriter.h"
#include "platform/win32/Module.h"
#include "platform/win32/Paths.h"
#include "render/Halix3DClass.h"
#include "render/HalixTexture.h"
#include "skill/Billboard_LOD_Texture_Handler.h"
#include "skill/FootprintDecalDraw.h"
#include "skill/ZeravTerrainDecalPlane.h"
#include "support/BugReportCapture.h"
#include "support/HandBuiltGround.h"
#include "support/RecordingQuadQueue.h"
#include "support/TempDir.h"

namespace {

using testsupport::HandBuiltGround;

// Terrain rising 1 unit per 100 along x, so each corner's height tells where it was sampled.
float RisingGround(float x, float) {
    return 50.0f + x / 100.0f;
}

class TerrainDecalTest : public ::testing::Test {
protected:
    TerrainDecalTest() { Halix3DClass::SetInstance(&ground.engine); }
    ~TerrainDecalTest() override { Halix3DClass::SetInstance(nullptr); }

    HandBuiltGround ground{RisingGround};
    ZeravTerrainDecalPlane plane;
};

TEST_F(TerrainDecalTest, GridLinesStopAtTheTerrainCellsItCrosses) {
    plane.SetEnabled(true);
    ASSERT_TRUE(plane.Build(D3DXVECTOR3(1000, 60, 1000), 150.0f, 150.0f, false));
    const float lines[11] = {925, 940, 955, 970, 985, 1000, 1015, 1024, 1045, 1060, 1075};
    for (int i = 0; i < 10; ++i) {
        // Row 0 gives the columns; column 0 gives the rows (same lines along z).
        const EffectPolygon& column = plane.GetCell(i);
        const EffectPolygon& row = plane.GetCell(i * 10);
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(column.m_Corners[0].x, lines[i]);
        EXPECT_FLOAT_EQ(column.m_Corners[2].x, lines[i + 1]);
        EXPECT_FLOAT_EQ(row.m_Corners[0].z, lines[i]);
        EXPECT_FLOAT_EQ(row.m_Corners[1].z, lines[i + 1]);
        for (int k = 0; k < 4; ++k) {
            const D3DXVECTOR3& c = column.m_Corners[k];
            EXPECT_FLOAT_EQ(c.y, RisingGround(c.x, c.z) + 10.0f) << "on the terrain, 10 above it";
            EXPECT_FLOAT_EQ(column.m_UV[k][0], (c.x - 925.0f) / 150.0f);
            EXPECT_FLOAT_EQ(column.m_UV[k][1], (c.z - 925.0f) / 150.0f);
            EXPECT_EQ(column.m_Colours[k], 0xFFFFFFFFu);
        }
    }
}

TEST_F(TerrainDecalTest, OverAnObjectAboveTheTerrainItLiesFlat) {
    // A bridge deck 40 above the terrain under the centre (terrain 60 at x = 1000).
    ground.Add(0x0C0001, 1, D3DXVECTOR3(1000, 60, 1000), D3DXVECTOR3(-300, 30, -300),
               D3DXVECTOR3(300, 40, 300));
    plane.SetEnabled(true);
    ASSERT_TRUE(plane.Build(D3DXVECTOR3(1000, 60, 1000), 200.0f, 100.0f, false));
    for (int r = 0; r < 10; ++r) {
        for (int i = 0; i < 10; ++i) {
            const EffectPolygon& cell = plane.GetCell(r * 10 + i);
            EXPECT_FLOAT_EQ(cell.m_Corners[0].x, 900.0f + 20.0f * static_cast<float>(i));
            EXPECT_FLOAT_EQ(cell.m_Corners[3].z, 950.0f + 10.0f * static_cast<float>(r + 1));
            for (int k = 0; k < 4; ++k) {
                EXPECT_FLOAT_EQ(cell.m_Corners[k].y, 110.0f);
                EXPECT_FLOAT_EQ(cell.m_UV[k][1], 1.0f - (cell.m_Corners[k].z - 950.0f) / 100.0f);
            }
        }
    }
}

TEST_F(TerrainDecalTest, PlacedSquareTurnsAboutItsCentre) {
    plane.SetEnabled(true);
    // Half a turn of yaw takes the low corner to the high one; placed squares lie 1 higher still.
    plane.Place(D3DXVECTOR3(2000, 70, 2000), D3DXVECTOR3(0, std::numbers::pi_v<float>, 0), 64.0f, 64.0f, 128);
    ASSERT_TRUE(plane.IsBuilt());
    const D3DXVECTOR3& corner = plane.GetCell(0).m_Corners[0];
    EXPECT_NEAR(corner.x, 2032.0f, 1e-3f);
    EXPECT_NEAR(corner.z, 2032.0f, 1e-3f);
    EXPECT_NEAR(corner.y, RisingGround(1968.0f, 0) + 10.0f + 1.0f, 1e-3f);
    EXPECT_EQ(plane.GetCell(55).m_Colours[2], 0x80FFFFFFu);
}

TEST_F(TerrainDecalTest, NothingIsDrawnUnlessBuiltAndEnabled) {
    testsupport::RecordingQuadQueue queue;
    EXPECT_FALSE(plane.Build(D3DXVECTOR3(1000, 60, 1000), 100.0f, 100.0f, false)) << "disabled";
    plane.SetEnabled(true);
    EXPECT_FALSE(plane.Build(D3DXVECTOR3(60000, 60, 1000), 100.0f, 100.0f, false)) << "no terrain page";
    plane.Draw(10);
    EXPECT_TRUE(queue.quads.empty());

    ASSERT_TRUE(plane.Build(D3DXVECTOR3(1000, 60, 1000), 100.0f, 100.0f, false));
    plane.Draw(10);
    ASSERT_EQ(queue.quads.size(), 100u);
    EXPECT_EQ(queue.quads[0].BlendCode, ParticleQuadRequest::kAdditive);
    plane.DrawFootprint(5);
    ASSERT_EQ(queue.quads.size(), 200u);
    EXPECT_EQ(queue.quads[100].BlendCode, ParticleQuadRequest::kAlpha);

    // A build that fails (here over the edge of the loaded page) leaves nothing to draw.
    EXPECT_FALSE(plane.Build(D3DXVECTOR3(51150, 60, 1000), 200.0f, 200.0f, false));
    EXPECT_FALSE(plane.IsBuilt());
    plane.Draw(10);
    EXPECT_EQ(queue.quads.size(), 200u);
    plane.SetEnabled(false);
    EXPECT_FALSE(plane.Build(D3DXVECTOR3(1000, 60, 1000), 100.0f, 100.0f, false));
}

// A footprint is drawn as an alpha-blended decal centred on it, its alpha running from the laid value down
// to nothing over its two seconds; one without a texture yet is not drawn.
TEST_F(TerrainDecalTest, FootprintsFadeOverTheirLife) {
    testsupport::RecordingQuadQueue queue;
    FootprintDecal footprint;
    footprint.m_Position = D3DXVECTOR3(2000, 70, 2000);
    footprint.m_Kind = 2;
    footprint.m_Time = 10.0;
    footprint.m_Active = 1;
    FootprintDecalDraw::Draw(footprint, 32.0f, 10.0);
    EXPECT_TRUE(queue.quads.empty()) << "no texture yet";
    footprint.m_Texture = 6;
    const struct {
        double now;
        uint32_t alpha;  // 0: nothing drawn
    } cases[] = {{9.5, 200}, {10.0, 200}, {10.5, 150}, {11.0, 100}, {11.9, 10}, {12.0, 0}, {40.0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.now);
        queue.quads.clear();
        FootprintDecalDraw::Draw(footprint, 32.0f, c.now);
        if (c.alpha == 0) {
            EXPECT_TRUE(queue.quads.empty());
            continue;
        }
        ASSERT_EQ(queue.quads.size(), 100u);
        D3DXVECTOR3 centre(0, 0, 0);
        for (const ParticleQuadRequest& quad : queue.quads) {
            EXPECT_EQ(quad.BlendCode, ParticleQuadRequest::kAlpha);
            EXPECT_EQ(quad.Vertices[0].colour, c.alpha << 24 | 0xFFFFFFu);
            centre += quad.Centre * 0.01f;
        }
        EXPECT_NEAR(centre.x, 2000.0f, 0.1f);
        EXPECT_NEAR(centre.z, 2000.0f, 0.1f);
    }
    footprint.m_Active = 0;
    queue.quads.clear();
    FootprintDecalDraw::Draw(footprint, 32.0f, 10.0);
    EXPECT_TRUE(queue.quads.empty()) << "taken off";
}

// The decal texture list lives with the billboard texture handler, in the program's effect folder.
TEST(TerrainDecalTextures, LookedUpInTheEffectFolderAndReportedWhenNotFound) {
    testsupport::TempDir dir;
    win32::SetModuleFileNameForTesting(dir.Path() + "/zerav");
    auto engine = std::make_unique<Halix3DClass>();
    Halix3DClass::SetInstance(engine.get());
    const std::string folder = std::string(engine->GetModulePath()) + "\\bitmaps\\effect\\";
    auto lower = [](std::string s) {
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    };
    {
        // Without a resource manager nothing can be found: each texture is reported, none moves.
        testsupport::BugReportCapture reports;
        Billboard_LOD_Texture_Handler handler;
        const ZeravTerrainDecalPlaneTextureManager* textures =
            ZeravTerrainDecalPlaneTextureManager::GetInstance();
        ASSERT_NE(textures, nullptr);
        EXPECT_TRUE(textures->GetTexture(0).IsNull());
        EXPECT_EQ(reports.Count("Invalid Handle res : "), 13u);
        EXPECT_EQ(reports.Count("Invalid Handle res : " + lower(folder + "Area_lockRline_A01R.gtx")), 1u);
    }
    EXPECT_EQ(ZeravTerrainDecalPlaneTextureManager::GetInstance(), nullptr);

    HalixTexture::RegisterWithFactory();
    auto resources = std::make_unique<HalixResourceManager>();
    resources->SetBudgets(64u << 20, 64u << 20, 64u << 20, 64u << 20);
    const std::string picture = fixtures::GtxFromDds(fixtures::DdsDxt1Solid(4, 4, 0x07E0));
    for (const char* name : ZeravTerrainDecalPlaneTextureManager::kTextureNames)
        dir.Write("bitmaps/effect/" + lower(name), picture);
    win32::FlushPathIndex();
    {
        testsupport::BugReportCapture reports;
        Billboard_LOD_Texture_Handler handler;
        const ZeravTerrainDecalPlaneTextureManager* textures =
            ZeravTerrainDecalPlaneTextureManager::GetInstance();
        for (int i = 0; i < ZeravTerrainDecalPlaneTextureManager::kTextureCount; ++i) {
            EXPECT_FALSE(textures->GetTexture(i).IsNull()) << i;
            EXPECT_EQ(resources->GetResourceName(textures->GetTexture(i)),
                      lower(ZeravTerrainDecalPlaneTextureManager::kTextureNames[i]));
        }
        EXPECT_TRUE(textures->GetTexture(13).IsNull());
        EXPECT_TRUE(textures->GetTexture(-1).IsNull());
        EXPECT_EQ(reports.Count("Invalid Handle res : "), 0u);
    }
    Halix3DClass::SetInstance(nullptr);
    engine.reset();
    resources.reset();
    win32::SetModuleFileNameForTesting("");
    win32::FlushPathIndex();
}

}  // namespace
