#include "render/HalixSpriteQueue.h"

#include "core/ClientLog.h"
#include "platform/d3d9/D3DXFont.h"
#include "platform/d3d9/D3DXSprite.h"
#include "platform/win32/CodePage.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixRenderResources.h"
#include "render/HalixTexture.h"

namespace {

constexpr int kFreeArrayRoom = 5244;

}  // namespace

HalixRecordPool::HalixRecordPool(int kind, int initial) : m_Kind(kind) {
    m_Free.reserve(kFreeArrayRoom);
    for (int i = 0; i < initial; ++i) m_Free.push_back(Make());
    m_Created = initial;
}

HalixRecordPool::~HalixRecordPool() {
    for (HalixQueueRecord* record : m_Free) delete record;
}

HalixQueueRecord* HalixRecordPool::Make() const {
    switch (m_Kind) {
        case HalixQueueRecord::kSprite:
            return new HalixSpriteRecord();
        case HalixQueueRecord::kText:
            return new HalixTextRecord();
        case HalixQueueRecord::kWorldSprite:
            return new HalixWorldSpriteRecord();
        default:
            return new HalixWorldTextRecord();
    }
}

HalixQueueRecord* HalixRecordPool::Acquire() {
    std::lock_guard lock(m_Lock);
    if (m_Free.empty()) {
        for (int i = 0; i < kGrowth; ++i) m_Free.push_back(Make());
        m_Created += kGrowth + 1;
        return Make();
    }
    HalixQueueRecord* record = m_Free.back();
    m_Free.pop_back();
    return record;
}

void HalixRecordPool::Release(HalixQueueRecord* record) {
    if (!record) return;
    std::lock_guard lock(m_Lock);
    m_Free.push_back(record);
}

int HalixRecordPool::GetFreeCount() {
    std::lock_guard lock(m_Lock);
    return static_cast<int>(m_Free.size());
}

int HalixRecordPool::GetCreatedCount() {
    std::lock_guard lock(m_Lock);
    return m_Created;
}

HalixSpriteQueue::HalixSpriteQueue(Halix3DClass* owner) : m_Owner(owner) {
    m_Wide.resize(kTextUnits);
}

// Records still queued go back to their pools, which free everything they hold.
HalixSpriteQueue::~HalixSpriteQueue() {
    for (auto& list : m_Layers)
        for (HalixQueueRecord* record : list) ReleaseRecord(record);
    ReleaseWorldSprites();
    ReleaseWorldTexts();
}

HalixRecordPool& HalixSpriteQueue::GetPool(int kind) {
    switch (kind) {
        case HalixQueueRecord::kSprite:
            return m_SpritePool;
        case HalixQueueRecord::kText:
            return m_TextPool;
        case HalixQueueRecord::kWorldSprite:
            return m_WorldSpritePool;
        default:
            return m_WorldTextPool;
    }
}

size_t HalixSpriteQueue::GetLayerCount(int layer) const {
    return layer >= 1 && layer <= 3 ? m_Layers[layer - 1].size() : 0;
}

const HalixQueueRecord* HalixSpriteQueue::GetLayerRecord(int layer, size_t index) const {
    if (layer < 1 || layer > 3 || index >= m_Layers[layer - 1].size()) return nullptr;
    return m_Layers[layer - 1][index];
}

void HalixSpriteQueue::ReleaseRecord(HalixQueueRecord* record) {
    GetPool(record->GetKind()).Release(record);
}

ID3DXSprite* HalixSpriteQueue::Sprite() const {
    HalixRenderResources* resources = m_Owner ? m_Owner->GetRenderResources() : nullptr;
    return resources ? resources->GetSprite() : nullptr;
}

void HalixSpriteQueue::AddSprite(const RECT& source, uint32_t colour, int x, int y, HalixTexture* texture,
                                 float rotation, float scale, int layer) {
    if (!texture || !texture->GetTexture()) return;
    auto* record = static_cast<HalixSpriteRecord*>(m_SpritePool.Acquire());
    record->m_Source = source;
    record->m_Colour = colour;
    record->m_Texture = texture;
    record->m_X = x;
    record->m_Y = y;
    record->m_Rotation = rotation;
    record->m_Scale = scale;
    AddToLayer(record, layer);
}

void HalixSpriteQueue::AddText(ID3DXFont* font, const char* text, uint32_t colour, const RECT& rect,
                               uint32_t format, uint32_t effects, int layer) {
    auto* record = static_cast<HalixTextRecord*>(m_TextPool.Acquire());
    record->m_Font = font;
    record->m_Text.assign(text ? text : "");
    record->m_Colour = colour;
    record->m_Rect = rect;
    record->m_Format = format;
    record->m_Effects = effects;
    AddToLayer(record, layer);
}

void HalixSpriteQueue::AddToLayer(HalixQueueRecord* record, int layer) {
    if (layer < 1 || layer > 3) {
        ClientLogOnce("sprite-queue-layer", "sprite queue: a draw on layer %d was dropped", layer);
        delete record;
        return;
    }
    m_Layers[layer - 1].push_back(record);
}

void HalixSpriteQueue::AddWorldSprite(const RECT& source, uint32_t colour, int x, int y,
                                      HalixTexture* texture, const D3DXVECTOR3& vectorA,
                                      const D3DXVECTOR3& anchor, float rotation, float scale) {
    if (!texture || !texture->GetTexture()) return;
    auto* record = static_cast<HalixWorldSpriteRecord*>(m_WorldSpritePool.Acquire());
    record->m_Source = source;
    record->m_Colour = colour;
    record->m_Texture = texture;
    record->m_X = x;
    record->m_Y = y;
    record->m_VectorA = vectorA;
    record->m_Anchor = anchor;
    record->m_Rotation = rotation;
    record->m_Scale = scale;
    m_WorldSprites.push_back(record);
}

void HalixSpriteQueue::AddWorldText(ID3DXFont* font, const char* text, uint32_t colour, const RECT& rect,
                                    int x, int y, uint32_t format, const D3DXVECTOR3& vectorA,
                                    const D3DXVECTOR3& anchor, float unused, float scale, uint32_t effects,
                                    HalixTexture* background) {
    auto* record = static_cast<HalixWorldTextRecord*>(m_WorldTextPool.Acquire());
    record->m_Font = font;
    record->m_Text.assign(text ? text : "");
    record->m_Colour = colour;
    record->m_Rect = rect;
    record->m_X = x;
    record->m_Y = y;
    record->m_Format = format;
    record->m_VectorA = vectorA;
    record->m_Anchor = anchor;
    record->m_Unused = unused;
    record->m_Scale = scale;
    record->m_Effects = effects;
    record->m_Background = background;
    m_WorldTexts.push_back(record);
}

void HalixSpriteQueue::ReleaseWorldSprites() {
    for (HalixQueueRecord* record : m_WorldSprites) ReleaseRecord(record);
    m_WorldSprites.clear();
}

void HalixSpriteQueue::ReleaseWorldTexts() {
    for (HalixQueueRecord* record : m_WorldTexts) ReleaseRecord(record);
    m_WorldTexts.clear();
}

// The world-anchored passes are not built yet: their records are taken and given back undrawn.
void HalixSpriteQueue::DrawWorldSprites() {
    ReleaseWorldSprites();
}

void HalixSpriteQueue::DrawWorldTexts() {
    ReleaseWorldTexts();
}

void HalixSpriteQueue::FlushLayer1() {
    DrawWorldSprites();
    DrawWorldTexts();
    FlushLayer(m_Layers[0]);
}

void HalixSpriteQueue::FlushLayer2() {
    FlushLayer(m_Layers[1]);
}

void HalixSpriteQueue::FlushLayer3() {
    FlushLayer(m_Layers[2]);
}

void HalixSpriteQueue::FlushLayer(std::vector<HalixQueueRecord*>& list) {
    ID3DXSprite* sprite = Sprite();
    m_BatchOpen = false;
    for (HalixQueueRecord* record : list) {
        if (sprite) {
            if (record->GetKind() == HalixQueueRecord::kSprite) {
                DrawSpriteRecord(sprite, *static_cast<HalixSpriteRecord*>(record));
            } else {
                if (m_BatchOpen) {
                    sprite->End();
                    m_BatchOpen = false;
                }
                DrawTextRecord(sprite, *static_cast<HalixTextRecord*>(record));
            }
        }
        ReleaseRecord(record);
    }
    list.clear();
    if (m_BatchOpen) {
        sprite->End();
        m_BatchOpen = false;
    }
}

void HalixSpriteQueue::DrawSpriteRecord(ID3DXSprite* sprite, const HalixSpriteRecord& record) {
    if (!m_BatchOpen) {
        sprite->Begin(D3DXSPRITE_ALPHABLEND);
        m_BatchOpen = true;
    }
    HalixCamera* camera = m_Owner->GetCamera();
    if (!camera) return;
    const float viewW = camera->GetViewportWidth(), viewH = camera->GetViewportHeight();
    const RECT& r = record.m_Source;
    const int w = r.right - r.left, h = r.bottom - r.top;
    if (record.m_X + w <= 0 || record.m_Y + h <= 0) return;
    if (static_cast<float>(record.m_X) >= viewW || static_cast<float>(record.m_Y) >= viewH) return;
    if (r.left >= r.right || r.bottom <= r.top) return;
    // The texture may have been unloaded since the record was queued.
    IDirect3DTexture9* d3dTexture = record.m_Texture->GetTexture();
    if (!d3dTexture) return;

    D3DXVECTOR2 translation(static_cast<float>(record.m_X), static_cast<float>(record.m_Y));
    D3DXVECTOR2 centre;
    const D3DXVECTOR2* rotationCentre = nullptr;
    if (record.m_Rotation != 0.0f) {
        centre = D3DXVECTOR2(static_cast<float>(static_cast<unsigned>(record.m_Texture->GetWidth())) * 0.5f,
                             static_cast<float>(static_cast<unsigned>(record.m_Texture->GetHeight())) * 0.5f);
        rotationCentre = &centre;
    }
    D3DXVECTOR2 scaling;
    const D3DXVECTOR2* scalingPtr = nullptr;
    const float s = record.m_Scale;
    if (s != 1.0f) {
        scaling = D3DXVECTOR2(s, s);
        scalingPtr = &scaling;
        translation.x -= (s - 1.0f) * static_cast<float>(w) * 0.5f;
        translation.y -= (s - 1.0f) * static_cast<float>(h) * 0.5f;
    }
    D3DXMATRIX matrix;
    D3DXMatrixTransformation2D(&matrix, nullptr, 0.0f, scalingPtr, rotationCentre, record.m_Rotation,
                               &translation);
    sprite->SetTransform(&matrix);
    sprite->Draw(d3dTexture, &r, nullptr, nullptr, record.m_Colour);
}

void HalixSpriteQueue::DrawTextRecord(ID3DXSprite* sprite, const HalixTextRecord& record) {
    ID3DXFont* font = record.m_Font;
    if (!font) return;
    IDirect3DDevice9* device = nullptr;
    if (FAILED(font->GetDevice(&device)) || !device) return;
    device->Release();

    const int units =
        win32::MultiByteToWideChar(m_TextCodePage, 0, record.m_Text.c_str(),
                                   static_cast<int>(record.m_Text.size()) + 1, m_Wide.data(), kTextUnits);
    if (units == 0) return;
    const wchar_t* text = m_Wide.data();
    const uint32_t effects = record.m_Effects;
    const DWORD format = record.m_Format;
    auto drawAt = [&](ID3DXSprite* with, RECT base, int dx, int dy, uint32_t colour) {
        base.left += dx;
        base.right += dx;
        base.top += dy;
        base.bottom += dy;
        font->DrawTextW(with, text, -1, &base, format, colour);
    };
    auto shadow = [&](ID3DXSprite* with, const RECT& base) {
        drawAt(with, base, 1, 1, 0x88000000u);
        drawAt(with, base, 2, 2, 0x88000000u);
    };
    auto outline = [&](ID3DXSprite* with, const RECT& base) {
        drawAt(with, base, -1, -1, 0xFF000000u);
        drawAt(with, base, 1, -1, 0xFF000000u);
        drawAt(with, base, 1, 1, 0xFF000000u);
        drawAt(with, base, -1, 1, 0xFF000000u);
    };

    if (effects & kTextHalfSize) {
        sprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE);
        if (HalixD3DDevice* halixDevice = m_Owner->GetDevice()) {
            if (IDirect3DDevice9* d3d = halixDevice->GetD3DDevice()) {
                d3d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
                d3d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
                d3d->SetSamplerState(0, D3DSAMP_MIPFILTER, D3DTEXF_LINEAR);
                d3d->SetSamplerState(0, D3DSAMP_MIPMAPLODBIAS, 1);
                d3d->SetSamplerState(0, D3DSAMP_MAXMIPLEVEL, 1);
            }
        }
        RECT r = record.m_Rect;
        r.right = 2 * r.right - r.left;
        r.bottom = 2 * r.bottom - r.top;
        D3DXVECTOR2 scaling(0.5f, 0.5f);
        D3DXVECTOR2 translation(static_cast<float>(r.left), static_cast<float>(r.top));
        D3DXMATRIX matrix;
        D3DXMatrixTransformation2D(&matrix, nullptr, 0.0f, &scaling, nullptr, 0.0f, &translation);
        sprite->SetTransform(&matrix);
        const RECT local{0, 0, r.right - r.left, r.bottom - r.top};
        if (effects & kTextShadow) shadow(sprite, local);
        if (effects & kTextOutline) outline(sprite, local);
        drawAt(sprite, local, 0, 0, record.m_Colour);
        sprite->End();
        return;
    }
    if (effects & kTextShadow)
        shadow(nullptr, record.m_Rect);
    else if (effects & kTextOutline)
        outline(nullptr, record.m_Rect);
    drawAt(nullptr, record.m_Rect, 0, 0, record.m_Colour);
}
