// Draws small scenes through the Direct3D 9 device on OpenGL and checks the pixels read back, the
// state GL holds or the number of GL calls made. The test bodies run inside RunWithGLDevice or
// RunInGLChild, set their state with Direct3D calls, draw with DrawPrimitiveUP and get pixels
// through ReadRenderTarget. Each releases its resources and then calls FlushGarbage as its last
// step. The later tests share MakeTexture, DrawScreenQuad and PixelAt. The macro has to come
// before the GL header, which otherwise does not declare the functions that UnitZeroMinFilter
// calls.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "fixtures/TextureWriter.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3DXTexture.h"
#include "support/GLTestDevice.h"
#include "support/TempDir.h"

namespace {

// The size of the back buffer. Probe positions such as 63,47 and 32,24 and the texture coordinates
// worked out for the sampler cases rest on it, so a new size needs new probes.
constexpr UINT kWidth = 64, kHeight = 48;

// The layout of XYZRHW | DIFFUSE | TEX1: 16 + 4 + 8 = 28 bytes in this order. DrawPrimitiveUP
// reads the array as raw bytes with sizeof as the stride, so the fields must follow the FVF code.
struct ScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR colour;
    float u, v;
};

TEST(D3D9GLTest, ClearsAndDrawsATexturedQuadFromAGtx) {
    testsupport::RunWithGLDevice(kWidth, kHeight, true, [](IDirect3DDevice9* d, std::string&) {
        // A 2x2 texture: red, green / blue, white, written as a .gtx and read back like the engine does.
        testsupport::TempDir dir;
        std::string path =
            dir.Write("quad.gtx", fixtures::GtxFromDds(fixtures::DdsArgb(
                                      2, 2, {0xFFFF0000u, 0xFF00FF00u, 0xFF0000FFu, 0xFFFFFFFFu})));
        std::string bytes = testsupport::ReadWholeFile(path);
        // The loader wants the DDS magic, so its three letters are written over the start of the
        // .gtx bytes. The fourth byte of the magic and all that follows is used as the file has
        // it.
        std::memcpy(bytes.data(), "DDS", 3);
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(D3DXCreateTextureFromFileInMemoryEx(d, bytes.data(), static_cast<UINT>(bytes.size()), 0, 0,
                                                      1, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                      D3DX_DEFAULT, 0, nullptr, nullptr, &texture),
                  D3D_OK);

        // Blue 64 is 0x40, the background that the probes outside the quad expect.
        ASSERT_EQ(d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, D3DCOLOR_XRGB(0, 0, 64), 1.0f, 0),
                  D3D_OK);
        d->BeginScene();
        // Pixels 8..23 in both directions: Direct3D's half-pixel offset puts texel centres on pixels.
        const float l = 7.5f, t = 7.5f, r = 23.5f, b = 23.5f;
        // Sixteen pixels show two texels, so each texel covers 8 x 8 pixels. Pixel 8 gets u = (8 -
        // 7.5) / 16 = 0.03, in the first texel, and pixel 16 gets 8.5 / 16 = 0.53, in the second.
        ScreenVertex quad[4] = {{l, t, 0.5f, 1, 0xFFFFFFFFu, 0, 0},
                                {r, t, 0.5f, 1, 0xFFFFFFFFu, 1, 0},
                                {l, b, 0.5f, 1, 0xFFFFFFFFu, 0, 1},
                                {r, b, 0.5f, 1, 0xFFFFFFFFu, 1, 1}};
        d->SetTexture(0, texture);
        // Point filters keep neighbouring texels from blending, so the probes can ask for exact
        // colours.
        d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        d->SetRenderState(D3DRS_LIGHTING, 0);
        d->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
        ASSERT_EQ(d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex)), D3D_OK);
        d->EndScene();

        std::vector<uint32_t> pixels;
        UINT w = 0, h = 0;
        ASSERT_TRUE(d->ReadRenderTarget(pixels, w, h));
        ASSERT_EQ(w, kWidth);
        ASSERT_EQ(h, kHeight);
        // Rows come top first, w pixels each. The alpha byte is forced to FF, so only the colour
        // is compared.
        auto at = [&](int x, int y) { return pixels[static_cast<size_t>(y) * w + x] | 0xFF000000u; };
        // Four probes lie outside the quad, two of them right at its edge. The others take the
        // first and last pixel of each texel's block, so a shift by a single pixel fails.
        struct Probe {
            int x, y;
            uint32_t colour;
        } probes[] = {
            {0, 0, 0xFF000040u},  {7, 8, 0xFF000040u},   {24, 24, 0xFF000040u}, {63, 47, 0xFF000040u},
            {8, 8, 0xFFFF0000u},  {15, 15, 0xFFFF0000u}, {16, 8, 0xFF00FF00u},  {23, 15, 0xFF00FF00u},
            {8, 16, 0xFF0000FFu}, {15, 23, 0xFF0000FFu}, {16, 16, 0xFFFFFFFFu}, {23, 23, 0xFFFFFFFFu},
        };
        for (const Probe& p : probes) EXPECT_EQ(at(p.x, p.y), p.colour) << p.x << "," << p.y;

        EXPECT_EQ(d->Present(nullptr, nullptr, nullptr, nullptr), D3D_OK);
        texture->Release();
        d->FlushGarbage();
    });
}

// The layout of XYZ | DIFFUSE, 16 bytes. Without rhw the vertices go through the world, view and
// projection transforms.
struct ClipVertex {
    float x, y, z;
    D3DCOLOR colour;
};

// A quad over the whole view with identity transforms, cut by a world-space user clip plane.
TEST(D3D9GLTest, UserClipPlanesCutFixedFunctionDrawsInWorldSpace) {
    testsupport::RunWithGLDevice(kWidth, kHeight, false, [](IDirect3DDevice9* d, std::string&) {
        D3DMATRIX identity{};
        // With all three transforms the identity, world space is also clip space, and the quad
        // from -1 to 1 fills the viewport.
        for (int i = 0; i < 4; ++i) identity.m[i][i] = 1.0f;
        for (D3DTRANSFORMSTATETYPE t : {D3DTS_WORLD, D3DTS_VIEW, D3DTS_PROJECTION})
            d->SetTransform(t, &identity);
        const D3DVIEWPORT9 viewport{0, 0, kWidth, kHeight, 0.0f, 1.0f};
        d->SetViewport(&viewport);
        d->SetRenderState(D3DRS_LIGHTING, 0);
        // Without culling the winding of the strip does not matter, so a missing half can only be
        // the work of the clip plane.
        d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        d->SetRenderState(D3DRS_ZENABLE, 0);
        d->SetFVF(D3DFVF_XYZ | D3DFVF_DIFFUSE);
        const ClipVertex quad[4] = {{-1, -1, 0.5f, 0xFFFFFFFFu},
                                    {-1, 1, 0.5f, 0xFFFFFFFFu},
                                    {1, -1, 0.5f, 0xFFFFFFFFu},
                                    {1, 1, 0.5f, 0xFFFFFFFFu}};
        // A plane keeps the points where ax + by + cz + d is not negative. Here that is x >= 0,
        // the right half of the view.
        const float keepRight[4] = {1.0f, 0.0f, 0.0f, 0.0f};
        // Planes are numbered 0 to 5, so 6 is the first index out of range.
        EXPECT_EQ(d->SetClipPlane(6, keepRight), D3DERR_INVALIDCALL);
        ASSERT_EQ(d->SetClipPlane(0, keepRight), D3D_OK);
        float back[4] = {};
        d->GetClipPlane(0, back);
        EXPECT_EQ(back[0], 1.0f);
        // Bit 2 enables plane 2, which was never set: a zero plane must not cut anything either.
        struct Case {
            // A mask with one bit for each plane. Only the value 1 turns on plane 0, the one with
            // a cut, and so only that case expects the left side to stay black.
            DWORD enable;
            uint32_t left, right;
        };
        for (Case c : {Case{0, 0xFFFFFFFFu, 0xFFFFFFFFu}, Case{1, 0xFF000000u, 0xFFFFFFFFu},
                       Case{2, 0xFFFFFFFFu, 0xFFFFFFFFu}}) {
            d->SetRenderState(D3DRS_CLIPPLANEENABLE, c.enable);
            // Each case starts from black again; otherwise the white left by the case before would
            // hide a cut.
            d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
            ASSERT_EQ(d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ClipVertex)), D3D_OK);
            std::vector<uint32_t> pixels;
            UINT w = 0, h = 0;
            ASSERT_TRUE(d->ReadRenderTarget(pixels, w, h));
            // Columns 8 and 56 lie well inside the two halves, away from the cut at column 32.
            EXPECT_TRUE(testsupport::PixelNear(pixels, w, 8, 24, c.left, 0)) << c.enable;
            EXPECT_TRUE(testsupport::PixelNear(pixels, w, 56, 24, c.right, 0)) << c.enable;
        }
        d->FlushGarbage();
    });
}

// The layout of XYZRHW | DIFFUSE | SPECULAR, 24 bytes. The alpha of specular is the fog factor of
// a pretransformed vertex: 255 is no fog, 0 is nothing but fog.
struct LitScreenVertex {
    float x, y, z, rhw;
    D3DCOLOR diffuse, specular;
};

// Each fixed-function state compiles to its own program: a state met again must find its program with
// the values of this draw, not those it had when it was last used, and the stage, alpha test and fog
// settings must give what the general program gave.
TEST(D3D9GLTest, TextureStagesAlphaTestAndFogKeepTheirResultsWhenTheStateComesBack) {
    testsupport::RunWithGLDevice(kWidth, kHeight, false, [](IDirect3DDevice9* d, std::string&) {
        // With the half-pixel offset, -0.5 to 63.5 and -0.5 to 47.5 cover each pixel of the back
        // buffer.
        const float r = kWidth - 0.5f, b = kHeight - 0.5f;
        const LitScreenVertex quad[4] = {{-0.5f, -0.5f, 0.5f, 1, 0xFF00FF00u, 0x00000000u},
                                         {r, -0.5f, 0.5f, 1, 0xFF00FF00u, 0x00000000u},
                                         {-0.5f, b, 0.5f, 1, 0xFF00FF00u, 0x00000000u},
                                         {r, b, 0.5f, 1, 0xFF00FF00u, 0x00000000u}};
        d->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_SPECULAR);
        d->SetRenderState(D3DRS_LIGHTING, 0);
        struct Case {
            const char* what;
            DWORD op0, arg0, op1, arg1, tfactor;
            DWORD alphaRef;  // alpha test (greater) against the factor's alpha when not 0
            bool fog;        // fog from the specular alpha (0): all fog colour
            uint32_t expected;
        };
        const DWORD tf = D3DTA_TFACTOR, cur = D3DTA_CURRENT, dif = D3DTA_DIFFUSE;
        // Worked by hand: the complement takes each channel from 255, so 20 40 60 becomes DF BF
        // 9F. Adding factor 400000 to the green diffuse gives 40FF00. The factor's alpha 0x40 is
        // not greater than 0x80, so that quad vanishes and the black clear stays, but it is
        // greater than 0x20. The order counts: states come back after others with a new factor.
        const Case cases[] = {
            {"factor", D3DTOP_SELECTARG1, tf, D3DTOP_DISABLE, 0, 0xFFFF0000u, 0, false, 0xFFFF0000u},
            {"diffuse", D3DTOP_SELECTARG1, dif, D3DTOP_DISABLE, 0, 0xFFFF0000u, 0, false, 0xFF00FF00u},
            {"factor again, new value", D3DTOP_SELECTARG1, tf, D3DTOP_DISABLE, 0, 0xFF0000FFu, 0, false,
             0xFF0000FFu},
            {"complement in stage 1", D3DTOP_SELECTARG1, tf, D3DTOP_SELECTARG1, cur | D3DTA_COMPLEMENT,
             0xFF204060u, 0, false, 0xFFDFBF9Fu},
            {"add", D3DTOP_ADD, tf, D3DTOP_DISABLE, 0, 0xFF400000u, 0, false, 0xFF40FF00u},
            {"alpha test fails", D3DTOP_SELECTARG1, tf, D3DTOP_DISABLE, 0, 0x40FFFFFFu, 0x80, false,
             0xFF000000u},
            {"alpha test passes", D3DTOP_SELECTARG1, tf, D3DTOP_DISABLE, 0, 0x40FFFFFFu, 0x20, false,
             0xFFFFFFFFu},
            {"fog", D3DTOP_SELECTARG1, tf, D3DTOP_DISABLE, 0, 0xFFFF0000u, 0, true, 0xFF0000FFu},
            {"factor after fog", D3DTOP_SELECTARG1, tf, D3DTOP_DISABLE, 0, 0xFFFFFF00u, 0, false,
             0xFFFFFF00u},
        };
        for (const Case& c : cases) {
            // Device state lasts from one draw to the next, so each case writes all the fields it
            // has, even where they equal those of the case before.
            d->SetTextureStageState(0, D3DTSS_COLOROP, c.op0);
            d->SetTextureStageState(0, D3DTSS_COLORARG1, c.arg0);
            // Only the ADD case reads this second argument; SELECTARG1 takes the first alone.
            d->SetTextureStageState(0, D3DTSS_COLORARG2, dif);
            // Alpha comes from the factor in every case, which makes the factor's top byte the
            // input of the alpha test.
            d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
            d->SetTextureStageState(0, D3DTSS_ALPHAARG1, tf);
            d->SetTextureStageState(1, D3DTSS_COLOROP, c.op1);
            d->SetTextureStageState(1, D3DTSS_COLORARG1, c.arg1);
            d->SetRenderState(D3DRS_TEXTUREFACTOR, c.tfactor);
            // A reference of 0 turns the test off, and the function and reference set next then
            // have no effect.
            d->SetRenderState(D3DRS_ALPHATESTENABLE, c.alphaRef != 0);
            d->SetRenderState(D3DRS_ALPHAFUNC, D3DCMP_GREATER);
            d->SetRenderState(D3DRS_ALPHAREF, c.alphaRef);
            d->SetRenderState(D3DRS_FOGENABLE, c.fog);
            d->SetRenderState(D3DRS_FOGCOLOR, 0xFF0000FFu);
            d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
            ASSERT_EQ(d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(LitScreenVertex)), D3D_OK);
            std::vector<uint32_t> pixels;
            UINT w = 0, h = 0;
            ASSERT_TRUE(d->ReadRenderTarget(pixels, w, h));
            EXPECT_TRUE(testsupport::PixelNear(pixels, w, kWidth / 2, kHeight / 2, c.expected, 2)) << c.what;
        }
        d->FlushGarbage();
    });
}

// A managed A8R8G8B8 texture of the given texels, rows top first.
IDirect3DTexture9* MakeTexture(IDirect3DDevice9* d, UINT w, UINT h, const std::vector<uint32_t>& texels) {
    // The caller owns the returned reference and releases it. Null means that the texture could
    // not be created.
    IDirect3DTexture9* texture = nullptr;
    if (d->CreateTexture(w, h, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture) != D3D_OK) return nullptr;
    D3DLOCKED_RECT locked;
    if (texture->LockRect(0, &locked, nullptr, 0) != D3D_OK) return texture;
    // Copied row by row, because Pitch is the driver's row length in bytes and may be more than w
    // * 4.
    for (UINT y = 0; y < h; ++y)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + y * locked.Pitch, texels.data() + y * w, w * 4);
    texture->UnlockRect(0);
    return texture;
}

// The whole back buffer as one textured screen quad, u running from 0 to uEnd.
void DrawScreenQuad(IDirect3DDevice9* d, float uEnd = 1.0f) {
    // Pixel x gets u = (x + 0.5) / 64 * uEnd. Above 1, uEnd runs past the texture's edge, and the
    // address mode decides what is seen there.
    const float r = kWidth - 0.5f, b = kHeight - 0.5f;
    const ScreenVertex quad[4] = {{-0.5f, -0.5f, 0.5f, 1, 0xFFFFFFFFu, 0, 0},
                                  {r, -0.5f, 0.5f, 1, 0xFFFFFFFFu, uEnd, 0},
                                  {-0.5f, b, 0.5f, 1, 0xFFFFFFFFu, 0, 1},
                                  {r, b, 0.5f, 1, 0xFFFFFFFFu, uEnd, 1}};
    // Only the vertex format is set here. Texture, stages and sampler are whatever the caller left
    // on the device, which is what the tests below are after.
    d->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1);
    EXPECT_EQ(d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, sizeof(ScreenVertex)), D3D_OK);
}

// Gives the colour as 0xRRGGBB without alpha. A failed read or a position outside the target gives
// 0, the same as black. Each call reads the whole current target, so it also serves as the
// readback between draws.
uint32_t PixelAt(IDirect3DDevice9* d, int x, int y) {
    std::vector<uint32_t> pixels;
    UINT w = 0, h = 0;
    if (!d->ReadRenderTarget(pixels, w, h) || x >= static_cast<int>(w) || y >= static_cast<int>(h)) return 0;
    return pixels[static_cast<size_t>(y) * w + static_cast<size_t>(x)] & 0xFFFFFFu;
}

// The GL device sends only what changed: whatever changes GL behind its back (a render-target switch, an
// upload on the render thread, a readback, new sampler states, objects freed and their names made again)
// must still give the pixels of the state the draw asked for.
TEST(D3D9GLTest, DrawsKeepTheirPixelsAcrossTargetSwitchesUploadsReadbacksAndSamplerChanges) {
    testsupport::RunInGLChild([](std::string& skip) {
        // Drivers give a freed name out again; Mesa does so only when asked.
        setenv("force_gl_names_reuse", "true", 1);
        // The device is made here and not by RunWithGLDevice, because the variable has to be set
        // before the driver starts up and reads it.
        testsupport::GLTestDevice gl(kWidth, kHeight, true);
        IDirect3DDevice9* d = gl.Device();
        if (!d) {
            skip = "no OpenGL 3.3 here: " + gl.Why();
            return;
        }
        d->SetRenderState(D3DRS_LIGHTING, 0);
        d->SetRenderState(D3DRS_ZENABLE, 0);
        for (D3DSAMPLERSTATETYPE f : {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER})
            d->SetSamplerState(0, f, D3DTEXF_POINT);
        IDirect3DSurface9* back = nullptr;
        ASSERT_EQ(d->GetRenderTarget(0, &back), D3D_OK);
        // An ASSERT inside a lambda leaves just the lambda. Callers therefore wrap the call in
        // ASSERT_NO_FATAL_FAILURE, or the test would go on with null pointers.
        auto makeTarget = [&](IDirect3DTexture9** texture, IDirect3DSurface9** surface) {
            ASSERT_EQ(
                d->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, texture),
                D3D_OK);
            ASSERT_EQ((*texture)->GetSurfaceLevel(0, surface), D3D_OK);
        };
        IDirect3DTexture9* target = nullptr;
        IDirect3DSurface9* targetSurface = nullptr;
        ASSERT_NO_FATAL_FAILURE(makeTarget(&target, &targetSurface));

        // Into the target and back, twice, with a readback of the target in between.
        for (uint32_t colour : {0xFF0000u, 0x00FF00u}) {
            d->SetRenderTarget(0, targetSurface);
            d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u | colour, 1.0f, 0);
            EXPECT_EQ(PixelAt(d, 8, 8), colour);
            d->SetRenderTarget(0, back);
            // Black first, so that a quad that did not draw reads as 0 and not as the colour of
            // the target. The second colour of the loop shows that the first round's contents are
            // not sampled again.
            d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
            d->SetTexture(0, target);
            DrawScreenQuad(d);
            EXPECT_EQ(PixelAt(d, 32, 24), colour) << "target cleared to " << std::hex << colour;
        }

        // A texture filled again between draws goes up on its own unit: stage 1's texture stays.
        IDirect3DTexture9* first = MakeTexture(d, 1, 1, {0xFFFFFFFFu});
        IDirect3DTexture9* second = MakeTexture(d, 1, 1, {0xFFFF0000u});
        ASSERT_TRUE(first && second);
        d->SetTexture(0, first);
        d->SetTexture(1, second);
        // Stage 1 multiplies its own texture with the result of stage 0: white times red is red.
        d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_MODULATE);
        d->SetTextureStageState(1, D3DTSS_COLORARG1, D3DTA_TEXTURE);
        d->SetTextureStageState(1, D3DTSS_COLORARG2, D3DTA_CURRENT);
        DrawScreenQuad(d);
        EXPECT_TRUE(testsupport::PixelNear({PixelAt(d, 32, 24)}, 1, 0, 0, 0xFF0000u, 1));
        D3DLOCKED_RECT locked;
        ASSERT_EQ(first->LockRect(0, &locked, nullptr, 0), D3D_OK);
        *static_cast<uint32_t*>(locked.pBits) = 0xFF808080u;
        first->UnlockRect(0);
        DrawScreenQuad(d);
        // Grey 0x80 times red gives 0x800000. Had the upload taken the place of the red texture on
        // unit 1, the product would be a different colour.
        EXPECT_TRUE(testsupport::PixelNear({PixelAt(d, 32, 24)}, 1, 0, 0, 0x800000u, 1));
        // The sampler cases below look at texture 0 alone, so stage 1 has to be out of the way.
        d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
        d->SetTexture(1, nullptr);

        // Filters and addressing of a black and a white texel, each state met again after another.
        IDirect3DTexture9* ramp = MakeTexture(d, 2, 1, {0xFF000000u, 0xFFFFFFFFu});
        ASSERT_TRUE(ramp);
        d->SetTexture(0, ramp);
        struct Case {
            const char* what;
            DWORD filter, address;
            float uEnd;
            int x;
            int low, high;  // the red channel's range
        };
        // With uEnd 1, x 28 gives u = 0.445, in the black texel, and x 36 gives 0.57, in the white
        // one. Linear at 0.445 is 39 percent white, about 0x63, well inside its range. With uEnd
        // 2, x 40 gives u = 1.27: wrapping makes it 0.27, which is black, while clamping stays on
        // the last texel, which is white.
        const Case cases[] = {
            {"point", D3DTEXF_POINT, D3DTADDRESS_WRAP, 1, 28, 0, 0},
            {"linear", D3DTEXF_LINEAR, D3DTADDRESS_WRAP, 1, 28, 0x30, 0xD0},
            {"point again", D3DTEXF_POINT, D3DTADDRESS_WRAP, 1, 36, 0xFF, 0xFF},
            {"wrap", D3DTEXF_POINT, D3DTADDRESS_WRAP, 2, 40, 0, 0},
            {"clamp", D3DTEXF_POINT, D3DTADDRESS_CLAMP, 2, 40, 0xFF, 0xFF},
            {"wrap again", D3DTEXF_POINT, D3DTADDRESS_WRAP, 2, 40, 0, 0},
        };
        for (const Case& c : cases) {
            for (D3DSAMPLERSTATETYPE f : {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER})
                d->SetSamplerState(0, f, c.filter);
            d->SetSamplerState(0, D3DSAMP_ADDRESSU, c.address);
            DrawScreenQuad(d, c.uEnd);
            const int red = static_cast<int>(PixelAt(d, c.x, 24) >> 16);
            EXPECT_TRUE(red >= c.low && red <= c.high) << c.what << ": red " << red;
        }
        for (D3DSAMPLERSTATETYPE f : {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER})
            d->SetSamplerState(0, f, D3DTEXF_POINT);
        d->SetSamplerState(0, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);

        // Freed objects give their GL names back, and the next new ones get them again: here the texture
        // unit 0 held and the target's framebuffer.
        d->SetTexture(0, nullptr);
        // The order matters: unbound, released, then flushed, so that the GL name is free before
        // MakeTexture asks for a new one.
        ramp->Release();
        d->FlushGarbage();
        IDirect3DTexture9* fresh = MakeTexture(d, 1, 1, {0xFF0000FFu});
        ASSERT_TRUE(fresh);
        d->SetTexture(0, fresh);
        // If the device still took the old name for bound on unit 0, it would leave out the bind
        // for a new texture of the same name, and the quad would not come out blue.
        DrawScreenQuad(d);
        EXPECT_EQ(PixelAt(d, 32, 24), 0x0000FFu) << "a new texture";
        d->SetTexture(0, nullptr);
        targetSurface->Release();
        target->Release();
        d->FlushGarbage();
        // The same again for a framebuffer: the old target is gone, and the new one may get its
        // names. A stale note of the old framebuffer or its attachment would send the yellow clear
        // elsewhere.
        ASSERT_NO_FATAL_FAILURE(makeTarget(&target, &targetSurface));
        d->SetRenderTarget(0, targetSurface);
        d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFFFFFF00u, 1.0f, 0);
        d->SetRenderTarget(0, back);
        d->SetTexture(0, target);
        DrawScreenQuad(d);
        EXPECT_EQ(PixelAt(d, 32, 24), 0xFFFF00u) << "a new render target";

        d->SetTexture(0, nullptr);
        for (IDirect3DTexture9* t : {first, second, fresh}) t->Release();
        targetSurface->Release();
        target->Release();
        back->Release();
        d->FlushGarbage();
    });
}

// The minifying filter of the sampler object on texture unit 0, asked of GL behind the device's back and
// put back as it was.
GLint UnitZeroMinFilter() {
    GLint active = 0, sampler = 0, filter = 0;
    glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
    // The sampler binding is read for the active unit, so unit 0 has to be active for the
    // question. The former unit goes back afterwards, because the device leaves out calls it
    // thinks needless and would then bind to the wrong unit.
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_SAMPLER_BINDING, &sampler);
    glActiveTexture(static_cast<GLenum>(active));
    // With no sampler object bound there is nothing to ask, and the result stays 0, which is not
    // the value of any filter.
    if (sampler != 0) glGetSamplerParameteriv(static_cast<GLuint>(sampler), GL_TEXTURE_MIN_FILTER, &filter);
    return filter;
}

// A texture of one colour in every texel of every level is sampled through its nearest texel, which gives
// what blending equal texels gives: the same pixels, magnified and minified across the levels, as through
// the blend that a border colour keeps. A texel of another colour brings the blend back.
TEST(D3D9GLTest, AOneColourTextureIsSampledNearestWithThePixelsOfTheBlend) {
    testsupport::RunWithGLDevice(kWidth, kHeight, true, [](IDirect3DDevice9* d, std::string&) {
        d->SetRenderState(D3DRS_LIGHTING, 0);
        d->SetRenderState(D3DRS_ZENABLE, 0);
        constexpr uint32_t kColour = 0xFF3C8A5Du;
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(d->CreateTexture(8, 8, 4, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
        // Pitch counts bytes, so a quarter of it is the step in texels from one row to the next.
        auto fill = [&](UINT level, UINT side, uint32_t colour) {
            D3DLOCKED_RECT locked;
            ASSERT_EQ(texture->LockRect(level, &locked, nullptr, 0), D3D_OK);
            for (UINT y = 0; y < side; ++y)
                for (UINT x = 0; x < side; ++x)
                    static_cast<uint32_t*>(locked.pBits)[y * static_cast<UINT>(locked.Pitch) / 4 + x] =
                        colour;
            texture->UnlockRect(level);
        };
        // The sides are 8, 4, 2 and 1. All four levels get the colour, since one differing level
        // is enough to bring the blend back.
        for (UINT level = 0; level < 4; ++level) ASSERT_NO_FATAL_FAILURE(fill(level, 8u >> level, kColour));
        d->SetTexture(0, texture);
        for (D3DSAMPLERSTATETYPE f : {D3DSAMP_MINFILTER, D3DSAMP_MAGFILTER, D3DSAMP_MIPFILTER})
            d->SetSamplerState(0, f, D3DTEXF_LINEAR);
        // The border has the texture's own colour, so blending with it cannot change a pixel. That
        // lets the border mode serve as the reference picture.
        d->SetSamplerState(0, D3DSAMP_BORDERCOLOR, kColour);
        // Returns the whole back buffer after one draw. It uses EXPECT because ASSERT cannot stand
        // in a function that returns a value.
        auto picture = [&](DWORD address, float uEnd) {
            d->SetSamplerState(0, D3DSAMP_ADDRESSU, address);
            d->SetSamplerState(0, D3DSAMP_ADDRESSV, address);
            d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
            DrawScreenQuad(d, uEnd);
            std::vector<uint32_t> pixels;
            UINT w = 0, h = 0;
            EXPECT_TRUE(d->ReadRenderTarget(pixels, w, h));
            return pixels;
        };
        // Magnified (a third of a texel across a pixel) and minified (about two texels a pixel).
        for (float uEnd : {0.37f, 13.0f}) {
            const std::vector<uint32_t> nearest = picture(D3DTADDRESS_WRAP, uEnd);
            // Asked right after the draw, while its sampler is still on unit 0. The Direct3D
            // filters remain linear throughout; only the address mode differs between the two
            // pictures.
            EXPECT_EQ(UnitZeroMinFilter(), GL_NEAREST) << uEnd;
            const std::vector<uint32_t> blended = picture(D3DTADDRESS_BORDER, uEnd);
            EXPECT_EQ(UnitZeroMinFilter(), GL_LINEAR_MIPMAP_LINEAR) << uEnd;
            EXPECT_EQ(nearest, blended) << uEnd;
            // all_of is true for an empty list, so the size is checked first.
            ASSERT_EQ(nearest.size(), static_cast<size_t>(kWidth) * kHeight);
            // Two black pictures would be equal as well, so the colour itself is checked too.
            EXPECT_TRUE(std::all_of(nearest.begin(), nearest.end(), [](uint32_t c) {
                return (c & 0xFFFFFFu) == (kColour & 0xFFFFFFu);
            })) << uEnd;
        }
        // One darker texel in the smallest level is another picture: the blend again.
        ASSERT_NO_FATAL_FAILURE(fill(3, 1, 0xFF000000u));
        // The returned picture is not needed. The draw makes the device look at the refilled
        // texture and choose its filter anew.
        picture(D3DTADDRESS_WRAP, 13.0f);
        EXPECT_EQ(UnitZeroMinFilter(), GL_LINEAR_MIPMAP_LINEAR);

        d->SetTexture(0, nullptr);
        texture->Release();
        d->FlushGarbage();
    });
}

// Draws with one state send nothing again but the draw; a frame with a render target binds each of its
// two framebuffers once and attaches nothing after the first frame.
TEST(D3D9GLTest, RepeatedDrawsWithOneStateSendTheDriverNothingNew) {
    testsupport::RunWithGLDevice(kWidth, kHeight, true, [](IDirect3DDevice9* d, std::string&) {
        d->SetRenderState(D3DRS_LIGHTING, 0);
        IDirect3DTexture9* texture = MakeTexture(d, 1, 1, {0xFF00FF00u});
        IDirect3DTexture9* target = nullptr;
        ASSERT_EQ(
            d->CreateTexture(16, 16, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target),
            D3D_OK);
        IDirect3DSurface9* targetSurface = nullptr;
        IDirect3DSurface9* back = nullptr;
        ASSERT_EQ(target->GetSurfaceLevel(0, &targetSurface), D3D_OK);
        ASSERT_EQ(d->GetRenderTarget(0, &back), D3D_OK);
        d->SetTexture(0, texture);
        DrawScreenQuad(d);
        // Counted from after the first draw, which may send all that the new state needs.
        const D3D9GLCallCounts before = d->GLCallCounts();
        for (int i = 0; i < 10; ++i) DrawScreenQuad(d);
        const D3D9GLCallCounts after = d->GLCallCounts();
        EXPECT_EQ(after.draws - before.draws, 10u);
        // Pointers to members let one loop name and check each counter. Over the ten draws none of
        // these nine may move.
        const std::pair<const char*, uint64_t D3D9GLCallCounts::*> fields[] = {
            {"framebuffer binds", &D3D9GLCallCounts::framebufferBinds},
            {"attachments", &D3D9GLCallCounts::attachments},
            {"active texture", &D3D9GLCallCounts::activeTextures},
            {"texture binds", &D3D9GLCallCounts::textureBinds},
            {"sampler binds", &D3D9GLCallCounts::samplerBinds},
            {"texture parameters", &D3D9GLCallCounts::textureParameters},
            {"attribute pointers", &D3D9GLCallCounts::attribPointers},
            {"programs", &D3D9GLCallCounts::programs},
            {"raster states", &D3D9GLCallCounts::rasterStates}};
        for (const auto& [what, field] : fields) EXPECT_EQ(after.*field - before.*field, 0u) << what;

        D3D9GLCallCounts frameStart{}, frameEnd{};
        // The start and end counts are overwritten in each round, so only the third frame is
        // judged. The earlier ones may still create and attach things.
        for (int frame = 0; frame < 3; ++frame) {
            frameStart = d->GLCallCounts();
            d->SetRenderTarget(0, targetSurface);
            d->SetTexture(0, texture);
            DrawScreenQuad(d);
            d->SetRenderTarget(0, back);
            d->SetTexture(0, target);
            DrawScreenQuad(d);
            DrawScreenQuad(d);
            // Taken before Present, so whatever Present sends stays out of the count.
            frameEnd = d->GLCallCounts();
            d->Present(nullptr, nullptr, nullptr, nullptr);
        }
        // One bind for the target and one for the back buffer. The second quad on the back buffer
        // needs no further bind, though it is the third draw of the frame.
        EXPECT_EQ(frameEnd.framebufferBinds - frameStart.framebufferBinds, 2u);
        EXPECT_EQ(frameEnd.attachments - frameStart.attachments, 0u);
        EXPECT_EQ(frameEnd.draws - frameStart.draws, 3u);

        d->SetTexture(0, nullptr);
        texture->Release();
        targetSurface->Release();
        target->Release();
        back->Release();
        d->FlushGarbage();
    });
}

}  // namespace
