#pragma once
// The blob shadows under actors, kept by the 3D object as its client shadow.
#include "render/HalixShadowClass.h"

class Halix3DClass;
class TerrainSystemClass;

class HalixClientShadowClass : public HalixShadowClass {
public:
    explicit HalixClientShadowClass(Halix3DClass* owner);
    ~HalixClientShadowClass() override;
    HalixClientShadowClass(const HalixClientShadowClass&) = delete;
    HalixClientShadowClass& operator=(const HalixClientShadowClass&) = delete;

    static HalixClientShadowClass* GetInstance() { return s_pInstance; }
    void SetShadowDistance(float distance) { m_ShadowDistance = distance; }
    float GetShadowDistance() const { return m_ShadowDistance; }

private:
    inline static HalixClientShadowClass* s_pInstance = nullptr;
    float m_ShadowDistance = 0.0f;
};

// The terrain system seen as the ground a shadow patch follows.
class TerrainShadowGround : public HalixShadowGround {
public:
    explicit TerrainShadowGround(TerrainSystemClass& terrain) : m_Terrain(terrain) {}
    float GetCellSize() const override;
    float GetHeight(float x, float z) const override;
    void GetRowHeights(const float* xs, int count, float z, float* out) const override;

private:
    TerrainSystemClass& m_Terrain;
};
