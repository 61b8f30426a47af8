/*
 * Checks how placement files for NPCs and statues are read and turned into the lists shown on
 * maps. Each test writes its files into a temporary directory and reads them back, either directly
 * or through a manager that walks the tile folders. Positions in a file are relative to their
 * tile; reading adds the tile's offset and builds a serial from the page and the local id. Names
 * and other details come from the script table that the fixture installs, and log lines are
 * collected for checking.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

#include "core/ClientLog.h"
#include "core/FloatToInt.h"
#include "entity/CNpcInfoManager.h"
#include "entity/EntityTemplateDb.h"
#include "fixtures/NpcFileWriter.h"
#include "fixtures/RegionFileWriter.h"
#include "support/TempDir.h"
#include "tables/CEntityScriptTable.h"
#include "world/RegionSystem.h"
#include "world/TerrainSystemClass.h"

namespace {

using testsupport::BuildPlacementFile;
using testsupport::PlacementFileRecord;

// One tile is 512 cells of 512 units, 262144 in all, which matches the cell size the fixture gives
// the terrain.
constexpr float kPlacementTestTile = 262144.0f;

PlacementFileRecord PlacedAt(uint32_t type, int32_t localId, float x, float z) {
    PlacementFileRecord r;
    r.leadType = 0x7FFF0000;  // the unused leading words must not be taken for the placed entity
    r.leadId = 99;
    r.type = type;
    r.localId = localId;
    r.position[0] = x;
    r.position[1] = 12.5f;
    r.position[2] = z;
    r.trailing[0] = 0x11111111;
    return r;
}

struct PlacementFiles : ::testing::Test {
    PlacementFiles() {
        terrain.SetCellSize(512.0f);
        auto npc = std::make_unique<NpcScript>();
        npc->m_Text2 = "Smith";
        npc->m_Text180 = "Sells blades";
        npc->m_FunctionCode = 0x101;
        npc->m_Byte237 = 0;
        // The script's fields are filled in before this line because the move hands ownership to
        // the table and leaves npc empty.
        scripts.RegisterScript(0x50001, std::move(npc));
        auto statue = std::make_unique<StatueScript>();
        statue->m_Text2 = "Guardian";
        statue->m_Word108 = 7;
        scripts.RegisterScript(0x470001, std::move(statue));
        EntityTemplateDb::SetScriptTable(&scripts);
        // The sink gets a view that does not own its text, so each line is copied into a string.
        // It also captures the fixture, which is why the destructor removes it.
        SetClientLogSink([this](std::string_view line) { logged.emplace_back(line); });
        ResetClientLogOnceForTesting();
    }
    ~PlacementFiles() override {
        EntityTemplateDb::SetScriptTable(nullptr);
        SetClientLogSink(nullptr);
    }
    std::vector<PlacementFileEntry> Read(const std::string& bytes, int tx = 0, int tz = 0) {
        std::vector<PlacementFileEntry> out;
        // Each call writes to the same name, t.npc, so a test that reads several times replaces
        // the file and reuses its path.
        EXPECT_TRUE(ReadPlacementFile(dir.Write("t.npc", bytes), tx, tz, &out));
        return out;
    }

    testsupport::TempDir dir;
    TerrainSystemClass terrain;
    CEntityScriptTable scripts{""};
    std::vector<std::string> logged;
};

TEST_F(PlacementFiles, HeaderVersionDecidesTheRecordSize) {
    std::vector<PlacementFileRecord> two = {PlacedAt(0x50001, 1, 10, 20), PlacedAt(0x50001, 2, 30, 40)};
    struct Case {
        bool header;
        float version;
        const char* tag;
    } cases[] = {{true, 1.0f, "ZERAVENTITY"},
                 {true, 0.9f, "ZERAVENTITY"},
                 {true, 2.5f, "ZERAVENTITY"},
                 // No header: the first word (a small leading word) is no tag, records start at 0.
                 {false, 0.0f, ""}};
    for (const Case& c : cases) {
        std::vector<PlacementFileRecord> records = two;
        // PlacedAt gives a huge leading word; 3 makes the headerless file start with one small
        // enough to pass for a tag length, and it must still be read as a record.
        if (!c.header) records[0].leadType = 3;
        std::string bytes = BuildPlacementFile(records, c.header, c.version, c.tag);
        // A header takes 19 bytes, and records are 68 bytes from version 1.0 on and 52 below it.
        // Two records thus give 155 bytes for 1.0 and 2.5, 123 for 0.9, and 104 without a header.
        EXPECT_EQ(bytes.size(), (c.header ? 19u : 0u) + 2 * (c.version >= 1.0f ? 68u : 52u));
        std::vector<PlacementFileEntry> got = Read(bytes);
        ASSERT_EQ(got.size(), 2u) << c.version;
        EXPECT_EQ(got[1].m_ID.m_Type, 0x50001u);
        EXPECT_FLOAT_EQ(got[1].m_Position.x, 30.0f);
        EXPECT_FLOAT_EQ(got[1].m_Position.y, 12.5f);
        EXPECT_FLOAT_EQ(got[1].m_Position.z, 40.0f);
    }
}

TEST_F(PlacementFiles, HeaderlessFirstWordOfTagSizeOrMoreIsReadAsRecords) {
    // A record's leading type word is usually far above 1024, and a wrong tag is no header either.
    for (int32_t lead : {0x50001, 1024, -5, 11}) {
        std::vector<PlacementFileRecord> records = {PlacedAt(0x50001, 1, 10, 20), PlacedAt(0x50001, 2, 5, 6)};
        records[0].leadType = lead;
        std::vector<PlacementFileEntry> got = Read(BuildPlacementFile(records, false, 0.0f));
        ASSERT_EQ(got.size(), 2u) << lead;
        EXPECT_EQ(got[0].m_ID.m_Type, 0x50001u);
        EXPECT_FLOAT_EQ(got[0].m_Position.x, 10.0f);
    }
    // The last letter differs, so the file's 19 + 68 = 87 bytes are cut into 52-byte records from
    // the start: one fits and the 35 bytes left over are too few for a second.
    std::vector<PlacementFileEntry> wrongTag =
        Read(BuildPlacementFile({PlacedAt(0x50001, 1, 10, 20)}, true, 1.0f, "ZERAVENTITZ"));
    EXPECT_EQ(wrongTag.size(), 1u)
        << "a wrong tag is no header: one 52-byte record from offset 0, then a cut one";
}

TEST_F(PlacementFiles, TruncatedRecordKeepsTheRecordsBeforeIt) {
    std::string bytes = BuildPlacementFile(
        {PlacedAt(0x50001, 1, 1, 1), PlacedAt(0x50001, 2, 2, 2), PlacedAt(0x50001, 3, 3, 3)});
    // The cuts leave 67, 38 and 1 byte of the last 68-byte record. However much of it remains, it
    // is dropped and the two before it are kept.
    for (size_t cut : {size_t{1}, size_t{30}, size_t{67}}) {
        std::vector<PlacementFileEntry> got = Read(bytes.substr(0, bytes.size() - cut));
        ASSERT_EQ(got.size(), 2u) << cut;
        EXPECT_FLOAT_EQ(got[1].m_Position.x, 2.0f);
    }
    // Three damaged reads but one line, because all three used the same path.
    EXPECT_EQ(std::count_if(
                  logged.begin(), logged.end(),
                  [](const std::string& l) { return l.find("ends inside a record") != std::string::npos; }),
              1)
        << "one log line per file";
    // A file that is absent or has no bytes makes the read fail, whereas a cut record still counts
    // as a successful read.
    std::vector<PlacementFileEntry> none;
    EXPECT_FALSE(ReadPlacementFile(dir.Join("missing.npc"), 0, 0, &none));
    EXPECT_FALSE(ReadPlacementFile(dir.Write("empty.npc", ""), 0, 0, &none));
}

TEST_F(PlacementFiles, WorldPositionAndSerialFromTileAndPage) {
    std::vector<PlacementFileEntry> got = Read(BuildPlacementFile({PlacedAt(0x50001, 4, 100, 50)}), 2, 3);
    ASSERT_EQ(got.size(), 1u);
    // Tile 2 starts at 2 * 262144 = 524288, and the record's own 100 is added to that.
    EXPECT_FLOAT_EQ(got[0].m_Position.x, 524388.0f);
    EXPECT_FLOAT_EQ(got[0].m_Position.z, 3 * kPlacementTestTile + 50);
    // 512 cells of 512 units per page: tile (2, 3) is page (2, 3).
    EXPECT_EQ(got[0].m_ID.m_ID, 4u + (3 * 100 + 2) * 65536u);
    // Page (3, 1) with local id 7.
    EXPECT_EQ(MakePlacementSerial(7, 3 * kPlacementTestTile + 10, kPlacementTestTile + 10), 6750215u);
    // Far and non-finite positions: pages past every map, beyond the right (or left) edge.
    const uint32_t farPage = kCellLimit / 512;
    EXPECT_EQ(MakePlacementSerial(7, 1e30f, 0), 7u + farPage * 65536u);
    EXPECT_EQ(MakePlacementSerial(7, 0, std::numeric_limits<float>::infinity()), 7u + farPage * 100 * 65536u);
    // NaN ends up at the left limit, like a far negative x. The subtraction wraps around in
    // unsigned arithmetic, which is well defined, so the expected value is exact.
    EXPECT_EQ(MakePlacementSerial(7, std::numeric_limits<float>::quiet_NaN(), 0), 7u - farPage * 65536u);
    EXPECT_EQ(MakePlacementSerial(7, -3e12f, 0), 7u - farPage * 65536u);
}

TEST_F(PlacementFiles, NpcManagerKeepsNpcsWithScriptOrDefaultName) {
    dir.Write("world/1-0/1-0.npc",
              BuildPlacementFile(
                  {PlacedAt(0x50001, 1, 10, 10), PlacedAt(0x40001, 2, 5, 5), PlacedAt(0x50002, 3, 20, 20)}));
    // Written without a header, so the manager has to accept both layouts in the same folder tree.
    dir.Write("world/4-0/4-0.npc", BuildPlacementFile({PlacedAt(0x50001, 9, 1, 1)}, false, 0.0f));
    CNpcInfoManager npcs;
    EXPECT_EQ(CNpcInfoManager::GetInstance(), &npcs);
    // With false nothing is read and the manager does not count as loaded, so the call with true
    // afterwards still does the work.
    npcs.LoadAll(false, dir.Path());
    EXPECT_FALSE(npcs.IsLoaded());
    npcs.LoadAll(true, dir.Path());
    EXPECT_TRUE(npcs.IsLoaded());
    std::vector<NpcMarkerInfo> tile = npcs.GetNpcInfo(1, 0);
    ASSERT_EQ(tile.size(), 2u) << "the monster record is skipped";
    EXPECT_EQ(tile[0].m_Name, "Smith");
    EXPECT_EQ(tile[0].m_Description, "Sells blades");
    EXPECT_EQ(tile[0].m_FunctionCode, 0x101);
    // The script's m_Byte237 of 0 hides this NPC from the maps; the one without a script is shown
    // by default.
    EXPECT_EQ(tile[0].m_bShownOnMaps, 0);
    EXPECT_FLOAT_EQ(tile[0].m_Position.x, kPlacementTestTile + 10);
    EXPECT_EQ(tile[1].m_Key.m_Type, 0x50002u);
    EXPECT_EQ(tile[1].m_Description, "");
    EXPECT_EQ(tile[1].m_bShownOnMaps, 1) << "no script: shown, default name";
    EXPECT_EQ(npcs.GetNpcInfo(4, 0).size(), 1u);
    EXPECT_TRUE(npcs.GetNpcInfo(2, 2).empty());
    EXPECT_TRUE(npcs.GetNpcInfo(9, 0).empty());

    // Loaded once: a later file changes nothing; an existing tile stays.
    dir.Write("world/2-2/2-2.npc", BuildPlacementFile({PlacedAt(0x50001, 1, 10, 10)}));
    npcs.LoadAll(true, dir.Path());
    EXPECT_TRUE(npcs.GetNpcInfo(2, 2).empty());
    // Tile (1, 0) already has its two NPCs. Loading another file for it neither replaces them,
    // which would leave one, nor adds to them, which would make three.
    npcs.LoadTile(dir.Join("world/2-2/2-2.npc"), 1, 0);
    EXPECT_EQ(npcs.GetNpcInfo(1, 0).size(), 2u);
}

TEST_F(PlacementFiles, StatuesAreListedByGuildWarArea) {
    // Tile 4-0: area code 180 + x cell / 64 (181..186 over x cells 64..447).
    dir.Write("regions/4-0.rdf",
              testsupport::BuildRdf([](int x, int) { return static_cast<uint16_t>(180 + x / 64); }));
    // Has to exist while the statues load, because the area of each is looked up from its position
    // then. It can be destroyed before the queries, which read the finished lists.
    CreateRegionSystem("", dir.Join("regions").c_str());
    auto at = [](int cell) { return cell * 512.0f + 100.0f; };
    dir.Write("world/4-0/4-0.statue",
              BuildPlacementFile({PlacedAt(0x470001, 1, at(64), 10),      // 181: area 1
                                  PlacedAt(0x470002, 2, at(3 * 64), 10),  // 183: area 2
                                  PlacedAt(0x470001, 3, at(5 * 64), 10),  // 185: area 3
                                  PlacedAt(0x470001, 4, at(10), 10),      // 180: outside, dropped
                                  PlacedAt(0x50001, 5, at(64), 10)}));    // not a statue
    CStatueInfoManager statues;
    statues.LoadAll(true, dir.Path());
    DestroyRegionSystem();
    std::vector<CMiniMapMarker> one = statues.GetStatueInfo(1), two = statues.GetStatueInfo(2),
                                three = statues.GetStatueInfo(3);
    ASSERT_EQ(one.size(), 1u);
    ASSERT_EQ(two.size(), 1u);
    ASSERT_EQ(three.size(), 1u);
    EXPECT_EQ(one[0].m_Kind, 1);
    EXPECT_EQ(one[0].m_Name, "Guardian");
    // The icon value is the script's m_Word108. A statue without a script is still listed, with
    // kind and icon value 0.
    EXPECT_EQ(one[0].m_IconValue, 7);
    EXPECT_FLOAT_EQ(one[0].m_Position.x, 4 * kPlacementTestTile + at(64));
    EXPECT_EQ(two[0].m_Kind, 0) << "no script";
    EXPECT_EQ(two[0].m_IconValue, 0);
    // The statue at code 180 was dropped, not filed under area 0.
    EXPECT_TRUE(statues.GetStatueInfo(0).empty());
}

}  // namespace
