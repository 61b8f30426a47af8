#include "world/HalixClientShadowClass.h"

#include <cmath>
#include <vector>

#include "core/FloatToInt.h"
#include "world/TerrainPage.h"
#include "world/TerrainSystemClass.h"

HalixClientShadowClass::HalixClientShadowClass(Halix3DClass* owner) : HalixShadowClass(owner) {
    s_pInstance = this;
}

HalixClientShadowClass::~HalixClientShadowClass() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

float TerrainShadowGround::GetCellSize() const {
    return m_Terrain.GetCellSize();
}

float TerrainShadowGround::GetHeight(float x, float z) const {
    float h = 0.0f;
    return TryGetHeight(x, z, &h) ? h : 0.0f;
}

bool TerrainShadowGround::TryGetHeight(float x, float z, float* height) const {
    if (m_Terrain.GetHeight(x, z, height)) return true;
    *height = 0.0f;
    return false;
}

TerrainPage* TerrainShadowGround::Page(int px, int pz) const {
    if (!m_HavePage || px != m_PageX || pz != m_PageZ) {
        m_Page = m_Terrain.GetPage(px, pz);
        m_PageCell = m_Page ? std::trunc(m_Page->GetCellSize()) : 0.0f;
        m_PageX = px;
        m_PageZ = pz;
        m_HavePage = true;
    }
    return m_Page;
}

bool TerrainShadowGround::GetHeightKey(float minX, float minZ, float maxX, float maxZ,
                                       HalixShadowHeightKey* key) const {
    const int sizeX = m_Terrain.GetPageSizeX(), sizeZ = m_Terrain.GetPageSizeZ();
    if (sizeX <= 0 || sizeZ <= 0) return false;
    // As GetRowHeights finds the page of a point.
    const int px = FloatToCell(minX / static_cast<float>(sizeX));
    const int pz = FloatToCell(minZ / static_cast<float>(sizeZ));
    if (FloatToCell(maxX / static_cast<float>(sizeX)) != px ||
        FloatToCell(maxZ / static_cast<float>(sizeZ)) != pz)
        return false;
    const TerrainPage* page = Page(px, pz);
    if (!page) return false;
    *key = HalixShadowHeightKey{page->GetSerial(), sizeX, sizeZ};
    return true;
}

// GetHeight of each point. A point on a cell corner (every point of a patch on ground of the patch's cell)
// takes the corner's own height. The page and the row's corner index are worked out once per run of
// points on one page: a patch's rows are hundreds of thousands of points a frame in a crowd.
void TerrainShadowGround::GetRowHeights(const float* xs, int count, float z, float* out) const {
    const int sizeX = m_Terrain.GetPageSizeX(), sizeZ = m_Terrain.GetPageSizeZ();
    // As TerrainSystemClass::WorldToPage and WorldToPageLocal.
    const int pz = sizeZ ? FloatToCell(z / static_cast<float>(sizeZ)) : 0;
    const float lz = z - static_cast<float>(sizeZ) * static_cast<float>(pz);
    int px = 0;
    float runStart = 1.0f, runEnd = 0.0f, originX = 0.0f, cell = 0.0f, inverse = 0.0f;
    TerrainPage* page = nullptr;
    const float* row = nullptr;  // the corner heights of the row at lz, when lz lies on one
    for (int i = 0; i < count; ++i) {
        const float x = xs[i];
        if (!(x >= runStart && x < runEnd)) {
            px = sizeX ? FloatToCell(x / static_cast<float>(sizeX)) : 0;
            originX = static_cast<float>(sizeX) * static_cast<float>(px);
            // Points up to the page's far edge share it (x / size keeps px there); others look again.
            runStart = originX;
            runEnd = sizeX > 0 && px >= 0 ? originX + static_cast<float>(sizeX) : originX;
            page = Page(px, pz);
            cell = page ? m_PageCell : 0.0f;
            inverse = cell >= 1.0f ? 1.0f / cell : 0.0f;
            row = nullptr;
            if (cell >= 1.0f) {
                const long j = std::lrint(lz * inverse);
                const std::vector<float>& heights = page->GetHeights();
                const size_t at = static_cast<size_t>(j) * TerrainPage::kVertices;
                if (j >= 0 && j < 512 && static_cast<float>(j) * cell == lz &&
                    at + TerrainPage::kVertices <= heights.size())
                    row = heights.data() + at;
            }
        }
        if (!page) {
            out[i] = 0.0f;
            continue;
        }
        const float lx = x - originX;
        if (row) {
            long k = std::lrint(lx * inverse);
            if (k >= 0 && k < 512 && static_cast<float>(k) * cell == lx) {
                out[i] = row[k];
                // The points that follow on the next corners of the row (a patch's usual row) take them
                // without the page and rounding work.
                while (++k < 512 && i + 1 < count && xs[i + 1] < runEnd &&
                       xs[i + 1] - originX == static_cast<float>(k) * cell)
                    out[++i] = row[k];
                continue;
            }
        }
        out[i] = page->GetHeight(lx, lz);
    }
}
