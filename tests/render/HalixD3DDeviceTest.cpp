/*
 * Checks the device wrapper against a headless Direct3D device, by reading back render states,
 * lights, materials and recorded draws. The screen fade advances with the performance clock, so
 * its test installs a clock that moves only when told to. The other tests cover value conversion
 * and clamping, adapter names, shader capabilities, a lost device and a change of display mode.
 * The display change needs its calls in order: release the resources, change the settings, restore
 * the resources.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <cstring>

#include "core/PerformanceTime.h"
#include "platform/win32/Time.h"
#include "render/HalixCamera.h"
#include "render/HalixRenderResources.h"
#include "render/RenderTestSupport.h"

namespace {

using rendertest::Headless3D;

// Counts in milliseconds: with a frequency of 1000, one counter tick is one millisecond, so all
// three ways of reading the time agree.
class SteppedClock : public win32::TimeSource {
public:
    bool CounterFrequency(int64_t* f) override {
        *f = 1000;
        return true;
    }
    bool Counter(int64_t* t) override {
        *t = m_Ms;
        return true;
    }
    uint32_t Milliseconds() override { return static_cast<uint32_t>(m_Ms); }
    // Sleeping moves the clock instead of blocking, so code that waits for time to pass still gets
    // on.
    void Sleep(uint32_t ms) override { m_Ms += ms; }
    void Advance(int ms) { m_Ms += ms; }

private:
    int64_t m_Ms = 0;
};

float RenderStateFloat(IDirect3DDevice9* d, D3DRENDERSTATETYPE state) {
    DWORD v = 0;
    d->GetRenderState(state, &v);
    float f;
    // Direct3D keeps float states as the bits of a DWORD. Copying the bytes recovers the number,
    // whereas a cast would convert the bit pattern as an integer.
    std::memcpy(&f, &v, 4);
    return f;
}

TEST(HalixD3DDeviceTest, ScreenFadeRunsItsPhasesOnTheClock) {
    SteppedClock clock;
    win32::SetTimeSource(&clock);
    // Performance time is reset after each switch of source, so no reading from the previous clock
    // is carried over.
    ResetPerformanceTime();
    {
        Headless3D h;
        HalixD3DDevice* device = h.system->GetDevice();
        // The clock moves before the frame begins, so the frame already sees the new time.
        auto frame = [&](int ms) {
            clock.Advance(ms);
            device->BeginFrame(0, 0, 0);
            device->Present();
        };
        device->StartScreenFade(true);
        frame(350);  // half-way to black
        EXPECT_EQ(device->GetFadePhase(), 0);
        // 350 of 700 ms is half, and 0.5 * 255 = 127.5 is cut to 127. The top byte is the alpha.
        EXPECT_EQ(device->GetFadeColour() >> 24, 127u);
        frame(400);  // past 0.7 s: black, phase 2
        EXPECT_EQ(device->GetFadePhase(), 2);
        EXPECT_EQ(device->GetFadeColour(), 0xFF0B0B0Bu);
        frame(0);  // one more black frame, then brightening over 0.4 s
        // Phase numbers don't follow the order of time: the fade runs 0, 2, 1, 3, 4.
        EXPECT_EQ(device->GetFadePhase(), 1);
        EXPECT_FLOAT_EQ(device->GetFadeDuration(), 0.4f);
        frame(200);
        // Half of the 400 ms has passed, so alpha has dropped by 127 to 128.
        EXPECT_EQ(device->GetFadeColour() >> 24, 255u - 127u);
        frame(300);
        EXPECT_EQ(device->GetFadePhase(), 3);
        frame(0);
        EXPECT_EQ(device->GetFadePhase(), 4);
        EXPECT_FALSE(device->IsFadeActive());

        // A fade started while another runs restarts at phase 0.
        device->StartScreenFade(true);
        // 800 ms takes the first fade past 700 ms, so the restart has a later phase to come back
        // from.
        frame(800);
        device->StartScreenFade(true);
        EXPECT_EQ(device->GetFadePhase(), 0);

        // The overlay is a two-triangle strip of pre-transformed vertices drawn with blending.
        const auto& draws = h.D3D()->NullControl().draws;
        ASSERT_FALSE(draws.empty());
        EXPECT_EQ(draws.back().fvf, D3DFVF_XYZRHW | D3DFVF_DIFFUSE);
        EXPECT_EQ(draws.back().primitiveCount, 2u);
        EXPECT_EQ(draws.back().renderStates[D3DRS_ALPHABLENDENABLE], 1u);
        EXPECT_EQ(draws.back().renderStates[D3DRS_ZENABLE], 0u);
    }
    // The clock is a local object, so the default source has to be back before it goes out of
    // scope.
    win32::SetTimeSource(nullptr);
    ResetPerformanceTime();
}

TEST(HalixD3DDeviceTest, FadeSwitchesOffWithoutItsQuad) {
    Headless3D h;
    HalixD3DDevice* device = h.system->GetDevice();
    // Takes away the quad the overlay is drawn with; presenting must then end the fade instead of
    // drawing.
    h.system->GetRenderResources()->Release();
    device->StartScreenFade(true);
    device->BeginFrame(0, 0, 0);
    device->Present();
    EXPECT_FALSE(device->IsFadeActive());
}

TEST(HalixD3DDeviceTest, FixedFunctionValues) {
    Headless3D h;
    HalixD3DDevice* device = h.system->GetDevice();
    IDirect3DDevice9* d = h.D3D();

    device->SetFog(1, 3, 10, 20, 30, 0.5f, 1.0f, 0.0f);
    // Start and end are fractions of the depth range: 50 + 0.5 * 7950 = 4025, and 50 + 1.0 * 7950
    // = 8000.
    EXPECT_FLOAT_EQ(RenderStateFloat(d, D3DRS_FOGSTART), 4025.0f);
    EXPECT_FLOAT_EQ(RenderStateFloat(d, D3DRS_FOGEND), 8000.0f);
    DWORD v = 0;
    d->GetRenderState(D3DRS_FOGCOLOR, &v);
    EXPECT_EQ(v, 0x000A141Eu);

    device->SetGamma(1.2f);
    // 212 * 1.2 = 254.4 is cut to 254, while 213 * 1.2 = 255.6 reaches the cap of 255. Multiplying
    // by 257 spreads 8 bits over 16, so 255 becomes 65535.
    EXPECT_EQ(device->GetLastGammaRamp().red[212], 254 * 257);
    EXPECT_EQ(device->GetLastGammaRamp().red[213], 255 * 257);
    device->SetGamma(0.0f);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(device->GetLastGammaRamp().green[i], 0);

    device->SetAmbientColor(200, 100, 50);
    device->SetAmbientLevel(0.5f);
    d->GetRenderState(D3DRS_AMBIENT, &v);
    // Each channel is scaled by the level, so 200, 100 and 50 become 100, 50 and 25, or 64, 32 and
    // 19 in hex.
    EXPECT_EQ(v, 0xFF643219u);
    // Channels no int holds saturate before the low byte is taken.
    device->SetAmbientColor(2147483647.0f, -3e9f, std::nanf(""));
    device->SetAmbientLevel(2.0f);
    d->GetRenderState(D3DRS_AMBIENT, &v);
    // The largest int ends in byte FF and the smallest in 00, and NaN counts as 0, so only red is
    // set.
    EXPECT_EQ(v, 0xFFFF0000u);
    device->SetFog(1, 3, 3e9f, -1e38f, std::nanf(""), 0.5f, 1.0f, 0.0f);
    d->GetRenderState(D3DRS_FOGCOLOR, &v);
    EXPECT_EQ(v, 0x00FF0000u);

    device->Material().Diffuse.r = 1.5f;
    device->ApplyMaterial();
    D3DMATERIAL9 sent;
    d->GetMaterial(&sent);
    EXPECT_FLOAT_EQ(sent.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(sent.Emissive.r, 0.0f);
    // Clamping applies to the copy sent to the device; the stored material keeps 1.5.
    EXPECT_FLOAT_EQ(device->GetMaterial().Diffuse.r, 1.5f);

    device->SetDirectionalLight(0, -2, 0, 0.5f, 0.5f, 0.5f);
    D3DLIGHT9 light;
    d->GetLight(0, &light);
    // The direction is normalised on its way to the device, so a length of 2 becomes 1.
    EXPECT_FLOAT_EQ(light.Direction.y, -1.0f);
}

TEST(HalixD3DDeviceTest, AdapterClassification) {
    Headless3D h;
    HalixD3DDevice* device = h.system->GetDevice();
    struct Case {
        const char* description;
        bool nvidia, fx5200, quadro;
    } cases[] = {
        {"NVIDIA GeForce FX 5200", true, true, false},
        {"NVIDIA Quadro FX 1000", true, false, true},
        {"Quadro lookalike", false, false, false},
        {"Mesa llvmpipe", false, false, false},
    };
    // One device classifies all the names in turn, so a flag set by an earlier name has to be
    // cleared by the next. The FX 5200 and Quadro flags also need the NVIDIA name.
    for (const Case& c : cases) {
        device->ClassifyAdapter(c.description);
        EXPECT_EQ(device->IsNvidia(), c.nvidia) << c.description;
        EXPECT_EQ(device->IsGeForceFX5200(), c.fx5200) << c.description;
        EXPECT_EQ(device->IsQuadro(), c.quadro) << c.description;
    }
}

// What the shader paths rely on: the usable versions from the caps, cut by software vertex
// processing and by a vertex shader below 2.0.
TEST(HalixD3DDeviceTest, ShaderCapabilitiesFollowTheCapsAndTheVertexProcessing) {
    Headless3D h;
    HalixD3DDevice* device = h.system->GetDevice();
    // Versions are written as major * 10 + minor and stop at 20, so 3.0 counts as 20. A 1.1 vertex
    // shader pulls a 2.0 pixel shader down to 11, and software vertex processing or a 1.0 vertex
    // shader gives 0 for both.
    const struct {
        const char* name;
        DWORD vs, ps, behaviour;
        int vsVersion, psVersion;
        bool model2, model1, vertexOnly, none;
    } cases[] = {
        {"2.0 / 2.0", D3DVS_VERSION(2, 0), D3DPS_VERSION(2, 0), D3DCREATE_HARDWARE_VERTEXPROCESSING, 20, 20,
         true, true, false, false},
        {"3.0 / 3.0", D3DVS_VERSION(3, 0), D3DPS_VERSION(3, 0), D3DCREATE_HARDWARE_VERTEXPROCESSING, 20, 20,
         true, true, false, false},
        {"2.0 / 2.0 in software", D3DVS_VERSION(2, 0), D3DPS_VERSION(2, 0),
         D3DCREATE_SOFTWARE_VERTEXPROCESSING, 0, 0, false, false, false, true},
        {"1.1 / 2.0", D3DVS_VERSION(1, 1), D3DPS_VERSION(2, 0), D3DCREATE_HARDWARE_VERTEXPROCESSING, 11, 11,
         false, true, false, false},
        {"1.1 / none", D3DVS_VERSION(1, 1), 0, D3DCREATE_HARDWARE_VERTEXPROCESSING, 11, 0, false, false, true,
         false},
        {"1.0 / 1.0", D3DVS_VERSION(1, 0), D3DPS_VERSION(1, 0), D3DCREATE_HARDWARE_VERTEXPROCESSING, 0, 0,
         false, false, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        D3DPRESENT_PARAMETERS parameters;
        parameters.BackBufferWidth = 800;
        parameters.BackBufferHeight = 600;
        IDirect3DDevice9* d3d = nullptr;
        ASSERT_EQ(IDirect3DDevice9::CreateNull(parameters, c.behaviour, &d3d), D3D_OK);
        D3DCAPS9 caps;
        d3d->GetDeviceCaps(&caps);
        caps.VertexShaderVersion = c.vs;
        caps.PixelShaderVersion = c.ps;
        caps.MaxVertexShaderConst = 0xFFFFFFFFu;
        // The caps have to be in place before OnDeviceCreated, because the wrapper works out its
        // shader support from them there.
        d3d->SetCapsForTesting(caps);
        device->OnDeviceCreated(d3d);
        int vs = -1, ps = -1;
        device->GetShaderVersions(&vs, &ps);
        EXPECT_EQ(vs, c.vsVersion);
        EXPECT_EQ(ps, c.psVersion);
        EXPECT_EQ(device->SupportsShaderModel2(), c.model2);
        EXPECT_EQ(device->HasShaderModel1(), c.model1);
        EXPECT_EQ(device->HasVertexShaderOnly(), c.vertexOnly);
        EXPECT_EQ(device->HasNoShaders(), c.none);
        // Not an NVIDIA adapter: the shadow-pass technique only without shader model 2.
        EXPECT_EQ(device->UsesShadowPassTechnique(), !c.model2);
        // The caps claim 0xFFFFFFFF constants, which would be -1 as an int; the wrapper limits the
        // count to 1000.
        EXPECT_EQ(device->GetMaxVertexShaderConstants(), 1000);
        d3d->Release();
    }
}

TEST(HalixD3DDeviceTest, LostDeviceIsFlaggedByPresent) {
    Headless3D h;
    HalixD3DDevice* device = h.system->GetDevice();
    h.D3D()->SimulateDeviceLost();
    device->BeginFrame(0, 0, 0);
    device->Present();
    EXPECT_TRUE(device->IsLost());
    // After the failed present the device reports that it can be reset, which is the next step
    // towards recovery.
    EXPECT_EQ(h.D3D()->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
}

TEST(HalixD3DDeviceTest, DisplayChangeKeepsTheDeviceAndRefillsTheFadeQuad) {
    Headless3D h;
    HalixD3DDevice* device = h.system->GetDevice();
    HalixRenderResources* r = h.system->GetRenderResources();
    // The device refuses to reset while default-pool objects exist, so they are released first.
    r->Release();
    EXPECT_EQ(device->ChangeDeviceSettings(true, 640, 480, 32, false), D3D_OK);
    r->RestoreDeviceObjects();
    EXPECT_EQ(device->GetScreenWidth(), 640);
    EXPECT_FLOAT_EQ(h.system->GetCamera()->GetViewportWidth(), 640.0f);
    float corner[2];
    // A vertex takes 20 bytes, four floats of position and a colour, so the third begins at byte
    // 40 and its first 8 bytes are x and y.
    std::memcpy(corner, r->GetFadeQuad()->Bytes() + 2 * 20, 8);  // third vertex is (W, H)
    EXPECT_FLOAT_EQ(corner[0], 640.0f);
    EXPECT_FLOAT_EQ(corner[1], 480.0f);
}

}  // namespace
