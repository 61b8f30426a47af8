/*
 * Checks how the shader system picks effect files and technique names from a shader type, a
 * material and the device's capabilities, and which parameters and textures it then uploads. A
 * test writes capabilities into the null device, runs the device's created step, selects a type
 * and reads back a name, an effect parameter or a recorded draw. Selection is state: SetMaterial,
 * SetTypeParameters and SetTransformParameters act on the type selected last, so SelectShader
 * comes first. The last test stands apart and expects the process to end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "core/CBugReport.h"
#include "core/HalixResourceManager.h"
#include "render/HalixCamera.h"
#include "render/HalixCloudDome.h"
#include "render/HalixLightManager.h"
#include "render/HalixPixelTexture.h"
#include "render/HalixRenderResources.h"
#include "render/HalixShaderSystem.h"
#include "render/HalixTexture.h"
#include "render/HalixTextureSet.h"
#include "render/RenderTestSupport.h"

namespace {

// The null device's capabilities as one test row sets them.
struct DeviceSetup {
    int vs = 20, ps = 20;  // 20, 11 or 0
    // The text counts as well as the version numbers: with the same 20/20 shader versions, an
    // NVIDIA name here changes the techniques and files expected below.
    const char* adapter = "ATI Radeon";
    int vertexConstants = 256;
};

class ShaderSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(headless.created);
        shaders = headless.system->GetRenderResources()->GetShaderSystem();
        ASSERT_NE(shaders, nullptr);
    }
    // Overwrites the null device's capabilities and description in place, then calls
    // OnDeviceCreated last so that the step runs on the new values. The step also resets the
    // shader material, so a test that needs one sets it again afterwards.
    void Configure(const DeviceSetup& s) {
        IDirect3DDevice9* d3d = headless.D3D();
        D3DCAPS9& caps = d3d->MutableCapsForTesting();
        // Builds a Direct3D version word from the shader kind in the high half and the version in
        // the low half. 20 with 0xFFFE0000 gives 0xFFFE0200, 11 gives 0xFFFE0101, and 0 leaves
        // version 0.0.
        auto version = [](int v, DWORD major) {
            return v == 20 ? (major | 0x0200) : v == 11 ? (major | 0x0101) : major;
        };
        caps.VertexShaderVersion = version(s.vs, 0xFFFE0000u);
        caps.PixelShaderVersion = version(s.ps, 0xFFFF0000u);
        caps.MaxVertexShaderConst = static_cast<DWORD>(s.vertexConstants);
        std::snprintf(d3d->MutableAdapterForTesting().Description, 512, "%s", s.adapter);
        headless.system->GetDevice()->OnDeviceCreated(d3d);
    }
    // Leaves the type selected, and with a reflective material it can leave the reflection bound,
    // which a later test uses on purpose. The check is an EXPECT because a fatal assertion needs a
    // function that returns void.
    std::string Name(int type, const HalixTextureSet* material, int kind = 0, const char* name = "") {
        shaders->SelectShader(type);
        EXPECT_NE(shaders->GetCurrent(), nullptr) << "type " << type;
        return shaders->TechniqueName({material, kind, name});
    }
    HalixD3DDevice* Device() { return headless.system->GetDevice(); }

    rendertest::Headless3D headless;
    HalixShaderSystem* shaders = nullptr;
};

// A name is put together from letters and a suffix. In the first row useS adds S, the colour alpha
// of 0.5 adds T and the 20/20 device adds 2020, which makes DST2020.
TEST_F(ShaderSystemTest, TechniqueNamesOfEveryRule) {
    HalixTextureSet plain;
    HalixTextureSet specularHalf;
    specularHalf.useS = 1;
    specularHalf.colour[3] = 0.5f;
    HalixTextureSet reflective;
    reflective.useR = 1;
    HalixTextureSet alphaAndCut;
    // Sets both flags to check which one wins: the row expects DA2020, while useC alone gives
    // DC2020.
    alphaAndCut.useA = alphaAndCut.useC = 1;
    HalixTextureSet cut;
    cut.useC = 1;
    HalixTextureSet specular;
    specular.useS = 1;
    HalixTextureSet halfReflective;
    halfReflective.colour[3] = 0.5f;
    halfReflective.useR = 1;

    struct Row {
        DeviceSetup device;
        int type;
        const HalixTextureSet* material;
        int kind;
        const char* name;
        bool mainPass;
        const char* expected;
    };
    // Apart from vsOnly and none, these report the same 20/20 versions, so their rows differ
    // through the adapter text or the constant count. The FX 5200 text lowers the suffix to 1111,
    // and 96 constants turn DTR2020 into DT2020.
    const DeviceSetup sm2{}, nvidia{20, 20, "NVIDIA GeForce 6800"}, quadro{20, 20, "NVIDIA Quadro FX 1000"},
        fx5200{20, 20, "NVIDIA GeForce FX 5200"}, vsOnly{11, 0}, smallConstants{20, 20, "ATI", 96},
        none{0, 0};
    // The suffix depends on the type too. Type 17 adds nothing at 20/20, 110 at 11/0 and Min at
    // 0/0; type 18 stops at DS where type 27 gives DS2020; type 7 ends in the kind for kinds 3 and
    // 4.
    const Row rows[] = {
        {sm2, 3, &specularHalf, 0, "", false, "DST2020"},
        {sm2, 8, &specularHalf, 0, "", false, "DST2020"},
        {sm2, 7, &plain, 3, "", true, "DNLM3"},
        {nvidia, 7, &plain, 3, "", true, "DNL3"},
        {sm2, 7, &plain, 4, "", false, "DM4"},
        {quadro, 1, &reflective, 0, "", false, "D2020"},
        {vsOnly, 17, nullptr, 1, "Fire", false, "DSrcInvSrcFire110"},
        {sm2, 17, nullptr, 1, "Fire", false, "DSrcInvSrcFire"},
        {none, 17, nullptr, 2, "Billboard", false, "DSrcDestBillboardMin"},
        {sm2, 7, nullptr, 38, "", false, "LightMapFog2020"},
        {sm2, 7, nullptr, 37, "", false, "BaseNoFog2020"},
        {sm2, 7, nullptr, 39, "", false, "LayerNoFog2020"},
        {sm2, 7, nullptr, 40, "", false, "Fog2020"},
        {sm2, 2, &alphaAndCut, 0, "", false, "DA2020"},
        {sm2, 2, &cut, 0, "", false, "DC2020"},
        {sm2, 2, &halfReflective, 0, "", false, "DTR2020"},
        {smallConstants, 2, &halfReflective, 0, "", false, "DT2020"},
        {none, 9, &reflective, 0, "", false, "D00"},
        {fx5200, 6, &reflective, 0, "", false, "DR1111"},
        {fx5200, 20, nullptr, 0, "", false, "D1111"},
        {sm2, 22, &cut, 0, "", false, "DC2020"},
        {sm2, 26, &plain, 0, "", false, "D2020"},
        {sm2, 10, nullptr, 0, "", false, "D2020"},
        {sm2, 12, nullptr, 41, "", false, "DW2020"},
        {sm2, 12, nullptr, 0, "", false, "D2020"},
        {sm2, 16, nullptr, 0, "BrightPassFilter", false, "BrightPassFilter"},
        {sm2, 18, &specular, 0, "", false, "DS"},
        {sm2, 27, &specular, 0, "", false, "DS2020"},
        {sm2, 29, nullptr, 0, "", false, "D2020"},
    };
    // Each row sets the device and the pass flag again, since both would otherwise stay from the
    // row before. The flag comes after Configure, so the created step cannot disturb it.
    for (const Row& row : rows) {
        Configure(row.device);
        Device()->SetReflectionPass(!row.mainPass);
        EXPECT_EQ(Name(row.type, row.material, row.kind, row.name), row.expected)
            << "type " << row.type << " on " << row.device.adapter << " " << row.device.vs << "/"
            << row.device.ps;
    }
}

TEST_F(ShaderSystemTest, CloudTechniqueAtNightWithALayer) {
    HalixLightManager lights(headless.system.get());
    headless.system->SetLightManager(&lights);
    lights.SetSunAngle(3.1f);  // the sun far below the horizon
    headless.system->GetRenderResources()->GetCloudDome()->SetLayer(true, 50.0f);
    EXPECT_EQ(Name(29, nullptr), "DNC2020");
    headless.system->GetRenderResources()->GetCloudDome()->SetLayer(true, 100.0f);
    EXPECT_EQ(Name(29, nullptr), "DN2020");
    // The light manager is a local of this test, so the system must let go of it before it is
    // destroyed; the fixture's teardown comes later.
    headless.system->SetLightManager(nullptr);
}

// The bound flag is sticky. Without cube maps the reflective material gives D2020 and binds
// nothing; with them it gives DR2020 and sets the flag, which then survives naming a plain
// material of another type.
TEST_F(ShaderSystemTest, ReflectionLetterNeedsCubeMapsAndStaysBound) {
    HalixTextureSet reflective;
    reflective.useR = 1;
    HalixRenderResources* resources = headless.system->GetRenderResources();
    resources->SetCubeMapSupportedForTesting(false);
    EXPECT_EQ(Name(3, &reflective), "D2020");
    EXPECT_FALSE(shaders->IsReflectionBound());
    resources->SetCubeMapSupportedForTesting(true);
    EXPECT_EQ(Name(3, &reflective), "DR2020");
    EXPECT_TRUE(shaders->IsReflectionBound());
    HalixTextureSet plain;
    EXPECT_EQ(Name(2, &plain), "D2020");
    EXPECT_TRUE(shaders->IsReflectionBound());
}

// A null file name means the device has no effect for that type. Type 3 has one at 20/20 and under
// the FX 5200 text but none at 11/0, where type 24 still has one.
TEST_F(ShaderSystemTest, EffectFilesFollowTheShaderModel) {
    std::string file;
    EXPECT_STREQ(shaders->ShaderFileName(2, file), "skinningminspec2020.fxo");
    EXPECT_NE(shaders->ShaderFileName(3, file), nullptr);
    Configure({20, 20, "NVIDIA GeForce FX 5200"});
    EXPECT_STREQ(shaders->ShaderFileName(2, file), "skinningminspec1111.fxo");
    EXPECT_NE(shaders->ShaderFileName(3, file), nullptr);
    Configure({11, 0});
    EXPECT_STREQ(shaders->ShaderFileName(24, file), "SkinningMinPointLight110.fxo");
    for (int type : {3, 5, 8, 16, 19, 23, 27})
        EXPECT_EQ(shaders->ShaderFileName(type, file), nullptr) << type;
    Configure({0, 0});
    EXPECT_STREQ(shaders->ShaderFileName(9, file), "diffusespecularreflectionminspec.fxo");
    // Our device loads every row: 25 effects, each with its parameters.
    EXPECT_EQ(shaders->ShaderCount(), 25);
}

TEST_F(ShaderSystemTest, SelectingAnUnknownTypeLeavesNoShader) {
    // Selects a known type first, so that the null after type 4 shows the old shader being dropped
    // and not a system that had none yet.
    shaders->SelectShader(8);
    ASSERT_NE(shaders->GetCurrent(), nullptr);
    shaders->SelectShader(4);
    EXPECT_EQ(shaders->GetCurrent(), nullptr);
}

// The program label joins effect and technique with a colon and so shows the technique that really
// runs, which can differ from the one asked for. EndShader has to clear both program and name, and
// to leave the fog vertex mode at the device's own setting.
TEST_F(ShaderSystemTest, TechniqueBeginsOnceAndFallsBackToTheFirst) {
    shaders->SelectShader(8);
    HalixShader* shader = shaders->GetCurrent();
    EXPECT_EQ(shader->SetTechnique("DS2020"), 1u);
    IDirect3DDevice9* d3d = headless.D3D();
    D3D9ShaderProgram* program = d3d->GetShaderProgram();
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(program->Label(), "diffusespecularreflectionlights:DS2020");
    // The same name in another case begins nothing new.
    EXPECT_EQ(shader->SetTechnique("ds2020"), 1u);
    EXPECT_EQ(shader->GetTechniqueName(), "DS2020");
    // A name the effect lacks begins its first technique under the asked name.
    EXPECT_EQ(shader->SetTechnique("NoSuchTechnique"), 1u);
    EXPECT_EQ(d3d->GetShaderProgram()->Label(), "diffusespecularreflectionlights:D2020");
    shaders->EndShader();
    EXPECT_EQ(d3d->GetShaderProgram(), nullptr);
    EXPECT_TRUE(shader->GetTechniqueName().empty());
    DWORD fogVertexMode = 0;
    d3d->GetRenderState(D3DRS_FOGVERTEXMODE, &fogVertexMode);
    EXPECT_EQ(fogVertexMode, static_cast<DWORD>(Device()->GetFogMode()));
}

TEST_F(ShaderSystemTest, ATechniqueThatDoesNotCompileFallsBackToTheFirstValidOne) {
    shaders->SelectShader(8);
    HalixShader* shader = shaders->GetCurrent();
    IDirect3DDevice9* d3d = headless.D3D();
    // Here DS2020 does exist in the effect, but its program is refused for containing this text,
    // so the fallback is reached by another road than with an unknown name. The filter belongs to
    // the device and is cleared at the end.
    d3d->NullControl().failProgramContaining = "T_S 1";  // the device refuses every specular technique
    EXPECT_EQ(shader->SetTechnique("DS2020"), 1u);
    ASSERT_NE(d3d->GetShaderProgram(), nullptr);
    EXPECT_EQ(d3d->GetShaderProgram()->Label(), "diffusespecularreflectionlights:D2020");
    shaders->EndShader();
    d3d->NullControl().failProgramContaining.clear();
}

TEST_F(ShaderSystemTest, SettersRefuseUnknownParametersAndNullTextures) {
    shaders->SelectShader(8);
    HalixShader* shader = shaders->GetCurrent();
    EXPECT_TRUE(shader->HasParameter(4));    // gmatWorld
    EXPECT_FALSE(shader->HasParameter(10));  // sky-only parameter
    EXPECT_FALSE(shader->HasParameter(0));   // no bones in a static mesh effect
    EXPECT_EQ(shader->SetFloat(0, 1.0f), D3DERR_INVALIDCALL);
    EXPECT_EQ(shader->SetTexture(11, nullptr), D3DERR_INVALIDCALL);
    IDirect3DTexture9* texture = headless.system->GetRenderResources()->GetNeutralTexture();
    EXPECT_EQ(shader->SetTexture(11, texture), D3D_OK);
    EXPECT_EQ(shader->SetTexture(11, nullptr), D3DERR_INVALIDCALL);
    ID3DXEffect* effect = shader->GetEffect();
    // Tex0 still holds the neutral texture although a null was passed after it, so the refused
    // call changed nothing. This also ties parameter 11 to the name Tex0.
    EXPECT_EQ(effect->GetTexture(effect->GetParameterByName(nullptr, "Tex0")), texture);
    EXPECT_EQ(shader->SetTextureByName("Tex0", texture), D3D_OK);
    EXPECT_EQ(shader->SetTextureByName("NoSuch", texture), D3DERR_INVALIDCALL);
    // Sky and terrain parameters exist only in their own effects.
    shaders->SelectShader(10);
    EXPECT_TRUE(shaders->GetCurrent()->HasParameter(10));
    EXPECT_TRUE(shaders->GetCurrent()->HasParameter(50));
    shaders->SelectShader(7);
    EXPECT_TRUE(shaders->GetCurrent()->HasParameter(23));
}

// The value of a uniform in the last recorded draw.
std::vector<float> RecordedUniform(IDirect3DDevice9* d3d, const std::string& name) {
    // Looks in the newest draw and returns a copy of the first match. An empty vector means no
    // draw or no such uniform, so callers assert the size before they index into it.
    const auto& draws = d3d->NullControl().draws;
    if (draws.empty()) return {};
    for (const auto& [n, values] : draws.back().uniforms)
        if (n == name) return values;
    return {};
}

// Object positions reach the device relative to the camera: (10000, 0, 10000) minus the eye at
// (10010, 5, 10000) gives (-10, -5, 0). This far out it matters, because floats near 10000 lie
// about 0.001 apart and small offsets would be lost.
TEST_F(ShaderSystemTest, CameraRelativeTransformsReachTheDraw) {
    HalixCamera* camera = headless.system->GetCamera();
    camera->SetLookAt(10010.0f, 5.0f, 10000.0f, 10000.0f, 5.0f, 10000.0f);
    D3DXMATRIX world;
    D3DXMatrixTranslation(&world, 10000.0f, 0.0f, 10000.0f);
    IDirect3DDevice9* d3d = headless.D3D();
    IDirect3DVertexBuffer9* vb = nullptr;
    ASSERT_EQ(d3d->CreateVertexBuffer(36 * 3, 0, 0, D3DPOOL_MANAGED, &vb), D3D_OK);
    HalixTextureSet material;
    shaders->SelectShader(8);
    shaders->SetTypeParameters();
    shaders->SetMaterial(&material);
    shaders->SelectTechnique({&material, 0, ""});
    shaders->SetTransformParameters(world);
    shaders->ApplyVertexDeclaration();
    d3d->SetStreamSource(0, vb, 0, 36);
    // Drops earlier records right before the draw, so the size of 1 below also proves that
    // EndShader draws nothing.
    d3d->NullControl().draws.clear();
    ASSERT_EQ(d3d->DrawPrimitive(D3DPT_TRIANGLELIST, 0, 1), D3D_OK);
    shaders->EndShader();
    vb->Release();
    ASSERT_EQ(d3d->NullControl().draws.size(), 1u);
    EXPECT_EQ(d3d->NullControl().draws[0].program, "diffusespecularreflectionlights:D2020");
    EXPECT_EQ(d3d->NullControl().draws[0].declarationSize, 36u);
    std::vector<float> w = RecordedUniform(d3d, "gmatWorld");
    ASSERT_EQ(w.size(), 16u);
    // Elements 12 to 14 are the translation row of a Direct3D matrix; a transposed upload would
    // put it in 3, 7 and 11.
    EXPECT_FLOAT_EQ(w[12], -10.0f);
    EXPECT_FLOAT_EQ(w[13], -5.0f);
    EXPECT_FLOAT_EQ(w[14], 0.0f);
    // The view looks from the origin: it has no translation along the view direction.
    std::vector<float> v = RecordedUniform(d3d, "gmatView");
    ASSERT_EQ(v.size(), 16u);
    EXPECT_NEAR(v[12], 0.0f, 1e-3f);
    EXPECT_NEAR(v[13], 0.0f, 1e-3f);
    EXPECT_NEAR(v[14], 0.0f, 1e-3f);
    // Fog distances from the camera planes and the device fractions.
    std::vector<float> fog = RecordedUniform(d3d, "gFogStartEnd");
    ASSERT_EQ(fog.size(), 4u);
    // The device keeps fog start and end as fractions of the range between the planes. With planes
    // at 10 and 5010, a fraction of 0.5 gives 10 + 5000 * 0.5 = 2510.
    const float n = camera->GetNearPlane(), f = camera->GetFarPlane();
    EXPECT_FLOAT_EQ(fog[0], n + (f - n) * Device()->GetFogStart());
    EXPECT_FLOAT_EQ(fog[1], n + (f - n) * Device()->GetFogEnd());
}

TEST_F(ShaderSystemTest, WaterReflectionMirrorsTheEye) {
    HalixCamera* camera = headless.system->GetCamera();
    camera->SetReflectionHeight(0.0f);
    camera->SetLookAt(0.0f, 30.0f, -100.0f, 0.0f, 10.0f, 0.0f);
    D3DXMATRIX world;
    D3DXMatrixIdentity(&world);
    shaders->SelectShader(13);
    shaders->SetTransformParameters(world);
    // With the mirror plane at height 0, y changes sign for both points: the eye goes from 30 to
    // -30 and the target from 10 to -10, while x, z and the up vector stay as they are.
    D3DXVECTOR3 eye(0.0f, -30.0f, -100.0f), target(0.0f, -10.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    D3DXMATRIX expected;
    D3DXMatrixLookAtLH(&expected, &eye, &target, &up);
    const D3DXMATRIX& got = camera->GetReflectionView();
    for (int i = 0; i < 16; ++i) EXPECT_NEAR((&got._11)[i], (&expected._11)[i], 1e-4f) << i;
}

TEST_F(ShaderSystemTest, TypeParametersFollowTheirType) {
    shaders->SelectShader(8);
    shaders->SetBoneMatrices(nullptr, 0);  // ignored by a static mesh type
    D3DXMATRIX bones[2];
    D3DXMatrixTranslation(&bones[1], 1.0f, 2.0f, 3.0f);
    shaders->SelectShader(1);
    shaders->SetBoneMatrices(bones, 2);
    ID3DXEffect* skinned = shaders->GetCurrent()->GetEffect();
    // Two matrices of 16 floats, so the second starts at 16, and 12 and 14 within it are x and z
    // of its translation. A transposed palette would show 0 in both places.
    float palette[32];
    skinned->GetFloatArray(skinned->GetParameterByName(nullptr, "gBones"), palette, 32);
    EXPECT_FLOAT_EQ(palette[16 + 12], 1.0f);
    EXPECT_FLOAT_EQ(palette[16 + 14], 3.0f);

    // Type 2 scales the map's specular by the brightness, but halves it on a device without shaders; a
    // brightness other than 0.5 tells the two apart.
    Device()->SetShaderMaterialSpecular(0.8f, 0.6f, 0.4f, 10);
    Device()->SetAmbientLevel(0.25f);
    shaders->SelectShader(2);
    shaders->SetTypeParameters();
    ID3DXEffect* effect = shaders->GetCurrent()->GetEffect();
    float spec[4];
    effect->GetFloatArray(effect->GetParameterByName(nullptr, "material.specular"), spec, 4);
    EXPECT_FLOAT_EQ(spec[0], 0.2f);
    EXPECT_FLOAT_EQ(spec[1], 0.15f);
    Configure({0, 0});  // the created step resets the shader material
    Device()->SetShaderMaterialSpecular(0.8f, 0.6f, 0.4f, 10);
    Device()->SetAmbientLevel(0.25f);
    // There is no new SelectShader here: type 2 and the effect pointer fetched earlier are used
    // again, so the created step has to leave both valid.
    shaders->SetTypeParameters();
    effect->GetFloatArray(effect->GetParameterByName(nullptr, "material.specular"), spec, 4);
    EXPECT_FLOAT_EQ(spec[0], 0.4f);
    EXPECT_FLOAT_EQ(spec[1], 0.3f);
}

TEST_F(ShaderSystemTest, MissingMaterialTextureIsReportedAtEveryBindAndTheNeutralOneStandsIn) {
    CBugReport reporter;
    // The local reporter dies with the test body, so the previous one is put back at the end.
    CBugReport* previous = CBugReport::SetCurrent(&reporter);
    HalixTextureSet material;
    material.texture0 = ResHandle{0x00320000u | 50u, 12345u};
    shaders->SelectShader(8);
    ID3DXEffect* effect = shaders->GetCurrent()->GetEffect();
    D3DXHANDLE tex0 = effect->GetParameterByName(nullptr, "Tex0");
    // Read after SelectShader, so the rise of 2 comes from the two SetMaterial calls; reporting a
    // handle once would give 1.
    const int before = reporter.GetReportCount();
    shaders->SetMaterial(&material);
    // Not the previous object's texture.
    EXPECT_EQ(effect->GetTexture(tex0), headless.system->GetRenderResources()->GetNeutralTexture());
    shaders->SetMaterial(&material);
    EXPECT_EQ(reporter.GetReportCount(), before + 2);
    CBugReport::SetCurrent(previous);
}

// Each material slot lands on the effect texture its type names.
TEST_F(ShaderSystemTest, MaterialTexturesGoToTheSlotsOfTheirType) {
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    ASSERT_NE(manager, nullptr);
    auto add = [&](uint32_t id) {
        auto* texture = new HalixTexture;
        EXPECT_TRUE(texture->CreateEmpty(4, 4, 1));
        const ResHandle handle{0x00320000u | 50u, id};
        EXPECT_TRUE(manager->AddLoadedResource(handle, texture));
        return std::make_pair(handle, static_cast<IDirect3DBaseTexture9*>(texture->GetTexture()));
    };
    const auto [h0, t0] = add(9001);
    const auto [h1, t1] = add(9002);
    const auto [h3, t3] = add(9003);  // the manager deletes them with the fixture
    // Fetches the effect at each call, so it reads from the type selected last.
    auto slot = [&](const char* name) {
        ID3DXEffect* effect = shaders->GetCurrent()->GetEffect();
        return effect->GetTexture(effect->GetParameterByName(nullptr, name));
    };
    HalixRenderResources* resources = headless.system->GetRenderResources();
    IDirect3DBaseTexture9* neutral = resources->GetNeutralTexture();

    // Types 5 and 6: texture3 goes to Tex1 only when texture0 is missing.
    for (int type : {5, 6}) {
        HalixTextureSet lightMapped;
        lightMapped.texture3 = h3;
        shaders->SelectShader(type);
        shaders->GetCurrent()->SetTexture(12, neutral);  // Tex1
        shaders->SetMaterial(&lightMapped);
        EXPECT_EQ(slot("Tex1"), t3) << type;
        lightMapped.texture0 = h0;
        // Tex1 still holds texture3 from the bind above. Without this reset the last check would
        // find that old texture and could not show that the second bind leaves Tex1 alone.
        shaders->GetCurrent()->SetTexture(12, neutral);
        shaders->SetMaterial(&lightMapped);
        EXPECT_EQ(slot("Tex0"), t0) << type;
        EXPECT_EQ(slot("Tex1"), neutral) << type;
    }

    // Types 8 and 2: texture1 on Tex3, and the cube map on Tex2 once a reflective material bound it.
    resources->SetCubeMapSupportedForTesting(true);
    HalixTextureSet reflective;
    reflective.useR = 1;
    EXPECT_EQ(Name(3, &reflective), "DR2020");
    ASSERT_TRUE(shaders->IsReflectionBound());
    // This material does not ask for reflection, yet Tex2 gets the lobby cube, because the slot
    // follows the system's bound state and not the material being set.
    HalixTextureSet mesh;
    mesh.texture0 = h0;
    mesh.texture1 = h1;
    for (int type : {8, 2}) {
        shaders->SelectShader(type);
        shaders->SetMaterial(&mesh);
        EXPECT_EQ(slot("Tex0"), t0) << type;
        EXPECT_EQ(slot("Tex3"), t1) << type;
        EXPECT_EQ(slot("Tex2"), static_cast<IDirect3DBaseTexture9*>(resources->GetLobbyCube())) << type;
    }

    // Type 29 swaps its own layer and the cloudy sky between Tex0 and Tex4 with the layer switch.
    ASSERT_TRUE(resources->GetCloudySky()->CreateArgb(4, 4, 1));  // no cloudysky.gtx beside the tests
    IDirect3DBaseTexture9* cloudy = resources->GetCloudySky()->GetTexture();
    HalixCloudDome* dome = resources->GetCloudDome();
    HalixTextureSet sky;
    sky.texture0 = h0;
    shaders->SelectShader(29);
    // With an amount of 40, switching the layer on puts the cloudy sky on Tex0 and the material's
    // texture on Tex4, and switching it off swaps them. An amount of 0 brings the cloudy sky back
    // to Tex0 although the switch is off.
    dome->SetLayer(true, 40.0f);
    shaders->SetMaterial(&sky);
    EXPECT_EQ(slot("Tex0"), cloudy);
    EXPECT_EQ(slot("Tex4"), t0);
    dome->SetLayer(false, 40.0f);
    shaders->SetMaterial(&sky);
    EXPECT_EQ(slot("Tex0"), t0);
    EXPECT_EQ(slot("Tex4"), cloudy);
    dome->SetLayer(false, 0.0f);
    shaders->SetMaterial(&sky);
    EXPECT_EQ(slot("Tex0"), cloudy);
    EXPECT_EQ(slot("Tex3"), static_cast<IDirect3DBaseTexture9*>(resources->GetNoiseVolume()));

    // Without a material the sky still gets its layer scale and the noise volume.
    dome->SetLayer(true, 40.0f);
    ID3DXEffect* effect = shaders->GetCurrent()->GetEffect();
    D3DXHANDLE scale = effect->GetParameterByName(nullptr, "gScale");
    ASSERT_NE(scale, nullptr);
    // Scale and Tex3 are overwritten first, so the right values afterwards must come from
    // SetMaterial with null. The later check that the amount is not 0 keeps the comparison from
    // passing on these zeros.
    const float zero[4] = {};
    effect->SetFloatArray(scale, zero, 4);
    effect->SetTexture(effect->GetParameterByName(nullptr, "Tex3"), cloudy);
    shaders->SetMaterial(nullptr);
    float got[4] = {};
    effect->GetFloatArray(scale, got, 4);
    EXPECT_FLOAT_EQ(got[0], dome->GetLayerScale());
    EXPECT_FLOAT_EQ(got[1], dome->GetLayerAmount());
    EXPECT_NE(got[1], 0.0f);
    EXPECT_EQ(slot("Tex3"), static_cast<IDirect3DBaseTexture9*>(resources->GetNoiseVolume()));
}

// The sky type uploads the light manager's sun and the daylight model's values.
TEST_F(ShaderSystemTest, SkyTypeUploadsTheSunAndTheDaylightModel) {
    HalixLightManager lights(headless.system.get());
    headless.system->SetLightManager(&lights);
    lights.SetSunAngle(0.7f);
    shaders->SelectShader(10);
    shaders->SetTypeParameters();
    ID3DXEffect* effect = shaders->GetCurrent()->GetEffect();
    auto read = [&](const char* name) {
        // Starts from -99, so a read that writes nothing cannot pass for one of the zeros expected
        // below.
        std::vector<float> v(4, -99.0f);
        effect->GetFloatArray(effect->GetParameterByName(nullptr, name), v.data(), 4);
        return v;
    };
    const D3DXVECTOR4& sun = lights.GetSunDirection();
    EXPECT_EQ(read("gPreetham.a_sunDirection"), (std::vector<float>{sun.x, sun.y, sun.z, 0.0f}));
    const HalixDaylightModel& model = *lights.GetModel();
    const float theta = model.GetSunTheta();
    const std::vector<float> thetaSun = read("gPreetham.a_thetaSun");
    EXPECT_FLOAT_EQ(thetaSun[0], theta);
    EXPECT_FLOAT_EQ(thetaSun[1], std::cos(theta) * std::cos(theta));
    EXPECT_EQ(read("gPreetham.a_zenithDirection"), (std::vector<float>{0.0f, 1.0f, 0.0f, 0.0f}));
    const std::vector<float> zenith = read("gPreetham.a_zenithColor");
    EXPECT_FLOAT_EQ(zenith[2], model.GetZenithLuminance());
    // The coefficients are taken in groups of five and a_E gets the last of each: 4, 5 + 4 = 9 and
    // 10 + 4 = 14.
    const double* c = model.GetCoefficients();
    const std::vector<float> e = read("gPreetham.a_E");
    EXPECT_FLOAT_EQ(e[0], static_cast<float>(c[4]));
    EXPECT_FLOAT_EQ(e[1], static_cast<float>(c[9]));
    EXPECT_FLOAT_EQ(e[2], static_cast<float>(c[14]));
    EXPECT_FLOAT_EQ(read("gPreetham.a_exposure")[0], model.GetExposure());
    headless.system->SetLightManager(nullptr);
}

}  // namespace

namespace {

// EXPECT_EXIT runs the block in a child process, which must end with EXIT_FAILURE and print text
// matching the pattern on its error output. The threadsafe style starts the test program afresh
// for the child, which avoids forking while other threads run. The headless system is built inside
// the block, so the parent makes no device here.
TEST(ShaderCreationTest, AnEffectThatCannotBeMadeEndsTheClientWithAFailureCode) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            rendertest::Headless3D h;
            HalixShader shader(h.system.get(), 8, "c:\\game\\shaderbin\\nosuchshader.fxo");
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "create shader  failed -- 88760866");
}

}  // namespace
