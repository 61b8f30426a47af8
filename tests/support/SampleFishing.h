#pragma once
// The sample's fishing: the region file of map tile (6, 0), where the fishing zone lies (area 141), a rod,
// a bait and a fish in the bag, the prize the fish's exchange brings, the windows' layouts and texts.
// The sample's own terrain (cells of 64 units on the ten-page grid) ends far before that tile; the
// fishing world rewrites the world preference to cells of 512 units, so that page (6, 0) is the tile,
// and writes it: a small island in a lake. Every region cell of the tile is fishing zone except the
// 3 x 3 cells round the island's middle, so a walk from there towards the water enters the zone in any
// direction.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct SampleFishing {
    static constexpr float kCellSize = 512.0f;
    static constexpr int kPageX = 6, kPageZ = 0;
    // The island's middle: the centre of region cell (256, 256) of tile (6, 0).
    static constexpr int kIslandCell = 256;
    static constexpr float kIslandX = 1704192.0f, kIslandZ = 131328.0f;
    static constexpr float kIslandHeight = 40.0f, kLakeBed = 0.0f;
    // Dry ground within kIslandRadius of the middle; the bank falls to the bed by kShoreRadius.
    static constexpr float kIslandRadius = 700.0f, kShoreRadius = 1100.0f;
    static constexpr float kWaterLevel = 21.0f;
    static constexpr uint8_t kFishingArea = 141;
    static constexpr uint32_t kPondArgb = 0xFF2060B0;

    static constexpr int kBag = 1;
    static constexpr uint32_t kRod = 0x320060, kRodId = 761;
    static constexpr int32_t kRodKind = 87;
    static constexpr int kRodBagSlot = 27;
    static constexpr uint32_t kRodColour = 0xFF8A5A2A;
    // The bait: its gauge period is so long that the cursor stands where the cast reply put it, and its
    // zone fills the whole gauge box.
    static constexpr uint32_t kBait = 0x320061, kBaitId = 762;
    static constexpr int kBaitBagSlot = 28;
    static constexpr uint8_t kBaitStack = 3;
    static constexpr int32_t kBaitPeriodMs = 100000000;
    static constexpr int32_t kBaitZoneHeight = 100;
    static constexpr uint32_t kBaitColour = 0xFFC8E040;
    // The fish a catch brings (kind 76, exchangeable) and the prize its exchange brings (kind 46: the
    // roulette's first slot).
    static constexpr uint32_t kFish = 0x320062, kFishId = 763;
    static constexpr int32_t kFishKind = 76;
    static constexpr int kFishBagSlot = 29;
    static constexpr uint32_t kFishColour = 0xFF40C8F0;
    static constexpr uint32_t kPrize = 0x320063, kPrizeId = 764;
    static constexpr int32_t kPrizeKind = 46;
    static constexpr int kPrizeBagSlot = 22;
    static constexpr uint32_t kPrizeColour = 0xFFF050B0;
    // The cast reply: the cursor's start in the box, the zone's start, the time limit (s).
    static constexpr int32_t kCursorStart = 45, kZoneStart = 0, kTimeLimit = 30;
};

float SampleFishingGround(float x, float z);
// The fishing notices and the help window's rules.
std::vector<std::pair<int32_t, const char*>> SampleFishingTexts();

// The region file of tile (6, 0), the four items with their icons, the bait table and the layouts.
void WriteSampleFishing(const std::string& folder);
// The fishing world over the sample: the world preference with kCellSize cells and the pond's page.
void WriteSampleFishingWorld(const std::string& folder);

}  // namespace testsupport
