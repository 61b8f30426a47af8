/*
 * Looks up region ids, area codes and server cells by world position in tile files written to a
 * temporary folder. A client cell is 16 bits, with the region id in the high byte and the area
 * code in the low one, and the zone checks build on that area code. Cell blocks are read when
 * first asked for, age over time and are freed, then read again on demand. The region system is
 * global, so the fixture creates it after writing the files and destroys it after each test.
 */
#include <gtest/gtest.h>

#include <limits>

#include "fixtures/RegionFileWriter.h"
#include "support/TempDir.h"
#include "tables/CReservedDefTable.h"
#include "world/CRegionAttrMap.h"
#include "world/CRegionAttrTile.h"
#include "world/RegionSystem.h"

namespace {

// One tile is 512 cells of 512 units each: 512 * 512 = 262144.
constexpr float kTile = 262144.0f;

// Region id x / 8, area code z % 256 at client cell (x, z).
uint16_t RegionCell(int x, int z) {
    // Cell (200, 300) gives region 25 and area 300 % 256 = 44. Since x stays below 512, the region
    // is at most 63 and fits its byte.
    return static_cast<uint16_t>(((x / 8) << 8) | (z % 256));
}

struct RegionFixture : ::testing::Test {
    RegionFixture() {
        dir.Write("4-0.rdf", testsupport::BuildRdf(RegionCell));
        dir.Write("5-0.rdf", testsupport::BuildRdf(
                                 [](int x, int) { return static_cast<uint16_t>(x < 256 ? 124 : 139); }));
        dir.Write("6-0.rdf", testsupport::BuildRdf([](int, int) { return static_cast<uint16_t>(141); }, 511));
        dir.Write("4-0_s.nrd",
                  testsupport::BuildNrd([](int x, int z) { return static_cast<uint16_t>(x * 3 + z); }));
        // The cells hold 7, so a lookup that gives 0 shows that the file was refused and not just
        // read as empty.
        dir.Write("5-0_s.nrd", testsupport::BuildNrd([](int, int) { return static_cast<uint16_t>(7); }, 1));
        CreateRegionSystem("", dir.Path().c_str());
        map = GetRegionAttrMap();
    }
    // The destructor body runs before the members go, so the region system is gone before its
    // folder is. The map pointer dangles from here on.
    ~RegionFixture() override { DestroyRegionSystem(); }
    testsupport::TempDir dir;
    CRegionAttrMap* map = nullptr;
};

TEST_F(RegionFixture, CellsComeFromTheRightBlockOfTheClientFile) {
    ASSERT_NE(map, nullptr);
    // The pair (63, 64) and (64, 63) would expose swapped axes: the first has region 7 and area
    // 64, the second region 8 and area 63.
    struct Case {
        int x, z;
    } cells[] = {{0, 0}, {63, 64}, {64, 63}, {200, 300}, {511, 511}, {130, 450}};
    for (const Case& c : cells) {
        float wx = 4 * kTile + c.x * 512.0f + 100.0f, wz = c.z * 512.0f + 100.0f;
        EXPECT_EQ(map->GetRegionIdAt(wx, wz), (c.x / 8) & 0xFF) << c.x << "," << c.z;
        EXPECT_EQ(map->GetAreaCodeAt(wx, wz), c.z % 256) << c.x << "," << c.z;
        uint8_t hi = 0, lo = 0;
        map->GetCellBytesAt(wx, wz, &hi, &lo);
        EXPECT_EQ(hi, (c.x / 8) & 0xFF);
        uint16_t server = 0;
        EXPECT_EQ(map->GetServerCellAt(wx, wz, &server), c.x * 3 + c.z);
        EXPECT_EQ(server, c.x * 3 + c.z);
    }
    // Cell boundaries: 511.9 stays in cell 0, 512 is cell 1.
    EXPECT_EQ(map->GetRegionIdAt(4 * kTile + 511.9f, 10), 0);
    int tile, cx, cz;
    CRegionAttrMap::WorldToTileCell(4 * kTile + 512.0f, 10, &tile, &cx, &cz);
    EXPECT_EQ(cx, 1);
    EXPECT_EQ(tile, 4);
}

TEST_F(RegionFixture, MissingTilesBadHeadersAndNegativePositions) {
    EXPECT_EQ(map->GetAreaCodeAt(1 * kTile + 10, 10), 0) << "no file for tile (1,0)";
    // Lookups by tile number answer 100000 for a tile that is not there, while lookups by position
    // answer 0.
    EXPECT_EQ(map->GetRegionIdInTile(1, 0, 10), 100000u);
    EXPECT_EQ(map->GetAreaCodeInTile(64, 0, 10), 100000u);
    // Width 511: the tile exists, every cell reads 0 and no block is kept.
    EXPECT_EQ(map->GetAreaCodeAt(6 * kTile + 1000, 1000), 0);
    ASSERT_NE(map->GetClientTile(6), nullptr);
    EXPECT_FALSE(map->GetClientTile(6)->IsBlockLoaded(0, 0));
    // Version 1 server file.
    EXPECT_EQ(map->GetServerCellAt(5 * kTile + 1000, 1000, nullptr), 0);
    // x just below 0 truncates into tile 0 with a negative cell: treated as outside.
    EXPECT_EQ(map->GetAreaCodeAt(-100.0f, 1000.0f), 0);
    EXPECT_EQ(map->GetServerCellAt(4 * kTile + 100, -100.0f, nullptr), 0);
    EXPECT_EQ(map->GetRegionAt(-5.0f, 100.0f), nullptr);
    // The world map's flipped z: z = 0 asks for row 512, which is outside.
    EXPECT_EQ(map->GetAreaCodeInTile(4, 0, 0), 0u);
    // Row 512 - 500 = 12, and the area code equals the row.
    EXPECT_EQ(map->GetAreaCodeInTile(4, 0, 500), 12u);
}

TEST_F(RegionFixture, FarAndNonFinitePositionsAreOutsideEveryTile) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    // 3e12 is finite, but 3e12 / 512 is about 5.9e9, more than a 32-bit int holds, so the range
    // has to be checked before converting to a cell. Each value is tried in both axes and in x
    // alone.
    for (float x : {nan, inf, -inf, 1e30f, -1e30f, 3e12f, -3e12f})
        for (float z : {x, 1000.0f}) {
            SCOPED_TRACE(testing::Message() << x << "," << z);
            int tile = 0, cx = 0, cz = 0;
            EXPECT_FALSE(CRegionAttrMap::WorldToTileCell(x, z, &tile, &cx, &cz));
            EXPECT_FALSE(CRegionAttrMap::WorldToTileCellFlipped(x, z, &tile, &cx, &cz));
            EXPECT_EQ(map->GetAreaCodeAt(x, z), 0);
            EXPECT_EQ(map->GetRegionAt(x, z), nullptr);
            EXPECT_EQ(map->GetServerCellAt(x, z, nullptr), 0);
        }
}

// In tile 4 the area code equals the cell row for rows below 256, so at(4, 0, 125) stands in area
// 125. Tile 5 holds area 124 in its left half and 139 from cell 256 on.
TEST_F(RegionFixture, ZoneTests) {
    auto at = [](int tx, int cellX, int cellZ) {
        return D3DXVECTOR3(tx * kTile + cellX * 512.0f + 1, 0, cellZ * 512.0f + 1);
    };
    EXPECT_TRUE(map->IsInFreeBattleZone(at(4, 0, 125)));
    EXPECT_FALSE(map->IsInFreeBattleZone(at(4, 0, 126)));
    EXPECT_TRUE(map->IsInGuildWarZone(at(4, 0, 183)));
    EXPECT_EQ(map->GetGuildWarZoneArea(at(4, 0, 185)), 3);
    EXPECT_TRUE(map->IsInSecondGuildWarZone(at(4, 0, 184)));
    EXPECT_FALSE(map->IsInSecondGuildWarZone(at(4, 0, 183)));
    EXPECT_TRUE(map->IsInPrison(at(5, 10, 0)));
    EXPECT_TRUE(map->IsInWorldCupZone(at(5, 300, 0)));
    EXPECT_FALSE(map->IsInFishingZone(at(6, 0, 0))) << "its file has a bad header";
    EXPECT_EQ(map->GetArea191Index(at(4, 0, 193)), 2);
    EXPECT_TRUE(CRegionAttrMap::IsDungeonTile(5, 5));
    EXPECT_FALSE(CRegionAttrMap::IsDungeonTile(4, 4));
    EXPECT_TRUE(map->HasTileAt(at(4, 1, 1)));
    EXPECT_FALSE(map->HasTileAt(at(3, 1, 1)));
}

TEST_F(RegionFixture, BlocksAgeOutAndAreReadAgain) {
    float wx = 4 * kTile + 1000, wz = 1000;
    EXPECT_EQ(map->GetAreaCodeAt(wx, wz), 1);
    // A read sets the age to 1; a block that was not read reports 500.
    EXPECT_EQ(map->GetBlockAge(4, 0, 0, 0), 1);
    EXPECT_EQ(map->GetBlockAge(4, 0, 1, 0), 500);
    // Ageing runs once per 15 s of frames and adds that frame's step.
    for (int pass = 0; pass < 5; ++pass)
        for (int f = 0; f < 15; ++f) map->AgeTiles(1.0f);
    EXPECT_EQ(map->GetBlockAge(4, 0, 0, 0), 6);
    CRegionAttrTile* tile = map->GetClientTile(4);
    // Calling the tile directly skips the 15 s wait of the map: 6 + 54 = 60 is still kept, and the
    // next step frees the block.
    for (int i = 0; i < 54; ++i) tile->AgeBlocks(1.0f);  // age 60: freed at the next step
    EXPECT_TRUE(tile->IsBlockLoaded(0, 0));
    tile->AgeBlocks(1.0f);
    EXPECT_FALSE(tile->IsBlockLoaded(0, 0));
    EXPECT_EQ(map->GetAreaCodeAt(wx, wz), 1) << "re-read after being freed";
    EXPECT_EQ(map->GetBlockAge(4, 0, 0, 0), 1);
}

TEST(RegionFileName, FolderKindAndRange) {
    SetRegionWorldFolder("");
    EXPECT_EQ(CRegionAttrMap::MakeRegionFileName(0, 1, 1), "");
    SetRegionWorldFolder("w");
    EXPECT_EQ(CRegionAttrMap::MakeRegionFileName(0, 1, 2), "w\\1-2.rdf");
    EXPECT_EQ(CRegionAttrMap::MakeRegionFileName(1, 7, 0), "w\\7-0_s.nrd");
    EXPECT_EQ(CRegionAttrMap::MakeRegionFileName(2, 1, 1), "");
    EXPECT_EQ(CRegionAttrMap::MakeRegionFileName(0, 8, 1), "");
    // The folder is global state, so it is emptied again for the tests that follow.
    SetRegionWorldFolder("");
}

TEST_F(RegionFixture, Area201GivesTheReservedValueInsideItOnly) {
    dir.Write("6-2.rdf", testsupport::BuildRdf([](int, int) { return static_cast<uint16_t>(201); }));
    map->AddTile(dir.Path() + "/6-2.rdf", 6, 2, 0);
    const D3DXVECTOR3 inside(6 * kTile + 1000.0f, 0.0f, 2 * kTile + 1000.0f);
    const D3DXVECTOR3 outside(4 * kTile + 1000.0f, 0.0f, 1000.0f);
    // The global table is saved and put back at the end, because it is pointed at a local object
    // that dies with this test.
    CReservedDefTable* const saved = g_pReservedDefTable;
    g_pReservedDefTable = nullptr;
    EXPECT_TRUE(map->IsInArea201(inside));
    EXPECT_EQ(map->GetArea201Value(inside), -1) << "without the reserved table";
    CReservedDefTable reserved{"nodata"};
    ASSERT_TRUE(reserved.AddValue(0, 0, ReservedValue::Int(57)));
    g_pReservedDefTable = &reserved;
    EXPECT_EQ(map->GetArea201Value(inside), 57);
    EXPECT_EQ(map->GetArea201Value(outside), -1);
    g_pReservedDefTable = saved;
}

}  // namespace
