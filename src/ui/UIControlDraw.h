#pragma once
// Texture drawing shared by the controls: interface texture ids resolved through the interface
// texture manager and the resource manager, queued through the 2D batcher on layer 2.
#include <cstdint>

#include "platform/win32/WinDefs.h"

class CUIControlBase;
class HalixTexture;

// Null when the id is 0 or unknown, or the texture cannot be had.
HalixTexture* UIGetTexture(int32_t textureId);
// A button's normal picture (its first child image); null when it has none.
HalixTexture* UIButtonPicture(const CUIControlBase* button);
// A blink shared by the buttons that pulse: 20 a step up to 255, then down to 0, and up again.
struct UIPulse {
    int alpha = 0;
    bool rising = true;
    int Step() {
        alpha += rising ? 20 : -20;
        if (alpha >= 255) alpha = 255, rising = false;
        if (alpha <= 0) alpha = 0, rising = true;
        return alpha;
    }
};
// The whole texture at (x, y).
void UIDrawTexture(HalixTexture* texture, int x, int y);
// The source rectangle (0, 0, width, height) at (x, y); nothing for an empty rectangle.
void UIDrawTexturePart(HalixTexture* texture, int width, int height, int x, int y);
// The same cut to the clip rectangle (right and bottom outside): the source loses what the clip
// cuts off, so a picture scrolled past the edge shows its remaining part in place.
void UIDrawTexturePartClipped(HalixTexture* texture, int width, int height, int x, int y, const RECT& clip);

// A texture repeated from (x, y) over length, rightwards or downwards: whole copies at steps of
// step while the step is shorter than what is left, then one copy cut to the length left (and to
// breadth across). A step of 0 or less draws that one cut copy (the loop could not advance).
void UIDrawRepeated(HalixTexture* texture, int x, int y, int length, int step, int breadth, bool down);
// The middle of the three-piece strips every frame and highlight uses.
inline void UIDrawRepeatedMiddle(HalixTexture* middle, int x, int y, int width, int stepWidth, int height) {
    UIDrawRepeated(middle, x, y, width, stepWidth, height, false);
}
