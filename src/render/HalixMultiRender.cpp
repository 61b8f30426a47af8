/*
 * Draws 2D images and simple debug shapes through Direct3D 9. The queued calls funnel into Queue
 * or DrawWorldSprite, which hand a record to the owner's sprite queue; the immediate calls end in
 * DrawNow, which clips to the viewport and draws with the shared ID3DXSprite. Init must run once
 * the owner has a device, because texture creation, stage binding, render modes and debug shapes
 * depend on the stored device pointer. Debug shapes set up state in BeginDebugDraw, submit
 * vertices, then select render mode 0, so they change device state that later drawing sees.
 */
#include "render/HalixMultiRender.h"

#include <cmath>
#include <cstdio>

#include "core/HalixException.h"
#include "core/HalixResourceManager.h"
#include "platform/d3d9/D3DXSprite.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixPixelFormat.h"
#include "render/HalixPixelTexture.h"
#include "render/HalixRenderResources.h"
#include "render/HalixSpriteQueue.h"
#include "render/HalixTexture.h"

HalixMultiRender::HalixMultiRender(Halix3DClass* owner) : m_Owner(owner) {}

// Any other texture format leaves the two format fields unchanged, yet the device pointer is still
// stored. Without a device nothing changes, so Init can be called again later.
void HalixMultiRender::Init() {
    HalixD3DDevice* device = m_Owner ? m_Owner->GetDevice() : nullptr;
    if (!device) return;
    if (device->GetTextureFormat() == D3DFMT_A8R8G8B8) {
        m_BytesPerPixel = 4;
        m_PixelFormat = PIXFMT_32BIT_ARGB;
    }
    m_Device = device->GetD3DDevice();
}

IDirect3DTexture9* HalixMultiRender::GetStageTexture(int stage) const {
    return stage >= 0 && stage < 3 ? m_StageTexture[stage] : nullptr;
}

IDirect3DTexture9* HalixMultiRender::GetDeviceStageTexture(int stage) const {
    return stage >= 0 && stage < 3 ? m_DeviceStageTexture[stage] : nullptr;
}

// Packs 0xAARRGGBB: (255, 255, 128, 0) gives 0xFFFF8000. A red of 256 becomes 0x01000000 and lands
// in the alpha byte, and a blue of -1 turns the whole word into 0xFFFFFFFF.
uint32_t HalixMultiRender::MakeColour(int alpha, int red, int green, int blue) {
    return static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 |
           static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue);
}

// Common end of the layered queued calls. A missing texture, owner or queue drops the sprite
// silently, and the callers return true either way.
void HalixMultiRender::Queue(HalixTexture* texture, const RECT* rect, int x, int y, uint32_t colour,
                             int layer, float rotation, float scale) {
    if (!texture || !texture->GetTexture() || !m_Owner) return;
    HalixSpriteQueue* queue = m_Owner->GetSpriteQueue();
    if (!queue) return;
    RECT source{0, 0, texture->GetWidth(), texture->GetHeight()};
    if (rect) source = *rect;
    queue->AddSprite(source, colour, x, y, texture, rotation, scale, layer);
}

bool HalixMultiRender::DrawTexture(HalixTexture* texture, int x, int y, int layer) {
    Queue(texture, nullptr, x, y, 0xFFFFFFFFu, layer, 0.0f, 1.0f);
    return true;
}

bool HalixMultiRender::DrawTextureRect(HalixTexture* texture, const RECT* rect, int x, int y, int layer) {
    Queue(texture, rect, x, y, 0xFFFFFFFFu, layer, 0.0f, 1.0f);
    return true;
}

bool HalixMultiRender::DrawTextureColor(HalixTexture* texture, int x, int y, int alpha, int red, int green,
                                        int blue, int layer) {
    Queue(texture, nullptr, x, y, MakeColour(alpha, red, green, blue), layer, 0.0f, 1.0f);
    return true;
}

bool HalixMultiRender::DrawTextureEx(HalixTexture* texture, int x, int y, int layer, float rotation,
                                     float scale) {
    Queue(texture, nullptr, x, y, 0xFFFFFFFFu, layer, rotation, scale);
    return true;
}

bool HalixMultiRender::DrawTextureRectEx(HalixTexture* texture, const RECT* rect, int x, int y, int layer,
                                         float rotation, float scale) {
    Queue(texture, rect, x, y, 0xFFFFFFFFu, layer, rotation, scale);
    return true;
}

bool HalixMultiRender::DrawTextureColorEx(HalixTexture* texture, int x, int y, int alpha, int red, int green,
                                          int blue, int layer, float rotation, float scale) {
    Queue(texture, nullptr, x, y, MakeColour(alpha, red, green, blue), layer, rotation, scale);
    return true;
}

bool HalixMultiRender::DrawTextureRectColorEx(HalixTexture* texture, const RECT* rect, int x, int y,
                                              int alpha, int red, int green, int blue, int layer,
                                              float rotation, float scale) {
    Queue(texture, rect, x, y, MakeColour(alpha, red, green, blue), layer, rotation, scale);
    return true;
}

// Passes on two vectors in place of a layer, and returns true even when there is no queue or
// texture.
bool HalixMultiRender::DrawWorldSprite(HalixTexture* texture, const RECT* rect, uint32_t colour, int x, int y,
                                       const D3DXVECTOR3& vectorA, const D3DXVECTOR3& vectorB, float rotation,
                                       float scale) {
    HalixSpriteQueue* queue = m_Owner ? m_Owner->GetSpriteQueue() : nullptr;
    if (!queue || !texture) return true;
    RECT source{0, 0, texture->GetWidth(), texture->GetHeight()};
    if (rect) source = *rect;
    queue->AddWorldSprite(source, colour, x, y, texture, vectorA, vectorB, rotation, scale);
    return true;
}

// Sizes are checked before the casts, since a negative int would become a huge UINT. The managed
// pool lets the runtime restore the contents after a device reset. The caller receives the
// reference and must release it.
bool HalixMultiRender::CreateTexture(IDirect3DTexture9** texture, int width, int height, D3DFORMAT format,
                                     int levels) {
    if (!m_Device || !texture || width <= 0 || height <= 0 || levels < 0) return false;
    return m_Device->CreateTexture(static_cast<UINT>(width), static_cast<UINT>(height),
                                   static_cast<UINT>(levels), 0, format, D3DPOOL_MANAGED, texture,
                                   nullptr) == D3D_OK;
}

// Clips in source pixels, then builds one matrix for scale, rotation and position. Every path
// returns true, so an off-screen image, a missing camera or sprite, or a failed Begin looks like a
// drawn one to the caller.
bool HalixMultiRender::DrawNow(IDirect3DTexture9* texture, int width, int height, const RECT* rect, int x,
                               int y, uint32_t colour, float rotation, float scale) {
    RECT r{0, 0, width, height};
    if (rect) r = *rect;
    const int w = r.right - r.left, h = r.bottom - r.top;
    HalixCamera* camera = m_Owner ? m_Owner->GetCamera() : nullptr;
    HalixRenderResources* resources = m_Owner ? m_Owner->GetRenderResources() : nullptr;
    ID3DXSprite* sprite = resources ? resources->GetSprite() : nullptr;
    if (!camera || !sprite) return true;
    const float viewW = camera->GetViewportWidth(), viewH = camera->GetViewportHeight();
    if (x + w <= 0 || y + h <= 0 || static_cast<float>(x) >= viewW || static_cast<float>(y) >= viewH)
        return true;
    // Right and bottom are cut before left and top because they need the original x and y. With a
    // view 800 wide, x = -20 and w = 900, right drops by 80 here and left rises by 20 below,
    // leaving 800 visible pixels; with x already set to 0, right would drop by 100 and 20 pixels
    // would be lost.
    if (static_cast<float>(x + w) > viewW) r.right += static_cast<int>(std::trunc(viewW)) - w - x;
    if (static_cast<float>(y + h) > viewH) r.bottom += static_cast<int>(std::trunc(viewH)) - h - y;
    if (x < 0) {
        r.left -= x;
        x = 0;
    }
    if (y < 0) {
        r.top -= y;
        y = 0;
    }
    if (r.left >= r.right || r.top >= r.bottom) return true;

    // Half of the growth caused by scaling. For an unclipped image at scale 2 with w = 100 it is
    // 50, so subtracting it below spreads the image from x - 50 to x + 150, still centred on x +
    // 50.
    D3DXVECTOR2 centre((scale - 1.0f) * static_cast<float>(w) * 0.5f,
                       (scale - 1.0f) * static_cast<float>(h) * 0.5f);
    D3DXVECTOR2 translation(static_cast<float>(x), static_cast<float>(y));
    D3DXVECTOR2 scaling(scale, scale);
    if (scale != 1.0f) {
        translation.x -= centre.x;
        translation.y -= centre.y;
    }
    D3DXMATRIX matrix;
    D3DXMatrixTransformation2D(&matrix, nullptr, 0.0f, scale != 1.0f ? &scaling : nullptr,
                               rotation != 0.0f ? &centre : nullptr, rotation, &translation);
    if (FAILED(sprite->Begin(D3DXSPRITE_ALPHABLEND))) return true;
    sprite->SetTransform(&matrix);
    // Draw gets no centre or position, since the matrix already holds the placement; passing x and
    // y here too would move the image twice.
    sprite->Draw(texture, &r, nullptr, nullptr, colour);
    sprite->End();
    return true;
}

bool HalixMultiRender::DrawTextureNow(HalixTexture* texture, int x, int y) {
    return DrawTextureRectNow(texture, nullptr, x, y, 0.0f, 1.0f);
}

// The rectangle is in texture pixels and also sets the drawn size: 64 by 32 covers 64 by 32
// viewport pixels at scale 1.
bool HalixMultiRender::DrawTextureRectNow(HalixTexture* texture, const RECT* rect, int x, int y,
                                          float rotation, float scale) {
    if (!texture || !texture->GetTexture()) return false;
    return DrawNow(texture->GetTexture(), texture->GetWidth(), texture->GetHeight(), rect, x, y, 0xFFFFFFFFu,
                   rotation, scale);
}

// Turns depth off around the draw so the image is drawn over the scene and leaves no depth behind.
// Afterwards both settings are switched on, not put back to earlier values, so a caller that had
// depth off must set it again.
bool HalixMultiRender::DrawPixelTextureNow(HalixPixelTexture* texture, const RECT* rect, int x, int y,
                                           int alpha, int red, int green, int blue, float rotation,
                                           float scale) {
    if (!texture || !texture->GetTexture()) return false;
    HalixD3DDevice* device = m_Owner ? m_Owner->GetDevice() : nullptr;
    if (device) device->EnableZBuffer(false);
    if (m_Device) m_Device->SetRenderState(D3DRS_ZWRITEENABLE, 0);
    DrawNow(texture->GetTexture(), texture->GetWidth(), texture->GetHeight(), rect, x, y,
            MakeColour(alpha, red, green, blue), rotation, scale);
    if (device) device->EnableZBuffer(true);
    if (m_Device) m_Device->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    return true;
}

bool HalixMultiRender::DrawPixelTexture(HalixPixelTexture* texture, int x, int y) {
    return DrawPixelTextureNow(texture, nullptr, x, y, 255, 255, 255, 255, 0.0f, 1.0f);
}

namespace {

// The 36-byte vertex of the debug draws (FVF 0x152).
struct MultiRenderDebugVertex {
    // Field order is fixed by the vertex format: position, normal, diffuse, one texture coordinate
    // pair, 12 + 12 + 4 + 8 bytes. Moving a field would make the device misread the vertices.
    float x, y, z;
    float nx, ny, nz;
    uint32_t colour;
    float u, v;
};

}  // namespace

// Does not check stage, so callers must pass 0 to 2. The arrays store bare pointers without adding
// a reference.
void HalixMultiRender::SetStageDeviceTexture(int stage, IDirect3DTexture9* texture) {
    m_StageTexture[stage] = texture;
    if (m_Device) m_Device->SetTexture(static_cast<DWORD>(stage), texture);
    m_DeviceStageTexture[stage] = texture;
}

void HalixMultiRender::SetStageTexture(int stage, ResHandle handle) {
    if (stage < 0 || stage > 2) return;
    // A null handle is a request to unbind, not an error, so it is handled before the lookup.
    if (handle.IsNull()) {
        SetStageDeviceTexture(stage, nullptr);
        return;
    }
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    // The cast also turns a resource of another class into null, so it is reported like a missing
    // one.
    auto* texture = manager ? dynamic_cast<HalixTexture*>(manager->GetResource(handle)) : nullptr;
    if (!texture) {
        char text[512];
        std::snprintf(text, sizeof(text), "%s pointer null",
                      manager ? manager->GetResourceName(handle).c_str() : "");
        HalixException(4, text, "Pointer Null", "Render/HalixMultiRender", 182);
        return;
    }
    SetStageDeviceTexture(stage, texture->GetTexture());
}

// The mode is recorded even without a device. Each preset sets only the states it lists, so the
// others carry over from earlier drawing. Only mode 0 reads factorColour.
void HalixMultiRender::SetRenderMode(int mode, uint32_t factorColour) {
    m_RenderMode = mode;
    IDirect3DDevice9* d = m_Device;
    if (!d) return;
    switch (mode) {
        case 0:
            // Zero counts as not given and becomes opaque white, so a fully transparent black
            // factor cannot be set here.
            d->SetRenderState(D3DRS_TEXTUREFACTOR, factorColour ? factorColour : 0xFFFFFFFFu);
            d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
            d->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
            for (DWORD stage = 0; stage < 2; ++stage) {
                d->SetSamplerState(stage, D3DSAMP_ADDRESSU, D3DTADDRESS_WRAP);
                d->SetSamplerState(stage, D3DSAMP_ADDRESSV, D3DTADDRESS_WRAP);
                d->SetSamplerState(stage, D3DSAMP_ADDRESSW, D3DTADDRESS_WRAP);
                d->SetTextureStageState(stage, D3DTSS_TEXCOORDINDEX, stage);
                d->SetTextureStageState(stage, D3DTSS_TEXTURETRANSFORMFLAGS, D3DTTFF_DISABLE);
            }
            for (DWORD stage = 0; stage < 2; ++stage) {
                // Disabling stage 0 ends the fixed-function cascade at once: textures are ignored
                // and the interpolated vertex colour passes through.
                d->SetTextureStageState(stage, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
                d->SetTextureStageState(stage, D3DTSS_COLOROP, D3DTOP_DISABLE);
            }
            break;
        case 2:
            // Stage 1 is emptied here and disabled below, so a texture from an earlier draw cannot
            // mix in.
            SetStageTexture(1, ResHandle::Null());
            d->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
            d->SetRenderState(D3DRS_ALPHABLENDENABLE, 0);
            d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
            d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
            d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
            d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
            d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
            d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
            d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
            break;
        case 35:
            SetStageTexture(1, ResHandle::Null());
            d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
            d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
            // Adds source times its alpha to the destination: with texture alpha 1 and vertex
            // alpha 0.5, half the source is added. Zero alpha leaves the background unchanged.
            d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_ONE);
            d->SetRenderState(D3DRS_ALPHATESTENABLE, 0);
            d->SetTextureStageState(0, D3DTSS_TEXCOORDINDEX, 0);
            d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TEXTURE);
            d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_MODULATE);
            d->SetTextureStageState(0, D3DTSS_COLORARG2, D3DTA_DIFFUSE);
            d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TEXTURE);
            d->SetTextureStageState(0, D3DTSS_ALPHAARG2, D3DTA_DIFFUSE);
            d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_MODULATE);
            d->SetTextureStageState(1, D3DTSS_ALPHAOP, D3DTOP_DISABLE);
            d->SetTextureStageState(1, D3DTSS_COLOROP, D3DTOP_DISABLE);
            break;
        default:
            break;
    }
}

// Uses the device without a null check; BeginDebugDraw tests it first. Stage 0 selects the texture
// factor for colour and alpha, so one constant colours the whole shape. With alpha 128 the result
// is about half shape, half background.
void HalixMultiRender::SetDebugState(uint32_t colour) {
    IDirect3DDevice9* d = m_Device;
    d->SetRenderState(D3DRS_ALPHABLENDENABLE, 1);
    d->SetRenderState(D3DRS_SRCBLEND, D3DBLEND_SRCALPHA);
    d->SetRenderState(D3DRS_DESTBLEND, D3DBLEND_INVSRCALPHA);
    d->SetRenderState(D3DRS_TEXTUREFACTOR, colour);
    d->SetTextureStageState(0, D3DTSS_COLOROP, D3DTOP_SELECTARG1);
    d->SetTextureStageState(0, D3DTSS_COLORARG1, D3DTA_TFACTOR);
    d->SetTextureStageState(0, D3DTSS_ALPHAARG1, D3DTA_TFACTOR);
    d->SetTextureStageState(0, D3DTSS_ALPHAOP, D3DTOP_SELECTARG1);
    SetStageTexture(0, ResHandle::Null());
    SetStageTexture(1, ResHandle::Null());
}

// Checks device and batch before changing any state, so on null the caller can simply leave. After
// success the caller must select render mode 0 to switch blending off; the identity world
// transform is not put back.
HalixPrimitiveBatch* HalixMultiRender::BeginDebugDraw(uint32_t colour) {
    HalixRenderResources* resources = m_Owner ? m_Owner->GetRenderResources() : nullptr;
    HalixPrimitiveBatch* batch = resources ? resources->GetPairA() : nullptr;
    if (!m_Device || !batch) return nullptr;
    D3DXMATRIX identity;
    D3DXMatrixIdentity(&identity);
    m_Device->SetTransform(D3DTS_WORLD, &identity);
    SetDebugState(colour);
    return batch;
}

void HalixMultiRender::DrawBox(const D3DXVECTOR3& lo, const D3DXVECTOR3& hi, int alpha, int red, int green,
                               int blue, const D3DXMATRIX& world) {
    const uint32_t colour = MakeColour(alpha, red, green, blue);
    HalixPrimitiveBatch* batch = BeginDebugDraw(colour);
    if (!batch) return;
    // Bit 0 of the corner number picks x, bit 1 y and bit 2 z: corner 5 (binary 101) is hi.x,
    // lo.y, hi.z.
    D3DXVECTOR3 corner[8];
    for (int i = 0; i < 8; ++i)
        corner[i] = D3DXVECTOR3(i & 1 ? hi.x : lo.x, i & 2 ? hi.y : lo.y, i & 4 ? hi.z : lo.z);
    // The corner numbers of a pair differ in one bit, so an edge runs along one axis: four along
    // x, then four along y, then four along z.
    static const int kEdges[12][2] = {{0, 1}, {2, 3}, {4, 5}, {6, 7}, {0, 2}, {1, 3},
                                      {4, 6}, {5, 7}, {0, 4}, {1, 5}, {2, 6}, {3, 7}};
    const uint16_t indices[2] = {0, 1};
    for (const auto& edge : kEdges) {
        MultiRenderDebugVertex v[2] = {};
        for (int k = 0; k < 2; ++k) {
            D3DXVECTOR4 p;
            // Corners are transformed here because the device's world matrix is identity. The
            // resulting w is dropped, so world must be affine, not a projection.
            D3DXVec3Transform(&p, &corner[edge[k]], &world);
            v[k] = {p.x, p.y, p.z, 0.0f, 0.0f, 1.0f, colour, 0.0f, 0.0f};
        }
        batch->DrawIndexedLines(2, indices, 2, v);
    }
    SetRenderMode(0);
}

void HalixMultiRender::DrawLine(const D3DXVECTOR3& a, const D3DXVECTOR3& b, int alpha, int red, int green,
                                int blue) {
    const uint32_t colour = MakeColour(alpha, red, green, blue);
    HalixPrimitiveBatch* batch = BeginDebugDraw(colour);
    if (!batch) return;
    const MultiRenderDebugVertex v[2] = {{a.x, a.y, a.z, 0, 1, 0, colour, 0, 0},
                                         {b.x, b.y, b.z, 0, 1, 0, colour, 1, 1}};
    const uint16_t indices[2] = {0, 1};
    batch->DrawIndexedLines(2, indices, 2, v);
    SetRenderMode(0);
}

void HalixMultiRender::DrawTriangle(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c,
                                    int alpha, int red, int green, int blue, bool outlineOnly) {
    const uint32_t colour = MakeColour(alpha, red, green, blue);
    HalixPrimitiveBatch* batch = BeginDebugDraw(colour);
    if (!batch) return;
    const MultiRenderDebugVertex v[3] = {{a.x, a.y, a.z, 0, 1, 0, colour, 0, 0},
                                         {b.x, b.y, b.z, 0, 1, 0, colour, 1, 1},
                                         {c.x, c.y, c.z, 0, 1, 0, colour, 0, 1}};
    if (outlineOnly) {
        const uint16_t lines[3][2] = {{0, 1}, {1, 2}, {2, 0}};
        for (const auto& line : lines) batch->DrawIndexedLines(2, line, 3, v);
    } else {
        // The order a, b, c sets the winding, which matters when culling is on.
        const uint16_t triangle[3] = {0, 1, 2};
        batch->DrawIndexedTriangles(3, triangle, 3, v);
    }
    // Selects mode 0 rather than the mode active before, so a caller in mode 2 or 35 must select
    // it again.
    SetRenderMode(0);
}
