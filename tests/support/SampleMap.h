#pragma once
// The sample's small world: a map preference and a square of terrain pages around the position where
// the scripted map login places the character, so entering the world has ground to stand on.
#include <cstdint>
#include <string>

namespace testsupport {

struct SampleMap {
    static constexpr float kCellSize = 4.0f;  // pages of 2048 units
    // Pages (3, 3) to (4, 4): the character starts more than 9000 units from the world's origin.
    static constexpr int kFirstPage = 3;
    static constexpr int kPagesPerSide = 2;
    static constexpr float kPageSize = kCellSize * 512.0f;
    static constexpr float kMinHeight = -50.0f;
    static constexpr float kMaxHeight = 400.0f;
    // The start's page holds a shallow lake: the hills' hollows below this level fill with water.
    static constexpr int kWaterPageX = 3, kWaterPageZ = 3;
    static constexpr float kWaterLevel = 21.0f;
    static constexpr uint32_t kWaterArgb = 0xFF2050C0;
};

// The hills the pages are written from, by grid point (fractions between them), and at a world point.
// In SampleGround.cpp, which needs nothing else, so the benchmarks can walk on the same ground.
double SampleHillHeight(double cellX, double cellZ);
float SampleGroundHeight(float x, float z);

// Writes folder/world/pref/base.prf and the pages' files under folder/world/<x>-<z>/.
void WriteSampleMap(const std::string& folder);

}  // namespace testsupport
