#pragma once
// Small render-target textures for projected shadows; the pool logic comes with a later issue.
#include "platform/d3d9/D3D9.h"

class HalixD3DDevice;

class HalixTargetTexturePool {
public:
    HalixTargetTexturePool(HalixD3DDevice* device, IDirect3DDevice9* d3d, int count, int width, int height)
        : m_Device(device), m_D3D(d3d), m_Count(count), m_Width(width), m_Height(height) {}
    void ReleaseAll() {}
    int Count() const { return m_Count; }

private:
    [[maybe_unused]] HalixD3DDevice* m_Device;
    [[maybe_unused]] IDirect3DDevice9* m_D3D;
    int m_Count;
    [[maybe_unused]] int m_Width, m_Height;
};
