#pragma once
// One interface texture at the control's position, cut to the control's size.
#include <cstdint>

#include "ui/CUIControlBase.h"

class CUIControlImage : public CUIControlBase {
public:
    CUIControlImage();
    // Base fields and the texture id of a template.
    explicit CUIControlImage(const CUIControlImage& tmpl);

    int32_t GetImageTextureId() const override { return m_TextureId; }
    void Draw() override;

    int32_t m_TextureId = 0;
    float m_Rotation = 0.0f;
    float m_Scale = 1.0f;
};
