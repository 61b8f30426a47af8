#pragma once
// The blob shadows under actors, kept by the 3D object as its client shadow.
#include "render/HalixShadowClass.h"

class Halix3DClass;
class TerrainPage;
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

// The terrain system seen as the ground a shadow patch follows. It lives for one use on the main thread
// (which alone unlinks pages), so it keeps the last page it looked up instead of taking the page lock for
// every row.
class TerrainShadowGround : public HalixShadowGround {
public:
    explicit TerrainShadowGround(TerrainSystemClass& terrain) : m_Terrain(terrain) {}
    float GetCellSize() const override;
    float GetHeight(float x, float z) const override;
    bool TryGetHeight(float x, float z, float* height) const override;
    void GetRowHeights(const float* xs, int count, float z, float* out) const override;
    // Points of one page: the page's serial (its heights never change while it is linked).
    bool GetHeightKey(float minX, float minZ, float maxX, float maxZ,
                      HalixShadowHeightKey* key) const override;

private:
    TerrainPage* Page(int px, int pz) const;

    TerrainSystemClass& m_Terrain;
    mutable TerrainPage* m_Page = nullptr;
    mutable float m_PageCell = 0.0f;
    mutable int m_PageX = 0, m_PageZ = 0;
    mutable bool m_HavePage = false;
};
