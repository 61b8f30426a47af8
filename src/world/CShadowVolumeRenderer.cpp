#include "world/CShadowVolumeRenderer.h"

CShadowVolumeRenderer::CShadowVolumeRenderer(Halix3DClass* owner) : m_pOwner(owner) {
    s_pInstance = this;
}

CShadowVolumeRenderer::~CShadowVolumeRenderer() {
    if (s_pInstance == this) s_pInstance = nullptr;
}
