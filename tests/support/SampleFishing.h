#pragma once
// The sample's fishing pond: one terrain page in map tile (6, 0), where the fishing zone lies (area 141),
// holding a small island in a lake. Every region cell of the tile is fishing zone except the island's own
// cell, so a walk from the island's middle into the water enters the zone in any direction. The bag holds
// a fishing rod and a bait; a catch brings a fish, whose exchange brings the prize.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace testsupport {

struct SampleFishing {
    static constexpr int kPageX = 48, kPageZ = 7;
    // The island's middle: the centre of region cell (32, 480) of tile (6, 0), the middle of the page.
    static constexpr float kIslandX = 1589504.0f, kIslandZ = 246016.0f;
    static constexpr float kIslandHeight = 40.0f, kLakeBed = 0.0f;
    // Dry ground within kIslandRadius of the middle; the bank falls to the bed by kShoreRadius.
    static constexpr float kIslandRadius = 160.0f, kShoreRadius = 288.0f;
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

// The pond's page, the region file of tile (6, 0), the four items with their icons and the bait table.
void WriteSampleFishing(const std::string& folder);

}  // namespace testsupport
