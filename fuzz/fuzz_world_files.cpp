// The world's small files through their own readers: the first byte picks a region attribute file
// (.rdf) or server region file (_s.nrd) read by the region system, the map preference file (.prf), a
// collision mesh, an NPC placement file, or a page file (world/1-2/1-2.map) read into the page
// description the terrain builds from; the rest is the file.
#include <cstdint>
#include <filesystem>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "entity/CNpcInfoManager.h"
#include "fixtures/CollisionFileWriter.h"
#include "fixtures/NpcFileWriter.h"
#include "fixtures/PrfWriter.h"
#include "fixtures/RegionFileWriter.h"
#include "fixtures/WorldFileWriter.h"
#include "world/CMapPreference.h"
#include "world/CRegionAttrMap.h"
#include "world/CollisionQuadTree.h"
#include "world/HalixWorldClass.h"
#include "world/TerrainSystemClass.h"
#include "world/RegionSystem.h"

namespace {

// The target takes the first byte modulo kKinds, which is 7 here, so byte 9 picks kPrf. kKinds
// must stay last, and inserting or reordering values changes which reader a saved input reaches.
enum Kind : uint8_t { kRdf, kNrd, kPrf, kCollision, kNpcPlacement, kPage, kObjects, kKinds };
// The side of one region tile: 512 cells of 512 units, the cell size used by the look-ups in
// ReadRegion.
constexpr float kTile = 262144.0f;

// Builds the form the target takes apart again. Each kind is below kKinds, so the modulo gives it
// back unchanged.
std::string Tagged(Kind kind, const std::string& bytes) {
    return std::string(1, static_cast<char>(kind)) + bytes;
}

std::vector<std::string> Seeds() {
    testsupport::PrfFields prf;
    prf.thirdColour[0] = 31;
    prf.fogNear = 0.25f;
    prf.fogFar = 0.75f;
    // Colours and a water value no int or byte holds.
    testsupport::PrfFields hostilePrf = prf;
    hostilePrf.ambientColour[0] = INT32_MAX;
    hostilePrf.fogColour[1] = INT32_MIN;
    testsupport::WorldPageFields page;
    page.pageX = 1;
    page.pageZ = 2;
    page.ints[0] = 1.0f;
    page.trailing[0] = 7.0f;
    testsupport::WorldPageFields hostilePage = page;
    hostilePage.trailing[0] = -1.7e38f;
    testsupport::PlacementFileRecord npc;
    npc.type = 0x50001;
    npc.localId = 1;
    npc.position[0] = 10;
    npc.position[2] = 20;
    // A page's placed objects: a light with its range and colour, and a tree.
    testsupport::PlacementFields lamp;
    lamp.typeWord = 0xD0001;
    lamp.serial = 1;
    lamp.position[0] = 100.0f;
    lamp.light[0] = 600;
    // The three colour values are the top of a byte's range, one below the range and the largest
    // int.
    lamp.light[1] = 255;
    lamp.light[2] = -1;
    lamp.light[3] = INT32_MAX;
    testsupport::PlacementFields tree;
    tree.typeWord = 0x70001;
    tree.serial = 2;
    // Two triangles sharing the diagonal from (-100, -100) to (100, 100) make one 200 by 200
    // square, with 10 as the third coordinate throughout.
    const std::vector<testsupport::CollisionFace> floor = {
        testsupport::CollisionFace{{{-100, -100, 10}, {100, -100, 10}, {100, 100, 10}}},
        testsupport::CollisionFace{{{-100, -100, 10}, {100, 100, 10}, {-100, 100, 10}}},
    };
    // In the .rdf seed the high byte changes every 8 cells of x and the low byte follows z: x 63,
    // z 64 gives 7 << 8 | 64, or 0x0740.
    return {
        Tagged(kRdf, testsupport::BuildRdf(
                         [](int x, int z) { return static_cast<uint16_t>((x / 8) << 8 | z % 256); })),
        Tagged(kNrd, testsupport::BuildNrd([](int x, int z) { return static_cast<uint16_t>(x * 3 + z); })),
        Tagged(kPrf, testsupport::BuildPrf(prf, 2.0f)),
        Tagged(kCollision, testsupport::BuildCollisionFile(floor)),
        Tagged(kNpcPlacement, testsupport::BuildPlacementFile({npc, npc})),
        Tagged(kPrf, testsupport::BuildPrf(hostilePrf, 2.0f)),
        Tagged(kPage, testsupport::BuildWorldPageFile(page)),
        Tagged(kPage, testsupport::BuildWorldPageFile(hostilePage)),
        Tagged(kObjects, testsupport::BuildPlacementFile({lamp, tree}, true)),
        Tagged(kObjects, testsupport::BuildPlacementFile({tree}, false)),
    };
}

// Builds the region system from a folder holding just the file under test, looks up a few cells,
// then destroys the system so that the next run starts from its own file.
void ReadRegion(const std::string& name, const std::string& bytes) {
    static const std::string folder = [] {
        std::string d = fuzzsupport::ScratchDir() + "/region";
        std::filesystem::create_directories(d);
        return d;
    }();
    // Both names are removed because the folder outlives a run: a file left by an earlier input
    // would otherwise be read along with this one. Removing a file that is absent is not an error.
    std::filesystem::remove(folder + "/4-0.rdf");
    std::filesystem::remove(folder + "/4-0_s.nrd");
    fuzzsupport::WriteFile("region/" + name, bytes.data(), bytes.size());
    if (!CreateRegionSystem("", folder.c_str())) return;
    if (CRegionAttrMap* map = GetRegionAttrMap()) {
        // The first and last cells of the tile, and two between them.
        for (auto [x, z] : {std::pair{0, 0}, {63, 64}, {200, 300}, {511, 511}}) {
            // The file name 4-0 puts the tile at 4 in x and 0 in z, hence the offset on x alone.
            // Adding 100 lands inside a cell, not on its edge: x 63 gives 1048576 + 32256 + 100 =
            // 1080932.
            const float wx = 4 * kTile + x * 512.0f + 100.0f, wz = z * 512.0f + 100.0f;
            map->GetRegionIdAt(wx, wz);
            uint16_t server = 0;
            map->GetServerCellAt(wx, wz, &server);
        }
    }
    DestroyRegionSystem();
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_world_files, Seeds) {
    if (size < 1) return 0;
    fuzzsupport::ScratchDir();
    const Kind kind = static_cast<Kind>(data[0] % kKinds);
    // A single-byte input leaves this empty, so the chosen reader gets an empty file.
    const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (kind) {
        case kRdf:
            ReadRegion("4-0.rdf", bytes);
            break;
        case kNrd:
            ReadRegion("4-0_s.nrd", bytes);
            break;
        case kPrf: {
            CMapPreference preference;
            preference.Load(fuzzsupport::WriteFile("map.prf", bytes.data(), bytes.size()));
            break;
        }
        case kCollision: {
            CollisionQuadTree mesh;
            // The mesh is placed at (1000, 50, 2000), and both rays drop from 500 to 0 only 10 and
            // 20 units away from that point in x and z. They are cast only when the mesh loaded.
            if (mesh.LoadFromMemory(data + 1, size - 1, D3DXVECTOR3(1000, 50, 2000), D3DXVECTOR3(0, 0, 0))) {
                D3DXVECTOR3 hit, normal;
                mesh.RayCast({1010, 500, 2020}, {1010, 0, 2020}, &hit, &normal);
                mesh.RayCastWalls({1010, 500, 2020}, {1010, 0, 2020}, &hit, &normal);
            }
            break;
        }
        case kPage: {
            // The nested folder is made before the write, and the call does nothing when it
            // already exists. The page numbers given to Load below must match this path.
            std::filesystem::create_directories(fuzzsupport::ScratchDir() + "/world/1-2");
            fuzzsupport::WriteFile("world/1-2/1-2.map", bytes.data(), bytes.size());
            WorldPageHeader header;
            header.SetDataFolder(fuzzsupport::ScratchDir());
            TerrainPageDesc desc;
            if (header.Load(1, 2)) header.FillDesc(desc);
            break;
        }
        case kObjects: {
            // The world's own reader of a page's placed objects, into one page slot.
            static HalixWorldClass* world = new HalixWorldClass(nullptr, nullptr);
            static WorldPageSlot slot;
            // The world and slot are static and shared by all runs, so the cells are emptied
            // first; otherwise records from earlier inputs would still be in them.
            for (WorldCell& cell : slot.m_Cells) cell.m_Records.clear();
            world->ReadPlacementFile(fuzzsupport::WriteFile("objects.eti", bytes.data(), bytes.size()), slot,
                                     0.0f, 0.0f, 0.0f, 64.0f);
            break;
        }
        // kNpcPlacement is the one kind without its own case, so it lands here. A new kind added
        // without a case would also be read as an NPC placement file.
        default: {
            std::vector<PlacementFileEntry> out;
            ReadPlacementFile(fuzzsupport::WriteFile("t.npc", bytes.data(), bytes.size()), 1, 2, &out);
            break;
        }
    }
    return 0;
}
