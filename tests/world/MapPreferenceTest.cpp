/*
 * Builds preference files in memory, writes them to a temporary directory, loads them into a map
 * preference record and checks the fields, then what reaches the device, the lights and the
 * environment. One filled set of fields serves as the source, and the version passed to the
 * builder decides how much of it a file holds. Further tests cover the older float layout, values
 * out of range, and files that are missing, empty or cut short. The last one applies a loaded
 * record to a test scene and reads the state back.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "fixtures/PrfWriter.h"
#include "render/HalixD3DDevice.h"
#include "support/TempDir.h"
#include "world/CMapPreference.h"
#include "world/EnviornmentSystemClass.h"
#include "world/WorldTestScene.h"

namespace {

// Gives the blocks recognisable values, so that a field read from the wrong offset fails its
// check. The material runs from 10 to 130 and the scene integers from 255 down to 241, which makes
// the position in the block visible in the number itself.
testsupport::PrfFields FullPrf() {
    testsupport::PrfFields f;
    f.thirdColour[0] = 31;
    f.thirdNear = 5.0f;
    f.thirdFar = 6.0f;
    f.fogNear = 0.25f;
    f.fogFar = 0.75f;
    f.secondNear = 7.0f;
    f.secondFar = 8.0f;
    f.sunDirection[0] = -1.0f;
    f.sunColour[1] = 204;
    f.light1Direction[2] = 4.0f;
    f.light1Colour[0] = 200;
    f.ambientColour[2] = 90;
    for (int i = 0; i < 13; ++i) f.material[i] = 10 * (i + 1);
    f.terrainScale = 2.0f;
    f.terrainDetail = 3.7f;
    for (int i = 0; i < 8; ++i) f.floats8to15[i] = 100.0f + static_cast<float>(i);
    f.names[0] = "alpha";
    f.names[2] = "gamma";
    f.fogColour[0] = 11;
    f.fogColour[1] = 22;
    f.fogColour[2] = 33;
    f.fogColour[5] = 66;
    f.extraInts[3] = 44;
    f.extraNames[1] = "extra";
    f.extraFloats[1] = 9.5f;
    f.skyName = "sky01";
    f.light2Direction[1] = -3.0f;
    f.light2Colour[2] = 120;
    f.sceneScalars[1] = 0.5f;
    f.sceneColours[5] = 51;
    f.secondSunDirection[0] = 0.25f;
    for (int i = 0; i < 15; ++i) f.sceneInts[i] = 255 - i;
    f.materialPowerA = 17;
    return f;
}

struct MapPreferenceFixture : ::testing::Test {
    std::string Write(const std::string& bytes) { return dir.Write("base.prf", bytes); }
    testsupport::TempDir dir;
};

// Checks positions as well as values. m_Material[3][2] is entry 3 * 3 + 2 = 11 and so 120, and the
// thirteenth entry, 130, is the power. The last material colours lie in the file in the order B,
// C, A: scene integers 6, 9 and 12 onwards.
TEST_F(MapPreferenceFixture, VersionTwoFileFillsEveryFieldInOrder) {
    CMapPreference p;
    ASSERT_TRUE(p.Load(Write(testsupport::BuildPrf(FullPrf(), 2.0f))));
    EXPECT_EQ(p.m_ThirdColour[0], 31);
    EXPECT_EQ(p.m_ThirdNear, 5.0f);
    EXPECT_EQ(p.m_FogNear, 0.25f);
    EXPECT_EQ(p.m_FogFar, 0.75f);
    EXPECT_EQ(p.m_SecondFar, 8.0f);
    EXPECT_EQ(p.m_SunDirection[0], -1.0f);
    EXPECT_EQ(p.m_SunColour[1], 204);
    EXPECT_EQ(p.m_Light1Direction[2], 4.0f);
    EXPECT_EQ(p.m_Light1Colour[0], 200);
    EXPECT_EQ(p.m_AmbientColour[2], 90);
    EXPECT_EQ(p.m_Material[0][0], 10);
    EXPECT_EQ(p.m_Material[3][2], 120);
    EXPECT_EQ(p.m_MaterialPower, 130);
    EXPECT_EQ(p.GetTerrainScale(), 2.0f);
    EXPECT_EQ(p.GetTerrainDetail(), 3.7f);
    // The eight floats land at indices 7 to 14; index 15 must keep its zero, which shows that the
    // block does not run on.
    EXPECT_EQ(p.m_Floats[7], 100.0f);
    EXPECT_EQ(p.m_Floats[14], 107.0f);
    EXPECT_EQ(p.m_Floats[15], 0.0f);
    EXPECT_EQ(p.m_Name[0], "alpha");
    EXPECT_EQ(p.m_Name[2], "gamma");
    EXPECT_EQ(p.m_FogColour[2], 33);
    EXPECT_EQ(p.m_FogExtra[2], 66);
    EXPECT_EQ(p.m_ExtraInts[3], 44);
    EXPECT_EQ(p.m_ExtraNames[1], "extra");
    EXPECT_EQ(p.m_ExtraFloats[1], 9.5f);
    EXPECT_EQ(p.m_SkyName, "sky01");
    EXPECT_EQ(p.m_Light2Direction[1], -3.0f);
    EXPECT_EQ(p.m_Light2Colour[2], 120);
    EXPECT_EQ(p.m_SceneScalar[1], 0.5f);
    EXPECT_EQ(p.m_SceneColour2[2], 51);
    EXPECT_EQ(p.m_SecondSunDirection[0], 0.25f);
    EXPECT_EQ(p.m_SecondSunColour[0], 255);
    EXPECT_EQ(p.m_SceneVector[0], 252);
    EXPECT_EQ(p.m_MaterialB[0], 249);
    EXPECT_EQ(p.m_MaterialC[0], 246);
    EXPECT_EQ(p.m_MaterialA[2], 241);
    EXPECT_EQ(p.m_MaterialPowerA, 17);
}

// Later versions append blocks, and a reader must stop at the end of what the version holds. Fog
// colour is there in 1.1, the sky name in 1.3, the second light in 1.4 and the second material
// power in 2.0, while the names are read in all five cases.
TEST_F(MapPreferenceFixture, OlderVersionsLeaveLaterFieldsCleared) {
    struct Case {
        float version;
        int fogRed;
        const char* sky;
        float light2Y;
        int powerA;
    } cases[] = {
        {1.0f, 0, "", 0.0f, 0},        {1.1f, 11, "", 0.0f, 0},        {1.3f, 11, "sky01", 0.0f, 0},
        {1.4f, 11, "sky01", -3.0f, 0}, {2.0f, 11, "sky01", -3.0f, 17},
    };
    for (const Case& c : cases) {
        // A fresh record in each pass, because Load leaves fields that the file lacks as they are
        // and would show values of the previous case.
        CMapPreference p;
        ASSERT_TRUE(p.Load(Write(testsupport::BuildPrf(FullPrf(), c.version)))) << c.version;
        EXPECT_EQ(p.m_FogColour[0], c.fogRed) << c.version;
        EXPECT_EQ(p.m_SkyName, c.sky) << c.version;
        EXPECT_EQ(p.m_Light2Direction[1], c.light2Y) << c.version;
        EXPECT_EQ(p.m_MaterialPowerA, c.powerA) << c.version;
        EXPECT_EQ(p.m_Name[2], "gamma") << c.version;
    }
}

// Colours are floats here and lose their fraction toward zero, so 127.9 gives 127 and -8.7 gives
// -8, not -9. Of the 21 floats the first two become the third near and far values and the other 19
// fill m_Floats from index 0, so float 20 ends at index 18. The layout must read the same with and
// without the tag.
TEST_F(MapPreferenceFixture, FilesBelowVersionOneTruncateColoursAndSpreadTheFloats) {
    const float sun[3] = {0.5f, -0.25f, 0.125f};
    const float colours[9] = {127.9f, 1.0f, 2.5f, 3.99f, 4.0f, 5.0f, 6.0f, 7.0f, -8.7f};
    float floats[21];
    for (int i = 0; i < 21; ++i) floats[i] = static_cast<float>(i) + 0.5f;
    for (bool tagged : {false, true}) {
        CMapPreference p;
        ASSERT_TRUE(p.Load(Write(testsupport::BuildOldPrf(sun, colours, floats, tagged)))) << tagged;
        EXPECT_EQ(p.m_SunDirection[0], 0.5f) << tagged;
        EXPECT_EQ(p.m_SunDirection[2], 0.125f) << tagged;
        EXPECT_EQ(p.m_SunColour[0], 127) << tagged;
        EXPECT_EQ(p.m_SunColour[2], 2) << tagged;
        EXPECT_EQ(p.m_AmbientColour[0], 3) << tagged;
        EXPECT_EQ(p.m_ThirdColour[2], -8) << tagged;
        EXPECT_EQ(p.m_ThirdNear, 0.5f) << tagged;
        EXPECT_EQ(p.m_ThirdFar, 1.5f) << tagged;
        EXPECT_EQ(p.m_Floats[0], 2.5f) << tagged;
        EXPECT_EQ(p.m_Floats[18], 20.5f) << tagged;
    }
}

// Converting a float outside the range of an int is undefined in C++, so the range has to be
// settled before the cast. 2147483520 is the largest float below 2^31 and still fits; -2147483648
// fits exactly.
TEST_F(MapPreferenceFixture, ColoursBeyondAnIntSaturateAndNaNReadsZero) {
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    const float sun[3] = {0, 0, 0};
    const float colours[9] = {nan, 3e9f, -3e9f, inf, -inf, 2147483520.0f, -2147483648.0f, 1e30f, 7.9f};
    float floats[21] = {};
    CMapPreference p;
    ASSERT_TRUE(p.Load(Write(testsupport::BuildOldPrf(sun, colours, floats, true))));
    // The ambient colour goes to the device as channels of 0 to 255.
    const int32_t want[9] = {0, INT32_MAX, INT32_MIN, 255, 0, 255, INT32_MIN, INT32_MAX, 7};
    const int32_t got[9] = {p.m_SunColour[0],     p.m_SunColour[1],     p.m_SunColour[2],
                            p.m_AmbientColour[0], p.m_AmbientColour[1], p.m_AmbientColour[2],
                            p.m_ThirdColour[0],   p.m_ThirdColour[1],   p.m_ThirdColour[2]};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(got[i], want[i]) << i;
}

// The same limit for the integer layout. The record is checked right after Load, so the values are
// already limited there, and the device then receives 255 and 0 for the two extremes.
TEST_F(MapPreferenceFixture, AmbientAndFogColoursOutsideAByteAreClampedBeforeTheDeviceSeesThem) {
    worldtest::WorldTestScene scene;
    EnviornmentSystemClass env;
    testsupport::PrfFields f = FullPrf();
    const int32_t ambient[3] = {INT32_MAX, INT32_MIN, 128}, fog[3] = {INT32_MIN, 300, 7};
    for (int i = 0; i < 3; ++i) {
        f.ambientColour[i] = ambient[i];
        f.fogColour[i] = fog[i];
    }
    CMapPreference p;
    ASSERT_TRUE(p.Load(Write(testsupport::BuildPrf(f, 2.0f))));
    EXPECT_EQ(p.m_AmbientColour[0], 255);
    EXPECT_EQ(p.m_AmbientColour[1], 0);
    EXPECT_EQ(p.m_AmbientColour[2], 128);
    EXPECT_EQ(p.m_FogColour[0], 0);
    EXPECT_EQ(p.m_FogColour[1], 255);
    EXPECT_EQ(p.m_FogColour[2], 7);
    p.ApplyLightingAndFog(false);
    float r = 0, g = 0, b = 0;
    scene.Device()->GetAmbientColour(&r, &g, &b);
    EXPECT_EQ(r, 255.0f);
    EXPECT_EQ(g, 0.0f);
}

// NaN and negative sizes become 0, and a stored 0 stays 0. A positive size is kept between 1/64
// and 8192, so a tiny one is raised and does not turn into 0.
TEST_F(MapPreferenceFixture, ATerrainCellSizeNoPageCanUseIsClamped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float stored, used;
    } cases[] = {{nan, 0.0f},    {-3.0f, 0.0f}, {1e30f, 8192.0f}, {1e-30f, 1.0f / 64.0f},
                 {64.0f, 64.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) {
        testsupport::PrfFields f = FullPrf();
        f.terrainScale = c.stored;
        CMapPreference p;
        ASSERT_TRUE(p.Load(Write(testsupport::BuildPrf(f, 2.0f))));
        EXPECT_EQ(p.GetTerrainScale(), c.used) << c.stored;
    }
}

// Load returns false for all three kinds of file. A missing or empty one changes nothing, but a
// short one has already filled the fields before the cut, so a caller cannot take false to mean an
// untouched record.
TEST_F(MapPreferenceFixture, MissingEmptyAndShortFilesKeepWhatTheRecordHas) {
    CMapPreference p;
    p.m_SkyName = "kept";
    EXPECT_FALSE(p.Load(dir.Join("none.prf")));
    EXPECT_FALSE(p.Load(Write("")));
    EXPECT_EQ(p.m_SkyName, "kept");
    // Cut inside the material block (tag 16 bytes, version 4): what came before is read, the rest stays.
    const std::string full = testsupport::BuildPrf(FullPrf(), 2.0f);
    // The sum is 124 bytes: 116 up to the end of the ambient colour and 8 more for two integers of
    // the material. Hence 10 and 20 are read and the third entry keeps its 0.
    EXPECT_FALSE(p.Load(Write(full.substr(0, 20 + 12 + 8 + 16 + 12 + 12 + 12 + 12 + 12 + 8))));
    EXPECT_EQ(p.m_AmbientColour[2], 90);
    EXPECT_EQ(p.m_Material[0][0], 10);
    EXPECT_EQ(p.m_Material[0][1], 20);
    EXPECT_EQ(p.m_Material[0][2], 0);
    EXPECT_EQ(p.m_SkyName, "kept");
}

// Applies a full record and then one of version 1.0 to the same scene, so the second half also
// shows that lights from the first record are replaced.
TEST_F(MapPreferenceFixture, ApplyLightsFogsAndHandsTheBaseFogToTheEnvironment) {
    worldtest::WorldTestScene scene;
    EnviornmentSystemClass env;
    env.SetFixedTimeMode(false);
    env.SetTime(15, 20, 0);
    scene.SetDepth(81870.0f);
    CMapPreference p;
    ASSERT_TRUE(p.Load(Write(testsupport::BuildPrf(FullPrf(), 2.0f))));
    p.ApplyLightingAndFog(true);
    // Applying twice must not add lights a second time; the count stays at two.
    p.ApplyLightingAndFog(true);
    EXPECT_EQ(scene.lights->GetLights().size(), 2u);

    HalixD3DDevice* device = scene.Device();
    EXPECT_FLOAT_EQ(device->GetFogStart(), 0.25f);
    EXPECT_FLOAT_EQ(device->GetFogEnd(), 0.75f);
    float r = 0, g = 0, b = 0;
    device->GetFogColour(&r, &g, &b);
    EXPECT_EQ(b, 33.0f);
    EXPECT_EQ(device->GetFogDensity(), 0.35f);
    EXPECT_EQ(env.GetBaseFogStart(), device->GetFogStart());
    EXPECT_EQ(env.GetBaseFogEnd(), device->GetFogEnd());
    // Material and light colours are divided by 255 for the device, while the fog and ambient
    // colours are passed on as 0 to 255.
    EXPECT_FLOAT_EQ(device->GetMaterial().Diffuse.r, 10.0f / 255.0f);
    EXPECT_FLOAT_EQ(device->GetMaterial().Specular.b, 120.0f / 255.0f);
    EXPECT_EQ(device->GetMaterial().Power, 130.0f);
    device->GetAmbientColour(&r, &g, &b);
    EXPECT_EQ(b, 90.0f);
    EXPECT_FLOAT_EQ(device->GetLight0().Diffuse.g, 204.0f / 255.0f);
    // The version 2.0 block is the skinned actors' shader lighting.
    EXPECT_FLOAT_EQ(device->GetSunShaderLight().Diffuse.r, 1.0f);
    // The stored direction is (0.25, 0, 0), so 1.0 here means that it is normalised on the way.
    EXPECT_FLOAT_EQ(device->GetSunShaderLight().Direction.x, 1.0f);
    EXPECT_EQ(device->GetShaderAmbientColour()[0], 252.0f);
    EXPECT_FLOAT_EQ(device->GetShaderMaterial().Diffuse.r, 249.0f / 255.0f);
    EXPECT_FLOAT_EQ(device->GetShaderMaterial().Ambient.r, 246.0f / 255.0f);
    EXPECT_FLOAT_EQ(device->GetShaderMaterial().Specular.r, 243.0f / 255.0f);
    EXPECT_EQ(device->GetShaderMaterial().Power, 17.0f);
    EXPECT_EQ(device->GetDiffuseScale(), 0.5f);
    EXPECT_FLOAT_EQ(device->GetHemisphereGroundColour()[2], 51.0f / 255.0f);
    EXPECT_EQ(device->GetBrightness(), 1.0f);
    // The clock was set to 15:20 before, and applying a record must not move it.
    EXPECT_EQ(env.GetHour(), 15);
    EXPECT_EQ(env.GetMinute(), 20);

    // Without a second light direction only one light stays, and the fog scales with the depth range.
    scene.SetDepth(81870.0f / 2.0f);
    CMapPreference single;
    ASSERT_TRUE(single.Load(Write(testsupport::BuildPrf(FullPrf(), 1.0f))));
    single.ApplyLightingAndFog(false);
    EXPECT_EQ(scene.lights->GetLights().size(), 1u);
    EXPECT_FLOAT_EQ(device->GetFogStart(), 0.5f);
    EXPECT_FLOAT_EQ(device->GetFogEnd(), 1.5f);
}

}  // namespace
