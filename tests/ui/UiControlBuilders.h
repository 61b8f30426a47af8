#pragma once
// Controls built in code for the tests: images, buttons with a normal image, and a vertical scroll
// bar with 10-pixel arrows and 4-pixel thumb pieces, placed as a window would place them.
#include <memory>

#include "ui/CUIControlButton.h"
#include "ui/CUIControlImage.h"
#include "ui/CUIControlScrollBar.h"

namespace uitest {

inline CUIControlImage* NewImage(int32_t texture, int w, int h) {
    auto* image = new CUIControlImage();
    image->m_TextureId = texture;
    image->m_Width = image->m_Width2 = w;
    image->m_Height = image->m_Height2 = h;
    return image;
}

inline CUIControlButton* NewButton(int w, int h, int32_t texture = 0) {
    auto* button = new CUIControlButton();
    button->m_Width = w;
    button->m_Height = h;
    if (texture) button->AddChild(NewImage(texture, w, h));
    return button;
}

inline CUIControlScrollBar* NewScrollBar(int orientation, int width, int height) {
    auto* bar = new CUIControlScrollBar();
    bar->m_Orientation = orientation;
    bar->m_Width = width;
    bar->m_Height = height;
    bar->AddChild(NewButton(width, 10));
    bar->AddChild(NewButton(width, 10));
    bar->AddChild(NewButton(width, 10, 110));
    bar->AddChild(NewButton(width, 10));
    for (int32_t t : {111, 112, 113}) bar->AddChild(NewImage(t, width, 4));
    bar->Arrange();
    return bar;
}

}  // namespace uitest
