// The minimap window as the client builds it: the program's window classes with the sample's layout, the
// local player in a flat world, NPC records read from a placement file written field by field. Faked:
// the decoded tile images (in place of the resource manager's textures) and the sound.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/ClientGlobals.h"
#include "entity/CNpcInfoManager.h"
#include "entity/CPlayer.h"
#include "fixtures/NpcFileWriter.h"
#include "fixtures/RegionFileWriter.h"
#include "fixtures/TableWriter.h"
#include "shell/CompositionRoot.h"
#include "shell/DisplayOptionsWiring.h"
#include "sound/CZoneBgmPlayer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/MinimapImages.h"
#include "support/RecordingServices.h"
#include "support/SampleFiles.h"
#include "support/ScopedFeatures.h"
#include "support/TempDir.h"
#include "support/TextTables.h"
#include "tables/CRegionTable.h"
#include "tables/CTextTable.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UiControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/hud/CUIAutoCheckSystemMgr.h"
#include "windows/hud/CUIMiniMapSub.h"
#include "windows/hud/CUIMyDemeritManager.h"
#include "windows/maps/CUIMiniMap.h"
#include "windows/maps/CUIWorldMap_Tutorial.h"
#include "world/CRegionAttrMap.h"
#include "world/RegionSystem.h"
#include "world/SceneGraphClass.h"

namespace minimap_window_test {

constexpr uint32_t kHeroType = 0x30100;
constexpr float kHeroX = 4 * 65536 + 100000;  // map tile (1, 0), minimap tile (5, 1)
constexpr float kHeroZ = 70000;

std::string TileName(int a, int b, int c) {
    return "minimap_" + std::to_string(a) + "-" + std::to_string(b) + "-" + std::to_string(c) + ".gtx";
}

class MinimapWindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::WriteFrontEndLayouts(env.dir.Path());
        images.images["minimapnoimage.gtx"] = testsupport::TaggedImage(9);
        images.images[TileName(1, 0, 1 + 4 * 2)] = testsupport::TaggedImage(1);

        const HalixID2 id(kHeroType, 5);
        const D3DXVECTOR3 pos(kHeroX, testsupport::FlatGround::kGround, kHeroZ), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(id);

        // Placement positions are local to map tile (1, 0): the hero stands at (100000, 70000) in it.
        testsupport::PlacementFileRecord near, far, hidden;
        near.type = 0x50001;
        near.position[0] = 100000 + 2064;  // four texels east
        near.position[2] = 70000;
        far.type = 0x50002;
        far.position[0] = 100000 + 40000;  // 77 texels east: outside the circle
        far.position[2] = 70000;
        const std::string file = env.dir.Path() + "/near.npc";
        testsupport::WriteSampleFile(file, testsupport::BuildPlacementFile({near, far}));
        testsupport::AddText(texts, 1905222, "Placed NPC");  // the name of an NPC without a script
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;
        npcs.LoadTile(file, 1, 0);

        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        // The one neighbour faked: tile images come decoded from memory.
        CUIWindowMgr::RegisterWindowClass(
            "CUIMiniMap",
            [this](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
                return new CUIMiniMap(&manager, std::make_unique<testsupport::FakeMinimapImages>(images));
            });
        windows = std::make_unique<CUIWindowMgr>();
        // After the windows, whose chat windows take the hub's chat until they go.
        chat = std::make_unique<testsupport::RecordingChat>();
        minimap = dynamic_cast<CUIMiniMap*>(windows->FindWindowById(CUIMiniMap::kWindowId));
        ASSERT_NE(minimap, nullptr);
        ASSERT_TRUE(minimap->CanOpen());
        windows->OpenWindowById(CUIMiniMap::kWindowId, 0);
        windows->ProcessOpenRequests();
    }
    void TearDown() override {
        chat.reset();
        windows.reset();
        interactiontest::ResetInteractionWiring();
        CUIMiniMapSub::Links() = MiniMapSubLinks{};
        SceneGraphClass::Hooks().minimapMarker = nullptr;
        world.graph.RemoveEntity(&hero);
        world.graph.SetLocalPlayerKey(HalixID2());
        g_pTextTable = savedTexts;
    }
    void Click(int x, int y) {
        env.MoveMouse(x, y);
        windows->OnMouseMove();
        env.input.m_LeftButton = 1;
        windows->OnLButtonDown();
        env.input.m_LeftButton = 0;
        windows->OnLButtonUp();
        windows->ProcessCloseRequests();
        windows->ProcessOpenRequests();
    }
    void Click(const CUIControlBase* control) {
        ASSERT_NE(control, nullptr);
        Click(control->m_X + control->m_Width / 2, control->m_Y + control->m_Height / 2);
    }

    testsupport::ScopedFeatures features{{113, 1}, {32, 1}};
    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    testsupport::RecordingSound sound;
    testsupport::FakeMinimapImages::Store images;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    CNpcInfoManager npcs;
    CPlayer hero;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<testsupport::RecordingChat> chat;
    CUIMiniMap* minimap = nullptr;
};

// Buttons 15 and 16 set the zone player's hide-players switch, only where hiding is allowed (areas 191 to
// 194 here); the pair shows the switch's state.
TEST_F(MinimapWindowTest, TheHidePlayersPairSetsTheZoneSwitchOnlyWhereHidingIsAllowed) {
    testsupport::ScopedFeatures hiding{{1, 1}};
    InstallDisplayOptionsWiring();
    CZoneBgmPlayer zone;
    auto shown = [this](int control) { return minimap->GetControl(control)->m_Visible; };
    minimap->Update(0.0f);
    EXPECT_TRUE(shown(CUIMiniMap::kPlayerShow2));
    EXPECT_FALSE(shown(CUIMiniMap::kPlayerShow1));
    Click(minimap->GetControl(CUIMiniMap::kPlayerShow2));
    EXPECT_FALSE(zone.GetToggle()) << "no region data here";

    testsupport::TempDir regions;
    regions.Write("4-1.rdf",
                  testsupport::BuildRdf([](int, int) { return static_cast<uint16_t>(1 << 8 | 191); }));
    ASSERT_TRUE(CreateRegionSystem("", regions.Path().c_str()));
    const float tile = CRegionAttrMap::kTileSize;
    hero.SetPosition(D3DXVECTOR3(4 * tile + 1000.0f, testsupport::FlatGround::kGround, tile + 1000.0f));
    Click(minimap->GetControl(CUIMiniMap::kPlayerShow2));
    EXPECT_TRUE(zone.GetToggle());
    {
        testsupport::ScopedFeatures maps{{102, 1}};
        EXPECT_EQ(minimap->WorldMapForHere(), CUIWorldMap_Tutorial::kWindowId) << "the map button's map here";
    }
    minimap->Update(0.0f);
    EXPECT_TRUE(shown(CUIMiniMap::kPlayerShow1));
    EXPECT_FALSE(shown(CUIMiniMap::kPlayerShow2));
    {
        testsupport::ScopedFeatures off{{1, 0}};
        Click(minimap->GetControl(CUIMiniMap::kPlayerShow1));
        EXPECT_TRUE(zone.GetToggle()) << "feature 1 off";
    }
    Click(minimap->GetControl(CUIMiniMap::kPlayerShow1));
    EXPECT_FALSE(zone.GetToggle());
    DestroyRegionSystem();
}

// The prison button opens the report window with feature 192, else the demerit window with feature 61;
// with neither it is hidden.
TEST_F(MinimapWindowTest, ThePrisonButtonOpensTheWindowItsFeaturesChoose) {
    struct Case {
        int f192, f61;
        int32_t opened;
    };
    constexpr int32_t kReport = CUIAutoCheckSystemMgr::kWindowId, kDemerit = CUIMyDemeritManager::kWindowId;
    for (const Case c : {Case{1, 0, kReport}, Case{1, 1, kReport}, Case{0, 1, kDemerit}, Case{0, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "features 192 " << c.f192 << ", 61 " << c.f61);
        testsupport::ScopedFeatures prison{{192, c.f192}, {61, c.f61}};
        chat.reset();
        windows.reset();
        windows = std::make_unique<CUIWindowMgr>();
        chat = std::make_unique<testsupport::RecordingChat>();
        minimap = dynamic_cast<CUIMiniMap*>(windows->FindWindowById(CUIMiniMap::kWindowId));
        ASSERT_NE(minimap, nullptr);
        windows->OpenWindowById(CUIMiniMap::kWindowId, 0);
        const CUIControlBase* button = minimap->GetControl(CUIMiniMap::kPrison);
        EXPECT_EQ(button->m_Visible != 0, c.opened != 0);
        Click(button);
        for (const int32_t id : {kReport, kDemerit})
            EXPECT_EQ(windows->IsWindowOpen(id), id == c.opened) << id;
        Click(button);
        EXPECT_FALSE(windows->IsWindowOpen(c.opened)) << "a second click closes it";
    }
}

// Entering region 21 or 22 titles the minimap with the region's name, text 5611 when the region has none.
TEST_F(MinimapWindowTest, TheZonePlayerTitlesTheMinimapInRegions21And22) {
    testsupport::TempDir regions, data;
    regions.Write("4-1.rdf",
                  testsupport::BuildRdf([](int, int) { return static_cast<uint16_t>(21 << 8 | 1); }));
    regions.Write("5-1.rdf",
                  testsupport::BuildRdf([](int, int) { return static_cast<uint16_t>(22 << 8 | 2); }));
    testsupport::TableWriter regionTable(CRegionTable::kRegionRecordSize);
    regionTable.Add().U32(0, 21).Text(104, 50, "Arena");
    regionTable.Add().U32(0, 22);
    regionTable.WriteTo(data.Join("Region.bin"));
    testsupport::TableWriter rooms(CRegionTable::kRoomRecordSize);
    rooms.Add().U32(0, 1);
    rooms.WriteTo(data.Join("Room.bin"));
    testsupport::TableWriter soundRegions(CRegionTable::kSoundRegionRecordSize);
    soundRegions.Add().U32(0, 1);
    soundRegions.WriteTo(data.Join("RegionDefForSound.bin"));
    ASSERT_TRUE(CreateRegionSystem(data.Path().c_str(), regions.Path().c_str()));
    testsupport::AddText(texts, CUIMiniMap::kUnnamedRegionText, "Unnamed land");
    CZoneBgmPlayer zone;
    const auto* title = dynamic_cast<const CUIControlTextBox*>(minimap->GetControl(CUIMiniMap::kRegionText));
    ASSERT_NE(title, nullptr);
    const float tile = CRegionAttrMap::kTileSize;
    const struct {
        int tileX;
        const char* expected;
    } cases[] = {{4, "Arena"}, {5, "Unnamed land"}};
    for (const auto& c : cases) {
        hero.SetPosition(D3DXVECTOR3(static_cast<float>(c.tileX) * tile + 1000.0f,
                                     testsupport::FlatGround::kGround, tile + 1000.0f));
        zone.Update(1.25f);
        EXPECT_EQ(title->GetText(), c.expected);
    }
    DestroyRegionSystem();
}

TEST_F(MinimapWindowTest, MapAroundThePlayerShowsNearNpcsWithTooltipsAndZoomsAndPings) {
    // Markers are placed before the canvas is composed: they follow one frame later.
    minimap->Update(0.016f);
    minimap->Update(0.016f);
    ZeravMapManager* maps = minimap->GetMapManager();
    ASSERT_NE(maps, nullptr);
    EXPECT_EQ(maps->GetView().x0, kHeroX - 32768);
    EXPECT_EQ(maps->GetCanvas()[64 * 128 + 30] >> 16 & 0xFF, 1u);  // the hero's own tile west of him

    ASSERT_EQ(minimap->GetNpcEntries().size(), 2u);
    const CUIControlBase* box = minimap->GetControl(CUIMiniMap::kRenderBox);
    const CUIControlBase* near = minimap->GetNpcEntries()[0].control;
    ASSERT_NE(near, nullptr);
    EXPECT_TRUE(near->m_Visible);
    int px = 0, py = 0;
    ASSERT_TRUE(maps->IsOnMinimap(minimap->GetNpcEntries()[0].info.m_Position, px, py));
    EXPECT_EQ(px, 67);
    EXPECT_EQ(near->m_X, box->m_X + px - near->m_Width / 2);
    EXPECT_EQ(near->m_Y, box->m_Y + py - near->m_Height / 2);
    const CUIControlBase* far = minimap->GetNpcEntries()[1].control;
    EXPECT_TRUE(far == nullptr || !far->m_Visible);

    // Hovering the marker names the NPC above it and leaves the move to the other windows.
    auto* tooltip = dynamic_cast<CUIControlTextBox*>(minimap->GetControl(CUIMiniMap::kTooltip));
    ASSERT_NE(tooltip, nullptr);
    tooltip->m_Colour = 0xFF00FF00;  // as another marker's line may have left it
    env.MoveMouse(near->m_X + 1, near->m_Y + 1);
    EXPECT_FALSE(minimap->OnMouseMove());
    EXPECT_TRUE(tooltip->m_Visible);
    EXPECT_EQ(tooltip->m_Colour, 0xFFFFFFFFu) << "the NPC's name in white";
    EXPECT_EQ(tooltip->GetText(), minimap->GetNpcEntries()[0].info.m_Name);
    EXPECT_EQ(tooltip->GetText(), "Placed NPC");

    // Five zoom steps reach 2.0 and hide the zoom-in button; one step back shows it again.
    for (int i = 0; i < 5; ++i) {
        Click(minimap->GetControl(CUIMiniMap::kZoomIn));
        minimap->Update(0.016f);
    }
    EXPECT_EQ(minimap->GetZoom(), 2.0f);
    EXPECT_FALSE(minimap->GetControl(CUIMiniMap::kZoomIn)->m_Visible);
    EXPECT_EQ(maps->GetZoom(), 2.0f);

    // A click 20 pixels right of the render box's centre at zoom 2 pings texel (74, 64) for two seconds.
    const D3DXVECTOR3 expected(maps->GetView().x0 + 65536.0f * 74 / 128, 0, 0);
    Click(box->m_X + 64 + 20, box->m_Y + 64);
    ASSERT_EQ(maps->GetTimedPings().size(), 1u);
    EXPECT_EQ(maps->GetTimedPings()[0].kind, 3);
    EXPECT_FLOAT_EQ(maps->GetTimedPings()[0].x, expected.x);
    for (int i = 0; i < 130; ++i) minimap->Update(0.016f);
    EXPECT_TRUE(maps->GetTimedPings().empty());

    Click(minimap->GetControl(CUIMiniMap::kZoomOut));
    minimap->Update(0.016f);
    EXPECT_TRUE(minimap->GetControl(CUIMiniMap::kZoomIn)->m_Visible);
    EXPECT_TRUE(minimap->GetControl(CUIMiniMap::kZoomOut)->m_Visible);
}

TEST_F(MinimapWindowTest, EventFlagsReachTheSideStripAndSceneMarkersComeAndGo) {
    MiniMapSubLinks& links = CUIMiniMapSub::Links();
    ASSERT_TRUE(links.hasEventItems);
    EXPECT_FALSE(links.hasEventItems());
    minimap->ShowEventButton();  // with the side strip (feature 113) the flag stands in for the button
    minimap->ShowMallEventButton();
    EXPECT_TRUE(links.hasEventItems());
    EXPECT_TRUE(links.hasMallItems());
    EXPECT_FALSE(minimap->GetControl(CUIMiniMap::kEvent)->m_Visible);
    minimap->HideEventButton();
    EXPECT_FALSE(links.hasEventItems());
    EXPECT_TRUE(links.hasMallItems());

    ASSERT_TRUE(SceneGraphClass::Hooks().minimapMarker);
    testsupport::FlatWorldEntity box(49u << 16 | 1, 1, hero.GetPosition(), 0x60006);
    SceneGraphClass::Hooks().minimapMarker(box, true);
    SceneGraphClass::Hooks().minimapMarker(box, true);
    SceneGraphClass::Hooks().minimapMarker(hero, true);  // a player is no detection marker
    EXPECT_EQ(minimap->GetDetectionEntryCount(), 1u);
    SceneGraphClass::Hooks().minimapMarker(box, false);
    EXPECT_EQ(minimap->GetDetectionEntryCount(), 0u);
}

}  // namespace minimap_window_test
