/*
 * Starts each particle one radius away from the emitter along an axis taken from a random
 * rotation. That axis also replaces the emitter direction, so the direction set in the constructor
 * lasts only until the first particle.
 */
#include "effect/SphereEmitter.h"

#include <cmath>

#include "platform/win32/Crt.h"
#include "render/HalixMatrix.h"

SphereEmitter::SphereEmitter() : ParticleEmitter(TYPE_NAME) {
    m_Direction = HalixVector3(0.0f, 0.0f, 1.0f);
    m_Up = HalixVector3(0.0f, 0.0f, 1.0f);
}

void SphereEmitter::OnKindValue(int slot, float value) {
    if (slot == 1) m_Radius = value;
}

namespace {

// The draw is taken as whole radians and reduced to one turn: 7 becomes about 0.7168.
float RandomTurn() {
    return static_cast<float>(
        std::fmod(static_cast<double>(static_cast<float>(win32::CrtRand())), 6.283185005187988));
}

}  // namespace

void SphereEmitter::InitParticle(EmitterParticle* particle, float /*tickTime*/) {
    const float a = RandomTurn();
    const float b = RandomTurn();
    const float c = RandomTurn();
    HalixMatrix rotation;
    D3DXVECTOR3 first, second, third;
    rotation.SetRotationAxes(a, b, c, &first, &second, &third);
    // The particle leaves along the new axis, so the emitter direction follows it.
    m_Direction = third;
    InitCommon(particle, m_Position + m_Direction * m_Radius);
}
