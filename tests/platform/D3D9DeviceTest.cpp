#include <gtest/gtest.h>

#include "fixtures/TextureWriter.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3DXObjects.h"
#include "platform/d3d9/D3DXTexture.h"

namespace {

struct NullDevice {
    NullDevice() {
        D3DPRESENT_PARAMETERS pp;
        pp.BackBufferWidth = 320;
        pp.BackBufferHeight = 240;
        pp.EnableAutoDepthStencil = 1;
        pp.AutoDepthStencilFormat = D3DFMT_D24S8;
        IDirect3DDevice9::CreateNull(pp, 0, &d);
    }
    ~NullDevice() { d->Release(); }
    IDirect3DDevice9* d = nullptr;
};

TEST(D3D9DeviceTest, FvfSizes) {
    struct Case {
        DWORD fvf;
        UINT size;
    } cases[] = {
        {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1, 36},
        {D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX2, 44},
        {D3DFVF_XYZRHW | D3DFVF_DIFFUSE, 20},
        {D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR | D3DFVF_TEX1, 32},
        {D3DFVF_XYZ | D3DFVF_TEX1 | D3DFVF_TEXCOORDSIZE3(0), 24},
        {D3DFVF_XYZB2 | D3DFVF_NORMAL, 32},
        {D3DFVF_DIFFUSE, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(IDirect3DDevice9::FVFSize(c.fvf), c.size) << std::hex << c.fvf;
}

TEST(D3D9DeviceTest, NullDeviceRecordsDrawsWithTheirState) {
    NullDevice n;
    IDirect3DDevice9* d = n.d;
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(d->CreateVertexBuffer(36 * 6, D3DUSAGE_WRITEONLY, 0x152, D3DPOOL_MANAGED, &vb), D3D_OK);
    IDirect3DIndexBuffer9* ib = nullptr;
    ASSERT_EQ(d->CreateIndexBuffer(12, D3DUSAGE_WRITEONLY, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib), D3D_OK);
    uint16_t* idx = nullptr;
    ASSERT_EQ(ib->Lock(0, 0, reinterpret_cast<void**>(&idx), 0), D3D_OK);
    for (int i = 0; i < 6; ++i) idx[i] = static_cast<uint16_t>(i % 3);
    ib->Unlock();

    d->SetFVF(0x152);
    d->SetStreamSource(0, vb, 0, 36);
    d->SetIndices(ib);
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG2);
    D3DMATRIX moved;
    moved._11 = moved._22 = moved._33 = moved._44 = 1.0f;
    moved._41 = 5.0f;
    d->SetTransform(D3DTS_WORLD, &moved);
    d->SetTransform(D3DTS_TEXTURE0, &moved);  // not emulated: reads back as identity
    D3DMATRIX read;
    ASSERT_EQ(d->GetTransform(D3DTS_TEXTURE0, &read), D3D_OK);
    EXPECT_EQ(read._41, 0.0f);
    EXPECT_EQ(read._11, 1.0f);
    ASSERT_EQ(d->GetTransform(D3DTS_WORLD, &read), D3D_OK);
    EXPECT_EQ(read._41, 5.0f);
    EXPECT_EQ(d->BeginScene(), D3D_OK);
    EXPECT_EQ(d->BeginScene(), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->DrawPrimitive(D3DPT_TRIANGLELIST, 3, 1), D3D_OK);
    EXPECT_EQ(d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 3, 0, 3, 0, 2), D3D_OK);
    // Out of range: past the vertex buffer, past the index buffer, indices beyond the vertices.
    EXPECT_EQ(d->DrawPrimitive(D3DPT_TRIANGLELIST, 4, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, 3, 4, 1), D3DERR_INVALIDCALL);
    EXPECT_EQ(d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 4, 0, 3, 0, 1), D3DERR_INVALIDCALL);
    d->EndScene();

    const auto& draws = d->NullControl().draws;
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_FALSE(draws[0].indexed);
    EXPECT_EQ(draws[0].startVertex, 3u);
    EXPECT_TRUE(draws[1].indexed);
    EXPECT_EQ(draws[1].primitiveCount, 2u);
    EXPECT_EQ(draws[1].fvf, 0x152u);
    EXPECT_EQ(draws[1].stride, 36u);
    EXPECT_EQ(draws[1].renderStates[D3DRS_ALPHABLENDENABLE], 1u);
    EXPECT_EQ(draws[1].stage0[D3DTSS_COLOROP], static_cast<DWORD>(D3DTOP_SELECTARG2));
    EXPECT_EQ(draws[1].world._41, 5.0f);
    EXPECT_EQ(draws[1].view._41, 0.0f);
    vb->Release();
    ib->Release();
}

TEST(D3D9DeviceTest, LossAndResetFollowDirect3D) {
    NullDevice n;
    IDirect3DDevice9* d = n.d;
    IDirect3DTexture9* target = nullptr;
    ASSERT_EQ(d->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target),
              D3D_OK);
    d->SimulateDeviceLost();
    EXPECT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3DERR_DEVICELOST);
    EXPECT_EQ(d->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
    D3DPRESENT_PARAMETERS pp = d->PresentParameters();
    EXPECT_EQ(d->Reset(&pp), D3DERR_INVALIDCALL);  // a default-pool texture is alive
    target->Release();
    EXPECT_EQ(d->Reset(&pp), D3D_OK);
    EXPECT_EQ(d->TestCooperativeLevel(), D3D_OK);
    EXPECT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
}

TEST(D3D9DeviceTest, RenderToSurfaceRestoresTheTarget) {
    NullDevice n;
    IDirect3DDevice9* d = n.d;
    IDirect3DTexture9* target = nullptr;
    d->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target);
    IDirect3DSurface9* surface = nullptr;
    target->GetSurfaceLevel(0, &surface);
    ID3DXRenderToSurface* rts = nullptr;
    ASSERT_EQ(D3DXCreateRenderToSurface(d, 64, 64, D3DFMT_A8R8G8B8, 1, D3DFMT_D24S8, &rts), D3D_OK);
    ASSERT_EQ(rts->BeginScene(surface, nullptr), D3D_OK);
    D3DVIEWPORT9 vp;
    d->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 64u);
    rts->EndScene(0);
    d->GetViewport(&vp);
    EXPECT_EQ(vp.Width, 320u);
    IDirect3DSurface9* current = nullptr;
    d->GetRenderTarget(0, &current);
    EXPECT_TRUE(current->IsBackBuffer());
    current->Release();
    rts->Release();
    surface->Release();
    target->Release();
}

TEST(D3D9DeviceTest, DdsReaderRejectsDamagedFiles) {
    std::vector<uint32_t> pixels(16, 0xFF00FF00u);
    std::string good = fixtures::DdsArgb(4, 4, pixels, 3);
    D3D9DdsImage image;
    ASSERT_TRUE(D3D9ParseDds(good.data(), good.size(), image));
    EXPECT_EQ(image.levels, 3u);
    EXPECT_EQ(image.format, D3DFMT_A8R8G8B8);

    std::string bigger = good;
    bigger[16] = '\x7f';  // height far beyond the data
    std::string badFormat = good;
    badFormat[88] = 12;  // a bit count no format has
    for (const std::string& bad : {good.substr(0, 3), good.substr(0, 100), good.substr(0, good.size() - 1),
                                   bigger, badFormat, std::string("DDS ") + std::string(200, '\xff')}) {
        EXPECT_FALSE(D3D9ParseDds(bad.data(), bad.size(), image)) << bad.size();
    }

    NullDevice n;
    IDirect3DTexture9* texture = nullptr;
    // Missing levels are made, a full chain down to 1x1.
    std::string single = fixtures::DdsArgb(4, 4, pixels);
    ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(n.d, single.data(), static_cast<UINT>(single.size()), 0, 0,
                                                  0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                  D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
              D3D_OK);
    EXPECT_EQ(texture->GetLevelCount(), 3u);
    texture->Release();
    std::string junk = "not a picture at all";
    EXPECT_EQ(D3DXCreateTextureFromFileInMemoryEx(n.d, junk.data(), static_cast<UINT>(junk.size()), 0, 0, 0,
                                                  0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                  D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
              D3DXERR_INVALIDDATA);
}

}  // namespace
