#include "world/HalixClientShadowClass.h"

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
