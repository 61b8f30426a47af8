// The guild-war zone's map window (75) and the minimap's guild-war layer, with the zone's region file,
// its statue placement file, the real window manager and the real dispatcher on a scripted server.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/ClientGlobals.h"
#include "entity/CNpcInfoManager.h"
#include "entity/CPlayer.h"
#include "entity/EntityTemplateDb.h"
#include "fixtures/NpcFileWriter.h"
#include "fixtures/RegionFileWriter.h"
#include "fixtures/UiLayoutWriter.h"
#include "net/CDisposer.h"
#include "net/CProtocolDataPool.h"
#include "net/messages/MapLoginChain.h"
#include "net/messages/ProtocolCatalogue.h"
#include "render/HalixTexture.h"
#include "shell/CompositionRoot.h"
#include "skill/CSkillSlotManager.h"
#include "skill/ClientSkillServices.h"
#include "skill/SkillSlotHooks.h"
#include "support/FakeGameServer.h"
#include "support/FlatEntityWorld.h"
#include "support/FrontEndLayouts.h"
#include "support/MinimapImages.h"
#include "support/RecordingServices.h"
#include "support/ScopedFeatures.h"
#include "support/ScreenSize.h"
#include "support/SyncedDelivery.h"
#include "support/TextTables.h"
#include "tables/CEntityScriptTable.h"
#include "tables/CTextTable.h"
#include "tables/EntityScript.h"
#include "ui/CUIControlImage.h"
#include "ui/CUIControlTextBox.h"
#include "ui/CUIWindowMgr.h"
#include "ui/UIControlDraw.h"
#include "ui/UIScreen.h"
#include "ui/UiControlTestEnv.h"
#include "windows/InteractionWiringReset.h"
#include "windows/guild/GuildDataManager.h"
#include "windows/maps/CUIMiniMap.h"
#include "windows/maps/CUIWorldMap_GuildWar.h"
#include "world/CRegionAttrMap.h"
#include "world/RegionSystem.h"
#include "world/SceneGraphClass.h"

namespace {

// One region tile's side in world units. The zone is tile (4, 0), so its x coordinates begin at 4
// * kWarTile while its z coordinates begin at 0.
constexpr float kWarTile = CRegionAttrMap::kTileSize;
// The tests use 555 and 12345 as foreign guilds, so neither guild constant may take those values.
constexpr int32_t kOwnGuild = 900;
constexpr int32_t kAllyGuild = 901;
// Box 15 of the map: 200 x 200 at (10, 30) in the window, which sits at (0, 0).
constexpr int kBoxX = 10, kBoxY = 30, kBoxSide = 200;
// The zone's picture covers 20000 x 20000 world units: 100 units a pixel.
constexpr float kAreaSide = 20000.0f;

// Writes the position twice, into the record and into absX/absY. The two agree because the
// window's corner is (0, 0); a layout placed elsewhere would need the window offset added to the
// absolute pair.
fixtures::UiRecord MapImage(int x, int y, int w, int h, int32_t texture) {
    fixtures::UiRecord r = fixtures::UiImageRecord(0, x, y, w, h, texture);
    r.absX = x;
    r.absY = y;
    return r;
}

// Builds the smallest layout the map window can work with. boxSide sets both sides of the map box
// and so the scale: 200 pixels over 20000 units gives 0.01 pixel a unit.
fixtures::UiLayout GuildWarMapLayout(int boxSide) {
    fixtures::UiLayout layout;
    layout.width = 240;
    layout.height = 260;
    using fixtures::UiPictureButton;
    // A control is found by its place in this list, so the order is part of the layout: inserting
    // or removing an entry shifts the later ones. Entries 4 to 7 carry textures 101 to 104, the
    // marker templates that the owner test tells apart by texture number.
    layout.controls = {UiPictureButton(0, 0, 240, 20, 110),
                       UiPictureButton(220, 0, 20, 20, 110),
                       UiPictureButton(0, 240, 60, 20, 110),
                       UiPictureButton(180, 240, 60, 20, 110),
                       MapImage(0, 0, 10, 10, 101),
                       MapImage(0, 0, 10, 10, 102),
                       MapImage(0, 0, 10, 10, 103),
                       MapImage(0, 0, 10, 10, 104),
                       UiPictureButton(0, 0, 8, 8, 108),
                       UiPictureButton(0, 0, 8, 8, 108),
                       UiPictureButton(0, 0, 8, 8, 108),
                       MapImage(0, 0, 6, 6, 105),
                       MapImage(0, 0, 6, 6, 106),
                       MapImage(0, 0, 8, 8, 107),
                       MapImage(0, 0, 8, 8, 107),
                       MapImage(kBoxX, kBoxY, boxSide, boxSide, 0),
                       fixtures::UiPlacedText(0, 0, 80, 14)};
    // Entry 15 was made as an image record to get its rectangle and becomes a box here. The index
    // has to follow the list above if that changes.
    layout.controls[15].type = fixtures::kUiBox;
    return layout;
}

// Packs a message field low byte first: 555 is 0x22B and becomes 2B 02 00 00. Negative ids are
// cast by the caller, so -3 travels as FD FF FF FF.
std::string WarLe32(uint32_t v) {
    std::string out;
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
    return out;
}

// x and z count from the zone tile's corner, not from the world origin, unlike the result of
// ZonePoint. The height, position[1], keeps the record's default.
testsupport::PlacementFileRecord WarStatueAt(uint32_t type, int32_t id, float x, float z) {
    testsupport::PlacementFileRecord r;
    r.type = type;
    r.localId = id;
    r.position[0] = x;
    r.position[2] = z;
    return r;
}

class GuildWarMapsTest : public ::testing::Test {
protected:
    // Files come first, then the global tables and the local player, then the window classes, the
    // manager and the connection. Each stage uses what the earlier ones left behind, and TearDown
    // puts the globals back. A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override {
        // Tile (4, 0) is the zone, area code 181 (zone area 1) everywhere.
        env.dir.Write("regions/4-0.rdf",
                      testsupport::BuildRdf([](int, int) { return static_cast<uint16_t>(5 << 8 | 181); }));
        // Every cell of the region file holds 5 << 8 | 181, which is 0x05B5; its low byte, 0xB5,
        // is the area code 181 that the room image is registered under further down.
        CreateRegionSystem("", env.dir.Join("regions").c_str());
        env.dir.Write("world/4-0/4-0.statue",
                      testsupport::BuildPlacementFile(
                          {WarStatueAt(0x470011, 1, 1000, 1000), WarStatueAt(0x470012, 2, 9000, 9000)}));
        // Only statues whose script is found reach the minimap.
        for (uint32_t type : {0x470011u, 0x470012u})
            scripts.RegisterScript(type, std::make_unique<StatueScript>());
        // The global table now points at a fixture member, so TearDown has to clear it before the
        // fixture is destroyed.
        EntityTemplateDb::SetScriptTable(&scripts);
        statues.LoadAll(true, env.dir.Path());
        env.dir.Write("bitmaps/interface4/UI/guildwar_map.ui",
                      fixtures::WriteUiLayout(GuildWarMapLayout(kBoxSide)));
        images.images["war.gtx"] = testsupport::TaggedImage(3, 128, 128);
        testsupport::AddText(texts, 400029, "<asking>");
        // The previous text table is kept so that TearDown can restore it; texts dies with the
        // fixture and must not stay installed.
        savedTexts = g_pTextTable;
        g_pTextTable = &texts;

        // Id 77 is the local player's and is used again as a master id in a later test. The
        // position (3000, 3000) lies inside the zone, so tests start there unless they move the
        // hero.
        const HalixID2 id(0x30100, 77);
        const D3DXVECTOR3 pos = ZonePoint(3000, 3000), rot(0, 0, 0), scale(1, 1, 1);
        hero.Setup(&id, "Hero", &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&hero);
        world.graph.SetLocalPlayerKey(id);
        // The guild manager is a singleton, so records and names from an earlier test are cleared
        // before the two ids are set.
        GuildDataManager::Instance().Clear();
        GuildDataManager::Instance().SetGuildId(kOwnGuild);
        GuildDataManager::Instance().SetAllianceGuildId(kAllyGuild);

        // The list's type is spelled out because make_unique cannot deduce a braced list. The
        // object is held by pointer so that TearDown can end the feature setting at a chosen
        // moment.
        features = std::make_unique<testsupport::ScopedFeatures>(
            std::initializer_list<std::pair<uint32_t, int32_t>>{{102, 1}});
        CUIWindowMgr::ClearWindowClasses();
        InstallInterfaceWiring();
        InstallGameWindowWiring();
        // Comes after the two wiring calls and before the manager is built, so that the minimap
        // the manager creates draws its pictures from the test's image store.
        CUIWindowMgr::RegisterWindowClass(
            "CUIMiniMap",
            [this](CUIWindowMgr& manager, int32_t, const CUIWindowMgr::WindowRect&, uint32_t) -> CUIBase* {
                return new CUIMiniMap(&manager, std::make_unique<testsupport::FakeMinimapImages>(images));
            });
        windows = std::make_unique<CUIWindowMgr>();
        chat = std::make_unique<testsupport::RecordingChat>();
        ASSERT_TRUE(interactiontest::ConnectToScriptedServer(disposer, server));
        g_bGameStarted = 1;
        map = CUIWorldMap_GuildWar::Find();
        minimap = CUIMiniMap::Find();
        ASSERT_TRUE(map && minimap);
        // The room picture spans x from 4 * kWarTile to 20000 further on, and z between 0 and
        // 20000. Together with the 200-pixel box this fixes the 100 units a pixel that the
        // expected positions rely on.
        minimap->GetMapManager()->AddRoomImage(181, "war.gtx", 4 * kWarTile, 4 * kWarTile + kAreaSide,
                                               kAreaSide, 0);
    }

    // The windows go before the wiring and the singletons they were running on. The hero is taken
    // out of the scene graph here because the graph was given its address and the hero is a
    // fixture member.
    void TearDown() override {
        EntityTemplateDb::SetScriptTable(nullptr);
        g_bGameStarted = 0;
        chat.reset();
        windows.reset();
        interactiontest::ResetInteractionWiring();
        features.reset();
        world.graph.RemoveEntity(&hero);
        world.graph.SetLocalPlayerKey(HalixID2());
        g_pTextTable = savedTexts;
        GuildDataManager::Instance().Clear();
        DestroyRegionSystem();
        ResetMessageFunctions();
    }

    // Turns zone coordinates into world coordinates. Only x needs an offset, since the zone's tile
    // is in row 0: ZonePoint(5000, 6000) is (4 * kWarTile + 5000, 0, 6000).
    static D3DXVECTOR3 ZonePoint(float x, float z) { return D3DXVECTOR3(4 * kWarTile + x, 0, z); }
    // The ASSERT leaves only this helper when delivery fails; the calling test carries on and its
    // own checks then run against the old state.
    void Deliver(uint16_t id, const std::string& body) {
        ASSERT_TRUE(testsupport::DeliverAndSync(disposer, server, id, body));
    }
    // from is a value of server.Received().size() taken before the action under test, so that
    // earlier traffic, such as the login, is left out.
    std::vector<testsupport::FakeMessage> SentSince(size_t from, size_t wait = 0) {
        return testsupport::SentSinceSync(server, from, wait);
    }
    // Gives 0 for a marker without an image, so a test can compare one number instead of checking
    // a pointer first. An index beyond the markers throws through at().
    int32_t StatueTexture(size_t i) const {
        const CUIControlImage* image = map->GetStatueMarkers().at(i).image;
        return image ? image->m_TextureId : 0;
    }

    testsupport::FlatEntityWorld world;
    uitest::UiEnv env;
    CEntityScriptTable scripts{""};
    CStatueInfoManager statues;
    testsupport::FakeMinimapImages::Store images;
    CTextTable texts{"nodata"};
    CTextTable* savedTexts = nullptr;
    CPlayer hero;
    std::unique_ptr<testsupport::ScopedFeatures> features;
    std::unique_ptr<CUIWindowMgr> windows;
    std::unique_ptr<testsupport::RecordingChat> chat;
    CProtocolDataPool pool{8, 4};
    CDisposer disposer{0};
    testsupport::FakeGameServer server;
    // Both pointers are borrowed from the window manager. A test that replaces windows must look
    // them up again, as the old ones dangle from then on.
    CUIWorldMap_GuildWar* map = nullptr;
    CUIMiniMap* minimap = nullptr;
};

TEST_F(GuildWarMapsTest, OwnerMessagesPickTheMarkerTemplateByTheHoldingGuild) {
    map->Update(0.1f);
    ASSERT_EQ(map->GetStatueMarkers().size(), 2u);
    EXPECT_EQ(StatueTexture(0), 0) << "no image before an owner message";
    struct Case {
        int32_t owner;
        int32_t alliance;
        int32_t texture;
    } cases[] = {
        {kOwnGuild, kAllyGuild, 101},   // own guild
        {555, kAllyGuild, 102},         // another guild
        {0, kAllyGuild, 103},           // nobody
        {kAllyGuild, kAllyGuild, 104},  // alliance
        {-3, -3, 103},                  // an alliance id of 0 or below is no owner
    };
    // The rows share one statue and run in order. Each expects a different texture from the row
    // before, so a message that was ignored cannot pass on the previous row's result.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.owner);
        GuildDataManager::Instance().SetAllianceGuildId(c.alliance);
        // The body is the statue type, the warp value and the owning guild. The alliance id is set
        // beforehand because the texture is checked straight after delivery.
        Deliver(0x2222, WarLe32(0x470011) + WarLe32(7) + WarLe32(static_cast<uint32_t>(c.owner)));
        EXPECT_EQ(StatueTexture(0), c.texture);
        EXPECT_EQ(StatueTexture(1), 0) << "only the named statue changes";
    }
    EXPECT_EQ(map->GetWarpValue(0x470011), 7) << "kept from the time the own guild held it";
    // The statue 1000 world units right and down of the area's corner: pixel (10, 10) in the box,
    // less half the 10 x 10 marker.
    map->Update(0.1f);
    const CUIControlImage* image = map->GetStatueMarkers()[0].image;
    ASSERT_NE(image, nullptr);
    // 1000 units at 100 a pixel is 10 pixels, so the expected left edge is 10 + 10 - 5 = 15.
    EXPECT_EQ(image->m_X, kBoxX + 10 - 5);
}

TEST_F(GuildWarMapsTest, OwnerListsAndErrorsPrintAndClampTheirCount) {
    std::string body = std::string(1, '\0') + std::string(1, '\xFF');  // count 255: the nine held are read
    // Eight entries name type 1, which is no statue of this zone, and the real one comes last. Its
    // texture can change only if the reader reaches the ninth entry. Nine entries of 12 bytes and
    // the two leading bytes make 110 bytes.
    for (int i = 0; i < 9; ++i)
        body += WarLe32(i == 8 ? 0x470012 : 1) + WarLe32(0) + WarLe32(i == 8 ? kOwnGuild : 0);
    Deliver(0x2223, body);
    ASSERT_EQ(map->GetStatueMarkers().size(), 2u);
    EXPECT_EQ(StatueTexture(1), 101);

    // A first byte other than 0 marks an error. The 109 zero bytes keep the list message at its
    // full 110 bytes, whereas the single-owner error is one byte long.
    Deliver(0x2223, std::string(1, '\x2A') + std::string(109, '\0'));
    Deliver(0x2224, std::string(1, '\x2B'));
    // Stops the test before the index size() - 2 could wrap round on a shorter list. Counting from
    // the end leaves room for chat lines printed earlier.
    ASSERT_GE(chat->lines.size(), 2u);
    EXPECT_EQ(chat->lines[chat->lines.size() - 2], "Undifined ErrorCode..");
    EXPECT_EQ(chat->lines.back(), "Undifined ErrorCode..");
    EXPECT_EQ(chat->kinds.back(), 12);
}

TEST_F(GuildWarMapsTest, AMapBoxWithoutSizePlacesNothing) {
    // Only the width is zeroed; the height stays 200, so one missing side is enough to stop
    // placement.
    map->GetControl(CUIWorldMap_GuildWar::kMapBox)->m_Width = 0;
    map->Update(0.1f);
    EXPECT_EQ(map->GetScaleX(), 0.0f);
    int left = 0, top = 0;
    EXPECT_FALSE(map->WorldToMarker(ZonePoint(1000, 1000).x, 1000, 10, 10, &left, &top));
    // The own guild's id is used so that a guild mismatch cannot be the reason the mark stays
    // hidden.
    map->SetTargetPoint(1, kOwnGuild, 5, 5);
    EXPECT_FALSE(map->GetMark(2).visible);
}

TEST_F(GuildWarMapsTest, MastersAndTargetsFollowTheirGuildsAndLeavingTheZoneHidesThem) {
    map->Update(0.1f);
    map->SetMasterPosition(1, 77, 1, 2, 3);  // the local player's own id
    EXPECT_FALSE(map->GetMark(0).visible);
    const D3DXVECTOR3 in = ZonePoint(5000, 6000);
    // The body is one byte, the guild id and three raw floats, 17 bytes in all. The cast works
    // because D3DXVECTOR3 is three consecutive floats.
    Deliver(0x2226, std::string(1, '\x01') + WarLe32(kOwnGuild) +
                        std::string(reinterpret_cast<const char*>(&in), 12));
    EXPECT_TRUE(map->GetMark(0).visible);
    // The mark was visible a moment ago, so this shows that a position outside the zone actively
    // hides it rather than being ignored.
    map->SetMasterPosition(1, kOwnGuild, 10, 0, 10);  // outside the zone
    EXPECT_FALSE(map->GetMark(0).visible);

    // The coordinates are two 16-bit numbers, low byte first. The explicit length 4 is needed
    // because the text contains zero bytes, at which a plain C string would end.
    Deliver(0x2225, std::string(1, '\x01') + WarLe32(12345) + std::string("\x05\x00\x05\x00", 4));
    EXPECT_FALSE(map->GetMark(2).visible) << "neither the own guild nor the alliance";
    Deliver(0x2225, std::string(1, '\x01') + WarLe32(kAllyGuild) + std::string("\x14\x00\x0A\x00", 4));
    ASSERT_TRUE(map->GetMark(3).visible);
    // The bytes 14 00 are 20, and one target step is 100 world units, so the mark stands 2000
    // units right of the zone's left edge.
    EXPECT_FLOAT_EQ(map->GetMark(3).x, 4 * kWarTile + 20 * 100.0f);

    // x = 1000 is in tile 0, far left of the zone. The mark is hidden by the Update that follows
    // the move.
    hero.SetScenePosition(D3DXVECTOR3(1000, 0, 1000));
    map->Update(0.1f);
    EXPECT_FALSE(map->GetMark(3).visible);
}

// The minimap's map button opens the guild-war map inside the zone (feature 102), the world map elsewhere.
TEST_F(GuildWarMapsTest, TheMapButtonOpensTheGuildWarMapInsideTheZone) {
    hero.SetScenePosition(ZonePoint(5000, 6000));
    {
        // Overrides the fixture's own setting for feature 102. Each override ends with its block,
        // so the two never overlap.
        testsupport::ScopedFeatures on({{102, 1}});
        EXPECT_EQ(minimap->WorldMapForHere(), CUIWorldMap_GuildWar::kWindowId);
    }
    {
        testsupport::ScopedFeatures off({{102, 0}});
        EXPECT_EQ(minimap->WorldMapForHere(), CUIMiniMap::kWorldMapWindow);
    }
    // The feature is on again below, so here the place alone decides for the world map.
    hero.SetScenePosition(D3DXVECTOR3(1000, 0, 1000));
    testsupport::ScopedFeatures on({{102, 1}});
    EXPECT_EQ(minimap->WorldMapForHere(), CUIMiniMap::kWorldMapWindow);
    // Before the local player exists the button opens nothing.
    world.graph.SetLocalPlayerKey(HalixID2());
    // 0 stands for no window. The key is put back afterwards so that the hero is the local player
    // again.
    EXPECT_EQ(minimap->WorldMapForHere(), 0);
    world.graph.SetLocalPlayerKey(hero.GetID());
}

// A new screen size keeps the map's relative place; the position reset brings it back to its layout place.
TEST_F(GuildWarMapsTest, TheMapFollowsAScreenResizeAndThePositionReset) {
    ASSERT_NE(map, nullptr);
    // Read before the window is moved; these are the values the position reset is measured against
    // at the end.
    const int layoutX = map->m_X, layoutY = map->m_Y;
    map->SetPosition(300, 200);
    {
        // Has to be in force before the expected places are worked out, since they read
        // g_UIScreenWidth and g_UIScreenHeight. It ends with the block, so the position reset
        // below runs at the former screen size.
        const testsupport::ScopedScreenSize doubled(g_UIReferenceScreenWidth * 2,
                                                    g_UIReferenceScreenHeight * 2);
        const int wantX =
            testsupport::RescaledPlace(300, map->m_Width, g_UIReferenceScreenWidth, g_UIScreenWidth);
        const int wantY =
            testsupport::RescaledPlace(200, map->m_Height, g_UIReferenceScreenHeight, g_UIScreenHeight);
        windows->RescaleWindowsToScreen();
        EXPECT_EQ(map->m_X, wantX);
        EXPECT_EQ(map->m_Y, wantY);
    }
    windows->ResetWindowPositions();
    EXPECT_EQ(map->m_X, layoutX);
    EXPECT_EQ(map->m_Y, layoutY);
    ASSERT_NE(map->GetControl(0), nullptr);
    // A control's m_X is a screen position, the window's place plus m_OffsetX, so moving the
    // window has to rewrite it.
    EXPECT_EQ(map->GetControl(0)->m_X, layoutX + map->GetControl(0)->m_OffsetX) << "the controls come along";
}

TEST_F(GuildWarMapsTest, AStatueWhoseGuildHasNoNameAsksForItOnce) {
    map->Update(0.1f);
    ASSERT_NE(GuildDataManager::Instance().GetOrCreateGuild(555), nullptr);  // a record, no name yet
    Deliver(0x2222, WarLe32(0x470011) + WarLe32(0) + WarLe32(555));
    // Counted after the owner message, so that only what the label calls send is looked at.
    const size_t before = server.Received().size();
    const CGuildWarStatueMarker& statue = map->GetStatueMarkers()[0];
    // The label puts one more pair of angle brackets round the text \"<asking>\". It is asked for
    // twice because a label is needed again and again while the name is outstanding, yet only one
    // request for guild 555 may go out.
    EXPECT_EQ(map->StatueLabel(statue), "<<asking>>");
    EXPECT_EQ(map->StatueLabel(statue), "<<asking>>");
    auto sent = SentSince(before, 1);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].id, 0x212A);
    EXPECT_EQ(sent[0].body, WarLe32(555));

    // The minimap learns of the zone in its own Update; only after that is it in guild-war mode
    // with both statues listed.
    minimap->Update(0.1f);
    ASSERT_TRUE(minimap->IsGuildWarMode());
    EXPECT_EQ(minimap->GetStatueEntries().size(), 2u);
}

// In the zone the minimap's tooltip over a statue or a guild mate is white, whatever colour the layout or
// an earlier tooltip left it.
TEST_F(GuildWarMapsTest, StatueAndGuildMateTooltipsAreWhite) {
    testsupport::WriteFrontEndLayouts(env.dir.Path());  // the minimap's own layout, with its templates
    // The first windows were built without this layout, so both objects are dropped and made anew
    // in SetUp's order. The new minimap has a new map manager, hence the room image is added a
    // second time.
    chat.reset();
    windows.reset();
    windows = std::make_unique<CUIWindowMgr>();
    chat = std::make_unique<testsupport::RecordingChat>();
    map = CUIWorldMap_GuildWar::Find();
    minimap = CUIMiniMap::Find();
    ASSERT_TRUE(map && minimap);
    minimap->GetMapManager()->AddRoomImage(181, "war.gtx", 4 * kWarTile, 4 * kWarTile + kAreaSide, kAreaSide,
                                           0);
    minimap->GetMapManager()->EnterRoom(181);  // the zone tracker's word: the player is in the zone's room
    hero.SetScenePosition(ZonePoint(1200, 1200));  // the first statue (1000, 1000) well inside the circle
    CPlayer mate;
    const HalixID2 mateId(0x30100, 78);
    const D3DXVECTOR3 matePos = ZonePoint(1600, 1200), rot(0, 0, 0), scale(1, 1, 1);
    mate.Setup(&mateId, "Mate", &matePos, &rot, &scale, 0, StateID(0x60006));
    // The shared guild id is what puts this player, 400 units from the hero, into the minimap's
    // list of guild players.
    mate.SetGuildId(hero.GetGuildId());
    world.graph.AddEntity(&mate);
    // Takes mate out of the graph on every way out, including an ASSERT that returns early. It is
    // declared after mate and so is destroyed first, while mate still exists.
    struct Leave {
        testsupport::FlatEntityWorld& world;
        CPlayer& mate;
        ~Leave() { world.graph.RemoveEntity(&mate); }
    } leave{world, mate};
    // The statue pictures (the guild-war map's templates) get a size, and so do their minimap markers.
    for (int control : {CUIWorldMap_GuildWar::kFreeStatue, CUIWorldMap_GuildWar::kOwnStatue,
                        CUIWorldMap_GuildWar::kAllianceStatue, CUIWorldMap_GuildWar::kOtherStatue})
        if (HalixTexture* picture = UIGetTexture(map->GetTemplateImageId(control))) picture->SetSize(8, 8);
    map->Update(0.1f);
    minimap->Update(0.1f);
    minimap->Update(0.1f);
    auto* tooltip = dynamic_cast<CUIControlTextBox*>(minimap->GetControl(CUIMiniMap::kTooltip));
    ASSERT_NE(tooltip, nullptr);
    ASSERT_FALSE(minimap->GetStatueEntries().empty());
    ASSERT_EQ(minimap->GetGuildPlayers().size(), 1u);
    const struct {
        const char* what;
        const CUIControlBase* marker;
    } cases[] = {{"statue", minimap->GetStatueEntries()[0].control},
                 {"guild mate", minimap->GetGuildPlayers()[0].control}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NE(c.marker, nullptr);
        ASSERT_TRUE(c.marker->m_Visible);
        // Green is set anew for each case, so white can only come from the mouse move that follows
        // and not from the case before.
        tooltip->m_Colour = 0xFF00FF00;
        // Aims at the marker's centre, which is why the markers need a size: with zero width and
        // height there would be nothing to hit.
        env.MoveMouse(c.marker->m_X + c.marker->m_Width / 2, c.marker->m_Y + c.marker->m_Height / 2);
        minimap->OnMouseMove();
        EXPECT_TRUE(tooltip->m_Visible);
        EXPECT_EQ(tooltip->m_Colour, 0xFFFFFFFFu);
    }
}

TEST_F(GuildWarMapsTest, StatueAlertsBlinkByTheirByteAndABlinkBelowTenIsAlwaysDrawn) {
    struct Case {
        uint8_t blink;
        uint32_t frame;
        bool drawn;
    } cases[] = {{0, 0, true}, {9, 4, true}, {20, 3, true}, {20, 4, false}, {30, 6, false}, {30, 7, true}};
    // The rows fit a divisor of blink / 10, with frames that are its multiples left out. 20 gives
    // 2, so frame 3 is drawn and 4 is not; 30 gives 3, so 6 is not drawn and 7 is. Below 10 the
    // divisor would be 0, hence the steady picture.
    for (const Case& c : cases) {
        // Without the int the byte would be printed as a character.
        SCOPED_TRACE(testing::Message() << int(c.blink) << "@" << c.frame);
        EXPECT_EQ(CUIMiniMap::IsAlertDrawnOnFrame(c.frame, c.blink), c.drawn);
    }
    minimap->Update(0.1f);
    // The body is the zone area, the statue type, a further number and the blink byte, 0x14 or 20.
    // The two messages differ only in the zone area, so that field alone decides whether the alert
    // is kept.
    Deliver(0x222A, WarLe32(2) + WarLe32(0x470012) + WarLe32(2) + std::string(1, '\x14'));
    EXPECT_TRUE(minimap->GetStatueAlerts().empty()) << "another zone area";
    Deliver(0x222A, WarLe32(1) + WarLe32(0x470012) + WarLe32(2) + std::string(1, '\x14'));
    ASSERT_EQ(minimap->GetStatueAlerts().size(), 1u);
    EXPECT_EQ(minimap->GetStatueAlerts().begin()->second.blink, 20);
}

// The battle event's overlays: a kill between two event players queues their names only while the local
// player is in the event too, the queue drains one pair every three seconds, the warning follows a near
// opponent (its sound once), and the radar plays its 25 frames once and goes off.
TEST_F(GuildWarMapsTest, BattleOverlaysFollowTheEventPlayersKillsAndTheRadarRunsOnce) {
    testsupport::ScopedFeatures battle{{CUIMiniMap::kBattleFeature, 1}};
    testsupport::RecordingSound sound;
    ClientSkillServices skillServices;
    // skillServices is a local object, so the services installed before are remembered and put
    // back as the last step of the test.
    SkillServices* previousSkills = Services().InstalledSkills();
    Services().SetSkills(&skillServices);
    InstallSkillSlotHooks();
    CPlayer me, axe, bow;
    const D3DXVECTOR3 rot(0, 0, 0), scale(1, 1, 1);
    // All three players share z = 3000, so distances are differences in x: Axe is 500 units from
    // Me and Bow is 7000.
    auto place = [&](CPlayer& p, uint32_t id, const char* name, float x) {
        const HalixID2 key(0x30100, id);
        const D3DXVECTOR3 pos = ZonePoint(x, 3000);
        p.Setup(&key, name, &pos, &rot, &scale, 0, StateID(0x60006));
        world.graph.AddEntity(&p);
    };
    // The scene keeps its players nearest the local player first: the local player is placed first.
    place(me, 80, "Me", 2000);
    // The hero stays in the scene, but from here on Me is the local player the minimap works for.
    world.graph.SetLocalPlayerKey(HalixID2(0x30100, 80));
    place(axe, 81, "Axe", 2500);
    place(bow, 82, "Bow", 9000);
    // A player counts as being in the event through this skill effect. One hour outlasts the 99
    // seconds by which the test moves the clock, so nobody drops out midway.
    auto join = [](CPlayer& p, uint16_t effect) {
        SkillEffectRecord record;
        record.skillId = effect;
        record.durationMs = 3'600'000;
        record.startTime = win32::timeGetTime();
        ASSERT_NE(p.GetSkillSlotManager(), nullptr);
        p.GetSkillSlotManager()->InsertSkillEffect(record);
    };
    join(axe, CUIMiniMap::kBattleEffectA);
    join(bow, CUIMiniMap::kBattleEffectB);

    minimap->AddVersusEntry(axe.GetID(), bow.GetID());
    EXPECT_EQ(minimap->GetVersusQueueSize(), 0u) << "the local player is not in the event";
    join(me, CUIMiniMap::kBattleEffectA);
    // Three kills are reported and two are queued: id 99 belongs to no player in the scene, so
    // that pair is dropped.
    minimap->AddVersusEntry(axe.GetID(), bow.GetID());
    minimap->AddVersusEntry(bow.GetID(), axe.GetID());
    minimap->AddVersusEntry(axe.GetID(), HalixID2(0x30100, 99));
    EXPECT_EQ(minimap->GetVersusQueueSize(), 2u);

    world.clock.Advance(3.0);
    minimap->Update(0.1f);
    EXPECT_TRUE(minimap->IsVersusOn());
    EXPECT_EQ(minimap->GetVersusQueueSize(), 1u);
    // The clock has not moved since the last Update, so the second pair has to wait.
    minimap->Update(0.1f);
    EXPECT_EQ(minimap->GetVersusQueueSize(), 1u) << "one pair every three seconds";
    world.clock.Advance(3.0);
    minimap->Update(0.1f);
    // The queue was emptied by the step before; once that pair's three seconds are over nothing
    // follows and the overlay goes off.
    world.clock.Advance(3.0);
    minimap->Update(0.1f);
    EXPECT_FALSE(minimap->IsVersusOn());

    // Thirty seconds on: the opponent 500 units away raises the warning, its sound once; the radar arms.
    world.clock.Advance(30.0);
    minimap->Update(0.1f);
    EXPECT_TRUE(minimap->IsWarningOn());
    EXPECT_TRUE(minimap->IsRadarOn());
    // A second check with Axe still near keeps the warning up, and the sound count below shows
    // that it does not play again.
    world.clock.Advance(30.0);
    minimap->Update(0.1f);
    EXPECT_TRUE(minimap->IsWarningOn());
    EXPECT_EQ(std::count(sound.sounds.begin(), sound.sounds.end(), "BattleMode_Warning.wav"), 1);

    // Each frame fades from alpha 40 one step every tenth call; 25 pictures and one empty frame, then off.
    int calls = 0;
    // The limit lies well above the 10401 calls expected, so a radar that never switched off would
    // fail the checks instead of hanging the test.
    while (minimap->IsRadarOn() && calls < 20000) {
        minimap->DrawRadar();
        ++calls;
    }
    EXPECT_FALSE(minimap->IsRadarOn());
    // Frame and alpha are back at their starting values, ready for the next run.
    EXPECT_EQ(minimap->GetRadarFrame(), CUIMiniMap::kRadarFirst);
    EXPECT_EQ(minimap->GetRadarAlpha(), 40);
    // 40 alpha steps of 10 calls each make 400 calls a frame, and 26 frames make 10400; one more
    // call switches the radar off.
    EXPECT_EQ(calls, 26 * 400 + 1);

    // The opponent gone: the next check lowers the warning.
    world.graph.RemoveEntity(&axe);
    // Bow is still in the event but 7000 units away, which is too far to keep the warning up.
    world.clock.Advance(30.0);
    minimap->Update(0.1f);
    EXPECT_FALSE(minimap->IsWarningOn());

    // Me and Bow are locals and leave the graph before they are destroyed; Axe was removed above.
    // The hero's key then goes back.
    for (CPlayer* p : {&me, &bow}) world.graph.RemoveEntity(p);
    world.graph.SetLocalPlayerKey(hero.GetID());
    Services().SetSkills(previousSkills);
}

}  // namespace
