#pragma once
// Stencil shadow volumes of the world's objects. The client makes no volumes, so the list stays empty
// and nothing is drawn; the darkening quad over the whole back buffer is made at start-up all the same.
#include <vector>

class Halix3DClass;
class CShadowVolume;
class IDirect3DDevice9;
class IDirect3DVertexBuffer9;

class CShadowVolumeRenderer {
public:
    static constexpr unsigned kQuadColour = 0x64040404;

    explicit CShadowVolumeRenderer(Halix3DClass* owner);
    virtual ~CShadowVolumeRenderer();
    CShadowVolumeRenderer(const CShadowVolumeRenderer&) = delete;
    CShadowVolumeRenderer& operator=(const CShadowVolumeRenderer&) = delete;

    static CShadowVolumeRenderer* GetInstance() { return s_pInstance; }
    // The full-screen strip: (0, h), (0, 0), (w, h), (w, 0); null without a device.
    IDirect3DVertexBuffer9* GetQuad() const { return m_pQuad; }

private:
    inline static CShadowVolumeRenderer* s_pInstance = nullptr;
    std::vector<CShadowVolume*> m_Volumes;
    IDirect3DDevice9* m_pDevice = nullptr;
    IDirect3DVertexBuffer9* m_pQuad = nullptr;
};
