#pragma once
// A textured square laid on the ground as a 10 x 10 grid of effect polygons: it follows the terrain's
// relief, or lies flat on an object (bridge, floor, roof) standing above the terrain. The decal
// textures are a fixed list chosen by index at draw time.
#include <cstdint>
#include <vector>

#include "core/ResHandle.h"
#include "effect/EffectPolygon.h"
#include "platform/d3d9/D3DXMath.h"

class ZeravTerrainDecalPlane {
public:
    static constexpr int kGrid = 10;
    static constexpr int kCellCount = kGrid * kGrid;
    // Terrain cells the grid lines snap to, so that no polygon spans two of them.
    static constexpr float kTerrainCell = 512.0f;

    ZeravTerrainDecalPlane();
    virtual ~ZeravTerrainDecalPlane();
    ZeravTerrainDecalPlane(const ZeravTerrainDecalPlane&) = delete;
    ZeravTerrainDecalPlane& operator=(const ZeravTerrainDecalPlane&) = delete;

    // False (and nothing to draw) while disabled or over terrain that is not loaded.
    bool Build(const D3DXVECTOR3& centre, float width, float depth, bool rotate);
    void Place(const D3DXVECTOR3& centre, const D3DXVECTOR3& angles, float width, float depth, uint8_t alpha);
    void Draw(int textureIndex);
    void DrawFootprint(int textureIndex);

    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    bool IsEnabled() const { return m_bEnabled; }
    bool IsBuilt() const { return m_bBuilt; }

    // Row by row (z), 10 cells of 10 (x).
    const EffectPolygon& GetCell(int index) const { return m_Cells[index]; }
    uint8_t GetAlpha() const { return m_Alpha; }
    const D3DXVECTOR3& GetAngles() const { return m_Angles; }

protected:
    bool m_bBuilt = false;
    bool m_bEnabled = false;

private:
    bool BuildFlat(const D3DXVECTOR3& centre, float width, float depth, float ground, bool rotate);
    bool BuildOnTerrain(const D3DXVECTOR3& centre, float width, float depth, bool rotate);
    void DrawCells(int textureIndex, bool alphaBlend);

    D3DXMATRIX m_Transform;
    EffectPolygon m_Cells[kCellCount];
    D3DXVECTOR3 m_Angles{0.0f, 0.0f, 0.0f};
    uint8_t m_Alpha = 255;
};

class ZeravTerrainDecalPlaneTextureManager {
public:
    static constexpr int kTextureCount = 13;
    // The list, in index order, below "\bitmaps\effect\".
    static const char* const kTextureNames[kTextureCount];

    // Looks every texture up at once; one that cannot be found is reported and keeps its index.
    ZeravTerrainDecalPlaneTextureManager();
    virtual ~ZeravTerrainDecalPlaneTextureManager();
    ZeravTerrainDecalPlaneTextureManager(const ZeravTerrainDecalPlaneTextureManager&) = delete;
    ZeravTerrainDecalPlaneTextureManager& operator=(const ZeravTerrainDecalPlaneTextureManager&) = delete;

    static ZeravTerrainDecalPlaneTextureManager* GetInstance() { return s_pInstance; }
    // The invalid handle outside the list.
    ResHandle GetTexture(int index) const;

private:
    std::vector<ResHandle> m_Textures;
    inline static ZeravTerrainDecalPlaneTextureManager* s_pInstance = nullptr;
};
