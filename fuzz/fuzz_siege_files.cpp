// The siege data files with hostile bytes: the first byte picks the reader (layout building records into
// a castle type's layout, the castle-binder file, point lists, building trees, NPC positions, the two
// 16-byte-record tables, the status snapshot); the rest is the file. The model then opens a castle of
// every site and shows it, so what was read is also used.
#include <memory>
#include <string>
#include <vector>

#include "FuzzTarget.h"
#include "fixtures/SiegeFileWriter.h"
#include "support/SiegeTestWorld.h"
#include "windows/siege/SiegeDataFiles.h"

using namespace testsupport::siege;

namespace {

// Feeds one of several siege file readers, then drives a castle manager so that the loaded data is
// used. The first byte's low three bits pick the reader and its top bit sets a flag of the
// calculator. Whatever was read, a known layout and binder are added, 99 castles are requested,
// and each castle found is queried and built on. The building and castle tables are shared between
// inputs, so they are cleared at the end.
std::vector<std::string> Seeds() {
    const std::string layout = BuildingFile({{kCenter, {1, 2, 3}, {0, 1, 0}, {1, 1, 1}, 10},
                                             {kDoor1, {0, 0, 100}},
                                             {kSlot1, {50, 0, 0}},
                                             {kBanner, {0, 0, 5}, {}, {3, 3, 3}}});
    const std::string snapshot = std::string("\2\0\0\0", 4) +
                                 StatusRecord(5, 1, 2, {{1, 1, kDoor1, 5}}, {{1, 1, kTower, 1}}) +
                                 StatusRecord(6, 1, 1, {}, {});
    return {
        std::string(1, '\0') + layout,
        std::string(1, '\1') + BuildingFile({{kBinder, {500, 0, 600}}, {kAttackBinder, {0, 0, 0}}}, 7),
        std::string(1, '\2') + PointFile({{1, {{1, 2, 3}, {4, 5, 6}}}, {2, {}}}),
        std::string(1, '\3') + TreeFile({{kTower, {{1, "a.gb", "fx"}, {2, "b.gb", ""}}}}),
        std::string(1, '\4') + NpcPositionFile({{3, 10}, {3, 20}}),
        std::string(1, '\5') + BinRecord(1, kTower, 0x80000, 9) + BinRecord(9, kGate, 0, 0),
        std::string(1, '\6') + BinRecord(0, 5, 1, 2) + BinRecord(0, 0xFFFFFFFF, 0, 0),
        std::string(1, '\7') + snapshot,
    };
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_siege_files, Seeds) {
    // Without a first byte there is no selector, and size - 1 below would wrap to a huge length.
    if (size < 1) return 0;
    static SiegeScripts* scripts = new SiegeScripts;
    std::vector<std::string> log;
    CSiegeBuildingTreeMgr trees;
    CSiegeCastleMgr mgr(&scripts->Table());
    // Bit 0x80 is independent of the reader choice: 0x03 and 0x83 both load trees, but with
    // opposite flags.
    mgr.SetCalculateHelper(std::make_unique<FlatSiegeCalculator>((data[0] & 0x80) != 0, 50.0f));
    mgr.SetEventProcessor(std::make_unique<RecordingSiegeEvents>(&log));
    const uint8_t* body = data + 1;
    const size_t n = size - 1;
    switch (data[0] & 7) {
        case 0: {
            auto layout = std::make_unique<CSiegeCastleLayout>();
            layout->AddPlacements(ParseSiegePlacements(body, n, "fuzz.bei"));
            mgr.AddLayout(1, std::move(layout));
            break;
        }
        case 1:
            mgr.AddCastleBinders(ParseSiegePlacements(body, n, "fuzz-binders.bei"));
            break;
        case 2: {
            // The parsed points join a ready-made layout, since this input brings no buildings of
            // its own.
            auto layout = SmallKeepLayout();
            layout->AddPointLists(ParseSiegePointLists(body, n, "fuzz.prl"));
            mgr.AddLayout(1, std::move(layout));
            break;
        }
        case 3:
            trees.AddTrees(body, n, "fuzz.sbi");
            break;
        case 4:
            trees.AddNpcPositions(body, n, "fuzz.sni");
            break;
        case 5:
            AddSiegeBuildingTreeRecords(body, n);
            break;
        case 6:
            AddSiegeCastleTableRecords(body, n);
            break;
        // Only 7 lands here; its snapshot has to wait until the layout and binder below are in
        // place.
        default:
            break;
    }
    // Runs for every selector, so castle type 1 is given a layout even when the input held no
    // usable one.
    mgr.AddLayout(1, SmallKeepLayout());
    mgr.AddCastleBinder(kBinder, D3DXVECTOR3(0, 0, 0), D3DXVECTOR3(0, 0.5f, 0));
    if ((data[0] & 7) == 7) mgr.ApplyStatusSnapshot(body, n);
    // Types cycle through 1 to 4: index 1 asks for type 2, index 4 for type 1. Only type 1
    // receives a layout in this function, so the others try types without one.
    for (uint32_t index = 1; index < 100; ++index) mgr.CreateCastle(index, 1 + index % 4);
    mgr.UpdateVisibility(D3DXVECTOR3(0, 0, 0));
    std::vector<uint32_t> offered;
    for (uint32_t index : mgr.GetCastleIndices()) {
        mgr.GetBuildableAddOns(index, &offered);
        // The index comes from the manager's own list, so the castle is expected to exist and is
        // used without a null test.
        CSiegeCastle* castle = mgr.FindCastle(index);
        std::vector<D3DXVECTOR3> points;
        castle->GetPathPoints(1, &points);
        // Tries a tower on every binder number without consulting the offered list, so unsuitable
        // places are attempted too.
        for (uint32_t slot : castle->GetBinderNumbers()) castle->AddSubBuilding(slot, kTower);
    }
    // Moves the viewpoint from the origin to a far-off place, so visibility is updated again after
    // the building work.
    mgr.UpdateVisibility(D3DXVECTOR3(1e9f, 0, 0));
    // Records added by selectors 5 and 6 must last while the castles are in use, but would leak
    // into the next input if they stayed.
    ClearSiegeBuildingTreeTable();
    ClearSiegeCastleTable();
    return 0;
}
