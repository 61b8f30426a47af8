/*
 * Collects sprite and text draws during a frame and plays them back later through one shared
 * ID3DXSprite. The Add methods fill records taken from a pool per kind and append them to one of
 * three screen layers or to the two world lists. The Flush methods draw a layer in queue order,
 * and FlushLayer1 draws the world sprites and world texts before it. Every record drawn or skipped
 * in a flush goes back to its pool, so nothing carries over to the next frame. The pools take a
 * lock, while the lists, the wide-character buffer and the open-batch flag are shared without one.
 */
#include "render/HalixSpriteQueue.h"

#include <cstdio>

#include "core/CBugReport.h"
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

// Room reserved up front so that releases seldom reallocate; it is no limit, as the free list can
// grow past it.
constexpr int kFreeArrayRoom = 5244;

}  // namespace

HalixRecordPool::HalixRecordPool(int kind, int initial) : m_Kind(kind) {
    m_Free.reserve(kFreeArrayRoom);
    for (int i = 0; i < initial; ++i) m_Free.push_back(Make());
    m_Created = initial;
}

// Deletes the records on the free list and no others, so an acquired record has to be released
// before its pool is destroyed.
HalixRecordPool::~HalixRecordPool() {
    for (HalixQueueRecord* record : m_Free) delete record;
}

// The kind decides the concrete type, and the Add methods cast by it without a check. A kind that
// matches none of the cases gives a world text record.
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

// Hands out the most recently released record. It still holds the values of its last use, because
// Release resets nothing, so the caller has to write every field that drawing reads.
HalixQueueRecord* HalixRecordPool::Acquire() {
    std::lock_guard lock(m_Lock);
    if (m_Free.empty()) {
        for (int i = 0; i < kGrowth; ++i) m_Free.push_back(Make());
        // kGrowth records went on the free list and one more is made for the caller, hence the
        // extra 1.
        m_Created += kGrowth + 1;
        return Make();
    }
    HalixQueueRecord* record = m_Free.back();
    m_Free.pop_back();
    return record;
}

// The pool owns the record again from here on. Releasing the same record twice would put it on the
// free list twice and later hand it to two users.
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
    // Sized once: the text conversions write straight into this buffer and pass kTextUnits as its
    // capacity, so it must not shrink.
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

// Layers count from 1 while the array counts from 0. The record belongs to the queue, and the
// pointer is good only until that layer is flushed.
const HalixQueueRecord* HalixSpriteQueue::GetLayerRecord(int layer, size_t index) const {
    if (layer < 1 || layer > 3 || index >= m_Layers[layer - 1].size()) return nullptr;
    return m_Layers[layer - 1][index];
}

// Going by the record's own kind returns it to the pool that made it; in another pool it would
// later be cast to the wrong type.
void HalixSpriteQueue::ReleaseRecord(HalixQueueRecord* record) {
    GetPool(record->GetKind()).Release(record);
}

// Null without an owner or render resources. A non-null result therefore also means that m_Owner
// is set, which the record drawing methods rely on.
ID3DXSprite* HalixSpriteQueue::Sprite() const {
    HalixRenderResources* resources = m_Owner ? m_Owner->GetRenderResources() : nullptr;
    return resources ? resources->GetSprite() : nullptr;
}

void HalixSpriteQueue::AddSprite(const RECT& source, uint32_t colour, int x, int y, HalixTexture* texture,
                                 float rotation, float scale, int layer) {
    // Checked before a record is acquired, so a rejected sprite takes nothing from the pool.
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
    // The text is copied, so the caller's buffer may change after the call; null becomes an empty
    // string. The font is kept as a bare pointer and is used again at the flush.
    record->m_Text.assign(text ? text : "");
    record->m_Colour = colour;
    record->m_Rect = rect;
    record->m_Format = format;
    record->m_Effects = effects;
    AddToLayer(record, layer);
}

// Takes over the record: it is either queued or deleted here, so the caller must not touch it
// afterwards.
void HalixSpriteQueue::AddToLayer(HalixQueueRecord* record, int layer) {
    if (layer < 1 || layer > 3) {
        ClientLogOnce("sprite-queue-layer", "sprite queue: a draw on layer %d was dropped", layer);
        delete record;
        return;
    }
    m_Layers[layer - 1].push_back(record);
}

// x and y say where the label appears in the viewport, while the anchor supplies only its distance
// from the eye, which becomes its depth.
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

// The camera and matrices one world pass places its records with.
struct HalixSpriteQueue::WorldPass {
    float width = 0.0f, height = 0.0f, farPlane = 0.0f;
    float projection11 = 1.0f, projection22 = 1.0f;
    D3DXVECTOR3 eye{0.0f, 0.0f, 0.0f};
    D3DXMATRIX view, viewInverse, viewProjection, viewProjectionInverse;
};

// Prepares the camera matrices and begins the sprite batch for one world list. On true the batch
// is open and the caller has to call End; on false no batch was begun and the caller just drops
// its records.
bool HalixSpriteQueue::BeginWorldPass(bool textPass, WorldPass& pass) {
    const char* what = textPass ? "Text" : "Sprite";
    ID3DXSprite* sprite = Sprite();
    if (!sprite) {
        SendBugReport(5101, "sprite begin", std::string("Render World Space ") + what + " GetSprite Fail");
        return false;
    }
    HalixCamera* camera = m_Owner ? m_Owner->GetCamera() : nullptr;
    // The viewport size is a divisor in PlaceWorldRecord and the extent of the orthographic
    // projection, so an empty viewport cannot be used.
    if (!camera || camera->GetViewportWidth() <= 0.0f || camera->GetViewportHeight() <= 0.0f) {
        ClientLogOnce("sprite-queue-world-camera",
                      "sprite queue: world labels need a camera with a viewport");
        return false;
    }
    pass.width = camera->GetViewportWidth();
    pass.height = camera->GetViewportHeight();
    pass.farPlane = camera->GetFarPlane();
    pass.eye = *camera->GetEyePosition();
    const D3DXMATRIX& cameraProjection = camera->GetProjection();
    pass.projection11 = cameraProjection._11;
    pass.projection22 = cameraProjection._22;
    const D3DXVECTOR3 origin(0.0f, 0.0f, 0.0f), up(0.0f, 1.0f, 0.0f);
    // The sprite pass places in the camera's rotation without its translation; the text pass in view space.
    const D3DXVECTOR3 at = textPass ? D3DXVECTOR3(0.0f, 0.0f, 1.0f) : *camera->GetTarget() - pass.eye;
    D3DXMatrixLookAtLH(&pass.view, &origin, &at, &up);
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    // A sprite batch that is billboarded or sorted by depth needs its world and view matrices set
    // before Begin.
    sprite->SetWorldViewLH(&identity, &pass.view);
    D3DXMATRIX projection;
    // The projection is as wide and high as the viewport, so one unit covers one pixel and labels
    // keep their size at any distance.
    D3DXMatrixOrthoLH(&projection, pass.width, pass.height, camera->GetNearPlane(), pass.farPlane);
    HalixD3DDevice* device = m_Owner->GetDevice();
    IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : nullptr;
    if (d3d) d3d->SetTransform(D3DTS_PROJECTION, &projection);
    D3DXMatrixMultiply(&pass.viewProjection, &pass.view, &projection);
    if (!D3DXMatrixInverse(&pass.viewInverse, nullptr, &pass.view) ||
        !D3DXMatrixInverse(&pass.viewProjectionInverse, nullptr, &pass.viewProjection)) {
        ClientLogOnce("sprite-queue-world-matrix",
                      "sprite queue: the camera gives no invertible label matrix");
        return false;
    }
    const HRESULT begun =
        sprite->Begin(D3DXSPRITE_BILLBOARD | D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_DEPTH_BACKTOFRONT);
    if (FAILED(begun)) {
        char body[96];
        std::snprintf(body, sizeof body, "Render World Space %s Begin Ret:%d", what, static_cast<int>(begun));
        SendBugReport(5101, "sprite begin", body);
        return false;
    }
    // Depth and filter states come after Begin, because Begin applies states of its own that would
    // replace them.
    if (device) device->EnableZBuffer(true);
    if (d3d) {
        d3d->SetRenderState(D3DRS_ZWRITEENABLE, 1);
        SetLabelFilters(D3DTEXF_NONE);
    }
    return true;
}

void HalixSpriteQueue::SetLabelFilters(DWORD filter) {
    HalixD3DDevice* device = m_Owner ? m_Owner->GetDevice() : nullptr;
    IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : nullptr;
    if (!d3d) return;
    d3d->SetSamplerState(0, D3DSAMP_MAGFILTER, filter);
    d3d->SetSamplerState(0, D3DSAMP_MINFILTER, filter);
    d3d->SetSamplerState(0, D3DSAMP_MIPFILTER, filter);
}

// Finds the transform that puts a label at viewport point (x, y) with the depth of its anchor. It
// follows the pick ray through that point for as far as the anchor is from the eye, then converts
// the point into the space of the orthographic pass. Returns false when there is no usable depth,
// and the transform is then left unset.
bool HalixSpriteQueue::PlaceWorldRecord(const WorldPass& pass, int x, int y, const D3DXVECTOR3& anchor,
                                        float scale, D3DXMATRIX& transform) {
    const D3DXVECTOR3 fromEye = anchor - pass.eye;
    const float distance = D3DXVec3Length(&fromEye);
    // The pick ray through (x, y), as a view-space direction.
    const float vx = (2.0f * static_cast<float>(x) / pass.width - 1.0f) / pass.projection11;
    // Viewport y grows downwards and view y upwards, hence the minus. With a height of 600, y =
    // 300 gives 0 and y = 150 gives 0.5 / projection22.
    const float vy = -(2.0f * static_cast<float>(y) / pass.height - 1.0f) / pass.projection22;
    const D3DXMATRIX& vi = pass.viewInverse;
    D3DXVECTOR3 direction(vx * vi._11 + vy * vi._21 + vi._31, vx * vi._12 + vy * vi._22 + vi._32,
                          vx * vi._13 + vy * vi._23 + vi._33);
    D3DXVec3Normalize(&direction, &direction);
    // The point is relative to the eye, which fits the pass's view matrix since that has no
    // translation.
    const D3DXVECTOR3 onRay = direction * distance;
    D3DXVECTOR4 inView, projected;
    D3DXVec3Transform(&inView, &onRay, &pass.view);
    D3DXVec3Transform(&projected, &onRay, &pass.viewProjection);
    // An anchor at the eye has no depth to give: the label is left out rather than divided by zero.
    if (!(inView.z > 1e-6f)) return false;
    // Dividing by the view depth puts the perspective back that an orthographic projection lacks.
    // For z the result equals the depth of a perspective projection with the same near and far
    // planes, so labels test correctly against such a scene: near 1, far 101 and depth 2 give 0.01
    // * 101 / 2 = 0.505.
    const D3DXVECTOR3 scaled(projected.x * pass.width / inView.z, projected.y * pass.width / inView.z,
                             projected.z * pass.farPlane / inView.z);
    D3DXVECTOR4 placed;
    D3DXVec3Transform(&placed, &scaled, &pass.viewProjectionInverse);
    // Sprite space has y pointing down and the world has it pointing up, so y is mirrored to keep
    // labels upright.
    D3DXMatrixScaling(&transform, scale, -scale, scale);
    transform._41 = placed.x;
    transform._42 = placed.y;
    transform._43 = placed.z;
    return true;
}

void HalixSpriteQueue::DrawWorldSprites() {
    WorldPass pass;
    if (m_WorldSprites.empty() || !BeginWorldPass(false, pass)) {
        // The records are dropped even when the pass cannot start; otherwise they would pile up
        // from frame to frame.
        ReleaseWorldSprites();
        return;
    }
    ID3DXSprite* sprite = Sprite();
    for (HalixQueueRecord* queued : m_WorldSprites) {
        const auto& record = *static_cast<const HalixWorldSpriteRecord*>(queued);
        const RECT& r = record.m_Source;
        if (r.left >= r.right || r.top >= r.bottom) continue;
        // The texture may have been unloaded since the record was queued.
        IDirect3DTexture9* texture = record.m_Texture ? record.m_Texture->GetTexture() : nullptr;
        D3DXMATRIX transform;
        if (!texture || !PlaceWorldRecord(pass, record.m_X, record.m_Y, record.m_Anchor, 1.0f, transform))
            continue;
        sprite->SetTransform(&transform);
        sprite->Draw(texture, &r, nullptr, nullptr, record.m_Colour);
    }
    sprite->End();
    SetLabelFilters(D3DTEXF_LINEAR);
    ReleaseWorldSprites();
}

void HalixSpriteQueue::DrawWorldTexts() {
    WorldPass pass;
    if (m_WorldTexts.empty() || !BeginWorldPass(true, pass)) {
        ReleaseWorldTexts();
        return;
    }
    ID3DXSprite* sprite = Sprite();
    // Mirrors the filter in force, which BeginWorldPass left at none, so the sampler states are
    // set only when a text needs the other one.
    bool linear = false;
    for (HalixQueueRecord* queued : m_WorldTexts) {
        const auto& record = *static_cast<const HalixWorldTextRecord*>(queued);
        ID3DXFont* font = record.m_Font;
        if (!font) continue;
        IDirect3DDevice9* fontDevice = nullptr;
        // GetDevice serves only as a test that the font still has a device. It adds a reference,
        // which the next statement gives back.
        if (FAILED(font->GetDevice(&fontDevice)) || !fontDevice) continue;
        fontDevice->Release();
        // The length includes the terminating zero, which DrawTextW needs because it is passed -1
        // as the count. A result of 0, as for a text too long for the buffer, skips the label.
        if (win32::MultiByteToWideChar(m_TextCodePage, 0, record.m_Text.c_str(),
                                       static_cast<int>(record.m_Text.size()) + 1, m_Wide.data(),
                                       kTextUnits) == 0)
            continue;
        RECT rect = record.m_Rect;
        float scale = record.m_Scale;
        if (record.m_Effects & kTextHalfSize) {
            // Laid out at twice the size and drawn at half: smoother small text.
            rect.right = 2 * rect.right - rect.left;
            rect.bottom = 2 * rect.bottom - rect.top;
            scale *= 0.5f;
            if (!linear) SetLabelFilters(D3DTEXF_LINEAR);
            linear = true;
        } else if (linear) {
            SetLabelFilters(D3DTEXF_NONE);
            linear = false;
        }
        if (rect.left >= rect.right || rect.top >= rect.bottom) continue;
        D3DXMATRIX transform;
        if (!PlaceWorldRecord(pass, record.m_X, record.m_Y, record.m_Anchor, scale, transform)) continue;
        sprite->SetTransform(&transform);
        // Only the size of the rectangle matters from here on. The label is drawn from its own
        // origin, and the transform supplies the position.
        const LONG width = rect.right - rect.left, height = rect.bottom - rect.top;
        if (record.m_Background)
            if (IDirect3DTexture9* background = record.m_Background->GetTexture()) {
                const RECT source{0, 0, width, height};
                sprite->Draw(background, &source, nullptr, nullptr, 0xFFFFFFFF);
            }
        const wchar_t* text = m_Wide.data();
        auto drawAt = [&](LONG left, LONG top, uint32_t colour) {
            RECT at{left, top, left + width, top + height};
            font->DrawTextW(sprite, text, -1, &at, record.m_Format, colour);
        };
        if (record.m_Effects & kTextOutline) {
            // Four translucent copies, one pixel off along each diagonal, go in before the text so
            // that it lies over them.
            drawAt(-1, -1, 0x88000000u);
            drawAt(1, -1, 0x88000000u);
            drawAt(-1, 1, 0x88000000u);
            drawAt(1, 1, 0x88000000u);
        }
        drawAt(0, 0, record.m_Colour);
    }
    sprite->End();
    ReleaseWorldTexts();
}

// World labels come first, so the screen layers are painted over them. The two world lists are
// drawn and emptied nowhere else but here and in the destructor.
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

// Draws the list in queue order and empties it. Neighbouring sprites share a batch and a text ends
// it: sprite, sprite, text, sprite makes two sprite batches. Without a sprite object the records
// are released undrawn.
void HalixSpriteQueue::FlushLayer(std::vector<HalixQueueRecord*>& list) {
    ID3DXSprite* sprite = Sprite();
    m_BatchOpen = false;
    for (HalixQueueRecord* record : list) {
        if (sprite) {
            if (record->GetKind() == HalixQueueRecord::kSprite) {
                DrawSpriteRecord(sprite, *static_cast<HalixSpriteRecord*>(record));
            } else {
                // The text may begin a batch of its own on the same sprite object, and a batch
                // cannot be begun inside another.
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
    // The batch opens with the first sprite of a run and stays open for the next ones; FlushLayer
    // closes it, also when this record turns out to draw nothing.
    if (!m_BatchOpen) {
        sprite->Begin(D3DXSPRITE_ALPHABLEND);
        m_BatchOpen = true;
    }
    HalixCamera* camera = m_Owner->GetCamera();
    if (!camera) return;
    const float viewW = camera->GetViewportWidth(), viewH = camera->GetViewportHeight();
    const RECT& r = record.m_Source;
    const int w = r.right - r.left, h = r.bottom - r.top;
    // Drops sprites wholly outside the viewport. A 32 wide sprite at x = -32 is skipped, while at
    // x = -31 its last column still shows.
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
        // The pivot is half the size of the whole texture, not of the source rectangle.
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
        // Scaling works from the top left corner, so the sprite is shifted back by half its growth
        // to stay centred. At scale 2, a 32 wide sprite at x = 100 moves to 84 and covers 84 to
        // 148, still centred on 116.
        translation.x -= (s - 1.0f) * static_cast<float>(w) * 0.5f;
        translation.y -= (s - 1.0f) * static_cast<float>(h) * 0.5f;
    }
    D3DXMATRIX matrix;
    D3DXMatrixTransformation2D(&matrix, nullptr, 0.0f, scalingPtr, rotationCentre, record.m_Rotation,
                               &translation);
    sprite->SetTransform(&matrix);
    sprite->Draw(d3dTexture, &r, nullptr, nullptr, record.m_Colour);
}

// Draws one text in one of three ways: at double size scaled down, directly through the font, or
// with its shadow or outline copies in one sorted batch. Nothing is drawn when the font is null,
// has no device or the conversion fails. The wide text lives in the shared buffer, so it has to be
// drawn before the next conversion.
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
    // The rectangle is passed by value, so each copy is offset from the original and the offsets
    // do not add up.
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
        // The translation is applied after the scaling, so it is in full screen pixels and the
        // text starts at the original left and top.
        D3DXVECTOR2 translation(static_cast<float>(r.left), static_cast<float>(r.top));
        D3DXMATRIX matrix;
        D3DXMatrixTransformation2D(&matrix, nullptr, 0.0f, &scaling, nullptr, 0.0f, &translation);
        sprite->SetTransform(&matrix);
        // The position already sits in the matrix, so the rectangle starts at 0; keeping left and
        // top here would move the text twice.
        const RECT local{0, 0, r.right - r.left, r.bottom - r.top};
        if (effects & kTextShadow) shadow(sprite, local);
        if (effects & kTextOutline) outline(sprite, local);
        drawAt(sprite, local, 0, 0, record.m_Colour);
        sprite->End();
        return;
    }
    // Plain text needs no batch of its own, and a sprite that is already drawing cannot be begun
    // again. With a null sprite the font draws on its own. If both effects are set, the shadow
    // wins, here and in the batched path, whereas half-size text gets both.
    if (!(effects & (kTextShadow | kTextOutline)) || sprite->IsDrawing()) {
        if (effects & kTextShadow)
            shadow(nullptr, record.m_Rect);
        else if (effects & kTextOutline)
            outline(nullptr, record.m_Rect);
        drawAt(nullptr, record.m_Rect, 0, 0, record.m_Colour);
        return;
    }
    // The shadow or outline copies and the text share one batch, each copy sorted as its own batch
    // would be: the same picture in one draw per glyph page instead of one per copy.
    D3DXMATRIX saved, identity;
    // The sprite may still carry the matrix of the last sprite drawn. The rectangles are in screen
    // coordinates and need the identity, and the old matrix goes back after End.
    sprite->GetTransform(&saved);
    D3DXMatrixIdentity(&identity);
    sprite->SetTransform(&identity);
    sprite->Begin(D3DXSPRITE_ALPHABLEND | D3DXSPRITE_SORT_TEXTURE);
    auto copy = [&](int dx, int dy, uint32_t colour) {
        drawAt(sprite, record.m_Rect, dx, dy, colour);
        sprite->CloseSortGroup();
    };
    if (effects & kTextShadow) {
        copy(1, 1, 0x88000000u);
        copy(2, 2, 0x88000000u);
    } else {
        copy(-1, -1, 0xFF000000u);
        copy(1, -1, 0xFF000000u);
        copy(1, 1, 0xFF000000u);
        copy(-1, 1, 0xFF000000u);
    }
    // The text comes after the last closed group, so it ends up above its copies.
    drawAt(sprite, record.m_Rect, 0, 0, record.m_Colour);
    sprite->End();
    sprite->SetTransform(&saved);
}
