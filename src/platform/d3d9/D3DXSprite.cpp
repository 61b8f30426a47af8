#include "platform/d3d9/D3DXSprite.h"

#include <algorithm>
#include <bit>
#include <tuple>

namespace {

constexpr DWORD kScreenFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr DWORD kObjectFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// 16-bit indices: at most this many quads per draw.
constexpr size_t kQuadsPerDraw = 16384;

D3DXVECTOR3 TransformPoint(const D3DXMATRIX& m, float x, float y, float z) {
    return {x * m._11 + y * m._21 + z * m._31 + m._41, x * m._12 + y * m._22 + z * m._32 + m._42,
            x * m._13 + y * m._23 + z * m._33 + m._43};
}

// A depth as an unsigned key in the same order; NaN sorts past the infinities instead of breaking the sort.
uint32_t DepthKey(float depth) {
    if (depth == 0.0f) depth = 0.0f;  // -0 and +0 sort together
    const uint32_t bits = std::bit_cast<uint32_t>(depth);
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

D3DXVECTOR3 TransformDirection(const D3DXMATRIX& m, float x, float y, float z) {
    return {x * m._11 + y * m._21 + z * m._31, x * m._12 + y * m._22 + z * m._32,
            x * m._13 + y * m._23 + z * m._33};
}

}  // namespace

ID3DXSprite::ID3DXSprite(IDirect3DDevice9* device) : m_Device(device) {
    D3DXMatrixIdentity(&m_Transform);
    D3DXMatrixIdentity(&m_World);
    D3DXMatrixIdentity(&m_View);
}

ID3DXSprite::~ID3DXSprite() {
    if (m_Drawing) End();
    ReleaseQuads();
}

HRESULT ID3DXSprite::GetDevice(IDirect3DDevice9** device) const {
    if (!device) return D3DERR_INVALIDCALL;
    *device = m_Device;
    if (!m_Device) return D3DERR_INVALIDCALL;
    m_Device->AddRef();
    return D3D_OK;
}

HRESULT ID3DXSprite::GetTransform(D3DXMATRIX* transform) const {
    if (!transform) return D3DERR_INVALIDCALL;
    *transform = m_Transform;
    return D3D_OK;
}

HRESULT ID3DXSprite::SetTransform(const D3DXMATRIX* transform) {
    if (!transform) return D3DERR_INVALIDCALL;
    m_Transform = *transform;
    m_ObjectTransformValid = false;
    return D3D_OK;
}

HRESULT ID3DXSprite::SetWorldViewLH(const D3DXMATRIX* world, const D3DXMATRIX* view) {
    if (world) m_World = *world;
    if (view) m_View = *view;
    m_ObjectTransformValid = false;
    return D3D_OK;
}

const D3DXMATRIX& ID3DXSprite::ObjectTransform() {
    if (!m_ObjectTransformValid) {
        D3DXMATRIX worldView;
        D3DXMatrixMultiply(&worldView, &m_World, &m_View);
        D3DXMatrixMultiply(&m_ObjectTransform, &m_Transform, &worldView);
        m_ObjectTransformValid = true;
    }
    return m_ObjectTransform;
}

HRESULT ID3DXSprite::Begin(DWORD flags) {
    if (m_Drawing || !m_Device) return D3DERR_INVALIDCALL;
    m_Flags = flags;
    m_Drawing = true;
    m_SortGroup = 0;
    ++m_Counters.begins;
    if (!(flags & D3DXSPRITE_DONOTMODIFY_RENDERSTATE)) SaveAndSetStates();
    return D3D_OK;
}

HRESULT ID3DXSprite::Draw(IDirect3DTexture9* texture, const RECT* source, const D3DXVECTOR3* center,
                          const D3DXVECTOR3* position, D3DCOLOR colour) {
    if (!m_Drawing || !texture) return D3DERR_INVALIDCALL;
    D3DSURFACE_DESC desc;
    if (FAILED(texture->GetLevelDesc(0, &desc)) || desc.Width == 0 || desc.Height == 0)
        return D3DERR_INVALIDCALL;
    RECT r{0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
    if (source) r = *source;
    const float w = static_cast<float>(r.right - r.left);
    const float h = static_cast<float>(r.bottom - r.top);
    if (w <= 0.0f || h <= 0.0f) return D3D_OK;

    float x0 = 0.0f, y0 = 0.0f, z = 0.0f;
    if (position) {
        x0 = position->x;
        y0 = position->y;
        z = position->z;
    }
    if (center) {
        x0 -= center->x;
        y0 -= center->y;
        z -= center->z;
    }
    const float corners[4][2] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
    const float tw = static_cast<float>(desc.Width), th = static_cast<float>(desc.Height);
    const float uv[4][2] = {{r.left / tw, r.top / th},
                            {r.right / tw, r.top / th},
                            {r.right / tw, r.bottom / th},
                            {r.left / tw, r.bottom / th}};

    Quad q;
    q.texture = texture;
    q.group = m_SortGroup;
    const bool object = (m_Flags & (D3DXSPRITE_OBJECTSPACE | D3DXSPRITE_BILLBOARD)) != 0;
    if (!object) {
        D3DVIEWPORT9 vp;
        m_Device->GetViewport(&vp);
        for (int i = 0; i < 4; ++i) {
            D3DXVECTOR3 p = TransformPoint(m_Transform, corners[i][0], corners[i][1], z);
            // Direct3D pixel centres sit on integers: the half-texel shift keeps texels exact.
            q.v[i] = {p.x + static_cast<float>(vp.X) - 0.5f,
                      p.y + static_cast<float>(vp.Y) - 0.5f,
                      p.z,
                      1.0f,
                      colour,
                      uv[i][0],
                      uv[i][1]};
        }
        q.depth = q.v[0].z;
    } else {
        const D3DXMATRIX& full = ObjectTransform();
        const float cx = x0 + w * 0.5f, cy = y0 + h * 0.5f;
        D3DXVECTOR3 centreView = TransformPoint(full, cx, cy, z);
        for (int i = 0; i < 4; ++i) {
            D3DXVECTOR3 p;
            if (m_Flags & D3DXSPRITE_BILLBOARD) {
                // Faces the eye: the offsets from the centre skip the world and view rotation.
                D3DXVECTOR3 d = TransformDirection(m_Transform, corners[i][0] - cx, corners[i][1] - cy, 0.0f);
                p = {centreView.x + d.x, centreView.y + d.y, centreView.z + d.z};
            } else {
                p = TransformPoint(full, corners[i][0], corners[i][1], z);
            }
            q.v[i] = {p.x, p.y, p.z, 1.0f, colour, uv[i][0], uv[i][1]};
        }
        q.depth = centreView.z;
    }
    // One reference per texture queued, not per quad: a label's glyphs share a few pages.
    if (texture != m_LastHeld) {
        if (std::find(m_Held.begin(), m_Held.end(), texture) == m_Held.end()) {
            texture->AddRef();
            m_Held.push_back(texture);
        }
        m_LastHeld = texture;
    }
    m_Quads.push_back(q);
    ++m_Counters.quads;
    m_Counters.lastSource = r;
    m_Counters.lastColour = colour;
    return D3D_OK;
}

// Texture sorting groups quads by texture in order of first use, keeping call order inside a group, each
// sort group to itself; depth sorting then orders them by depth, keeping that order among equal depths.
// One sort of small keys does both.
void ID3DXSprite::SortQuads() {
    const bool byTexture = (m_Flags & D3DXSPRITE_SORT_TEXTURE) != 0;
    const bool backToFront = (m_Flags & D3DXSPRITE_SORT_DEPTH_BACKTOFRONT) != 0;
    const bool byDepth = backToFront || (m_Flags & D3DXSPRITE_SORT_DEPTH_FRONTTOBACK) != 0;
    m_Order.resize(m_Quads.size());
    m_FirstUse.clear();
    uint32_t group = m_Quads.front().group, rank = 0;
    IDirect3DTexture9* last = nullptr;
    for (size_t i = 0; i < m_Quads.size(); ++i) {
        const Quad& q = m_Quads[i];
        SortKey& key = m_Order[i];
        key = {0, 0, 0, static_cast<uint32_t>(i)};
        if (byTexture) {
            if (q.group != group) {
                m_FirstUse.clear();
                group = q.group;
                last = nullptr;
            }
            if (q.texture != last) {
                auto it = std::find(m_FirstUse.begin(), m_FirstUse.end(), q.texture);
                rank = static_cast<uint32_t>(it - m_FirstUse.begin());
                if (it == m_FirstUse.end()) m_FirstUse.push_back(q.texture);
                last = q.texture;
            }
            key.group = q.group;
            key.order = rank;
        }
        if (byDepth) key.depth = backToFront ? ~DepthKey(q.depth) : DepthKey(q.depth);
    }
    if (!byTexture && !byDepth) return;
    auto before = [](const SortKey& a, const SortKey& b) {
        return std::tie(a.depth, a.group, a.order, a.index) < std::tie(b.depth, b.group, b.order, b.index);
    };
    if (!std::is_sorted(m_Order.begin(), m_Order.end(), before))
        std::sort(m_Order.begin(), m_Order.end(), before);
}

// One indexed draw of the sorted quads [start, end), all of one texture.
void ID3DXSprite::DrawRun(size_t start, size_t end, bool object) {
    const size_t n = end - start;
    for (size_t i = m_Indices.size() / 6; i < n; ++i) {
        const auto b = static_cast<uint16_t>(i * 4);
        m_Indices.insert(m_Indices.end(), {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2), b,
                                           static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3)});
    }
    m_Device->SetTexture(0, m_Quads[m_Order[start].index].texture);
    const UINT vertices = static_cast<UINT>(n * 4), triangles = static_cast<UINT>(n * 2);
    if (object) {
        m_ObjectVertices.resize(n * 4);
        for (size_t i = 0; i < n; ++i)
            for (int k = 0; k < 4; ++k) {
                const Vertex& s = m_Quads[m_Order[start + i].index].v[k];
                m_ObjectVertices[i * 4 + k] = {s.x, s.y, s.z, s.colour, s.u, s.v};
            }
        m_Device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, vertices, triangles, m_Indices.data(),
                                         D3DFMT_INDEX16, m_ObjectVertices.data(), sizeof(ObjectVertex));
    } else {
        m_ScreenVertices.resize(n * 4);
        for (size_t i = 0; i < n; ++i)
            std::copy_n(m_Quads[m_Order[start + i].index].v, 4, &m_ScreenVertices[i * 4]);
        m_Device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, vertices, triangles, m_Indices.data(),
                                         D3DFMT_INDEX16, m_ScreenVertices.data(), sizeof(Vertex));
    }
    ++m_Counters.batches;
}

HRESULT ID3DXSprite::Flush() {
    if (!m_Drawing) return D3DERR_INVALIDCALL;
    if (m_Quads.empty()) return D3D_OK;
    SortQuads();

    const bool object = (m_Flags & (D3DXSPRITE_OBJECTSPACE | D3DXSPRITE_BILLBOARD)) != 0;
    D3DMATRIX savedWorld, savedView;
    if (object) {
        m_Device->GetTransform(D3DTS_WORLD, &savedWorld);
        m_Device->GetTransform(D3DTS_VIEW, &savedView);
        D3DXMATRIX identity;
        D3DXMatrixIdentity(&identity);
        m_Device->SetTransform(D3DTS_WORLD, &identity);
        m_Device->SetTransform(D3DTS_VIEW, &identity);
    }
    m_Device->SetFVF(object ? kObjectFVF : kScreenFVF);

    size_t start = 0;
    while (start < m_Order.size()) {
        IDirect3DTexture9* texture = m_Quads[m_Order[start].index].texture;
        size_t end = start + 1;
        while (end < m_Order.size() && end - start < kQuadsPerDraw &&
               m_Quads[m_Order[end].index].texture == texture)
            ++end;
        DrawRun(start, end, object);
        start = end;
    }
    if (object) {
        m_Device->SetTransform(D3DTS_WORLD, &savedWorld);
        m_Device->SetTransform(D3DTS_VIEW, &savedView);
    }
    ReleaseQuads();
    m_SortGroup = 0;
    return D3D_OK;
}

HRESULT ID3DXSprite::End() {
    if (!m_Drawing) return D3DERR_INVALIDCALL;
    Flush();
    if (m_SavedValid) RestoreStates();
    m_Drawing = false;
    ++m_Counters.ends;
    return D3D_OK;
}

HRESULT ID3DXSprite::OnLostDevice() {
    if (m_Drawing) End();
    return D3D_OK;
}

HRESULT ID3DXSprite::OnResetDevice() {
    return D3D_OK;
}

void ID3DXSprite::ReleaseQuads() {
    for (IDirect3DTexture9* texture : m_Held) texture->Release();
    m_Held.clear();
    m_LastHeld = nullptr;
    m_Quads.clear();
}

void ID3DXSprite::SaveAndSetStates() {
    const bool blend = (m_Flags & D3DXSPRITE_ALPHABLEND) != 0;
    const std::pair<D3DRENDERSTATETYPE, DWORD> renderStates[] = {
        {D3DRS_ALPHABLENDENABLE, blend ? 1u : 0u},
        {D3DRS_SRCBLEND, D3DBLEND_SRCALPHA},
        {D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA},
        {D3DRS_BLENDOP, D3DBLENDOP_ADD},
        {D3DRS_SEPARATEALPHABLENDENABLE, 0},
        // Fully transparent texels write nothing, not even depth.
        {D3DRS_ALPHATESTENABLE, blend ? 1u : 0u},
        {D3DRS_ALPHAFUNC, D3DCMP_GREATER},
        {D3DRS_ALPHAREF, 0},
        {D3DRS_CULLMODE, D3DCULL_NONE},
        {D3DRS_FILLMODE, D3DFILL_SOLID},
        {D3DRS_LIGHTING, 0},
        {D3DRS_FOGENABLE, 0},
        {D3DRS_SPECULARENABLE, 0},
        {D3DRS_COLORWRITEENABLE, 0xF},
        {D3DRS_STENCILENABLE, 0},
    };
    const std::pair<std::pair<DWORD, D3DTEXTURESTAGESTATETYPE>, DWORD> stageStates[] = {
        {{0, D3DTSS_COLOROP}, D3DTOP_MODULATE}, {{0, D3DTSS_COLORARG1}, D3DTA_TEXTURE},
        {{0, D3DTSS_COLORARG2}, D3DTA_DIFFUSE}, {{0, D3DTSS_ALPHAOP}, D3DTOP_MODULATE},
        {{0, D3DTSS_ALPHAARG1}, D3DTA_TEXTURE}, {{0, D3DTSS_ALPHAARG2}, D3DTA_DIFFUSE},
        {{0, D3DTSS_TEXCOORDINDEX}, 0},         {{0, D3DTSS_TEXTURETRANSFORMFLAGS}, 0},
        {{1, D3DTSS_COLOROP}, D3DTOP_DISABLE},  {{1, D3DTSS_ALPHAOP}, D3DTOP_DISABLE},
    };
    const std::pair<D3DSAMPLERSTATETYPE, DWORD> samplerStates[] = {
        {D3DSAMP_ADDRESSU, D3DTADDRESS_CLAMP},
        {D3DSAMP_ADDRESSV, D3DTADDRESS_CLAMP},
        {D3DSAMP_MAGFILTER, D3DTEXF_LINEAR},
        {D3DSAMP_MINFILTER, D3DTEXF_LINEAR},
        {D3DSAMP_MIPFILTER, D3DTEXF_LINEAR},
        {D3DSAMP_MIPMAPLODBIAS, 0},
        {D3DSAMP_MAXMIPLEVEL, 0},
    };

    m_SavedValid = !(m_Flags & D3DXSPRITE_DONOTSAVESTATE);
    if (m_SavedValid) {
        m_Saved = Saved{};
        for (const auto& [state, value] : renderStates) {
            DWORD old = 0;
            m_Device->GetRenderState(state, &old);
            m_Saved.renderStates.emplace_back(state, old);
        }
        for (const auto& [key, value] : stageStates) {
            DWORD old = 0;
            m_Device->GetTextureStageState(key.first, key.second, &old);
            m_Saved.stageStates.push_back({key, old});
        }
        for (const auto& [state, value] : samplerStates) {
            DWORD old = 0;
            m_Device->GetSamplerState(0, state, &old);
            m_Saved.samplerStates.emplace_back(state, old);
        }
        m_Device->GetTexture(0, &m_Saved.texture);
        m_Device->GetFVF(&m_Saved.fvf);
    }
    for (const auto& [state, value] : renderStates) m_Device->SetRenderState(state, value);
    for (const auto& [key, value] : stageStates) m_Device->SetTextureStageState(key.first, key.second, value);
    for (const auto& [state, value] : samplerStates) m_Device->SetSamplerState(0, state, value);
}

void ID3DXSprite::RestoreStates() {
    for (const auto& [state, value] : m_Saved.renderStates) m_Device->SetRenderState(state, value);
    for (const auto& [key, value] : m_Saved.stageStates)
        m_Device->SetTextureStageState(key.first, key.second, value);
    for (const auto& [state, value] : m_Saved.samplerStates) m_Device->SetSamplerState(0, state, value);
    m_Device->SetTexture(0, m_Saved.texture);
    if (m_Saved.texture) m_Saved.texture->Release();
    m_Device->SetFVF(m_Saved.fvf);
    m_Saved = Saved{};
    m_SavedValid = false;
}

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** out) {
    if (!device || !out) return D3DERR_INVALIDCALL;
    *out = new ID3DXSprite(device);
    return D3D_OK;
}
