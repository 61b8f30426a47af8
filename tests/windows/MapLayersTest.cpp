// The minimap's marker layers and developer commands, the tile-image map and the tutorial map as the client
// builds them: the program's window classes with the sample's layouts, the region map and tables read
// from files written field by field, NPC places from a placement file, the local player in a flat world.
// Faked: the decoded minimap images (in place of the resource manager's textures), sound and chat.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "entity/CNpcInfoManager.h"
#include "entity/CPlayer.h"
#include "entity/EntityTemplateDb.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/NpcFileWriter.h"
#include "fixtures/RegionFileWriter.h"
#include "fixtures/SkillTableWriter.h"
#include "fixtures/TableWriter.h"
#include "item/HalixItem.h"
#include "item/HalixItemSlotManager.h"
#include "item/SkillTables.h"
#include "platform/win32/Paths.h"
#include "render/HalixTexture.h"
#include "render/RenderTestSupport.h"
#include "shell/CompositionRoot.h"
#include "shell/GameKeyboardPartner.h"
#include "skill/CSkillSlotManager.h"
#include "skill/SkillSlotHooks.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/MinimapImages.h"
#include "support/RecordingServices.h"
#include "support/RoofEntity.h"
#include "support/SampleFiles.h"
#include "support/ScopedFeatures.h"
#include "support/SyntheticTerrain.h"
#include "support/TempDir.h"
#include "support/TextTables.h"
#include "tables/CEntityScriptTable.h"
#include "tables/CRegionTable.h"
#include "tables/CTextTable.h"
#include "tables/EntityScript.h"
#include "ui/CUIControlBase.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUITextureMgr.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/chat/CPartyData.h"
#include "windows/chat/CSlashCommandMgr.h"
#include "windows/hud/CUIMiniMapSub.h"
#include "windows/maps/CUIMiniMap.h"
#include "windows/maps/CUIWorldMap_Tutorial.h"
#include "windows/maps/CWorldMapManager.h"
#include "windows/maps/CWorldMapManager2.h"
#include "windows/npc/CUINpcMenu.h"
#include "world/CRegionAttrMap.h"
#include "world/RegionSystem.h"
#include "world/TerrainPage.h"

namespace map_layers_test {

using Ids = testsupport::FrontEndTextureIds;

constexpr float kTile = CRegionAttrMap::kTileSize;
constexpr float kCell = CRegionAttrMap::kCellSize;
constexpr uint32_t kHeroType = 0x30100;
constexpr uint32_t kHeroSerial = 5;

// The middle of a cell of map tile (1, 0): its west half (cells 0-255) is region 1 / area 10 on map 0, its
// east half region 2 / area 30, a room drawn on map 5.
D3DXVECTOR3 AtCell(int x, int z) {
    return {kTile + static_cast<float>(x) * kCell + 256, testsupport::FlatGround::kGround,
            static_cast<float>(z) * kCell + 256};
}

class MapLayersTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::WriteFrontEndLayouts(env.dir.Path());
        // The pictures of the party images (6 x 6) and the pointer images (16 x 16).
        for (auto [id, side] : {std::pair<int32_t, int>{Ids::kCheck, 6}, {Ids::kSelection, 16}}) {
            auto& texture = pictures[id];
            texture = std::make_unique<HalixTexture>();
            texture->SetSize(side, side);
            const ResHandle handle{0x320032, static_cast<uint32_t>(id)};
            (*env.textures)[id] = handle;
            env.batcher.AddTexture(handle, texture.get());
        }
        images.images["minimapnoimage.gtx"] = testsupport::TaggedImage(9);
        images.images["fields.gtx"] = testsupport::TaggedImage(4, 512, 512);
        regions.Write("1-0.rdf", testsupport::BuildRdf([](int x, int) {
                          return static_cast<uint16_t>(x < 256 ? (1 << 8 | 10) : (2 << 8 | 30));
                      }));
        testsupport::TableWriter regionTable(CRegionTable::kRegionRecordSize);
        regionTable.Add().U32(0, 1).Text(104, 50, "Meadow").I32(704, 0);
        regionTable.Add().U32(0, 2).Text(104, 50, "Harbour").I32(704, 24);
        regionTable.WriteTo(data.Join("Region.bin"));
        testsupport::TableWriter rooms(CRegionTable::kRoomRecordSize);
        rooms.Add().U32(0, 10).Text(54, 50, "Fields").I32(356, 0);
        rooms.Add().U32(0, 30).Text(54, 50, "Docks").I32(356, 5);
        rooms.WriteTo(data.Join("Room.bin"));
        CreateRegionSystem(data.Path().c_str(), regions.Path().c_str());

        // NPC places are local to map tile (1, 0): one on each side of the map border at cell 256.
        testsupport::PlacementFileRecord west, east;
        west.type = 0x50001;
        west.position[0] = 252 * kCell + 256;
        west.position[2] = 2 * kCell + 256;
        east.type = 0x50002;
        east.position[0] = 258 * kCell + 256;
        east.position[2] = 2 * kCell + 256;
        const std::string file = env.dir.Path() + "/tile.npc";
        testsupport::WriteSampleFile(file, testsupport::BuildPlacementFile({west, east}));
        testsupport::AddText(texts, 1905222, "Placed NPC");
        for (const auto& [id, word] : std::vector<std::pair<int32_t, const char*>>{
                 {130010, "listbm"}, {130011, "gobm"}, {130012, "addbm"}, {130013, "delbm"}})
            testsupport::AddText(texts, id, word);
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;
        npcs.LoadTile(file, 1, 0);

        world.variables.RegisterVariable(std::make_unique<CVariable>("LOCALMODE", "1"));
        world.variables.SetFloat("LOCALMODE", 1);
        const HalixID2 id(kHeroType, kHeroSerial);
        const D3DXVECTOR3 at = AtCell(250, 2), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &at, &rot, &scale, 0, StateID(0x60006));
        hero.SetGrade(250);
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(id);
        OpenWindows();
    }
    void TearDown() override {
        CloseWindows();
        CPartyData::Instance().Clear();
        interactiontest::ResetInteractionWiring();
        CUIMiniMapSub::Links() = MiniMapSubLinks{};
        SceneGraphClass::Hooks().minimapMarker = nullptr;
        world.graph.RemoveEntity(&hero);
        world.graph.SetLocalPlayerKey(HalixID2());
        CBiotic::SetSkillSlotHooks({});
        LoadSkillTables(nullptr, nullptr);
        g_pTextTable = savedTexts;
        DestroyRegionSystem();
    }
    // The client's windows, with the minimap's images decoded from memory.
    void OpenWindows() {
        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        CUIWindowMgr::RegisterWindowClass(
            "CUIMiniMap",
            [this](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
                return new CUIMiniMap(&manager, std::make_unique<testsupport::FakeMinimapImages>(images));
            });
        windows = std::make_unique<CUIWindowMgr>();
        chat = std::make_unique<testsupport::RecordingChat>();
        minimap = dynamic_cast<CUIMiniMap*>(windows->FindWindowById(CUIMiniMap::kWindowId));
        ASSERT_NE(minimap, nullptr);
        maps = minimap->GetMapManager();
    }
    void CloseWindows() {
        chat.reset();
        windows.reset();
        minimap = nullptr;
        maps = nullptr;
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) minimap->Update(0.03f);
    }
    // Through the window manager's own slash-command processor.
    void Command(const std::string& line) {
        ASSERT_NE(CSlashCommandMgr::GetInstance(), nullptr);
        CSlashCommandMgr::GetInstance()->ExecuteCommand(line.c_str(), nullptr);
    }
    const std::vector<std::string>& ChatLines() const { return chat->lines; }

    testsupport::ScopedFeatures features{{113, 1}, {32, 1}, {101, 1}, {153, 1}, {50, 0}};
    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    testsupport::RecordingSound sound;
    testsupport::TempDir regions;
    testsupport::TempDir data;
    testsupport::FakeMinimapImages::Store images;
    std::map<int32_t, std::unique_ptr<HalixTexture>> pictures;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    CNpcInfoManager npcs;
    // Players get their skill slots when they are made.
    struct SkillSlotsFirst {
        SkillSlotsFirst() { InstallSkillSlotHooks(); }
    } skillSlotsFirst;
    CPlayer hero;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<testsupport::RecordingChat> chat;
    CUIMiniMap* minimap = nullptr;
    ZeravMapManager* maps = nullptr;
};

TEST_F(MapLayersTest, NpcMarkersKeepToThePlayersMapAndPartyMembersTakeTheirImagesInOrder) {
    Frames(2);
    const auto& npcEntries = minimap->GetNpcEntries();
    ASSERT_EQ(npcEntries.size(), 2u);
    EXPECT_EQ(npcEntries[1].mapId, 5);
    auto shown = [](const CUIControlBase* c) { return c && c->m_Visible; };
    EXPECT_TRUE(shown(npcEntries[0].control));
    EXPECT_FALSE(shown(npcEntries[1].control)) << "on the minimap, but drawn on another map";

    // Across the border the player's map is the room's: the markers swap.
    hero.SetPosition(AtCell(257, 2));
    Frames(1);
    EXPECT_FALSE(shown(npcEntries[0].control));
    EXPECT_TRUE(shown(npcEntries[1].control));

    // The player himself takes no image; a member off the minimap still uses up his.
    CPartyData& party = CPartyData::Instance();
    const std::array<uint32_t, 4> status{};
    party.AddMember(HalixID2(0x30100, 7), "Far", status, 1);
    party.AddMember(hero.GetID(), "Hero", status, 1);
    party.AddMember(HalixID2(0x30100, 8), "Near", status, 1);
    const D3DXVECTOR3 far = AtCell(400, 2), near = AtCell(260, 2);
    party.FindMember(HalixID2(0x30100, 7))->SetPosition(far.x, far.y, far.z);
    party.FindMember(HalixID2(0x30100, 8))->SetPosition(near.x, near.y, near.z);
    Frames(1);
    const CUIControlBase* first = minimap->GetControl(CUIMiniMap::kPartyMember1);
    const CUIControlBase* second = minimap->GetControl(CUIMiniMap::kPartyMember1 + 1);
    EXPECT_FALSE(first->m_Visible);
    ASSERT_TRUE(second->m_Visible);
    int px = 0, py = 0;
    ASSERT_TRUE(maps->IsOnMinimap(near, px, py));
    const CUIControlBase* box = minimap->GetControl(CUIMiniMap::kRenderBox);
    EXPECT_EQ(second->m_X, box->m_X + px - 3);
    EXPECT_EQ(second->m_Y, box->m_Y + py - 3);
    EXPECT_FALSE(minimap->GetControl(CUIMiniMap::kPartyMember1 + 2)->m_Visible);
}

TEST_F(MapLayersTest, ATileMapKeepsTheNpcLabelNamesTheRegionUnderTheCursorAndItsCaptionStaysWhileBrowsing) {
    auto* world13 = dynamic_cast<CWorldMapManager*>(windows->FindWindowById(CWorldMapManager::kWindowId));
    ASSERT_NE(world13, nullptr);
    windows->ToggleWindowById(CWorldMapManager::kWindowId);
    windows->ProcessCloseRequests();
    windows->ProcessOpenRequests();
    world13->Update(0.016f);
    auto* tile = dynamic_cast<CUIWorldMapTile*>(world13->GetCurrentMap());
    ASSERT_NE(tile, nullptr);
    world13->Draw();  // makes the NPC buttons
    const WorldMapNpcMarker* west = nullptr;
    for (const WorldMapNpcMarker& m : world13->GetNpcMarkers())
        if (m.mapIndex == world13->GetShownIndex() && m.button) west = &m;
    ASSERT_NE(west, nullptr);
    auto* label = dynamic_cast<CUIControlTextBox*>(tile->GetNameTextBox());
    ASSERT_NE(label, nullptr);

    env.MoveMouse(west->button->m_X + west->button->m_Width / 2,
                  west->button->m_Y + west->button->m_Height / 2);
    world13->OnMouseMove();
    EXPECT_EQ(label->GetText(), "Placed NPC");
    EXPECT_EQ(tile->m_NameLabelShown, 1) << "the NPC's name stays up";
    world13->Draw();
    EXPECT_TRUE(label->m_Visible);
    auto* caption = dynamic_cast<CUIControlTextBox*>(tile->GetControl(tile->Row().caption));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->GetText(), "[ Meadow ] - [ Fields ]");

    // Away from the NPC, on the map: the region and area under the cursor, white, over the pointer.
    const int mx = tile->m_MapOriginX + 100, my = tile->m_MapOriginY + 100;
    env.MoveMouse(mx, my);
    world13->OnMouseMove();
    EXPECT_EQ(label->GetText(), "Meadow - Fields");
    EXPECT_EQ(label->m_Colour, 0xFFFFFFFFu);
    EXPECT_EQ(label->m_X, mx - label->m_Width / 2);
    EXPECT_EQ(label->m_Y, my - label->m_Height + 7);
    EXPECT_EQ(tile->m_NameLabelShown, 1);

    // Browsing another tile: its caption is not rewritten with the player's place.
    world13->SetMapSelection(true, 1);
    world13->Update(0.016f);
    auto* browsed = dynamic_cast<CUIWorldMapTile*>(world13->GetCurrentMap());
    ASSERT_NE(browsed, nullptr);
    ASSERT_NE(browsed, tile);
    auto* browsedCaption = dynamic_cast<CUIControlTextBox*>(browsed->GetControl(browsed->Row().caption));
    ASSERT_NE(browsedCaption, nullptr);
    const std::string before = browsedCaption->GetText();
    world13->Draw();
    EXPECT_EQ(browsedCaption->GetText(), before);
}

// Staff land on the clicked point of the minimap: on the roof standing there, searched from far above the
// ground; the server is told the same place.
TEST_F(MapLayersTest, StaffDoubleClickingTheMinimapGoToThatPointAndPlayersDoNot) {
    // The ground of map tile (1, 0): terrain pages 5 to 9 of the first row, flat.
    for (int page = 5; page <= 9; ++page)
        world.ground.terrain.SetPageInSlot(
            page, new TerrainPage(page, 0, 100.0f, testsupport::SyntheticPageHeights([](int, int) {
                                      return testsupport::FlatGround::kGround;
                                  })));
    Frames(2);
    ASSERT_TRUE(maps->HasCanvas());
    const CUIControlBase* box = minimap->GetControl(CUIMiniMap::kRenderBox);
    ASSERT_NE(box, nullptr);
    const int mx = box->m_X + box->m_Width / 2 + 30, my = box->m_Y + box->m_Height / 2;
    env.MoveMouse(mx, my);
    int px = 0, py = 0;
    D3DXVECTOR3 target;
    ASSERT_TRUE(minimap->MouseToTexel(mx, my, px, py) && maps->CanvasToWorld(px, py, target));
    constexpr float kRoofTop = testsupport::FlatGround::kGround + 2000.0f;
    testsupport::RoofEntity roof(target, kRoofTop);
    world.graph.AddEntity(&roof);
    const D3DXVECTOR3 start = hero.GetPosition();
    hero.SetGrade(0);
    EXPECT_TRUE(minimap->OnLButtonDblClk()) << "the double click is taken";
    EXPECT_EQ(hero.GetPosition().x, start.x);
    EXPECT_EQ(hero.GetPosition().z, start.z);

    hero.SetGrade(250);
    EXPECT_TRUE(minimap->OnLButtonDblClk());
    const float moved = std::hypot(hero.GetPosition().x - start.x, hero.GetPosition().z - start.z);
    EXPECT_GT(moved, 1000.0f) << "30 texels off the centre is far from the player";
    EXPECT_NEAR(hero.GetPosition().x, target.x, 1.0f);
    EXPECT_NEAR(hero.GetPosition().z, target.z, 1.0f);
    EXPECT_NEAR(hero.GetPosition().y, kRoofTop, 0.01f) << "on the roof, not on the ground under it";

    env.MoveMouse(0, 0);
    EXPECT_FALSE(minimap->OnLButtonDblClk()) << "outside the window";
    world.graph.RemoveEntity(&roof);
}

TEST_F(MapLayersTest, TheDestinationPointerNeedsFiveHundredUnitsAndPointsTheWay) {
    auto* world13 = dynamic_cast<CWorldMapManager*>(windows->FindWindowById(CWorldMapManager::kWindowId));
    ASSERT_NE(world13, nullptr);
    // The docks get a town map, so the store search of page 11 finds the east NPC there.
    DestroyRegionSystem();
    testsupport::TableWriter rooms(CRegionTable::kRoomRecordSize);
    rooms.Add().U32(0, 10).Text(54, 50, "Fields").I32(356, 0);
    rooms.Add().U32(0, 30).Text(54, 50, "Docks").I32(356, 5).U8(360, 1);
    rooms.WriteTo(data.Join("Room.bin"));
    win32::FlushPathIndex();
    ASSERT_TRUE(CreateRegionSystem(data.Path().c_str(), regions.Path().c_str()));
    world13->FindNpcOnTownMap(11, 0);
    WorldMapSearchResult found;
    ASSERT_TRUE(world13->GetDestination(found));
    ASSERT_EQ(found.key.m_Type, 0x50002u);
    const D3DXVECTOR3 npc(found.x, found.y, found.z);
    const auto standWestOfIt = [&](float distance) {
        hero.SetPosition(D3DXVECTOR3(npc.x - distance, npc.y, npc.z));
    };
    standWestOfIt(499.9f);
    Frames(2);
    EXPECT_FALSE(minimap->HasDestinationPointer());
    standWestOfIt(500);
    Frames(1);
    EXPECT_TRUE(minimap->HasDestinationPointer());

    // 40000 east: off the minimap, so image 24 is drawn turned toward it.
    standWestOfIt(40000);
    Frames(ZeravMapManager::kRecomposeEvery);  // the minimap's view follows the player
    ASSERT_TRUE(minimap->HasDestinationPointer());
    EXPECT_NEAR(minimap->GetDestinationPointer().yaw, 3.14159265f / 2, 1e-4);
    EXPECT_NEAR(minimap->GetDestinationPointer().direction.x, 1.0f, 1e-5);
    env.batcher.Clear();
    minimap->Draw();
    const CUIControlBase* dir = minimap->GetControl(CUIMiniMap::kDirImage);
    bool drawn = false;
    for (const auto& s : env.batcher.sprites)
        drawn =
            drawn || (s.x == dir->m_X && s.y == dir->m_Y && std::fabs(s.rotation - 3.14159265f / 2) < 1e-4f);
    EXPECT_TRUE(drawn);

    // The NPC's menu opening ends the search, and the pointer with it.
    CUINpcMenu::Hooks().clearMapMarker(0x50002);
    Frames(1);
    EXPECT_FALSE(minimap->HasDestinationPointer());
}

TEST_F(MapLayersTest, TreasureBoxesShowWithinTheSkillsRangeAndFollowTheScene) {
    namespace sk = testsupport::skills;
    sk::SkillFields fields;
    fields.id = CUIMiniMap::kTreasureSkill;
    std::vector<testsupport::TableRecordBuilder> skills{sk::SkillRecord(fields)};
    sk::SkillLevelFields level;
    level.values[3] = 3000;  // the detection range of every level
    std::vector<testsupport::TableRecordBuilder> levels{
        sk::SkillLevelRecord(CUIMiniMap::kTreasureSkill, level)};
    ASSERT_TRUE(LoadSkillTables(
        testsupport::items::WriteRecords(env.dir.Path(), "skill.bin", kSkillRecordSize, skills).c_str(),
        testsupport::items::WriteRecords(env.dir.Path(), "skilllevel.bin", kSkillLevelRecordSize, levels)
            .c_str()));

    const HalixID2 nearKey(49u << 16 | 1, 1), farKey(49u << 16 | 1, 2);
    testsupport::FlatWorldEntity nearBox(nearKey.m_Type, 1, AtCell(252, 2), 0x60006);
    testsupport::FlatWorldEntity farBox(farKey.m_Type, 2, AtCell(260, 2), 0x60006);
    world.graph.AddEntity(&nearBox);
    world.graph.AddEntity(&farBox);
    ASSERT_EQ(minimap->GetTreasureBoxEntries().size(), 2u);
    Frames(2);
    auto visible = [this](size_t i) {
        const CUIControlBase* c = minimap->GetTreasureBoxEntries()[i].control;
        return c && c->m_Visible;
    };
    EXPECT_FALSE(visible(0)) << "no skill, no range";

    LearnedSkillRecord learned;
    learned.skillId = CUIMiniMap::kTreasureSkill;
    learned.level = 2;
    ASSERT_NE(hero.GetSkillSlotManager(), nullptr);
    hero.GetSkillSlotManager()->AddLearnedSkillFromEntry(learned);
    EXPECT_EQ(CUIMiniMap::TreasureBoxRange(), 3000);
    Frames(1);
    EXPECT_TRUE(visible(0)) << "1024 units away";
    EXPECT_FALSE(visible(1)) << "5120 units away";

    world.graph.RemoveEntity(&nearBox);
    world.graph.RemoveEntity(&farBox);
    EXPECT_EQ(minimap->GetDetectionEntryCount(), 0u);
}

// Resources (kind 76) come from CraftResource.bin records, whose bytes 208-257 are a text. A player
// wearing a detection item (attribute 107 in slots 18-27) sees every resource within its range on the
// minimap, with or without a craft type.
TEST_F(MapLayersTest, ResourceMarkersShowWithinTheDetectionRangeWhateverTheCraftType) {
    testsupport::TableRecordBuilder ore(376);
    ore.U32(0, 0).U32(4, 0x4C0001).Text(8, 50, "ORE_1").Text(58, 50, "Iron Ore").Text(108, 50, "ore.gb");
    ore.Text(158, 50, "ore.col").Text(208, 50, "resource_effect_name").I32(260, 1).F32(264, 40.0f);
    ore.I32(300, 1).I32(304, 3000);  // gathering type and time
    testsupport::TableRecordBuilder skipped(744);
    skipped.U32(0, 1);
    testsupport::items::WriteRecords(data.Path(), "Monster.bin", 744, {skipped});
    testsupport::items::WriteRecords(data.Path(), "MagicBox.bin", 740,
                                     {testsupport::TableRecordBuilder(740)});
    testsupport::items::WriteRecords(data.Path(), "CraftResource.bin", 376, {ore});
    CEntityScriptTable scripts{"nodata"};
    scripts.LoadWorldScripts(data.Path().c_str());  // stops at the missing guard file, after the resources
    ASSERT_NE(dynamic_cast<const CraftResourceScript*>(scripts.FindScript(0x4C0001)), nullptr);
    EntityTemplateDb::SetScriptTable(&scripts);

    InstallItemWiring();  // the local player's items are the local slot manager's
    HalixItemSlotManager slots;
    slots.Reset(nullptr);
    HalixItemSlotManager::SetLocal(&slots);
    auto* detector = new HalixItem(HalixID2(0x5A0001, 70), nullptr);
    detector->SetAttribute(107, 3000);
    ASSERT_NE(slots.PutItem(0, 20, detector), 0);

    // The marker's picture (the detection template's), so that its drawing shows.
    auto& field = pictures[Ids::kField];
    field = std::make_unique<HalixTexture>();
    field->SetSize(7, 7);
    (*env.textures)[Ids::kField] = ResHandle{0x320032, static_cast<uint32_t>(Ids::kField)};
    env.batcher.AddTexture((*env.textures)[Ids::kField], field.get());
    // Off the NPC markers' cells, whose picture is the same.
    testsupport::FlatWorldEntity ore76(0x4C0001, 1, AtCell(250, 4), 0x60006);
    testsupport::FlatWorldEntity far76(0x4C0001, 2, AtCell(250, 12), 0x60006);
    world.graph.AddEntity(&ore76);
    world.graph.AddEntity(&far76);
    ASSERT_EQ(minimap->GetKind76Entries().size(), 2u);
    const auto drawn = [this](size_t i) {
        const CUIControlBase* c = minimap->GetKind76Entries()[i].control;
        if (!c) return false;
        for (const auto& sprite : env.batcher.sprites)
            if (sprite.x == c->m_X && sprite.y == c->m_Y) return true;
        return false;
    };
    Frames(2);  // the map is composed around the player
    for (int32_t craftType : {0, 2, 10}) {
        hero.SetCraftType(craftType);
        minimap->Draw();  // takes the detection range
        Frames(1);
        env.batcher.Clear();
        minimap->Draw();
        EXPECT_EQ(minimap->GetDetectionRange(), 3000);
        EXPECT_TRUE(drawn(0)) << "1024 units away, craft type " << craftType;
        EXPECT_FALSE(drawn(1)) << "5120 units away, craft type " << craftType;
    }
    world.graph.RemoveEntity(&ore76);
    world.graph.RemoveEntity(&far76);
    HalixItemSlotManager::SetLocal(nullptr);
    EntityTemplateDb::SetScriptTable(nullptr);
}

TEST_F(MapLayersTest, BookmarkCommandsKeepTheirFileAcrossARestartAndTeleport) {
    const D3DXVECTOR3 home = hero.GetPosition();
    Command("addbm home");
    Command("addbm");  // no name: nothing
    hero.SetPosition(AtCell(100, 100));
    Command("addbm far");
    EXPECT_EQ(maps->GetBookmarks().size(), 2u);

    // The window manager goes with the client and comes back with the next start.
    CloseWindows();
    OpenWindows();
    ASSERT_EQ(maps->GetBookmarks().size(), 2u);
    ASSERT_NE(maps->FindBookmark("home"), nullptr);
    Frames(1);  // the canvas exists: going to a bookmark needs it
    Command("gobm home");
    EXPECT_EQ(hero.GetPosition().x, home.x);
    EXPECT_EQ(hero.GetPosition().z, home.z);

    Command("delbm far");
    Command("listbm");
    CloseWindows();
    OpenWindows();
    EXPECT_EQ(maps->GetBookmarks().size(), 1u) << "a removal reaches the file when the manager goes";
}

TEST_F(MapLayersTest, CalibrationCommandsAndKeysMoveTheRoomRectangleAndPrintIt) {
    maps->AddRoomImage(10, "fields.gtx", kTile, kTile + 2 * kTile / 4, 40000, 0);
    maps->EnterRoom(10);
    GameKeyboardPartner keys;
    Command("minioffset 10");
    keys.MapScroll(0, -1, 0, -1);  // the up arrow, pressed
    keys.MapScroll(0, -1, 0, -1);  // and released
    Command("minioffset 10");
    Command("setminimap 1 2");  // fewer than four numbers: nothing
    ASSERT_EQ(ChatLines().size(), 2u);
    EXPECT_EQ(ChatLines()[0], "L(0.000000),T(0.000000),R(0.000000),B(0.000000)");
    EXPECT_EQ(ChatLines()[1], "L(0.000000),T(-20.000000),R(0.000000),B(-20.000000)");

    // The new rectangle takes effect at the next room composition, which prints it.
    Command("setminimap 262144 100 393216 0");
    Frames(1);
    ASSERT_EQ(ChatLines().size(), 4u);
    EXPECT_EQ(ChatLines()[3], "L(262144.000000),T(100.000000),R(393216.000000),B(0.000000)");
    EXPECT_EQ(maps->FindRoom(10)->T, 100.0f);
    Frames(10);
    EXPECT_EQ(ChatLines().size(), 4u) << "printed once";

    // Without a number the offsets go back to 0 and the room's rectangle is printed once more.
    Command("minioffset");
    Frames(10);
    ASSERT_EQ(ChatLines().size(), 5u);
    EXPECT_EQ(ChatLines()[4], ChatLines()[3]);
}

TEST_F(MapLayersTest, TheTutorialMapPlacesThePlayerOnItsAreaPictureAndDragsTheWorldMapAlong) {
    auto* tutorial =
        dynamic_cast<CUIWorldMap_Tutorial*>(windows->FindWindowById(CUIWorldMap_Tutorial::kWindowId));
    ASSERT_NE(tutorial, nullptr);
    ASSERT_TRUE(tutorial->CanOpen());
    const CUIControlBase* box = tutorial->GetMapBox();
    EXPECT_EQ(tutorial->GetOriginX(), box->m_X + 122);
    EXPECT_FLOAT_EQ(tutorial->GetScaleX(), 0.00614655f);

    tutorial->Update(0.03f);
    EXPECT_EQ(tutorial->GetMarkerOffsetX(), 0) << "area 10 has no picture yet";
    const float left = kTile + 200 * kCell;
    maps->AddRoomImage(10, "fields.gtx", left, left + 40000, 40000, 0);
    tutorial->Update(0.03f);
    const D3DXVECTOR3 p = hero.GetPosition();
    EXPECT_EQ(tutorial->GetMarkerOffsetX(), static_cast<int>(tutorial->GetScaleX() * (p.x - left)));
    EXPECT_EQ(tutorial->GetMarkerOffsetY(), static_cast<int>(tutorial->GetScaleX() * p.z));
    hero.SetPosition(AtCell(150, 2));  // west of the picture's left edge
    tutorial->Update(0.03f);
    EXPECT_EQ(tutorial->GetMarkerOffsetX(), 0);

    // Dragging the title bar moves the world map's pages to the same place.
    windows->OpenWindowById(CUIWorldMap_Tutorial::kWindowId, 0);
    windows->ProcessOpenRequests();
    const CUIControlBase* title = tutorial->GetControl(CUIWorldMap_Tutorial::kTitleBar);
    env.MoveMouse(title->m_X + 5, title->m_Y + 5);
    env.input.m_LeftButton = 1;
    windows->OnLButtonDown();
    const int x0 = tutorial->m_X;
    env.MoveMouse(title->m_X + 45, title->m_Y + 25);
    windows->OnMouseMove();
    env.input.m_LeftButton = 0;
    windows->OnLButtonUp();
    EXPECT_EQ(tutorial->m_X, x0 + 40);
    auto* world13 = dynamic_cast<CWorldMapManager*>(windows->FindWindowById(CWorldMapManager::kWindowId));
    ASSERT_NE(world13->GetMapWindow(0), nullptr);
    EXPECT_EQ(world13->GetMapWindow(0)->m_X, tutorial->m_X);
    EXPECT_EQ(tutorial->GetOriginX(), tutorial->GetMapBox()->m_X + 122);

    // While the renderer's device is lost the map neither follows the player nor draws.
    rendertest::Headless3D headless;
    ASSERT_TRUE(headless.created);
    hero.SetPosition(AtCell(250, 2));
    headless.system->GetDevice()->SetLost(true);
    tutorial->Update(0.03f);
    EXPECT_EQ(tutorial->GetMarkerOffsetX(), 0);
    env.batcher.Clear();
    tutorial->Draw();
    world13->GetMapWindow(0)->Draw();
    EXPECT_TRUE(env.batcher.sprites.empty());
    headless.system->GetDevice()->SetLost(false);
    tutorial->Update(0.03f);
    EXPECT_EQ(tutorial->GetMarkerOffsetX(), static_cast<int>(tutorial->GetScaleX() * (p.x - left)));
    tutorial->Draw();
    EXPECT_FALSE(env.batcher.sprites.empty());
}

TEST_F(MapLayersTest, TheTileImageMapLaysBlocksNorthUpScrollsWithinItsBoundsAndCollectsNpcsInView) {
    // The block images of map tile (1, 0) exist, 128 x 128 each.
    std::map<std::string, std::unique_ptr<HalixTexture>> blocks;
    CUITextureMgr::Registrar() = [&](const ResourceRequest& request) {
        const size_t slash = request.path.find_last_of("\\/");
        const std::string name = request.path.substr(slash + 1);
        if (name.rfind("minimap_1-0-", 0) != 0) return ResHandle::Null();
        auto& texture = blocks[name];
        texture = std::make_unique<HalixTexture>();
        texture->SetSize(128, 128);
        const ResHandle handle{50, static_cast<uint32_t>(blocks.size())};
        env.batcher.AddTexture(handle, texture.get());
        return handle;
    };
    CWorldMapManager2 view(windows.get(), 0, 0, 0, 0);
    view.KeepPositionOnResize();  // the recording screen: 1024 x 768, 8 block columns and 6 rows
    ASSERT_EQ(view.Columns(), 8);
    ASSERT_EQ(view.Rows(), 6);
    view.Draw();
    CUITextureMgr::Registrar() = nullptr;
    auto drawnAt = [&](const std::string& name) {
        for (const auto& s : env.batcher.sprites)
            if (s.texture == blocks[name].get()) return std::make_pair(s.x, s.y);
        return std::make_pair(-1, -1);
    };
    // At the start view (512, 0) block column 4 is the tile's west column; its south row is drawn lowest.
    EXPECT_EQ(drawnAt("minimap_1-0-12.gtx"), std::make_pair(0, 640));
    EXPECT_EQ(drawnAt("minimap_1-0-8.gtx"), std::make_pair(0, 512));
    EXPECT_EQ(drawnAt("minimap_1-0-13.gtx"), std::make_pair(128, 640));
    EXPECT_TRUE(view.GetTileImage(3, 0).IsNull()) << "block column 3 is map tile 0: no image";

    // Both NPCs lie two cells north of the view's bottom edge; three cells of scrolling north lose them.
    view.CollectVisibleNpcs();
    EXPECT_EQ(view.GetVisibleNpcs().size(), 2u);
    auto press = [&view](int key) { view.PollKeys([key](int k) { return k == key; }); };
    press(VK_ADD);
    press(VK_ADD);
    EXPECT_EQ(CWorldMapManager2::GetStep(), 3);
    press(VK_HOME);
    EXPECT_EQ(view.GetScrollY(), 3);
    view.CollectVisibleNpcs();
    EXPECT_TRUE(view.GetVisibleNpcs().empty());

    // The scroll stays within tiles 1 to 3 whatever the step; Space starts over.
    press(VK_DELETE);
    EXPECT_EQ(view.GetScrollX(), 512) << "never west of tile 1";
    for (int i = 0; i < 5000; ++i) press(VK_ADD);
    press(VK_NEXT);
    press(VK_HOME);
    EXPECT_EQ(view.GetScrollX(), (16 - 8) * 128);
    EXPECT_EQ(view.GetScrollY(), (16 - 6) * 128);
    press(VK_SPACE);
    EXPECT_EQ(view.GetScrollX(), 512);
    EXPECT_EQ(CWorldMapManager2::GetStep(), 1);

    // Opening centres on the player: cell 1124 east and 400 north, less half the view.
    hero.SetPosition(D3DXVECTOR3(2 * kTile + 100 * kCell + 256, 0, 400 * kCell + 256));
    view.Show();
    EXPECT_EQ(view.GetScrollX(), 1124 - 4 * 128);
    EXPECT_EQ(view.GetScrollY(), 400 - 3 * 128);

    // A right-button drag scrolls by the whole way from the press point on every move.
    env.MoveMouse(100, 100);
    view.OnRButtonDown();
    env.MoveMouse(110, 96);
    EXPECT_TRUE(view.OnMouseMove());
    EXPECT_TRUE(view.OnMouseMove());
    EXPECT_EQ(view.GetScrollX(), 1124 - 4 * 128 + 20);
    EXPECT_EQ(view.GetScrollY(), 400 - 3 * 128 + 8);
    EXPECT_TRUE(view.OnRButtonUp());
    EXPECT_FALSE(view.OnMouseMove());
}

}  // namespace map_layers_test
