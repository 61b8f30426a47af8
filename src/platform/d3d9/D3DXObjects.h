#pragma once
// D3DX helper objects: the render-to-surface object (draws a scene into a texture surface with its
// own depth buffer); the sprite object the 2D layer shares is in D3DXSprite.h.
#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3DXSprite.h"

struct D3DXRTS_DESC {
    UINT Width = 0;
    UINT Height = 0;
    D3DFORMAT Format = D3DFMT_UNKNOWN;
    BOOL DepthStencil = 0;
    D3DFORMAT DepthStencilFormat = D3DFMT_UNKNOWN;
};

class ID3DXRenderToSurface : public D3D9Object {
public:
    ID3DXRenderToSurface(IDirect3DDevice9* device, const D3DXRTS_DESC& desc);
    HRESULT GetDesc(D3DXRTS_DESC* desc) const;
    // Makes surface the target (with this object's depth buffer) and begins a scene.
    HRESULT BeginScene(IDirect3DSurface9* surface, const D3DVIEWPORT9* viewport);
    // Ends the scene and puts back the device's previous target, depth buffer and viewport.
    HRESULT EndScene(DWORD mipFilter);

private:
    ~ID3DXRenderToSurface() override;
    IDirect3DDevice9* m_Device;
    D3DXRTS_DESC m_Desc;
    IDirect3DSurface9* m_Depth = nullptr;
    IDirect3DSurface9* m_SavedTarget = nullptr;
    IDirect3DSurface9* m_SavedDepth = nullptr;
    D3DVIEWPORT9 m_SavedViewport;
    bool m_InScene = false;
};

HRESULT D3DXCreateRenderToSurface(IDirect3DDevice9* device, UINT width, UINT height, D3DFORMAT format,
                                  BOOL depthStencil, D3DFORMAT depthStencilFormat,
                                  ID3DXRenderToSurface** out);
