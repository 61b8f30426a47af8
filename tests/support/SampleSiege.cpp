/*
 * Writes a small castle site to disk: placement files, a table of models per building state,
 * building scripts and the block models themselves. WriteSampleSiege ties these together through
 * the SampleSiege type constants, so a type placed in one file is found under the same number in
 * the others. The block constants likewise supply both the model names in the state table and the
 * model files made at the end.
 */
#include "support/SampleSiege.h"

#include <cstdio>
#include <vector>

#include "fixtures/ItemTableWriter.h"
#include "fixtures/SiegeFileWriter.h"
#include "fixtures/TableWriter.h"
#include "platform/win32/Paths.h"
#include "support/MapLoginScript.h"
#include "support/SampleMap.h"
#include "support/SampleModels.h"

namespace testsupport {
namespace {

// Creates the parent folders first, looking only for forward slashes; a path without one is opened
// as it stands. Returns false if the open, the write or the close fails.
bool WriteSiegeFile(const std::string& path, const std::string& bytes) {
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos) win32::CreateDirectories(path.substr(0, slash));
    FILE* file = win32::OpenFile(path, "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // The close comes first in the condition so that the file is closed even after a short write.
    return std::fclose(file) == 0 && ok;
}

struct SiegeBlock {
    const char* model;
    uint32_t argb;
    float halfWidth, height;
};
constexpr SiegeBlock kKeep = {"b_siege_keep.gbf", SampleSiege::kKeepColour, 220.0f, 560.0f};
// The closed and open doors share one size, so only model and colour tell the states apart.
constexpr SiegeBlock kDoorClosed = {"b_siege_door.gbf", SampleSiege::kDoorClosedColour, 90.0f, 300.0f};
constexpr SiegeBlock kDoorOpen = {"b_siege_gate.gbf", SampleSiege::kDoorOpenColour, 90.0f, 300.0f};
constexpr SiegeBlock kTower = {"b_siege_tower.gbf", SampleSiege::kTowerColour, 90.0f, 460.0f};

}  // namespace

void WriteSampleSiege(const std::string& folder) {
    using namespace siege;
    const std::string siegeFolder = folder + "/world/siegecastle/";
    // Castle-local: the door stands before the keep's face towards the start (-z), the slot to its left.
    Placement center{SampleSiege::kCenter};
    // With the keep at the local origin and 220 to each side, the slot at x -420 leaves a 90
    // half-width tower 110 units clear of it.
    Placement door{SampleSiege::kDoor, {0.0f, 0.0f, -320.0f}};
    Placement slot{SampleSiege::kSlot, {-420.0f, 0.0f, -80.0f}};
    WriteSiegeFile(siegeFolder + "keep.bei", BuildingFile({center, door, slot}));
    WriteSiegeFile(siegeFolder + "keep.prl", PointFile({}));

    const float x = MapLoginScript::kDefaultPosition[0] + SampleSiege::kSiteOffset[0];
    const float z = MapLoginScript::kDefaultPosition[2] + SampleSiege::kSiteOffset[1];
    // Unlike the placements above, this one is in world coordinates: the site offset is added to
    // the start position, and the height is sampled at the resulting x and z to put the castle on
    // the ground.
    Placement binder{SampleSiege::kBinder, {x, SampleGroundHeight(x, z), z}};
    WriteSiegeFile(siegeFolder + "globalsiegecastlebinderinfoamtion.bei", BuildingFile({binder}));

    // Maps type to state to model. The door has two states, the keep and the tower one each; the
    // binder and the slot have no entry.
    WriteSiegeFile(siegeFolder + "SeigeSubBuildingInfomation.sbi",
                   TreeFile({{SampleSiege::kCenter, {{SampleSiege::kBuilt, kKeep.model, ""}}},
                             {SampleSiege::kDoor,
                              {{SampleSiege::kDoorClosed, kDoorClosed.model, ""},
                               {SampleSiege::kDoorOpen, kDoorOpen.model, ""}}},
                             {SampleSiege::kTower, {{SampleSiege::kBuilt, kTower.model, ""}}}}));
    WriteSiegeFile(siegeFolder + "SiegeBuildingNpcPositionInfo.sni", NpcPositionFile({}));

    std::vector<TableRecordBuilder> scripts;
    auto script = [&scripts](uint32_t type, const char* name, const char* buildingType) {
        // The row size must equal the 412 given to WriteRecords below.
        TableRecordBuilder r(412);
        r.Raw(0, BuildingScriptRecord(type, name, buildingType));
        scripts.push_back(r);
    };
    script(SampleSiege::kBinder, "Sample castle site", "BDT_CASTLE_BINDER");
    script(SampleSiege::kCenter, "Sample keep", "BDT_CASTLE_CENTER");
    script(SampleSiege::kDoor, "Sample keep door", "BDT_CASTLE_DOOR1");
    script(SampleSiege::kSlot, "Sample building slot", "BDT_SUBBD_BINDER");
    script(SampleSiege::kTower, "Sample tower", "BDT_ADDON_BUILDING");
    items::WriteRecords(folder + "/data/", "SiegeBuilding.bin", 412, scripts);

    for (const SiegeBlock& b : {kKeep, kDoorClosed, kDoorOpen, kTower})
        WriteSampleBlockObject(folder + "/model/buildingsiege", b.model, b.argb, b.halfWidth, b.height);
}

}  // namespace testsupport
