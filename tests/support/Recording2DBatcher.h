/*
 * Declares a UI2DBatcher whose draw overrides append to two public vectors, which a test reads
 * directly. What the interface asks for in return, sizes and textures, comes from private fields
 * that the setters and AddTexture fill, so these belong before the drawing under test. Clear
 * separates one recorded frame from the next without touching that set-up.
 */
#pragma once
// A 2D batcher that records what the interface draws instead of drawing it. Installed as the
// interface's batcher while it lives. Screen and viewport default to 1024 x 768; textures are
// resolved from handles the test registers.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "ui/UI2DBatcher.h"

namespace testsupport {

class Recording2DBatcher : public UI2DBatcher {
public:
    // One recorded picture. The defaults describe a plain untinted draw, so a call that lacks a
    // parameter leaves the matching field neutral.
    struct Sprite {
        HalixTexture* texture = nullptr;
        bool hasSource = false;
        // Has no initial value; meaningful only while hasSource is true.
        RECT source;
        int x = 0;
        int y = 0;
        int alpha = 255, red = 255, green = 255, blue = 255;
        int layer = 0;
        float rotation = 0.0f;
        float scale = 1.0f;
        bool world = false;
    };
    // One recorded text. It is filled by position in a braced list, so the member order matters;
    // background stands last so that calls without one can leave it out.
    struct Text {
        UIFontFace* font = nullptr;
        // An owned copy, so the caller may reuse its character buffer.
        std::string text;
        uint32_t colour = 0;
        RECT rect;
        uint32_t format = 0;
        uint32_t effects = 0;
        int layer = 0;
        bool world = false;
        // True only for text that came through DrawTextNow.
        bool immediate = false;
        HalixTexture* background = nullptr;
    };

    Recording2DBatcher();
    ~Recording2DBatcher() override;
    // Not copyable: a copy's destructor would pass null to SetUI2DBatcher while the first object
    // was still in use.
    Recording2DBatcher(const Recording2DBatcher&) = delete;
    Recording2DBatcher& operator=(const Recording2DBatcher&) = delete;

    bool DrawTexture(HalixTexture* texture, int x, int y, int layer) override;
    bool DrawTextureRect(HalixTexture* texture, const RECT* source, int x, int y, int layer) override;
    bool DrawTextureRectEx(HalixTexture* texture, const RECT* source, int x, int y, int layer, float rotation,
                           float scale) override;
    bool DrawTextureColorEx(HalixTexture* texture, int x, int y, int alpha, int red, int green, int blue,
                            int layer, float rotation, float scale) override;
    bool DrawTextureRectColorEx(HalixTexture* texture, const RECT* source, int x, int y, int alpha, int red,
                                int green, int blue, int layer, float rotation, float scale) override;
    void AddText(UIFontFace* font, const char* text, uint32_t colour, const RECT& rect, uint32_t format,
                 uint32_t effects, int layer) override;
    void AddWorldText(UIFontFace* font, const char* text, uint32_t colour, const RECT& rect, int left,
                      int top, uint32_t format, const D3DXVECTOR3& offset, const D3DXVECTOR3& position,
                      float unused, float scale, uint32_t effects, HalixTexture* background) override;
    bool DrawWorldSprite(HalixTexture* texture, const RECT* source, uint32_t colour, int x, int y,
                         const D3DXVECTOR3& vectorA, const D3DXVECTOR3& anchor, float rotation,
                         float scale) override;
    void DrawTextNow(UIFontFace* font, const char* text, const RECT& rect, uint32_t format,
                     uint32_t colour) override;
    int GetScreenWidth() override { return m_ScreenWidth; }
    int GetScreenHeight() override { return m_ScreenHeight; }
    float GetViewportWidth() override { return m_ViewportWidth; }
    float GetViewportHeight() override { return m_ViewportHeight; }
    HalixTexture* GetTexture(ResHandle handle) override;

    // Leaves the viewport as it is; a test that wants both to match has to call SetViewportSize
    // too.
    void SetScreenSize(int width, int height) {
        m_ScreenWidth = width;
        m_ScreenHeight = height;
    }
    void SetViewportSize(float width, float height) {
        m_ViewportWidth = width;
        m_ViewportHeight = height;
    }
    // Adding a handle again replaces its texture. A handle registered with null reads the same as
    // one never registered.
    void AddTexture(ResHandle handle, HalixTexture* texture) { m_Textures[handle] = texture; }
    void Clear() {
        sprites.clear();
        texts.clear();
    }

    // Each vector keeps its own call order, but the order between a sprite and a text is not
    // recorded.
    std::vector<Sprite> sprites;
    std::vector<Text> texts;

private:
    int m_ScreenWidth = 1024;
    int m_ScreenHeight = 768;
    float m_ViewportWidth = 1024.0f;
    float m_ViewportHeight = 768.0f;
    // The pointers are not owned, so the textures must outlive their use here and be released
    // elsewhere.
    std::map<ResHandle, HalixTexture*> m_Textures;
};

}  // namespace testsupport
