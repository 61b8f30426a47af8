#pragma once
// A synthetic 513 x 513 page grid for terrain tests, and a world whose ground is flat.
#include <functional>
#include <vector>

namespace testsupport {

// Heights h(i, j) for every sample of one page, x fastest.
std::vector<float> SyntheticPageHeights(const std::function<float(int i, int j)>& h);
inline float FlatWorldHeight(float /*x*/, float /*z*/) {
    return 0.0f;
}

}  // namespace testsupport
