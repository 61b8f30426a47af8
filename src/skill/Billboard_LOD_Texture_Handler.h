#pragma once
// The distant billboard textures below "\\world\\billboardtex\\".
// It owns the terrain decals' texture list.
// Minimal for now: Load reads nothing.
#include <memory>

class ZeravTerrainDecalPlaneTextureManager;

class Billboard_LOD_Texture_Handler {
public:
    Billboard_LOD_Texture_Handler();
    virtual ~Billboard_LOD_Texture_Handler();
    Billboard_LOD_Texture_Handler(const Billboard_LOD_Texture_Handler&) = delete;
    Billboard_LOD_Texture_Handler& operator=(const Billboard_LOD_Texture_Handler&) = delete;

    static Billboard_LOD_Texture_Handler* GetInstance() { return s_pInstance; }
    void Load();

private:
    inline static Billboard_LOD_Texture_Handler* s_pInstance = nullptr;
    std::unique_ptr<ZeravTerrainDecalPlaneTextureManager> m_pDecalTextures;
};
