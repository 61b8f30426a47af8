#pragma once
// One loaded effect: its techniques and the parameter handles found under the fixed identifiers.
#include <map>
#include <string>

#include "platform/d3d9/D3DXEffect.h"

class Halix3DClass;

class HalixShader {
public:
    static constexpr int kParameterCount = 89;
    // The effect parameter name of each identifier.
    static const char* const kParameterNames[kParameterCount];

    HalixShader(Halix3DClass* owner, int type, const char* path);
    ~HalixShader();
    HalixShader(const HalixShader&) = delete;
    HalixShader& operator=(const HalixShader&) = delete;

    void BuildParameterTable();
    void AddParameter(int id, const char* name);

    HRESULT SetMatrix(int id, const D3DXMATRIX* matrix);
    HRESULT SetMatrixArray(int id, const D3DXMATRIX* matrices, int count);
    HRESULT SetFloatArray(int id, const float* values, int count);
    HRESULT SetValue(int id, const void* data, int bytes);
    HRESULT SetFloat(int id, float value);
    HRESULT SetTexture(int id, IDirect3DBaseTexture9* texture);
    HRESULT SetTextureByName(const char* name, IDirect3DBaseTexture9* texture);
    // Begins the named technique (or the first valid one) and applies pass 0; the pass count.
    unsigned SetTechnique(const char* name);
    // Ends a begun technique.
    void End();

    bool HasParameter(int id) const { return m_HandlesById.count(id) != 0; }
    bool HasName(const std::string& name) const { return m_HandlesByName.count(name) != 0; }
    ID3DXEffect* GetEffect() const { return m_Effect; }
    int GetType() const { return m_Type; }
    const std::string& GetTechniqueName() const { return m_TechniqueName; }
    unsigned GetPassCount() const { return m_PassCount; }

private:
    ID3DXEffect* m_Effect = nullptr;
    std::map<std::string, D3DXHANDLE> m_HandlesByName;
    std::map<int, D3DXHANDLE> m_HandlesById;
    D3DXHANDLE m_ActiveTechnique = nullptr;
    unsigned m_PassCount = 0;
    int m_Type;
    std::string m_TechniqueName;
    Halix3DClass* m_Owner;
};
