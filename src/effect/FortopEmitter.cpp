/*
 * Starts particles at random points of a circle in the XZ plane, with a radius taken from kind
 * value 2. InitParticle picks the place, then flags, colour and lifetime come from the shared
 * emitter helpers.
 */
#include "effect/FortopEmitter.h"

#include <cmath>

#include "effect/EffectRandom.h"
#include "effect/EmitterParticle.h"

FortopEmitter::FortopEmitter() : ParticleEmitter(TYPE_NAME) {
    m_Direction = HalixVector3(0.0f, 0.0f, 1.0f);
    m_Up = HalixVector3(0.0f, 0.0f, 1.0f);
}

void FortopEmitter::OnKindValue(int slot, float value) {
    switch (slot) {
        case 1:
            m_KindValue1 = value;
            break;
        case 2:
            m_Radius = value;
            break;
        case 3:
            m_KindValue3 = value;
            break;
        case 4:
            m_KindValue4 = value;
            break;
        default:
            break;
    }
}

void FortopEmitter::InitParticle(EmitterParticle* particle, float /*tickTime*/) {
    // A quarter turn times four covers the full circle: a random 0.25 with radius 3 gives about
    // (0, 0, 3).
    const float theta = UnitRandom() * 1.5707963f * 4.0f;
    // Origin, heading and velocity stay as the pool slot holds them.
    particle->position = HalixVector3(std::cos(theta) * m_Radius, 0.0f, std::sin(theta) * m_Radius);
    CopyFlags(particle);
    PickColour(&particle->colour);
    StoreLifetime(particle, PickLifetime());
    FinishParticle(particle);
}
