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
    return m_Terrain.GetHeight(x, z, &h) ? h : 0.0f;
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

// GetHeight of each point. A point on a cell corner (every point of a patch on ground of the patch's cell)
// takes the corner's own height.
void TerrainShadowGround::GetRowHeights(const float* xs, int count, float z, float* out) const {
    const int sizeX = m_Terrain.GetPageSizeX(), sizeZ = m_Terrain.GetPageSizeZ();
    // As TerrainSystemClass::WorldToPage and WorldToPageLocal.
    const int pz = sizeZ ? FloatToCell(z / static_cast<float>(sizeZ)) : 0;
    const float lz = z - static_cast<float>(sizeZ) * static_cast<float>(pz);
    for (int i = 0; i < count; ++i) {
        const int px = sizeX ? FloatToCell(xs[i] / static_cast<float>(sizeX)) : 0;
        TerrainPage* page = Page(px, pz);
        if (!page) {
            out[i] = 0.0f;
            continue;
        }
        const float lx = xs[i] - static_cast<float>(sizeX) * static_cast<float>(px);
        const float cell = m_PageCell;
        if (cell >= 1.0f) {
            const float ci = lx / cell, cj = lz / cell;
            if (ci >= 0.0f && cj >= 0.0f && ci < 512.0f && cj < 512.0f) {
                const int ii = static_cast<int>(ci), jj = static_cast<int>(cj);
                const std::vector<float>& heights = page->GetHeights();
                const size_t at = static_cast<size_t>(ii) + static_cast<size_t>(TerrainPage::kVertices) * jj;
                if (static_cast<float>(ii) == ci && static_cast<float>(jj) == cj && at < heights.size()) {
                    out[i] = heights[at];
                    continue;
                }
            }
        }
        out[i] = page->GetHeight(lx, lz);
    }
}
