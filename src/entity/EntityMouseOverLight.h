#pragma once
// The point light the actor's drawing puts on an entity under the mouse.
#include <cstdint>

#include "platform/d3d9/D3DXMath.h"

// A highlight that ends by itself: on, a cancel request, the duration and start time in seconds of the
// system clock's elapsed time.
struct TimedFlag {
    uint8_t m_bOn = 0;
    uint8_t m_bSecond = 0;
    float m_fFactor = 0.0f;
    float m_fStartTime = 0.0f;

    // Ends the flag on a cancel request or once the duration has passed.
    void Update(float now) {
        if (!m_bOn || m_bSecond) {
            m_bOn = 0;
            m_bSecond = 0;
            return;
        }
        if (now - m_fStartTime > m_fFactor) m_bOn = 0;
    }
};

// The flag is on while the light shines; its position, colour and attenuation go to the shader light.
struct EntityMouseOverLight : TimedFlag {
    D3DXVECTOR3 m_Position{0.0f, 0.0f, 0.0f};
    float m_fRed = 0.0f;
    float m_fGreen = 0.0f;
    float m_fBlue = 0.0f;
    float m_fAttenuation0 = 0.0f;
    float m_fAttenuation1 = 0.0f;
    float m_fAttenuation2 = 0.0f;
    float m_fRange = 0.0f;
};
