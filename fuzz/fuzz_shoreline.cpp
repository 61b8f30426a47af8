// Shoreline strips from hostile terrain: the input is the water level, the cell size and the heights of
// one block (the rest of the page repeats them); the block build traces and chains its shoreline.
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "FuzzTarget.h"
#include "world/TerrainPage.h"
#include "world/TerrainQuadTree.h"
#include "world/WaterSurfaceMesh.h"

namespace {

std::vector<std::string> ShoreSeeds() {
    std::string beach(8 + 65 * 65, '\0');
    const float level = 0.0f, cell = 10.0f;
    std::memcpy(&beach[0], &level, 4);
    std::memcpy(&beach[4], &cell, 4);
    for (int j = 0; j < 65; ++j)
        for (int i = 0; i < 65; ++i) beach[8 + static_cast<size_t>(j * 65 + i)] = static_cast<char>(i - 40);
    return {beach};
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_shoreline, ShoreSeeds) {
    if (size < 9) return 0;
    float level = 0.0f, cell = 0.0f;
    std::memcpy(&level, data, 4);
    std::memcpy(&cell, data + 4, 4);
    // Cells from half a unit (below the trace's limit of one) up to a thousand.
    cell = std::isfinite(cell) ? 0.5f + std::fmod(std::fabs(cell), 1000.0f) : 10.0f;
    const uint8_t* heights = data + 8;
    const size_t count = size - 8;
    std::vector<float> grid(513 * 513);
    for (int j = 0; j < 513; ++j)
        for (int i = 0; i < 513; ++i)
            grid[static_cast<size_t>(j) * 513 + static_cast<size_t>(i)] =
                static_cast<float>(static_cast<int8_t>(heights[static_cast<size_t>((j % 65) * 65 + i % 65) % count]));
    static auto pool = std::make_shared<TerrainQuadNodePool>(200);
    TerrainPage page(0, 0, cell, grid);
    page.SetWaterMesh(std::make_unique<TerrainWaterMesh>(&page, 7, 7, level, "", "", 0x80112233u));
    {
        TerrainQuadTree tree(&page, pool);
        tree.BuildBlock(tree.GetBlock(0, 0));
        for (const auto& [key, point] : tree.GetShorePoints())
            if (point.vertexIndex < 0 || point.vertexIndex + 1 >= 65536) __builtin_trap();
        for (uint16_t index : tree.GetShoreIndices())
            if (static_cast<size_t>(index) >= 2 * tree.GetShorePoints().size()) __builtin_trap();
    }
    return 0;
}
