#include "render/HalixMultiRender.h"

#include <cmath>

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

uint32_t HalixMultiRender::MakeColour(int alpha, int red, int green, int blue) {
    return static_cast<uint32_t>(alpha) << 24 | static_cast<uint32_t>(red) << 16 |
           static_cast<uint32_t>(green) << 8 | static_cast<uint32_t>(blue);
}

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

bool HalixMultiRender::CreateTexture(IDirect3DTexture9** texture, int width, int height, D3DFORMAT format,
                                     int levels) {
    if (!m_Device || !texture || width <= 0 || height <= 0 || levels < 0) return false;
    return m_Device->CreateTexture(static_cast<UINT>(width), static_cast<UINT>(height),
                                   static_cast<UINT>(levels), 0, format, D3DPOOL_MANAGED, texture,
                                   nullptr) == D3D_OK;
}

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
    sprite->Draw(texture, &r, nullptr, nullptr, colour);
    sprite->End();
    return true;
}

bool HalixMultiRender::DrawTextureNow(HalixTexture* texture, int x, int y) {
    return DrawTextureRectNow(texture, nullptr, x, y, 0.0f, 1.0f);
}

bool HalixMultiRender::DrawTextureRectNow(HalixTexture* texture, const RECT* rect, int x, int y,
                                          float rotation, float scale) {
    if (!texture || !texture->GetTexture()) return false;
    return DrawNow(texture->GetTexture(), texture->GetWidth(), texture->GetHeight(), rect, x, y, 0xFFFFFFFFu,
                   rotation, scale);
}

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
