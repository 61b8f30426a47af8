/*
 * Checks how the world loads and releases terrain pages and the objects placed on them as the
 * viewer moves. The fixture writes a preference and page files into a temporary folder and fills
 * the world's hooks with simple functions that keep pages and objects in maps and record releases.
 * A test moves the viewer with LoadAreaAt or UpdateCells, advances the scene's clock and compares
 * what was recorded. The world's constructor reads the preference and lists the page files, so
 * these are written before Start when a test depends on them. Stop must run while the hooks are
 * installed, because the dying world releases its objects through them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "fixtures/PrfWriter.h"
#include "fixtures/TerrainPageWriter.h"
#include "fixtures/WorldFileWriter.h"
#include "platform/win32/MessageBox.h"
#include "platform/win32/Process.h"
#include "render/HalixSkyObject.h"
#include "support/SyntheticTerrain.h"
#include "support/TempDir.h"
#include "world/EnviornmentSystemClass.h"
#include "world/HalixWorldClass.h"
#include "world/SceneGraphClass.h"
#include "world/TerrainPage.h"
#include "world/TerrainSystemClass.h"
#include "world/WorldTerrainHolder.h"
#include "world/WorldTestScene.h"

namespace {

using testsupport::PlacementFields;

// Keeps what the world passed to the create hook, so that tests can read key, position and scale
// back; it has no collision.
class PlacedObject : public SceneGraphEntity {
public:
    PlacedObject(const HalixID2& key, const D3DXVECTOR3& position, const D3DXVECTOR3& scale)
        : m_Key(key), m_Position(position), m_Scale(scale) {}
    const HalixID2& GetSceneKey() const override { return m_Key; }
    const D3DXVECTOR3& GetScenePosition() const override { return m_Position; }
    void SetScenePosition(const D3DXVECTOR3& p) override { m_Position = p; }
    D3DXVECTOR3* SetSceneRotation(const D3DXVECTOR3& r) override {
        m_Rotation = r;
        return &m_Rotation;
    }
    uint32_t GetSceneKindClass() const override { return 0; }
    EntityCollisionBase* GetSceneCollision() const override { return nullptr; }
    const D3DXVECTOR3& Scale() const { return m_Scale; }

private:
    HalixID2 m_Key;
    D3DXVECTOR3 m_Position, m_Rotation{0, 0, 0}, m_Scale;
};

// Cell size 1: pages of 512 units, placement cells of 32, streaming blocks of 64.
struct WorldStreamingFixture : ::testing::Test {
    static constexpr float kCell = 32.0f;

    WorldStreamingFixture() {
        // The preference has to be on disk before Start, since the world's constructor takes the
        // cell size, view range, minimum height and sky name from it.
        testsupport::PrfFields prf;
        prf.terrainScale = 1.0f;
        prf.terrainDetail = 8.0f;
        prf.floats8to15[0] = -100.0f;
        prf.floats8to15[1] = 555.35f;
        prf.skyName = "sky07";
        dir.Write("world/pref/base.prf", testsupport::BuildPrf(prf, 1.3f));
        HalixWorldClass::SetDataFolder(dir.Path());
        // The world's neighbours above it: the actor cache and the entity factory (the shell installs
        // them; pages are built at once here) and the options window's decoration switch (not built yet).
        WorldStreamingHooks& hooks = HalixWorldClass::Hooks();
        // Handles start at 1, which leaves 0 to mean that no page was made. Tests also read
        // lastHandle as the number of pages requested so far.
        hooks.requestTerrainPage = [this](int32_t x, int32_t z) {
            auto* page =
                new TerrainPage(x, z, 1.0f, testsupport::SyntheticPageHeights([](int, int) { return 0.0f; }));
            Terrain()->SetPageInSlot(x + z * 16, page);
            pages[++lastHandle] = page;
            return lastHandle;
        };
        // A handle that is not in the map fails the test, which catches a page released twice.
        // When TakePage returns true, the page is unlinked from the terrain and the caller has to
        // delete it.
        hooks.releaseTerrainPage = [this](uint32_t handle) {
            auto it = pages.find(handle);
            ASSERT_NE(it, pages.end());
            if (Terrain()->TakePage(it->second)) delete it->second;
            pages.erase(it);
            ++releasedPages;
        };
        hooks.createPlacedEntity = [this](const HalixID2& key, const D3DXVECTOR3& position,
                                          const D3DXVECTOR3&, const D3DXVECTOR3& scale) -> SceneGraphEntity* {
            // live owns the object under its own address, and the world gets the bare pointer,
            // which is good until releaseEntity erases the entry.
            auto object = std::make_unique<PlacedObject>(key, position, scale);
            PlacedObject* raw = object.get();
            live[raw] = std::move(object);
            return raw;
        };
        hooks.releaseEntity = [this](SceneGraphEntity* e) {
            // The serial is copied out first, because the erase destroys the object that e points
            // to.
            released.push_back(e->GetSceneKey().m_ID);
            live.erase(static_cast<PlacedObject*>(e));
        };
        hooks.decorationsOn = [this] { return decorations; };
        // Empty-hook notices are the wiring check's business, not this fixture's.
        SetClientLogSink([this](std::string_view line) {
            if (line.rfind("hook ", 0) != 0) logs.emplace_back(line);
        });
    }
    ~WorldStreamingFixture() override {
        // The world goes first, while the hooks still lead to this fixture, because it hands its
        // objects back through them. The hooks, data folder and log sink are shared by the process
        // and would outlive the fixture, so they are reset afterwards.
        Stop();
        HalixWorldClass::Hooks() = WorldStreamingHooks();
        HalixWorldClass::SetDataFolder("");
        SetClientLogSink(nullptr);
        ResetClientLogOnceForTesting();
    }

    // fileX writes another page number into the file than its folder says; a negative value means
    // x. Page (3, 4) becomes world/3-4/3-4.map, and empty placements leave the object file out. No
    // height.map is written, because the fixture's page hook makes its own heights; tests of
    // BuildTerrainPage add one.
    void WritePage(int x, int z, const std::string& placements, int fileX = -1) {
        testsupport::WorldPageFields page;
        page.pageX = fileX < 0 ? x : fileX;
        page.pageZ = z;
        page.names[0] = "height.map";
        page.names[3] = placements.empty() ? "" : "objects.eti";
        const std::string folder = "world/" + std::to_string(x) + "-" + std::to_string(z) + "/";
        dir.Write(folder + std::to_string(x) + "-" + std::to_string(z) + ".map",
                  testsupport::BuildWorldPageFile(page));
        if (!placements.empty()) dir.Write(folder + "objects.eti", placements);
    }
    // Pages the terrain still links are freed with it, the others here.
    void Stop() {
        if (!world) return;
        for (auto& [handle, page] : pages)
            if (Terrain()->TakePage(page)) delete page;
        pages.clear();
        world.reset();
    }
    void Start() {
        world = std::make_unique<HalixWorldClass>(scene.headless.system.get(), nullptr);
        ASSERT_NE(Terrain(), nullptr);
    }
    // Null until the world's constructor has returned, because world is assigned after that; a
    // page hook called any earlier would find no terrain.
    TerrainSystemClass* Terrain() const { return world ? world->GetTerrain() : nullptr; }
    // Makes a record at the centre of a cell, counted from the page's corner: cell 7 gives 7 * 32
    // + 16 = 240. Kind 7 becomes the type word 7 << 16 | 1 = 0x70001. The scale of 2 lets a test
    // see which kinds keep the scale of their record.
    static PlacementFields At(uint32_t kind, uint32_t serial, int cellX, int cellZ) {
        PlacementFields r;
        r.typeWord = kind << 16 | 1;
        r.serial = serial;
        r.position[0] = static_cast<float>(cellX) * kCell + 16.0f;
        r.position[1] = 3.0f;
        r.position[2] = static_cast<float>(cellZ) * kCell + 16.0f;
        r.scale[0] = r.scale[1] = r.scale[2] = 2.0f;
        return r;
    }
    std::set<uint32_t> LiveSerials() const {
        std::set<uint32_t> s;
        for (auto& [raw, object] : live) s.insert(raw->GetSceneKey().m_ID);
        return s;
    }
    const PlacedObject* LiveBySerial(uint32_t serial) const {
        for (auto& [raw, object] : live)
            if (raw->GetSceneKey().m_ID == serial) return raw;
        return nullptr;
    }

    worldtest::WorldTestScene scene;
    EnviornmentSystemClass environment;
    testsupport::TempDir dir;
    std::unique_ptr<HalixWorldClass> world;
    std::map<uint32_t, TerrainPage*> pages;
    uint32_t lastHandle = 0;
    int releasedPages = 0;
    std::map<PlacedObject*, std::unique_ptr<PlacedObject>> live;
    std::vector<uint32_t> released;
    std::vector<std::string> logs;
    bool decorations = true;
};

TEST_F(WorldStreamingFixture, ConstructionReadsThePreferenceConfiguresTerrainAndSky) {
    WritePage(0, 0, "");
    WritePage(3, 4, "");
    dir.Write("world/3-4/3-4Sound.eti", "x");
    Start();
    EXPECT_EQ(Terrain()->GetCellSize(), 1.0f);
    EXPECT_EQ(Terrain()->GetViewRange(), 8);
    EXPECT_EQ(Terrain()->GetMinHeight(), -100.0f);
    EXPECT_EQ(Terrain()->GetTextureFolder(), dir.Path() + "\\world\\texture\\");
    ASSERT_NE(world->GetTerrainHolder()->GetSky(), nullptr);
    EXPECT_EQ(world->GetTerrainHolder()->GetSky()->GetName(), "sky07");
    EXPECT_EQ(world->GetTerrainHolder()->GetTerrainEntity()->GetSceneKey(), HalixID2(0xE0000, 1));
    EXPECT_EQ(SceneGraphClass::GetInstance(), world->GetSceneGraph());
    // The table has 100 entries, but they are found by the key x + z * 100, so page (3, 4) is 403.
    // A page without files has an entry too, with the value 0.
    EXPECT_EQ(world->GetPageFiles().size(), 100u);
    EXPECT_EQ(world->GetPageFiles().at(0), HalixWorldClass::kPageFile);
    EXPECT_EQ(world->GetPageFiles().at(3 + 400), HalixWorldClass::kPageFile | HalixWorldClass::kSoundFile);
    EXPECT_EQ(world->GetPageFiles().at(1), 0);
}

TEST_F(WorldStreamingFixture, CellsWithinSevenAreLoadedAndFarOnesReleasedAfterThirtySeconds) {
    // From cell (0, 0): distance 7 and 7.07 are near, 8 and 8.49 are not.
    WritePage(0, 0,
              testsupport::BuildPlacementFile({At(7, 1, 0, 0), At(7, 2, 7, 0), At(7, 3, 8, 0), At(7, 4, 5, 5),
                                               At(7, 5, 6, 6), At(7, 6, 15, 15)},
                                              true));
    Start();
    world->LoadAreaAt(16.0f, 0.0f, 16.0f, 0);
    EXPECT_EQ(lastHandle, 1u);
    EXPECT_EQ(LiveSerials(), (std::set<uint32_t>{1, 2, 4}));
    EXPECT_EQ(world->GetCreatedCount(), 3);

    // The far corner: its cell loads, the first cells stay until 30 s have passed.
    scene.clock.Advance(29.0);
    // Cell (5, 5) is 14.14 cells from (15, 15), so none of the first three objects is near any
    // more; after 29 seconds they are still kept.
    world->UpdateCells(496.0f, 0.0f, 496.0f, 0);
    EXPECT_EQ(LiveSerials(), (std::set<uint32_t>{1, 2, 4, 6}));
    // This makes exactly 30 seconds, which is enough for the release. Object 6 stays because its
    // cell is near the viewer.
    scene.clock.Advance(1.0);
    world->UpdateCells(496.0f, 0.0f, 496.0f, 0);
    EXPECT_EQ(LiveSerials(), (std::set<uint32_t>{6}));
    std::sort(released.begin(), released.end());
    EXPECT_EQ(released, (std::vector<uint32_t>{1, 2, 4}));
    EXPECT_EQ(world->GetCreatedCount(), 1);

    // Back again: the released cells create their objects anew.
    world->UpdateCells(16.0f, 0.0f, 16.0f, 0);
    EXPECT_EQ(LiveSerials(), (std::set<uint32_t>{1, 2, 4, 6}));
}

TEST_F(WorldStreamingFixture, PlacementRecordsAreFilteredPlacedAndScaledByKind) {
    // Kinds 5, 50 and 51 appear in no row of the table below. Kind 29 appears in the row that
    // shows portals, kinds 9 and 20 go when decorations are off, and kinds 7 and 30 stay
    // throughout.
    std::vector<PlacementFields> records = {At(7, 1, 0, 0),  At(5, 2, 0, 0),  At(50, 3, 0, 0),
                                            At(51, 4, 0, 0), At(29, 5, 0, 0), At(30, 6, 1, 0),
                                            At(9, 7, 1, 1),  At(20, 8, 1, 1)};
    // A cell index is the position divided by 32 and cut toward zero: -33 gives -1 and 512 gives
    // 16, both outside the page's 0 to 15.
    PlacementFields outside = At(7, 9, 0, 0);
    outside.position[0] = -kCell - 1.0f;
    PlacementFields beyond = At(7, 10, 0, 0);
    beyond.position[2] = 512.0f;
    // Less than a cell before the edge: the cell index truncates to 0.
    PlacementFields edge = At(7, 11, 0, 0);
    edge.position[0] = -1.0f;
    records.push_back(outside);
    records.push_back(beyond);
    records.push_back(edge);
    struct Case {
        bool tagged;
        float showPortals;
        bool decorationsOn;
        std::set<uint32_t> want;
    } cases[] = {
        {true, 0.0f, true, {1, 6, 7, 8, 11}},
        {false, 1.0f, true, {1, 5, 6, 7, 8, 11}},
        {true, 0.0f, false, {1, 6, 11}},
    };
    for (const Case& c : cases) {
        // Each round needs a new world, because a world keeps the placement records it has read
        // and would not notice the rewritten file.
        WritePage(1, 0, testsupport::BuildPlacementFile(records, c.tagged));
        scene.variables.SetFloat("SHOW_POTAL", c.showPortals);
        decorations = c.decorationsOn;
        Start();
        world->LoadAreaAt(512.0f + 16.0f, 0.0f, 16.0f, 0);
        EXPECT_EQ(LiveSerials(), c.want) << c.tagged << c.showPortals << c.decorationsOn;
        const PlacedObject* building = LiveBySerial(1);
        ASSERT_NE(building, nullptr);
        EXPECT_EQ(building->GetSceneKey().m_Type, 0x70001u);
        // Record positions count from the page's corner, so page (1, 0) adds 512 to x. The kind 7
        // object gets scale 1 although its record says 2, while the kind 30 object below keeps its
        // 2.
        EXPECT_EQ(building->GetScenePosition(), D3DXVECTOR3(512.0f + 16.0f, 3.0f, 16.0f));
        EXPECT_EQ(building->Scale(), D3DXVECTOR3(1.0f, 1.0f, 1.0f));
        EXPECT_EQ(LiveBySerial(6)->Scale(), D3DXVECTOR3(2.0f, 2.0f, 2.0f));
        Stop();
        EXPECT_TRUE(live.empty());
    }
}

TEST_F(WorldStreamingFixture, FarAndNonFinitePlacementsAreSkipped) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    std::vector<PlacementFields> records = {At(7, 1, 0, 0)};
    uint32_t serial = 2;
    // Each value and axis gives two records: one with x and z both bad, since 2 - axis is the
    // other axis, and one with a single bad axis. That makes 6 * 2 * 2 = 24 records, serials 2 to
    // 25. 3e12 is finite, but its cell index of about 9.4e10 does not fit a 32-bit int.
    for (float v : {nan, inf, -inf, 1e30f, -1e30f, 3e12f})
        for (int axis : {0, 2}) {
            PlacementFields r = At(7, serial++, 1, 1);
            r.position[axis] = v;
            r.position[2 - axis] = v;
            records.push_back(r);
            r = At(7, serial++, 1, 1);
            r.position[axis] = v;
            records.push_back(r);
        }
    WritePage(0, 0, testsupport::BuildPlacementFile(records, true));
    Start();
    world->LoadAreaAt(16.0f, 0.0f, 16.0f, 0);
    EXPECT_EQ(LiveSerials(), (std::set<uint32_t>{1}));
}

TEST_F(WorldStreamingFixture, ANonFiniteViewRangeInThePreferenceLoadsNothingAroundTheViewer) {
    // The detail value becomes the view range. Casting NaN or -1e30 straight to an int is
    // undefined in C++, so the test demands a definite negative range, with which no page is
    // requested.
    for (float detail : {std::numeric_limits<float>::quiet_NaN(), -1e30f}) {
        testsupport::PrfFields prf;
        prf.terrainScale = 1.0f;
        prf.terrainDetail = detail;
        dir.Write("world/pref/base.prf", testsupport::BuildPrf(prf, 1.3f));
        WritePage(0, 0, testsupport::BuildPlacementFile({At(7, 1, 0, 0)}, true));
        Start();
        EXPECT_LT(Terrain()->GetViewRange(), 0) << detail;
        world->LoadAreaAt(16.0f, 0.0f, 16.0f, 0);
        EXPECT_TRUE(pages.empty()) << detail;
        Stop();
    }
}

TEST_F(WorldStreamingFixture, APartialRecordIsLoggedAndTheWholeOnesKept) {
    std::string bytes = testsupport::BuildPlacementFile({At(7, 1, 0, 0), At(7, 2, 1, 0)}, true);
    bytes += std::string(30, '\x7f');
    WritePage(0, 0, bytes);
    Start();
    world->LoadAreaAt(16.0f, 0.0f, 16.0f, 0);
    EXPECT_EQ(LiveSerials(), (std::set<uint32_t>{1, 2}));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("ends inside a record"), std::string::npos);
}

TEST_F(WorldStreamingFixture, AReleasedPageComesBackWithoutReadingItsPlacementsAgain) {
    WritePage(0, 0, testsupport::BuildPlacementFile({At(7, 1, 0, 0), At(7, 2, 2, 2)}, true));
    Start();
    world->LoadAreaAt(16.0f, 0.0f, 16.0f, 0);
    ASSERT_EQ(LiveSerials().size(), 2u);
    world->ReleasePage(0, 0);
    EXPECT_TRUE(live.empty());
    EXPECT_EQ(releasedPages, 1);
    EXPECT_EQ(Terrain()->PeekPage(0, 0), nullptr);
    // With the file now empty, the objects can come back only from the records kept in memory. The
    // terrain page itself is requested anew, which gives the second handle.
    dir.Write("world/0-0/objects.eti", "");
    world->LoadAreaAt(16.0f, 0.0f, 16.0f, 0);
    EXPECT_EQ(lastHandle, 2u);
    EXPECT_EQ(LiveSerials(), (std::set<uint32_t>{1, 2}));
}

TEST_F(WorldStreamingFixture, UncacheKeepsFiveLoadedPagesAndDropsTimedOutOnes) {
    for (int x = 0; x < 6; ++x) WritePage(x, 0, "");
    Start();
    // The second between visits makes page 0 the oldest, so it is the one dropped when six pages
    // exceed the limit of five.
    for (int x = 0; x < 6; ++x) {
        world->LoadAreaAt(static_cast<float>(x) * 512.0f + 16.0f, 0.0f, 16.0f, 0);
        scene.clock.Advance(1.0);
    }
    auto loaded = [this] {
        int n = 0;
        for (int x = 0; x < 6; ++x) n += Terrain()->PeekPage(x, 0) != nullptr;
        return n;
    };
    ASSERT_EQ(loaded(), 6);
    world->UncachePagesIfAllowed();
    EXPECT_EQ(loaded(), 5);
    EXPECT_EQ(Terrain()->PeekPage(0, 0), nullptr);
    world->UncachePagesIfAllowed();
    EXPECT_EQ(loaded(), 5);
    // Now age decides and not the number: the five remaining pages are dropped as well, which with
    // page 0 makes six releases.
    scene.clock.Advance(30.0 + 120.0);
    world->UncachePagesIfAllowed();
    EXPECT_EQ(loaded(), 0);
    EXPECT_EQ(releasedPages, 6);
}

TEST_F(WorldStreamingFixture, APageFileNamingAnotherPageShowsItsBoxAndEnds) {
    WritePage(2, 0, testsupport::BuildPlacementFile({At(7, 1, 0, 0)}, true), 3);
    Start();
    win32::ClearMessageBoxHistory();
    std::vector<UINT> exits;
    // The hook returns, so the world runs on after its exit call. It must still refuse the page by
    // then: no terrain page is requested and no object is created.
    win32::SetExitProcessHook([&](UINT code) { exits.push_back(code); });
    world->LoadAreaAt(2.0f * 512.0f + 16.0f, 0.0f, 16.0f, 0);
    // The loader's builder reads the same file.
    EXPECT_EQ(HalixWorldClass::BuildTerrainPage(2, 0), nullptr);
    win32::SetExitProcessHook(nullptr);
    EXPECT_EQ(lastHandle, 0u);
    EXPECT_TRUE(live.empty());
    const auto boxes = win32::MessageBoxHistory();
    ASSERT_EQ(boxes.size(), 2u);
    for (const auto& box : boxes) {
        EXPECT_EQ(box.caption, "ERR");
        EXPECT_EQ(box.text, "request 2 0 : file 3 0");
    }
    EXPECT_EQ(exits, (std::vector<UINT>{0, 0}));
    world->Update(0.01);
    EXPECT_EQ(Terrain()->ReportPageFailures(), 0);
}

TEST_F(WorldStreamingFixture, TheBuilderLoadsThePageItsFileDescribes) {
    testsupport::WorldPageFields page;
    page.pageX = 1;
    page.pageZ = 2;
    page.names[0] = "height.map";
    // These fields hold floats. The first turns the water on; the next four are cut to whole
    // numbers and packed with alpha on top, so 16, 32, 64.9 and 255 become 0x10, 0x20, 0x40 and
    // 0xFF, giving 0xFF102040.
    page.ints[0] = 1.0f;
    page.ints[1] = 16.0f;  // red, green, blue, alpha
    page.ints[2] = 32.0f;
    page.ints[3] = 64.9f;
    page.ints[4] = 255.0f;
    page.waterLevel = 12.5f;
    page.waterTexture[0] = "w1.emp";
    page.trailing[0] = 7.0f;
    dir.Write("world/1-2/1-2.map", testsupport::BuildWorldPageFile(page));
    dir.Write("world/1-2/height.map",
              testsupport::BuildHeaderHeightmap([](int x, int) { return uint16_t(x); }));
    Start();
    std::unique_ptr<TerrainPage> built(HalixWorldClass::BuildTerrainPage(1, 2));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetPageX(), 1);
    EXPECT_EQ(built->GetPageZ(), 2);
    EXPECT_EQ(built->GetDesc().m_bHasWater, 1);
    EXPECT_EQ(built->GetDesc().m_WaterColor, 0xFF102040u);
    EXPECT_EQ(built->GetDesc().m_fWaterLevel, 12.5f);
    EXPECT_EQ(built->GetDesc().m_WaterValue, 7);
    EXPECT_EQ(built->GetDesc().m_WaterTexture1, dir.Path() + "\\world\\texture\\w1.emp");
    // The heights rise with x alone, so the comparison fails if the file was not read or if x and
    // z were swapped.
    EXPECT_GT(built->GetCellHeight(100, 3), built->GetCellHeight(1, 3));
}

TEST_F(WorldStreamingFixture, AWaterValueNoIntHoldsSaturatesInThePageDescription) {
    struct Case {
        // A plain cast of NaN or of a float beyond the int range is undefined in C++, so the
        // results are pinned here: 3e9 is above 2147483647 and stops there, NaN becomes 0, and
        // -7.9 is cut toward zero to -7.
        float stored;
        int32_t used;
    } cases[] = {{-1.7e38f, INT32_MIN}, {3e9f, INT32_MAX}, {std::nanf(""), 0}, {-7.9f, -7}};
    Start();
    for (const Case& c : cases) {
        testsupport::WorldPageFields page;
        page.pageX = 1;
        page.pageZ = 2;
        page.names[0] = "height.map";
        page.trailing[0] = c.stored;
        dir.Write("world/1-2/1-2.map", testsupport::BuildWorldPageFile(page));
        dir.Write("world/1-2/height.map",
                  testsupport::BuildHeaderHeightmap([](int, int) { return uint16_t(0); }));
        std::unique_ptr<TerrainPage> built(HalixWorldClass::BuildTerrainPage(1, 2));
        ASSERT_NE(built, nullptr) << c.stored;
        EXPECT_EQ(built->GetDesc().m_WaterValue, c.used) << c.stored;
    }
}

TEST_F(WorldStreamingFixture, TheSpecialTileSwitchesFixedTimeAndHoldsItsPages) {
    WritePage(0, 0, "");
    Start();
    world->LoadAreaAt(16.0f, 0.0f, 16.0f, 0);
    ASSERT_TRUE(environment.IsFixedTimeMode());
    // A tile is 16 pages of 512 units, or 8192 units wide, so the point (40970, 8202) lies 10
    // units inside tile (5, 1).
    const float tileX = 5.0f * 16.0f * 512.0f + 10.0f, tileZ = 16.0f * 512.0f + 10.0f;
    world->UpdateRegionPreference(tileX, 0.0f, tileZ);
    EXPECT_TRUE(world->IsInSpecialTile());
    EXPECT_FALSE(environment.IsFixedTimeMode());
    // Outside the special tile a page left unused for 150 seconds is dropped; inside it the page
    // survives even 500.
    scene.clock.Advance(500.0);
    world->UncachePagesIfAllowed();
    EXPECT_NE(Terrain()->PeekPage(0, 0), nullptr);
    world->UpdateRegionPreference(16.0f, 0.0f, 16.0f);
    EXPECT_FALSE(world->IsInSpecialTile());
    EXPECT_TRUE(environment.IsFixedTimeMode());
}

TEST_F(WorldStreamingFixture, ReloadHoldsActorLoadingAroundTheLoad) {
    std::vector<std::string> calls;
    // Records what the actor cache and the placement managers are asked.
    WorldStreamingHooks& hooks = HalixWorldClass::Hooks();
    hooks.suspendLoading = [&](bool on, bool wait) {
        calls.push_back(std::string(on ? "on" : "off") + (wait ? "+wait" : ""));
    };
    hooks.reloadPlacements = [&] { calls.push_back("placements"); };
    auto request = hooks.requestTerrainPage;
    hooks.requestTerrainPage = [&](int32_t x, int32_t z) {
        calls.push_back("page");
        return request(x, z);
    };
    WritePage(0, 0, "");
    Start();
    world->ReloadAreaAt(16.0f, 0.0f, 16.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"on", "page", "placements", "off+wait"}));
}

TEST_F(WorldStreamingFixture, LocalModeUpdateAdvancesTheClock) {
    Start();
    environment.SetFixedTimeMode(false);
    environment.SetTime(8, 0, 0);
    scene.variables.SetFloat("LOCALMODE", 1.0f);
    // Four updates of 0.01 seconds move the clock by two minutes, so local mode does not run it at
    // the speed of the time passed in.
    for (int i = 0; i < 4; ++i) world->Update(0.01);
    EXPECT_EQ(environment.GetMinute(), 2);
    EXPECT_EQ(world->GetFrameCounter(), 4);
}

}  // namespace
