/*
 * Feeds hand-built equipment definition files to the loader and checks what it stores, what it
 * refuses and how the results are found again. A fixture value is written to bytes, the bytes go
 * through LoadIefBytes into an EquipSlotLists, and the tests read records and parts back out by
 * number. Broken input must fail as a whole and leave the lists empty, while a list with a wrong
 * number costs just that list. The last tests cover the key and slot tables and a manager that
 * loads a folder of such files in its constructor, so the files must be written first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "fixtures/IefWriter.h"
#include "item/CEquipManager.h"
#include "item/EquipDef.h"
#include "support/BugReportCapture.h"
#include "support/TempDir.h"

namespace {

using fixtures::IefFile;
using fixtures::IefList;
using fixtures::IefRecordWithMesh;

// The length is passed along with the pointer, so zero bytes inside the data count and a shortened
// string ends exactly where the test cut it.
bool LoadIefBytes(EquipSlotLists& lists, const std::string& bytes) {
    return lists.LoadFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), "test.ief");
}

IefFile TwoListIefFile() {
    IefFile file;
    IefList bare{0, {IefRecordWithMesh(100, 0, "c_km_body01.gmf", {"Material #01010"})}};
    IefList styles{4,
                   {IefRecordWithMesh(7, 1, "c_km_hair01.gmf"), IefRecordWithMesh(8, 1, "c_km_hair02.gmf")}};
    styles.records[1].parts[3].meshes.push_back({"c_km_boots.gmf", {"A", "B"}});
    file.lists = {bare, styles};
    return file;
}

// Silences stderr logging for the scope of a test that provokes errors. The destructor switches
// the output on whatever it was before, so nesting two of these would end the quiet at the inner
// one.
struct EquipQuietLog {
    EquipQuietLog() {
        SetClientLogToStderr(false);
        ResetClientLogOnceForTesting();
    }
    ~EquipQuietLog() { SetClientLogToStderr(true); }
};

}  // namespace

TEST(EquipDefTest, ReadsListsRecordsPartsMeshesAndMaterials) {
    EquipSlotLists lists;
    ASSERT_TRUE(LoadIefBytes(lists, fixtures::WriteIef(TwoListIefFile())));

    EXPECT_EQ(lists.GetRecordCount(0), 1);
    EXPECT_EQ(lists.GetRecordCount(4), 2);
    const EquipRecord* second = lists.GetRecord(4, 2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->m_Id, 8);
    EXPECT_EQ(second->GetPart(1)->m_Name, "lower");
    ASSERT_EQ(second->GetPart(1)->m_Meshes.size(), 1u);
    EXPECT_EQ(second->GetPart(1)->m_Meshes[0].m_MeshName, "c_km_hair02.gmf");
    EXPECT_TRUE(second->GetPart(0)->m_Meshes.empty());
    ASSERT_EQ(second->GetPart(3)->m_Meshes.size(), 1u);
    EXPECT_EQ(second->GetPart(3)->m_Meshes[0].m_Materials, (std::vector<std::string>{"A", "B"}));

    // Record numbers are 1-based; lists are 0-11; parts 0-3.
    EXPECT_EQ(lists.GetRecord(4, 0), nullptr);
    EXPECT_EQ(lists.GetRecord(4, 3), nullptr);
    EXPECT_EQ(lists.GetRecord(-1, 1), nullptr);
    EXPECT_EQ(lists.GetRecord(12, 1), nullptr);
    EXPECT_EQ(lists.GetRecord(1, 1), nullptr);
    EXPECT_EQ(second->GetPart(-1), nullptr);
    EXPECT_EQ(second->GetPart(4), nullptr);

    // A fresh record names its parts until the file overwrites them.
    EquipRecord fresh;
    EXPECT_EQ(fresh.GetPart(0)->m_Name, "Upper Body");
    EXPECT_EQ(fresh.GetPart(3)->m_Name, "Boots");
}

TEST(EquipDefTest, EveryTruncationOfAValidFileIsRejectedAndLeavesNoLists) {
    EquipQuietLog quiet;
    const std::string bytes = fixtures::WriteIef(TwoListIefFile());
    // Tries each proper prefix, from no bytes to one byte short. Some cuts fall after list 0 was
    // complete, so its count of 0 shows that a failure also discards what had been read already.
    for (size_t n = 0; n < bytes.size(); ++n) {
        EquipSlotLists lists;
        EXPECT_FALSE(LoadIefBytes(lists, bytes.substr(0, n))) << n;
        EXPECT_EQ(lists.GetRecordCount(0), 0) << n;
        EXPECT_EQ(lists.GetRecordCount(4), 0) << n;
    }
}

TEST(EquipDefTest, HostileCountsAndLengthsAreRejected) {
    EquipQuietLog quiet;
    // Each case is a file that a bounded reader must refuse without allocating what it claims.
    struct Case {
        const char* what;
        std::string bytes;
    };
    auto header = [](ByteWriter& w) { w.LengthString("h"); };
    std::vector<Case> cases;
    {
        ByteWriter w;
        // More bytes follow than the length claims, so the refusal comes from the 1023 limit and
        // not from running out of data.
        w.I32(1024).Zeros(1100);
        cases.push_back({"header longer than 1023", w.Str()});
    }
    {
        ByteWriter w;
        w.I32(-1);
        cases.push_back({"negative header length", w.Str()});
    }
    {
        ByteWriter w;
        header(w);
        w.I32(-3);
        cases.push_back({"negative list count", w.Str()});
    }
    {
        ByteWriter w;
        header(w);
        w.I32(1).I32(0).I32(0x7FFFFFFF);
        cases.push_back({"record count beyond the file", w.Str()});
    }
    {
        ByteWriter w;
        header(w);
        // The numbers are one list, list number 0, one record, record id 5, a part name and then
        // the mesh count. Zeros after it keep the file going, so the count itself has to be found
        // too large.
        w.I32(1).I32(0).I32(1).I32(5).LengthString("p").I32(0x10000000).Zeros(200);
        cases.push_back({"mesh count beyond the file", w.Str()});
    }
    {
        ByteWriter w;
        header(w);
        w.I32(1).I32(0).I32(1).I32(5).LengthString("p").I32(1).LengthString("m.gmf").I32(-1).Zeros(200);
        cases.push_back({"negative material count", w.Str()});
    }
    {
        ByteWriter w;
        header(w);
        w.I32(1).I32(0).I32(1).I32(5).LengthString("p").I32(1).I32(2000).Zeros(2100);
        cases.push_back({"mesh name longer than 1023", w.Str()});
    }
    for (const Case& c : cases) {
        EquipSlotLists lists;
        EXPECT_FALSE(LoadIefBytes(lists, c.bytes)) << c.what;
        EXPECT_EQ(lists.GetRecordCount(0), 0) << c.what;
    }
}

TEST(EquipDefTest, ListsNumberedOutsideTheRangeAreDroppedAndTheRestKept) {
    EquipQuietLog quiet;
    testsupport::BugReportCapture reports;
    IefFile file;
    // Lists 12 and -1 lie just outside 0-11. Their records still have to be read through, or the
    // reader would lose its place and miss list 3 behind them.
    file.lists.push_back(IefList{12, {IefRecordWithMesh(1, 0, "bad.gmf")}});
    file.lists.push_back(IefList{-1, {IefRecordWithMesh(2, 0, "bad.gmf")}});
    file.lists.push_back(IefList{3, {IefRecordWithMesh(3, 0, "good.gmf")}});
    // Thirteen lists: reported, and the surplus ones are read like the others.
    for (int i = 0; i < 10; ++i) file.lists.push_back(IefList{3, {}});
    EquipSlotLists lists;
    ASSERT_TRUE(LoadIefBytes(lists, fixtures::WriteIef(file)));
    // Ten empty lists with number 3 follow the filled one, so a repeated list number must not wipe
    // the records already held.
    EXPECT_EQ(lists.GetRecordCount(3), 1);
    EXPECT_EQ(lists.GetRecord(3, 1)->m_Id, 3);
    for (int list = 0; list < EquipSlotLists::kListCount; ++list) {
        if (list != 3) {
            EXPECT_EQ(lists.GetRecordCount(list), 0) << list;
        }
    }
    EXPECT_EQ(reports.Count("Wrong Container Size!"), 1u);
}

TEST(EquipDefTest, KeysSlotsAndLookLists) {
    testsupport::BugReportCapture reports;
    EXPECT_EQ(GetPlayerDefinitionKey(0), 0x170180);
    EXPECT_EQ(GetPlayerDefinitionKey(15), 0x178000);
    EXPECT_EQ(GetMountDefinitionKey(5), 0xFF00);
    EXPECT_EQ(GetMountDefinitionKey(6), 0x10);
    EXPECT_EQ(GetPetDefinitionKey(8), 8);
    EXPECT_EQ(GetPlayerDefinitionKey(16), -1);
    EXPECT_EQ(GetMountDefinitionKey(-1), -1);
    EXPECT_EQ(GetPetDefinitionKey(9), -1);
    EXPECT_EQ(reports.Count("Invalid Index!"), 3u);

    const std::vector<std::pair<int, int>> slots = {{1, 0}, {2, 1},  {3, 2},  {4, 3}, {7, 2},
                                                    {8, 3}, {14, 0}, {28, 0}, {5, 0}};
    for (auto [slot, part] : slots) EXPECT_EQ(CEquipManager::GetPartIndexOfSlot(slot), part) << slot;
    // Part 0 is also a proper answer, as for slots 1, 14 and 28, so the return value alone can't
    // tell a wrong slot; the report does.
    EXPECT_EQ(reports.Count("Wrong SlotIndex!"), 1u);

    const std::vector<std::pair<int, int>> groups = {{3, 1}, {4, 2}, {11, 6}, {17, 11}, {0, 0}, {5, 0}};
    for (auto [group, list] : groups) EXPECT_EQ(GetLookListOfGroup(group), list) << group;

    EquipDefinitionSet::ListMap map;
    EXPECT_TRUE(EquipDefinitionSet::Insert(map, 7, std::make_unique<EquipSlotLists>()));
    auto second = std::make_unique<EquipSlotLists>();
    EXPECT_FALSE(EquipDefinitionSet::Insert(map, 7, std::move(second)));
    EXPECT_EQ(map.size(), 1u);
}

TEST(EquipDefTest, ManagerLoadsTheFilesFromTheProgramFolderUnderTheirKeys) {
    EquipQuietLog quiet;
    testsupport::TempDir dir;
    const std::string bytes = fixtures::WriteIef(TwoListIefFile());
    // File names are found whatever their case on disk.
    dir.Write("model/player/ief/KM.IEF", bytes);
    dir.Write("model/player/ief/M_V_Tiger.ief", bytes);
    dir.Write("model/player/ief/p_duck.ief", bytes);
    dir.Write("model/player/ief/m_etc_brine_A.ief", bytes);
    dir.Write("model/player/ief/dd.ief", bytes);
    // The explicit length 4 keeps the zero bytes; without it the string would stop after one byte.
    // The loader then sees a header length of 1 with no header behind it.
    dir.Write("model/player/ief/kw.ief", std::string("\x01\x00\x00\x00", 4));
    CEquipManager manager(dir.Path());
    EXPECT_EQ(CEquipManager::GetInstance(), &manager);
    const EquipDefinitionSet& defs = manager.GetDefinitions();
    EXPECT_NE(defs.GetPlayerPart(0x170180, 2, 4, 1), nullptr);
    EXPECT_EQ(defs.m_Players.count(0x170100), 0u);  // malformed: no definitions
    EXPECT_EQ(defs.m_Players.size(), 1u);
    EXPECT_NE(defs.GetMountPart(0xFF00, 1, 0), nullptr);
    EXPECT_NE(defs.GetPetPart(8, 1, 4, 1), nullptr);
    EXPECT_NE(defs.GetEtcPart(3, 1, 0, 0), nullptr);
    EXPECT_NE(defs.GetDefaultPart(1, 0), nullptr);
    // List 4 of the test file holds two records, so record 2 is found above and record 3 is null.
    EXPECT_EQ(defs.GetPlayerPart(0x170180, 3, 4, 1), nullptr);
    EXPECT_EQ(manager.GetHairMeshName(0), "C_KM_HAIR01.GMF");
    // No file written here names this mesh, so the hair names come from the manager itself, in
    // capitals. Index 36 gives an empty string.
    EXPECT_EQ(manager.GetHairMeshName(47), "C_DW_HAIR03.GMF");
    EXPECT_EQ(manager.GetHairMeshName(36), "");
}
