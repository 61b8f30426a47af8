/*
 * Each new particle gets a random direction scaled to the radius; the mode decides whether that
 * offset is its start point or only its way out.
 */
#include "effect/ConcentrationEmitter.h"

#include "effect/EffectRandom.h"
#include "effect/EmitterParticle.h"

ConcentrationEmitter::ConcentrationEmitter() : ParticleEmitter(TYPE_NAME) {
    m_Direction = HalixVector3(0.0f, 0.0f, 1.0f);
    m_Up = HalixVector3(0.0f, 0.0f, 1.0f);
}

void ConcentrationEmitter::OnKindValue(int slot, float value) {
    if (slot == 1) m_Radius = value;
}

void ConcentrationEmitter::InitParticle(EmitterParticle* particle, float /*tickTime*/) {
    const float x = SymmetricRandom();
    const float y = SymmetricRandom();
    const float z = SymmetricRandom();
    HalixVector3 v(x, y, z);
    NormalizeInPlace(&v);
    v *= m_Radius;
    HalixVector3 direction;
    // The match is exact: a mode other than "in" sends particles outwards from the centre, and the
    // radius then has no effect on them.
    if (m_Mode == "in") {
        particle->position = m_Position + v;
        direction = -v;
    } else {
        particle->position = m_Position;
        direction = v;
    }
    // The direction still has the radius as its length, so it is brought back to length one before
    // ApplySpeed.
    NormalizeInPlace(&direction);
    // No direction pick: only the speed varies.
    PickColour(&particle->colour);
    HalixVector3 heading = direction;
    ApplySpeed(&heading);
    particle->heading = heading;
    HalixVector3 velocity = direction;
    ApplySpeed(&velocity);
    particle->velocity = velocity;
    StoreLifetime(particle, PickLifetime());
    FinishParticle(particle);
}
