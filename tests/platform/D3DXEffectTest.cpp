/*
 * Exercises effects built from one GLSL source whose //! lines declare techniques, states and
 * passes. The source expands into named techniques and a parameter list; the tests look these up
 * by name, set values, and run a technique through SetTechnique, Begin, BeginPass and End while
 * watching the device's states and program. Each test works on a null device of its own from the
 * fixture, whose control block can make chosen programs fail to compile. The last test follows
 * texture references across a device reset.
 */
#include <gtest/gtest.h>

#include "platform/d3d9/D3DXEffect.h"

namespace {

// Square brackets hold an option that may be left out, round ones a choice that must be made, and
// the parts picked form the technique's name. The state line keyed T applies to techniques that
// picked T, so DT2020 blends and leaves depth unwritten. Extra has no pattern and gets its two
// passes from the pass lines below it.
const char* kEffectSource = R"(// test effect
//! technique D[S][T|A](2020|11)
//! state T blend=srcalpha,invsrcalpha zwrite=0
//! technique Extra
//! pass cull=none
//! pass blend=srcalpha,one
struct Lights {
    vec4 vDir;
    float fRange;
};
uniform Lights lights;
uniform mat4 gBones[4];
uniform vec4 gTFactor;
uniform sampler2D Tex0;
#ifdef VERTEX_SHADER
void main() { gl_Position = D3DClipToGL(gBones[0] * aPosition); }
#else
void main() { oColour = texture(Tex0, vec2(0.0)) * gTFactor * lights.fRange; }
#endif
)";

// A new device per test keeps render states and the compile failure control from reaching the next
// test.
class D3DXEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        D3DPRESENT_PARAMETERS pp;
        ASSERT_EQ(IDirect3DDevice9::CreateNull(pp, 0, &device), D3D_OK);
    }
    void TearDown() override { device->Release(); }
    IDirect3DDevice9* device = nullptr;
};

TEST_F(D3DXEffectTest, TechniquesExpandFromTheirPatternsInOrder) {
    std::string why;
    ID3DXEffect* effect = ID3DXEffect::Create(device, "test", kEffectSource, &why);
    ASSERT_NE(effect, nullptr) << why;
    // D x {-, S} x {-, T, A} x {2020, 11} = 12, then Extra.
    EXPECT_EQ(effect->TechniqueCount(), 13);
    for (const char* name : {"D2020", "D11", "DS2020", "DT11", "DSA2020", "Extra"})
        EXPECT_NE(effect->GetTechniqueByName(name), nullptr) << name;
    // In turn: the required choice is missing, two alternatives of one bracket are picked, the
    // options are out of pattern order, and the case differs.
    for (const char* name : {"D", "DTA2020", "DAS2020", "d2020"})
        EXPECT_EQ(effect->GetTechniqueByName(name), nullptr) << name;
    // A null handle starts the search from the beginning. D2020 comes first because it leaves both
    // options out and takes the first of the required choice.
    D3DXHANDLE first = nullptr;
    effect->FindNextValidTechnique(nullptr, &first);
    D3DXTECHNIQUE_DESC desc;
    effect->GetTechniqueDesc(first, &desc);
    EXPECT_STREQ(desc.Name, "D2020");
    effect->GetTechniqueDesc(effect->GetTechniqueByName("Extra"), &desc);
    EXPECT_EQ(desc.Passes, 2u);
    effect->Release();
}

TEST_F(D3DXEffectTest, ParametersAreTheUniformsAndStructMembers) {
    ID3DXEffect* effect = ID3DXEffect::Create(device, "test", kEffectSource, nullptr);
    ASSERT_NE(effect, nullptr);
    for (const char* name : {"lights.vDir", "lights.fRange", "gBones", "gTFactor", "Tex0"})
        EXPECT_NE(effect->GetParameterByName(nullptr, name), nullptr) << name;
    // A struct uniform is reachable only through its dotted members, not under its own name.
    EXPECT_EQ(effect->GetParameterByName(nullptr, "lights"), nullptr);
    D3DXHANDLE bones = effect->GetParameterByName(nullptr, "gBones");
    D3DXMATRIX m[5];
    for (int i = 0; i < 5; ++i) D3DXMatrixTranslation(&m[i], static_cast<float>(i), 0, 0);
    EXPECT_EQ(effect->SetMatrixArray(bones, m, 5), D3D_OK);  // the fifth is cut off
    float back[64];
    effect->GetFloatArray(bones, back, 64);
    // Float 12 of a matrix is _41, the x translation. Matrix 3 was built with x = 3, so the last
    // element that fits in gBones[4] arrived whole and in row order.
    EXPECT_FLOAT_EQ(back[3 * 16 + 12], 3.0f);
    // A handle of the wrong kind is refused, and so is a null one.
    EXPECT_EQ(effect->SetTexture(bones, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->SetFloat(nullptr, 1.0f), D3DERR_INVALIDCALL);
    effect->Release();
}

TEST_F(D3DXEffectTest, PassesSetTheirStatesAndEndRestoresThem) {
    ID3DXEffect* effect = ID3DXEffect::Create(device, "test", kEffectSource, nullptr);
    ASSERT_NE(effect, nullptr);
    // The technique turns depth writes off, so they start on here; otherwise the restore after End
    // could not be told from no change.
    device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    ASSERT_EQ(effect->SetTechnique(effect->GetTechniqueByName("DT2020")), D3D_OK);
    UINT passes = 0;
    ASSERT_EQ(effect->Begin(&passes, 0), D3D_OK);
    EXPECT_EQ(passes, 1u);
    ASSERT_EQ(effect->BeginPass(0), D3D_OK);
    DWORD v = 0;
    device->GetRenderState(D3DRS_ZWRITEENABLE, &v);
    EXPECT_EQ(v, 0u);
    device->GetRenderState(D3DRS_SRCBLEND, &v);
    EXPECT_EQ(v, static_cast<DWORD>(D3DBLEND_SRCALPHA));
    ASSERT_NE(device->GetShaderProgram(), nullptr);
    EXPECT_EQ(device->GetShaderProgram()->Label(), "test:DT2020");
    // The option picked in the name reaches the shader as a define, T_ followed by its letter.
    EXPECT_NE(device->GetShaderProgram()->VertexSource().find("#define T_T 1"), std::string::npos);
    // Called straight after BeginPass, with no EndPass between: End alone has to put back the
    // states and drop the program.
    effect->End();
    device->GetRenderState(D3DRS_ZWRITEENABLE, &v);
    EXPECT_EQ(v, 1u);
    EXPECT_EQ(device->GetShaderProgram(), nullptr);
    effect->Release();
}

TEST_F(D3DXEffectTest, CompileErrorsNameTheEffectAndTechnique) {
    // Programs whose source contains this text fail, which means the techniques that picked S.
    // D2020 and DT2020 did not, so they still compile.
    device->NullControl().failProgramContaining = "T_S 1";
    std::string why;
    ID3DXEffect* effect = ID3DXEffect::Create(device, "test", kEffectSource, &why);
    ASSERT_NE(effect, nullptr);  // the first technique compiles
    EXPECT_EQ(effect->SetTechnique(effect->GetTechniqueByName("DS2020")), D3DERR_INVALIDCALL);
    effect->Release();
    // A fresh effect: choosing the technique compiles it and refuses it.
    effect = ID3DXEffect::Create(device, "test", kEffectSource, &why);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->SetTechnique(effect->GetTechniqueByName("DST2020")), D3DERR_INVALIDCALL);
    EXPECT_EQ(effect->SetTechnique(effect->GetTechniqueByName("DT2020")), D3D_OK);
    effect->Release();
    // The effect source itself mentions VERTEX_SHADER, so now the first technique fails too. That
    // makes Create return null, with the technique's name in the message.
    device->NullControl().failProgramContaining = "VERTEX_SHADER";
    EXPECT_EQ(ID3DXEffect::Create(device, "broken", kEffectSource, &why), nullptr);
    EXPECT_NE(why.find("technique D2020"), std::string::npos) << why;
    for (const char* bad :
         {"no directives at all", "//! technique D[S\n", "//! frobnicate\n//! technique D\n"})
        EXPECT_EQ(ID3DXEffect::Create(device, "bad", bad, &why), nullptr) << bad;
}

TEST_F(D3DXEffectTest, FilesResolveByBaseNameAndShaderModelSuffix) {
    D3DXRegisterEffectSource("EffectTestSource", kEffectSource);
    ID3DXEffect* effect = nullptr;
    std::string why;
    // The folder, the extension and the trailing 2020 are dropped, and the rest matches the
    // registered name although the case differs.
    EXPECT_EQ(D3DXCreateEffectFromFileA(device, "c:\\game\\shaderbin\\effecttestsource2020.fxo", nullptr,
                                        nullptr, 0, nullptr, &effect, &why),
              D3D_OK)
        << why;
    ASSERT_NE(effect, nullptr);
    effect->Release();
    EXPECT_EQ(D3DXCreateEffectFromFileA(device, "c:\\game\\shaderbin\\missing.fxo", nullptr, nullptr, 0,
                                        nullptr, &effect, &why),
              D3DERR_NOTFOUND);
}

// A render target an effect parameter holds would keep the device from resetting (a display-mode
// change); losing the device lets go of it and of nothing else.
TEST_F(D3DXEffectTest, LosingTheDeviceLetsGoOfDefaultPoolTexturesSoTheDeviceCanReset) {
    ID3DXEffect* effect = ID3DXEffect::Create(device, "test", kEffectSource, nullptr);
    ASSERT_NE(effect, nullptr);
    IDirect3DTexture9* target = nullptr;
    IDirect3DTexture9* picture = nullptr;
    ASSERT_EQ(
        device->CreateTexture(64, 64, 1, D3DUSAGE_RENDERTARGET, D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &target),
        D3D_OK);
    ASSERT_EQ(device->CreateTexture(8, 8, 1, 0, D3DFMT_A8R8G8B8, D3DPOOL_MANAGED, &picture), D3D_OK);
    D3DXHANDLE sampler = effect->GetParameterByName(nullptr, "Tex0");
    ASSERT_NE(sampler, nullptr);
    ASSERT_EQ(effect->SetTexture(sampler, target), D3D_OK);
    // Gives up the test's own reference, so the effect parameter now holds the last one and
    // decides how long the target lives.
    target->Release();
    D3DPRESENT_PARAMETERS pp{};
    pp.BackBufferWidth = 800;
    pp.BackBufferHeight = 600;
    EXPECT_EQ(device->Reset(&pp), D3DERR_INVALIDCALL) << "the parameter still holds the target";

    effect->OnLostDevice();
    EXPECT_EQ(effect->GetTexture(sampler), nullptr);
    // The count reaches zero only if the parameter's reference was really released, not merely
    // hidden from GetTexture. From here on target must not be used.
    EXPECT_EQ(device->DefaultPoolCount()->load(), 0);
    EXPECT_EQ(device->Reset(&pp), D3D_OK);

    ASSERT_EQ(effect->SetTexture(sampler, picture), D3D_OK);
    effect->OnLostDevice();
    EXPECT_EQ(effect->GetTexture(sampler), picture) << "a managed texture survives the reset";
    picture->Release();
    effect->Release();
}

}  // namespace
