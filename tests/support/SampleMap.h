#pragma once
// The sample's small world: a map preference and a square of terrain pages around the position where
// the scripted map login places the character, so entering the world has ground to stand on.
#include <cstdint>
#include <string>

namespace testsupport {

struct SampleMap {
    static constexpr float kCellSize = 64.0f;  // pages of 32768 units
    // Pages (8, 8) to (9, 9), inside region tile (1, 1): the character starts far from the world's origin
    // and in a region, so the zone music and the region's name follow its entry.
    static constexpr int kFirstPage = 8;
    static constexpr int kPagesPerSide = 2;
    static constexpr float kPageSize = kCellSize * 512.0f;
    static constexpr float kMinHeight = -50.0f;
    static constexpr float kMaxHeight = 400.0f;
    // The start's page holds a shallow lake: the hills' hollows below this level fill with water.
    static constexpr int kWaterPageX = 8, kWaterPageZ = 8;
    static constexpr float kWaterLevel = 21.0f;
    static constexpr uint32_t kWaterArgb = 0xFF2050C0;
    // A square of safe ground (attribute bit 1, where the mini-games open) behind the start, away from
    // where the others stand and walk; the start itself is not safe, so fights go on there.
    static constexpr float kSafeGroundX = 269788.0f, kSafeGroundZ = 268860.0f;
    static constexpr float kSafeGroundHalf = 192.0f;
};

// The hills the pages are written from, by grid point (fractions between them), and at a world point.
// In SampleGround.cpp, which needs nothing else, so the benchmarks can walk on the same ground.
double SampleHillHeight(double cellX, double cellZ);
float SampleGroundHeight(float x, float z);

// The world preference (base.prf) with the sample's light and fog and terrain cells of this size.
std::string SampleMapPreference(float cellSize = SampleMap::kCellSize);

// Writes folder/world/pref/base.prf and the pages' files under folder/world/<x>-<z>/.
void WriteSampleMap(const std::string& folder);

}  // namespace testsupport
