#include <gtest/gtest.h>

#include <cstring>

#include "platform/win32/Time.h"
#include "render/HalixCamera.h"
#include "render/HalixRenderResources.h"
#include "render/RenderTestSupport.h"
#include "core/PerformanceTime.h"

namespace {

using rendertest::Headless3D;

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
    void Sleep(uint32_t ms) override { m_Ms += ms; }
    void Advance(int ms) { m_Ms += ms; }

private:
    int64_t m_Ms = 0;
};

float RenderStateFloat(IDirect3DDevice9* d, D3DRENDERSTATETYPE state) {
    DWORD v = 0;
    d->GetRenderState(state, &v);
    float f;
    std::memcpy(&f, &v, 4);
    return f;
}

TEST(HalixD3DDeviceTest, ScreenFadeRunsItsPhasesOnTheClock) {
    SteppedClock clock;
    win32::SetTimeSource(&clock);
    ResetPerformanceTime();
    {
        Headless3D h;
        HalixD3DDevice* device = h.system->GetDevice();
        auto frame = [&](int ms) {
            clock.Advance(ms);
            device->BeginFrame(0, 0, 0);
            device->Present();
        };
        device->StartScreenFade(true);
        frame(350);  // half-way to black
        EXPECT_EQ(device->GetFadePhase(), 0);
        EXPECT_EQ(device->GetFadeColour() >> 24, 127u);
        frame(400);  // past 0.7 s: black, phase 2
        EXPECT_EQ(device->GetFadePhase(), 2);
        EXPECT_EQ(device->GetFadeColour(), 0xFF0B0B0Bu);
        frame(0);  // one more black frame, then brightening over 0.4 s
        EXPECT_EQ(device->GetFadePhase(), 1);
        EXPECT_FLOAT_EQ(device->GetFadeDuration(), 0.4f);
        frame(200);
        EXPECT_EQ(device->GetFadeColour() >> 24, 255u - 127u);
        frame(300);
        EXPECT_EQ(device->GetFadePhase(), 3);
        frame(0);
        EXPECT_EQ(device->GetFadePhase(), 4);
        EXPECT_FALSE(device->IsFadeActive());

        // A fade started while another runs restarts at phase 0.
        device->StartScreenFade(true);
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
    win32::SetTimeSource(nullptr);
    ResetPerformanceTime();
}

TEST(HalixD3DDeviceTest, FadeSwitchesOffWithoutItsQuad) {
    Headless3D h;
    HalixD3DDevice* device = h.system->GetDevice();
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
    EXPECT_FLOAT_EQ(RenderStateFloat(d, D3DRS_FOGSTART), 4025.0f);
    EXPECT_FLOAT_EQ(RenderStateFloat(d, D3DRS_FOGEND), 8000.0f);
    DWORD v = 0;
    d->GetRenderState(D3DRS_FOGCOLOR, &v);
    EXPECT_EQ(v, 0x000A141Eu);

    device->SetGamma(1.2f);
    EXPECT_EQ(device->GetLastGammaRamp().red[212], 254 * 257);
    EXPECT_EQ(device->GetLastGammaRamp().red[213], 255 * 257);
    device->SetGamma(0.0f);
    for (int i = 0; i < 256; ++i) ASSERT_EQ(device->GetLastGammaRamp().green[i], 0);

    device->SetAmbientColor(200, 100, 50);
    device->SetAmbientLevel(0.5f);
    d->GetRenderState(D3DRS_AMBIENT, &v);
    EXPECT_EQ(v, 0xFF643219u);

    device->Material().Diffuse.r = 1.5f;
    device->ApplyMaterial();
    D3DMATERIAL9 sent;
    d->GetMaterial(&sent);
    EXPECT_FLOAT_EQ(sent.Diffuse.r, 1.0f);
    EXPECT_FLOAT_EQ(sent.Emissive.r, 0.0f);
    EXPECT_FLOAT_EQ(device->GetMaterial().Diffuse.r, 1.5f);

    device->SetDirectionalLight(0, -2, 0, 0.5f, 0.5f, 0.5f);
    D3DLIGHT9 light;
    d->GetLight(0, &light);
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
    for (const Case& c : cases) {
        device->ClassifyAdapter(c.description);
        EXPECT_EQ(device->IsNvidia(), c.nvidia) << c.description;
        EXPECT_EQ(device->IsGeForceFX5200(), c.fx5200) << c.description;
        EXPECT_EQ(device->IsQuadro(), c.quadro) << c.description;
    }
}

TEST(HalixD3DDeviceTest, LostDeviceIsFlaggedByPresent) {
    Headless3D h;
    HalixD3DDevice* device = h.system->GetDevice();
    h.D3D()->SimulateDeviceLost();
    device->BeginFrame(0, 0, 0);
    device->Present();
    EXPECT_TRUE(device->IsLost());
    EXPECT_EQ(h.D3D()->TestCooperativeLevel(), D3DERR_DEVICENOTRESET);
}

TEST(HalixD3DDeviceTest, DisplayChangeKeepsTheDeviceAndRefillsTheFadeQuad) {
    Headless3D h;
    HalixD3DDevice* device = h.system->GetDevice();
    HalixRenderResources* r = h.system->GetRenderResources();
    r->Release();
    EXPECT_EQ(device->ChangeDeviceSettings(true, 640, 480, 32, false), D3D_OK);
    r->RestoreDeviceObjects();
    EXPECT_EQ(device->GetScreenWidth(), 640);
    EXPECT_FLOAT_EQ(h.system->GetCamera()->GetViewportWidth(), 640.0f);
    float corner[2];
    std::memcpy(corner, r->GetFadeQuad()->Bytes() + 2 * 20, 8);  // third vertex is (W, H)
    EXPECT_FLOAT_EQ(corner[0], 640.0f);
    EXPECT_FLOAT_EQ(corner[1], 480.0f);
}

}  // namespace
