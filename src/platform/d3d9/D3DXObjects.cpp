/*
 * Redirects drawing into a caller's surface for one scene and then puts the device back as it was.
 * The factory checks its arguments and builds the object, which may own a depth buffer of the
 * requested size. BeginScene saves the device's target, depth buffer and viewport, and EndScene
 * restores them, so the two calls must be paired.
 */
#include "platform/d3d9/D3DXObjects.h"

ID3DXRenderToSurface::ID3DXRenderToSurface(IDirect3DDevice9* device, const D3DXRTS_DESC& desc)
    : m_Device(device), m_Desc(desc) {
    m_Device->AddRef();
    if (desc.DepthStencil)
        m_Device->CreateDepthStencilSurface(desc.Width, desc.Height, desc.DepthStencilFormat,
                                            D3DMULTISAMPLE_NONE, 0, 1, &m_Depth);
}

ID3DXRenderToSurface::~ID3DXRenderToSurface() {
    // A scene left open is closed first, which restores the device and drops the saved surfaces
    // while m_Device is still held.
    if (m_InScene) EndScene(0);
    if (m_Depth) m_Depth->Release();
    m_Device->Release();
}

HRESULT ID3DXRenderToSurface::GetDesc(D3DXRTS_DESC* desc) const {
    if (!desc) return D3DERR_INVALIDCALL;
    *desc = m_Desc;
    return D3D_OK;
}

HRESULT ID3DXRenderToSurface::BeginScene(IDirect3DSurface9* surface, const D3DVIEWPORT9* viewport) {
    // A nested begin would overwrite the saved surfaces and lose their references.
    if (!surface || m_InScene) return D3DERR_INVALIDCALL;
    // The getters add a reference to what they return; EndScene or the failure path below releases
    // it.
    m_Device->GetRenderTarget(0, &m_SavedTarget);
    m_Device->GetDepthStencilSurface(&m_SavedDepth);
    m_Device->GetViewport(&m_SavedViewport);
    HRESULT hr = m_Device->SetRenderTarget(0, surface);
    if (FAILED(hr)) {
        if (m_SavedTarget) m_SavedTarget->Release();
        if (m_SavedDepth) m_SavedDepth->Release();
        m_SavedTarget = m_SavedDepth = nullptr;
        return hr;
    }
    m_Device->SetDepthStencilSurface(m_Depth);
    // Comes after SetRenderTarget, which resets the viewport to the whole new target.
    if (viewport) m_Device->SetViewport(viewport);
    m_InScene = true;
    return m_Device->BeginScene();
}

HRESULT ID3DXRenderToSurface::EndScene(DWORD /*mipFilter*/) {
    if (!m_InScene) return D3DERR_INVALIDCALL;
    m_Device->EndScene();
    if (m_SavedTarget) m_Device->SetRenderTarget(0, m_SavedTarget);
    m_Device->SetDepthStencilSurface(m_SavedDepth);
    // Must follow the target change for the same reason.
    m_Device->SetViewport(&m_SavedViewport);
    if (m_SavedTarget) m_SavedTarget->Release();
    if (m_SavedDepth) m_SavedDepth->Release();
    m_SavedTarget = m_SavedDepth = nullptr;
    m_InScene = false;
    return D3D_OK;
}

HRESULT D3DXCreateRenderToSurface(IDirect3DDevice9* device, UINT width, UINT height, D3DFORMAT format,
                                  BOOL depthStencil, D3DFORMAT depthStencilFormat,
                                  ID3DXRenderToSurface** out) {
    if (!device || !out || width == 0 || height == 0) return D3DERR_INVALIDCALL;
    D3DXRTS_DESC desc;
    desc.Width = width;
    desc.Height = height;
    desc.Format = format;
    desc.DepthStencil = depthStencil;
    desc.DepthStencilFormat = depthStencilFormat;
    *out = new ID3DXRenderToSurface(device, desc);
    return D3D_OK;
}
