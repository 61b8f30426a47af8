#pragma once
// The point light the actor's drawing puts on an entity under the mouse.
#include <cstdint>

#include "platform/d3d9/D3DXMath.h"

struct EntityMouseOverLight {
    uint8_t m_bOn = 0;
    uint8_t m_bSecond = 0;
    float m_fFactor = 0.0f;
    D3DXVECTOR3 m_Position{0.0f, 0.0f, 0.0f};
    float m_fRed = 0.0f;
    float m_fGreen = 0.0f;
    float m_fBlue = 0.0f;
    float m_fAttenuation0 = 0.0f;
    float m_fAttenuation1 = 0.0f;
    float m_fAttenuation2 = 0.0f;
    float m_fRange = 0.0f;
};
