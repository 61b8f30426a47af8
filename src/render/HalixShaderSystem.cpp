/*
 * Owns one effect object for each shader type the device can run, and feeds the selected one with
 * matrices, lights, material values and textures. A draw selects a shader by type, then a
 * technique whose name is put together from device state, request and material, and then sets the
 * parameters; the methods that do so act on the shared current shader and do nothing while none is
 * selected. The technique has to be chosen before the material, because naming it records whether
 * a reflection is in use and SetMaterial reads that. EndShader hands the device back to the
 * fixed-function pipeline. The type number is the key throughout, so a new type needs a look at
 * each list of types here.
 */
#include "render/HalixShaderSystem.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/HalixException.h"
#include "core/HalixResourceManager.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixCloudDome.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixEffectSources.h"
#include "render/HalixLightManager.h"
#include "render/HalixPixelTexture.h"
#include "render/HalixRenderResources.h"
#include "render/HalixTexture.h"
#include "render/HalixTextureSet.h"

namespace {

// Parameter identifiers used here.
enum ShaderParam {
    // Each value is a position in HalixShader::kParameterNames, so the two must change together.
    // For example, 74 selects gFogStartEnd.
    kParamBones = 0,
    kParamWorldViewProj = 3,
    kParamWorld = 4,
    kParamWorldView = 5,
    kParamViewProj = 6,
    kParamView = 7,
    kParamReflectionTexture = 9,
    kParamColorConvMat = 10,
    kParamTex0 = 11,
    kParamTex1 = 12,
    kParamTex2 = 13,
    kParamTex3 = 14,
    kParamTex4 = 15,
    kParamRightVector = 36,
    kParamUpVector = 37,
    kParamTFactor = 38,
    kParamEyePosition = 39,
    kParamLightDirWater = 40,
    kParamLightDiffuseWater = 41,
    kParamAmbient = 42,
    kParamSunDirection = 46,
    kParamThetaSun = 47,
    kParamZenithDirection = 48,
    kParamZenithColor = 49,
    // First of five consecutive ids, 50 to 54; SetTypeParameters adds 0 to 4 to reach the others.
    kParamPerezA = 50,
    kParamLightVec = 55,
    kParamDiffuse = 56,
    kParamLightsDir = 57,
    kParamLightsPos = 58,
    kParamLightsDiffuse = 59,
    kParamLightsAttenuation = 60,
    kParamMaterialSpecular = 62,
    kParamMaterialDiffuse = 63,
    kParamHemiGround = 64,
    kParamHemiSky = 65,
    kParamUVShift = 70,
    kParamFogStartEnd = 74,
    kParamExposure = 79,
    kParamMaterialPower = 81,
    kParamHemiScale = 82,
    kParamDiffuseScale = 83,
    kParamScale = 84,
};

// One loadable effect. The type is both the registry key and the number that the type lists below
// test.
struct ShaderRow {
    int type;
    const char* file;
    bool variant;  // the name takes the shader-model suffix
    // Without shader model 2 such a row is skipped, so Find returns null for its type.
    bool sm2Only;
};

// Each type appears once, and ShaderFileName stops at the first row that matches. Rows with the
// variant flag hold only the stem of the name; the suffix and extension are added there.
const ShaderRow kShaderRows[] = {
    {3, "skinningdiffusespecularreflectionlights.fxo", false, true},
    {1, "skinningvertexonly.fxo", false, false},
    {2, "skinningminspec", true, false},
    {5, "skinningalphanolight.fxo", false, true},
    {6, "skinningalphanolightminspec", true, false},
    {7, "terrain.fxo", false, false},
    {8, "diffusespecularreflectionlights.fxo", false, true},
    {9, "diffusespecularreflectionminspec", true, false},
    {10, "litdome.fxo", false, false},
    {12, "water.fxo", false, false},
    {13, "WaterReflection.fxo", false, false},
    {16, "HDRLighting.fxo", false, true},
    {17, "Particle.fxo", false, false},
    {18, "skinningnolightminspec.fxo", false, false},
    {19, "skinningprojectshadow.fxo", false, true},
    {20, "skinningprojectshadowmin.fxo", false, false},
    {21, "projectshadowrender.fxo", false, false},
    {22, "StaticProjectShadow.fxo", false, false},
    {23, "SkinningPointLight.fxo", false, true},
    {24, "SkinningMinPointLight", true, false},
    {25, "LightMap.fxo", false, false},
    {26, "LightMapProjectShadow.fxo", false, false},
    {27, "nolightmapwithlight.fxo", false, true},
    {28, "nolightmapwithlightmin", true, false},
    {29, "cloudactor.fxo", false, false},
};

// Vertex of 36 bytes: position, normal, packed colour and one texture coordinate. The offsets must
// match the vertex buffers byte for byte, here 12 + 12 + 4 + 8.
const D3DVERTEXELEMENT9 kDecl0[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                    {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                    {0, 24, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                    {0, 28, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                    D3DDECL_END()};
// Skinned vertex of 68 bytes with a tangent. The bone indices are stored as D3DCOLOR, which
// reaches the vertex shader as values from 0 to 1, so a stored byte 3 arrives as 3/255 and has to
// be scaled back before it can index a matrix.
const D3DVERTEXELEMENT9 kDecl1[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                    {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                    {0, 16, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                    {0, 28, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_TANGENT, 0},
                                    {0, 40, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                    {0, 48, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_BLENDINDICES, 0},
                                    {0, 52, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_BLENDWEIGHT, 0},
                                    D3DDECL_END()};
// Skinned vertex of 52 bytes, without the colour and tangent of the layout above; its bone indices
// are packed in the same way.
const D3DVERTEXELEMENT9 kDecl2[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                    {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                    {0, 24, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                    {0, 32, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_BLENDINDICES, 0},
                                    {0, 36, D3DDECLTYPE_FLOAT4, 0, D3DDECLUSAGE_BLENDWEIGHT, 0},
                                    D3DDECL_END()};
// Vertex of 44 bytes: the first layout plus a second texture coordinate set at offset 36.
const D3DVERTEXELEMENT9 kDecl3[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                    {0, 12, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_NORMAL, 0},
                                    {0, 24, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                    {0, 28, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                    {0, 36, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 1},
                                    D3DDECL_END()};
const D3DVERTEXELEMENT9 kDecl4[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0}, D3DDECL_END()};
// Vertex of 32 bytes with two texture coordinate sets and no normal.
const D3DVERTEXELEMENT9 kDecl5[] = {{0, 0, D3DDECLTYPE_FLOAT3, 0, D3DDECLUSAGE_POSITION, 0},
                                    {0, 12, D3DDECLTYPE_D3DCOLOR, 0, D3DDECLUSAGE_COLOR, 0},
                                    {0, 16, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 0},
                                    {0, 24, D3DDECLTYPE_FLOAT2, 0, D3DDECLUSAGE_TEXCOORD, 1},
                                    D3DDECL_END()};

bool ShaderTypeIn(int type, std::initializer_list<int> types) {
    for (int t : types)
        if (t == type) return true;
    return false;
}

// Builds a view that only rotates: the eye sits at the origin and looks along target minus eye.
// Positions multiplied by it must therefore already be relative to the eye. The look direction
// must not be zero or parallel to the Y axis, since no sideways axis could be derived from it.
D3DXMATRIX ShaderLookAtFromOrigin(const HalixCamera& camera) {
    D3DXVECTOR3 origin(0.0f, 0.0f, 0.0f);
    D3DXVECTOR3 direction = *camera.GetTarget() - *camera.GetEyePosition();
    D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXMATRIX view;
    D3DXMatrixLookAtLH(&view, &origin, &direction, &up);
    return view;
}

}  // namespace

// The owner must already have its device, because LoadShaders asks it which shader models it
// supports.
HalixShaderSystem::HalixShaderSystem(Halix3DClass* owner) : m_Owner(owner) {
    RegisterHalixEffectSources();
    CreateVertexDeclarations();
    LoadShaders();
}

// The current technique is ended first, while its effect still exists; after that the registry's
// shaders are deleted and the declarations released.
HalixShaderSystem::~HalixShaderSystem() {
    EndShader();
    for (auto& [type, shader] : m_Registry) delete shader;
    for (IDirect3DVertexDeclaration9*& d : m_Declarations)
        if (d) d->Release();
}

IDirect3DDevice9* HalixShaderSystem::D3D() const {
    HalixD3DDevice* device = m_Owner ? m_Owner->GetDevice() : nullptr;
    return device ? device->GetD3DDevice() : nullptr;
}

// The array order is the numbering that DeclarationOf returns. Without a device nothing is
// created.
void HalixShaderSystem::CreateVertexDeclarations() {
    IDirect3DDevice9* d3d = D3D();
    if (!d3d) return;
    const D3DVERTEXELEMENT9* all[6] = {kDecl0, kDecl1, kDecl2, kDecl3, kDecl4, kDecl5};
    for (int i = 0; i < 6; ++i) d3d->CreateVertexDeclaration(all[i], &m_Declarations[i]);
}

// Returns the file name for a type, or null if the type is unknown or needs shader model 2 on a
// device that lacks it. The pointer refers to the caller's storage string, so it is valid only
// while that string lives unchanged.
const char* HalixShaderSystem::ShaderFileName(int type, std::string& storage) const {
    HalixD3DDevice* device = m_Owner->GetDevice();
    for (const ShaderRow& row : kShaderRows) {
        if (row.type != type) continue;
        if (row.sm2Only && !device->SupportsShaderModel2()) return nullptr;
        storage = row.file;
        if (row.variant) {
            // The GeForce FX 5200 is kept off the 2020 files even though it may report shader
            // model 2, and falls through to the next tests. Type 2, for example, becomes
            // skinningminspec2020.fxo on other model 2 devices and skinningminspec1111.fxo on that
            // card if it has shader model 1.
            if (device->SupportsShaderModel2() && !device->IsGeForceFX5200())
                storage += "2020.fxo";
            else if (device->HasShaderModel1())
                storage += "1111.fxo";
            else if (device->HasVertexShaderOnly())
                storage += "110.fxo";
            else
                storage += ".fxo";
        }
        return storage.c_str();
    }
    return nullptr;
}

void HalixShaderSystem::LoadShaders() {
    for (const ShaderRow& row : kShaderRows) {
        std::string file;
        if (!ShaderFileName(row.type, file)) continue;
        std::string path = std::string(m_Owner->GetModulePath()) + "\\shaderbin\\" + file;
        // The map holds one owned shader for each type, so an object already in the slot is
        // deleted before the new one takes its place. A failed load does not come back here, since
        // the HalixShader constructor ends the process.
        auto [it, added] = m_Registry.emplace(row.type, nullptr);
        if (!added) delete it->second;
        it->second = new HalixShader(m_Owner, row.type, path.c_str());
    }
}

HalixShader* HalixShaderSystem::Find(int type) const {
    auto it = m_Registry.find(type);
    return it == m_Registry.end() ? nullptr : it->second;
}

// Makes the shader of this type current. If the type was not loaded, the current shader becomes
// null and the later setters turn into no-ops instead of writing to the previous effect.
void HalixShaderSystem::SelectShader(int type) {
    HalixShader* found = Find(type);
    if (!found) {
        if (m_Current) m_Current->End();
        m_Current = nullptr;
        return;
    }
    if (m_Current) m_Current->End();
    m_Current = found;
    // The new shader may still carry a technique name, for instance after ResetDevice dropped it
    // without ending it. Clearing the name makes the next SetTechnique really begin instead of
    // returning early.
    m_Current->End();
}

// Builds the technique name that the effect file is expected to contain. The usual form is D, then
// feature letters, then the two shader versions: type 3 with useS, useA and useR set, opaque
// colour, cube map support and versions 20 and 20 gives DSAR2020.
std::string HalixShaderSystem::TechniqueName(const HalixTechniqueRequest& request) {
    if (!m_Current) return {};
    HalixD3DDevice* device = m_Owner->GetDevice();
    HalixRenderResources* resources = m_Owner->GetRenderResources();
    HalixCloudDome* dome = resources ? resources->GetCloudDome() : nullptr;
    const int type = m_Current->GetType();
    int vs = 0, ps = 0;
    device->GetShaderVersions(&vs, &ps);
    // The versions are joined without a separator, so 11 and 0 give 110, and a device with neither
    // gives 00.
    auto versions = [&](int v, int p) {
        char text[16];
        std::snprintf(text, sizeof(text), "%d%d", v, p);
        return std::string(text);
    };
    const HalixTextureSet* m = request.material;
    // At most one letter is returned, and the order decides: an alpha other than 1 gives T even if
    // useA or useC is set, and A comes before C.
    auto letters = [&]() -> std::string {
        if (!m) return {};
        if (m->colour[3] != 1.0f) return "T";
        if (m->useA) return "A";
        if (m->useC) return "C";
        return {};
    };
    // Besides returning the letter, this records that a reflection is in use. SetMaterial tests
    // that record before it binds the cube texture, so the two calls depend on each other.
    auto reflection = [&]() -> std::string {
        if (!m || !m->useR || !resources || !resources->IsCubeMapSupported()) return {};
        m_ReflectionBound = 1;
        return "R";
    };
    std::string name = "D";
    switch (type) {
        case 22:
        case 26:
            if (m && m->useC) name += "C";
            return name + versions(vs, ps);
        case 29:
            if (device->IsNight()) name += "N";
            // The same amount decides in SetMaterial whether one or two cloud textures are bound,
            // so the two tests must stay alike.
            if (dome && dome->GetLayerAmount() != 0.0f) name += "C";
            return name + versions(vs, ps);
        case 10:
        case 13:
        case 19:
        case 21:
            return name + versions(vs, ps);
        case 12:
            if (request.kind == 41) name += "W";
            return name + versions(vs, ps);
        case 20:
            // The FX 5200 gets the 11/11 technique whatever versions it reports.
            if (device->IsGeForceFX5200()) vs = ps = 11;
            return name + versions(vs, ps);
        case 16:
            // Here the caller supplies the whole name, with no prefix or version.
            return request.name;
        case 17:
            name += request.kind == 1 ? "SrcInvSrc" : "SrcDest";
            name += request.name;
            // The version is added only when there are no pixel shaders: 110 with vertex shader
            // 11, otherwise Min. A request of kind 1 on such a device without vertex shaders gives
            // DSrcInvSrc, the request's name and Min.
            if (ps == 0) name += vs == 11 ? "110" : "Min";
            return name;
        case 7:
            // Kinds 37 to 40 replace the whole name and carry the versions. Other kinds end in the
            // kind number instead: kind 3 in the main pass, without the shadow pass technique,
            // gives DNLM3.
            switch (request.kind) {
                case 38:
                    return "LightMapFog" + versions(vs, ps);
                case 37:
                    return "BaseNoFog" + versions(vs, ps);
                case 39:
                    return "LayerNoFog" + versions(vs, ps);
                case 40:
                    return "Fog" + versions(vs, ps);
                default:
                    if (device->IsMainPass()) name += "NL";
                    if (!device->UsesShadowPassTechnique()) name += "M";
                    return name + std::to_string(request.kind);
            }
        case 18:
            if (m && m->useS) name += "S";
            name += letters();
            // Unlike the group below, type 18 adds no versions to its name.
            return name + reflection();
        case 3:
        case 8:
        case 23:
        case 25:
        case 27:
            if (m && m->useS) name += "S";
            name += letters();
            name += reflection();
            return name + versions(vs, ps);
        default:
            break;
    }
    // Types 1, 2, 5, 6, 9, 24 and 28 arrive here. On a Quadro, with fewer than 150 vertex
    // constants or with no shaders at all, the name gets no reflection letter and the reported
    // versions stay as they are.
    const bool simple =
        device->IsQuadro() || device->GetMaxVertexShaderConstants() < 150 || (vs == 0 && ps == 0);
    name += letters();
    if (!simple) {
        name += reflection();
        if (device->IsGeForceFX5200()) vs = ps = 11;
    }
    return name + versions(vs, ps);
}

// Returns the number of passes, or 0 without a current shader. If the effect lacks the built name,
// HalixShader falls back to the first technique that the device accepts.
unsigned HalixShaderSystem::SelectTechnique(const HalixTechniqueRequest& request) {
    if (!m_Current) return 0;
    std::string name = TechniqueName(request);
    return m_Current->SetTechnique(name.c_str());
}

void HalixShaderSystem::BeginPass(unsigned pass, int mode) {
    // With mode 1 the pass already applied stays; SetTechnique applies pass 0 itself when it
    // begins a technique.
    if (mode == 1 || !m_Current || !m_Current->GetEffect()) return;
    m_Current->GetEffect()->Pass(pass);
}

// Maps a shader type to an index into m_Declarations. Of the types in the table only 16 has no
// entry; it yields -1, and ApplyVertexDeclaration then sets no declaration.
int HalixShaderSystem::DeclarationOf(int type) {
    if (ShaderTypeIn(type, {1, 3, 5, 18, 19, 23})) return 1;
    if (ShaderTypeIn(type, {2, 6, 20, 24})) return 2;
    if (ShaderTypeIn(type, {7, 25, 26, 27, 28})) return 3;
    if (type == 10) return 4;
    if (type == 17) return 5;
    if (ShaderTypeIn(type, {8, 9, 12, 13, 21, 22, 29})) return 0;
    return -1;
}

void HalixShaderSystem::ApplyVertexDeclaration() {
    IDirect3DDevice9* d3d = D3D();
    if (!d3d || !m_Current) return;
    // A vertex format and a declaration replace each other in Direct3D 9, so the format has to be
    // cleared before the declaration is set, not after.
    d3d->SetFVF(0);
    int n = DeclarationOf(m_Current->GetType());
    if (n >= 0) d3d->SetVertexDeclaration(m_Declarations[n]);
}

// Returns the device to fixed-function drawing. The fog modes need restoring because
// SetTypeParameters switches both off. The current shader stays selected, only its technique is
// ended.
void HalixShaderSystem::EndShader() {
    if (m_Current) m_Current->End();
    IDirect3DDevice9* d3d = D3D();
    if (!d3d) return;
    d3d->SetVertexShader(nullptr);
    d3d->SetPixelShader(nullptr);
    d3d->SetRenderState(D3DRS_LIGHTING, 1);
    d3d->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);
    d3d->SetRenderState(D3DRS_FOGVERTEXMODE, static_cast<DWORD>(m_Owner->GetDevice()->GetFogMode()));
}

void HalixShaderSystem::ResetDevice() {
    ++m_Resets;
    for (auto& [type, shader] : m_Registry)
        if (shader->GetEffect()) shader->GetEffect()->OnResetDevice();
    // Nothing is selected after a reset, so SelectShader must run again before parameters can be
    // set.
    m_Current = nullptr;
}

// Effects hold device resources that must be let go before the device is reset; ResetDevice is the
// counterpart that follows the reset.
void HalixShaderSystem::LostDevice() {
    ++m_Losses;
    for (auto& [type, shader] : m_Registry)
        if (shader->GetEffect()) shader->GetEffect()->OnLostDevice();
}

// Chooses a coordinate space for the current type and uploads the matrices it uses. Some types
// work in world space with the camera's own view, the others relative to the eye with a view that
// only rotates. The positions, the view and the eye position from SetTypeParameters must agree on
// the same space.
void HalixShaderSystem::SetTransformParameters(const D3DXMATRIX& given) {
    if (!m_Current) return;
    HalixCamera* camera = m_Owner->GetCamera();
    if (!camera) return;
    const int type = m_Current->GetType();
    // These types ignore the given matrix and use the camera's shadow matrix as the complete
    // transform.
    if (ShaderTypeIn(type, {19, 20, 22, 26})) {
        m_Current->SetMatrix(kParamWorldViewProj, &camera->GetShadowMatrix());
        return;
    }
    D3DXMATRIX world = given;
    D3DXMATRIX view, projection = camera->GetProjection();
    const D3DXVECTOR3& eye = *camera->GetEyePosition();
    // Replaces the projection with one fitted to the camera's clip plane. It reads the view, so
    // the view must be set before this is called.
    auto oblique = [&] {
        if (camera->IsClipPlaneEnabled())
            HalixCamera::ObliqueClipProjection(&projection, &view, &camera->GetProjection(),
                                               &camera->GetClipPlane());
    };
    // Moves the object into eye-relative space to match the view from the origin: with the eye at
    // x 1000, an object at 1003 ends up at 3.
    auto translate = [&] {
        world._41 -= eye.x;
        world._42 -= eye.y;
        world._43 -= eye.z;
    };
    if (ShaderTypeIn(type, {10, 12, 13, 17})) {
        view = camera->GetView();
    } else if (type == 7) {
        view = camera->GetView();
        oblique();
    } else if (type == 21) {
        // No translation is applied here or in the next branch, and the world matrix is not
        // uploaded for these types, so their positions must reach the view already relative to the
        // eye.
        view = ShaderLookAtFromOrigin(*camera);
    } else if (ShaderTypeIn(type, {1, 2, 3, 18, 23, 24})) {
        view = ShaderLookAtFromOrigin(*camera);
        oblique();
    } else if (ShaderTypeIn(type, {5, 6, 8, 9, 25, 27, 28, 29})) {
        translate();
        view = ShaderLookAtFromOrigin(*camera);
        oblique();
    } else {
        // Of the types in the table only 16 gets here; it is eye-relative too, but ignores the
        // clip plane.
        translate();
        view = ShaderLookAtFromOrigin(*camera);
    }
    // D3DX uses row vectors, so the transforms apply from left to right: world, view, projection.
    D3DXMATRIX worldView = world * view;
    D3DXMATRIX worldViewProj = worldView * projection;
    D3DXMATRIX viewProj = view * projection;
    if (ShaderTypeIn(type, {1, 2, 3, 7, 18, 21, 23, 24})) {
        m_Current->SetMatrix(kParamViewProj, &viewProj);
        m_Current->SetMatrix(kParamView, &view);
    } else if (ShaderTypeIn(type, {5, 6, 12})) {
        m_Current->SetMatrix(kParamWorldViewProj, &worldViewProj);
        m_Current->SetMatrix(kParamWorldView, &worldView);
    } else if (ShaderTypeIn(type, {8, 9, 25, 27, 28, 29})) {
        m_Current->SetMatrix(kParamWorldViewProj, &worldViewProj);
        m_Current->SetMatrix(kParamView, &view);
        m_Current->SetMatrix(kParamWorldView, &worldView);
        m_Current->SetMatrix(kParamWorld, &world);
    } else if (type == 10) {
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        m_Current->SetMatrix(kParamWorld, &identity);
        // For type 10 the caller's matrix is uploaded unchanged, so it must already be the full
        // world, view and projection product.
        m_Current->SetMatrix(kParamWorldViewProj, &given);
        D3DXMATRIX still = view;
        // The fourth row holds the translation. Zeroing it leaves the rotation, so this view does
        // not change as the camera moves.
        still._41 = still._42 = still._43 = 0.0f;
        m_Current->SetMatrix(kParamView, &still);
    } else if (type == 13) {
        m_Current->SetMatrix(kParamWorldViewProj, &worldViewProj);
        m_Current->SetMatrix(kParamWorldView, &worldView);
        const float h = camera->GetReflectionHeight();
        // Mirrors the height at the plane y = h: with h 10, an eye at 25 goes to -5. The target is
        // mirrored in the same way, and the resulting view is also stored in the camera.
        D3DXVECTOR3 mirroredEye(eye.x, 2.0f * h - eye.y, eye.z);
        const D3DXVECTOR3& target = *camera->GetTarget();
        D3DXVECTOR3 mirroredTarget(target.x, 2.0f * h - target.y, target.z);
        D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
        D3DXMATRIX reflectionView;
        D3DXMatrixLookAtLH(&reflectionView, &mirroredEye, &mirroredTarget, &up);
        camera->SetReflectionView(reflectionView);
        // Turns clip coordinates into texture coordinates after the division by w: x from -1..1
        // becomes 0..1, and y is flipped, so that y = 1 at the top becomes 0.
        const D3DXMATRIX bias(0.5f, 0.0f, 0.0f, 0.0f, 0.0f, -0.5f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.5f,
                              0.5f, 0.0f, 1.0f);
        D3DXMATRIX reflection = world * reflectionView * projection * bias;
        m_Current->SetMatrix(kParamReflectionTexture, &reflection);
    } else if (type == 17) {
        // With row vectors the camera's axes are the columns of the view matrix, so reading down a
        // column gives its right and up directions in world space, which lets quads be turned
        // towards the viewer.
        const float right[4] = {view._11, view._21, view._31, 0.0f};
        const float up[4] = {view._12, view._22, view._32, 0.0f};
        m_Current->SetFloatArray(kParamRightVector, right, 4);
        m_Current->SetFloatArray(kParamUpVector, up, 4);
        m_Current->SetMatrix(kParamViewProj, &viewProj);
        m_Current->SetMatrix(kParamView, &view);
    } else {
        m_Current->SetMatrix(kParamWorld, &world);
        m_Current->SetMatrix(kParamWorldViewProj, &worldViewProj);
    }
}

// Uploads fog, light and material values for the current type. Results of the setters are ignored,
// since an effect may lack a parameter. Types 5, 6, 16, 17, 21 and 25 have no branch below and get
// only the fog range.
void HalixShaderSystem::SetTypeParameters() {
    if (!m_Current) return;
    HalixD3DDevice* device = m_Owner->GetDevice();
    HalixCamera* camera = m_Owner->GetCamera();
    IDirect3DDevice9* d3d = D3D();
    if (!device || !camera || !d3d) return;
    const int type = m_Current->GetType();
    const float n = camera->GetNearPlane(), f = camera->GetFarPlane();
    // Fog start and end are fractions of the depth range and are turned into distances: with near
    // 1, far 1001 and a start of 0.3 the result is 301.
    const float fog[4] = {n + (f - n) * device->GetFogStart(), n + (f - n) * device->GetFogEnd(), 0.0f, 0.0f};
    m_Current->SetFloatArray(kParamFogStartEnd, fog, 4);
    // Both fixed-function fog modes go off while the effect gets the range as a parameter;
    // EndShader sets the vertex mode again.
    d3d->SetRenderState(D3DRS_FOGVERTEXMODE, D3DFOG_NONE);
    d3d->SetRenderState(D3DRS_FOGTABLEMODE, D3DFOG_NONE);

    const float b = device->GetBrightness();
    float ar, ag, ab;
    device->GetAmbientColour(&ar, &ag, &ab);
    const D3DMATERIAL9& worldMaterial = device->GetMaterial();
    const D3DMATERIAL9& shaderMaterial = device->GetShaderMaterial();
    const D3DLIGHT9& light0 = device->GetLight0();
    const D3DLIGHT9& sun = device->GetSunShaderLight();
    const float* sa = device->GetShaderAmbientColour();
    const D3DXVECTOR3& eye = *camera->GetEyePosition();
    const float zero[4] = {0.0f, 0.0f, 0.0f, 0.0f};

    // The ambient colour is on a 0 to 255 scale and the material on 0 to 1: 128 with brightness 1
    // and a material value of 0.5 gives about 0.25. This only fills the array; the caller uploads
    // it.
    auto worldAmbient = [&](float out[4]) {
        out[0] = ar * b / 255.0f * worldMaterial.Ambient.r;
        out[1] = ag * b / 255.0f * worldMaterial.Ambient.g;
        out[2] = ab * b / 255.0f * worldMaterial.Ambient.b;
        out[3] = 0.0f;
    };
    // The same calculation from the separate shader ambient colour and shader material, but this
    // one uploads the result itself.
    auto shaderAmbient = [&] {
        const float v[4] = {sa[0] * b / 255.0f * shaderMaterial.Ambient.r,
                            sa[1] * b / 255.0f * shaderMaterial.Ambient.g,
                            sa[2] * b / 255.0f * shaderMaterial.Ambient.b, 0.0f};
        m_Current->SetFloatArray(kParamAmbient, v, 4);
    };
    auto sunDirection = [&] {
        D3DXVECTOR3 d(sun.Direction.x, sun.Direction.y, sun.Direction.z);
        // The sun direction is brought to unit length here, whereas the branches that use light0
        // pass its direction on as it is.
        D3DXVec3Normalize(&d, &d);
        const float v[4] = {d.x, d.y, d.z, 0.0f};
        m_Current->SetFloatArray(kParamLightsDir, v, 4);
    };
    auto shaderMaterialValues = [&](bool halfSpecular) {
        // The address of r serves as an array of four floats, because D3DCOLORVALUE stores r, g, b
        // and a in a row.
        m_Current->SetFloatArray(kParamMaterialDiffuse, &shaderMaterial.Diffuse.r, 4);
        const float k = halfSpecular ? 0.5f : b;
        const float spec[4] = {shaderMaterial.Specular.r * k, shaderMaterial.Specular.g * k,
                               shaderMaterial.Specular.b * k, shaderMaterial.Specular.a};
        m_Current->SetFloatArray(kParamMaterialSpecular, spec, 4);
        m_Current->SetFloat(kParamMaterialPower, shaderMaterial.Power);
    };
    auto pointLight = [&] {
        HalixLightManager* lights = m_Owner->GetLightManager();
        if (!lights) return;
        const HalixActorPointLight& p = lights->GetActorPointLight();
        // The light is moved into eye-relative space, matching the view from the origin and the
        // zero eye position that types 23 and 24 upload.
        const float pos[4] = {p.position.x - eye.x, p.position.y - eye.y, p.position.z - eye.z, 1.0f};
        const float diffuse[4] = {p.diffuse.x, p.diffuse.y, p.diffuse.z, 1.0f};
        const float attenuation[4] = {p.attenuation.x, p.attenuation.y, p.attenuation.z, 0.0f};
        m_Current->SetFloatArray(kParamLightsPos, pos, 4);
        m_Current->SetFloatArray(kParamLightsDiffuse, diffuse, 4);
        m_Current->SetFloatArray(kParamLightsAttenuation, attenuation, 4);
    };
    const bool noShaders11 = device->HasNoShaders();

    if (ShaderTypeIn(type, {19, 20, 22, 26})) {
        const D3DXCOLOR& c = camera->GetShadowColour();
        // The shadow colour is held on a 0 to 255 scale, so a component of 51 becomes 0.2.
        const float v[4] = {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
        m_Current->SetFloatArray(kParamTFactor, v, 4);
    } else if (type == 12 || type == 13) {
        // These types keep the camera's real view, so they need the true eye position rather than
        // zero.
        const float e[4] = {eye.x, eye.y, eye.z, 1.0f};
        m_Current->SetFloatArray(kParamEyePosition, e, 4);
        const float dir[4] = {light0.Direction.x, light0.Direction.y, light0.Direction.z, 0.0f};
        m_Current->SetFloatArray(kParamLightDirWater, dir, 4);
        const float diffuse[4] = {light0.Diffuse.r * worldMaterial.Diffuse.r,
                                  light0.Diffuse.g * worldMaterial.Diffuse.g,
                                  light0.Diffuse.b * worldMaterial.Diffuse.b, light0.Diffuse.a};
        m_Current->SetFloatArray(kParamLightDiffuseWater, diffuse, 4);
        float a[4];
        worldAmbient(a);
        m_Current->SetFloatArray(kParamAmbient, a, 4);
    } else if (type == 10) {
        HalixLightManager* lights = m_Owner->GetLightManager();
        if (!lights) return;
        const D3DXVECTOR4& s = lights->GetSunDirection();
        const float sunVec[4] = {s.x, s.y, s.z, 0.0f};
        m_Current->SetFloatArray(kParamSunDirection, sunVec, 4);
        const HalixDaylightModel& model = *lights->GetModel();
        const float theta = model.GetSunTheta();
        // The second component is the squared cosine of the angle, worked out once here; an angle
        // of 0 gives 1.
        const float thetaSun[4] = {theta, std::cos(theta) * std::cos(theta), 0.0f, 0.0f};
        m_Current->SetFloatArray(kParamThetaSun, thetaSun, 4);
        const float zenith[4] = {0.0f, 1.0f, 0.0f, 0.0f};
        m_Current->SetFloatArray(kParamZenithDirection, zenith, 4);
        const float zenithColour[4] = {model.GetZenithX(), model.GetZenithY(), model.GetZenithLuminance(),
                                       0.0f};
        m_Current->SetFloatArray(kParamZenithColor, zenithColour, 4);
        const double* c = model.GetCoefficients();
        for (int letter = 0; letter < 5; ++letter) {
            // The 15 coefficients lie as three runs of five, one run for each channel, while the
            // effect wants one vector for each letter. The first vector therefore takes elements
            // 0, 5 and 10, the second 1, 6 and 11.
            const float v[4] = {static_cast<float>(c[letter]), static_cast<float>(c[5 + letter]),
                                static_cast<float>(c[10 + letter]), 0.0f};
            m_Current->SetFloatArray(kParamPerezA + letter, v, 4);
        }
        m_Current->SetMatrix(kParamColorConvMat, &model.GetXyzToRgb());
        m_Current->SetFloat(kParamExposure, model.GetExposure());
    } else if (type == 7) {
        float a[4];
        worldAmbient(a);
        m_Current->SetFloatArray(kParamAmbient, a, 4);
        const float dir[4] = {light0.Direction.x, light0.Direction.y, light0.Direction.z, 0.0f};
        m_Current->SetFloatArray(kParamLightVec, dir, 4);
        const float diffuse[4] = {light0.Diffuse.r * b * worldMaterial.Diffuse.r,
                                  light0.Diffuse.g * b * worldMaterial.Diffuse.g,
                                  light0.Diffuse.b * b * worldMaterial.Diffuse.b, light0.Diffuse.a};
        m_Current->SetFloatArray(kParamDiffuse, diffuse, 4);
    } else if (type == 1 || type == 3) {
        shaderAmbient();
        sunDirection();
        // Light and material diffuse are uploaded separately here, whereas types 2 and 18 multiply
        // them on the CPU and send only the product.
        const float diffuse[4] = {sun.Diffuse.r * b, sun.Diffuse.g * b, sun.Diffuse.b * b, sun.Diffuse.a};
        m_Current->SetFloatArray(kParamLightsDiffuse, diffuse, 4);
        shaderMaterialValues(false);
        m_Current->SetFloatArray(kParamEyePosition, zero, 4);
    } else if (type == 2 || type == 18) {
        shaderAmbient();
        sunDirection();
        const float diffuse[4] = {sun.Diffuse.r * shaderMaterial.Diffuse.r * b,
                                  sun.Diffuse.g * shaderMaterial.Diffuse.g * b,
                                  sun.Diffuse.b * shaderMaterial.Diffuse.b * b, sun.Diffuse.a};
        m_Current->SetFloatArray(kParamLightsDiffuse, diffuse, 4);
        // Without shader support the specular colour is halved instead of scaled by the
        // brightness.
        const float k = noShaders11 ? 0.5f : b;
        const float spec[4] = {shaderMaterial.Specular.r * k, shaderMaterial.Specular.g * k,
                               shaderMaterial.Specular.b * k, shaderMaterial.Specular.a};
        m_Current->SetFloatArray(kParamMaterialSpecular, spec, 4);
        m_Current->SetFloatArray(kParamEyePosition, zero, 4);
    } else if (type == 23) {
        pointLight();
        shaderAmbient();
        shaderMaterialValues(false);
        m_Current->SetFloatArray(kParamEyePosition, zero, 4);
    } else if (type == 24) {
        pointLight();
        shaderAmbient();
        const float k = noShaders11 ? 0.5f : b;
        const float spec[4] = {shaderMaterial.Specular.r * k, shaderMaterial.Specular.g * k,
                               shaderMaterial.Specular.b * k, shaderMaterial.Specular.a};
        m_Current->SetFloatArray(kParamMaterialSpecular, spec, 4);
        m_Current->SetFloatArray(kParamEyePosition, zero, 4);
    } else if (ShaderTypeIn(type, {8, 9, 27, 28, 29})) {
        if (type == 29) {
            HalixRenderResources* resources = m_Owner->GetRenderResources();
            HalixCloudDome* dome = resources ? resources->GetCloudDome() : nullptr;
            if (dome) {
                // Replaces the general fog range set above with the dome's own. Without a dome the
                // general range stays.
                const float cloudFog[4] = {dome->GetFogStart(), dome->GetFogEnd(), 0.0f, 0.0f};
                m_Current->SetFloatArray(kParamFogStartEnd, cloudFog, 4);
            }
        } else {
            m_Current->SetFloatArray(kParamHemiGround, device->GetHemisphereGroundColour(), 4);
            m_Current->SetFloatArray(kParamHemiSky, device->GetHemisphereSkyColour(), 4);
            m_Current->SetFloat(kParamHemiScale, device->GetHemisphereScale() * b);
            m_Current->SetFloat(kParamDiffuseScale, device->GetDiffuseScale() * b);
        }
        float a[4];
        worldAmbient(a);
        m_Current->SetFloatArray(kParamAmbient, a, 4);
        const float dir[4] = {light0.Direction.x, light0.Direction.y, light0.Direction.z, 0.0f};
        m_Current->SetFloatArray(kParamLightsDir, dir, 4);
        if (type == 29) {
            // The clouds get a fixed grey scaled by the brightness; only the alpha comes from the
            // light.
            const float diffuse[4] = {0.7f * b, 0.7f * b, 0.7f * b, light0.Diffuse.a};
            m_Current->SetFloatArray(kParamLightsDiffuse, diffuse, 4);
        } else {
            const float diffuse[4] = {light0.Diffuse.r * worldMaterial.Diffuse.r,
                                      light0.Diffuse.g * worldMaterial.Diffuse.g,
                                      light0.Diffuse.b * worldMaterial.Diffuse.b, light0.Diffuse.a};
            m_Current->SetFloatArray(kParamLightsDiffuse, diffuse, 4);
        }
        m_Current->SetFloatArray(kParamMaterialDiffuse, &worldMaterial.Diffuse.r, 4);
        m_Current->SetFloatArray(kParamMaterialSpecular, &worldMaterial.Specular.r, 4);
        m_Current->SetFloat(kParamMaterialPower, worldMaterial.Power);
        m_Current->SetFloatArray(kParamEyePosition, zero, 4);
    }
}

// Binds a material's texture to a parameter and tells the caller whether to go on. A null handle
// counts as success and leaves the slot as it was. A handle that does not resolve to a usable
// texture is reported, the neutral texture is bound if there is one, and false is returned.
bool HalixShaderSystem::BindMaterialTexture(int id, const ResHandle& handle) {
    if (handle.IsNull()) return true;
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    auto* texture = manager ? dynamic_cast<HalixTexture*>(manager->GetResource(handle)) : nullptr;
    if (texture && texture->GetTexture()) {
        m_Current->SetTexture(id, texture->GetTexture());
        return true;
    }
    char text[512];
    std::string name = manager ? manager->GetResourceName(handle) : std::string();
    std::snprintf(text, sizeof(text), "%s, %d", name.c_str(), static_cast<int>(handle.id));
    HalixException(4, text, "SetMaterial", "Render/shadersystem", 0);
    // A missing texture must not leave the previous object's texture showing on this one.
    if (HalixRenderResources* resources = m_Owner->GetRenderResources())
        m_Current->SetTexture(id, resources->GetNeutralTexture());
    return false;
}

// Uploads the material colour and binds the textures each type expects. A null material is
// accepted by types 7, 12 and 29, which do not depend on it; the other types then keep their
// earlier values.
void HalixShaderSystem::SetMaterial(const HalixTextureSet* material) {
    if (!m_Current) return;
    const int type = m_Current->GetType();
    if (ShaderTypeIn(type, {10, 13, 17, 19, 20, 21, 22, 26})) return;
    HalixRenderResources* resources = m_Owner->GetRenderResources();
    const float white[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    auto cube = [&]() -> IDirect3DBaseTexture9* { return resources ? resources->GetLobbyCube() : nullptr; };
    if (type == 12) {
        m_Current->SetFloatArray(kParamTFactor, white, 4);
        if (resources) m_Current->SetTexture(kParamTex1, resources->GetCoast());
        return;
    }
    if (type == 7) {
        m_Current->SetFloatArray(kParamTFactor, white, 4);
        return;
    }
    if (type == 29) {
        HalixCloudDome* dome = resources ? resources->GetCloudDome() : nullptr;
        if (!dome) return;
        const float scale[4] = {dome->GetLayerScale(), dome->GetLayerAmount(), 0.0f, 0.0f};
        m_Current->SetFloatArray(kParamScale, scale, 4);
        IDirect3DBaseTexture9* cloudy =
            resources->GetCloudySky() ? resources->GetCloudySky()->GetTexture() : nullptr;
        if (material && !material->texture0.IsNull()) {
            HalixResourceManager* manager = HalixResourceManager::GetInstance();
            auto* r =
                manager ? dynamic_cast<HalixTexture*>(manager->GetResource(material->texture0)) : nullptr;
            IDirect3DBaseTexture9* own = r ? r->GetTexture() : nullptr;
            // Lets the helper report the failure and bind the neutral texture, then leaves without
            // setting the noise and star textures.
            if (!own) return void(BindMaterialTexture(kParamTex0, material->texture0));
            // With an amount of 0 a single texture is enough, the material's own or the cloudy
            // one. Otherwise both are bound, and the layer switch decides which goes to Tex0 and
            // which to Tex4.
            if (dome->GetLayerAmount() == 0.0f) {
                m_Current->SetTexture(kParamTex0, dome->IsLayerEnabled() ? own : cloudy);
            } else if (dome->IsLayerEnabled()) {
                m_Current->SetTexture(kParamTex0, cloudy);
                m_Current->SetTexture(kParamTex4, own);
            } else {
                m_Current->SetTexture(kParamTex0, own);
                m_Current->SetTexture(kParamTex4, cloudy);
            }
        }
        if (m_Owner->GetDevice()->SupportsShaderModel2())
            m_Current->SetTexture(kParamTex3, resources->GetNoiseVolume());
        // The same night test adds the N to the technique name, so the star textures are bound
        // when that technique is requested.
        if (m_Owner->GetDevice()->IsNight()) {
            m_Current->SetTexture(kParamTex1, resources->GetStar1());
            m_Current->SetTexture(kParamTex2, resources->GetStar2());
        }
        return;
    }
    if (!material) return;
    m_Current->SetFloatArray(kParamTFactor, material->colour, 4);
    if (type == 1 || type == 18) {
        BindMaterialTexture(kParamTex0, material->texture0);
    } else if (type == 2 || type == 24) {
        if (m_ReflectionBound) m_Current->SetTexture(kParamTex2, cube());
        // A failure here returns before Tex0 is bound, so the order of these two calls decides
        // what is still set when a texture is missing.
        if (!BindMaterialTexture(kParamTex3, material->texture1)) return;
        BindMaterialTexture(kParamTex0, material->texture0);
    } else if (type == 25) {
        if (!BindMaterialTexture(kParamTex0, material->texture0)) return;
        BindMaterialTexture(kParamTex1, material->texture3);
    } else if (type == 5 || type == 6) {
        // One of two slots is filled: Tex0 if the material has a first texture, otherwise Tex1
        // from its fourth.
        if (!material->texture0.IsNull())
            BindMaterialTexture(kParamTex0, material->texture0);
        else
            BindMaterialTexture(kParamTex1, material->texture3);
    } else if (ShaderTypeIn(type, {8, 9, 27, 28})) {
        if (!BindMaterialTexture(kParamTex0, material->texture0)) return;
        if (m_ReflectionBound) m_Current->SetTexture(kParamTex2, cube());
        BindMaterialTexture(kParamTex3, material->texture1);
    } else {
        // Types 3, 16 and 23 end here. The material's order differs from the effect's: texture2
        // goes to Tex1 and texture1 to Tex3, while Tex2 is kept for the reflection cube.
        if (!BindMaterialTexture(kParamTex0, material->texture0)) return;
        if (!BindMaterialTexture(kParamTex1, material->texture2)) return;
        if (m_ReflectionBound) m_Current->SetTexture(kParamTex2, cube());
        BindMaterialTexture(kParamTex3, material->texture1);
    }
}

void HalixShaderSystem::SetBoneMatrices(const D3DXMATRIX* matrices, int count) {
    // These are exactly the types whose vertex layout has blend indices, numbers 1 and 2 in
    // DeclarationOf, so a new skinned type must be added in both places.
    if (!m_Current || !ShaderTypeIn(m_Current->GetType(), {1, 2, 3, 5, 6, 18, 19, 20, 23, 24})) return;
    m_Current->SetMatrixArray(kParamBones, matrices, count);
}

void HalixShaderSystem::SetUVShift(float u, float v) {
    if (!m_Current) return;
    const float shift[2] = {u, v};
    // Two floats are sent, not four as in the other arrays. An effect without this parameter
    // refuses the call, and that result is ignored.
    m_Current->SetFloatArray(kParamUVShift, shift, 2);
}
