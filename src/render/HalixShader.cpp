/*
 * Loads one effect and lets callers drive it through small integer identifiers instead of D3DX
 * handles. The constructor creates the effect and resolves the handles once; the setters then look
 * an identifier up, pass the value on, and answer D3DERR_INVALIDCALL when the effect has no such
 * parameter. SetTechnique and End share the stored technique name as their state: a non-empty name
 * marks a technique in use, so asking for it again is cheap and calling End twice does no harm.
 */
#include "render/HalixShader.h"

#include <cstdio>
#include <cstdlib>

#include "core/CBugReport.h"
#include "core/ClientLog.h"
#include "platform/win32/Crt.h"
#include "platform/win32/MessageBox.h"
#include "render/Halix3DClass.h"
#include "render/HalixD3DDevice.h"

// The position in this array is the identifier, so inserting or moving an entry shifts the ids
// used by callers and by the range tests in BuildParameterTable. For example, entry 11 is Tex0 and
// entry 50 is gPreetham.a_A.
const char* const HalixShader::kParameterNames[kParameterCount] = {
    "gBones",
    "gUVMatrix",
    "gUVMatrix2",
    "gmatWorldViewProj",
    "gmatWorld",
    "gmatWorldView",
    "gmatViewProj",
    "gmatView",
    "gmatProjectShadow",
    "gmatReflectionTexture",
    "gPreetham.a_colorConvMat",
    "Tex0",
    "Tex1",
    "Tex2",
    "Tex3",
    "Tex4",
    "Tex5",
    "Tex6",
    "Tex7",
    "ShadowColor",
    "ShadowMap",
    "ShadowTable",
    "BaseTex0",
    "LayerTexture1",
    "LayerTexture2",
    "LayerTexture3",
    "LayerTexture4",
    "LayerTexture5",
    "LayerTexture6",
    "AlphaTexture1",
    "AlphaTexture2",
    "AlphaTexture3",
    "AlphaTexture4",
    "AlphaTexture5",
    "AlphaTexture6",
    "LightMap",
    "gRightVector",
    "gUpVector",
    "gTFactor",
    "geyePosition",
    "glightdir",
    "glightdiffuse",
    "gAmbient",
    "sun_vec",
    "sun_color",
    "gFogColor",
    "gPreetham.a_sunDirection",
    "gPreetham.a_thetaSun",
    "gPreetham.a_zenithDirection",
    "gPreetham.a_zenithColor",
    "gPreetham.a_A",
    "gPreetham.a_B",
    "gPreetham.a_C",
    "gPreetham.a_D",
    "gPreetham.a_E",
    "gLightVec",
    "gDiffuse",
    "lights.vDir",
    "lights.vPos",
    "lights.vDiffuse",
    "lights.vAttenuation",
    "lights.vSpot",
    "material.specular",
    "material.diffuse",
    "gHemiGround",
    "gHemiSky",
    "light2dir",
    "light2color",
    "light3dir",
    "light3color",
    "gUVShift",
    "gMeshScale",
    "uv_data",
    "cloudcolor",
    "gFogStartEnd",
    "g_fBloomScale",
    "g_fOriginScale",
    "g_fStarScale",
    "g_fMiddleGray",
    "gPreetham.a_exposure",
    "lights.fRange",
    "material.power",
    "gHemiScale",
    "gDiffuseScale",
    "gScale",
    "Staticlights.fRange",
    "time_0_X",
    "g_avSampleOffsets",
    "g_avSampleWeights",
};

HalixShader::HalixShader(Halix3DClass* owner, int type, const char* path) : m_Type(type), m_Owner(owner) {
    HalixD3DDevice* device = owner ? owner->GetDevice() : nullptr;
    IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : nullptr;
    std::string why;
    HRESULT hr = D3DXCreateEffectFromFileA(d3d, path, nullptr, nullptr, 0, nullptr, &m_Effect, &why);
    if (FAILED(hr)) {
        if (m_Effect) m_Effect->Release();
        m_Effect = nullptr;
        ClientLog("shader %s could not be created: %s", path, why.c_str());
        SendBugReport(0, "shadercreationfail", "endgame");
        char text[256];
        std::snprintf(text, sizeof(text), "create shader  failed -- %x", static_cast<unsigned>(hr));
        win32::MessageBox(nullptr, text, "error", MB_OK);
        // Every effect of the table is needed; running on without one would draw nothing.
        std::exit(EXIT_FAILURE);
    }
    // This selects a technique but does not begin it. The stored name stays empty so that the
    // first SetTechnique call cannot take its early return. An effect without a valid technique
    // gets no table, and the setters then find no handle.
    D3DXHANDLE first = nullptr;
    m_Effect->FindNextValidTechnique(nullptr, &first);
    if (first) {
        m_Effect->SetTechnique(first);
        m_TechniqueName.clear();
        m_PassCount = 0;
        BuildParameterTable();
    }
}

// The technique has to be ended before the release, because End still calls into the effect.
HalixShader::~HalixShader() {
    End();
    if (m_Effect) m_Effect->Release();
}

// Techniques enter the name map before parameters, and emplace keeps an existing entry, so a
// technique wins over a parameter of the same name.
void HalixShader::BuildParameterTable() {
    D3DXHANDLE technique = nullptr;
    for (m_Effect->FindNextValidTechnique(nullptr, &technique); technique;
         m_Effect->FindNextValidTechnique(technique, &technique)) {
        D3DXTECHNIQUE_DESC desc;
        if (SUCCEEDED(m_Effect->GetTechniqueDesc(technique, &desc)) && desc.Name)
            m_HandlesByName.emplace(desc.Name, technique);
    }
    for (int id = 0; id < kParameterCount; ++id) {
        // Ids 10 and 46 to 54 are looked up only for type 10, and ids 23 to 34 only for type 7.
        // For other types they stay unknown, whatever the effect declares.
        const bool skyOnly = id == 10 || (id >= 46 && id <= 54);
        const bool terrainOnly = id >= 23 && id <= 34;
        if ((skyOnly && m_Type != 10) || (terrainOnly && m_Type != 7)) continue;
        AddParameter(id, kParameterNames[id]);
    }
}

void HalixShader::AddParameter(int id, const char* name) {
    // The first handle found for an id stays. A name the effect lacks enters neither map, and
    // HasParameter and the setters rely on that absence.
    if (m_HandlesById.count(id)) return;
    D3DXHANDLE handle = m_Effect->GetParameterByName(nullptr, name);
    if (!handle) return;
    m_HandlesById[id] = handle;
    m_HandlesByName.emplace(name, handle);
}

HRESULT HalixShader::SetMatrix(int id, const D3DXMATRIX* matrix) {
    auto it = m_HandlesById.find(id);
    return it == m_HandlesById.end() ? D3DERR_INVALIDCALL : m_Effect->SetMatrix(it->second, matrix);
}

HRESULT HalixShader::SetMatrixArray(int id, const D3DXMATRIX* matrices, int count) {
    auto it = m_HandlesById.find(id);
    // A negative count would become a huge unsigned number in the cast below, so it is refused
    // first.
    if (it == m_HandlesById.end() || count < 0) return D3DERR_INVALIDCALL;
    return m_Effect->SetMatrixArray(it->second, matrices, static_cast<UINT>(count));
}

HRESULT HalixShader::SetFloatArray(int id, const float* values, int count) {
    auto it = m_HandlesById.find(id);
    if (it == m_HandlesById.end() || count < 0) return D3DERR_INVALIDCALL;
    return m_Effect->SetFloatArray(it->second, values, static_cast<UINT>(count));
}

HRESULT HalixShader::SetValue(int id, const void* data, int bytes) {
    auto it = m_HandlesById.find(id);
    if (it == m_HandlesById.end() || bytes < 0) return D3DERR_INVALIDCALL;
    return m_Effect->SetValue(it->second, data, static_cast<UINT>(bytes));
}

HRESULT HalixShader::SetFloat(int id, float value) {
    auto it = m_HandlesById.find(id);
    return it == m_HandlesById.end() ? D3DERR_INVALIDCALL : m_Effect->SetFloat(it->second, value);
}

HRESULT HalixShader::SetTexture(int id, IDirect3DBaseTexture9* texture) {
    auto it = m_HandlesById.find(id);
    // Null is refused rather than passed on, so a slot cannot be cleared through this call.
    if (it == m_HandlesById.end() || !texture) return D3DERR_INVALIDCALL;
    return m_Effect->SetTexture(it->second, texture);
}

HRESULT HalixShader::SetTextureByName(const char* name, IDirect3DBaseTexture9* texture) {
    auto it = name ? m_HandlesByName.find(name) : m_HandlesByName.end();
    if (it == m_HandlesByName.end() || !texture) return D3DERR_INVALIDCALL;
    return m_Effect->SetTexture(it->second, texture);
}

unsigned HalixShader::SetTechnique(const char* name) {
    if (!m_Effect || !name) return 0;
    // The comparison ignores case, while the map lookup below does not. A match returns the stored
    // count without beginning the technique again or applying pass 0.
    if (!m_TechniqueName.empty() && win32::CrtStricmp(name, m_TechniqueName.c_str()) == 0) return m_PassCount;
    End();
    auto it = m_HandlesByName.find(name);
    D3DXHANDLE technique = it != m_HandlesByName.end() ? it->second : nullptr;
    if (!technique || FAILED(m_Effect->SetTechnique(technique))) {
        // The first technique that is valid and that the device takes.
        technique = nullptr;
        m_Effect->FindNextValidTechnique(nullptr, &technique);
        while (technique && FAILED(m_Effect->SetTechnique(technique)))
            m_Effect->FindNextValidTechnique(technique, &technique);
        if (!technique) return 0;
    }
    // The requested name is kept even when the fallback was taken, so the next request for the
    // same name returns early instead of searching again.
    m_TechniqueName = name;
    UINT passes = 0;
    if (FAILED(m_Effect->Begin(&passes, 0))) passes = 0;
    m_PassCount = passes;
    m_ActiveTechnique = m_Effect->GetTechniqueByName(name);
    m_Effect->Pass(0);
    return m_PassCount;
}

void HalixShader::End() {
    // An empty name means there is nothing to end. Clearing it below also makes the next
    // SetTechnique begin afresh.
    if (m_TechniqueName.empty()) return;
    if (m_Effect && m_Effect->IsBegun()) m_Effect->End();
    m_TechniqueName.clear();
}
