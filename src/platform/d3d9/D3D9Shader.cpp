/*
 * Keeps vertex layouts, shader sources and uniform values on the CPU side for the GL renderer to
 * read. A declaration maps its elements to fixed attribute slots, and a program pairs two sources
 * with a uniform store that it can share with others. Each real change to a uniform gives it a new
 * version from the store's clock, so comparing versions shows what needs uploading. Declarations
 * and programs delete themselves when their last reference goes.
 */
#include "platform/d3d9/D3D9Shader.h"

#include <algorithm>
#include <cstring>

#include "platform/d3d9/D3D9.h"

IDirect3DVertexDeclaration9::IDirect3DVertexDeclaration9(const D3DVERTEXELEMENT9* elements) {
    // Copying stops at the 0xFF end marker or after 64 elements, which bounds the read when the
    // marker is absent. A null pointer gives an empty declaration.
    for (const D3DVERTEXELEMENT9* e = elements; e && e->Stream != 0xFF && m_Elements.size() < 64; ++e)
        m_Elements.push_back(*e);
}

uint32_t IDirect3DVertexDeclaration9::Release() {
    uint32_t left = --m_Refs;
    if (left == 0) delete this;
    return left;
}

// Usage indices beyond the available slots give -1: TEXCOORD 2 maps to slot 6, TEXCOORD 4 to none.
int IDirect3DVertexDeclaration9::Slot(const D3DVERTEXELEMENT9& e) {
    switch (e.Usage) {
        case D3DDECLUSAGE_POSITION:
            return kD3D9AttrPosition;
        case D3DDECLUSAGE_NORMAL:
            return kD3D9AttrNormal;
        case D3DDECLUSAGE_COLOR:
            return e.UsageIndex < 2 ? kD3D9AttrColour0 + e.UsageIndex : -1;
        case D3DDECLUSAGE_TEXCOORD:
            return e.UsageIndex < 4 ? kD3D9AttrTex0 + e.UsageIndex : -1;
        case D3DDECLUSAGE_TANGENT:
            return kD3D9AttrTangent;
        case D3DDECLUSAGE_BLENDINDICES:
            return kD3D9AttrBlendIndices;
        case D3DDECLUSAGE_BLENDWEIGHT:
            return kD3D9AttrBlendWeights;
        default:
            return -1;
    }
}

UINT IDirect3DVertexDeclaration9::VertexSize() const {
    UINT size = 0;
    for (const D3DVERTEXELEMENT9& e : m_Elements) {
        UINT bytes = 4;
        // FLOAT1 to FLOAT4 are numbered 0 to 3, hence 4 to 16 bytes; other types count as 4.
        // Taking the maximum end makes element order irrelevant: a FLOAT2 at offset 16 gives 24.
        if (e.Type <= D3DDECLTYPE_FLOAT4) bytes = 4u * (e.Type + 1u);
        size = std::max<UINT>(size, e.Offset + bytes);
    }
    return size;
}

D3D9UniformStore::~D3D9UniformStore() {
    for (D3D9Uniform& u : m_Uniforms)
        if (u.texture) u.texture->Release();
}

int D3D9UniformStore::Add(D3D9Uniform uniform) {
    // Names are unique: adding one again returns the first index and drops the new definition.
    int existing = Find(uniform.name);
    if (existing >= 0) return existing;
    if (uniform.kind == D3D9UniformKind::Float || uniform.kind == D3D9UniformKind::Int)
        uniform.values.assign(static_cast<size_t>(uniform.components) * static_cast<size_t>(uniform.count),
                              0.0f);
    m_Uniforms.push_back(std::move(uniform));
    return static_cast<int>(m_Uniforms.size()) - 1;
}

int D3D9UniformStore::Find(const std::string& name) const {
    for (size_t i = 0; i < m_Uniforms.size(); ++i)
        if (m_Uniforms[i].name == name) return static_cast<int>(i);
    return -1;
}

void D3D9UniformStore::SetFloats(int index, const float* values, size_t count) {
    if (index < 0 || index >= Size() || !values) return;
    D3D9Uniform& u = At(index);
    // Clipping to the allocated size keeps a longer source from writing past the array.
    size_t n = std::min(count, u.values.size());
    // Unchanged values keep their version, so the GL device does not upload them again.
    if (n == 0 || std::memcmp(u.values.data(), values, n * sizeof(float)) == 0) return;
    std::memcpy(u.values.data(), values, n * sizeof(float));
    u.version = NextVersion();
}

void D3D9UniformStore::SetTexture(int index, IDirect3DBaseTexture9* texture) {
    if (index < 0 || index >= Size()) return;
    D3D9Uniform& u = At(index);
    if (u.texture == texture) return;
    // The new texture is referenced before the old one is released, so that release cannot destroy
    // it.
    if (texture) texture->AddRef();
    if (u.texture) u.texture->Release();
    u.texture = texture;
    u.version = NextVersion();
}

void D3D9UniformStore::ReleaseDefaultPoolTextures() {
    for (D3D9Uniform& u : m_Uniforms) {
        if (!u.texture || u.texture->GetPool() != D3DPOOL_DEFAULT) continue;
        u.texture->Release();
        u.texture = nullptr;
        // The new version makes the cleared texture show up as a change.
        u.version = NextVersion();
    }
}

D3D9ShaderProgram::D3D9ShaderProgram(std::string label, std::string vertexSource, std::string fragmentSource,
                                     std::shared_ptr<D3D9UniformStore> store)
    : m_Label(std::move(label)),
      m_VertexSource(std::move(vertexSource)),
      m_FragmentSource(std::move(fragmentSource)),
      m_Store(std::move(store)) {}

D3D9ShaderProgram::~D3D9ShaderProgram() {
    if (m_GLProgram && m_Garbage) {
        std::lock_guard lock(m_Garbage->lock);
        m_Garbage->programs.push_back(m_GLProgram);
    }
}

uint32_t D3D9ShaderProgram::Release() {
    uint32_t left = --m_Refs;
    if (left == 0) delete this;
    return left;
}
