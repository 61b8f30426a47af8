#pragma once
// The distant billboard textures below "\\world\\billboardtex\\": one per record of the billboard
// table, drawn as a square standing on a far static object instead of its model.
// It owns the terrain decals' texture list.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/ResHandle.h"
#include "platform/d3d9/D3DXMath.h"

class ZeravTerrainDecalPlaneTextureManager;
class CEntityScriptTable;

// A size x size square facing the camera about the vertical, white with the alpha, its lower edge on
// the position; queued with the frame's particles.
bool DrawBillboardQuad(const D3DXVECTOR3& position, float size, const ResHandle& texture, int alpha);

class Billboard_LOD_Texture_Handler {
public:
    static constexpr int kBillboardKind = 2;
    // A square larger than this is a damaged record.
    static constexpr float kMaxSize = 100000.0f;

    Billboard_LOD_Texture_Handler();
    virtual ~Billboard_LOD_Texture_Handler();
    Billboard_LOD_Texture_Handler(const Billboard_LOD_Texture_Handler&) = delete;
    Billboard_LOD_Texture_Handler& operator=(const Billboard_LOD_Texture_Handler&) = delete;

    static Billboard_LOD_Texture_Handler* GetInstance() { return s_pInstance; }
    // The table's textures (the entity template database's when none is given); a missing one ends the
    // loading.
    void LoadTextures(const CEntityScriptTable* table = nullptr);
    bool DrawBillboard(uint32_t typeWord, const D3DXVECTOR3& position, int alpha);

    ResHandle GetTexture(const std::string& name) const;
    // Tests: a texture under a name without loading files.
    void SetTexture(const std::string& name, const ResHandle& handle) { m_Textures[name] = handle; }
    size_t GetTextureCount() const { return m_Textures.size(); }

private:
    inline static Billboard_LOD_Texture_Handler* s_pInstance = nullptr;
    std::map<std::string, ResHandle> m_Textures;
    std::unique_ptr<ZeravTerrainDecalPlaneTextureManager> m_pDecalTextures;
};
