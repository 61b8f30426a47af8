/*
 * Draws one texture, cut from its top left corner to the control's size, and draws nothing while
 * hidden or without a texture.
 */
#include "ui/CUIControlImage.h"

#include "ui/UI2DBatcher.h"
#include "ui/UIControlDraw.h"

CUIControlImage::CUIControlImage() : CUIControlBase(kUIControlImage) {}

// Rotation and scale are not taken from the template and start at 0 and 1.
CUIControlImage::CUIControlImage(const CUIControlImage& tmpl) : CUIControlBase(kUIControlImage) {
    CopyFrom(tmpl);
    m_TextureId = tmpl.m_TextureId;
}

void CUIControlImage::Draw() {
    if (!m_Visible) return;
    HalixTexture* texture = UIGetTexture(m_TextureId);
    if (!texture) return;
    RECT source{0, 0, m_Width, m_Height};
    GetUI2DBatcher().DrawTextureRectEx(texture, &source, m_X, m_Y, 2, m_Rotation, m_Scale);
}
