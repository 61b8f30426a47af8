/*
 * Draws one lit quad through the fixed-function path of a 32 x 32 GL device and compares the pixel
 * at its centre with a colour worked out by hand. The drawing helper sets its states, the light
 * and the enable flag anew and then reads the target back, so the draws differ only in the light,
 * its index and the flag. The test's draws share one device, so a light enabled at another index
 * carries over to the next draw.
 */
#include <gtest/gtest.h>

#include "platform/d3d9/D3DXMath.h"
#include "support/GLTestDevice.h"

namespace {

// Six packed floats, position then normal: the order in which D3DFVF_XYZ | D3DFVF_NORMAL tells the
// device to read them.
struct LitVertex {
    float x, y, z, nx, ny, nz;
};

// A quad facing the eye, lit by a point light in front of it on the fixed-function path.
std::vector<uint32_t> DrawLitQuad(IDirect3DDevice9* d, const D3DLIGHT9& light, DWORD index, bool enable) {
    D3DXMATRIX identity, view, projection;
    D3DXMatrixIdentity(&identity);
    D3DXVECTOR3 eye(0, 0, -5), at(0, 0, 0), up(0, 1, 0);
    D3DXMatrixLookAtLH(&view, &eye, &at, &up);
    D3DXMatrixPerspectiveFovLH(&projection, 0.8f, 1.0f, 1.0f, 20.0f);
    d->SetTransform(D3DTS_WORLD, &identity);
    d->SetTransform(D3DTS_VIEW, &view);
    d->SetTransform(D3DTS_PROJECTION, &projection);
    // Zeroed apart from diffuse, so with ambient at 0 as well only the light's diffuse term can
    // colour the quad.
    D3DMATERIAL9 material{};
    material.Diffuse = {1, 1, 1, 1};
    d->SetMaterial(&material);
    d->SetRenderState(D3DRS_LIGHTING, 1);
    d->SetRenderState(D3DRS_AMBIENT, 0);
    d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
    d->SetRenderState(D3DRS_ZENABLE, 0);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_DIFFUSE);
    d->SetLight(index, &light);
    d->LightEnable(index, enable);
    const LitVertex quad[4] = {
        {-1, -1, 0, 0, 0, -1}, {-1, 1, 0, 0, 0, -1}, {1, -1, 0, 0, 0, -1}, {1, 1, 0, 0, 0, -1}};
    d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
    d->SetFVF(D3DFVF_XYZ | D3DFVF_NORMAL);
    d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(LitVertex));
    std::vector<uint32_t> argb;
    UINT w = 0, h = 0;
    d->ReadRenderTarget(argb, w, h);
    return argb;
}

TEST(D3D9LightsGLTest, PointAndSpotLightsBeyondLightZeroLight) {
    testsupport::RunWithGLDevice(32, 32, false, [](IDirect3DDevice9* d, std::string&) {
        D3DCAPS9 caps;
        d->GetDeviceCaps(&caps);
        EXPECT_EQ(caps.MaxActiveLights, 8u);
        D3DLIGHT9 point{};
        point.Type = D3DLIGHT_POINT;
        point.Diffuse = {1, 0.5f, 0, 0};
        point.Position = {0, 0, -1};
        point.Range = 10;
        point.Attenuation0 = 1;
        // Lit per vertex, as Direct3D does: each corner is sqrt(3) from the light, N.L = 1 / sqrt(3).
        std::vector<uint32_t> lit = DrawLitQuad(d, point, 5, true);
        // 1 / sqrt(3) = 0.577, so red is 0.577 * 255 = 147 = 0x93, and green at half of it is
        // 0x4A. The four corners agree, so interpolation keeps that colour at the centre.
        EXPECT_TRUE(testsupport::PixelNear(lit, 32, 16, 16, 0x934A00u, 4));
        std::vector<uint32_t> off = DrawLitQuad(d, point, 5, false);
        EXPECT_TRUE(testsupport::PixelNear(off, 32, 16, 16, 0x000000u, 2));
        // Out of range: nothing.
        point.Range = 0.5f;
        std::vector<uint32_t> far = DrawLitQuad(d, point, 5, true);
        EXPECT_TRUE(testsupport::PixelNear(far, 32, 16, 16, 0x000000u, 2));
        // A spot whose inner cone holds the corners lights like the point light; turned away, nothing.
        D3DLIGHT9 spot = point;
        // Light 5 is still enabled, but with its range of 0.5 it adds nothing, so light 3 is seen
        // alone.
        spot.Type = D3DLIGHT_SPOT;
        spot.Range = 10;
        spot.Direction = {0, 0, 1};
        // Theta and Phi span the whole cone: half of 2.6 is 1.3 rad, and a corner lies acos(1 /
        // sqrt(3)) = 0.955 rad off the axis, so it gets the full light.
        spot.Theta = 2.6f;
        spot.Phi = 2.8f;
        spot.Falloff = 1;
        std::vector<uint32_t> spotLit = DrawLitQuad(d, spot, 3, true);
        EXPECT_TRUE(testsupport::PixelNear(spotLit, 32, 16, 16, 0x934A00u, 4));
        spot.Direction = {0, 0, -1};
        std::vector<uint32_t> away = DrawLitQuad(d, spot, 3, true);
        EXPECT_TRUE(testsupport::PixelNear(away, 32, 16, 16, 0x000000u, 2));
    });
}

}  // namespace
