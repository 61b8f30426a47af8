#pragma once
// Where the interface's 2D drawing goes: the 3D system's batcher and sprite queue, or a recorder that
// tests install. Every window, control and the font service draw through GetUI2DBatcher().
#include <cstdint>

#include "core/ResHandle.h"
#include "platform/d3d9/D3DXMath.h"
#include "platform/win32/WinDefs.h"

class HalixTexture;
class UIFontFace;

class UI2DBatcher {
public:
    virtual ~UI2DBatcher() = default;

    // Queued sprites (layers 1 to 3); true as the batcher answers.
    virtual bool DrawTexture(HalixTexture* texture, int x, int y, int layer) = 0;
    virtual bool DrawTextureRect(HalixTexture* texture, const RECT* source, int x, int y, int layer) = 0;
    virtual bool DrawTextureRectEx(HalixTexture* texture, const RECT* source, int x, int y, int layer,
                                   float rotation, float scale) = 0;
    virtual bool DrawTextureColorEx(HalixTexture* texture, int x, int y, int alpha, int red, int green,
                                    int blue, int layer, float rotation, float scale) = 0;
    // The whole texture tinted, unturned and unscaled.
    virtual bool DrawTextureColor(HalixTexture* texture, int x, int y, int alpha, int red, int green,
                                  int blue, int layer) {
        return DrawTextureColorEx(texture, x, y, alpha, red, green, blue, layer, 0.0f, 1.0f);
    }
    virtual bool DrawTextureRectColorEx(HalixTexture* texture, const RECT* source, int x, int y, int alpha,
                                        int red, int green, int blue, int layer, float rotation,
                                        float scale) = 0;

    // Queued texts: bytes in code page 949, DrawText format flags, effects 1 shadow, 2 outline, 4 half
    // size; a layer other than 1 to 3 drops the text.
    virtual void AddText(UIFontFace* font, const char* text, uint32_t colour, const RECT& rect,
                         uint32_t format, uint32_t effects, int layer) = 0;
    virtual void AddWorldText(UIFontFace* font, const char* text, uint32_t colour, const RECT& rect, int left,
                              int top, uint32_t format, const D3DXVECTOR3& offset,
                              const D3DXVECTOR3& position, float unused, float scale, uint32_t effects,
                              HalixTexture* background) = 0;
    // A picture placed in the world: drawn at the screen point with the anchor's depth.
    virtual bool DrawWorldSprite(HalixTexture* texture, const RECT* source, uint32_t colour, int x, int y,
                                 const D3DXVECTOR3& vectorA, const D3DXVECTOR3& anchor, float rotation,
                                 float scale) {
        (void)texture, (void)source, (void)colour, (void)x, (void)y, (void)vectorA, (void)anchor,
            (void)rotation, (void)scale;
        return false;
    }
    // Draws at once (point filtering, no depth test), not through the queue.
    virtual void DrawTextNow(UIFontFace* font, const char* text, const RECT& rect, uint32_t format,
                             uint32_t colour) = 0;

    // Back-buffer size (the clip bounds of interface textures) and viewport size.
    virtual int GetScreenWidth() = 0;
    virtual int GetScreenHeight() = 0;
    virtual float GetViewportWidth() = 0;
    virtual float GetViewportHeight() = 0;

    // The texture of a resource handle through the resource manager; null when it cannot be had.
    virtual HalixTexture* GetTexture(ResHandle handle) = 0;
};

// The installed batcher, else the one over the 3D system (which draws nothing while no 3D system
// exists).
UI2DBatcher& GetUI2DBatcher();
// Null puts the 3D system's batcher back. The caller keeps ownership.
void SetUI2DBatcher(UI2DBatcher* batcher);
