// The cells of a shadow grid whose picture lookup lies wholly beyond the picture: drawn, they would only
// multiply the frame by one, so both shadow kinds leave them out.
#pragma once

#include <cstddef>
#include <cstdint>

namespace shadowcull {

// Where a vertex looks the picture up: one bit each for left of, right of, above and below its [0, 1]
// square, with a margin on each axis.
inline uint8_t OutsideBits(float u, float v, float marginU, float marginV) {
    return static_cast<uint8_t>((u < -marginU ? 1 : 0) | (u > 1.0f + marginU ? 2 : 0) |
                                (v < -marginV ? 4 : 0) | (v > 1.0f + marginV ? 8 : 0));
}

// Marks each cell of a grid of columns x rows vertices (row by row) shown, unless its four corners all lie
// beyond one side: a cell is interpolated from its corners, so then all of it is. Returns the cells shown.
inline int MarkCellsInside(const uint8_t* outside, int columns, int rows, uint8_t* shown) {
    int count = 0;
    const size_t w = static_cast<size_t>(columns);
    for (int i = 0; i < rows - 1; ++i)
        for (int j = 0; j < columns - 1; ++j) {
            const size_t c = static_cast<size_t>(i) * w + static_cast<size_t>(j);
            const bool hidden = (outside[c] & outside[c + 1] & outside[c + w] & outside[c + w + 1]) != 0;
            shown[i * (columns - 1) + j] = hidden ? 0 : 1;
            count += hidden ? 0 : 1;
        }
    return count;
}

}  // namespace shadowcull
