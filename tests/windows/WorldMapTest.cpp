// The world map as the client builds it: the program's window classes with the sample's layouts, the
// region map and region tables read from files written field by field, the local player in a flat world.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "entity/CPlayer.h"
#include "fixtures/RegionFileWriter.h"
#include "fixtures/TableWriter.h"
#include "shell/CompositionRoot.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/RecordingServices.h"
#include "support/TempDir.h"
#include "tables/CRegionTable.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/maps/CWorldMapManager.h"
#include "world/CRegionAttrMap.h"
#include "world/RegionSystem.h"

namespace world_map_test {

constexpr float kTile = CRegionAttrMap::kTileSize;

// Tile (1, 0): the west half is region 1 (map index 0, the tile's own map), the east half region 2 whose
// area 30 is a room drawn on map index 5.
D3DXVECTOR3 West() {
    return {kTile + 100 * CRegionAttrMap::kCellSize, 0, 1000};
}
D3DXVECTOR3 East() {
    return {kTile + 400 * CRegionAttrMap::kCellSize, 0, 1000};
}

class WorldMapTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::WriteFrontEndLayouts(env.dir.Path());
        regions.Write("1-0.rdf", testsupport::BuildRdf([](int x, int) {
                          return static_cast<uint16_t>(x < 256 ? (1 << 8 | 10) : (2 << 8 | 30));
                      }));
        testsupport::TableWriter regionTable(CRegionTable::kRegionRecordSize);
        regionTable.Add().U32(0, 1).Text(104, 50, "Meadow").I32(704, 0);
        regionTable.Add().U32(0, 2).Text(104, 50, "Harbour").I32(704, 24);
        regionTable.WriteTo(data.Join("Region.bin"));
        testsupport::TableWriter rooms(CRegionTable::kRoomRecordSize);
        rooms.Add().U32(0, 10).Text(54, 50, "Fields").I32(356, 0);
        rooms.Add().U32(0, 30).Text(54, 50, "Docks").I32(356, 5);  // the room's index wins over the region's
        rooms.WriteTo(data.Join("Room.bin"));
        CreateRegionSystem(data.Path().c_str(), regions.Path().c_str());

        const HalixID2 id(0x30100, 5);
        const D3DXVECTOR3 at = West(), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &at, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(id);

        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        windows = std::make_unique<CUIWindowMgr>();
        maps = dynamic_cast<CWorldMapManager*>(windows->FindWindowById(CWorldMapManager::kWindowId));
        ASSERT_NE(maps, nullptr);
    }
    void TearDown() override {
        windows.reset();
        CUIWindowMgr::ClearWindowClasses();
        world.graph.RemoveEntity(&hero);
        world.graph.SetLocalPlayerKey(HalixID2());
        DestroyRegionSystem();
    }
    void Toggle() {
        windows->ToggleWindowById(CWorldMapManager::kWindowId);
        windows->ProcessCloseRequests();
        windows->ProcessOpenRequests();
    }
    void MoveTo(const D3DXVECTOR3& p) {
        hero.SetPosition(p);
        maps->Update(0.016f);
    }
    int CurrentId() const { return maps->GetCurrentMap() ? maps->GetCurrentMap()->GetId() : -1; }

    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    testsupport::RecordingSound sound;
    testsupport::TempDir regions;
    testsupport::TempDir data;
    CPlayer hero;
    std::unique_ptr<CUIWindowMgr> windows;
    CWorldMapManager* maps = nullptr;
};

TEST_F(WorldMapTest, OpensOnThePlayersMapFollowsHimAndBrowsesUntilToldToReturn) {
    // Every tile map window of the family loads its layout with its control count.
    size_t count = 0;
    const WorldMapTileRow* rows = CWorldMapManager::TileRows(&count);
    ASSERT_EQ(count, 17u);
    int built = 0;
    for (int i = 0; i < CWorldMapManager::kMapCount; ++i)
        if (CWorldMapParent* map = maps->GetMapWindow(i)) {
            EXPECT_TRUE(map->CanOpen()) << i;
            ++built;
        }
    EXPECT_EQ(built, 17);
    (void)rows;

    Toggle();  // the world-map key
    ASSERT_TRUE(windows->IsWindowOpen(CWorldMapManager::kWindowId));
    EXPECT_EQ(CurrentId(), 52);  // CUIWorldMap_1_0
    EXPECT_EQ(maps->GetRegionName(), "Meadow");
    EXPECT_EQ(maps->GetAreaName(), "Fields");
    EXPECT_EQ(maps->GetPlayerTile(), 1);
    EXPECT_EQ(maps->GetPlayerMapX(), 100);
    EXPECT_EQ(maps->GetPlayerMapY(), 512 - 1);

    MoveTo(East());
    EXPECT_EQ(maps->GetCurrentIndex(), 5);  // the room's map, not the region's 24
    EXPECT_EQ(CurrentId(), 57);
    EXPECT_EQ(maps->GetAreaName(), "Docks");

    // Browsing keeps the picked map while the player walks; an index out of range changes nothing.
    maps->SetMapSelection(true, 2);
    maps->SetMapSelection(true, 26);
    MoveTo(West());
    EXPECT_EQ(maps->GetCurrentIndex(), 2);
    ASSERT_TRUE(maps->IsBrowsing());
    // The return button of the shown window follows the player again from the next update.
    const auto* tile = dynamic_cast<CUIWorldMapTile*>(maps->GetCurrentMap());
    ASSERT_NE(tile, nullptr);
    const CUIControlBase* back = tile->RoleControl(CUIWorldMapTile::kReturn);
    env.MoveMouse(back->m_X + 2, back->m_Y + 2);
    env.input.m_LeftButton = 1;
    windows->OnLButtonDown();
    env.input.m_LeftButton = 0;
    windows->OnLButtonUp();
    EXPECT_FALSE(maps->IsBrowsing());
    maps->Update(0.016f);
    EXPECT_EQ(CurrentId(), 52);

    // Closing while browsing and opening again shows the player's map.
    maps->SetMapSelection(true, 9);
    maps->Update(0.016f);
    Toggle();
    EXPECT_FALSE(windows->IsWindowOpen(CWorldMapManager::kWindowId));
    EXPECT_EQ(maps->GetCurrentMap(), nullptr);
    Toggle();
    EXPECT_EQ(CurrentId(), 52);
    EXPECT_FALSE(maps->IsBrowsing());
}

}  // namespace world_map_test
