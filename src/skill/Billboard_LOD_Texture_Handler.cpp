#include "skill/Billboard_LOD_Texture_Handler.h"

#include <new>

#include "skill/ZeravTerrainDecalPlane.h"

Billboard_LOD_Texture_Handler::Billboard_LOD_Texture_Handler() {
    s_pInstance = this;
    m_pDecalTextures.reset(new (std::nothrow) ZeravTerrainDecalPlaneTextureManager);
}

Billboard_LOD_Texture_Handler::~Billboard_LOD_Texture_Handler() {
    m_pDecalTextures.reset();
    if (s_pInstance == this) s_pInstance = nullptr;
}

void Billboard_LOD_Texture_Handler::Load() {}
