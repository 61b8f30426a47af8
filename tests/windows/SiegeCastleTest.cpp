// The siege castle model: building keys, the data files as written field by field, castles following
// their messages, placement and visibility, the status snapshot and the add-on building rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/ClientLog.h"
#include "entity/SiegeBuildings.h"
#include "fixtures/SiegeFileWriter.h"
#include "net/CPacketWriter.h"
#include "net/messages/ProtocolCatalogue.h"
#include "support/SiegeTestWorld.h"
#include "support/TempDir.h"
#include "windows/siege/SiegeCastleClient.h"
#include "windows/siege/SiegeCastleMessages.h"
#include "windows/siege/SiegeDataFiles.h"

using namespace testsupport::siege;

namespace {

// The site of castle 5. Expected world positions are this point plus the layout's local offset,
// since the site is not turned.
const D3DXVECTOR3 kSite(10000, 0, 20000);

// Compares whole lines, so a line that differs only in its status or position does not count as
// found.
bool Has(const std::vector<std::string>& log, const std::string& line) {
    return std::find(log.begin(), log.end(), line) != log.end();
}

// Upper-case hex without leading zeros, the form the event log uses. The tower of slot 1 reads
// "320200:C2000501".
std::string Key(uint32_t type, uint32_t id) {
    char text[40];
    std::snprintf(text, sizeof text, "%X:%X", type, id);
    return text;
}

// Keys the model gives castle 5's buildings.
const std::string kCenterKey = Key(kCenter, 0xC0C80005);
// The low byte of the id is the building's number and the byte above it the castle: 0xC0100501 is
// door 1 of castle 5. Centre and binder ids carry the castle in the low byte instead, as in
// 0xC0C80005.
const std::string kDoor1Key = Key(kDoor1, 0xC0100501);
const std::string kSlot1Key = Key(kSlot1, 0xC0650501);
const std::string kSlot2Key = Key(kSlot2, 0xC0660502);
const std::string kTowerKey = Key(kTower, 0xC2000501);
const std::string kBinderKey = Key(kBinder, 0xC0050005);

// A castle manager with one site, castle 5, and one layout, type 1. Its helper works on flat
// ground at height 100, and what the manager reports is written as text lines to the shared log,
// which the tests compare.
class SiegeModel : public ::testing::Test {
protected:
    void SetUp() override {
        ClearSiegeBuildingTreeTable();
        // The entries of a tree are the statuses a building type accepts: 1 to 3 for the centre, 4
        // to 7 for door 1, 1 and 2 for the tower. The tests use a status outside these sets to get
        // a refusal.
        auto tree = [this](uint32_t type, std::vector<uint32_t> statuses) {
            auto t = std::make_unique<CSiegeBuildingTree>(type);
            for (uint32_t s : statuses) t->AddEntry({s, 0, "model", "fx" + std::to_string(s), "", ""});
            trees.AddTree(type, std::move(t));
        };
        tree(kCenter, {1, 2, 3});
        tree(kDoor1, {4, 5, 6, 7});
        tree(kTower, {1, 2});
        mgr = std::make_unique<CSiegeCastleMgr>(&scripts.Table());
        mgr->SetCalculateHelper(std::make_unique<FlatSiegeCalculator>(true, 100.0f));
        mgr->SetEventProcessor(std::make_unique<RecordingSiegeEvents>(&log));
        mgr->AddLayout(1, SmallKeepLayout());
        // Comes after the event processor is set, since adding the binder already reports its
        // appearance and the first castle test reads that line.
        ASSERT_TRUE(mgr->AddCastleBinder(kBinder, kSite, D3DXVECTOR3(0, 0, 0)));
    }
    // The tree table is global, and the add-on test fills it with rows that would otherwise reach
    // later tests.
    void TearDown() override { ClearSiegeBuildingTreeTable(); }

    // Opens castle 5 and brings it into view, then drops the lines this produced, so a test sees
    // only the effects of its own steps. The manager keeps the castle; the pointer must not be
    // used after the castle is removed.
    CSiegeCastle* OpenInView() {
        CSiegeCastle* castle = mgr->CreateCastle(5, 1);
        mgr->UpdateVisibility(kSite);
        log.clear();
        return castle;
    }

    SiegeScripts scripts;
    CSiegeBuildingTreeMgr trees;
    std::vector<std::string> log;
    // Declared last and so destroyed first, while the script table, the trees and the log it works
    // with are still alive.
    std::unique_ptr<CSiegeCastleMgr> mgr;
};

TEST(SiegeKeys, BuildingTypesAndIndicesComeFromTheScriptAndTheIdWord) {
    SiegeScripts scripts;
    struct Case {
        uint32_t type;
        bool siege, binder, attackers, center, door, slot, addon, structure;
    } cases[] = {
        {kBinder, true, true, false, false, false, false, false, false},
        {kAttackBinder, true, true, true, false, false, false, false, false},
        {kCenter, true, false, false, true, false, false, false, true},
        {kDoor2, true, false, false, false, true, false, false, true},
        {kSlot1, true, false, false, false, false, true, false, false},
        {kTower, true, false, false, false, false, false, true, true},
        {0x320777, false, false, false, false, false, false, false, false},  // no script
        {0x040005, false, false, false, false, false, false, false, false},  // another kind
    };
    // Each key is put to all eight questions, so a building that answers to a second role by
    // mistake is caught too. Only the centre, the doors and the add-ons count as structure;
    // binders and slots do not.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const HalixID2 key(c.type, 0x1203);
        EXPECT_EQ(IsSiegeBuilding(key), c.siege);
        EXPECT_EQ(IsCastleBinderBuilding(key), c.binder);
        EXPECT_EQ(IsAttackersCastleBinder(key), c.attackers);
        EXPECT_EQ(IsCastleCenterBuilding(key), c.center);
        EXPECT_EQ(IsCastleDoorBuilding(key), c.door);
        EXPECT_EQ(IsSubBuildingBinder(key), c.slot);
        EXPECT_EQ(IsAddonBuilding(key), c.addon);
        EXPECT_EQ(IsCastleStructureBuilding(key), c.structure);
    }
    // This type does have a script, unlike 0x320777 above, so it is the building type 0 that makes
    // the answer no.
    scripts.Add(0x320300, 0);
    EXPECT_FALSE(IsSiegeBuilding(HalixID2(0x320300, 1))) << "building type 0";

    // 99 is a value that neither index can take from these keys, so an untouched output can be
    // told from a written one. The id 0xC0101203 splits into castle 0x12 and door 3.
    uint32_t castle = 99, door = 99;
    EXPECT_TRUE(GetCastleDoorIndices(HalixID2(kDoor1, 0xC0101203), &castle, &door));
    EXPECT_EQ(castle, 0x12u);
    EXPECT_EQ(door, 3u);
    castle = door = 99;
    // A key of the wrong role is refused even though its id holds usable numbers, and so is a type
    // without a script.
    EXPECT_FALSE(GetAddonBuildingIndices(HalixID2(kDoor1, 0x1203), &castle, &door));
    EXPECT_FALSE(GetCastleDoorIndices(HalixID2(0x320777, 0x1203), &castle, &door));
    EXPECT_EQ(castle, 99u) << "outputs untouched";
    EXPECT_EQ(GetCastleCenterIndex(HalixID2(kCenter, 0xC0C80007)), 7u);
    // A key that is not a binder gives 0, which AddCastleBinder does not accept as a castle index,
    // so 0 can stand for none.
    EXPECT_EQ(GetCastleBinderIndex(HalixID2(kCenter, 0xC0C80007)), 0u);
}

TEST_F(SiegeModel, ACastleIsCreatedOnceFromItsSiteWithCentreDoorsAndSlots) {
    EXPECT_TRUE(Has(log, "appear " + kBinderKey + " 0 at 10000.0,0.0,20000.0 yaw 0.00"));
    log.clear();
    CSiegeCastle* castle = mgr->CreateCastle(5, 1);
    ASSERT_NE(castle, nullptr);
    EXPECT_EQ(mgr->CreateCastle(5, 1), nullptr) << "already open";
    EXPECT_EQ(mgr->CreateCastle(6, 1), nullptr) << "no site";
    // Opening a castle takes its binder out of the scene at once, but its own buildings wait for
    // UpdateVisibility.
    EXPECT_EQ(log, (std::vector<std::string>{"disappear " + kBinderKey, "center created 5"}))
        << "nothing appears before the castle comes into view";

    SiegeBuildingRecord center;
    ASSERT_TRUE(castle->GetMainCenterInfo(&center));
    EXPECT_EQ(Key(center.key.m_Type, center.key.m_ID), kCenterKey);
    EXPECT_EQ(center.status, 1u);
    // The flat ground gives 100 and the centre's offset adds 10. Slot 1 further down gets 105 in
    // the same way, while door 1 stands at 100.
    EXPECT_FLOAT_EQ(center.position.y, 110.0f) << "ground plus the height offset";
    EXPECT_EQ(castle->GetDoorNumbers(), (std::vector<uint32_t>{1, 2}));
    SiegeBuildingRecord door;
    ASSERT_TRUE(castle->GetDoorInfo(1, &door));
    EXPECT_EQ(Key(door.key.m_Type, door.key.m_ID), kDoor1Key);
    EXPECT_EQ(door.status, 4u);
    // The layout puts door 1 at 1000 along z from the centre of the site: 20000 + 1000.
    EXPECT_FLOAT_EQ(door.position.z, 21000.0f);
    SiegePlacement slot;
    ASSERT_TRUE(castle->GetBinderPlacement(1, &slot));
    EXPECT_FLOAT_EQ(slot.position.x, 9000.0f);
    EXPECT_FLOAT_EQ(slot.position.y, 105.0f);

    EXPECT_FALSE(mgr->AddCastleBinder(0x320105, kSite, kSite)) << "second binder of castle 5";
    // The script is added first so that the refusal comes from the castle index and not from an
    // unknown type. The index is the low byte of the type: 0x320100 gives 0 and 0x320164 gives
    // 100, both outside the accepted range.
    scripts.Add(0x320100, 1);
    EXPECT_FALSE(mgr->AddCastleBinder(0x320100, kSite, kSite)) << "castle index 0";
    scripts.Add(0x320164, 1);
    EXPECT_FALSE(mgr->AddCastleBinder(0x320164, kSite, kSite)) << "castle index 100";
}

TEST_F(SiegeModel, ACastleOfATypeWithoutLayoutHasNoBuildingsAndRefusesEveryOperation) {
    // A type without a layout does not stop the castle from being created; it is simply empty, and
    // each operation on its parts has to fail without a building to work on.
    CSiegeCastle* castle = mgr->CreateCastle(5, 2);
    ASSERT_NE(castle, nullptr);
    SiegeBuildingRecord rec;
    EXPECT_FALSE(castle->GetMainCenterInfo(&rec));
    EXPECT_TRUE(castle->GetDoorNumbers().empty());
    EXPECT_TRUE(castle->GetBinderNumbers().empty());
    EXPECT_FALSE(castle->AddSubBuilding(1, kTower));
    EXPECT_FALSE(castle->SetMainCenterStatus(2));
    EXPECT_FALSE(castle->SetDoorStatus(1, 5));
}

TEST_F(SiegeModel, CastlesComeIntoViewBelow80000UnitsAndShowTheirStoredStatusesAgain) {
    CSiegeCastle* castle = mgr->CreateCastle(5, 1);
    log.clear();
    // The limit itself is outside: 80000 units away nothing appears, and 79999.9 is enough.
    mgr->UpdateVisibility(D3DXVECTOR3(kSite.x + 80000.0f, 0, kSite.z));
    EXPECT_TRUE(log.empty()) << "exactly 80000 is out of view";
    mgr->UpdateVisibility(D3DXVECTOR3(kSite.x + 79999.9f, 0, kSite.z));
    ASSERT_TRUE(castle->IsInView());
    EXPECT_EQ(log.front(), "appear " + kCenterKey + " 1 at 10000.0,110.0,20000.0 yaw 0.00");
    EXPECT_EQ(log[1], "enter 5");
    EXPECT_TRUE(Has(log, "appear " + kDoor1Key + " 4 at 10000.0,100.0,21000.0 yaw 0.50"));
    EXPECT_TRUE(Has(log, "appear " + kSlot1Key + " 0 at 9000.0,105.0,20000.0 yaw 0.25"));

    // A comparison with a value that is not a number is false, so "nearer than the limit" cannot
    // hold and the castle is hidden like one too far away.
    mgr->UpdateVisibility(D3DXVECTOR3(kSite.x, std::nanf(""), kSite.z));
    EXPECT_FALSE(castle->IsInView()) << "a position that is not a number is out of view";
    EXPECT_TRUE(Has(log, "disappear " + kCenterKey));
    // A status set out of view succeeds and is stored without a building on show; the next
    // appearance of the door then carries 6 instead of 4.
    EXPECT_TRUE(castle->SetDoorStatus(1, 6));
    log.clear();
    mgr->UpdateVisibility(kSite);
    EXPECT_TRUE(Has(log, "appear " + kDoor1Key + " 6 at 10000.0,100.0,21000.0 yaw 0.50"));

    // The search for the nearest castle has its own limit, far beyond the view distance. The two
    // probes lie 11 units apart on either side of it.
    EXPECT_EQ(mgr->FindNearestCastle(D3DXVECTOR3(kSite.x + 2667519.0f, 0, kSite.z)), castle);
    EXPECT_EQ(mgr->FindNearestCastle(D3DXVECTOR3(kSite.x + 2667530.0f, 0, kSite.z)), nullptr);
    std::vector<D3DXVECTOR3> points;
    ASSERT_TRUE(castle->GetPathPoints(1, &points));
    EXPECT_FLOAT_EQ(points[0].z, 22000.0f);
    EXPECT_FLOAT_EQ(points[0].y, 100.0f) << "no height offset on path points";
    EXPECT_FALSE(castle->GetPathPoints(2, &points));
}

TEST_F(SiegeModel, AnAddOnBuildingReplacesItsSlotAndASlotReturnsAtInstance0) {
    CSiegeCastle* castle = OpenInView();
    ASSERT_TRUE(castle->AddSubBuilding(1, kTower));
    EXPECT_EQ(log, (std::vector<std::string>{"disappear " + kSlot1Key,
                                             "appear " + kTowerKey + " 1 at 9000.0,105.0,20000.0 yaw 0.25",
                                             "addon 1 added 320200"}));
    EXPECT_FALSE(castle->AddSubBuilding(1, kTower)) << "slot taken";
    log.clear();
    // A refused status is stored all the same. That is why the next accepted change is reported as
    // 5->2 and not as 1->2.
    EXPECT_FALSE(castle->SetSubBuildingStatus(1, 5)) << "not in the tower's tree";
    EXPECT_TRUE(log.empty());
    SiegeBuildingRecord rec;
    castle->GetSubBuildingInfo(1, &rec);
    EXPECT_EQ(rec.status, 5u) << "the status stays stored";
    EXPECT_TRUE(castle->SetSubBuildingStatus(1, 2));
    EXPECT_EQ(log, (std::vector<std::string>{"look " + kTowerKey + " 2", "addon 1 status 5->2"}));

    // Far out of view and back again makes the castle show its buildings anew, and the occupied
    // slot must stay hidden during that as well.
    mgr->UpdateVisibility(D3DXVECTOR3(1e6f, 0, 0));
    log.clear();
    mgr->UpdateVisibility(kSite);
    EXPECT_FALSE(Has(log, "appear " + kSlot1Key + " 0 at 9000.0,105.0,20000.0 yaw 0.25"))
        << "the building hides its slot";
    log.clear();
    // Removal works in the reverse order of adding: the tower goes first, then the slot marker
    // returns to the same placement.
    ASSERT_TRUE(castle->RemoveSubBuilding(1));
    EXPECT_EQ(log, (std::vector<std::string>{"disappear " + kTowerKey,
                                             "appear " + kSlot1Key + " 0 at 9000.0,105.0,20000.0 yaw 0.25",
                                             "addon 1 removed"}));
}

TEST_F(SiegeModel, MessagesOpenCastlesAndMoveTheirBuildings) {
    // The message functions are global, so they are cleared before the castle handlers are
    // registered and once more at the end of the test.
    ResetMessageFunctions();
    RegisterSiegeCastleMessages();
    // Hands a body straight to the catalogue's reader for that id, without a server or a
    // dispatcher. The result is the number of bytes left unread; 0 means the whole body was
    // consumed.
    auto deliver = [](uint16_t id, const std::string& body) {
        CPacketReader reader(static_cast<int>(body.size()), body.data());
        for (const ProtocolCatalogueEntry& entry : ProtocolCatalogue())
            if (entry.id == id && entry.read) entry.read(&reader);
        return reader.Remaining();
    };
    auto u32 = [](uint32_t v) { return std::string(reinterpret_cast<const char*>(&v), 4); };
    // The castle index follows 22 leading bytes, and the castle type comes after it as a single
    // byte, 27 bytes in all. Cut to 20 bytes, the body ends before the index begins.
    std::string open(22, '\0');
    open += u32(5) + std::string(1, '\1');
    EXPECT_EQ(deliver(0x1E05, open.substr(0, 20)), 0) << "a short body is taken off and ignored";
    EXPECT_EQ(mgr->FindCastle(5), nullptr);
    deliver(0x1E05, open);
    CSiegeCastle* castle = mgr->FindCastle(5);
    ASSERT_NE(castle, nullptr);
    mgr->UpdateVisibility(kSite);
    log.clear();

    // The lengths are given because these literals begin with a zero byte and would otherwise be
    // taken as empty. Status 7 is missing from the centre's tree, and castle 9 was never opened.
    deliver(0x1E08, u32(5) + std::string("\0\7", 2));
    deliver(0x1E08, u32(9) + std::string("\0\2", 2));
    EXPECT_TRUE(log.empty()) << "status 7 and unknown castles change nothing";
    deliver(0x1E08, u32(5) + std::string("\0\2", 2));
    EXPECT_TRUE(Has(log, "center status 1->2"));

    // Clears the log before each delivery, so every check below sees the effect of one message
    // only. The body is the type, the id and one status byte.
    auto building = [&](uint32_t type, uint32_t id, uint8_t status) {
        log.clear();
        deliver(0x1E0B, u32(type) + u32(id) + std::string(1, static_cast<char>(status)));
    };
    building(kDoor1, 0xC0100501, 1);
    EXPECT_TRUE(log.empty()) << "status 1 changes nothing for a door";
    building(kDoor1, 0xC0100501, 5);
    EXPECT_EQ(log, (std::vector<std::string>{"look " + kDoor1Key + " 5", "door 1 status 4->5"}));
    // Status 7 is in the door's tree, yet here it means removal. The door is gone before the
    // status is applied, so no "5->7" line follows.
    building(kDoor1, 0xC0100501, 7);
    EXPECT_EQ(log, (std::vector<std::string>{"door 1 removed", "disappear " + kDoor1Key}))
        << "removed first; the status set finds no door";
    building(kDoor1, 0xC010050B, 5);
    EXPECT_TRUE(log.empty()) << "door 11 does not exist";
    // The same message does three things for an add-on: it adds the tower to an empty slot,
    // changes the status of one that stands there, and removes it with status 7.
    building(kTower, 0xC2000501, 1);
    EXPECT_TRUE(Has(log, "addon 1 added 320200"));
    building(kTower, 0xC2000501, 2);
    EXPECT_TRUE(Has(log, "addon 1 status 1->2"));
    building(kTower, 0xC2000501, 7);
    EXPECT_TRUE(Has(log, "addon 1 removed"));
    building(kCenter, 0xC0C80005, 3);
    EXPECT_TRUE(Has(log, "center status 2->3"));

    log.clear();
    // Closing uses the same 22 leading bytes before the castle index. The buildings leave the
    // scene and the binder takes their place again, so the castle could be opened anew.
    deliver(0x1E07, std::string(22, '\0') + u32(5));
    EXPECT_EQ(mgr->FindCastle(5), nullptr);
    EXPECT_TRUE(Has(log, "disappear " + Key(kDoor2, 0xC0110502)));
    EXPECT_TRUE(Has(log, "appear " + kBinderKey + " 0 at 10000.0,0.0,20000.0 yaw 0.00"))
        << "the binder again";
    EXPECT_TRUE(Has(log, "disappear " + kCenterKey));
    ResetMessageFunctions();
}

TEST_F(SiegeModel, TheStatusSnapshotRoundTripsAndItsDumpIsReadable) {
    testsupport::TempDir dir;
    const std::string path = dir.Path() + "/status.sbcsi";
    ASSERT_TRUE(mgr->DumpCastles(path.c_str()));
    // With no castle open the snapshot is just its four-byte count. The readable dump is written
    // next to it by the same call.
    EXPECT_EQ(testsupport::ReadWholeFile(path), std::string(4, '\0'));
    EXPECT_EQ(testsupport::ReadWholeFile(path + ".siege_dbg_txt"), "Active Castle Size = 0\n");

    CSiegeCastle* castle = OpenInView();
    castle->SetMainCenterStatus(2);
    castle->SetDoorStatus(1, 5);
    castle->AddSubBuilding(2, kTower);
    castle->SetSubBuildingStatus(2, 2);
    ASSERT_TRUE(mgr->DumpCastles(path.c_str()));
    // The file is the count followed by one fixed-size record per castle. Door 2 was never touched
    // and is written with its initial status 4.
    const std::string expected =
        std::string("\1\0\0\0", 4) +
        StatusRecord(5, 1, 2, {{1, 1, kDoor1, 5}, {1, 2, kDoor2, 4}}, {{1, 2, kTower, 2}});
    EXPECT_EQ(testsupport::ReadWholeFile(path), expected);
    const std::string text = testsupport::ReadWholeFile(path + ".siege_dbg_txt");
    EXPECT_NE(text.find(" Global Castle Index = 5    Castle Type = 1 \n"), std::string::npos);
    // 3277312 is the tower's type 0x320200 in decimal.
    EXPECT_NE(text.find("bActivity = 1, Sub BD Index = 2 , Sub BD Type = 3277312, Sub BD Status = 2\n"),
              std::string::npos);

    mgr->RemoveAllCastles();
    // Twice the same castle, then a record cut short.
    const std::string twice =
        std::string("\3\0\0\0", 4) + expected.substr(4) + expected.substr(4) + expected.substr(4, 100);
    // The count claims three records, but only two are whole. The second finds castle 5 already
    // open and must leave it as the first did, and the cut one is ignored, so the record read back
    // equals the one written.
    mgr->ApplyStatusSnapshot(reinterpret_cast<const uint8_t*>(twice.data()), twice.size());
    castle = mgr->FindCastle(5);
    ASSERT_NE(castle, nullptr);
    SiegeCastleStatusRecord back;
    castle->GetStatusRecord(&back);
    uint8_t bytes[SiegeCastleStatusRecord::kSize];
    WriteSiegeStatusRecord(back, bytes);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), sizeof bytes), expected.substr(4));
}

TEST_F(SiegeModel, AStatusRecordForAnotherCastleOrAMissingSlotChangesNothing) {
    CSiegeCastle* castle = OpenInView();
    SiegeCastleStatusRecord record;
    castle->GetStatusRecord(&record);
    record.castleType = 2;
    record.centerStatus = 3;
    // The record names castle type 2 while the open castle has type 1, so the whole record is
    // refused, its centre status 3 included.
    castle->ApplyStatusRecord(record);
    EXPECT_TRUE(log.empty());
    record.castleType = 1;
    // The fields are the active mark, the slot number, the building type and the status. After
    // this second apply only the add-on list is checked; the record still carries centre status 3.
    record.addons[0] = {1, 7, kTower, 1};
    castle->ApplyStatusRecord(record);
    EXPECT_TRUE(castle->GetSubBuildingIndices().empty()) << "no binder slot 7";
}

TEST(SiegeFiles, LayoutsTreesAndTablesLoadAsWrittenAndStopAtTheLastWholeRecord) {
    SiegeScripts scripts;
    ClearSiegeBuildingTreeTable();
    ClearSiegeCastleTable();
    testsupport::TempDir dir;
    const std::string siege = dir.Path() + "/world/siegecastle";
    // Eight records under a count of 9. The repeats show which one wins: the last centre (x = 2)
    // but the first door 1 (z = 100). The type without a script and the kind 5 record are left
    // out, and the banner is kept as a plain object.
    dir.Write("world/siegecastle/keep.bei", BuildingFile({{kCenter, {1, 0, 0}},
                                                          {kDoor1, {0, 0, 100}},
                                                          {kDoor1, {0, 0, 999}},
                                                          {kCenter, {2, 0, 0}},
                                                          {kSlot2, {50, 0, 0}},
                                                          {0x320777, {7, 7, 7}},
                                                          {0x050001, {}},
                                                          {kBanner, {0, 0, 5}, {}, {3, 3, 3}}},
                                                         9));
    dir.Write("world/siegecastle/keep.prl", PointFile({{1, {{1, 2, 3}}}, {1, {{4, 5, 6}}}}));
    // Two trees for the same type: the later one replaces the earlier whole, so status 1 is gone.
    // Within a tree the first entry of a repeated status wins, which gives "b.gb" for status 2.
    dir.Write("world/siegecastle/SeigeSubBuildingInfomation.sbi",
              TreeFile({{kTower, {{1, "a.gb", "fx"}}}, {kTower, {{2, "b.gb", ""}, {2, "c.gb", ""}}}}));
    dir.Write("world/siegecastle/SiegeBuildingNpcPositionInfo.sni", NpcPositionFile({{3, 10}, {3, 20}}));
    // Only the first record is a binder; the slot record makes no castle site, and the two stray
    // bytes added after the file's end do not spoil the load.
    std::string binders = BuildingFile({{kBinder, {500, 0, 600}}, {kSlot1, {}}});
    dir.Write("world/siegecastle/globalsiegecastlebinderinfoamtion.bei", binders + "\x01\x02");
    // Both tower rows feed one node: the first gives the value 9 and the second the prerequisite
    // 0x80000. The row for castle type 7 ends the load, so the valid gate row behind it is never
    // taken.
    dir.Write("data/SiegeBuildingTree.bin", BinRecord(1, kTower, 0, 9) + BinRecord(1, kTower, 0x80000, 0) +
                                                BinRecord(7, kGate, 0, 0) + BinRecord(1, kGate, 0, 0));
    dir.Write("data/SiegeCastle.bin",
              BinRecord(0, 5, 1, 2) + BinRecord(1, 6, 0, 0) + BinRecord(0, 900, 0, 0));

    std::vector<std::string> lines;
    // The sink refers to the local list, so it is taken off right after the load, before any
    // assertion can leave the test early.
    SetClientLogSink([&lines](std::string_view l) { lines.emplace_back(l); });
    {
        // The inner block ends the manager's life before the check that the tree manager's
        // instance has gone with it.
        CSiegeCastleMgr mgr(&scripts.Table());
        mgr.Load(siege.c_str(), (dir.Path() + "/data").c_str());
        SetClientLogSink(nullptr);

        const CSiegeCastleLayout* keep = mgr.FindLayout(1);
        ASSERT_NE(keep, nullptr);
        EXPECT_FLOAT_EQ(keep->GetCenterRecord().position.x, 2.0f) << "the last centre";
        SiegePlacement door;
        ASSERT_TRUE(keep->GetDoorRecord(1, &door));
        EXPECT_FLOAT_EQ(door.position.z, 100.0f) << "the first door 1";
        EXPECT_EQ(keep->GetBinderNumbers(), (std::vector<uint32_t>{2}));
        ASSERT_EQ(keep->GetObjectRecords().size(), 1u) << "kind 5 and unscripted kind 50 are dropped";
        EXPECT_FLOAT_EQ(keep->GetObjectRecords()[0].scale.z, 3.0f);
        std::vector<D3DXVECTOR3> path;
        ASSERT_TRUE(keep->GetPath(1, &path));
        EXPECT_EQ(path.size(), 2u) << "lists of one key are joined";
        // A layout whose files are absent can still be found; it just was not read.
        ASSERT_NE(mgr.FindLayout(4), nullptr);

        const CSiegeBuildingTree* tower = mgr.GetBuildingTree(kTower);
        ASSERT_NE(tower, nullptr);
        EXPECT_FALSE(tower->Contains(1)) << "the second tree replaces the first";
        std::string model;
        EXPECT_TRUE(GetSiegeBuildingModelName(kTower, 2, &model));
        EXPECT_EQ(model, "b.gb");
        ASSERT_NE(CSiegeBuildingTreeMgr::GetInstance()->FindNpcPosition(3), nullptr);
        EXPECT_EQ(CSiegeBuildingTreeMgr::GetInstance()->FindNpcPosition(3)->fields[0], 10);

        const SiegeCastleDef* def = mgr.FindCastleDef(5);
        ASSERT_NE(def, nullptr);
        EXPECT_FLOAT_EQ(def->position.z, 600.0f);

        const SiegeTreeNode* node = FindSiegeTreeNode(1, kTower);
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->value, 9u);
        EXPECT_EQ(node->prerequisites, (std::vector<uint32_t>{0x80000}));
        EXPECT_EQ(FindSiegeTreeNode(1, kGate), nullptr) << "the load stopped at castle type 7";
        ASSERT_NE(FindSiegeCastleTableRecord(5), nullptr);
        EXPECT_EQ(FindSiegeCastleTableRecord(5)->values[1], 2u);
        EXPECT_EQ(FindSiegeCastleTableRecord(6), nullptr);
    }
    EXPECT_EQ(CSiegeBuildingTreeMgr::GetInstance(), nullptr) << "the manager made and destroyed it";
    // Looks for a part of a line, unlike Has, because the log lines hold more text than is checked
    // here.
    const auto logged = [&lines](const std::string& part) {
        return std::any_of(lines.begin(), lines.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(logged("keep.bei claims 9 records")) << "count above the records held";
    EXPECT_TRUE(logged("castle type 7 refused"));
    EXPECT_TRUE(logged("1 castle sites, 1 of 4 layouts read")) << "only keep.bei was there";
    ClearSiegeBuildingTreeTable();
    ClearSiegeCastleTable();
}

TEST(SiegeFiles, NonFiniteRecordsAndTruncatedTreesAreDropped) {
    // One coordinate that is not a number is enough to drop the record; the door after it is still
    // read.
    Placement bad{kDoor1, {std::nanf(""), 0, 0}};
    const std::string file = BuildingFile({bad, {kDoor2, {1, 2, 3}}});
    auto records = ParseSiegePlacements(reinterpret_cast<const uint8_t*>(file.data()), file.size(), "t.bei");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].typeWord, kDoor2);
    const std::string trees = TreeFile({{1, {{1, "a", ""}, {2, "b", ""}}}});
    // One byte short: the cut falls in the second entry, so the tree survives with its first entry
    // only.
    auto parsed =
        ParseSiegeBuildingTrees(reinterpret_cast<const uint8_t*>(trees.data()), trees.size() - 1, "t.sbi");
    ASSERT_EQ(parsed.size(), 1u);
    EXPECT_EQ(parsed[0].second.size(), 1u) << "the whole entries of a cut tree";
}

TEST_F(SiegeModel, AddOnRulesOfferFarmsAfterGuardsAndLevelZeroBuildingsWhosePrerequisitesStand) {
    constexpr uint32_t kFarm0 = 0x320210, kFarm1 = 0x320211, kFarm3 = 0x320213, kBarracks = 0x320220,
                       kWall = 0x320221;
    scripts.Add(kFarm0, 15, 0x2000000, 0);
    scripts.Add(kFarm1, 15, 0x2000001, 1);
    scripts.Add(kFarm3, 15, 0x2000002, 3);
    scripts.Add(kBarracks, 15, 0x100000, 0);
    scripts.Add(kWall, 15, 0x400, 0);
    for (uint32_t t : {kFarm0, kFarm1, kBarracks}) AddSiegeBuildingTreeRecord(1, t, 0, 0);
    // Two rows for the wall give it two prerequisites. With one tower standing it is not offered;
    // with two towers it is.
    AddSiegeBuildingTreeRecord(1, kWall, 0x80000, 0);
    AddSiegeBuildingTreeRecord(1, kWall, 0x2000000, 0);

    CSiegeCastle* castle = mgr->CreateCastle(5, 1);
    std::vector<uint32_t> offered;
    mgr->GetBuildableAddOns(5, &offered);
    EXPECT_EQ(offered, (std::vector<uint32_t>{kBarracks})) << "no farm without a guard building";
    castle->AddSubBuilding(1, kTower);  // melee guard employment 0x80000
    offered.clear();
    // One tower is the guard building that opens up farms. The level 1 farm has a row in the tree
    // too but stays out of the offer, because only level 0 can be built new.
    mgr->GetBuildableAddOns(5, &offered);
    EXPECT_EQ(offered, (std::vector<uint32_t>{kFarm0, kBarracks}));
    castle->AddSubBuilding(2, kTower);
    offered.clear();
    mgr->GetBuildableAddOns(5, &offered);
    EXPECT_EQ(offered, (std::vector<uint32_t>{kFarm0, kBarracks, kWall}))
        << "two guard buildings meet the two prerequisites";
    offered.clear();
    mgr->GetBuildableAddOns(9, &offered);
    EXPECT_TRUE(offered.empty());

    // The three levels are added in the order 0, 2, 1, so the upgrade has to be found by its level
    // and not by its place in the table.
    for (const auto& [type, level] :
         {std::pair{0x320230u, 0}, std::pair{0x320232u, 2}, std::pair{0x320231u, 1}}) {
        const std::string record = BuildingScriptRecord(type, "farm", "BDT_ADDON_BUILDING", "DEF_FARM_1",
                                                        static_cast<uint8_t>(level));
        scripts.Table().AddSiegeBuildingRecord(reinterpret_cast<const uint8_t*>(record.data()),
                                               record.size());
    }
    // The next level of the same type is wanted: level 0 leads to 0x320231. 0 is the answer when
    // there is no next level or the type has no script.
    EXPECT_EQ(mgr->GetUpgradeBuilding(0x320230), 0x320231u);
    EXPECT_EQ(mgr->GetUpgradeBuilding(0x320232), 0u) << "no level 3 of that type";
    EXPECT_EQ(mgr->GetUpgradeBuilding(kFarm3), 0u) << "level 3";
    EXPECT_EQ(mgr->GetUpgradeBuilding(0x320999), 0u);
}

TEST(SiegeCalculator, LocalToWorldTurnsByTheSiteYawAndWorldToLocalTurnsBack) {
    ZeravClientSiegeCastleCalculateHelper calc;
    // A quarter turn about y. Local (1, 0, 0) becomes an offset of -1 along z, so the world point
    // is (100, 5, 199); the point is changed in place, and the second call starts from that result
    // and gets x = 1, z = 0 back.
    const D3DXVECTOR3 origin(100, 5, 200), rotation(0, 1.5707964f, 0);
    D3DXVECTOR3 p(1, 0, 0);
    ASSERT_TRUE(calc.LocalToWorld(origin, rotation, &p));
    EXPECT_NEAR(p.x, 100.0f, 1e-4f);
    EXPECT_NEAR(p.y, 5.0f, 1e-4f);
    EXPECT_NEAR(p.z, 199.0f, 1e-4f);
    ASSERT_TRUE(calc.WorldToLocal(origin, rotation, &p));
    EXPECT_NEAR(p.x, 1.0f, 1e-4f);
    EXPECT_NEAR(p.z, 0.0f, 1e-4f);
}

}  // namespace
