#pragma once
// Our effect framework in place of D3DX effects: an effect is one GLSL source with directive lines
// that declare its techniques (by name pattern), passes and pass states. Parameters are the
// source's uniforms (struct members as "struct.member"); their values live in the effect and are
// read by every draw, so no commit is needed. Each technique's program is compiled once per device
// and kept (the variant cache); a technique that fails to compile is logged with the effect's and
// the technique's name and then skipped.
//
// Directives (lines starting with "//!"):
//   //! technique D[S][T|A|C][R](2020|1111)   [x|y] one or none of, (x|y) one of; every chosen
//                                             alternative defines T_<alternative> in the program
//   //! pass key=value ...                     a pass of the technique above (one when none is given)
//   //! state <alternative|*> key=value ...    states of every pass of techniques that chose it
//   //! clamp <sampler>                        the sampler clamps instead of wrapping
// Keys: blend=<src>,<dst> (zero one srcalpha invsrcalpha srccolor invsrccolor), blend=off,
// zwrite=0|1, zenable=0|1, cull=none|cw|ccw, alpharef=<0..255> (alpha test greater-equal).
// The source is compiled twice with VERTEX_SHADER or FRAGMENT_SHADER defined; D3D9EffectHeader()
// gives the attributes (aPosition, aNormal, aColour, aTex0..3, aTangent, aBlendIndices,
// aBlendWeights), D3DClipToGL (Direct3D clip space to GL) and D3DFog (the device's fog colour).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9.h"

struct D3DXHandleTag;
using D3DXHANDLE = const D3DXHandleTag*;

struct D3DXTECHNIQUE_DESC {
    const char* Name = nullptr;
    UINT Passes = 0;
};

class ID3DXEffect {
public:
    // Parses source and compiles its first technique on device; null and the reason when the source
    // declares no technique or that technique does not compile.
    static ID3DXEffect* Create(IDirect3DDevice9* device, const std::string& label, const std::string& source,
                               std::string* error);
    ID3DXEffect(const ID3DXEffect&) = delete;
    ID3DXEffect& operator=(const ID3DXEffect&) = delete;

    uint32_t AddRef() { return ++m_Refs; }
    uint32_t Release();

    D3DXHANDLE GetParameterByName(D3DXHANDLE parent, const char* name) const;
    D3DXHANDLE GetTechniqueByName(const char* name) const;
    // The technique after technique (the first for null) that compiles on this device.
    HRESULT FindNextValidTechnique(D3DXHANDLE technique, D3DXHANDLE* next);
    HRESULT GetTechniqueDesc(D3DXHANDLE technique, D3DXTECHNIQUE_DESC* desc) const;
    HRESULT SetTechnique(D3DXHANDLE technique);
    D3DXHANDLE GetCurrentTechnique() const;

    // Begin saves the states the passes change; End restores them and clears the program.
    HRESULT Begin(UINT* passes, DWORD flags);
    HRESULT BeginPass(UINT pass);
    HRESULT Pass(UINT pass) { return BeginPass(pass); }
    HRESULT EndPass() { return D3D_OK; }
    HRESULT CommitChanges() { return D3D_OK; }
    HRESULT End();

    HRESULT SetMatrix(D3DXHANDLE parameter, const D3DXMATRIX* matrix);
    HRESULT SetMatrixArray(D3DXHANDLE parameter, const D3DXMATRIX* matrices, UINT count);
    HRESULT SetFloatArray(D3DXHANDLE parameter, const float* values, UINT count);
    HRESULT SetValue(D3DXHANDLE parameter, const void* data, UINT bytes);
    HRESULT SetFloat(D3DXHANDLE parameter, float value);
    HRESULT SetVector(D3DXHANDLE parameter, const D3DXVECTOR4* vector);
    HRESULT SetTexture(D3DXHANDLE parameter, IDirect3DBaseTexture9* texture);
    HRESULT GetFloatArray(D3DXHANDLE parameter, float* values, UINT count) const;
    IDirect3DBaseTexture9* GetTexture(D3DXHANDLE parameter) const;

    // The default-pool textures set as parameters are let go; the caller sets them again after the reset.
    HRESULT OnLostDevice();
    HRESULT OnResetDevice() { return D3D_OK; }

    const std::string& Label() const { return m_Label; }
    int TechniqueCount() const { return static_cast<int>(m_Techniques.size()); }
    const D3D9UniformStore& Parameters() const { return *m_Store; }
    bool IsBegun() const { return m_Begun; }

private:
    struct PassStates {
        D3D9StateList states;
    };
    struct Technique {
        std::string name;
        std::vector<std::string> defines;
        std::vector<PassStates> passes;
        std::vector<D3D9ShaderProgram*> programs;  // per pass, made on first use
        int compileState = 0;                      // 0 not tried, 1 compiled, -1 failed
    };

    ID3DXEffect(IDirect3DDevice9* device, std::string label);
    ~ID3DXEffect();
    bool Parse(const std::string& source, std::string* error);
    bool CompileTechnique(Technique& technique, std::string* error);
    int TechniqueIndex(D3DXHANDLE handle) const;
    int ParameterIndex(D3DXHANDLE handle) const;

    IDirect3DDevice9* m_Device;
    std::string m_Label;
    std::string m_Source;
    std::shared_ptr<D3D9UniformStore> m_Store;
    std::vector<Technique> m_Techniques;
    std::map<std::string, int> m_TechniqueByName;
    int m_Current = -1;
    bool m_Begun = false;
    std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>> m_Saved;
    uint32_t m_Refs = 1;
};

// The shared text every effect program starts with, for one stage.
std::string D3D9EffectHeader(bool vertexStage);

// Effect sources by name; the renderer registers the ones built into the program.
void D3DXRegisterEffectSource(const std::string& name, const char* source);
// Our stand-in for creating an effect from a compiled effect file: the source registered under the
// file's base name (lower case, without extension) is used, else the one registered under that
// name without a trailing shader-model suffix ("2020", "1111", "110").
HRESULT D3DXCreateEffectFromFileA(IDirect3DDevice9* device, const char* path, const void* defines,
                                  void* include, DWORD flags, void* pool, ID3DXEffect** effect,
                                  std::string* errors);
