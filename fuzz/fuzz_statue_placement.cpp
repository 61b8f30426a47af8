// The guild-war statue file (world/4-0/4-0.statue) through the statue manager, as the world loads it: a
// terrain with its cell size (for the placement serials), a statue script, and the tile's region file
// whose area codes sort the statues into the three guild-war areas. The input is the whole file.
#include <filesystem>
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "entity/CNpcInfoManager.h"
#include "entity/EntityTemplateDb.h"
#include "fixtures/NpcFileWriter.h"
#include "fixtures/RegionFileWriter.h"
#include "tables/CEntityScriptTable.h"
#include "tables/EntityScript.h"
#include "world/RegionSystem.h"
#include "world/TerrainSystemClass.h"

namespace {

constexpr uint32_t kStatueType = 0x470001;
constexpr float kCell = 512.0f;

testsupport::PlacementFileRecord StatueAt(uint32_t type, int32_t localId, int cellX, int cellZ) {
    testsupport::PlacementFileRecord r;
    r.leadType = 0x7FFF0000;
    r.leadId = 99;
    r.type = type;
    r.localId = localId;
    r.position[0] = cellX * kCell + 100.0f;
    r.position[1] = 12.5f;
    r.position[2] = cellZ * kCell + 100.0f;
    r.rotation[1] = 1.5f;
    r.trailing[0] = 0x11111111;
    return r;
}

std::vector<std::string> Seeds() {
    // Areas 1, 2 and 3 (area codes 181, 183, 185 over x cells 64.., 192.., 320..), one outside every
    // area, one without a script and one that is no statue.
    const std::vector<testsupport::PlacementFileRecord> statues = {
        StatueAt(kStatueType, 1, 64, 10),      StatueAt(kStatueType, 2, 3 * 64, 10),
        StatueAt(kStatueType, 3, 5 * 64, 400), StatueAt(kStatueType, 4, 10, 10),
        StatueAt(0x470002, 5, 4 * 64, 20),     StatueAt(0x50001, 6, 64, 30),
    };
    return {
        testsupport::BuildPlacementFile(statues),
        testsupport::BuildPlacementFile(statues, true, 0.5f),
        testsupport::BuildPlacementFile({statues[0], statues[1]}, false, 0.0f),
    };
}

// The world folder with the tile's region file, written once.
const std::string& Folder() {
    static const std::string folder = [] {
        const std::string d = fuzzsupport::ScratchDir() + "/statue";
        std::filesystem::create_directories(d + "/world/4-0");
        std::filesystem::create_directories(d + "/regions");
        const std::string rdf =
            testsupport::BuildRdf([](int x, int) { return static_cast<uint16_t>(180 + x / 64); });
        fuzzsupport::WriteFile("statue/regions/4-0.rdf", rdf.data(), rdf.size());
        return d;
    }();
    return folder;
}

CEntityScriptTable& Scripts() {
    static CEntityScriptTable* scripts = [] {
        auto* table = new CEntityScriptTable("");
        auto statue = std::make_unique<StatueScript>();
        statue->m_Text2 = "Guardian";
        statue->m_Word108 = 7;
        table->RegisterScript(kStatueType, std::move(statue));
        return table;
    }();
    return *scripts;
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_statue_placement, Seeds) {
    const std::string& folder = Folder();
    fuzzsupport::WriteFile("statue/world/4-0/4-0.statue", data, size);
    // Set up and taken down around each input: the replay runs every target in one process.
    TerrainSystemClass terrain;
    terrain.SetCellSize(kCell);
    EntityTemplateDb::SetScriptTable(&Scripts());
    CreateRegionSystem("", (folder + "/regions").c_str());
    {
        CStatueInfoManager statues;
        statues.LoadAll(true, folder);
        for (int area = 0; area <= 3; ++area) statues.GetStatueInfo(area);
    }
    DestroyRegionSystem();
    EntityTemplateDb::SetScriptTable(nullptr);
    return 0;
}
