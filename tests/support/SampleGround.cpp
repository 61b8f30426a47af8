#include <cmath>

#include "support/SampleMap.h"

namespace testsupport {

namespace {
// The hills are laid out in world units from the corner of region tile (1, 1), one step per 4 units,
// so the land around the start keeps its shape whatever the pages' cell size.
constexpr double kHillOrigin = 262144.0;
constexpr double kHillStep = 4.0;
}  // namespace

double SampleHillHeight(double cellX, double cellZ) {
    const double x = (cellX * SampleMap::kCellSize - kHillOrigin) / kHillStep;
    const double z = (cellZ * SampleMap::kCellSize - kHillOrigin) / kHillStep;
    return 40.0 + 25.0 * std::sin(x / 90.0) * std::cos(z / 120.0);
}

float SampleGroundHeight(float x, float z) {
    return static_cast<float>(SampleHillHeight(x / SampleMap::kCellSize, z / SampleMap::kCellSize));
}

}  // namespace testsupport
