/*
 * Builds a small terrain world on disk: shared textures, one world preference, then a folder of
 * files for each page. Every height comes from the hill formula in SampleGround.cpp, evaluated at
 * world positions, which is what makes neighbouring pages meet and placed objects stand on the
 * ground. For each page WriteSampleMap first collects the optional parts (objects, water, safe
 * ground) in the page's fields and writes the .map file from them afterwards. The constants of
 * SampleMap and the scripted start position decide which page receives which part.
 */
#include "support/SampleMap.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "fixtures/PrfWriter.h"
#include "fixtures/TerrainPageWriter.h"
#include "fixtures/TextureWriter.h"
#include "fixtures/WorldFileWriter.h"
#include "platform/win32/Paths.h"
#include "support/MapLoginScript.h"
#include "support/SampleModels.h"

namespace testsupport {
namespace {

// The pages cover 262144 up to, but not including, 327680 on both axes.
constexpr float kSampleLow = SampleMap::kPageSize * SampleMap::kFirstPage;
constexpr float kSampleHigh = SampleMap::kPageSize * (SampleMap::kFirstPage + SampleMap::kPagesPerSide);
static_assert(MapLoginScript::kDefaultPosition[0] >= kSampleLow &&
                  MapLoginScript::kDefaultPosition[0] < kSampleHigh &&
                  MapLoginScript::kDefaultPosition[2] >= kSampleLow &&
                  MapLoginScript::kDefaultPosition[2] < kSampleHigh,
              "the scripted character must stand on the sample's pages");
// Comparing squares avoids a square root in a constant expression. With the present pages this
// already follows from the assertion above; it matters once kFirstPage moves towards 0. The 9000
// is also the far fog distance set in SampleMapPreference.
static_assert(MapLoginScript::kDefaultPosition[0] * MapLoginScript::kDefaultPosition[0] +
                      MapLoginScript::kDefaultPosition[2] * MapLoginScript::kDefaultPosition[2] >
                  9000.0f * 9000.0f,
              "the character starts beyond the entity draw distance from the world's origin");

// Nearly white, so that the tint from each page's colour map, with red 70 or 100 and blue 60 or
// 90, stays visible.
constexpr uint32_t kSampleGrassArgb = 0xFFE8F0D8;

// Needs an existing folder. The file is closed even after a short write, because fclose stands
// first in the condition, and a failure while closing counts as a failed write too.
bool WriteSampleMapFile(const std::string& path, const std::string& bytes) {
    FILE* file = win32::OpenFile(path, "wb");
    if (!file) return false;
    const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && ok;
}

// Gentle hills over the whole square, continuous across page borders.
uint16_t SampleMapHeight(int pageX, int pageZ, int x, int z) {
    // Page and local index are joined into one grid index over the world, so column 512 of page 8
    // and column 0 of page 9 are the same point, 4608. The hills run from 15 to 65, which the
    // range of -50 to 400 holds with room to spare: 15 is stored as 9466 and 65 as 16748. A height
    // outside that range would not fit the 16 bits.
    const double metres = SampleHillHeight(pageX * 512 + x, pageZ * 512 + z);
    const double span = SampleMap::kMaxHeight - SampleMap::kMinHeight;
    return static_cast<uint16_t>(std::lround((metres - SampleMap::kMinHeight) / span * 65535.0));
}

}  // namespace

std::string SampleMapPreference(float cellSize) {
    PrfFields prf;
    // The one value that depends on the argument: 64 for the sample's own pages, 512 for the
    // fishing world.
    prf.terrainScale = cellSize;
    prf.terrainDetail = 24.0f;
    // These limits give the stored 16-bit heights their meaning. The page writers scale by the
    // same constants, so a change made only here would shift and stretch the land.
    prf.floats8to15[0] = SampleMap::kMinHeight;
    prf.floats8to15[1] = SampleMap::kMaxHeight;
    prf.fogNear = 3000.0f;
    prf.fogFar = 9000.0f;
    prf.secondNear = 3000.0f;
    prf.secondFar = 9000.0f;
    prf.sunDirection[0] = 0.4f;
    prf.sunDirection[1] = -0.8f;
    prf.sunDirection[2] = 0.4f;
    for (int i = 0; i < 3; ++i) {
        prf.sunColour[i] = 200;
        prf.ambientColour[i] = 110;
        prf.light1Colour[i] = 60;
        // The scene's material: full diffuse and ambient response, no emission or highlight.
        prf.material[i] = 255;
        prf.material[3 + i] = 255;
    }
    prf.material[12] = 16;
    prf.fogColour[0] = 150;
    prf.fogColour[1] = 170;
    prf.fogColour[2] = 200;
    prf.skyName = "sky01";
    SetDeviceDefaultSceneLighting(prf);
    return BuildPrf(prf, 2.0f);
}

namespace {

// The placed objects standing on page (px, pz), in the page's own coordinates.
std::vector<PlacementFields> SamplePagePlacements(int px, int pz) {
    std::vector<PlacementFields> records;
    // Serials start at 1 again for each page and advance only for what is kept, so they are unique
    // within a page but not across pages.
    uint32_t serial = 1;
    for (const SamplePlacedObject& o : {SamplePlacedObjects::kHouse, SamplePlacedObjects::kTree}) {
        const float x = MapLoginScript::kDefaultPosition[0] + o.offset[0];
        const float z = MapLoginScript::kDefaultPosition[2] + o.offset[1];
        const float originX = static_cast<float>(px) * SampleMap::kPageSize;
        const float originZ = static_cast<float>(pz) * SampleMap::kPageSize;
        // The lower edge belongs to the page and the upper edge to its neighbour, so an object
        // exactly on a border is written once, not twice or never.
        if (x < originX || x >= originX + SampleMap::kPageSize || z < originZ ||
            z >= originZ + SampleMap::kPageSize)
            continue;
        PlacementFields f;
        f.typeWord = o.typeWord;
        f.serial = serial++;
        f.position[0] = x - originX;
        // Only x and z are relative to the page; the height stays a world height, from the formula
        // the height map is made with.
        f.position[1] = SampleGroundHeight(x, z);
        f.position[2] = z - originZ;
        f.rotation[1] = o.heading;
        records.push_back(f);
    }
    const float lx = MapLoginScript::kDefaultPosition[0] + SampleLight::kOffset[0];
    const float lz = MapLoginScript::kDefaultPosition[2] + SampleLight::kOffset[1];
    const float originX = static_cast<float>(px) * SampleMap::kPageSize;
    const float originZ = static_cast<float>(pz) * SampleMap::kPageSize;
    if (lx >= originX && lx < originX + SampleMap::kPageSize && lz >= originZ &&
        lz < originZ + SampleMap::kPageSize) {
        PlacementFields f;
        f.typeWord = SampleLight::kTypeWord;
        f.serial = serial++;
        f.position[0] = lx - originX;
        // The light hangs kAboveGround over the hill below it, so it follows the land if its
        // offset is changed.
        f.position[1] = SampleGroundHeight(lx, lz) + SampleLight::kAboveGround;
        f.position[2] = lz - originZ;
        f.light[0] = SampleLight::kRange;
        for (int i = 0; i < 3; ++i) f.light[1 + i] = SampleLight::kColour[i];
        records.push_back(f);
    }
    return records;
}

}  // namespace

void WriteSampleMap(const std::string& folder) {
    win32::CreateDirectories(folder + "/world/pref");
    win32::CreateDirectories(folder + "/world/texture");
    WriteSampleMapFile(folder + "/world/texture/sample_water.emp", BuildWaterImage(4, 4, 40, 90, 200));
    WriteSampleMapFile(folder + "/world/texture/sample_water_alpha.emp",
                       BuildWaterImage(4, 4, 220, 220, 220));
    WriteSampleMapFile(
        folder + "/world/texture/sample_grass.gtx",
        fixtures::GtxFromDds(fixtures::DdsArgb(4, 4, std::vector<uint32_t>(16, kSampleGrassArgb))));
    WriteSampleMapFile(folder + "/world/pref/base.prf", SampleMapPreference());
    // One past the last page: 8 + 2 = 10, so the loops visit pages 8 and 9 on each axis, four in
    // all.
    const int last = SampleMap::kFirstPage + SampleMap::kPagesPerSide;
    for (int px = SampleMap::kFirstPage; px < last; ++px)
        for (int pz = SampleMap::kFirstPage; pz < last; ++pz) {
            const std::string name = std::to_string(px) + "-" + std::to_string(pz);
            const std::string pageFolder = folder + "/world/" + name;
            win32::CreateDirectories(pageFolder);
            WorldPageFields page;
            page.pageX = px;
            page.pageZ = pz;
            page.names[0] = "height.hmp";
            page.names[1] = "ground.lay";
            page.names[2] = "colour.cmp";
            const std::vector<PlacementFields> placed = SamplePagePlacements(px, pz);
            // A page with nothing on it gets neither the file nor its name in the .map file.
            if (!placed.empty()) {
                page.names[3] = "objects.eti";
                WriteSampleMapFile(pageFolder + "/objects.eti", BuildPlacementFile(placed, true));
            }
            if (px == SampleMap::kWaterPageX && pz == SampleMap::kWaterPageZ) {
                page.ints[0] = 1.0f;
                // The page file stores red, green, blue, alpha.
                const int shifts[4] = {16, 8, 0, 24};
                for (int i = 0; i < 4; ++i)
                    page.ints[1 + i] = static_cast<float>((SampleMap::kWaterArgb >> shifts[i]) & 0xFF);
                // The hills go down to 40 - 25 = 15, so at a level of 21 the lake is at most 6
                // units deep.
                page.waterLevel = SampleMap::kWaterLevel;
                page.waterTexture[0] = "sample_water.emp";
                page.waterTexture[1] = "sample_water_alpha.emp";
            }
            const float pageLeft = static_cast<float>(px) * SampleMap::kPageSize;
            const float pageTop = static_cast<float>(pz) * SampleMap::kPageSize;
            // Only the page that holds the square's middle gets an attribute file, so the whole
            // square has to lie inside that page, as it does on page (8, 8).
            if (SampleMap::kSafeGroundX >= pageLeft &&
                SampleMap::kSafeGroundX < pageLeft + SampleMap::kPageSize &&
                SampleMap::kSafeGroundZ >= pageTop &&
                SampleMap::kSafeGroundZ < pageTop + SampleMap::kPageSize) {
                page.names[4] = "ground.atr";
                const auto cell = [](float world, float origin) {
                    return static_cast<int>((world - origin) / SampleMap::kCellSize);
                };
                // The cast cuts off fractions and both ends count as inside. Measured from the
                // page's corner, x runs from 7452 to 7836, cells 116 to 122, and z from 6524 to
                // 6908, cells 101 to 107: a block of 7 by 7 cells.
                const int x0 = cell(SampleMap::kSafeGroundX - SampleMap::kSafeGroundHalf, pageLeft);
                const int x1 = cell(SampleMap::kSafeGroundX + SampleMap::kSafeGroundHalf, pageLeft);
                const int z0 = cell(SampleMap::kSafeGroundZ - SampleMap::kSafeGroundHalf, pageTop);
                const int z1 = cell(SampleMap::kSafeGroundZ + SampleMap::kSafeGroundHalf, pageTop);
                WriteSampleMapFile(
                    pageFolder + "/ground.atr", BuildTerrainAttrMap([=](int x, int z) {
                        // The value 2 sets bit 1, the safe-ground attribute; cells outside the
                        // block get no attribute at all.
                        return static_cast<uint8_t>(x >= x0 && x <= x1 && z >= z0 && z <= z1 ? 2 : 0);
                    }));
            }
            // Has to come after the blocks above, which fill in the names and water fields that
            // this file stores.
            WriteSampleMapFile(pageFolder + "/" + name + ".map", BuildWorldPageFile(page));
            WriteSampleMapFile(pageFolder + "/height.hmp", BuildHeaderHeightmap([px, pz](int x, int z) {
                                   return SampleMapHeight(px, pz, x, z);
                               }));
            // One grass layer over the whole page; the colour map tints it.
            TerrainLayerFields grass;
            grass.name = "grass";
            // The layer names the picture with .tga although it is written above as
            // sample_grass.gtx; the sample's model materials pair the two endings in the same way.
            grass.texture = "sample_grass.tga";
            WriteSampleMapFile(pageFolder + "/ground.lay", BuildLayerFile(1.0f, {grass}));
            // Each page its own shade of green, so the screen shows where pages meet.
            WriteSampleMapFile(
                pageFolder + "/colour.cmp",
                BuildColorMap(64, 64, static_cast<uint8_t>(70 + 30 * (px - SampleMap::kFirstPage)), 140,
                              static_cast<uint8_t>(60 + 30 * (pz - SampleMap::kFirstPage))));
        }
}

}  // namespace testsupport
