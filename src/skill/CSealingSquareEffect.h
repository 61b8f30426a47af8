#pragma once
// A marked square on the ground: a terrain decal rebuilt at the centre every update while the effect
// is active and shown, drawn with the lock-line texture.
#include "effect/CSpecialEffectBaseInstance.h"
#include "platform/d3d9/D3DXMath.h"
#include "skill/ZeravTerrainDecalPlane.h"

class CSealingSquareEffect final : public CSpecialEffectBaseInstance {
public:
    static constexpr float kDefaultSize = 32.0f;
    static constexpr int kDecalTexture = 10;

    CSealingSquareEffect();

    bool Process() override;
    void Render() override;

    void SetCentre(const D3DXVECTOR3& centre) { m_Centre = centre; }
    const D3DXVECTOR3& GetCentre() const { return m_Centre; }
    void SetSize(float width, float depth) {
        m_Width = width;
        m_Depth = depth;
    }
    // Turned squares are placed by their angles; unturned ones follow the ground as built.
    void SetRotation(bool rotate, const D3DXVECTOR3& angles) {
        m_bRotate = rotate;
        m_Angles = angles;
    }
    const ZeravTerrainDecalPlane& GetDecal() const { return m_Decal; }

private:
    float m_Width = kDefaultSize;
    float m_Depth = kDefaultSize;
    ZeravTerrainDecalPlane m_Decal;
    bool m_bRotate = false;
    D3DXVECTOR3 m_Angles{0, 0, 0};
    D3DXVECTOR3 m_Centre{0, 0, 0};
};
