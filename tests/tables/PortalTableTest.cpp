/*
 * Tests CPortalTable, which reads named positions from a portal file and answers lookups by name,
 * id and distance, and also picks dungeon exits and home portals by race. The constructor makes
 * the table the shared instance, and static lookups such as GetPortalIdByName answer from it, so
 * the tests write the file, construct the table and load it before asking. Log lines are caught
 * through a sink, and random choices are steered through a replaceable source.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "fixtures/ItemTableWriter.h"
#include "fixtures/PortalFileWriter.h"
#include "support/TempDir.h"
#include "tables/CEntityScriptTable.h"
#include "tables/CPortalTable.h"

using testsupport::TableRecordBuilder;
using testsupport::TempDir;

namespace {

using PortalRow = fixtures::PortalFileRow;

// The count is 64 bits wide so that 0xFFFFFFFF can be passed without turning into the default of
// -1.
std::string PortalFile(const std::vector<PortalRow>& rows, int64_t count = -1) {
    return fixtures::PortalFileBytes(rows, count);
}

class PortalTableTest : public ::testing::Test {
protected:
    std::string Write(const std::string& bytes) { return dir.Write("world/region/portals.ptl", bytes); }
    std::string Path() const { return dir.Path() + "\\world\\region\\portals.ptl"; }

    TempDir dir;
};

}  // namespace

TEST_F(PortalTableTest, FileNamesIdsAndPositions) {
    Write(PortalFile({{"PORTAL_H01", 1, 2, 3},
                      {"PORTAL_H01", 9, 9, 9},
                      {"MY_OWN_PORTAL", 4, 5, 6},
                      {"RANDOM_PORTAL_FISHING_AREA", 10, 0, 0},
                      {"RANDOM_PORTAL_FISHING_AREA", 20, 0, 0},
                      {"RANDOM_PORTAL_ONE", 7, 7, 7},
                      {std::string(64, 'Z'), 0, 0, 0}}));
    CPortalTable table(nullptr);
    EXPECT_EQ(CPortalTable::GetInstance(), &table);
    std::vector<std::string> log;
    SetClientLogSink([&](std::string_view line) { log.emplace_back(line); });
    table.Load(Path().c_str());
    // The sink refers to the local log and must be removed before that goes out of scope.
    SetClientLogSink(nullptr);
    EXPECT_TRUE(table.IsLoaded());
    // Just the repeated PORTAL_H01 is reported; the second fishing area row is a further position
    // for that name, not a duplicate.
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("PORTAL_H01 given twice"), std::string::npos) << log[0];

    EXPECT_EQ(table.GetPortalPosition("PORTAL_H01").x, 1.0f) << "first record of a name wins";
    EXPECT_EQ(CPortalTable::GetPortalIdByName("PORTAL_H01"), 1);
    EXPECT_EQ(CPortalTable::GetPortalNameById(88), "RANDOM_PORTAL_FISHING_AREA");
    EXPECT_EQ(CPortalTable::GetPortalIdByName("MY_OWN_PORTAL"), 0) << "not in the built-in list";
    EXPECT_EQ(CPortalTable::GetPortalIdByName("PORTAL_H02"), 0) << "built-in but not in the file";
    EXPECT_EQ(CPortalTable::GetPortalNameById(21), "DoNotRegistedUniqueValue");
    EXPECT_EQ(table.m_Portals.count(std::string(64, 'Z')), 1u) << "a name without its zero is cut at 64";

    uint32_t draws = 0;
    uint32_t next = 1;
    // Reads next by reference, so the test sets the coming draw. The draw is taken modulo the
    // number of positions: with two of them, 1 picks the second, x 20, and 4 picks the first, x
    // 10.
    table.SetRandomSourceForTesting([&] {
        ++draws;
        return next;
    });
    EXPECT_EQ(table.GetPortalPosition("RANDOM_PORTAL_FISHING_AREA").x, 20.0f);
    next = 4;
    EXPECT_EQ(table.GetPortalPositionById(88).x, 10.0f);
    draws = 0;
    EXPECT_EQ(table.GetPortalPosition("RANDOM_PORTAL_ONE").x, 7.0f);
    EXPECT_EQ(draws, 0u) << "one position: no random draw";
    EXPECT_EQ(table.GetPortalPosition("NOWHERE").x, 0.0f);
    EXPECT_EQ(table.GetPortalPositionById(21).y, 0.0f);

    // Reading the file again would add its two fishing positions once more and make four.
    table.Load(Path().c_str());
    EXPECT_EQ(table.m_RandomPortals.at("RANDOM_PORTAL_FISHING_AREA").size(), 2u)
        << "a second load does nothing";
}

TEST_F(PortalTableTest, NearestPortalTiesAndRange) {
    // Seen from the origin the first three portals are all 10 away, and PORTAL_H01 wins although
    // PORTAL_H02 comes first in the file.
    Write(PortalFile({{"PORTAL_H02", 10, 0, 0},
                      {"PORTAL_H01", -10, 0, 0},
                      {"RANDOM_PORTAL_FISHING_AREA", 0, 10, 0},
                      {"PORTAL_E01", 0, 0, 30}}));
    CPortalTable table(nullptr);
    table.Load(Path().c_str());
    EXPECT_EQ(table.FindNearestPortalName({0, 0, 0}), "PORTAL_H01")
        << "ties: fixed first, earlier name first";
    EXPECT_EQ(table.FindNearestPortalName({0, 9, 0}), "RANDOM_PORTAL_FISHING_AREA");
    EXPECT_EQ(table.GetNearestPortalId({0, 0, 29}), 11);
    // The closest portal, at x 10, is 7864320 away and already out of range; from 7864300 it is
    // 7864290 away and is found.
    EXPECT_EQ(table.FindNearestPortalName({7864330.0f, 0, 0}), "");
    EXPECT_EQ(table.GetNearestPortalId({7864330.0f, 0, 0}), 0);
    EXPECT_EQ(table.FindNearestPortalName({7864300.0f, 0, 0}), "PORTAL_H02");
}

TEST_F(PortalTableTest, HostileCountsReadOnlyTheWholeRecords) {
    std::vector<std::string> log;
    SetClientLogSink([&](std::string_view line) { log.emplace_back(line); });
    std::string bytes = PortalFile({{"PORTAL_H01", 1, 0, 0}, {"PORTAL_H02", 2, 0, 0}}, 0xFFFFFFFF);
    // Ten bytes off the end leave one whole record under a count of 0xFFFFFFFF, so the reader has
    // to go by the bytes present rather than the count.
    Write(bytes.substr(0, bytes.size() - 10));
    CPortalTable table(nullptr);
    table.Load(Path().c_str());
    SetClientLogSink(nullptr);
    EXPECT_EQ(table.m_Portals.size(), 1u);
    EXPECT_EQ(CPortalTable::GetPortalIdByName("PORTAL_H01"), 1);
    EXPECT_FALSE(log.empty());

    TempDir empty;
    CPortalTable none(nullptr);
    none.Load((empty.Path() + "\\portals.ptl").c_str());
    // A file that cannot be opened still ends as loaded, with no portals.
    EXPECT_TRUE(none.IsLoaded());
    EXPECT_TRUE(none.m_Portals.empty());
}

TEST_F(PortalTableTest, ListsFromPortalScripts) {
    TempDir data;
    // The three bytes from 154 on put a portal in list A, B and C in turn. The 0x1D0000 in the
    // stored id is gone from m_Id: 0x1D00BF becomes 191.
    auto portal = [](uint32_t id, const char* name, uint8_t a, uint8_t b, uint8_t c) {
        TableRecordBuilder r(160);
        r.U32(0, 0x1D0000 | id).Text(104, 50, name).U8(154, a).U8(155, b).U8(156, c);
        return r;
    };
    using testsupport::items::WriteRecords;
    for (const char* f :
         {"Monster.bin", "MagicBox.bin", "CraftResource.bin", "SiegeNpcGuard.bin", "NPC.bin", "Statue.bin"})
        data.Write(f, "");
    WriteRecords(
        data.Path(), "Portal.bin", 160,
        {portal(191, "Tutorial", 0, 1, 0), portal(1, "Human town", 1, 1, 0), portal(6, "Elf town", 1, 1, 1)});
    CEntityScriptTable scripts(data.Path().c_str());
    ASSERT_TRUE(scripts.LoadWorldScripts(data.Path().c_str()));

    CPortalTable table(&scripts);
    table.Load(nullptr);
    ASSERT_EQ(table.m_ListB.size(), 3u);
    EXPECT_EQ(table.m_ListB[0].m_Id, 191);
    EXPECT_EQ(table.m_ListB[1].m_Id, 1);
    EXPECT_EQ(table.m_ListB[2].m_Id, 6);
    EXPECT_EQ(table.m_ListB[2].m_Name, "Elf town");
    ASSERT_EQ(table.m_ListA.size(), 2u);
    EXPECT_TRUE(table.IsInListC(6));
    EXPECT_FALSE(table.IsInListC(1));

    CPortalTable noScripts(nullptr);
    noScripts.m_ListA.push_back({5, "kept"});
    noScripts.BuildPortalLists();
    EXPECT_EQ(noScripts.m_ListA.size(), 1u) << "without portal scripts the lists stay as they are";
}

TEST_F(PortalTableTest, RaceHomeDungeonAndLaconRules) {
    Write(PortalFile({{"PORTAL_H01", 0, 0, 0}, {"PORTAL_DK01", 0, 0, 0}, {"PORTAL_EXT_DUN01", 0, 0, 0}}));
    CPortalTable table(nullptr);
    table.Load(Path().c_str());
    // The race is read from the bits above the low byte, so 0x0105 counts as 0x100. The start
    // portal's name is then looked up in the loaded file, and a portal missing from it gives 0.
    EXPECT_EQ(CPortalTable::GetRaceStartPortalId(0x0105), 1);
    EXPECT_EQ(CPortalTable::GetRaceStartPortalId(0x8005), 37);
    EXPECT_EQ(CPortalTable::GetRaceStartPortalId(0x0205), 0) << "PORTAL_E01 is not in the file";
    EXPECT_EQ(CPortalTable::GetRaceStartPortalId(0x4005), 0);

    EXPECT_TRUE(IsHomePortalForRace(113, 0x30201));
    EXPECT_FALSE(IsHomePortalForRace(16, 0x30201));
    EXPECT_TRUE(IsHomePortalForRace(37, 0x38001));
    EXPECT_FALSE(IsHomePortalForRace(1, 0x34001));

    struct {
        const char* name;
        uint32_t race;
        // A saved portal id can override the race: with 22, race 0x200 leaves by PORTAL_EXT_DUN01
        // instead of PORTAL_EXT_DUN02, and 24 gives the name that stands for no portal.
        int32_t saved;
        const char* expected;
    } exits[] = {
        {"PORTAL_EXT_DUN02", 0x100, 0, "PORTAL_EXT_DUN01"},
        {"PORTAL_EXT_DUN02", 0x200, 0, "PORTAL_EXT_DUN02"},
        {"PORTAL_EXT_DUN02", 0x800, 0, "PORTAL_EXT_DUN02"},
        {"PORTAL_EXT_DUN02", 0x200, 22, "PORTAL_EXT_DUN01"},
        {"PORTAL_EXT_DUN02", 0x100, 24, "DoNotRegistedUniqueValue"},
        {"PORTAL_EXT_DUN_BGN_02", 0x1000, 22, "Portal_For_GT_BgnDunEXT_01"},
        {"PORTAL_EXT_DUN_BGN_02", 0x8000, 0, "PORTAL_EXT_DUN_BGN_04_DEKAN"},
        {"PORTAL_EXT_DUN_BGN_02", 0x4000, 0, "PORTAL_EXT_DUN_BGN_02"},
        {"PORTAL_H01", 0x100, 0, "PORTAL_H01"},
    };
    for (const auto& e : exits)
        EXPECT_EQ(CPortalTable::ResolveDungeonExitName(e.name, 0x30000 | e.race, e.saved), e.expected)
            << e.name << " " << std::hex << e.race;

    // A number from 0 up is taken modulo the four exits, so 5 gives the second. -1 draws at random
    // instead, where 7 gives index 3, the fourth exit, while -5 gives an empty name.
    EXPECT_EQ(table.GetLacon04ExitName(5), "PORTAL_EXT_LACON_04_02");
    EXPECT_EQ(table.GetLacon04ExitName(-5), "");
    EXPECT_EQ(table.GetLacon04ExitName(0), "PORTAL_EXT_LACON_04_01");
    table.SetRandomSourceForTesting([] { return 7u; });
    EXPECT_EQ(table.GetLacon04ExitName(-1), "PORTAL_EXT_LACON_04_04");
    EXPECT_TRUE(CPortalTable::IsLacon04Exit("PORTAL_EXT_LACON_04_09"));
    EXPECT_FALSE(CPortalTable::IsLacon04Exit("PORTAL_EXT_LACON_04"));
    EXPECT_TRUE(CPortalTable::IsDun02Exit("PORTAL_EXT_DUN_BGN_02"));
    EXPECT_FALSE(CPortalTable::IsDun02Exit("PORTAL_EXT_DUN02_X"));
    EXPECT_TRUE(CPortalTable::IsWarZonePortalId(161));
    EXPECT_TRUE(CPortalTable::IsWarZonePortalId(184));
    EXPECT_FALSE(CPortalTable::IsWarZonePortalId(185));
    // The answer for this portal follows feature switch 87, so the test compares with the switch
    // instead of a fixed value.
    EXPECT_EQ(CPortalTable::IsLacon03Portal("PORTAL_ENT_LACON_03"), CFeatureSwitch::Instance().IsEnabled(87));
    EXPECT_FALSE(CPortalTable::IsLacon03Portal("PORTAL_ENT_LACON_04"));
}
