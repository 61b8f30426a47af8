#pragma once
// A projected shadow holding a small render target; its drawing comes with a later issue.
#include "platform/d3d9/D3D9.h"

class HalixProjectedShadow {
public:
    HalixProjectedShadow() = default;
    bool HoldsSurface() const { return m_Texture != nullptr; }
    void ReleaseTarget() {
        if (m_Surface) m_Surface->Release();
        if (m_Texture) m_Texture->Release();
        m_Surface = nullptr;
        m_Texture = nullptr;
    }
    void SetTarget(IDirect3DTexture9* texture, IDirect3DSurface9* surface) {
        m_Texture = texture;
        m_Surface = surface;
    }

private:
    IDirect3DTexture9* m_Texture = nullptr;
    IDirect3DSurface9* m_Surface = nullptr;
};
