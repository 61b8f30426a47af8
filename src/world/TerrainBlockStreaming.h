#pragma once
// What the terrain's quad tree and the water mesh share: the split down to the 8 x 8 blocks, and the
// block streaming: of a page's 8 x 8 blocks, those
// within `radius` blocks of (x, z) are built (one a call when oneAtATime) and stamped; a built block
// farther away is given back 30 s after it was last near.
#include <algorithm>
#include <array>
#include <cmath>

#include "core/PerformanceTime.h"

template <class Node, class Build, class Release>
void StreamTerrainBlocks(const std::array<Node*, 64>& blocks, std::array<float, 64>& stamps, float x, float z,
                         float size, int radius, bool oneAtATime, Build build, Release release) {
    const auto now = static_cast<float>(GetPerformanceTime());
    if (!(size > 0.0f)) return;
    const auto bx = static_cast<long long>(std::trunc(std::clamp(x / size, -1e6f, 1e6f)));
    const auto bz = static_cast<long long>(std::trunc(std::clamp(z / size, -1e6f, 1e6f)));
    bool built = false;
    for (int j = 0; j < 8; ++j)
        for (int k = 0; k < 8; ++k) {
            const size_t index = static_cast<size_t>(j * 8 + k);
            Node* block = blocks[index];
            if (!block) continue;
            const long long dj = j - bx, dk = k - bz;
            const auto dist = static_cast<long long>(std::sqrt(static_cast<double>(dj * dj + dk * dk)));
            if (dist <= radius && !block->HasChildren()) {
                if (!oneAtATime || !built) {
                    build(block);
                    built = true;
                }
                stamps[index] = now;
            } else if (dist > radius && block->HasChildren() && now - stamps[index] > 30.0f) {
                release(static_cast<int>(index));
            }
        }
}

// Splits from `node` down to the block depth, filing each block by its first patch (4 x 4 patches a block).
template <class Node, class Create>
void SubdivideTerrainToBlocks(Node* node, int blockDepth, std::array<Node*, 64>& blocks, Create createChildren) {
    if (node->m_Depth >= blockDepth) return;
    createChildren(node);
    for (Node* child : node->m_Children)
        if (child->m_Depth == blockDepth) {
            const int col = child->m_PatchCol / 4, row = child->m_PatchRow / 4;
            if (col >= 0 && col < 8 && row >= 0 && row < 8) blocks[static_cast<size_t>(col * 8 + row)] = child;
        }
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j)
            SubdivideTerrainToBlocks(node->m_Children[static_cast<size_t>(i + 2 * j)], blockDepth, blocks,
                                     createChildren);
}
