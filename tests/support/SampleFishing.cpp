/*
 * Writes the data for fishing into a sample folder in two independent halves: the terrain page
 * with its water, and the region map with the items, bait table and window layouts. The constants
 * of SampleFishing tie the halves together, and the static assertions stop the build when the
 * island's middle leaves its tile, page or region cell. WriteSampleMap belongs before
 * WriteSampleFishingWorld: it writes the grass and water pictures the page names, and run later it
 * would put its own world preference back.
 */
#include "support/SampleFishing.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "fixtures/ItemTableWriter.h"
#include "fixtures/RegionFileWriter.h"
#include "fixtures/TerrainPageWriter.h"
#include "fixtures/WorldFileWriter.h"
#include "platform/win32/Paths.h"
#include "support/FishingLayouts.h"
#include "support/ListedPictures.h"
#include "support/SampleFiles.h"
#include "support/SampleMap.h"
#include "tables/ItemFileRecords.h"

namespace testsupport {
namespace {

using F = SampleFishing;

constexpr float kFishingTile = 262144.0f;
// With cells of 512 units a page measures 512 * 512 = 262144 units, exactly one region tile, so
// page (6, 0) and tile (6, 0) cover the same square, from x = 1572864 and z = 0.
constexpr float kFishingPageSize = F::kCellSize * 512.0f;
constexpr float kFishingPageLeft = F::kPageX * kFishingPageSize;
constexpr float kFishingPageTop = F::kPageZ * kFishingPageSize;
static_assert(F::kIslandX >= 6 * kFishingTile && F::kIslandX < 7 * kFishingTile && F::kIslandZ >= 0.0f &&
                  F::kIslandZ < kFishingTile,
              "the pond lies in the fishing zone's map tile");
static_assert(F::kIslandX >= kFishingPageLeft && F::kIslandX < kFishingPageLeft + kFishingPageSize &&
                  F::kIslandZ >= kFishingPageTop && F::kIslandZ < kFishingPageTop + kFishingPageSize,
              "the island stands on the pond's page");

void WriteFishingPage(const std::string& folder) {
    const std::string name = std::to_string(F::kPageX) + "-" + std::to_string(F::kPageZ);
    const std::string pageFolder = folder + "/world/" + name;
    win32::CreateDirectories(pageFolder);
    WorldPageFields page;
    page.pageX = F::kPageX;
    page.pageZ = F::kPageZ;
    page.names[0] = "height.hmp";
    page.names[1] = "ground.lay";
    page.names[2] = "colour.cmp";
    page.ints[0] = 1.0f;
    // The page file stores red, green, blue, alpha.
    const int shifts[4] = {16, 8, 0, 24};
    // Moves each colour byte to the low end before masking: 0xFF2060B0 gives 32, 96, 176 and 255
    // in ints[1] to ints[4].
    for (int i = 0; i < 4; ++i) page.ints[1 + i] = static_cast<float>((F::kPondArgb >> shifts[i]) & 0xFF);
    page.waterLevel = F::kWaterLevel;
    page.waterTexture[0] = "sample_water.emp";
    page.waterTexture[1] = "sample_water_alpha.emp";
    WriteSampleFile(pageFolder + "/" + name + ".map", BuildWorldPageFile(page));
    WriteSampleFile(
        pageFolder + "/height.hmp", BuildHeaderHeightmap([](int x, int z) {
            const float h = SampleFishingGround(kFishingPageLeft + static_cast<float>(x) * 64.0f,
                                                kFishingPageTop + static_cast<float>(z) * 64.0f);
            // Heights are stored as a fraction of the range that SampleMapPreference writes into
            // base.prf, so both must use the same two limits. The lake bed at 0 becomes 50 / 450 *
            // 65535, rounded to 7282; the island's top at 40 becomes 13107.
            const double span = SampleMap::kMaxHeight - SampleMap::kMinHeight;
            return static_cast<uint16_t>(std::lround((h - SampleMap::kMinHeight) / span * 65535.0));
        }));
    TerrainLayerFields grass;
    grass.name = "grass";
    grass.texture = "sample_grass.tga";
    WriteSampleFile(pageFolder + "/ground.lay", BuildLayerFile(1.0f, {grass}));
    WriteSampleFile(pageFolder + "/colour.cmp", BuildColorMap(64, 64, 150, 170, 90));
}

void WriteFishingRegion(const std::string& folder) {
    win32::CreateDirectories(folder + "/world/region");
    // The middle is 131328 units into the tile on both axes, and 131328 / 512 = 256.5 is cut to
    // cell 256. The half shows that it stands at the cell's centre, not on an edge.
    static_assert(static_cast<int>((F::kIslandX - 6 * kFishingTile) / 512.0f) == F::kIslandCell &&
                      static_cast<int>(F::kIslandZ / 512.0f) == F::kIslandCell,
                  "the island's middle lies in its region cell");
    // Cells 255 to 257 stay out of the zone, a square reaching 768 units from the middle along
    // each axis. In SampleFishingGround's profile that edge lies on the bank, past the flat top's
    // 700 units and before the waterline at 890, so a walker going straight out enters the zone on
    // dry ground.
    WriteSampleFile(folder + "/world/region/6-0.rdf", BuildRdf([](int x, int z) {
                        const bool island =
                            std::abs(x - F::kIslandCell) <= 1 && std::abs(z - F::kIslandCell) <= 1;
                        return static_cast<uint16_t>(island ? 0 : F::kFishingArea);
                    }));
}

void WriteFishingItems(const std::string& folder) {
    const std::string data = folder + "/data";
    const struct {
        uint32_t type;
        const char* model;
        const char* name;
        int32_t kind;
        int32_t stack;
        uint32_t argb;
    } rows[] = {{F::kRod, "sample_rod", "Fishing rod", F::kRodKind, 1, F::kRodColour},
                {F::kBait, "sample_bait", "Worm bait", 0, 10, F::kBaitColour},
                {F::kFish, "sample_fish", "Silver carp", F::kFishKind, 1, F::kFishColour},
                {F::kPrize, "sample_prize", "Golden leaf", F::kPrizeKind, 1, F::kPrizeColour}};
    std::vector<TableRecordBuilder> records;
    for (const auto& row : rows) {
        TableRecordBuilder r = items::ItemRecord(ItemFile::Etc, row.type, row.model, row.name);
        // The icon's file name is built from the model name both here and for the picture written
        // below; the two must stay equal for the record to find its icon.
        r.I32(108, row.kind).I32(128, row.stack).Text(164, 52, std::string(row.model) + ".gtx");
        records.push_back(r);
        WriteIconPicture(folder + "/bitmaps/item", std::string(row.model) + ".gtx", row.argb);
    }
    // The roulette's eight slot pictures.
    const char* slots[] = {"enchant_o_leaf.gtx", "w_ddg_a.gtx",   "skill_stone_32.gtx",
                           "leathertunic.gtx",   "jclawa.gtx",    "etc_lesser_hp.gtx",
                           "quick_item.gtx",     "w_sld_le_i.gtx"};
    // Each slot gets its own colour, from 0xFF4090C0 for the first to 0xFFE89050 for the last, so
    // the pictures can be told apart. Red rises to 0xE8 and blue falls to 0x50, both still within
    // one byte.
    for (int i = 0; i < 8; ++i)
        WriteIconPicture(
            folder + "/bitmaps/item", slots[i],
            0xFF000000u | static_cast<uint32_t>(0x40 + 0x18 * i) << 16 | 0x9000u | (0xC0u - 0x10u * i));
    const ItemFileInfo& etc = GetItemFileInfo(ItemFile::Etc);
    // The Etc table is shared with WriteSampleItemTables, so the records are merged into it;
    // writing the table afresh would lose the other items.
    AppendSampleItemRecords(data, etc.name, etc.recordSize, records);
    WriteFishingBaits(data, {static_cast<int32_t>(F::kBait), F::kBaitPeriodMs, F::kBaitZoneHeight});
}

}  // namespace

// Flat top, straight slope, flat bed, with no step where they meet: at 900 units from the middle t
// is 200 / 400 = 0.5 and the ground is 20 high, just under the water level of 21. The two early
// returns keep t between 0 and 1.
float SampleFishingGround(float x, float z) {
    const float d = std::hypot(x - F::kIslandX, z - F::kIslandZ);
    if (d <= F::kIslandRadius) return F::kIslandHeight;
    if (d >= F::kShoreRadius) return F::kLakeBed;
    const float t = (d - F::kIslandRadius) / (F::kShoreRadius - F::kIslandRadius);
    return F::kIslandHeight + (F::kLakeBed - F::kIslandHeight) * t;
}

// Some help entries end in a space because the next entry continues their sentence.
std::vector<std::pair<int32_t, const char*>> SampleFishingTexts() {
    return {{1900214, "The line is out. Wait for a bite."},
            {1900215, "You caught a fish!"},
            {1900216, "You reeled the line in."},
            {1900205, "You cannot cast now."},
            {1900206, "You cannot strike now."},
            {1900208, "Finish this cast first."},
            {1900211, "There is no water to cast into."},
            {1900212, "Put a bait in first."},
            {1900213, "The fishing gauge could not be set up."},
            {1901000, "Fishing: "},
            {1901001, "walk into a fishing spot and use a rod."},
            {1901002, "Put a bait into the window, "},
            {1901003, "then cast."},
            {1901004, "When a fish bites, strike while the cursor is in the zone."},
            {1901005, "Press Space or click the gauge to strike."},
            {1901006, "Reel in to give up a cast."},
            {1901007, "Exchange your fish for a prize."}};
}

// The folder world/pref must exist already, since WriteSampleFile creates none; WriteFishingPage
// makes its own page folder.
void WriteSampleFishingWorld(const std::string& folder) {
    WriteSampleFile(folder + "/world/pref/base.prf", SampleMapPreference(F::kCellSize));
    WriteFishingPage(folder);
}

void WriteSampleFishing(const std::string& folder) {
    WriteFishingRegion(folder);
    WriteFishingItems(folder);
    WriteFishingLayouts(folder);
}

}  // namespace testsupport
