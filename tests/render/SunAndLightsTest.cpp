/*
 * Checks how the light manager turns one sun angle into a direction, colours, fog and ambient
 * brightness on the device, and how it shares a few light slots among many lights. The sun tests
 * set an angle and compare the manager's or the model's values with the device state that follows
 * from them. The slot tests add lights until a slot must be taken from another one, then re-apply
 * the light that lost it. Device limits and the clock are set before the manager is built, since
 * the expectations depend on both.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/PerformanceTime.h"
#include "render/HalixLight.h"
#include "render/HalixLightManager.h"
#include "render/RenderTestSupport.h"
#include "support/ManualClock.h"

namespace {

using rendertest::Headless3D;

class SunTest : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so the tests can use the device
    // without checking it.
    void SetUp() override { ASSERT_TRUE(headless.created); }
    HalixD3DDevice* Device() { return headless.system->GetDevice(); }
    Headless3D headless;
};

TEST_F(SunTest, AngleIsKeptInOneTurnAndNeverZero) {
    HalixLightManager sun(headless.system.get());
    sun.SetSunAngle(0.0f);
    EXPECT_FLOAT_EQ(sun.GetSunAngle(), 0.001f);
    // A full turn wraps to 0, which is then replaced by 0.001 like a plain 0.
    sun.SetSunAngle(6.283185f);
    EXPECT_FLOAT_EQ(sun.GetSunAngle(), 0.001f);
    sun.SetSunAngle(-0.1f);
    // A negative angle stays negative. The direction is (-sin, cos, 0) of the angle, so -0.1 gives
    // x = 0.0998 and y = 0.995.
    EXPECT_NEAR(sun.GetSunDirection().x, 0.0998f, 1e-4f);
    EXPECT_NEAR(sun.GetSunDirection().y, 0.995f, 1e-3f);
    EXPECT_FLOAT_EQ(sun.GetSunDirection().z, 0.0f);
    // One turn too many is taken off and the sign survives: the result is -0.1, not 6.183.
    sun.SetSunAngle(-0.1f - 6.283185f);
    EXPECT_NEAR(sun.GetSunAngle(), -0.1f, 1e-5f);
}

TEST_F(SunTest, LowSunGivesTheNightColourAndAmbientLevel) {
    HalixLightManager sun(headless.system.get());
    // The height of the sun is the cosine of its angle, so acos(0.3) asks for height 0.3 directly.
    sun.SetSunAngle(std::acos(0.3f));
    EXPECT_NEAR(sun.GetLightColour().x, 0.385f, 1e-4f);
    EXPECT_NEAR(sun.GetLightColour().y, 0.385f, 1e-4f);
    EXPECT_NEAR(sun.GetLightColour().z, 0.3875f, 1e-4f);
    EXPECT_NEAR(Device()->GetBrightness(), 0.85f, 1e-5f);
    EXPECT_NEAR(Device()->GetLight0().Diffuse.b, 0.3875f, 1e-4f);

    // Height 0.4 already takes the computed sun colour, so the change from the fixed night colour
    // lies between 0.3 and 0.4. The ambient level passes through without a jump: both values fit
    // 0.7 + 0.5 * height.
    sun.SetSunAngle(std::acos(0.4f));
    EXPECT_NEAR(Device()->GetBrightness(), 0.9f, 1e-5f);
    // The sun colour itself: horizon colour plus the height share of the zenith difference.
    const D3DXVECTOR4& h = sun.GetHorizonColour();
    const D3DXVECTOR4& z = sun.GetZenithColour();
    EXPECT_NEAR(sun.GetLightColour().x, h.x + 0.4f * (z.x - h.x), 1e-4f);
    EXPECT_NEAR(Device()->GetLight0().Diffuse.g, h.y + 0.4f * (z.y - h.y), 1e-4f);
    // Light 0 points down along the sun lifted to height 0.5 and normalised.
    EXPECT_NEAR(Device()->GetLight0().Direction.y, -0.5f, 1e-3f);
    EXPECT_NEAR(sun.GetSunColour().w, 130.0f, 1e-3f);
}

TEST_F(SunTest, SunColourAttenuationIsAUnitVectorRedderAtTheHorizon) {
    float horizon[4], zenith[4];
    HalixSkyLighting::ComputeSunColour(1.5849556f, 1.0f, horizon);
    HalixSkyLighting::ComputeSunColour(0.0f, 2.0f, zenith);
    for (const float* c : {horizon, zenith}) {
        // With length 1 the vector carries hue but no brightness, so the comparisons below are
        // about the share of red and blue.
        EXPECT_NEAR(c[0] * c[0] + c[1] * c[1] + c[2] * c[2], 1.0f, 1e-5f);
        EXPECT_EQ(c[3], 0.0f);
    }
    EXPECT_GT(horizon[0], zenith[0]);
    EXPECT_LT(horizon[2], zenith[2]);
    // Beyond pi the angle folds back: 2 pi - theta.
    float folded[4];
    HalixSkyLighting::ComputeSunColour(6.283185f - 0.3f, 2.0f, folded);
    float direct[4];
    HalixSkyLighting::ComputeSunColour(0.3f, 2.0f, direct);
    EXPECT_NEAR(folded[0], direct[0], 1e-5f);
}

TEST_F(SunTest, FogColourFollowsTheSkyWithFloors) {
    HalixLightManager sun(headless.system.get());
    // The first two angles have the sun above the horizon, the last two below it (cos 2.0 is about
    // -0.42), so the floors are tried by day and by night.
    for (float angle : {0.3f, 1.2f, 2.0f, 3.1f}) {
        sun.SetSunAngle(angle);
        const float* fog = sun.GetModel()->GetFogColour();
        EXPECT_GE(fog[0], 0.15f);
        EXPECT_GE(fog[1], 0.15f);
        EXPECT_GE(fog[2], 0.2f);
        float r, g, b;
        Device()->GetFogColour(&r, &g, &b);
        EXPECT_FLOAT_EQ(r, fog[0] * 255.0f);
        EXPECT_FLOAT_EQ(b, fog[2] * 255.0f);
        DWORD state = 0;
        headless.D3D()->GetRenderState(D3DRS_FOGCOLOR, &state);
        // The channels are cut to whole numbers, not rounded, before packing: a fog value of 0.15
        // becomes 38.25 and is stored as 38.
        EXPECT_EQ(state, static_cast<DWORD>(static_cast<int>(r) << 16 | static_cast<int>(g) << 8 |
                                            static_cast<int>(b)));
    }
    // The model: the zenith follows the sun below the clamp of y = -0.63.
    sun.SetSunAngle(3.1f);
    // The cosine of 3.1 is about -0.999, below the clamp, so the model's angle stops at
    // acos(-0.63), about 2.25.
    EXPECT_NEAR(sun.GetModel()->GetSunTheta(), std::acos(-0.63f), 1e-4f);
    // A blue daytime sky: more blue than red in the fog colour at noon.
    sun.SetSunAngle(0.3f);
    EXPECT_GT(sun.GetModel()->GetFogColour()[2], sun.GetModel()->GetFogColour()[0]);
}

TEST(DaylightModelTest, FastExpAndPerezAreTheSeries) {
    EXPECT_NEAR(FastExp(0.5f), std::exp(0.5f), 1e-6f);
    // The tolerance is wider than at 0.5 because a series that is cut off drifts further from the
    // true value as the argument moves away from zero.
    EXPECT_NEAR(FastExp(-1.0f), std::exp(-1.0f), 1e-4f);
    HalixDaylightModel model(nullptr);
    // At the sun's own position every Perez ratio is 1.
    model.Update(0.7, 0.0);
    EXPECT_NEAR(model.Perez(-0.3, -0.1, 0.2, -0.9, 0.05, 0.0, 0.7), 1.0, 1e-6);
    // The table is written out again here, which pins the coefficients used by the model: changing
    // them there makes this check fail.
    EXPECT_NEAR(model.GetZenithX(),
                model.ZenithChromaticity((const double[3][4]){{0.00166, -0.00375, 0.00209, 0},
                                                              {-0.02903, 0.06377, -0.03202, 0.00394},
                                                              {0.11693, -0.21196, 0.06052, 0.25886}}),
                1e-6);
    // The coefficient is linear in the turbidity, here 2: -0.0386 - 0.2592 = -0.2978.
    EXPECT_FLOAT_EQ(static_cast<float>(model.GetCoefficients()[0]), static_cast<float>(-0.0193 * 2 - 0.2592));
}

class LightManagerTest : public SunTest {};

TEST_F(LightManagerTest, IndexesAreHandedOutAndTakenBack) {
    HalixLightManager lights(headless.system.get());
    ASSERT_EQ(lights.GetSlotCount(), 8);
    const float at[3] = {1, 2, 3};
    HalixLightDesc point;
    point.range = 100;
    point.red = 255;
    point.position = at;
    point.attenuation = 0.005f;
    std::vector<HalixLight*> added;
    // Slot 0 belongs to the sun, so seven added lights fill slots 1 to 7 exactly.
    for (int i = 0; i < 7; ++i) added.push_back(lights.AddLight(point));
    for (int i = 0; i < 7; ++i) EXPECT_EQ(added[i]->GetIndex(), i + 1);
    // With no slot free, the newcomer takes slot 7 from its holder. Losing a slot sets the index
    // to -1 but does not remove the light from the list.
    HalixLight* eighth = lights.AddLight(point);
    EXPECT_EQ(eighth->GetIndex(), 7);
    EXPECT_EQ(added[6]->GetIndex(), -1);
    // The evicted light comes back on slot 1.
    added[6]->Apply();
    EXPECT_EQ(added[6]->GetIndex(), 1);
    EXPECT_EQ(added[0]->GetIndex(), -1);
    EXPECT_EQ(lights.GetSlot(1), added[6]);
    // Removing twice is harmless.
    lights.RemoveLight(eighth);
    // This pointer is no longer in the list. The size of 7, from eight lights added, shows that
    // the second call took nothing else out.
    lights.RemoveLight(eighth);
    EXPECT_EQ(lights.GetLights().size(), 7u);
    EXPECT_EQ(lights.GetSlot(7), nullptr);
}

TEST_F(LightManagerTest, OneHardwareLightKeepsLightsOffTheDevice) {
    IDirect3DDevice9* d3d = headless.D3D();
    d3d->MutableCapsForTesting().MaxActiveLights = 1;
    const_cast<D3DCAPS9*>(DXUTGetDeviceCaps())->MaxActiveLights = 1;  // the device object reads this copy
    // The limit must be lowered in both places before this call, and the manager built after it,
    // or the slot count would still reflect the old limit.
    Device()->OnDeviceCreated(d3d);
    HalixLightManager lights(headless.system.get());
    // A copy, taken before any light is added, to compare with what the device holds at the end.
    const D3DLIGHT9 sunLight = Device()->GetLight0();
    ASSERT_EQ(lights.GetSlotCount(), 1);
    HalixLightDesc directional;
    directional.kind = 2;
    directional.red = 255;
    directional.dy = -1;
    HalixLight* a = lights.AddLight(directional);
    HalixLight* b = lights.AddLight(directional);
    // The lights do get index 0 and pass it between them, but device light 0 must remain the sun,
    // as the last checks confirm.
    EXPECT_EQ(b->GetIndex(), 0);
    a->Apply();  // takes the one slot back without touching slot 1
    EXPECT_EQ(a->GetIndex(), 0);
    D3DLIGHT9 onDevice;
    d3d->GetLight(0, &onDevice);
    EXPECT_EQ(onDevice.Type, sunLight.Type);
    EXPECT_FLOAT_EQ(onDevice.Diffuse.r, sunLight.Diffuse.r);
}

TEST_F(LightManagerTest, ShortLivedLightsFadeAndExpire) {
    testsupport::ManualClock clock;
    ResetPerformanceTime();
    HalixLightManager lights(headless.system.get());
    HalixLightDesc flash;
    flash.lifetime = 0.5f;
    flash.attenuation = 0.1f;
    HalixLight* light = lights.AddLight(flash);
    float attenuation = light->GetD3DLight().Attenuation1;
    // Five steps of 0.1 s bring the light to its full lifetime of 0.5 s, where it must still
    // exist; the extra 0.01 s afterwards ends it.
    for (int frame = 0; frame < 5; ++frame) {
        clock.Advance(0.1);
        lights.UpdateLights();
        ASSERT_EQ(lights.GetLights().size(), 1u) << frame;
        // Compared with the previous frame's value, so the growth compounds: after five updates
        // the attenuation is about 1.61 times the first.
        EXPECT_NEAR(light->GetD3DLight().Attenuation1, attenuation * 1.1f, 1e-6f);
        attenuation = light->GetD3DLight().Attenuation1;
    }
    clock.Advance(0.01);
    lights.UpdateLights();
    EXPECT_TRUE(lights.GetLights().empty());
    ResetPerformanceTime();
}

TEST_F(LightManagerTest, TheSunRecoloursDirectionalLightsOneAndTwo) {
    HalixLightManager lights(headless.system.get());
    HalixLightDesc directional;
    directional.kind = 2;
    directional.dx = 1;
    HalixLightDesc point;
    HalixLight* first = lights.AddLight(directional);
    HalixLight* second = lights.AddLight(point);
    second->Apply();
    lights.SetSunAngle(std::acos(0.9f));
    const D3DXVECTOR3& c = lights.GetLightColour();
    // The factor 76.5 is 0.3 * 255 and the result is cut to a whole number, so a red of 0.8 would
    // give 61.2 and be stored as 61.
    EXPECT_EQ(first->GetRed(), static_cast<unsigned>(static_cast<int>(c.x * 76.5f)));
    // The sun changes the colour of the light but leaves its own direction alone.
    EXPECT_FLOAT_EQ(first->GetDirection().x, 1.0f);
    EXPECT_EQ(second->GetRed(), 0u);  // a point light keeps its colour
}

}  // namespace
