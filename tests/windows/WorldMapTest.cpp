// The world map as the client builds it: the program's window classes with the sample's layouts, the
// region map and region tables read from files written field by field, the local player in a flat world.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "entity/CPlayer.h"
#include "fixtures/RegionFileWriter.h"
#include "fixtures/TableWriter.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/messages/MapLoginChain.h"
#include "net/messages/ProtocolCatalogue.h"
#include "shell/CompositionRoot.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/RecordingServices.h"
#include "support/SyncedDelivery.h"
#include "support/TempDir.h"
#include "support/TextTables.h"
#include "tables/CRegionTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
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
        // After the windows, whose chat windows take the hub's chat until they go.
        chat = std::make_unique<testsupport::RecordingChat>();
        maps = dynamic_cast<CWorldMapManager*>(windows->FindWindowById(CWorldMapManager::kWindowId));
        ASSERT_NE(maps, nullptr);
    }
    void TearDown() override {
        chat.reset();
        g_bGameStarted = 0;
        g_pTextTable = savedTexts;
        windows.reset();
        if (connected) ResetMessageFunctions();
        interactiontest::ResetInteractionWiring();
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
    void Connect() {
        ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
        g_bGameStarted = 1;
        connected = true;
    }
    void Deliver(uint16_t id, const std::string& body) {
        ASSERT_TRUE(testsupport::DeliverAndSync(disposer, server, id, body));
    }
    // The bodies of the messages of that id the server got so far.
    std::vector<std::string> Sent(uint16_t id) const {
        std::vector<std::string> bodies;
        for (const auto& m : server.Received())
            if (m.id == id) bodies.push_back(m.body);
        return bodies;
    }
    int CurrentId() const { return maps->GetCurrentMap() ? maps->GetCurrentMap()->GetId() : -1; }

    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    testsupport::RecordingSound sound;
    testsupport::TempDir regions;
    testsupport::TempDir data;
    CPlayer hero;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<testsupport::RecordingChat> chat;
    CWorldMapManager* maps = nullptr;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
    bool connected = false;
};

// A memo record as the server sends it in the 0x1E03 list: x, y (u16), map index (i32), 31 text bytes.
std::string MemoRecord(uint16_t x, uint16_t y, int32_t map, const std::string& text) {
    std::string r(39, '\0');
    r[0] = static_cast<char>(x), r[1] = static_cast<char>(x >> 8);
    r[2] = static_cast<char>(y), r[3] = static_cast<char>(y >> 8);
    for (int i = 0; i < 4; ++i) r[4 + i] = static_cast<char>(static_cast<uint32_t>(map) >> (8 * i));
    r.replace(8, std::min<size_t>(text.size(), 31), text.substr(0, 31));
    return r;
}

std::string MemoList(uint8_t result, uint8_t count, const std::vector<std::string>& records) {
    std::string body(2 + 15 * 39, '\0');
    body[0] = static_cast<char>(result);
    body[1] = static_cast<char>(count);
    for (size_t i = 0; i < records.size() && i < 15; ++i) body.replace(2 + i * 39, 39, records[i]);
    return body;
}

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

TEST_F(WorldMapTest, MemosChangeOnlyOnTheReplyToTheirOwnRequest) {
    testsupport::AddText(texts, 2513, "Could not delete the memo");
    testsupport::AddText(texts, 2521, "No more memos");
    savedTexts = g_pTextTable;
    g_pTextTable = &texts;
    Connect();

    // The first opening asks for the list with the player's id; a count above the records held reads 15.
    Toggle();
    ASSERT_TRUE(server.WaitForMessages(1));
    ASSERT_EQ(Sent(0x1E03).size(), 1u);
    EXPECT_EQ(Sent(0x1E03)[0], std::string("\x05\0\0\0", 4));
    std::vector<std::string> records;
    for (int i = 0; i < 15; ++i) records.push_back(MemoRecord(10 + i, 20, 0, "memo " + std::to_string(i)));
    records[14] = MemoRecord(600, 20, 0, "off the map");
    Deliver(0x1E03, MemoList(0, 200, records));
    ASSERT_TRUE(maps->IsMemoListLoaded());
    ASSERT_EQ(maps->GetMemos().size(), 14u);
    EXPECT_EQ(maps->GetMemos()[3].text, "memo 3");
    EXPECT_EQ(maps->GetMemos()[3].x, 13);
    EXPECT_TRUE(maps->GetMemos()[3].shown);

    // A reply nobody asked for, or one for another request, changes nothing.
    Deliver(0x1E02, std::string(1, '\0'));
    EXPECT_EQ(maps->GetMemos().size(), 14u);

    // Deleting memo 2: the reply removes that memo even if another one is picked meanwhile.
    ASSERT_TRUE(maps->SendMemoDelete(2));
    EXPECT_FALSE(maps->SendMemoDelete(5));  // one request at a time
    EXPECT_FALSE(maps->SendMemoDelete(-1));
    Deliver(0x1E02, std::string(1, '\0'));
    ASSERT_EQ(maps->GetMemos().size(), 13u);
    EXPECT_EQ(maps->GetMemos()[2].text, "memo 3");
    ASSERT_EQ(Sent(0x1E02).size(), 1u);
    EXPECT_EQ(Sent(0x1E02)[0], MemoRecord(12, 20, 0, "").substr(0, 8));

    // A new memo: a text longer than 30 bytes is cut; the memo appears once the server agrees.
    const std::string longText(40, 'a');
    ASSERT_TRUE(maps->SendNewMemo(300, 400, longText));
    EXPECT_EQ(maps->GetMemos().size(), 13u);
    Deliver(0x1E01, std::string(1, '\0'));
    ASSERT_EQ(maps->GetMemos().size(), 14u);
    EXPECT_EQ(maps->GetMemos().back().text, std::string(30, 'a'));
    EXPECT_EQ(Sent(0x1E01).back(), MemoRecord(300, 400, 0, std::string(30, 'a')));
    EXPECT_FALSE(maps->SendNewMemo(513, 0, "x"));

    // A change that the server refuses leaves the memo; an emptied text deletes it instead.
    ASSERT_TRUE(maps->SendMemoChange(0, "renamed"));
    Deliver(0x1E04, std::string(1, '\x09'));
    EXPECT_EQ(maps->GetMemos()[0].text, "memo 0");
    EXPECT_EQ(chat->lines.back(), "UnDefine error : 9");
    ASSERT_TRUE(maps->SendMemoChange(0, ""));
    Deliver(0x1E02, std::string(1, '\x03'));  // a failed delete always reads text 2513 and reloads later
    EXPECT_EQ(Sent(0x1E02).size(), 2u);
    EXPECT_EQ(chat->lines.back(), "Could not delete the memo");
    EXPECT_FALSE(maps->IsMemoListLoaded());
    EXPECT_EQ(maps->GetMemos().size(), 14u);

    // A sixteenth memo is refused before anything is sent.
    ASSERT_TRUE(maps->SendNewMemo(1, 1, "fifteenth"));
    Deliver(0x1E01, std::string(1, '\0'));
    EXPECT_FALSE(maps->SendNewMemo(2, 2, "sixteenth"));
    EXPECT_EQ(chat->lines.back(), "No more memos");
    EXPECT_EQ(Sent(0x1E01).size(), 2u);
}

}  // namespace world_map_test
