#pragma once
// A fixed set of equal render-target textures that projected shadows borrow one at a time. It has
// no lock: every call is made under the render resources' lock.
#include <list>

#include "platform/d3d9/D3D9.h"

class HalixD3DDevice;

class HalixTargetTexturePool {
public:
    HalixTargetTexturePool(HalixD3DDevice* device, IDirect3DDevice9* d3d, int count, int width, int height);
    ~HalixTargetTexturePool();
    HalixTargetTexturePool(const HalixTargetTexturePool&) = delete;
    HalixTargetTexturePool& operator=(const HalixTargetTexturePool&) = delete;

    // A free texture (taken from the front), or null.
    IDirect3DTexture9* Take();
    // Puts a texture back at the end.
    void Give(IDirect3DTexture9* texture);
    void ReleaseAll();

    int GetFreeCount() const { return m_FreeCount; }
    int GetWidth() const { return m_Width; }
    int GetHeight() const { return m_Height; }

private:
    std::list<IDirect3DTexture9*> m_Textures;
    int m_Width = 0;
    int m_Height = 0;
    int m_FreeCount = 0;
    IDirect3DDevice9* m_D3D = nullptr;
};
