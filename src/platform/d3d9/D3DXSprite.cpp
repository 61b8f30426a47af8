/*
 * Batches textured quads and draws them with as few texture changes as the chosen sorting allows.
 * Draw transforms the corners at once and queues vertices plus a small record; Flush sorts the
 * records as runs, joins runs of one texture into indexed draws and empties the queue. Begin and
 * End bracket this, optionally saving, setting and restoring device states. The flags given to
 * Begin hold until End and decide whether vertices are in screen or view space.
 */
#include "platform/d3d9/D3DXSprite.h"

#include <algorithm>
#include <bit>
#include <tuple>

namespace {

// The order of fields in Vertex must match this format. XYZRHW marks positions as final pixels, so
// the device applies no matrices to them.
constexpr DWORD kScreenFVF = D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1;
constexpr DWORD kObjectFVF = D3DFVF_XYZ | D3DFVF_DIFFUSE | D3DFVF_TEX1;
// 16-bit indices: at most this many quads per draw.
constexpr size_t kQuadsPerDraw = 16384;

// Row vector times matrix with w taken as 1. The fourth column is ignored, so a projective matrix
// gets no division here.
D3DXVECTOR3 TransformPoint(const D3DXMATRIX& m, float x, float y, float z) {
    return {x * m._11 + y * m._21 + z * m._31 + m._41, x * m._12 + y * m._22 + z * m._32 + m._42,
            x * m._13 + y * m._23 + z * m._33 + m._43};
}

// A depth as an unsigned key in the same order; NaN sorts past the infinities instead of breaking the sort.
uint32_t DepthKey(float depth) {
    if (depth == 0.0f) depth = 0.0f;  // -0 and +0 sort together
    const uint32_t bits = std::bit_cast<uint32_t>(depth);
    // Negative floats grow in magnitude as their bits grow, so they are inverted; the others get
    // the top bit and land above them. -1 becomes 0x407FFFFF, 0 becomes 0x80000000 and 1 becomes
    // 0xBF800000.
    return (bits & 0x80000000u) ? ~bits : bits | 0x80000000u;
}

// The same product with w = 0, so translation does not apply.
D3DXVECTOR3 TransformDirection(const D3DXMATRIX& m, float x, float y, float z) {
    return {x * m._11 + y * m._21 + z * m._31, x * m._12 + y * m._22 + z * m._32,
            x * m._13 + y * m._23 + z * m._33};
}

}  // namespace

// Takes no reference on the device, so the sprite does not keep it alive.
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
    // The output has already been set, so a caller sees null along with the error.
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
    // Quads already queued keep the old transform, because Draw has transformed their corners; the
    // new one applies from the next Draw.
    m_ObjectTransformValid = false;
    return D3D_OK;
}

HRESULT ID3DXSprite::SetWorldViewLH(const D3DXMATRIX* world, const D3DXMATRIX* view) {
    // A null argument leaves that matrix as it was, so the two can be updated separately.
    if (world) m_World = *world;
    if (view) m_View = *view;
    m_ObjectTransformValid = false;
    return D3D_OK;
}

// Sprite transform, then world, then view. The product is cached and rebuilt on first use after a
// setter clears the flag, so a long run of quads pays for it once.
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
    // A zero size would also end up as a divisor in the texture coordinates below.
    if (FAILED(texture->GetLevelDesc(0, &desc)) || desc.Width == 0 || desc.Height == 0)
        return D3DERR_INVALIDCALL;
    RECT r{0, 0, static_cast<LONG>(desc.Width), static_cast<LONG>(desc.Height)};
    if (source) r = *source;
    const float w = static_cast<float>(r.right - r.left);
    const float h = static_cast<float>(r.bottom - r.top);
    // An empty or inverted rectangle counts as success but queues nothing.
    if (w <= 0.0f || h <= 0.0f) return D3D_OK;

    float x0 = 0.0f, y0 = 0.0f, z = 0.0f;
    if (position) {
        x0 = position->x;
        y0 = position->y;
        z = position->z;
    }
    // center is the point of the sprite that lands on position: position (100, 50) with center
    // (16, 16) puts the top-left corner at (84, 34).
    if (center) {
        x0 -= center->x;
        y0 -= center->y;
        z -= center->z;
    }
    // Corners go round the quad from the top left; the index pattern in DrawPieces and the uv
    // table depend on this order.
    const float corners[4][2] = {{x0, y0}, {x0 + w, y0}, {x0 + w, y0 + h}, {x0, y0 + h}};
    const float tw = static_cast<float>(desc.Width), th = static_cast<float>(desc.Height);
    // Texels to 0..1: a source from 64 to 128 in a texture 256 wide gives 0.25 to 0.5.
    const float uv[4][2] = {{r.left / tw, r.top / th},
                            {r.right / tw, r.top / th},
                            {r.right / tw, r.bottom / th},
                            {r.left / tw, r.bottom / th}};

    const bool object = (m_Flags & (D3DXSPRITE_OBJECTSPACE | D3DXSPRITE_BILLBOARD)) != 0;
    float depth = 0.0f;
    if (!object) {
        // Pretransformed vertices are absolute target pixels, so the viewport origin has to be
        // added by hand.
        D3DVIEWPORT9 vp;
        m_Device->GetViewport(&vp);
        m_ScreenVertices.resize(m_ScreenVertices.size() + 4);
        // Fetched after the resize, which may move the array. Four vertices per queued quad keep
        // quad i at index i * 4, which DrawPieces relies on.
        Vertex* v = &m_ScreenVertices[m_ScreenVertices.size() - 4];
        for (int i = 0; i < 4; ++i) {
            D3DXVECTOR3 p = TransformPoint(m_Transform, corners[i][0], corners[i][1], z);
            // Direct3D pixel centres sit on integers: the half-texel shift keeps texels exact.
            v[i] = {p.x + static_cast<float>(vp.X) - 0.5f,
                    p.y + static_cast<float>(vp.Y) - 0.5f,
                    p.z,
                    1.0f,
                    colour,
                    uv[i][0],
                    uv[i][1]};
        }
        depth = v[0].z;
    } else {
        const D3DXMATRIX& full = ObjectTransform();
        // Object-space quads sort by the view depth of their centre, so a tilted quad does not
        // depend on which corner comes first.
        const float cx = x0 + w * 0.5f, cy = y0 + h * 0.5f;
        D3DXVECTOR3 centreView = TransformPoint(full, cx, cy, z);
        m_ObjectVertices.resize(m_ObjectVertices.size() + 4);
        ObjectVertex* v = &m_ObjectVertices[m_ObjectVertices.size() - 4];
        for (int i = 0; i < 4; ++i) {
            D3DXVECTOR3 p;
            if (m_Flags & D3DXSPRITE_BILLBOARD) {
                // Faces the eye: the offsets from the centre skip the world and view rotation.
                D3DXVECTOR3 d = TransformDirection(m_Transform, corners[i][0] - cx, corners[i][1] - cy, 0.0f);
                p = {centreView.x + d.x, centreView.y + d.y, centreView.z + d.z};
            } else {
                p = TransformPoint(full, corners[i][0], corners[i][1], z);
            }
            v[i] = {p.x, p.y, p.z, colour, uv[i][0], uv[i][1]};
        }
        depth = centreView.z;
    }
    // One reference per texture queued, not per quad: a label's glyphs share a few pages.
    if (texture != m_LastHeld) {
        if (std::find(m_Held.begin(), m_Held.end(), texture) == m_Held.end()) {
            // Keeps the texture alive until ReleaseQuads, so the caller may release its own
            // reference before the flush.
            texture->AddRef();
            m_Held.push_back(texture);
        }
        m_LastHeld = texture;
    }
    m_Quads.push_back({texture, depth, m_SortGroup});
    ++m_Counters.quads;
    m_Counters.lastSource = r;
    m_Counters.lastColour = colour;
    return D3D_OK;
}

// Texture sorting groups quads by texture in order of first use, keeping call order inside a group, each
// sort group to itself; depth sorting then orders them by depth, keeping that order among equal depths.
// Quads queued one after another with the same texture, depth and group stay together whatever the sort,
// so runs of them are sorted, not quads: a label's glyphs are one run.
void ID3DXSprite::SortRuns() {
    const bool byTexture = (m_Flags & D3DXSPRITE_SORT_TEXTURE) != 0;
    const bool backToFront = (m_Flags & D3DXSPRITE_SORT_DEPTH_BACKTOFRONT) != 0;
    const bool byDepth = backToFront || (m_Flags & D3DXSPRITE_SORT_DEPTH_FRONTTOBACK) != 0;
    m_Runs.clear();
    m_FirstUse.clear();
    // Reads the front element, so the queue must not be empty; Flush checks that first.
    uint32_t group = m_Quads.front().group, rank = 0;
    IDirect3DTexture9* last = nullptr;
    for (size_t i = 0; i < m_Quads.size(); ++i) {
        const Quad& q = m_Quads[i];
        if (!m_Runs.empty()) {
            const Quad& previous = m_Quads[i - 1];
            // Without depth sorting, a difference in depth does not split a run.
            if (q.texture == previous.texture && q.group == previous.group &&
                (!byDepth || DepthKey(q.depth) == DepthKey(previous.depth))) {
                ++m_Runs.back().count;
                continue;
            }
        }
        Run run{0, 0, 0, static_cast<uint32_t>(i), 1};
        if (byTexture) {
            // Ranks start again in each group, so a texture's first use in an earlier group has no
            // influence.
            if (q.group != group) {
                m_FirstUse.clear();
                group = q.group;
                last = nullptr;
            }
            if (q.texture != last) {
                auto it = std::find(m_FirstUse.begin(), m_FirstUse.end(), q.texture);
                // For a texture not yet listed this is the list's size, the index it gets on the
                // next line. Uses A, B, A rank 0, 1, 0, so both A runs come before B.
                rank = static_cast<uint32_t>(it - m_FirstUse.begin());
                if (it == m_FirstUse.end()) m_FirstUse.push_back(q.texture);
                last = q.texture;
            }
            run.group = q.group;
            run.order = rank;
        }
        // Inverting the key makes the ascending sort put the largest depth first.
        if (byDepth) run.depth = backToFront ? ~DepthKey(q.depth) : DepthKey(q.depth);
        m_Runs.push_back(run);
    }
    if (!byTexture && !byDepth) return;
    auto before = [](const Run& a, const Run& b) {
        // Keys that are not in use stay 0 and have no effect. The position in the queue comes
        // last, so ties keep call order even though std::sort is not stable.
        return std::tie(a.depth, a.group, a.order, a.first) < std::tie(b.depth, b.group, b.order, b.first);
    };
    if (!std::is_sorted(m_Runs.begin(), m_Runs.end(), before))
        std::sort(m_Runs.begin(), m_Runs.end(), before);
}

// One indexed draw of the queued quads in m_Pieces, n in all, of one texture; a single piece is drawn
// from where it was queued.
void ID3DXSprite::DrawPieces(size_t n, bool object) {
    // The index list only grows and is shared by later draws. Quad 1 adds 4, 5, 6, 4, 6, 7; at
    // 16384 quads the highest index is 65535, the largest that fits 16 bits.
    for (size_t i = m_Indices.size() / 6; i < n; ++i) {
        const auto b = static_cast<uint16_t>(i * 4);
        m_Indices.insert(m_Indices.end(), {b, static_cast<uint16_t>(b + 1), static_cast<uint16_t>(b + 2), b,
                                           static_cast<uint16_t>(b + 2), static_cast<uint16_t>(b + 3)});
    }
    m_Device->SetTexture(0, m_Quads[m_Pieces.front().first].texture);
    const UINT vertices = static_cast<UINT>(n * 4), triangles = static_cast<UINT>(n * 2);
    auto gather = [&](const auto& from, auto& to) -> const void* {
        // Vertices already contiguous are passed in place; since the pointer moves to the first
        // one, the indices can start from 0. Several pieces are copied together in drawing order.
        if (m_Pieces.size() == 1) return &from[m_Pieces.front().first * 4];
        to.clear();
        for (const Run& piece : m_Pieces)
            to.insert(to.end(), from.begin() + piece.first * 4,
                      from.begin() + (piece.first + piece.count) * 4);
        return to.data();
    };
    if (object)
        m_Device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, vertices, triangles, m_Indices.data(),
                                         D3DFMT_INDEX16, gather(m_ObjectVertices, m_ObjectGathered),
                                         sizeof(ObjectVertex));
    else
        m_Device->DrawIndexedPrimitiveUP(D3DPT_TRIANGLELIST, 0, vertices, triangles, m_Indices.data(),
                                         D3DFMT_INDEX16, gather(m_ScreenVertices, m_ScreenGathered),
                                         sizeof(Vertex));
    ++m_Counters.batches;
}

HRESULT ID3DXSprite::Flush() {
    if (!m_Drawing) return D3DERR_INVALIDCALL;
    if (m_Quads.empty()) return D3D_OK;
    SortRuns();

    const bool object = (m_Flags & (D3DXSPRITE_OBJECTSPACE | D3DXSPRITE_BILLBOARD)) != 0;
    // Draw has already brought object-space vertices into view space, so world and view must be
    // identity here or they would apply twice. The device's projection stays in force.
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

    // Runs of one texture in a row share a draw, up to the quads one draw may hold.
    size_t run = 0, taken = 0;
    // taken counts the quads of the current run that are already placed. A run of 20000 is split
    // into draws of 16384 and 3616.
    while (run < m_Runs.size()) {
        IDirect3DTexture9* texture = m_Quads[m_Runs[run].first].texture;
        m_Pieces.clear();
        size_t n = 0;
        while (run < m_Runs.size() && n < kQuadsPerDraw && m_Quads[m_Runs[run].first].texture == texture) {
            const Run& r = m_Runs[run];
            const uint32_t take = static_cast<uint32_t>(std::min<size_t>(r.count - taken, kQuadsPerDraw - n));
            const uint32_t first = r.first + static_cast<uint32_t>(taken);
            // Runs that were queued side by side merge into one piece, which lets DrawPieces skip
            // the copy.
            if (!m_Pieces.empty() && m_Pieces.back().first + m_Pieces.back().count == first)
                m_Pieces.back().count += take;
            else
                m_Pieces.push_back({0, 0, 0, first, take});
            n += take;
            taken += take;
            // Moves on only when the run is used up; otherwise the next draw continues inside it.
            if (taken == r.count) {
                ++run;
                taken = 0;
            }
        }
        DrawPieces(n, object);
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
    // Runs while m_Drawing is still set, since Flush refuses otherwise, and before the states it
    // draws with are restored.
    Flush();
    if (m_SavedValid) RestoreStates();
    m_Drawing = false;
    ++m_Counters.ends;
    return D3D_OK;
}

HRESULT ID3DXSprite::OnLostDevice() {
    // Closing the batch lets go of the queued textures and of the saved one, if states were saved.
    if (m_Drawing) End();
    return D3D_OK;
}

HRESULT ID3DXSprite::OnResetDevice() {
    // Vertices and indices are drawn from ordinary memory, so there is no device buffer to create
    // again.
    return D3D_OK;
}

void ID3DXSprite::ReleaseQuads() {
    for (IDirect3DTexture9* texture : m_Held) texture->Release();
    m_Held.clear();
    // Must be cleared with the list; otherwise the next quad using this texture would skip AddRef.
    // The vectors keep their capacity for the next batch.
    m_LastHeld = nullptr;
    m_Quads.clear();
    m_ScreenVertices.clear();
    m_ObjectVertices.clear();
}

void ID3DXSprite::SaveAndSetStates() {
    const bool blend = (m_Flags & D3DXSPRITE_ALPHABLEND) != 0;
    // These tables drive both saving and setting, so a state added here is restored by End as
    // well.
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

    // With D3DXSPRITE_DONOTSAVESTATE the states are still set, but End leaves them in place.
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
        // GetTexture adds a reference, held until RestoreStates.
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
    // Bound again before the saved reference is released, so the texture cannot vanish in between.
    m_Device->SetTexture(0, m_Saved.texture);
    if (m_Saved.texture) m_Saved.texture->Release();
    m_Device->SetFVF(m_Saved.fvf);
    // Forgets the released texture and the old values, so a later End cannot apply them twice.
    m_Saved = Saved{};
    m_SavedValid = false;
}

HRESULT D3DXCreateSprite(IDirect3DDevice9* device, ID3DXSprite** out) {
    if (!device || !out) return D3DERR_INVALIDCALL;
    *out = new ID3DXSprite(device);
    return D3D_OK;
}
