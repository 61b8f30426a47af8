/*
 * Builds a quad the size of the back buffer at construction and releases it on destruction. A
 * failure before or during buffer creation leaves GetQuad null, so its callers have to test for
 * that.
 */
#include "world/CShadowVolumeRenderer.h"

#include <cstdint>
#include <cstring>

#include "platform/d3d9/D3D9.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"

namespace {

// The field order and the 20 bytes must match D3DFVF_XYZRHW | D3DFVF_DIFFUSE.
struct ShadowQuadVertex {
    float x, y, z, rhw;
    uint32_t colour;
};
static_assert(sizeof(ShadowQuadVertex) == 20);

}  // namespace

CShadowVolumeRenderer::CShadowVolumeRenderer(Halix3DClass* owner) {
    s_pInstance = this;
    HalixD3DDevice* device = owner ? owner->GetDevice() : nullptr;
    m_pDevice = device ? device->GetD3DDevice() : nullptr;
    if (!m_pDevice) return;
    IDirect3DSurface9* back = nullptr;
    D3DSURFACE_DESC desc{};
    if (m_pDevice->GetBackBuffer(0, 0, D3DBACKBUFFER_TYPE_MONO, &back) != D3D_OK || !back) return;
    const HRESULT described = back->GetDesc(&desc);
    // GetBackBuffer added a reference, so it is released before either outcome of GetDesc is
    // handled.
    back->Release();
    if (described != D3D_OK) return;
    const auto w = static_cast<float>(desc.Width), h = static_cast<float>(desc.Height);
    // Strip order gives the triangles 0-1-2 and 1-2-3. The size is taken once and does not follow
    // a later change of the back buffer.
    const ShadowQuadVertex quad[4] = {{0, h, 0, 1.0f, kQuadColour},
                                      {0, 0, 0, 1.0f, kQuadColour},
                                      {w, h, 0, 1.0f, kQuadColour},
                                      {w, 0, 0, 1.0f, kQuadColour}};
    // Managed buffers survive a device reset and need no rebuilding.
    if (m_pDevice->CreateVertexBuffer(sizeof quad, D3DUSAGE_WRITEONLY, D3DFVF_XYZRHW | D3DFVF_DIFFUSE,
                                      D3DPOOL_MANAGED, &m_pQuad) != D3D_OK)
        return;
    void* out = nullptr;
    if (m_pQuad->Lock(0, 0, &out, 0) == D3D_OK) {
        std::memcpy(out, quad, sizeof quad);
        m_pQuad->Unlock();
    }
}

CShadowVolumeRenderer::~CShadowVolumeRenderer() {
    if (m_pQuad) m_pQuad->Release();
    m_pQuad = nullptr;
    m_Volumes.clear();
    if (s_pInstance == this) s_pInstance = nullptr;
}
