#include "world/HalixClientShadowClass.h"

#include <cmath>
#include <vector>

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

// GetHeight of each point, the page looked up (under the page lock) once per run of points on it. A point on
// a cell corner (every point of a patch on ground of the patch's cell) takes the corner's own height.
void TerrainShadowGround::GetRowHeights(const float* xs, int count, float z, float* out) const {
    TerrainPage* page = nullptr;
    float cell = 0.0f;
    int lastX = 0, lastZ = 0;
    for (int i = 0; i < count; ++i) {
        int px = 0, pz = 0;
        m_Terrain.WorldToPage(xs[i], z, &px, &pz);
        if (i == 0 || px != lastX || pz != lastZ) {
            page = m_Terrain.GetPage(px, pz);
            cell = page ? std::trunc(page->GetCellSize()) : 0.0f;
            lastX = px;
            lastZ = pz;
        }
        if (!page) {
            out[i] = 0.0f;
            continue;
        }
        float lx = 0, lz = 0;
        m_Terrain.WorldToPageLocal(xs[i], z, &lx, &lz);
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
