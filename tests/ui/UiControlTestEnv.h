#pragma once
// What the control tests run in: an input device whose mouse the test moves, the mouse handler, a
// font service of fixed-width faces (every byte 6 pixels wide, so a two-byte character is 12, and
// 12 pixels tall), interface texture ids 100-199 mapped to fake textures, and a batcher that
// records every sprite and text instead of drawing.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/HalixTexture.h"
#include "support/TempDir.h"
#include "ui/CMouseHandler.h"
#include "ui/CUITextureMgr.h"
#include "ui/FontClass.h"
#include "ui/InputDeviceClass.h"
#include "ui/UI2DBatcher.h"
#include "ui/UIFontFace.h"

namespace uitest {

constexpr int kCharWidth = 6;
constexpr int kFontHeight = 12;

class FixedWidthFace : public UIFontFace {
public:
    bool GetTextExtent(const char*, int count, SIZE* size) override {
        size->cx = kCharWidth * count;
        size->cy = kFontHeight;
        return true;
    }
};

struct Sprite {
    HalixTexture* texture;
    RECT source;  // {0, 0, -1, -1} for a whole texture
    int x, y, layer;
};
struct Text {
    std::string text;
    RECT rect;
    uint32_t format, colour, effects;
    int layer;
};

class RecordingBatcher : public UI2DBatcher {
public:
    bool DrawTexture(HalixTexture* t, int x, int y, int layer) override {
        sprites.push_back({t, {0, 0, -1, -1}, x, y, layer});
        return true;
    }
    bool DrawTextureRect(HalixTexture* t, const RECT* s, int x, int y, int layer) override {
        sprites.push_back({t, *s, x, y, layer});
        return true;
    }
    bool DrawTextureRectEx(HalixTexture* t, const RECT* s, int x, int y, int layer, float, float) override {
        return DrawTextureRect(t, s, x, y, layer);
    }
    bool DrawTextureColorEx(HalixTexture* t, int x, int y, int, int, int, int, int layer, float,
                            float) override {
        return DrawTexture(t, x, y, layer);
    }
    bool DrawTextureRectColorEx(HalixTexture* t, const RECT* s, int x, int y, int, int, int, int, int layer,
                                float, float) override {
        return DrawTextureRect(t, s, x, y, layer);
    }
    void AddText(UIFontFace*, const char* text, uint32_t colour, const RECT& rect, uint32_t format,
                 uint32_t effects, int layer) override {
        texts.push_back({text, rect, format, colour, effects, layer});
    }
    void AddWorldText(UIFontFace*, const char*, uint32_t, const RECT&, int, int, uint32_t, const D3DXVECTOR3&,
                      const D3DXVECTOR3&, float, float, uint32_t, HalixTexture*) override {}
    void DrawTextNow(UIFontFace*, const char*, const RECT&, uint32_t, uint32_t) override {}
    int GetScreenWidth() override { return 1024; }
    int GetScreenHeight() override { return 768; }
    float GetViewportWidth() override { return 1024; }
    float GetViewportHeight() override { return 768; }
    HalixTexture* GetTexture(ResHandle handle) override {
        if (handle.IsNull()) return nullptr;
        auto& t = textures[handle.id];
        if (!t) t = std::make_unique<HalixTexture>();
        return t.get();
    }
    // Texture id of a recorded sprite's texture (0 when it is not one of ours).
    int32_t IdOf(const HalixTexture* t) const {
        for (const auto& [id, texture] : textures)
            if (texture.get() == t) return static_cast<int32_t>(id);
        return 0;
    }
    void Clear() {
        sprites.clear();
        texts.clear();
    }

    std::vector<Sprite> sprites;
    std::vector<Text> texts;
    std::map<uint32_t, std::unique_ptr<HalixTexture>> textures;
};

class UiEnv {
public:
    UiEnv() {
        FontClass::SetFaceFactory([](const D3DXFONT_DESCA&, HRESULT* result) {
            *result = 0;
            return std::make_unique<FixedWidthFace>();
        });
        font = std::make_unique<FontClass>(0);
        textures = std::make_unique<CUITextureMgr>(dir.Path());
        for (int32_t id = 100; id < 200; ++id)
            (*textures)[id] = ResHandle{0x320032, static_cast<uint32_t>(id)};
        SetUI2DBatcher(&batcher);
    }
    ~UiEnv() {
        SetUI2DBatcher(nullptr);
        textures.reset();
        font.reset();
        FontClass::SetFaceFactory(nullptr);
    }
    UiEnv(const UiEnv&) = delete;
    UiEnv& operator=(const UiEnv&) = delete;

    void MoveMouse(int x, int y) { input.SetMousePosition(x, y); }

    testsupport::TempDir dir;
    InputDeviceClass input;
    CMouseHandler mouse{nullptr};
    RecordingBatcher batcher;
    std::unique_ptr<FontClass> font;
    std::unique_ptr<CUITextureMgr> textures;
};

}  // namespace uitest
