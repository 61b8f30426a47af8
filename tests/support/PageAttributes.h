#pragma once
// Gives a terrain page the flag byte of each cell through its own attribute-file reader.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fixtures/TerrainPageWriter.h"
#include "support/TempDir.h"
#include "world/TerrainPage.h"

namespace testsupport {

// bits: 512 x 512 cell bytes, x fastest; cells past its end are 0.
inline bool LoadPageAttributes(TerrainPage& page, const std::vector<uint8_t>& bits) {
    TempDir dir;
    const std::string path = dir.Write("page.atr", BuildTerrainAttrMap([&](int x, int z) {
                                           const size_t k =
                                               static_cast<size_t>(x) + 512u * static_cast<size_t>(z);
                                           return k < bits.size() ? bits[k] : uint8_t{0};
                                       }));
    return page.LoadAttributes(path);
}

}  // namespace testsupport
