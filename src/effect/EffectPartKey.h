#pragma once
// One animation key of a part template: how long it lasts and the values it moves between.
#include <cstddef>
#include <cstdint>

#include "effect/EffectColour.h"
#include "platform/d3d9/D3DXMath.h"

class EffectPartKey {
public:
    static constexpr size_t kRecordSize = 116;

    // Copies a key record (kRecordSize bytes); nothing for a null key. Non-finite numbers read as 0.
    static void FromRecord(EffectPartKey* key, const uint8_t* record);

    float m_Duration = 0.0f;
    EffectColour m_StartColour;
    EffectColour m_EndColour;
    D3DXVECTOR3 m_StartScale{1.0f, 1.0f, 1.0f};
    D3DXVECTOR3 m_EndScale{1.0f, 1.0f, 1.0f};
    D3DXVECTOR3 m_StartRotation{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_EndRotation{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_StartTranslation{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_EndTranslation{0.0f, 0.0f, 0.0f};
    EffectColour m_ColourRate{0, 0, 0, 0};
    D3DXVECTOR3 m_ScaleRate{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_RotationRate{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_TranslationRate{0.0f, 0.0f, 0.0f};
    float m_ScrollSpeedU = 0.0f;
    float m_ScrollSpeedV = 0.0f;
    uint32_t m_Reserved = 0;
};
