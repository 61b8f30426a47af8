#pragma once
// The 2D front end of the 3D system. Queued calls turn into sprite records on the sprite queue,
// drawn when the frame displays; the immediate calls draw at once through the shared sprite (the
// start-up and loading screens use them); textures for the texture classes are made here.
// Positions are viewport pixels from the top-left; colours are ARGB; layers run 1 to 3.
#include <cstdint>

#include "core/ResHandle.h"
#include "platform/d3d9/D3D9.h"
#include "platform/d3d9/D3DXMath.h"

class Halix3DClass;
class HalixTexture;
class HalixPixelTexture;
class HalixPrimitiveBatch;

class HalixMultiRender {
public:
    explicit HalixMultiRender(Halix3DClass* owner);

    // Once the device exists: the working pixel format and the device.
    void Init();
    bool IsReady() const { return m_Device != nullptr; }
    int GetBytesPerPixel() const { return m_BytesPerPixel; }
    // The engine pixel-format code of the batcher's textures (17, 32-bit ARGB).
    int GetPixelFormat() const { return m_PixelFormat; }
    int GetRenderMode() const { return m_RenderMode; }
    IDirect3DTexture9* GetStageTexture(int stage) const;
    // The texture last set on the device for a stage (0 to 2).
    IDirect3DTexture9* GetDeviceStageTexture(int stage) const;

    // Colour word from components, without masking: a component above 255 spills upwards.
    static uint32_t MakeColour(int alpha, int red, int green, int blue);

    // Queued calls; each returns true. A texture without a Direct3D texture queues nothing.
    bool DrawTexture(HalixTexture* texture, int x, int y, int layer);
    bool DrawTextureRect(HalixTexture* texture, const RECT* rect, int x, int y, int layer);
    bool DrawTextureColor(HalixTexture* texture, int x, int y, int alpha, int red, int green, int blue,
                          int layer);
    bool DrawTextureEx(HalixTexture* texture, int x, int y, int layer, float rotation, float scale);
    bool DrawTextureRectEx(HalixTexture* texture, const RECT* rect, int x, int y, int layer, float rotation,
                           float scale);
    bool DrawTextureColorEx(HalixTexture* texture, int x, int y, int alpha, int red, int green, int blue,
                            int layer, float rotation, float scale);
    bool DrawTextureRectColorEx(HalixTexture* texture, const RECT* rect, int x, int y, int alpha, int red,
                                int green, int blue, int layer, float rotation, float scale);
    bool DrawWorldSprite(HalixTexture* texture, const RECT* rect, uint32_t colour, int x, int y,
                         const D3DXVECTOR3& vectorA, const D3DXVECTOR3& vectorB, float rotation, float scale);

    // Render modes, texture stages and debug geometry (world space, drawn at once).
    // Binds the texture of a resource handle to stage 0..2; a missing resource is reported and
    // leaves the stage as it was.
    void SetStageTexture(int stage, ResHandle handle);
    // Applies the preset of mode (0 plain, 2 opaque texture, 35 additive); others only record it.
    void SetRenderMode(int mode, uint32_t factorColour = 0);
    void DrawBox(const D3DXVECTOR3& minimum, const D3DXVECTOR3& maximum, int alpha, int red, int green,
                 int blue, const D3DXMATRIX& world);
    void DrawLine(const D3DXVECTOR3& a, const D3DXVECTOR3& b, int alpha, int red, int green, int blue);
    void DrawTriangle(const D3DXVECTOR3& a, const D3DXVECTOR3& b, const D3DXVECTOR3& c, int alpha, int red,
                      int green, int blue, bool outlineOnly);

    // A managed texture; levels 0 asks for a full mip chain. True only when the device agrees.
    bool CreateTexture(IDirect3DTexture9** texture, int width, int height, D3DFORMAT format, int levels);

    // Immediate calls: false only when the texture has no Direct3D texture.
    bool DrawTextureNow(HalixTexture* texture, int x, int y);
    bool DrawTextureRectNow(HalixTexture* texture, const RECT* rect, int x, int y, float rotation,
                            float scale);
    bool DrawPixelTextureNow(HalixPixelTexture* texture, const RECT* rect, int x, int y, int alpha, int red,
                             int green, int blue, float rotation, float scale);
    bool DrawPixelTexture(HalixPixelTexture* texture, int x, int y);

private:
    void Queue(HalixTexture* texture, const RECT* rect, int x, int y, uint32_t colour, int layer,
               float rotation, float scale);
    bool DrawNow(IDirect3DTexture9* texture, int width, int height, const RECT* rect, int x, int y,
                 uint32_t colour, float rotation, float scale);
    void SetDebugState(uint32_t colour);
    // World transform identity and the shared debug state; the batch to draw with, or null.
    HalixPrimitiveBatch* BeginDebugDraw(uint32_t colour);
    void SetStageDeviceTexture(int stage, IDirect3DTexture9* texture);

    int m_BytesPerPixel = 0;
    int m_PixelFormat = 0;
    int m_RenderMode = 0;
    Halix3DClass* m_Owner;
    IDirect3DTexture9* m_StageTexture[3] = {};
    IDirect3DTexture9* m_DeviceStageTexture[3] = {};
    IDirect3DDevice9* m_Device = nullptr;
};
