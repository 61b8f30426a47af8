// The world map as the client builds it: the program's window classes with the sample's layouts, the
// region map and region tables read from files written field by field, the local player in a flat world.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ChannelChatWorld.h"
#include "entity/CNpcInfoManager.h"
#include "entity/CPlayer.h"
#include "fixtures/NpcFileWriter.h"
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
#include "support/RoofEntity.h"
#include "support/SampleFiles.h"
#include "support/ScopedFeatures.h"
#include "support/ScreenSize.h"
#include "support/SyncedDelivery.h"
#include "support/SyntheticTerrain.h"
#include "support/TempDir.h"
#include "support/TextTables.h"
#include "tables/CRegionTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlComboBox.h"
#include "ui/CUIControlListBox.h"
#include "ui/CUIListBoxItem.h"
#include "ui/CUIMsgBox.h"
#include "ui/CUIMsgBoxMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/EditControlClass.h"
#include "ui/UIScreen.h"
#include "ui/UiControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/maps/CWorldMapPages.h"
#include "windows/npc/CUINpcMenu.h"
#include "world/CRegionAttrMap.h"
#include "world/RegionSystem.h"
#include "world/TerrainPage.h"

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
                          // A narrow band of the east half is the market, a room with a town map (11).
                          if (x < 256) return static_cast<uint16_t>(1 << 8 | 10);
                          return static_cast<uint16_t>(x < 300 ? (2 << 8 | 31) : (2 << 8 | 30));
                      }));
        testsupport::TableWriter regionTable(CRegionTable::kRegionRecordSize);
        regionTable.Add().U32(0, 1).Text(104, 50, "Meadow").I32(704, 0);
        regionTable.Add().U32(0, 2).Text(104, 50, "Harbour").I32(704, 24);
        regionTable.WriteTo(data.Join("Region.bin"));
        testsupport::TableWriter rooms(CRegionTable::kRoomRecordSize);
        rooms.Add().U32(0, 10).Text(54, 50, "Fields").I32(356, 0);
        rooms.Add().U32(0, 30).Text(54, 50, "Docks").I32(356, 5);  // the room's index wins over the region's
        rooms.Add().U32(0, 31).Text(54, 50, "Market").I32(356, 11).U8(360, 1);
        rooms.WriteTo(data.Join("Room.bin"));
        CreateRegionSystem(data.Path().c_str(), regions.Path().c_str());
        // Two NPCs of tile (1, 0) without scripts (kind 0, shown on maps): one in the market, one in the
        // docks.
        testsupport::PlacementFileRecord market, docks;
        market.type = 0x50001;
        market.position[0] = 280 * CRegionAttrMap::kCellSize;
        market.position[2] = 1000;
        docks.type = 0x50002;
        docks.position[0] = 400 * CRegionAttrMap::kCellSize;
        docks.position[2] = 1000;
        const std::string npcFile = env.dir.Path() + "/tile.npc";
        testsupport::WriteSampleFile(npcFile, testsupport::BuildPlacementFile({docks, market}));
        npcs.LoadTile(npcFile, 1, 0);

        const HalixID2 id(0x30100, 5);
        const D3DXVECTOR3 at = West(), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &at, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(id);

        if (!CUIMsgBoxMgr::GetInstance()) boxes = std::make_unique<CUIMsgBoxMgr>();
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
    void Click(const CUIControlBase* control) {
        env.MoveMouse(control->m_X + 2, control->m_Y + 2);
        env.input.m_LeftButton = 1;
        windows->OnLButtonDown();
        env.input.m_LeftButton = 0;
        windows->OnLButtonUp();
    }
    void DoubleClick(int x, int y) {
        env.MoveMouse(x, y);
        windows->OnLButtonDblClk();
    }
    // The bodies of that id once `count` of them reached the server (fewer after five seconds).
    std::vector<std::string> WaitSent(uint16_t id, size_t count) const {
        for (int i = 0; i < 500 && Sent(id).size() < count; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return Sent(id);
    }
    int CurrentId() const { return maps->GetCurrentMap() ? maps->GetCurrentMap()->GetId() : -1; }

    testsupport::ScopedFeatures features{{50, 1}};
    chattest::HeadlessMainWindow mainWindow;  // the memo's text input hangs from it
    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    CNpcInfoManager npcs;
    testsupport::RecordingSound sound;
    testsupport::TempDir regions;
    testsupport::TempDir data;
    CPlayer hero;
    std::unique_ptr<CUIMsgBoxMgr> boxes;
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
    EXPECT_EQ(built, 26);  // with the eight towns and the whole-world page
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
    // A cell that is not loaded (tile (2, 0) has no region file) keeps the last region, area and map.
    MoveTo(D3DXVECTOR3(2 * kTile + 1000, 0, 1000));
    EXPECT_EQ(maps->GetRegionName(), "Harbour");
    EXPECT_EQ(maps->GetAreaName(), "Docks");
    EXPECT_EQ(maps->GetCurrentIndex(), 5);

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

// A tile map dragged by its title bar takes its controls along, keeps its origin at its offset from its
// map box, and every other map window lands in the same place.
TEST_F(WorldMapTest, DraggingATileMapMovesItsControlsAndEveryMapWindowTogether) {
    Toggle();
    auto* tile = dynamic_cast<CUIWorldMapTile*>(maps->GetCurrentMap());
    ASSERT_NE(tile, nullptr);
    const CUIControlBase* title = tile->RoleControl(CUIWorldMapTile::kTitleBar);
    const CUIControlBase* box = tile->GetMapBox();
    ASSERT_TRUE(title && box);
    const int x0 = tile->m_X, y0 = tile->m_Y, titleX = title->m_X, titleY = title->m_Y;
    const int boxX = box->m_X, boxY = box->m_Y;
    env.MoveMouse(title->m_X + 3, title->m_Y + 3);
    env.input.m_LeftButton = 1;
    windows->OnLButtonDown();
    env.MoveMouse(title->m_X + 3 + 40, title->m_Y + 3 + 25);
    windows->OnMouseMove();
    env.input.m_LeftButton = 0;
    windows->OnLButtonUp();

    EXPECT_EQ(tile->m_X, x0 + 40);
    EXPECT_EQ(tile->m_Y, y0 + 25);
    EXPECT_EQ(title->m_X, titleX + 40);
    EXPECT_EQ(title->m_Y, titleY + 25);
    EXPECT_EQ(box->m_X, boxX + 40);
    EXPECT_EQ(box->m_Y, boxY + 25);
    EXPECT_EQ(tile->m_MapOriginX, box->m_X + tile->Row().originX);
    EXPECT_EQ(tile->m_MapOriginY, box->m_Y + tile->Row().originY);
    for (int i = 0; i < CWorldMapManager::kMapCount; ++i)
        if (CWorldMapParent* map = maps->GetMapWindow(i)) {
            EXPECT_EQ(map->m_X, tile->m_X) << i;
            EXPECT_EQ(map->m_Y, tile->m_Y) << i;
            if (auto* other = dynamic_cast<CUIWorldMapTile*>(map)) {
                const CUIControlBase* otherBox = other->GetMapBox();
                ASSERT_NE(otherBox, nullptr) << i;
                EXPECT_EQ(other->m_MapOriginX, otherBox->m_X + other->Row().originX) << i;
                EXPECT_EQ(otherBox->m_X - other->m_X, box->m_X - tile->m_X) << i;
            }
        }
}

// A new screen size keeps the maps' relative place and the position reset brings them back to the
// overview's layout place: every map window goes along.
TEST_F(WorldMapTest, MapWindowsFollowAScreenResizeAndThePositionReset) {
    Toggle();
    CWorldMapParent* overview = maps->GetMapWindow(CWorldMapManager::kOverviewIndex);
    ASSERT_NE(overview, nullptr);
    const int layoutX = overview->m_X, layoutY = overview->m_Y;
    maps->MoveMapWindows(300, 200);
    {
        const testsupport::ScopedScreenSize doubled(g_UIReferenceScreenWidth * 2,
                                                    g_UIReferenceScreenHeight * 2);
        const int wantX =
            testsupport::RescaledPlace(300, overview->m_Width, g_UIReferenceScreenWidth, g_UIScreenWidth);
        const int wantY =
            testsupport::RescaledPlace(200, overview->m_Height, g_UIReferenceScreenHeight, g_UIScreenHeight);
        windows->RescaleWindowsToScreen();
        for (int i = 0; i < CWorldMapManager::kMapCount; ++i)
            if (CWorldMapParent* map = maps->GetMapWindow(i)) {
                EXPECT_EQ(map->m_X, wantX) << i;
                EXPECT_EQ(map->m_Y, wantY) << i;
            }
    }
    windows->ResetWindowPositions();
    for (int i = 0; i < CWorldMapManager::kMapCount; ++i)
        if (CWorldMapParent* map = maps->GetMapWindow(i)) {
            EXPECT_EQ(map->m_X, layoutX) << i;
            EXPECT_EQ(map->m_Y, layoutY) << i;
        }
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

TEST_F(WorldMapTest, AMemoWrittenInItsWindowIsSavedChangedAndListedAgainAfterARestart) {
    Connect();
    Toggle();
    ASSERT_TRUE(server.WaitForMessages(1));
    Deliver(0x1E03, MemoList(0, 0, {}));
    ASSERT_EQ(CurrentId(), 52);
    CWorldMapParent* map = maps->GetCurrentMap();
    CUIWorldMapMemo* memo = maps->GetMemoWindow();
    ASSERT_NE(memo, nullptr);
    ASSERT_NE(memo->GetInput(), nullptr);
    EXPECT_TRUE(memo->GetInput()->IsMultiline()) << "the layout's edit box is single-line; the memo is not";
    const int ox = map->m_MapOriginX, oy = map->m_MapOriginY;

    // A double click on the map opens an empty memo (one space) at the cursor.
    DoubleClick(ox + 40, oy + 60);
    ASSERT_TRUE(memo->IsVisible());
    EXPECT_EQ(memo->m_Mode, 0);
    EXPECT_EQ(memo->GetMemoText(), " ");
    EXPECT_EQ(memo->m_X, ox + 40);
    memo->GetInput()->SetText("Meet here");
    Click(memo->GetControl(CUIWorldMapMemo::kSave));
    EXPECT_FALSE(memo->IsVisible());
    ASSERT_EQ(WaitSent(0x1E01, 1).size(), 1u);
    EXPECT_EQ(Sent(0x1E01)[0], MemoRecord(40, 60, 0, "Meet here"));
    EXPECT_TRUE(maps->GetMemos().empty());  // only once the server agrees
    Deliver(0x1E01, std::string(1, '\0'));
    ASSERT_EQ(maps->GetMemos().size(), 1u);
    maps->Update(0.016f);
    const CUIControlButton* button = maps->GetMemos()[0].button.get();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_X, ox + 40 - button->m_Width / 2);

    // Its button opens it again with its text; emptying the text and saving deletes it.
    EXPECT_EQ(maps->FindMemoAt(ox + 40, oy + 60), 0);
    DoubleClick(ox + 40, oy + 60);
    ASSERT_TRUE(memo->IsVisible());
    EXPECT_EQ(memo->m_Mode, 1);
    EXPECT_EQ(memo->GetMemoText(), "Meet here");
    memo->GetInput()->SetText("Meet at noon");
    Click(memo->GetControl(CUIWorldMapMemo::kSave));
    ASSERT_EQ(WaitSent(0x1E04, 1).size(), 1u);
    EXPECT_EQ(Sent(0x1E04).back(), MemoRecord(40, 60, 0, "Meet at noon"));
    Deliver(0x1E04, std::string(1, '\0'));
    EXPECT_EQ(maps->GetMemos()[0].text, "Meet at noon");

    // Cancel sends nothing; a double click on the whole-world page opens no memo.
    DoubleClick(ox + 40, oy + 60);
    Click(memo->GetControl(CUIWorldMapMemo::kCancel));
    EXPECT_FALSE(memo->IsVisible());
    maps->SetMapSelection(true, CWorldMapManager::kOverviewIndex);
    maps->Update(0.016f);
    DoubleClick(ox + 40, oy + 60);
    EXPECT_FALSE(memo->IsVisible());
    EXPECT_EQ(Sent(0x1E01).size(), 1u);
    EXPECT_EQ(Sent(0x1E02).size(), 0u);

    // After a restart the first opening asks for the list again, and the stored memo comes back.
    Toggle();
    chat.reset();
    windows.reset();
    windows = std::make_unique<CUIWindowMgr>();
    chat = std::make_unique<testsupport::RecordingChat>();
    maps = dynamic_cast<CWorldMapManager*>(windows->FindWindowById(CWorldMapManager::kWindowId));
    ASSERT_NE(maps, nullptr);
    Toggle();
    ASSERT_TRUE(windows->IsWindowOpen(CWorldMapManager::kWindowId));
    ASSERT_EQ(WaitSent(0x1E03, 2).size(), 2u);
    Deliver(0x1E03, MemoList(0, 1, {MemoRecord(40, 60, 0, "Meet at noon")}));
    maps->Update(0.016f);
    ASSERT_EQ(maps->GetMemos().size(), 1u);
    EXPECT_EQ(maps->FindMemoAt(ox + 40, oy + 60), 0);
    DoubleClick(ox + 40, oy + 60);
    Click(maps->GetMemoWindow()->GetControl(CUIWorldMapMemo::kDelete));
    ASSERT_EQ(WaitSent(0x1E02, 1).size(), 1u);
    EXPECT_EQ(Sent(0x1E02).back(), MemoRecord(40, 60, 0, "").substr(0, 8));
    Deliver(0x1E02, std::string(1, '\0'));
    EXPECT_TRUE(maps->GetMemos().empty());
}

TEST_F(WorldMapTest, TownPagesConvertRegionPointsByTheirOwnRules) {
    // Expected offsets from the page's map origin, computed as the page does (origin + difference x scale).
    enum Outcome { kInside, kOrigin, kOff, kUnchanged };
    struct Case {
        int page;
        int a, b;
        Outcome outcome;
        float fx, fy;
        int shiftX;
    };
    const Case cases[] = {
        {10, 65 + 10, 309 + 10, kInside, 10 * (610.0f / 148), 10 * (610.0f / 148), 13},  // da <= 54 shifts
        {10, 65 + 100, 309 + 10, kInside, 100 * (610.0f / 148), 10 * (610.0f / 148), 0},
        {10, 65, 309 + 10, kOrigin, 0, 0, 0},           // on the base column: out of range
        {11, 269 - 1, 345 + 1, kUnchanged, 0, 0, 0},    // a negative difference is out of range
        {12, 269 + 110, 257 + 1, kUnchanged, 0, 0, 0},  // beyond the range
        {13, 372 + 1, 343 + 90, kInside, 485.0f / 98, 90 * (473.0f / 92), 0},
        {22, 378 + 71, 340 + 1, kOff, 0, 0, 0},
        {23, 415 + 10, 470 + 10, kInside, 10 * 25.4f, 10 * 24.55f, 0},
    };
    for (const Case& c : cases) {
        auto* town = dynamic_cast<CUIWorldMapTown*>(maps->GetMapWindow(c.page));
        ASSERT_NE(town, nullptr) << c.page;
        ASSERT_TRUE(town->CanOpen()) << c.page;
        int x = 0, y = 0;
        town->MapToScreen(c.a, c.b, x, y);
        const int ox = town->m_MapOriginX, oy = town->m_MapOriginY;
        int ex = 0, ey = 0;
        if (c.outcome == kOrigin) {
            ex = ox, ey = oy;
        } else if (c.outcome == kOff) {
            ex = ey = -10000;
        } else if (c.outcome == kInside) {
            ex = static_cast<int>(ox + c.fx) + c.shiftX;
            ey = static_cast<int>(oy + c.fy);
            if (c.page == 13 && ey > 350) ey -= 10;  // Partaruka lifts its lower rows
        }
        EXPECT_EQ(x, ex) << c.page << " " << c.a;
        EXPECT_EQ(y, ey) << c.page << " " << c.b;
    }

    // The town's up button browses its region map; the whole-world page's region buttons pick theirs.
    Toggle();
    maps->SetMapSelection(true, 12);
    maps->Update(0.016f);
    ASSERT_EQ(CurrentId(), 69);
    Click(maps->GetCurrentMap()->GetControl(CUIWorldMapTown::kUp));
    maps->Update(0.016f);
    EXPECT_EQ(maps->GetCurrentIndex(), 6);
    maps->SetMapSelection(true, CWorldMapManager::kOverviewIndex);
    maps->Update(0.016f);
    ASSERT_NE(dynamic_cast<CUIWorldMapPartMain*>(maps->GetCurrentMap()), nullptr);
    Click(maps->GetCurrentMap()->GetControl(13));
    maps->Update(0.016f);
    EXPECT_EQ(maps->GetCurrentIndex(), 4);
}

// A town page puts up its name label only while the manager shows a marker's name; Vena also while the
// player's own page is followed (a party member's name).
TEST_F(WorldMapTest, TownPagesShowTheirNameLabelByTheirOwnRule) {
    for (const int page : {10, 11}) {
        auto* town = dynamic_cast<CUIWorldMapTown*>(maps->GetMapWindow(page));
        ASSERT_NE(town, nullptr) << page;
        CUIControlBase* label = town->GetNameTextBox();
        ASSERT_NE(label, nullptr) << page;
        ASSERT_FALSE(maps->IsBrowsing());
        ASSERT_FALSE(maps->IsMarkerLabelShown());
        label->SetVisible(false);
        town->m_NameLabelShown = 1;
        town->Draw();
        EXPECT_EQ(label->m_Visible != 0, page == 11) << page;
        label->SetVisible(true);
        town->m_NameLabelShown = 0;
        town->Draw();
        EXPECT_EQ(label->m_Visible != 0, page != 11) << page << ": the Einhorn page leaves it alone";
    }
}

TEST(WorldMapTeleport, CursorPointsBecomeWorldPointsThroughTheReferenceCell) {
    struct Case {
        int cx, cy;
        float x, z;
    };
    // Cell (100, 200) 50 x 40 stands for tile (1, 0): its bottom edge is z 0, its left edge x one tile.
    const Case cases[] = {
        {100, 240, 262144.0f, 0.0f},
        {125, 220, 262144.0f * 1.5f, 262144.0f * 0.5f},
        {125, 260, 262144.0f * 1.5f, 262144.0f * 0.5f},  // below the edge: the same distance
        {60, 160, 262144.0f * 0.2f, 262144.0f * 2.0f},
    };
    for (const Case& c : cases) {
        float x = -1, z = -1;
        ASSERT_TRUE(CUIWorldMapPartMain::CursorToWorld(c.cx, c.cy, 100, 200, 50, 40, x, z));
        EXPECT_FLOAT_EQ(x, c.x) << c.cx << "," << c.cy;
        EXPECT_FLOAT_EQ(z, c.z) << c.cx << "," << c.cy;
    }
    float x = 0, z = 0;
    EXPECT_FALSE(CUIWorldMapPartMain::CursorToWorld(10, 10, 100, 200, 0, 40, x, z));
    EXPECT_FALSE(CUIWorldMapPartMain::CursorToWorld(10, 10, 100, 200, 50, 0, x, z));
}

// A game master's right double click on the whole-world page lands him on the roof standing at that point
// (the ground is searched from far above height 8000), and 0x1B02 tells the server that place.
TEST_F(WorldMapTest, StaffRightDoubleClickingTheWholeWorldPageLandOnTheRoofThere) {
    Connect();
    auto* page = dynamic_cast<CUIWorldMapPartMain*>(maps->GetMapWindow(14));
    ASSERT_NE(page, nullptr);
    const CUIControlBase* cell = page->GetControl(CUIWorldMapPartMain::kTeleportCell);
    ASSERT_NE(cell, nullptr);
    // Half a cell right of the cell's left edge and up from its bottom: a point of tile (1, 0).
    const int cx = cell->m_X + cell->m_Width / 2, cy = cell->m_Y + cell->m_Height / 2;
    ASSERT_TRUE(page->IsPointInside(cx, cy));
    float x = 0, z = 0;
    ASSERT_TRUE(CUIWorldMapPartMain::CursorToWorld(cx, cy, cell->m_X, cell->m_Y, cell->m_Width,
                                                   cell->m_Height, x, z));
    int px = 0, pz = 0;
    world.ground.terrain.WorldToPage(x, z, &px, &pz);
    ASSERT_TRUE(px >= 0 && px < 16 && pz >= 0 && pz < 16);
    world.ground.terrain.SetPageInSlot(
        px + 16 * pz, new TerrainPage(px, pz, 100.0f, testsupport::SyntheticPageHeights([](int, int) {
                                          return testsupport::FlatGround::kGround;
                                      })));
    constexpr float kRoofTop = 9000.0f;  // above the 100 units a plain drop from 8000 searches
    testsupport::RoofEntity roof(D3DXVECTOR3(x, 0, z), kRoofTop);
    world.graph.AddEntity(&roof);
    env.MoveMouse(cx, cy);
    hero.SetGrade(0);
    EXPECT_FALSE(page->OnRButtonDblClk()) << "ordinary characters do not teleport";
    hero.SetGrade(250);
    ASSERT_TRUE(page->OnRButtonDblClk());
    EXPECT_NEAR(hero.GetPosition().x, x, 1.0f);
    EXPECT_NEAR(hero.GetPosition().z, z, 1.0f);
    EXPECT_NEAR(hero.GetPosition().y, kRoofTop, 0.01f);
    const std::vector<std::string> sent = WaitSent(0x1B02, 1);
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), 12u);
    float body[3] = {};
    std::memcpy(body, sent[0].data(), sizeof(body));
    EXPECT_FLOAT_EQ(body[0], hero.GetPosition().x);
    EXPECT_FLOAT_EQ(body[1], kRoofTop);
    EXPECT_FLOAT_EQ(body[2], hero.GetPosition().z);
    world.graph.RemoveEntity(&roof);
}

TEST_F(WorldMapTest, StoreSearchFindsATownNpcMarksItAndTheNpcMenuClearsTheMark) {
    testsupport::AddText(texts, 3493, "No such store");
    savedTexts = g_pTextTable;
    g_pTextTable = &texts;
    CUIWorldMapStoreSearch* search = maps->GetStoreSearch();
    ASSERT_NE(search, nullptr);
    ASSERT_EQ(search->Towns().size(), 1u);  // only the room with a town map
    EXPECT_EQ(search->Towns()[0].name, "Market");
    EXPECT_EQ(search->Towns()[0].value, 11);
    EXPECT_EQ(search->Kinds().front().value, -1);
    // Every row of both drop-downs can be picked.
    for (int which : {CUIWorldMapStoreSearch::kTown, CUIWorldMapStoreSearch::kKind}) {
        const CUIControlListBox* list = search->Combo(which)->GetList();
        ASSERT_NE(list, nullptr);
        ASSERT_FALSE(list->m_Rows.empty()) << which;
        for (const CUIListBoxItem* row : list->m_Rows) EXPECT_EQ(row->m_Selectable, 1) << which;
    }

    Toggle();
    maps->OpenStoreSearch();
    ASSERT_TRUE(search->IsVisible());
    // The heading row searches nothing; the first kind (-1) in the market fails with text 3493.
    Click(search->GetControl(CUIWorldMapStoreSearch::kSearch));
    EXPECT_TRUE(search->IsVisible());
    CUIMsgBoxMgr* boxManager = CUIMsgBoxMgr::GetInstance();
    ASSERT_NE(boxManager, nullptr);
    EXPECT_EQ(boxManager->FindBoxByKind(9), nullptr);
    search->Combo(CUIWorldMapStoreSearch::kTown)->SetSelectedIndex(1);
    Click(search->GetControl(CUIWorldMapStoreSearch::kSearch));
    const CUIMsgBox* box = boxManager->FindBoxByKind(9);
    ASSERT_NE(box, nullptr);
    const auto& lines = box->GetLines();
    EXPECT_TRUE(
        std::any_of(lines.begin(), lines.end(), [](const auto& l) { return l->text == "No such store"; }));
    EXPECT_TRUE(search->IsVisible());
    WorldMapSearchResult found;
    EXPECT_FALSE(maps->GetDestination(found));

    // Kind 0 (NPCs without a script): the one in the market, not the one in the docks of the same tile.
    maps->FindNpcOnTownMap(11, 0);
    ASSERT_TRUE(maps->GetDestination(found));
    EXPECT_EQ(found.key.m_Type, 0x50001u);
    EXPECT_EQ(found.mapIndex, 11);
    EXPECT_FALSE(search->IsVisible());
    maps->Update(0.016f);
    EXPECT_EQ(maps->GetCurrentIndex(), 11);
    EXPECT_TRUE(maps->IsBrowsing());
    // The NPC markers of the shown town: the market NPC only.
    int onTown = 0;
    for (const WorldMapNpcMarker& marker : maps->GetNpcMarkers()) onTown += marker.mapIndex == 11 ? 1 : 0;
    EXPECT_EQ(onTown, 1);

    // A page that is not a town changes nothing; the NPC menu opening for another NPC keeps the mark.
    maps->FindNpcOnTownMap(5, 0);
    EXPECT_TRUE(maps->GetDestination(found));
    CUINpcMenu::Hooks().clearMapMarker(0x50002);
    EXPECT_TRUE(maps->GetDestination(found));
    CUINpcMenu::Hooks().clearMapMarker(0x50001);
    EXPECT_FALSE(maps->GetDestination(found));
}

}  // namespace world_map_test
