/*
 * Resolves interface texture ids and queues the textures on layer 2, whole, cut, clipped or
 * repeated. An id goes through the interface texture manager to a handle and through the 2D
 * batcher to a texture, with null at any failed step; the drawing functions accept that null and
 * draw nothing.
 */
#include "ui/UIControlDraw.h"

#include <algorithm>

#include "ui/CUIControlButton.h"
#include "ui/CUITextureMgr.h"
#include "ui/UI2DBatcher.h"

HalixTexture* UIGetTexture(int32_t textureId) {
    if (textureId == 0) return nullptr;
    CUITextureMgr* textures = CUITextureMgr::GetInstance();
    if (!textures) return nullptr;
    ResHandle handle = textures->GetTexture(textureId);
    if (handle.IsNull()) return nullptr;
    return GetUI2DBatcher().GetTexture(handle);
}

HalixTexture* UIButtonPicture(const CUIControlBase* button) {
    const CUIControlBase* image = button ? button->GetChild(CUIControlButton::kNormalImage) : nullptr;
    return image ? UIGetTexture(image->GetImageTextureId()) : nullptr;
}

void UIDrawTexture(HalixTexture* texture, int x, int y) {
    if (texture) GetUI2DBatcher().DrawTexture(texture, x, y, 2);
}

void UIDrawTexturePart(HalixTexture* texture, int width, int height, int x, int y) {
    if (!texture || width <= 0 || height <= 0) return;
    RECT source{0, 0, width, height};
    GetUI2DBatcher().DrawTextureRect(texture, &source, x, y, 2);
}

// Example: x -5 and width 20 against a clip from 0 to 10 keep the screen span 0 to 10, so source
// columns 5 to 15 are drawn at x 0.
void UIDrawTexturePartClipped(HalixTexture* texture, int width, int height, int x, int y, const RECT& clip) {
    if (!texture || width <= 0 || height <= 0) return;
    // The sums are made in 64 bits so that a position near the int limit plus a size cannot
    // overflow.
    const int64_t left = std::max<int64_t>(x, clip.left), top = std::max<int64_t>(y, clip.top);
    const int64_t right = std::min<int64_t>(int64_t{x} + width, clip.right);
    const int64_t bottom = std::min<int64_t>(int64_t{y} + height, clip.bottom);
    if (left >= right || top >= bottom) return;
    RECT source{static_cast<int32_t>(left - x), static_cast<int32_t>(top - y),
                static_cast<int32_t>(right - x), static_cast<int32_t>(bottom - y)};
    GetUI2DBatcher().DrawTextureRect(texture, &source, static_cast<int>(left), static_cast<int>(top), 2);
}

// Length 25 with step 10 gives whole copies at 0 and 10, then a piece of 5 at 20. Length 20 gives
// one whole copy, and the last 10 go through the cut call, because the comparison is strict.
void UIDrawRepeated(HalixTexture* texture, int x, int y, int length, int step, int breadth, bool down) {
    if (!texture) return;
    int left = length;
    while (step > 0 && step < left) {
        UIDrawTexture(texture, x, y);
        (down ? y : x) += step;
        left -= step;
    }
    if (down)
        UIDrawTexturePart(texture, breadth, left, x, y);
    else
        UIDrawTexturePart(texture, left, breadth, x, y);
}
