/*
 * Carries a shape part from its start to its drawing. When the part starts, Update parses the
 * template's data block and has the shape fetch or make its buffers; after that it advances the
 * animation, the keys and the texture scroll. Prepare builds WorldMatrix, the packed colour and
 * the depths, and Draw sends the buffers to the device with that matrix and colour. Draw ends by
 * setting WorldMatrix back to identity, so Prepare has to run again before the next Draw.
 */
#include "effect/polygon/SEP_Polygon.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/FloatToInt.h"
#include "core/HalixResourceManager.h"
#include "effect/EffectEngine.h"
#include "effect/ProgramaticPartTemplate.h"
#include "effect/polygon/PolyDataCache.h"
#include "platform/d3d9/D3D9.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixTexture.h"

namespace {

// Two texture coordinates through the texture matrix.
constexpr DWORD kTextureTransformCount2 = 2;

IDirect3DDevice9* EffectDevice() {
    HalixD3DDevice* device = HalixD3DDevice::Get();
    return device ? device->GetD3DDevice() : nullptr;
}

// With row vectors the left matrix acts first: x * y * z turns about x, then y, then z, while the
// yaw-pitch-roll call turns about z, then x, then y. The same angles can thus give different
// poses.
D3DXMATRIX Rotation(const D3DXVECTOR3& angles, bool axisRotations) {
    D3DXMATRIX out;
    if (!axisRotations) return *D3DXMatrixRotationYawPitchRoll(&out, angles.y, angles.x, angles.z);
    D3DXMATRIX x, y, z;
    D3DXMatrixRotationX(&x, angles.x);
    D3DXMatrixRotationY(&y, angles.y);
    D3DXMatrixRotationZ(&z, angles.z);
    return x * y * z;
}

}  // namespace

bool ComputeFrameCellMatrix(const TextureFrameAnimation& animation, D3DXMATRIX* cell) {
    const uint32_t columns = animation.GetColumns(), rows = animation.GetRows();
    const float interval = animation.GetInterval();
    // The zero tests also guard the division and the remainder below; on false the caller's matrix
    // is left unwritten.
    if ((columns == 1 && rows == 1) || interval == 0.0f || columns == 0 || rows == 0) return false;
    // Frames count along a row first and wrap after the last cell. With 4 columns and 2 rows,
    // frame 5 is column 1, row 1: scale 0.25 by 0.5, offset 0.25 and 0.5.
    const uint32_t frame =
        static_cast<uint32_t>(FloatToInt(animation.GetTotalTime() / interval)) % (columns * rows);
    const float c = static_cast<float>(columns), r = static_cast<float>(rows);
    D3DXMatrixIdentity(cell);
    cell->_11 = 1.0f / c;
    cell->_22 = 1.0f / r;
    // Two-coordinate texture transforms take their offset from the third row.
    cell->_31 = static_cast<float>(frame % columns) / c;
    cell->_32 = static_cast<float>(frame / columns) / r;
    return true;
}

SEP_Polygon::SEP_Polygon(const ProgramaticPartTemplate* part, EffectInstance* instance)
    : ProgramaticPart(part, instance) {
    D3DXMatrixIdentity(&WorldMatrix);
}

SEP_Polygon::~SEP_Polygon() {
    // Buffers with a record may be shared with other parts, so only the record is given back.
    // Direct release is for buffers made while no cache existed.
    if (GeometryRecord) {
        if (PolyDataCache* cache = PolyDataCache::GetInstance()) cache->Release(GeometryRecord);
    } else if (m_OwnsBuffers) {
        if (VertexBuffer) VertexBuffer->Release();
        if (IndexBuffer) IndexBuffer->Release();
    }
    GeometryRecord = nullptr;
    VertexBuffer = nullptr;
    IndexBuffer = nullptr;
    VertexCount = 0;
}

bool SEP_Polygon::Update(float dt) {
    if (BufferFailed) return false;
    if (TryStart()) {
        const std::vector<uint8_t>& block = m_pTemplate->GetDataBlock();
        // Parsing comes first because the shapes look their buffers up by the parsed data. A
        // BufferFailed set here does not stop this Update; the next one returns false.
        LoadGeometryData(block.data(), block.size());
        BuildBuffers();
    }
    if (IsStarted()) {
        // An invisible part waits on its first frame.
        if (m_Colour.alpha == 0)
            m_Animation.Init(m_Animation.GetColumns(), m_Animation.GetRows(), m_Animation.GetInterval(),
                             m_Animation.GetFirstFrame(), m_Animation.GetLastFrame());
        m_Animation.Update(dt);
        if (!AnimateKeys(dt)) return false;
        ScrollUV();
    }
    if (IsFinished()) return false;
    SortDepth = 0.0f;
    return true;
}

void SEP_Polygon::Rebuild() {
    if (!m_pTemplate) return;
    const std::vector<uint8_t>& block = m_pTemplate->GetDataBlock();
    LoadGeometryData(block.data(), block.size());
    BuildGeometry();
}

// Factors act left to right: fixed rotation, scale, m_Translation, then m_Rotation, the template
// offset and the anchor. So m_Rotation swings the translation but not the offset: translation (1,
// 0, 0) with a quarter turn about y becomes (0, 0, -1), and offset (0, 5, 0) makes it (0, 5, -1)
// before the anchor.
D3DXMATRIX SEP_Polygon::ComposeWorld(const D3DXMATRIX& anchor, float extraYaw) const {
    const bool axes = UsesAxisRotations();
    D3DXVECTOR3 fixed = m_pTemplate ? m_pTemplate->m_FixedRotation : D3DXVECTOR3{0.0f, 0.0f, 0.0f};
    fixed.y += extraYaw;
    D3DXMATRIX a = Rotation(fixed, axes);
    if (!(m_Scale.x == 1.0f && m_Scale.y == 1.0f && m_Scale.z == 1.0f)) {
        D3DXMATRIX s;
        a = a * *D3DXMatrixScaling(&s, m_Scale.x, m_Scale.y, m_Scale.z);
    }
    if (std::fabs(m_Translation.x) >= 0.0001f || std::fabs(m_Translation.y) >= 0.0001f ||
        std::fabs(m_Translation.z) >= 0.0001f) {
        D3DXMATRIX t;
        a = a * *D3DXMatrixTranslation(&t, m_Translation.x, m_Translation.y, m_Translation.z);
    }
    const D3DXVECTOR3 offset = m_pTemplate ? m_pTemplate->m_Offset : D3DXVECTOR3{0.0f, 0.0f, 0.0f};
    D3DXMATRIX t;
    const D3DXMATRIX b =
        Rotation(m_Rotation, axes) * *D3DXMatrixTranslation(&t, offset.x, offset.y, offset.z);
    return a * b * anchor;
}

void SEP_Polygon::ComputeWorldMatrix(const D3DXMATRIX& anchor) {
    WorldMatrix = ComposeWorld(anchor, 0.0f);
}

void SEP_Polygon::PackColour() {
    // Clamped so that a value cannot spill into the neighbouring byte: 300 packs as 255 and -5 as
    // 0. Alpha 255, red 128, green 0 and blue 64 give 0xFF800040.
    auto channel = [](int32_t value) { return static_cast<uint32_t>(std::clamp(value, 0, 255)); };
    PackedColour = channel(m_Colour.alpha) << 24 | channel(m_Colour.red) << 16 |
                   channel(m_Colour.green) << 8 | channel(m_Colour.blue);
}

float SEP_Polygon::LargestScale() const {
    float largest = 0.0f;
    // Each row is where the matrix sends one axis, so its length is that axis's stretch: a row (0,
    // 3, 4) gives 5. The fourth row holds the position and is left out.
    for (int r = 0; r < 3; ++r)
        largest = std::max(largest, std::sqrt(WorldMatrix.m[r][0] * WorldMatrix.m[r][0] +
                                              WorldMatrix.m[r][1] * WorldMatrix.m[r][1] +
                                              WorldMatrix.m[r][2] * WorldMatrix.m[r][2]));
    return largest;
}

void SEP_Polygon::Prepare() {
    D3DXMATRIX anchor;
    D3DXMatrixIdentity(&anchor);
    D3DXVECTOR3 position{0.0f, 0.0f, 0.0f};
    ComputeTransform(&anchor, &position, false);
    ComputeWorldMatrix(anchor);
    PackColour();
    Halix3DClass* system = GetEffect3DSystem();
    HalixCamera* camera = system ? system->GetCamera() : nullptr;
    if (camera) ComputeDepths(WorldMatrix * camera->GetView());
}

bool SEP_Polygon::CreateDeviceBuffers(const std::vector<PolyVertex>& vertices) {
    IDirect3DDevice9* d3d = EffectDevice();
    // Without a device or a shape the part lives on undrawn.
    if (!d3d || vertices.empty() || vertices.size() > kMaxPolyVertices) return false;
    const UINT count = static_cast<UINT>(vertices.size());
    IDirect3DVertexBuffer9* vb = nullptr;
    if (FAILED(
            d3d->CreateVertexBuffer(count * sizeof(PolyVertex), 0, kPolyVertexFVF, D3DPOOL_MANAGED, &vb)) ||
        !vb) {
        // Unlike a missing device, a failed vertex buffer or a failed lock marks the part, which
        // makes later Updates return false.
        BufferFailed = 1;
        return false;
    }
    void* bytes = nullptr;
    if (FAILED(vb->Lock(0, 0, &bytes, 0)) || !bytes) {
        vb->Release();
        BufferFailed = 1;
        return false;
    }
    std::memcpy(bytes, vertices.data(), count * sizeof(PolyVertex));
    vb->Unlock();

    IDirect3DIndexBuffer9* ib = nullptr;
    if (FAILED(d3d->CreateIndexBuffer(count * 2, 0, D3DFMT_INDEX16, D3DPOOL_MANAGED, &ib)) || !ib) {
        // Never drawn, but the part lives on.
        vb->Release();
        return false;
    }
    void* indices = nullptr;
    if (FAILED(ib->Lock(0, 0, &indices, 0)) || !indices) {
        ib->Release();
        vb->Release();
        BufferFailed = 1;
        return false;
    }
    auto* out = static_cast<uint16_t*>(indices);
    // Vertices are used once each, in order: 36 vertices get indices 0 to 35 and make 12
    // triangles. A 16-bit index ends at 65535, so the vertex limit tested above must stay within
    // that range.
    for (UINT i = 0; i < count; ++i) out[i] = static_cast<uint16_t>(i);
    ib->Unlock();
    // The members are set only after both buffers are filled, so a false return never leaves half
    // a pair; the earlier exits release what they made.
    VertexBuffer = vb;
    IndexBuffer = ib;
    VertexCount = count;
    TriangleCount = count / 3;
    return true;
}

void SEP_Polygon::Draw() {
    if (!VertexBuffer || !IndexBuffer || VertexCount == 0 || TriangleCount == 0) return;
    IDirect3DDevice9* d3d = EffectDevice();
    if (!d3d) return;
    Halix3DClass* system = GetEffect3DSystem();
    HalixCamera* camera = system ? system->GetCamera() : nullptr;
    const ProgramaticPartTemplate* part = GetProgramaticTemplate();

    DWORD blend = 0, factor = 0;
    // Only these two states are read back and restored; z-writing and culling end at fixed values,
    // and the blend factors, texture and sampler states stay as set here.
    d3d->GetRenderState(D3DRS_ALPHABLENDENABLE, &blend);
    d3d->GetRenderState(D3DRS_TEXTUREFACTOR, &factor);
    d3d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    d3d->SetRenderState(D3DRS_TEXTUREFACTOR, PackedColour);
    d3d->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    d3d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    // A zero setting, or no template, adds the shape's light to the scene; other settings blend it
    // over by alpha.
    d3d->SetRenderState(D3DRS_DESTBLEND,
                        part && part->GetBlendSetting() != 0 ? D3DBLEND_INVSRCALPHA : D3DBLEND_ONE);
    d3d->SetRenderState(D3DRS_CULLMODE, D3DCULL_NONE);

    d3d->SetTransform(D3DTS_WORLD, &WorldMatrix);
    if (camera) {
        d3d->SetTransform(D3DTS_VIEW, &camera->GetView());
        d3d->SetTransform(D3DTS_PROJECTION, &camera->GetProjection());
    }

    IDirect3DTexture9* texture = nullptr;
    if (!m_TextureHandle.IsNull()) {
        if (HalixResourceManager* resources = HalixResourceManager::GetInstance()) {
            if (auto* t = dynamic_cast<HalixTexture*>(resources->GetResource(m_TextureHandle)))
                texture = t->GetTexture();
        }
    }
    d3d->SetTexture(0, texture);

    // Switched off first because a single-cell part sets no matrix of its own and would otherwise
    // use one left on the device.
    d3d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    D3DXMATRIX cell;
    if (ComputeFrameCellMatrix(m_Animation, &cell)) {
        d3d->SetTransform(D3DTS_TEXTURE0, &cell);
        d3d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, kTextureTransformCount2);
    }

    // Texel times PackedColour, for colour and alpha alike: a texel alpha of 0.5 under a factor
    // alpha of 0.5 gives 0.25.
    d3d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
    d3d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
    d3d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_TFACTOR);
    d3d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
    d3d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
    d3d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_TFACTOR);
    d3d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
    d3d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
    d3d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
    d3d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
    d3d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
    d3d->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_NONE);

    // The fixed-function path: the particle drawing may have left a program set.
    d3d->SetVertexShader(nullptr);
    d3d->SetFVF(kPolyVertexFVF);
    d3d->SetStreamSource(0, VertexBuffer, 0, sizeof(PolyVertex));
    d3d->SetIndices(IndexBuffer);
    d3d->DrawIndexedPrimitive(D3DPT_TRIANGLELIST, 0, 0, VertexCount, 0, TriangleCount);

    d3d->SetRenderState(D3DRS_ALPHABLENDENABLE, blend);
    d3d->SetRenderState(D3DRS_TEXTUREFACTOR, factor);
    d3d->SetTextureStageState(0, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
    d3d->SetRenderState(D3DRS_CULLMODE, D3DCULL_CCW);
    d3d->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    // The device's world transform is reset too, so later drawing does not inherit this part's
    // placement.
    D3DXMatrixIdentity(&WorldMatrix);
    d3d->SetTransform(D3DTS_WORLD, &WorldMatrix);
}
