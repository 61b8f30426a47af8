/*
 * Starts each particle on a level circle round the emitter, at a random whole degree from 0 to 359
 * that is kept for later reading; kind slot 2 sets the radius.
 */
#include "effect/RotationEmitter.h"

#include <cmath>

#include "platform/win32/Crt.h"

RotationEmitter::RotationEmitter() : ParticleEmitter(TYPE_NAME) {
    m_Direction = HalixVector3(0.0f, 0.0f, 1.0f);
    m_Up = HalixVector3(0.0f, 0.0f, 1.0f);
}

void RotationEmitter::OnKindValue(int slot, float value) {
    if (slot == 2) m_Radius = value;
}

void RotationEmitter::InitParticle(EmitterParticle* particle, float /*tickTime*/) {
    m_LastAngleDegrees = win32::CrtRand() % 360;
    // Twice the degrees times half a degree in radians: 90 gives about 1.5708.
    const float theta = static_cast<float>(2 * m_LastAngleDegrees) * 0.008726644f;
    const HalixVector3 start(m_Position.x + std::cos(theta) * m_Radius, m_Position.y,
                             m_Position.z + std::sin(theta) * m_Radius);
    InitCommon(particle, start);
}
