/*
 * Forwards the interface's 2D drawing to the parts the 3D system owns at the moment of the call. A
 * caller gets its batcher from GetUI2DBatcher, which prefers an installed one over the built-in
 * object. The built-in object looks its part up again on every call and keeps no pointer to it, so
 * the 3D system may appear or vanish between calls; a missing part gives false, zero, null or no
 * drawing. Sprites and queued texts wait in the batcher or the sprite queue, while DrawTextNow
 * goes straight to the device and changes its sampler and depth states on the way.
 */
#include "ui/UI2DBatcher.h"

#include <vector>

#include "core/HalixResourceManager.h"
#include "platform/d3d9/D3DXFont.h"
#include "platform/win32/CodePage.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "render/HalixMultiRender.h"
#include "render/HalixSpriteQueue.h"
#include "render/HalixTexture.h"
#include "ui/UIFontFace.h"

namespace {

// The 3D system's batcher, sprite queue, device and camera; with no 3D system nothing is drawn.
class EngineUI2DBatcher final : public UI2DBatcher {
public:
    // False covers both a missing batcher and a batcher that refused the sprite, so a caller
    // cannot tell the two apart. The other sprite calls answer in the same way.
    bool DrawTexture(HalixTexture* texture, int x, int y, int layer) override {
        HalixMultiRender* render = MultiRender();
        return render && render->DrawTexture(texture, x, y, layer);
    }
    bool DrawTextureRect(HalixTexture* texture, const RECT* source, int x, int y, int layer) override {
        HalixMultiRender* render = MultiRender();
        return render && render->DrawTextureRect(texture, source, x, y, layer);
    }
    bool DrawTextureRectEx(HalixTexture* texture, const RECT* source, int x, int y, int layer, float rotation,
                           float scale) override {
        HalixMultiRender* render = MultiRender();
        return render && render->DrawTextureRectEx(texture, source, x, y, layer, rotation, scale);
    }
    bool DrawTextureColorEx(HalixTexture* texture, int x, int y, int alpha, int red, int green, int blue,
                            int layer, float rotation, float scale) override {
        HalixMultiRender* render = MultiRender();
        return render &&
               render->DrawTextureColorEx(texture, x, y, alpha, red, green, blue, layer, rotation, scale);
    }
    bool DrawTextureColor(HalixTexture* texture, int x, int y, int alpha, int red, int green, int blue,
                          int layer) override {
        HalixMultiRender* render = MultiRender();
        return render && render->DrawTextureColor(texture, x, y, alpha, red, green, blue, layer);
    }
    bool DrawTextureRectColorEx(HalixTexture* texture, const RECT* source, int x, int y, int alpha, int red,
                                int green, int blue, int layer, float rotation, float scale) override {
        HalixMultiRender* render = MultiRender();
        return render && render->DrawTextureRectColorEx(texture, source, x, y, alpha, red, green, blue, layer,
                                                        rotation, scale);
    }

    // The text is dropped silently when the queue is missing or the face has no Direct3D font, as
    // with a face that only measures. Nothing is returned, so the caller never learns of it.
    void AddText(UIFontFace* font, const char* text, uint32_t colour, const RECT& rect, uint32_t format,
                 uint32_t effects, int layer) override {
        HalixSpriteQueue* queue = Queue();
        ID3DXFont* d3dFont = font ? font->GetD3DXFont() : nullptr;
        if (queue && d3dFont) queue->AddText(d3dFont, text, colour, rect, format, effects, layer);
    }
    void AddWorldText(UIFontFace* font, const char* text, uint32_t colour, const RECT& rect, int left,
                      int top, uint32_t format, const D3DXVECTOR3& offset, const D3DXVECTOR3& position,
                      float unused, float scale, uint32_t effects, HalixTexture* background) override {
        HalixSpriteQueue* queue = Queue();
        ID3DXFont* d3dFont = font ? font->GetD3DXFont() : nullptr;
        if (queue && d3dFont)
            queue->AddWorldText(d3dFont, text, colour, rect, left, top, format, offset, position, unused,
                                scale, effects, background);
    }
    // Replaces the base class's default, which ignores its arguments and answers false.
    bool DrawWorldSprite(HalixTexture* texture, const RECT* source, uint32_t colour, int x, int y,
                         const D3DXVECTOR3& vectorA, const D3DXVECTOR3& anchor, float rotation,
                         float scale) override {
        HalixMultiRender* render = MultiRender();
        return render &&
               render->DrawWorldSprite(texture, source, colour, x, y, vectorA, anchor, rotation, scale);
    }
    // Converts the text to wide characters, switches the device to unfiltered drawing without
    // depth, draws, and then sets filtering and depth again. Everything that can fail is checked
    // before the first state changes, so an early return leaves the device as it was.
    void DrawTextNow(UIFontFace* font, const char* text, const RECT& rect, uint32_t format,
                     uint32_t colour) override {
        ID3DXFont* d3dFont = font ? font->GetD3DXFont() : nullptr;
        Halix3DClass* engine = Halix3DClass::Get();
        HalixD3DDevice* device = engine ? engine->GetDevice() : nullptr;
        IDirect3DDevice9* d3d = device ? device->GetD3DDevice() : nullptr;
        if (!d3dFont || !d3d || !text) return;
        HalixSpriteQueue* queue = Queue();
        // The queue is needed only for its code page here. Without one the value 0 selects the
        // system's ANSI code page, and the text is still drawn.
        UINT codePage = queue ? queue->GetTextCodePage() : 0;
        // One unit more than the conversion may write, and all of it zeroed, so a terminator
        // follows even a result that fills the limit. Zeroing on each call also removes what a
        // longer earlier text left behind.
        m_Wide.assign(HalixSpriteQueue::kTextUnits + 1, L'\0');
        // A length of -1 converts up to and including the terminator, so an empty string still
        // counts as 1 unit and a result of 0 means the conversion failed.
        int units =
            win32::MultiByteToWideChar(codePage, 0, text, -1, m_Wide.data(), HalixSpriteQueue::kTextUnits);
        if (units <= 0) return;
        // DrawTextW takes a rectangle it may write to, for example when the format asks it to
        // calculate the extent. The copy keeps the caller's constant one unchanged.
        RECT target = rect;
        // Point filtering takes glyph texels as they are; linear filtering would blend neighbours
        // and blur the letters.
        d3d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_POINT);
        d3d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_POINT);
        // With the depth test off nothing in the scene can hide the text, and with depth writes
        // off the text does not hide what is drawn later. The two are separate states, so both are
        // set here and both are set again below.
        device->EnableZBuffer(false);
        d3d->SetRenderState(D3DRS_ZWRITEENABLE, 0);
        d3dFont->DrawTextW(nullptr, m_Wide.data(), -1, &target, format, colour);
        // These are fixed values, not the ones found on entry: after this call stage 0 filters
        // linearly and depth testing and writing are on, whatever they were before.
        d3d->SetSamplerState(0, D3DSAMP_MINFILTER, D3DTEXF_LINEAR);
        d3d->SetSamplerState(0, D3DSAMP_MAGFILTER, D3DTEXF_LINEAR);
        device->EnableZBuffer(true);
        d3d->SetRenderState(D3DRS_ZWRITEENABLE, 1);
    }

    // A width or height of 0 means that there is no device, so code that divides by the size has
    // to test for it first.
    int GetScreenWidth() override {
        HalixD3DDevice* device = Device();
        return device ? device->GetScreenWidth() : 0;
    }
    int GetScreenHeight() override {
        HalixD3DDevice* device = Device();
        return device ? device->GetScreenHeight() : 0;
    }
    float GetViewportWidth() override {
        HalixCamera* camera = Camera();
        return camera ? camera->GetViewportWidth() : 0.0f;
    }
    float GetViewportHeight() override {
        HalixCamera* camera = Camera();
        return camera ? camera->GetViewportHeight() : 0.0f;
    }

    // The cast checks the resource's real type: a handle that names a resource of another kind
    // gives null, just like a null handle or a missing resource manager.
    HalixTexture* GetTexture(ResHandle handle) override {
        HalixResourceManager* resources = HalixResourceManager::GetInstance();
        if (!resources || handle.IsNull()) return nullptr;
        return dynamic_cast<HalixTexture*>(resources->GetResource(handle));
    }

private:
    static HalixMultiRender* MultiRender() {
        Halix3DClass* engine = Halix3DClass::Get();
        return engine ? engine->GetMultiRender() : nullptr;
    }
    static HalixSpriteQueue* Queue() {
        Halix3DClass* engine = Halix3DClass::Get();
        return engine ? engine->GetSpriteQueue() : nullptr;
    }
    static HalixD3DDevice* Device() {
        Halix3DClass* engine = Halix3DClass::Get();
        return engine ? engine->GetDevice() : nullptr;
    }
    static HalixCamera* Camera() {
        Halix3DClass* engine = Halix3DClass::Get();
        return engine ? engine->GetCamera() : nullptr;
    }

    // Scratch space of DrawTextNow, kept as a member so that its storage is reused from text to
    // text. Its contents matter only during one call.
    std::vector<wchar_t> m_Wide;
};

// Not owned: whoever installs a batcher must put null back before destroying it, or the next
// drawing call follows a dangling pointer.
UI2DBatcher* g_InstalledUIBatcher = nullptr;

}  // namespace

// The built-in batcher is created on the first call, even when another is installed, and lives
// until the program ends. Callers should ask again for each use, since a kept reference would miss
// a later SetUI2DBatcher.
UI2DBatcher& GetUI2DBatcher() {
    static EngineUI2DBatcher s_Engine;
    return g_InstalledUIBatcher ? *g_InstalledUIBatcher : s_Engine;
}

void SetUI2DBatcher(UI2DBatcher* batcher) {
    g_InstalledUIBatcher = batcher;
}
