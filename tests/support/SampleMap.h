#pragma once
// The sample's small world: a map preference and a square of terrain pages around the position where
// the scripted map login places the character, so entering the world has ground to stand on.
#include <string>

namespace testsupport {

struct SampleMap {
    static constexpr float kCellSize = 4.0f;  // pages of 2048 units
    static constexpr int kPagesPerSide = 2;   // pages (0, 0) to (1, 1)
    static constexpr float kPageSize = kCellSize * 512.0f;
    static constexpr float kMinHeight = -50.0f;
    static constexpr float kMaxHeight = 400.0f;
};

// The ground's height at a world point (the hills the pages are written from, between grid points).
float SampleGroundHeight(float x, float z);

// Writes folder/world/pref/base.prf and the pages' files under folder/world/<x>-<z>/.
void WriteSampleMap(const std::string& folder);

}  // namespace testsupport
