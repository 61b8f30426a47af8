#include "render/HalixBillboardRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/ByteReader.h"
#include "core/ClientLog.h"
#include "core/GemFileSystem.h"
#include "core/HalixException.h"
#include "core/HalixResource.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3DXMath.h"
#include "platform/d3d9/D3DXTexture.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"

namespace {

constexpr DWORD kBillboardFvf = D3DFVF_XYZ | D3DFVF_NORMAL | D3DFVF_DIFFUSE | D3DFVF_TEX1;
static_assert(sizeof(HalixBillboardVertex) == 36);

bool BillboardFail(std::string* error, const char* reason) {
    if (error) *error = reason;
    return false;
}

float BillboardFinite(float v) {
    return std::isfinite(v) && std::fabs(v) < 1.0e7f ? v : 0.0f;
}

uint32_t BillboardColour(const float colour[3]) {
    auto channel = [](float c) {
        return static_cast<uint32_t>(std::clamp(std::isfinite(c) ? c : 0.0f, 0.0f, 255.0f));
    };
    return 0xFF000000u | channel(colour[0]) << 16 | channel(colour[1]) << 8 | channel(colour[2]);
}

IDirect3DDevice9* BillboardDevice(Halix3DClass* owner) {
    HalixD3DDevice* device = owner ? owner->GetDevice() : nullptr;
    return device ? device->GetD3DDevice() : nullptr;
}

}  // namespace

bool ReadBillboardFile(const uint8_t* data, size_t size, HalixBillboardFile* out, std::string* error) {
    *out = HalixBillboardFile{};
    if (!data || size == 0) return BillboardFail(error, "empty file");
    ByteReader r(data, size);
    std::string tag;
    if (!r.LengthString(tag, 64) || tag != "ZERAVBILLBOARD")
        return BillboardFail(error, "not a billboard file");
    r.F32();
    out->width = r.I32();
    out->height = r.I32();
    out->offsetX = BillboardFinite(r.F32());
    out->offsetY = BillboardFinite(r.F32());
    out->value7 = r.U32();
    if (!r.Ok()) return BillboardFail(error, "cut short");
    if (out->width < 0 || out->height < 0 || out->width > HalixBillboardFile::kMaxSide ||
        out->height > HalixBillboardFile::kMaxSide)
        return BillboardFail(error, "size out of range");
    if (!r.LengthString(out->textureName, HalixBillboardFile::kMaxNameLength))
        return BillboardFail(error, "picture name out of range");
    if (!out->textureName.empty()) {
        const int32_t bytes = r.I32();
        if (!r.Ok() || bytes < 0 || static_cast<size_t>(bytes) > HalixBillboardFile::kMaxPictureBytes ||
            static_cast<size_t>(bytes) > r.Remaining())
            return BillboardFail(error, "picture size out of range");
        out->textureData.resize(static_cast<size_t>(bytes));
        if (!r.ReadBytes(out->textureData.data(), out->textureData.size()))
            return BillboardFail(error, "cut short");
    }
    out->uLeft = BillboardFinite(r.F32());
    out->vTop = BillboardFinite(r.F32());
    out->uRight = BillboardFinite(r.F32());
    out->vBottom = BillboardFinite(r.F32());
    if (!r.Ok()) return BillboardFail(error, "cut short");
    return true;
}

HalixBillboardTextureCache::~HalixBillboardTextureCache() {
    for (auto& [name, texture] : m_Textures)
        if (texture) texture->Release();
}

IDirect3DTexture9* HalixBillboardTextureCache::GetTexture(const std::string& name, const std::string& bytes) {
    auto it = m_Textures.find(name);
    if (it != m_Textures.end()) return it->second;
    IDirect3DTexture9* texture = nullptr;
    IDirect3DDevice9* d3d = BillboardDevice(m_Owner);
    if (d3d && !bytes.empty() &&
        FAILED(D3DXCreateTextureFromFileInMemoryEx(d3d, bytes.data(), static_cast<UINT>(bytes.size()), 0, 0,
                                                   0, 0, D3DFMT_UNKNOWN, D3DPOOL_MANAGED, D3DX_DEFAULT,
                                                   D3DX_DEFAULT, 0, nullptr, nullptr, &texture)))
        texture = nullptr;
    // Kept even when it failed, so a broken picture is not decoded (nor reported) again.
    if (!texture)
        HalixException(10, "texture creation failed!", "no function info", "Render/ActorBillboard", 42);
    m_Textures.emplace(name, texture);
    return texture;
}

HalixActorBillboard::HalixActorBillboard(const std::string& name, int id, HalixBillboardTextureCache* cache,
                                         const float colour[3])
    : m_Owner(cache ? cache->GetOwner() : nullptr), m_Id(id) {
    LoadFile(name, cache);
    BuildQuad(colour);
}

void HalixActorBillboard::LoadFile(const std::string& name, HalixBillboardTextureCache* cache) {
    if (!m_Owner || name.empty()) return;
    const std::string path = std::string(m_Owner->GetModulePath()) + "\\billboard\\" + name;
    // A missing or empty file is no fault: the billboard just has no picture.
    GemFileSystem& files = GemFileSystem::Get();
    GemFile* file = files.Open(path);
    if (!file) return;
    const long long size = files.GetSize(file);
    std::vector<uint8_t> bytes;
    if (size > 0 && size <= static_cast<long long>(HalixResource::kMaxFileSize)) {
        bytes.resize(static_cast<size_t>(size));
        if (!files.Read(file, bytes.data(), bytes.size())) bytes.clear();
    }
    files.Close(file);
    if (bytes.empty()) return;
    HalixBillboardFile content;
    std::string error;
    if (!ReadBillboardFile(bytes.data(), bytes.size(), &content, &error)) {
        ClientLog("billboard: %s: %s", name.c_str(), error.c_str());
        return;
    }
    m_Width = content.width;
    m_Height = content.height;
    m_OffsetX = content.offsetX;
    m_OffsetY = content.offsetY;
    m_Value7 = content.value7;
    m_ULeft = content.uLeft;
    m_VTop = content.vTop;
    m_URight = content.uRight;
    m_VBottom = content.vBottom;
    if (cache) m_Texture = cache->GetTexture(content.textureName, content.textureData);
}

void HalixActorBillboard::BuildCorners(float out[4][3]) const {
    const float half = static_cast<float>(m_Width / 2);
    const float h = static_cast<float>(m_Height);
    const float corners[4][2] = {{-half + m_OffsetX, m_OffsetY},
                                 {-half + m_OffsetX, h + m_OffsetY},
                                 {half + m_OffsetX, m_OffsetY},
                                 {half + m_OffsetX, h + m_OffsetY}};
    for (int i = 0; i < 4; ++i) {
        out[i][0] = corners[i][0];
        out[i][1] = corners[i][1];
        out[i][2] = 0.0f;
    }
}

void HalixActorBillboard::BuildQuad(const float colour[3]) {
    float corners[4][3];
    BuildCorners(corners);
    const float uv[4][2] = {
        {m_ULeft, m_VBottom}, {m_ULeft, m_VTop}, {m_URight, m_VBottom}, {m_URight, m_VTop}};
    const uint32_t c = BillboardColour(colour);
    for (int i = 0; i < 4; ++i)
        m_Vertices[i] = {corners[i][0], corners[i][1], corners[i][2], 1.0f, 0.0f, 0.0f, c,
                         uv[i][0],      uv[i][1]};
}

void HalixActorBillboard::SetColour(const float colour[3]) {
    const uint32_t c = BillboardColour(colour);
    for (HalixBillboardVertex& v : m_Vertices) v.colour = c;
}

HalixBillboardRenderer::HalixBillboardRenderer(Halix3DClass* owner)
    : m_Owner(owner), m_TextureCache(std::make_unique<HalixBillboardTextureCache>(owner)) {}

HalixBillboardRenderer::~HalixBillboardRenderer() = default;

HalixActorBillboard* HalixBillboardRenderer::GetOrCreate(const std::string& name, int id) {
    for (auto& billboard : m_List)
        if (billboard->GetId() == id) return billboard.get();
    m_List.push_back(std::make_unique<HalixActorBillboard>(name, id, m_TextureCache.get(), m_Colour));
    return m_List.back().get();
}

void HalixBillboardRenderer::AddInstance(HalixActorBillboard* billboard, float x, float y, float z) {
    if (!billboard || !std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z)) return;
    m_DrawList[billboard->GetTexture()].push_back({x, y, z, billboard});
}

int HalixBillboardRenderer::RenderPass() {
    ++m_Frames;
    bool changed = false;
    for (float& c : m_Colour)
        if (std::fabs(c - 200.0f) >= 0.0001f) {
            c = 200.0f;
            changed = true;
        }
    if (changed)
        for (auto& billboard : m_List) billboard->SetColour(m_Colour);
    if (m_DrawList.empty()) return 0;
    HalixCamera* camera = m_Owner ? m_Owner->GetCamera() : nullptr;
    IDirect3DDevice9* d3d = BillboardDevice(m_Owner);
    if (!camera || !d3d) {
        m_DrawList.clear();
        return 0;
    }
    const D3DXVECTOR3 eye(camera->GetEyePosition()->x, 0.0f, camera->GetEyePosition()->z);
    const D3DXVECTOR3 target(camera->GetTarget()->x, 0.0f, camera->GetTarget()->z);
    const D3DXVECTOR3 up(0.0f, 1.0f, 0.0f);
    D3DXMATRIX look, facing;
    D3DXMatrixLookAtLH(&look, &eye, &target, &up);
    D3DXMatrixInverse(&facing, nullptr, &look);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    d3d->SetTransform(D3DTS_WORLD, &identity);
    d3d->SetTransform(D3DTS_VIEW, &camera->GetView());
    d3d->SetTransform(D3DTS_PROJECTION, &camera->GetProjection());
    d3d->SetVertexShader(nullptr);
    d3d->SetPixelShader(nullptr);
    d3d->SetFVF(kBillboardFvf);
    DWORD lighting = 0, alphaTest = 0;
    d3d->GetRenderState(D3DRS_LIGHTING, &lighting);
    d3d->GetRenderState(D3DRS_ALPHATESTENABLE, &alphaTest);
    d3d->SetRenderState(D3DRS_LIGHTING, 0);
    d3d->SetRenderState(D3DRS_ALPHATESTENABLE, 1);
    int drawn = 0;
    for (auto& [texture, instances] : m_DrawList) {
        d3d->SetTexture(0, texture);
        for (const Instance& instance : instances) {
            facing._41 = instance.x;
            facing._42 = instance.y;
            facing._43 = instance.z;
            float corners[4][3];
            instance.billboard->BuildCorners(corners);
            HalixBillboardVertex* v = instance.billboard->GetVertices();
            for (int i = 0; i < 4; ++i) {
                D3DXVECTOR3 local(corners[i][0], corners[i][1], corners[i][2]), world;
                D3DXVec3TransformCoord(&world, &local, &facing);
                v[i].x = world.x;
                v[i].y = world.y;
                v[i].z = world.z;
            }
            if (SUCCEEDED(d3d->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, v, sizeof(HalixBillboardVertex))))
                ++drawn;
        }
    }
    d3d->SetTexture(0, nullptr);
    d3d->SetRenderState(D3DRS_LIGHTING, lighting);
    d3d->SetRenderState(D3DRS_ALPHATESTENABLE, alphaTest);
    m_DrawList.clear();
    return drawn;
}
