/*
 * Creates render-target textures up front and lends them through Take and Give, the
 * longest-waiting one first. If one creation fails, all are released and the pool stays empty, so
 * Take returns null.
 */
#include "render/HalixTargetTexturePool.h"

#include "render/HalixD3DDevice.h"

HalixTargetTexturePool::HalixTargetTexturePool(HalixD3DDevice* device, IDirect3DDevice9* d3d, int count,
                                               int width, int height) {
    if (!device || !d3d || !device->CanRenderToTexture() || count <= 0 || width <= 0 || height <= 0) return;
    m_Width = width;
    m_Height = height;
    m_D3D = d3d;
    for (int i = 0; i < count; ++i) {
        IDirect3DTexture9* texture = nullptr;
        if (FAILED(d3d->CreateTexture(static_cast<UINT>(width), static_cast<UINT>(height), 1,
                                      D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &texture)) ||
            !texture) {
            ReleaseAll();
            return;
        }
        m_Textures.push_back(texture);
    }
    m_FreeCount = count;
}

HalixTargetTexturePool::~HalixTargetTexturePool() {
    ReleaseAll();
}

IDirect3DTexture9* HalixTargetTexturePool::Take() {
    if (m_FreeCount <= 0 || m_Textures.empty()) return nullptr;
    IDirect3DTexture9* texture = m_Textures.front();
    m_Textures.pop_front();
    --m_FreeCount;
    return texture;
}

// Each taken texture must come back once; a second Give would list it twice.
void HalixTargetTexturePool::Give(IDirect3DTexture9* texture) {
    if (!texture) return;
    m_Textures.push_back(texture);
    ++m_FreeCount;
}

void HalixTargetTexturePool::ReleaseAll() {
    // Reaches only the textures in the list: one still on loan stays with its borrower, to be
    // released there or given back.
    for (IDirect3DTexture9* texture : m_Textures) texture->Release();
    m_Textures.clear();
    m_FreeCount = 0;
}
