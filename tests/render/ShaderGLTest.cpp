/*
 * Draws a quad through the shader system on a real GL device and checks the pixels read back, then
 * goes through the techniques of the loaded effects. Both bodies run inside RunWithGL3D, which
 * supplies the system and skips where there is no context. A draw keeps a fixed order: shader,
 * type parameters, material and technique are chosen first, then come the transform, texture,
 * vertex declaration and stream, and EndShader closes it.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "render/HalixCamera.h"
#include "render/HalixRenderResources.h"
#include "render/HalixShaderSystem.h"
#include "render/HalixTextureSet.h"
#include "render/RenderGLSupport.h"

namespace {

// Nine four-byte fields make 36 bytes without padding. The size serves as the stream stride, so
// fields must keep the order of the declaration.
struct MeshVertex {  // the static mesh declaration: position, normal, colour, uv
    float x, y, z, nx, ny, nz;
    uint32_t colour;
    float u, v;
};

// A lit, fogged, textured quad through the shader path on llvmpipe, read back.
TEST(ShaderGLTest, LitFoggedTexturedMeshDrawsThroughItsTechnique) {
    rendertest::RunWithGL3D(64, 64, [](rendertest::Headless3D& gl, std::string&) {
        Halix3DClass& system = *gl.system;
        IDirect3DDevice9* d3d = gl.D3D();
        HalixD3DDevice* device = system.GetDevice();
        HalixCamera* camera = system.GetCamera();
        HalixShaderSystem* shaders = system.GetRenderResources()->GetShaderSystem();
        ASSERT_NE(shaders, nullptr);

        camera->SetProjection(0.7f, 64.0f, 64.0f, 1.0f, 101.0f);
        camera->SetLookAt(0.0f, 0.0f, -10.0f, 0.0f, 0.0f, 0.0f);
        // Light straight onto the quad, no ambient, white material: lit = texture.
        device->Material().Diffuse = {1.0f, 1.0f, 1.0f, 1.0f};
        device->SetAmbientColor(0.0f, 0.0f, 0.0f);
        device->SetDirectionalLight(0.0f, 0.0f, 1.0f, 1.0f, 1.0f, 1.0f);
        // Red fog from 1 to 19: half fog at the quad's depth of 10.
        device->SetFog(1, 3, 255.0f, 0.0f, 0.0f, 0.0f, 0.18f, 0.0f);

        // Texture: left half green, right half blue (the effect samples linearly).
        IDirect3DTexture9* texture = nullptr;
        ASSERT_EQ(d3d->CreateTexture(4, 1, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &texture), D3D_OK);
        D3DLOCKED_RECT locked;
        ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
        // Two texels per colour keep the samples pure: u 0.25 lies between two green texels and u
        // 0.75 between two blue ones, so linear filtering mixes nothing in.
        const uint32_t texels[4] = {0xFF00FF00u, 0xFF00FF00u, 0xFF0000FFu, 0xFF0000FFu};
        std::memcpy(locked.pBits, texels, sizeof(texels));
        texture->UnlockRect(0);

        const MeshVertex quad[6] = {
            {-1, -1, 0, 0, 0, -1, 0xFFFFFFFF, 0, 1}, {-1, 1, 0, 0, 0, -1, 0xFFFFFFFF, 0, 0},
            {1, 1, 0, 0, 0, -1, 0xFFFFFFFF, 1, 0},   {-1, -1, 0, 0, 0, -1, 0xFFFFFFFF, 0, 1},
            {1, 1, 0, 0, 0, -1, 0xFFFFFFFF, 1, 0},   {1, -1, 0, 0, 0, -1, 0xFFFFFFFF, 1, 1}};
        IDirect3DVertexBuffer9* vb = nullptr;
        ASSERT_EQ(d3d->CreateVertexBuffer(sizeof(quad), 0, 0, D3DPOOL_MANAGED, &vb), D3D_OK);
        void* bytes = nullptr;
        vb->Lock(0, 0, &bytes, 0);
        std::memcpy(bytes, quad, sizeof(quad));
        vb->Unlock();

        d3d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
        d3d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
        // Only the colour target is cleared, so depth testing is off to keep old depth values from
        // hiding the quad.
        d3d->SetRenderState(D3DRS_ZENABLE, 0);
        HalixTextureSet material;
        shaders->SelectShader(8);
        shaders->SetTypeParameters();
        shaders->SetMaterial(&material);
        EXPECT_EQ(shaders->TechniqueName({&material, 0, ""}), "D2020");
        EXPECT_EQ(shaders->SelectTechnique({&material, 0, ""}), 1u);
        D3DXMATRIX world;
        D3DXMatrixIdentity(&world);
        // Expects a shader and technique to be selected already, and ends the shader after the
        // draw.
        auto drawQuad = [&] {
            shaders->SetTransformParameters(world);
            shaders->GetCurrent()->SetTexture(11, texture);
            shaders->ApplyVertexDeclaration();
            d3d->SetStreamSource(0, vb, 0, sizeof(MeshVertex));
            ASSERT_EQ(d3d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 2), D3D_OK);
            shaders->EndShader();
        };
        drawQuad();

        std::vector<uint32_t> argb;
        UINT w = 0, h = 0;
        ASSERT_TRUE(d3d->ReadRenderTarget(argb, w, h));
        // The middles of the two halves.
        int lx = 0, ly = 0, rx = 0, ry = 0;
        D3DXVECTOR3 left(-0.5f, 0.0f, 0.0f), right(0.5f, 0.0f, 0.0f);
        camera->WorldToScreen(&left, &lx, &ly);
        camera->WorldToScreen(&right, &rx, &ry);
        // Half texture, half red fog.
        EXPECT_TRUE(testsupport::PixelNear(argb, w, lx, ly, 0x808000u, 8));
        EXPECT_TRUE(testsupport::PixelNear(argb, w, rx, ry, 0x800080u, 8));
        // The quad does not reach this corner, which must keep the clear colour.
        EXPECT_TRUE(testsupport::PixelNear(argb, w, 2, 2, 0x000000u, 2));

        // User clip planes reach the technique, and a changed plane replaces the one it drew with before.
        const float keepLeft[4] = {-1.0f, 0.0f, 0.0f, 0.0f}, keepRight[4] = {1.0f, 0.0f, 0.0f, 0.0f};
        struct Case {
            const float* plane;
            DWORD enable;
            bool left, right;
        };
        // The last case leaves the plane set but clears its enable bit, so both halves must
        // return.
        for (Case c : {Case{keepLeft, 1, true, false}, Case{keepRight, 1, false, true},
                       Case{keepRight, 0, true, true}}) {
            d3d->SetClipPlane(0, c.plane);
            d3d->SetRenderState(D3DRS_CLIPPLANEENABLE, c.enable);
            d3d->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u, 1.0f, 0);
            // The previous draw ended the shader, so shader and technique are selected again; that
            // is also when a changed plane has to be picked up.
            shaders->SelectShader(8);
            shaders->SelectTechnique({&material, 0, ""});
            drawQuad();
            ASSERT_TRUE(d3d->ReadRenderTarget(argb, w, h));
            // Black means the half was clipped and the clear colour shows, hence the negated
            // expectation.
            EXPECT_EQ(testsupport::PixelNear(argb, w, lx, ly, 0x000000u, 2), !c.left) << c.enable;
            EXPECT_EQ(testsupport::PixelNear(argb, w, rx, ry, 0x000000u, 2), !c.right) << c.enable;
        }
        d3d->SetRenderState(D3DRS_CLIPPLANEENABLE, 0);
        vb->Release();
        texture->Release();
    });
}

}  // namespace

namespace {

// True when the name ends in one of the suffixes and is longer than it. "D2011" ends in "2011" and
// is skipped; "D2020" matches none and is kept.
bool ShaderGLSkipsVersionVariant(const std::string& name) {
    for (const char* suffix : {"2011", "1111", "110", "00", "Min"})
        if (name.size() > std::strlen(suffix) &&
            name.compare(name.size() - std::strlen(suffix), std::string::npos, suffix) == 0)
            return true;
    return false;
}

// Every technique of every effect compiles on GL (one shader-model suffix each: the others only
// change the name, not the code).
TEST(ShaderGLTest, EveryTechniqueOfEveryEffectCompiles) {
    rendertest::RunWithGL3D(16, 16, [](rendertest::Headless3D& gl, std::string&) {
        HalixShaderSystem* shaders = gl.system->GetRenderResources()->GetShaderSystem();
        ASSERT_NE(shaders, nullptr);
        int compiled = 0;
        for (int type = 1; type <= 29; ++type) {
            HalixShader* shader = shaders->Find(type);
            // Not every type number has to have a shader; gaps are passed over.
            if (!shader) continue;
            ID3DXEffect* effect = shader->GetEffect();
            D3DXHANDLE technique = nullptr;
            // A null handle starts the enumeration, each handle found leads to the next, and null
            // ends it.
            for (effect->FindNextValidTechnique(nullptr, &technique); technique;
                 effect->FindNextValidTechnique(technique, &technique)) {
                D3DXTECHNIQUE_DESC desc;
                effect->GetTechniqueDesc(technique, &desc);
                if (ShaderGLSkipsVersionVariant(desc.Name) && std::strcmp(desc.Name, "D2020") != 0) continue;
                // A non-fatal check, so one broken technique does not hide the others; the message
                // names the effect and technique.
                EXPECT_EQ(effect->SetTechnique(technique), D3D_OK) << effect->Label() << ":" << desc.Name;
                ++compiled;
            }
        }
        // Without this floor the test would pass with nothing checked if no shader were found.
        EXPECT_GT(compiled, 100);
    });
}

}  // namespace
