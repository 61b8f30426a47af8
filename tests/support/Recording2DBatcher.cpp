/*
 * Turns draw calls into entries of sprites and texts, in call order, and reports success for the
 * ones that return a result. The screen variants that take a source rectangle or a colour all end
 * in DrawTextureRectColorEx, while DrawTexture and DrawWorldSprite fill a Sprite themselves. The
 * constructor hands the object to SetUI2DBatcher and the destructor passes null, so interface code
 * reaches it without being given a pointer.
 */
#include "support/Recording2DBatcher.h"

namespace testsupport {

Recording2DBatcher::Recording2DBatcher() {
    SetUI2DBatcher(this);
}

// Passes null rather than an earlier batcher, so one that was set before this object has to be set
// again by its owner.
Recording2DBatcher::~Recording2DBatcher() {
    SetUI2DBatcher(nullptr);
}

// Fields not set here keep the Sprite defaults: opaque white, no rotation, scale 1, no source.
bool Recording2DBatcher::DrawTexture(HalixTexture* texture, int x, int y, int layer) {
    Sprite sprite;
    sprite.texture = texture;
    sprite.x = x;
    sprite.y = y;
    sprite.layer = layer;
    sprites.push_back(sprite);
    return true;
}

// Forwards instead of recording, so one call still leaves exactly one sprite.
bool Recording2DBatcher::DrawTextureRect(HalixTexture* texture, const RECT* source, int x, int y, int layer) {
    return DrawTextureRectEx(texture, source, x, y, layer, 0.0f, 1.0f);
}

bool Recording2DBatcher::DrawTextureRectEx(HalixTexture* texture, const RECT* source, int x, int y, int layer,
                                           float rotation, float scale) {
    return DrawTextureRectColorEx(texture, source, x, y, 255, 255, 255, 255, layer, rotation, scale);
}

bool Recording2DBatcher::DrawTextureColorEx(HalixTexture* texture, int x, int y, int alpha, int red,
                                            int green, int blue, int layer, float rotation, float scale) {
    // The null source is recorded as hasSource false.
    return DrawTextureRectColorEx(texture, nullptr, x, y, alpha, red, green, blue, layer, rotation, scale);
}

bool Recording2DBatcher::DrawTextureRectColorEx(HalixTexture* texture, const RECT* source, int x, int y,
                                                int alpha, int red, int green, int blue, int layer,
                                                float rotation, float scale) {
    Sprite sprite;
    sprite.texture = texture;
    sprite.hasSource = source != nullptr;
    // The rectangle is copied, so the caller's may go out of scope. With a null pointer
    // sprite.source stays unset and must not be read.
    if (source) sprite.source = *source;
    sprite.x = x;
    sprite.y = y;
    sprite.alpha = alpha;
    sprite.red = red;
    sprite.green = green;
    sprite.blue = blue;
    sprite.layer = layer;
    sprite.rotation = rotation;
    sprite.scale = scale;
    sprites.push_back(sprite);
    return true;
}

void Recording2DBatcher::AddText(UIFontFace* font, const char* text, uint32_t colour, const RECT& rect,
                                 uint32_t format, uint32_t effects, int layer) {
    // A std::string can't be built from null, so null text is recorded as empty. The two closing
    // flags are world and immediate.
    texts.push_back(Text{font, text ? text : "", colour, rect, format, effects, layer, false, false});
}

void Recording2DBatcher::AddWorldText(UIFontFace* font, const char* text, uint32_t colour, const RECT& rect,
                                      int, int, uint32_t format, const D3DXVECTOR3&, const D3DXVECTOR3&,
                                      float, float, uint32_t effects, HalixTexture* background) {
    // World text has no layer and is stored with 0; the position, offset and scale arguments are
    // not kept.
    texts.push_back(Text{font, text ? text : "", colour, rect, format, effects, 0, true, false, background});
}

bool Recording2DBatcher::DrawWorldSprite(HalixTexture* texture, const RECT* source, uint32_t colour, int x,
                                         int y, const D3DXVECTOR3&, const D3DXVECTOR3&, float rotation,
                                         float scale) {
    Sprite sprite;
    sprite.texture = texture;
    sprite.hasSource = source != nullptr;
    if (source) sprite.source = *source;
    sprite.x = x;
    sprite.y = y;
    // Splits a packed ARGB colour into the same four fields the screen calls fill: 0x80FF4020
    // gives alpha 128, red 255, green 64, blue 32.
    sprite.alpha = static_cast<int>(colour >> 24);
    sprite.red = static_cast<int>((colour >> 16) & 0xFF);
    sprite.green = static_cast<int>((colour >> 8) & 0xFF);
    sprite.blue = static_cast<int>(colour & 0xFF);
    sprite.rotation = rotation;
    sprite.scale = scale;
    // Marks the entry as a world sprite; both vectors are dropped.
    sprite.world = true;
    sprites.push_back(sprite);
    return true;
}

void Recording2DBatcher::DrawTextNow(UIFontFace* font, const char* text, const RECT& rect, uint32_t format,
                                     uint32_t colour) {
    texts.push_back(Text{font, text ? text : "", colour, rect, format, 0, 0, false, true});
}

HalixTexture* Recording2DBatcher::GetTexture(ResHandle handle) {
    // find rather than the index operator, so asking for an unknown handle doesn't add an empty
    // entry.
    auto it = m_Textures.find(handle);
    return it == m_Textures.end() ? nullptr : it->second;
}

}  // namespace testsupport
