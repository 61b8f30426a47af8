/*
 * Samples a height function over one 513 x 513 page into a flat vector, row by row.
 */
#include "support/SyntheticTerrain.h"

namespace testsupport {

std::vector<float> SyntheticPageHeights(const std::function<float(int i, int j)>& h) {
    std::vector<float> out(513 * 513);
    for (int j = 0; j < 513; ++j)
        for (int i = 0; i < 513; ++i) out[i + 513 * j] = h(i, j);
    return out;
}

}  // namespace testsupport
