#pragma once
// The programmable side of our device: vertex declarations and shader programs. A program is one
// GLSL vertex + fragment pair (Direct3D's vertex and pixel shader together); its uniform values live
// in a D3D9UniformStore that the effect layer fills and the GL device reads at every draw, so
// parameter changes made while a pass is applied need no commit.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/d3d9/D3D9Types.h"

class IDirect3DDevice9;
class IDirect3DBaseTexture9;
struct D3D9GLGarbage;

enum D3DDECLTYPE : uint8_t {
    D3DDECLTYPE_FLOAT1 = 0,
    D3DDECLTYPE_FLOAT2 = 1,
    D3DDECLTYPE_FLOAT3 = 2,
    D3DDECLTYPE_FLOAT4 = 3,
    D3DDECLTYPE_D3DCOLOR = 4,
    D3DDECLTYPE_UBYTE4 = 5,
    D3DDECLTYPE_UNUSED = 17,
};

enum D3DDECLUSAGE : uint8_t {
    D3DDECLUSAGE_POSITION = 0,
    D3DDECLUSAGE_BLENDWEIGHT = 1,
    D3DDECLUSAGE_BLENDINDICES = 2,
    D3DDECLUSAGE_NORMAL = 3,
    D3DDECLUSAGE_TEXCOORD = 5,
    D3DDECLUSAGE_TANGENT = 6,
    D3DDECLUSAGE_COLOR = 10,
};

struct D3DVERTEXELEMENT9 {
    WORD Stream;
    WORD Offset;
    BYTE Type;
    BYTE Method;
    BYTE Usage;
    BYTE UsageIndex;
};
constexpr D3DVERTEXELEMENT9 D3DDECL_END() {
    return {0xFF, 0, D3DDECLTYPE_UNUSED, 0, 0, 0};
}

// GL attribute locations of the declaration usages; the effect header names them.
enum D3D9AttributeSlot : int {
    kD3D9AttrPosition = 0,
    kD3D9AttrNormal = 1,
    kD3D9AttrColour0 = 2,
    kD3D9AttrColour1 = 3,
    kD3D9AttrTex0 = 4,  // 4..7: texture coordinates 0..3
    kD3D9AttrTangent = 8,
    kD3D9AttrBlendIndices = 9,
    kD3D9AttrBlendWeights = 10,
    kD3D9AttrCount = 11,
};

class IDirect3DVertexDeclaration9 {
public:
    explicit IDirect3DVertexDeclaration9(const D3DVERTEXELEMENT9* elements);
    uint32_t AddRef() { return ++m_Refs; }
    uint32_t Release();
    const std::vector<D3DVERTEXELEMENT9>& Elements() const { return m_Elements; }
    // The attribute slot of an element, -1 for usages no effect reads.
    static int Slot(const D3DVERTEXELEMENT9& e);
    // Vertex size implied by the last element.
    UINT VertexSize() const;

private:
    std::vector<D3DVERTEXELEMENT9> m_Elements;
    uint32_t m_Refs = 1;
};

enum class D3D9UniformKind : uint8_t { Float, Int, Sampler2D, SamplerCube, Sampler3D };

// One uniform of a program: floats (count x components) or a texture.
struct D3D9Uniform {
    std::string name;
    D3D9UniformKind kind = D3D9UniformKind::Float;
    int components = 1;  // 1, 2, 3, 4, 9 (mat3) or 16 (mat4)
    int count = 1;       // array length
    std::vector<float> values;
    IDirect3DBaseTexture9* texture = nullptr;  // referenced
    bool clampAddress = false;
    uint64_t version = 1;
};

class D3D9UniformStore {
public:
    D3D9UniformStore() = default;
    ~D3D9UniformStore();
    D3D9UniformStore(const D3D9UniformStore&) = delete;
    D3D9UniformStore& operator=(const D3D9UniformStore&) = delete;

    int Add(D3D9Uniform uniform);
    int Find(const std::string& name) const;
    D3D9Uniform& At(int index) { return m_Uniforms[static_cast<size_t>(index)]; }
    const D3D9Uniform& At(int index) const { return m_Uniforms[static_cast<size_t>(index)]; }
    int Size() const { return static_cast<int>(m_Uniforms.size()); }
    // Copies up to the uniform's size; a longer source is cut, a shorter one leaves the rest.
    void SetFloats(int index, const float* values, size_t count);
    void SetTexture(int index, IDirect3DBaseTexture9* texture);
    // Lets go of the default-pool textures the parameters hold, which would keep a Reset from happening.
    void ReleaseDefaultPoolTextures();
    uint64_t NextVersion() { return ++m_Clock; }

private:
    std::vector<D3D9Uniform> m_Uniforms;
    uint64_t m_Clock = 1;
};

// Render states a pass sets when applied, as (state, value) pairs.
using D3D9StateList = std::vector<std::pair<D3DRENDERSTATETYPE, DWORD>>;

class D3D9ShaderProgram {
public:
    D3D9ShaderProgram(std::string label, std::string vertexSource, std::string fragmentSource,
                      std::shared_ptr<D3D9UniformStore> store);
    ~D3D9ShaderProgram();
    uint32_t AddRef() { return ++m_Refs; }
    uint32_t Release();

    const std::string& Label() const { return m_Label; }
    const std::string& VertexSource() const { return m_VertexSource; }
    const std::string& FragmentSource() const { return m_FragmentSource; }
    D3D9UniformStore& Store() const { return *m_Store; }

    // GL side, kept by the GL device.
    uint32_t m_GLProgram = 0;
    std::vector<int> m_Locations;      // per store uniform, -1 when the program does not use it
    std::vector<uint64_t> m_Uploaded;  // version last uploaded per store uniform
    std::vector<int> m_TextureUnits;   // per store uniform, -1 for non-textures
    int m_ViewportLocation = -1, m_FlipLocation = -1, m_FogColourLocation = -1, m_FogOnLocation = -1;
    int m_ClipPlaneLocation = -1;
    bool m_Linked = false;
    float m_LastFixed[10] = {};  // viewport, flip, fog colour, fog switch last uploaded
    bool m_FixedUploaded = false;
    std::array<std::array<float, 4>, D3D9_MAX_CLIP_PLANES> m_LastClipPlanes{};
    bool m_ClipPlanesUploaded = false;
    std::shared_ptr<D3D9GLGarbage> m_Garbage;  // where the GL name goes when released

private:
    std::string m_Label;
    std::string m_VertexSource;
    std::string m_FragmentSource;
    std::shared_ptr<D3D9UniformStore> m_Store;
    uint32_t m_Refs = 1;
};
