#include "skill/ZeravTerrainDecalPlane.h"

// Placeholder bodies; the decal is being written.
ZeravTerrainDecalPlane::ZeravTerrainDecalPlane() = default;
ZeravTerrainDecalPlane::~ZeravTerrainDecalPlane() = default;

bool ZeravTerrainDecalPlane::Build(const D3DXVECTOR3&, float, float, bool) {
    m_bBuilt = false;
    return false;
}

void ZeravTerrainDecalPlane::Place(const D3DXVECTOR3&, const D3DXVECTOR3&, float, float, uint8_t) {}
void ZeravTerrainDecalPlane::Draw(int) {}
void ZeravTerrainDecalPlane::DrawFootprint(int) {}

ZeravTerrainDecalPlaneTextureManager::ZeravTerrainDecalPlaneTextureManager() {
    s_pInstance = this;
}

ZeravTerrainDecalPlaneTextureManager::~ZeravTerrainDecalPlaneTextureManager() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

ResHandle ZeravTerrainDecalPlaneTextureManager::GetTexture(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= m_Textures.size()) return ResHandle::Null();
    return m_Textures[static_cast<size_t>(index)];
}
