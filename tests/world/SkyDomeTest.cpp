#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/XMeshWriter.h"
#include "platform/d3d9/D3D9.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixLightManager.h"
#include "render/RenderGLSupport.h"
#include "render/RenderTestSupport.h"
#include "support/SampleSky.h"
#include "support/TempDir.h"
#include "world/LensFlareClass.h"
#include "world/SkyDome.h"
#include "world/XTextMesh.h"

namespace {

using testsupport::WriteXTextMesh;
using testsupport::XMeshSpec;

TEST(XTextMeshTest, ReadsTheMeshInsideAFrameAndSkipsTheRest) {
    XMeshSpec spec;
    spec.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 2, 2}};
    spec.faces = {{0, 1, 2, 3}, {1, 4, 2}};
    spec.uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0.5f, 0.5f}};
    XTextMesh mesh;
    std::string error;
    ASSERT_TRUE(ReadXTextMesh(WriteXTextMesh(spec), mesh, &error)) << error;
    EXPECT_EQ(mesh.VertexCount(), 5u);
    // Positions are a flat array of three floats per vertex, so index 13 = 4 * 3 + 1 is the y of
    // the fifth vertex, (2, 2, 2).
    EXPECT_EQ(mesh.positions[13], 2.0f);
    // The quad becomes a fan of two triangles.
    EXPECT_EQ(mesh.indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3, 1, 4, 2}));
    ASSERT_EQ(mesh.uvs.size(), 10u);
    // Two floats per vertex here: index 8 = 4 * 2 is the u of the fifth vertex.
    EXPECT_EQ(mesh.uvs[8], 0.5f);
}

TEST(XTextMeshTest, RefusesWhatIsOutOfBounds) {
    XMeshSpec good;
    good.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}};
    good.faces = {{0, 1, 2}};
    const std::string text = WriteXTextMesh(good);
    // Changes the first match only. If the writer's layout changes and the text is no longer
    // found, find gives npos and replace throws, so a case cannot quietly pass the undamaged text
    // on.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string t = text;
        t.replace(t.find(from), from.size(), to);
        return t;
    };
    // The first 16 characters are the format's fixed header (magic, version, encoding, float
    // size), which is why substr(16) swaps the header and keeps the body.
    const std::string cases[] = {
        "xof 0303bin 0032" + text.substr(16),  // binary form
        replaced("3;0,1,2;", "3;0,1,3;"),      // index past the vertices
        replaced("  3;\n", "  70000;\n"),      // vertex count above the limit
        replaced("  3;\n", "  -1;\n"),        replaced("1.000000;1.000000;0.000000", "nan;1;0"),
        replaced("3;0,1,2;", "2;0,1;"),       // a face of two corners
        text.substr(0, text.size() / 2),      // cut inside the mesh
        replaced("Mesh dome", "Other dome"),  // no mesh at all
    };
    for (const std::string& bad : cases) {
        XTextMesh mesh;
        EXPECT_FALSE(ReadXTextMesh(bad, mesh)) << bad.substr(0, 200);
        // A refusal must also leave no indices behind, even when the reader fails after it has
        // begun on the mesh.
        EXPECT_TRUE(mesh.indices.empty());
    }
}

// The three inputs differ so that a wrong swap shows: (1, 2, 3) becomes (100, 300, 200), the
// file's z turning into the height and each value growing a hundredfold.
TEST(SkyDomeTest, DomeVerticesAreSwappedScaledAndLowered) {
    XTextMesh mesh;
    mesh.positions = {1.0f, 2.0f, 3.0f};
    SkyDome::TransformDomeVertices(mesh);
    EXPECT_FLOAT_EQ(mesh.positions[0], 100.0f);
    EXPECT_FLOAT_EQ(mesh.positions[1], 300.0f);
    EXPECT_FLOAT_EQ(mesh.positions[2], 200.0f);
}

TEST(SkyDomeTest, WithoutADeviceTheDomeIsSkippedAndTheFlareKeepsItsTable) {
    SkyDome dome(nullptr, "\\nowhere\\", "");
    EXPECT_FALSE(dome.HasDome());
    EXPECT_FALSE(dome.Draw());
    // Nothing is asserted on these two calls: the test is that they return with a null system.
    dome.Render(0.0f);
    dome.RenderLensFlare();
    const LensFlareClass& flare = dome.GetLensFlare();
    ASSERT_EQ(flare.GetElementCount(), 12);
    EXPECT_EQ(flare.GetElement(0).texture, 2);
    EXPECT_FLOAT_EQ(flare.GetElement(3).size, 0.13f);
    EXPECT_FLOAT_EQ(flare.GetElement(11).position, -1.3f);
    EXPECT_FLOAT_EQ(flare.GetElement(7).blue, 0.6f);
    EXPECT_EQ(LensFlareClass::kElementCount * LensFlareClass::kElementBytes, 2016);
}

TEST(SkyDomeTest, TheFlareIsSetUpButDrawsNothing) {
    rendertest::Headless3D headless;
    ASSERT_TRUE(headless.created);
    LensFlareClass flare;
    flare.Init(headless.system.get(), "\\nowhere\\");
    EXPECT_NE(flare.GetVertexBuffer(), nullptr);
    // The look-at point is the same position that is later passed to Draw as the sun, so a count
    // of 0 cannot be put down to a sun behind the camera.
    HalixCamera* camera = headless.system->GetCamera();
    // The sky's own call: the sun straight ahead of a camera at the origin.
    camera->SetLookAt(0.0f, 0.0f, 0.0f, 57.0f, 169.0f, 2533.0f);
    IDirect3DDevice9* d3d = headless.D3D();
    // 7 is neither of the values expected below, so a read that writes nothing fails the test.
    DWORD blend = 7, zWrite = 7;
    d3d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
    d3d->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    EXPECT_EQ(flare.Draw(57.0f, 169.0f, 2533.0f, 800, 600, 0), 0);
    d3d->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
    d3d->GetRenderState(D3DRS_ZWRITEENABLE, &zWrite);
    EXPECT_EQ(blend, 0u);
    EXPECT_EQ(zWrite, 1u);
}

// The dome lies on the far plane: drawn after the ground it fills only the pixels the ground left
// open, with the picture it gives when drawn first and covered by the ground.
TEST(SkyDomeTest, DrawnAfterTheGroundTheDomeGivesThePictureOfTheDomeDrawnFirst) {
    // A constexpr constant can be read inside the lambda below without being captured.
    constexpr UINT kSide = 64;
    rendertest::RunWithGL3D(kSide, kSide, [](rendertest::Headless3D& gl, std::string&) {
        testsupport::TempDir dir;
        // The sample files must be on disk before the dome is constructed, since HasDome is
        // checked straight afterwards.
        testsupport::WriteSampleSky(dir.Path());
        SkyDome dome(gl.system.get(), dir.Path() + "\\", "");
        ASSERT_TRUE(dome.HasDome());
        HalixLightManager lights(gl.system.get());
        gl.system->SetLightManager(&lights);
        lights.SetSunAngle(0.6f);
        HalixCamera* camera = gl.system->GetCamera();
        camera->SetProjection(0.9f, static_cast<float>(kSide), static_cast<float>(kSide), 10.0f, 8000.0f);
        camera->SetLookAt(0.0f, 100.0f, 0.0f, 0.0f, 120.0f, 400.0f);
        IDirect3DDevice9* d3d = gl.D3D();
        struct Ground {
            float x, y, z, rhw;
            D3DCOLOR colour;
        };
        // The ground: the lower half of the view, farther than the dome mesh itself.
        const float side = static_cast<float>(kSide);
        // XYZRHW vertices bypass the camera, and their z goes to the depth test as it stands.
        // 0.99999 is just nearer than the cleared depth of 1.0, so the ground passes on an empty
        // buffer yet still hides a dome on the far plane. The strip covers rows 32 to 64, about
        // half the picture.
        const Ground ground[4] = {{0.0f, side / 2, 0.99999f, 1.0f, 0xFF208020u},
                                  {side, side / 2, 0.99999f, 1.0f, 0xFF208020u},
                                  {0.0f, side, 0.99999f, 1.0f, 0xFF208020u},
                                  {side, side, 0.99999f, 1.0f, 0xFF208020u}};
        // Sets its shaders, texture and render states anew, because in one of the two orders the
        // dome has just drawn and may have left its own. Otherwise the ground could differ between
        // the pictures for reasons unrelated to depth.
        auto drawGround = [&] {
            d3d->SetVertexShader(nullptr);
            d3d->SetPixelShader(nullptr);
            d3d->SetFVF(D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
            d3d->SetRenderState(D3DRS_ZENABLE, 1);
            d3d->SetRenderState(D3DRS_ZWRITEENABLE, 1);
            d3d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
            d3d->SetRenderState(D3DRS_LIGHTING, 0);
            d3d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);
            d3d->SetTexture(0, nullptr);
            d3d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, ground, sizeof(Ground));
        };
        auto picture = [&](bool domeFirst) {
            d3d->Clear(0, nullptr, D3DCLEAR_TARGET | D3DCLEAR_ZBUFFER, 0xFF000000u, 1.0f, 0);
            d3d->BeginScene();
            if (domeFirst) dome.Render(0.0f);
            drawGround();
            if (!domeFirst) dome.Render(0.0f);
            d3d->EndScene();
            std::vector<uint32_t> argb;
            UINT w = 0, h = 0;
            EXPECT_TRUE(d3d->ReadRenderTarget(argb, w, h));
            return argb;
        };
        const std::vector<uint32_t> first = picture(true), after = picture(false);
        ASSERT_EQ(first.size(), static_cast<size_t>(kSide * kSide));
        // Equality alone would also hold if the dome drew nothing in either order; the counts
        // below rule that out.
        EXPECT_EQ(after, first);
        size_t sky = 0, grass = 0;
        for (uint32_t p : after) {
            // Black is the clear colour, so a pixel that nothing filled counts as neither sky nor
            // grass and makes the sum fall short of the total.
            sky += (p & 0xFFFFFFu) != 0 && p != 0xFF208020u ? 1 : 0;
            grass += p == 0xFF208020u ? 1 : 0;
        }
        // The ground should cover about 2048 of the 4096 pixels; the bound of 1638 leaves some
        // slack at its edge.
        EXPECT_GT(grass, first.size() * 2 / 5) << "the dome left the ground as it was";
        EXPECT_EQ(sky + grass, first.size()) << "the dome filled all that the ground left open";
        // The system holds the address of a local, so it is detached before lights goes out of
        // scope.
        gl.system->SetLightManager(nullptr);
    });
}

// The flare pass leaves the batcher's preset 2: blending and alpha test off, stage 0 the plain texture,
// whatever the cloud dome left.
TEST(SkyDomeTest, TheFlarePassEndsInPresetTwo) {
    rendertest::Headless3D headless;
    ASSERT_TRUE(headless.created);
    ASSERT_NE(headless.system->GetMultiRender(), nullptr);
    SkyDome dome(headless.system.get(), "\\nowhere\\", "");
    IDirect3DDevice9* d3d = headless.D3D();
    // Each state is set to the opposite of what the pass should leave, and after the dome is
    // constructed, so that neither the defaults nor the setup can satisfy the checks.
    d3d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    d3d->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    d3d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    dome.RenderLensFlare();
    DWORD blend = 7, test = 7, colourOp = 0;
    d3d->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
    d3d->GetRenderState(D3DRS_ALPHATESTENABLE, &test);
    d3d->GetTextureStageState(0, D3DTSS_COLOROP, &colourOp);
    EXPECT_EQ(blend, 0u);
    EXPECT_EQ(test, 0u);
    EXPECT_EQ(colourOp, static_cast<DWORD>(D3DTOP_SELECTARG1));
}

}  // namespace
