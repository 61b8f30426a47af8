// The minimap's map manager on its own: tiles and rooms come from decoded images held in memory (the
// resource manager's textures are the one neighbour faked); no device, so the CPU canvas is what is read.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/CVariableManagerClass.h"
#include "core/ClientLog.h"
#include "fixtures/BookmarkFileWriter.h"
#include "platform/d3d9/D3D9.h"
#include "render/HalixTexture.h"
#include "render/RenderTestSupport.h"
#include "support/FlatEntityWorld.h"
#include "support/MinimapImages.h"
#include "support/SampleFiles.h"
#include "support/TempDir.h"
#include "ui/CUITextureMgr.h"
#include "windows/maps/ZeravMapManager.h"

namespace {

using testsupport::FakeMinimapImages;
using testsupport::TaggedImage;
using testsupport::TaggedTexel;

std::string TileName(int a, int b, int c) {
    return "minimap_" + std::to_string(a) + "-" + std::to_string(b) + "-" + std::to_string(c) + ".gtx";
}

class MinimapManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ResetClientLogOnceForTesting();
        SetClientLogToStderr(false);
        SetClientLogSink([this](std::string_view line) { m_Log.emplace_back(line); });
    }
    void TearDown() override {
        m_Manager.reset();
        SetClientLogSink(nullptr);
        SetClientLogToStderr(true);
    }
    ZeravMapManager& Make() {
        m_Manager = std::make_unique<ZeravMapManager>(std::make_unique<FakeMinimapImages>(m_Images));
        return *m_Manager;
    }
    uint32_t Canvas(int x, int y) const { return m_Manager->GetCanvas()[static_cast<size_t>(y) * 128 + x]; }
    int LogCount(const std::string& part) const {
        int n = 0;
        for (const std::string& line : m_Log) n += line.find(part) != std::string::npos;
        return n;
    }

    FakeMinimapImages::Store m_Images;
    std::unique_ptr<ZeravMapManager> m_Manager;
    std::vector<std::string> m_Log;
};

TEST_F(MinimapManagerTest, TileImagesLandOnTheirKeysIncludingNegativeColumns) {
    m_Images.images["minimapnoimage.gtx"] = TaggedImage(0);
    m_Images.images[TileName(2, 0, 5)] = TaggedImage(1);
    m_Images.images[TileName(-1, 3, 0)] = TaggedImage(2);
    ZeravMapManager& maps = Make();
    EXPECT_EQ(maps.TileCount(), 36u * 32u);
    EXPECT_EQ(m_Images.found.size(), 1u + 384u);

    struct Case {
        int x, z;
        uint32_t key;
        const char* file;
    };
    for (const Case& c :
         {Case{9, 2, 0x00090002u, "minimap_2-0-5.gtx"}, Case{-4, 15, 0xFFFC000Fu, "minimap_-1-3-0.gtx"}}) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(ZeravMapManager::TileKey(c.x, c.z), c.key);
        const MinimapTileEntry* tile = maps.FindTile(c.x, c.z);
        ASSERT_NE(tile, nullptr);
        EXPECT_TRUE(tile->fileName.ends_with(std::string("\\world\\minimap\\") + c.file)) << tile->fileName;
        EXPECT_EQ(tile->loaded, 1);
        EXPECT_EQ(tile->x0, c.x * 65536.0f);
        EXPECT_EQ(tile->zTop, (c.z + 1) * 65536.0f);
    }
    EXPECT_NE(maps.FindTile(9, 2)->texture,
              maps.FindTile(9, 3)->texture);  // the no-image stands in at (9, 3)
    EXPECT_EQ(maps.FindTile(9, 3)->loaded, 1);
    EXPECT_EQ(maps.FindTile(-5, 0), nullptr);
    EXPECT_EQ(maps.FindTile(70000, 0), nullptr);  // would alias a real key once cut to 16 bits
}

TEST_F(MinimapManagerTest, OutdoorCanvasTakesFourTilesAroundThePlayerEveryTenthFrameInsideTheCircle) {
    m_Images.images["minimapnoimage.gtx"] = TaggedImage(9);
    // Tiles tagged 1..4: (5,1) (5,0) (6,1) (6,0); minimap tile (X, Z) is sub-tile (X & 3, 3 - (Z & 3)) of
    // map tile (X / 4, Z / 4).
    m_Images.images[TileName(1, 0, 1 + 4 * 2)] = TaggedImage(1);  // (5, 1)
    m_Images.images[TileName(1, 0, 1 + 4 * 3)] = TaggedImage(2);  // (5, 0)
    m_Images.images[TileName(1, 0, 2 + 4 * 2)] = TaggedImage(3);  // (6, 1)
    m_Images.images[TileName(1, 0, 2 + 4 * 3)] = TaggedImage(4);  // (6, 0)
    ZeravMapManager& maps = Make();
    const float px = 4 * 65536 + 100000;  // 34464 east into tile 5, 4464 north into tile 1: quadrant 3
    const D3DXVECTOR3 player(px, 0, 70000);
    maps.Update(player);
    const MinimapView& view = maps.GetView();
    EXPECT_EQ(view.x0, px - 32768);
    EXPECT_EQ(view.x1, px + 32768);
    EXPECT_EQ(view.zTop, 70000 + 32768.0f);
    EXPECT_EQ(view.zBottom, 70000 - 32768.0f);

    EXPECT_EQ(Canvas(30, 30), TaggedTexel(1, 33, 85));     // north-west from (5, 1)
    EXPECT_EQ(Canvas(100, 100), TaggedTexel(2, 103, 28));  // south-west from (5, 0)
    EXPECT_EQ(Canvas(125, 50), TaggedTexel(3, 1, 105));    // north-east from (6, 1)
    EXPECT_EQ(Canvas(125, 75), TaggedTexel(4, 1, 3));      // south-east from (6, 0)
    EXPECT_EQ(Canvas(0, 0), 0u);                           // outside the circle
    EXPECT_EQ(Canvas(63, 127), 0u);                        // the last row is never copied

    // The next nine frames keep the picture; a zoom click recomposes at once with a smaller circle.
    maps.Update(D3DXVECTOR3(200000, 0, 200000));
    EXPECT_EQ(maps.GetView().x0, px - 32768);
    maps.SetZoom(2.5f);
    EXPECT_EQ(maps.GetZoom(), 2.0f);
    maps.RecomposeNext();
    maps.Update(player);
    EXPECT_EQ(Canvas(63 + 23, 63 + 23), 0u);  // 23² + 23² > 1024
    EXPECT_NE(Canvas(63 + 22, 63 + 22), 0u);
    for (int i = 0; i < 9; ++i) maps.Update(D3DXVECTOR3(300000, 0, 300000));
    EXPECT_EQ(maps.GetView().x0, px - 32768);
    maps.Update(D3DXVECTOR3(300000, 0, 300000));
    EXPECT_EQ(maps.GetView().x0, 300000 - 32768.0f);
}

TEST_F(MinimapManagerTest, PositionsMapToTexelsOnlyInsideTheViewAndTheZoomedCircle) {
    m_Images.images["minimapnoimage.gtx"] = TaggedImage(0);
    ZeravMapManager& maps = Make();
    int px = -1, py = -1;
    D3DXVECTOR3 world;
    // Before any composition the view is empty: nothing maps, nothing divides by zero.
    EXPECT_FALSE(maps.IsOnMinimap(D3DXVECTOR3(0, 0, 0), px, py));
    EXPECT_FALSE(maps.WorldToCanvas(D3DXVECTOR3(0, 0, 0), px, py));
    EXPECT_FALSE(maps.CanvasToWorld(64, 64, world));

    maps.Update(D3DXVECTOR3(100000, 0, 70000));
    const MinimapView v = maps.GetView();
    const float texel = 65536.0f / 127;
    struct Case {
        float x, z, zoom;
        bool on;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const Case& c :
         {Case{v.x1, 70000, 1, false}, Case{100000, v.zTop, 1, false},
          Case{v.x0 + 97.5f * texel, v.zTop - 64.5f * texel, 1, true},   // 33 east of (64, 64)
          Case{v.x0 + 97.5f * texel, v.zTop - 64.5f * texel, 2, false},  // 33² > 1024
          Case{v.x0 + 96.5f * texel, v.zTop - 64.5f * texel, 2, true}, Case{nan, 70000, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.z << " zoom " << c.zoom);
        maps.SetZoom(c.zoom);
        EXPECT_EQ(maps.IsOnMinimap(D3DXVECTOR3(c.x, 0, c.z), px, py), c.on);
    }
    maps.SetZoom(1);
    ASSERT_TRUE(maps.IsOnMinimap(D3DXVECTOR3(v.x0 + 97.5f * texel, 0, v.zTop - 64.5f * texel), px, py));
    EXPECT_EQ(px, 97);
    EXPECT_EQ(py, 64);
    ASSERT_TRUE(maps.CanvasToWorld(74, 64, world));
    EXPECT_FLOAT_EQ(world.x, v.x0 + 65536.0f * 74 / 128);
    EXPECT_FALSE(maps.CanvasToWorld(0, 0, world));
    maps.SetZoom(0.5f);
    EXPECT_EQ(maps.GetZoom(), 1.0f);

    // A position nobody can truncate leaves the canvas as it was.
    for (int i = 0; i < 10; ++i) maps.Update(D3DXVECTOR3(nan, 0, std::numeric_limits<float>::infinity()));
    EXPECT_EQ(maps.GetView().x0, v.x0);
}

// A point clicked on the minimap (a ping, a staff teleport) lies on the ground there, not at height 0.
TEST_F(MinimapManagerTest, AClickedPointTakesTheGroundHeightUnderIt) {
    m_Images.images["minimapnoimage.gtx"] = TaggedImage(0);
    ZeravMapManager& maps = Make();
    testsupport::FlatGround ground;
    maps.Update(D3DXVECTOR3(3200, 0, 3200));
    D3DXVECTOR3 world;
    ASSERT_TRUE(maps.CanvasToWorld(64, 64, world));
    EXPECT_FLOAT_EQ(world.x, 3200.0f);
    EXPECT_FLOAT_EQ(world.z, 3200.0f - 32768.0f + 65536.0f * 63 / 128);
    EXPECT_FLOAT_EQ(world.y, testsupport::FlatGround::kGround);
}

TEST_F(MinimapManagerTest, RoomViewIsAQuarterOfTheRoomPinnedToItsEdgesAndABadCopyIsLoggedOnce) {
    m_Images.images["room.gtx"] = TaggedImage(7, 512, 512);
    m_Images.images["tiny.gtx"] = TaggedImage(8, 100, 100);
    ZeravMapManager& maps = Make();
    maps.AddRoomImage(11, "room.gtx", 10000, 14096, 20000, 15904);  // 4096 wide and high
    maps.AddRoomImage(12, "tiny.gtx", 0, 4096, 4096, 0);
    maps.AddRoomImage(13, "room.gtx", 5000, 5000, 100, 0);  // no width
    maps.AddRoomImage(14, "missing.gtx", 0, 4096, 4096, 0);
    EXPECT_TRUE(maps.HasRoom(11));
    EXPECT_FALSE(maps.HasRoom(13));
    EXPECT_FALSE(maps.HasRoom(14));
    EXPECT_EQ(LogCount("room 13"), 1);

    maps.EnterRoom(11);
    ASSERT_TRUE(maps.IsRoomMode());
    maps.Update(D3DXVECTOR3(10200, 0, 18000));  // 200 units from the west edge
    const MinimapView& v = maps.GetView();
    EXPECT_EQ(v.x0, 10000.0f);
    EXPECT_EQ(v.x1, 11024.0f);
    EXPECT_EQ(v.zTop, 18512.0f);
    EXPECT_EQ(Canvas(64, 64), TaggedTexel(7, 64, (static_cast<int>(1488.0f / 4096 * 511) + 64) & 0xFF));

    maps.EnterRoom(12);
    for (int i = 0; i < 30; ++i) maps.Update(D3DXVECTOR3(2000, 0, 2000));
    EXPECT_EQ(LogCount("errormini"), 1);
    EXPECT_EQ(Canvas(64, 64), 0u);
    EXPECT_EQ(m_Images.locks, m_Images.unlocks);

    // Calibration that folds the rectangle is refused rather than divided by.
    maps.EnterRoom(11);
    maps.SetCalibrationStep(4096);
    maps.NudgeCalibration(0, 0, -1, 0);
    maps.RecomposeNext();
    maps.Update(D3DXVECTOR3(12000, 0, 18000));
    EXPECT_EQ(LogCount("empty rectangle; not drawn"), 1);
    maps.EnterRoom(99);
    EXPECT_FALSE(maps.IsRoomMode());
    EXPECT_EQ(maps.GetRoomCode(), -1);
}

// Rows of the bitmap around the centre, '#' where the colour was put.
std::vector<std::string> Picture(int radius) {
    std::vector<uint32_t> texels(9 * 9, 0);
    DrawCircle32(MinimapBitmap{texels.data(), 9, 9, 9}, 4, 4, radius, 1);
    std::vector<std::string> rows;
    for (int y = 0; y < 9; ++y) {
        std::string row;
        for (int x = 0; x < 9; ++x) row += texels[static_cast<size_t>(y) * 9 + x] ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

TEST(MinimapCircleTest, CirclesMatchTheirGoldenPixels) {
    using Rows = std::vector<std::string>;
    EXPECT_EQ(Picture(0), (Rows{".........", ".........", ".........", ".........", "....#....", ".........",
                                ".........", ".........", "........."}));
    EXPECT_EQ(Picture(-1), (Rows{".........", ".........", ".........", "....#....", "...#.#...", "....#....",
                                 ".........", ".........", "........."}));
    EXPECT_EQ(Picture(3), (Rows{".........", "...###...", "..#...#..", ".#.....#.", ".#.....#.", ".#.....#.",
                                "..#...#..", "...###...", "........."}));
    // Clipped at every edge rather than written past the bitmap.
    std::vector<uint32_t> texels(4 * 4, 0);
    DrawCircle32(MinimapBitmap{texels.data(), 4, 4, 4}, 0, 0, 30, 1);
    DrawRectOutline32(MinimapBitmap{texels.data(), 4, 4, 4}, -5, -5, 10, 10, 1);
    EXPECT_EQ(texels, std::vector<uint32_t>(16, 0));
}

TEST_F(MinimapManagerTest, PingsAgeOutDrawAsPulsingRingsAndOneShotsLastOneFrame) {
    m_Images.images["minimapnoimage.gtx"] = TaggedImage(0);
    ZeravMapManager& maps = Make();
    maps.Update(D3DXVECTOR3(100000, 0, 70000));  // pulse 1
    const MinimapView v = maps.GetView();
    const D3DXVECTOR3 centre(v.x0 + 64.5f * 65536 / 127, 0, v.zTop - 64.5f * 65536 / 127);
    maps.AddPing(3, centre, "", 2.0f);
    maps.AddPing(3, centre, "", 0.0f);
    maps.AddPing(7, centre, "", 0.0f);
    maps.AddPing(5, centre, "", 1.0f);
    EXPECT_EQ(maps.GetTimedPings().size(), 3u);
    EXPECT_EQ(maps.GetOneShotPings().size(), 1u);
    for (float step : {0.5f, 0.5f, 0.5f}) maps.AgePings(step);
    EXPECT_EQ(maps.GetTimedPings().size(), 3u);
    maps.AgePings(0.5f);  // reaches exactly 0
    EXPECT_EQ(maps.GetTimedPings().size(), 2u);
    maps.AgePings(1000.0f);
    EXPECT_EQ(maps.GetTimedPings().size(), 2u);

    // Pulse 2: the ring of radius 1 in red (kind 3) and of radius 0 on the centre dot; the one-shot green
    // ring draws this once.
    maps.Update(centre);
    EXPECT_EQ(maps.GetPulse(), 2u);
    EXPECT_TRUE(maps.GetOneShotPings().empty());
    const auto overlay = [&](int x, int y) { return maps.GetOverlay()[static_cast<size_t>(y) * 128 + x]; };
    EXPECT_EQ(overlay(64, 64), 0xFF00FF00u);
    EXPECT_EQ(overlay(64, 63), 0xFF00FF00u);
    for (int i = 0; i < 3; ++i) maps.Update(centre);  // pulse 5: rings of radius 2 and 1 around the dot
    EXPECT_EQ(overlay(64, 64), 0xFF00FFFFu);
    EXPECT_EQ(overlay(64, 63), 0xFFFF0000u);
    EXPECT_EQ(overlay(64, 62), 0xFFFF0000u);
    EXPECT_EQ(overlay(64, 61), 0u);
    EXPECT_EQ(overlay(0, 0), 0u);
    std::set<uint32_t> colours(maps.GetOverlay().begin(), maps.GetOverlay().end());
    EXPECT_EQ(colours, (std::set<uint32_t>{0u, 0xFFFF0000u, 0xFF00FFFFu}));  // kind 7 draws nothing

    for (int i = 0; i < 1000; ++i) maps.AddPing(4, centre, "", 0);
    EXPECT_LE(maps.GetOneShotPings().size(), 256u);
}

// The canvas and the overlay go to their textures only when their pictures changed: a still player
// without pings costs the device no uploads, a ping goes up at once.
TEST_F(MinimapManagerTest, AnUnchangedPictureIsNotUploadedAgain) {
    rendertest::Headless3D device;
    ASSERT_TRUE(device.created);
    m_Images.images["minimapnoimage.gtx"] = TaggedImage(0);
    m_Images.images[TileName(1, 0, 1 + 4 * 2)] = TaggedImage(1);
    ZeravMapManager& maps = Make();
    const D3DXVECTOR3 at(4 * 65536 + 100000, 0, 70000);
    maps.Update(at);
    ASSERT_TRUE(maps.GetCanvasTexture() && maps.GetOverlayTexture());
    IDirect3DTexture9* canvas = maps.GetCanvasTexture()->GetTexture();
    IDirect3DTexture9* overlay = maps.GetOverlayTexture()->GetTexture();
    ASSERT_TRUE(canvas && overlay);
    // Past the first composition (every tenth frame), then two more that compose the same picture.
    for (int i = 0; i < 10; ++i) maps.Update(at);
    const uint64_t canvasVersion = canvas->Version(), overlayVersion = overlay->Version();
    for (int i = 0; i < 20; ++i) maps.Update(at);
    EXPECT_EQ(canvas->Version(), canvasVersion);
    EXPECT_EQ(overlay->Version(), overlayVersion);

    const MinimapView v = maps.GetView();
    maps.AddPing(3, D3DXVECTOR3(v.x0 + 64.5f * 65536 / 127, 0, v.zTop - 64.5f * 65536 / 127), "", 2.0f);
    maps.Update(at);
    EXPECT_GT(overlay->Version(), overlayVersion);
    EXPECT_EQ(canvas->Version(), canvasVersion);
    // Ten frames on, a step east composes another canvas.
    for (int i = 0; i < 9; ++i) maps.Update(D3DXVECTOR3(at.x + 4096, at.y, at.z));
    EXPECT_GT(canvas->Version(), canvasVersion);
    maps.ReleaseCanvas();
}

std::string ReadWhole(const std::string& path) {
    std::string bytes;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[4096];
        size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) bytes.append(buffer, n);
        std::fclose(f);
    }
    return bytes;
}

TEST_F(MinimapManagerTest, BookmarkFilesAreReadBoundedAndWrittenInNameOrder) {
    testsupport::TempDir dir;
    using testsupport::BookmarkFileRecord;
    const std::string longName =
        std::string(242, 'n') + "\xB0\xA1";  // a double-byte character across byte 243
    struct Case {
        const char* what;
        std::string file;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"count 0", testsupport::BuildBookmarkFile(0, {{"a", 1, 2, 3}}), {}},
        {"a repeated name keeps the first",
         testsupport::BuildBookmarkFile(2, {{"b", 1, 2, 3}, {"b", 9, 9, 9}}),
         {"b"}},
        {"a count past the end stops at the end",
         testsupport::BuildBookmarkFile(0xFFFFFFFFu, {{"a", 1, 2, 3}}) + std::string(100, 'x'),
         {"a"}},
        {"a name filling its field is cut on a character",
         testsupport::BuildBookmarkFile(1, {{longName + "tail", 1, 2, 3}}),
         {std::string(242, 'n')}},
        {"a position that is not finite is dropped",
         testsupport::BuildBookmarkFile(2, {{"nan", std::nanf(""), 0, 0}, {"ok", 0, 0, 0}}),
         {"ok"}},
        {"a cut header", std::string("\x01\0", 2), {}},
    };
    // The bookmarks live in the program's folder and are kept in developer mode only.
    CUITextureMgr textures(dir.Path());
    CVariableManagerClass variables;
    CVariableManagerClass* const before = CVariableManagerClass::GetInstance();
    CVariableManagerClass::SetInstance(&variables);
    variables.RegisterVariable(std::make_unique<CVariable>("LOCALMODE", "0"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZeravMapManager& maps = Make();
        const std::string path = dir.Write("in.bmk", c.file);
        ASSERT_TRUE(maps.ReadBookmarks(path));
        std::vector<std::string> names;
        for (const auto& [name, mark] : maps.GetBookmarks()) names.push_back(name);
        EXPECT_EQ(names, c.names);
    }

    // Added b, a, c: the file holds 3 records in name order; a removal reaches the file at the next write.
    variables.SetString("LOCALMODE", "1");
    ZeravMapManager& maps = Make();
    ASSERT_TRUE(maps.IsBookmarkSwitchOn());
    const std::string out = dir.Path() + "/PositionBookMark.bmk";
    ASSERT_TRUE(maps.AddBookmark("b", D3DXVECTOR3(1, 1, 1)));
    ASSERT_TRUE(maps.AddBookmark("a", D3DXVECTOR3(1.5f, 2.25f, 3)));
    ASSERT_TRUE(maps.AddBookmark("c", D3DXVECTOR3(3, 3, 3)));
    EXPECT_FALSE(maps.AddBookmark("a", D3DXVECTOR3(9, 9, 9)));
    EXPECT_EQ(ReadWhole(out),
              testsupport::BuildBookmarkFile(3, {{"a", 1.5f, 2.25f, 3}, {"b", 1, 1, 1}, {"c", 3, 3, 3}}));
    EXPECT_EQ(maps.ListBookmarks().front(), "[a] - (1.50, 2.25, 3.00)");
    EXPECT_TRUE(maps.DeleteBookmark("b"));
    EXPECT_FALSE(maps.DeleteBookmark("b"));
    EXPECT_EQ(ReadWhole(out).size(), 4u + 3 * 256);
    m_Manager.reset();  // the manager writes its table when it goes
    EXPECT_EQ(ReadWhole(out), testsupport::BuildBookmarkFile(2, {{"a", 1.5f, 2.25f, 3}, {"c", 3, 3, 3}}));

    // The next manager in developer mode reads them back.
    EXPECT_EQ(Make().GetBookmarks().size(), 2u);
    m_Manager.reset();

    // Outside developer mode nothing is read, kept or written.
    variables.SetString("LOCALMODE", "0");
    ZeravMapManager& plain = Make();
    EXPECT_TRUE(plain.GetBookmarks().empty());
    EXPECT_FALSE(plain.AddBookmark("d", D3DXVECTOR3(0, 0, 0)));
    m_Manager.reset();
    EXPECT_EQ(ReadWhole(out).size(), 4u + 2 * 256);
    CVariableManagerClass::SetInstance(before);
}

}  // namespace
