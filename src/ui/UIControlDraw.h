#pragma once
// Texture drawing shared by the controls: interface texture ids resolved through the interface
// texture manager and the resource manager, queued through the 2D batcher on layer 2.
#include <cstdint>

class HalixTexture;

// Null when the id is 0 or unknown, or the texture cannot be had.
HalixTexture* UIGetTexture(int32_t textureId);
// The whole texture at (x, y).
void UIDrawTexture(HalixTexture* texture, int x, int y);
// The source rectangle (0, 0, width, height) at (x, y); nothing for an empty rectangle.
void UIDrawTexturePart(HalixTexture* texture, int width, int height, int x, int y);

// The three-piece strip every frame and highlight uses: the middle texture repeated from x over
// width, whole copies at steps of stepWidth while they fit, the last copy cut to what is left.
// A step of 0 or less draws one cut copy (the loop could not advance).
void UIDrawRepeatedMiddle(HalixTexture* middle, int x, int y, int width, int stepWidth, int height);
