#pragma once
// The shader system: every effect by shader type, the vertex declarations, and the protocol the
// drawing code follows (select a shader, select a technique, upload parameters, draw, end).
#include <map>
#include <string>

#include "core/ResHandle.h"
#include "platform/d3d9/D3D9.h"
#include "render/HalixShader.h"

class Halix3DClass;
class HalixTextureSet;

// What technique selection is asked for: the material (may be null where the type ignores it),
// a kind number and a name (the particle kind, or the whole name for the bloom chain).
struct HalixTechniqueRequest {
    const HalixTextureSet* material = nullptr;
    int kind = 0;
    std::string name;
};

class HalixShaderSystem {
public:
    explicit HalixShaderSystem(Halix3DClass* owner);
    ~HalixShaderSystem();
    HalixShaderSystem(const HalixShaderSystem&) = delete;
    HalixShaderSystem& operator=(const HalixShaderSystem&) = delete;

    void LoadShaders();
    void CreateVertexDeclarations();
    // The effect file of a shader type on this device, or null when the type is not loaded here.
    const char* ShaderFileName(int type, std::string& storage) const;

    void SelectShader(int type);
    // Builds the technique name (see TechniqueName) and begins it; the pass count.
    unsigned SelectTechnique(const HalixTechniqueRequest& request);
    std::string TechniqueName(const HalixTechniqueRequest& request);
    void BeginPass(unsigned pass, int mode);
    void ApplyVertexDeclaration();
    void EndShader();
    void ResetDevice();
    void LostDevice();

    void SetTransformParameters(const D3DXMATRIX& world);
    void SetTypeParameters();
    void SetMaterial(const HalixTextureSet* material);
    void SetBoneMatrices(const D3DXMATRIX* matrices, int count);
    void SetUVShift(float u, float v);

    HalixShader* GetCurrent() const { return m_Current; }
    HalixShader* Find(int type) const;
    int ShaderCount() const { return static_cast<int>(m_Registry.size()); }
    bool IsReflectionBound() const { return m_ReflectionBound != 0; }
    IDirect3DVertexDeclaration9* GetDeclaration(int n) const {
        return n >= 0 && n < 6 ? m_Declarations[n] : nullptr;
    }
    // Index of the declaration a shader type draws with, -1 for none.
    static int DeclarationOf(int type);
    int ResetCount() const { return m_Resets; }
    int LostCount() const { return m_Losses; }

private:
    IDirect3DDevice9* D3D() const;
    // Binds the texture of handle on a parameter; false (after the engine error) when it is missing.
    bool BindMaterialTexture(int id, const ResHandle& handle);

    std::map<int, HalixShader*> m_Registry;
    uint8_t m_ReflectionBound = 0;
    HalixShader* m_Current = nullptr;
    Halix3DClass* m_Owner;
    IDirect3DVertexDeclaration9* m_Declarations[6] = {};
    int m_Resets = 0;
    int m_Losses = 0;
};
