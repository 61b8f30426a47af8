#pragma once
// A textured square laid on the ground as a 10 x 10 grid of effect polygons: it follows the terrain's
// relief, or lies flat on an object (bridge, floor, roof) standing above the terrain. The decal
// textures are a fixed list chosen by index at draw time.
#include <cstdint>
#include <vector>

#include "core/ResHandle.h"
#include "platform/d3d9/D3DXMath.h"

class ZeravTerrainDecalPlane {
public:
    ZeravTerrainDecalPlane();
    virtual ~ZeravTerrainDecalPlane();
    ZeravTerrainDecalPlane(const ZeravTerrainDecalPlane&) = delete;
    ZeravTerrainDecalPlane& operator=(const ZeravTerrainDecalPlane&) = delete;

    bool Build(const D3DXVECTOR3& centre, float width, float depth, bool rotate);
    void Place(const D3DXVECTOR3& centre, const D3DXVECTOR3& angles, float width, float depth, uint8_t alpha);
    void Draw(int textureIndex);
    void DrawFootprint(int textureIndex);

    void SetEnabled(bool enabled) { m_bEnabled = enabled; }
    bool IsEnabled() const { return m_bEnabled; }
    bool IsBuilt() const { return m_bBuilt; }

protected:
    bool m_bBuilt = false;
    bool m_bEnabled = false;
};

class ZeravTerrainDecalPlaneTextureManager {
public:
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
