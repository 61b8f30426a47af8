/*
 * Starts particles at a random distance against the soul axis: with the default axis, a draw of
 * 0.3 gives (0, -3, 0).
 */
#include "effect/SoulEmitter.h"

#include "effect/EffectRandom.h"

SoulEmitter::SoulEmitter() : ParticleEmitter(TYPE_NAME) {
    m_Direction = HalixVector3(0.0f, 0.0f, 1.0f);
    m_Up = HalixVector3(0.0f, 0.0f, 1.0f);
}

void SoulEmitter::OnKindValue(int slot, float value) {
    // Slots 1 to 3 land in elements 0 to 2.
    if (slot >= 1 && slot <= 3) m_KindValues[slot - 1] = value;
}

void SoulEmitter::InitParticle(EmitterParticle* particle, float /*tickTime*/) {
    const float k = UnitRandom() * 10.0f;
    InitCommon(particle, m_SoulAxis * -k);
}
