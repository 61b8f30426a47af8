#include <cmath>

#include "support/SampleMap.h"

namespace testsupport {

double SampleHillHeight(double cellX, double cellZ) {
    return 40.0 + 25.0 * std::sin(cellX / 90.0) * std::cos(cellZ / 120.0);
}

float SampleGroundHeight(float x, float z) {
    return static_cast<float>(SampleHillHeight(x / SampleMap::kCellSize, z / SampleMap::kCellSize));
}

}  // namespace testsupport
