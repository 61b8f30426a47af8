#include "world/HalixClientShadowClass.h"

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

// GetHeight of each point, the page looked up (under the page lock) once per run of points on it.
void TerrainShadowGround::GetRowHeights(const float* xs, int count, float z, float* out) const {
    TerrainPage* page = nullptr;
    int lastX = 0, lastZ = 0;
    for (int i = 0; i < count; ++i) {
        int px = 0, pz = 0;
        m_Terrain.WorldToPage(xs[i], z, &px, &pz);
        if (i == 0 || px != lastX || pz != lastZ) {
            page = m_Terrain.GetPage(px, pz);
            lastX = px;
            lastZ = pz;
        }
        float lx = 0, lz = 0;
        m_Terrain.WorldToPageLocal(xs[i], z, &lx, &lz);
        out[i] = page ? page->GetHeight(lx, lz) : 0.0f;
    }
}
