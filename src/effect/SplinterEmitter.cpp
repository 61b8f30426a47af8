#include "effect/SplinterEmitter.h"

#include "effect/EffectRandom.h"
#include "effect/EmitterParticle.h"
#include "platform/win32/Crt.h"

void SplinterEmitter::PickDirection(HalixVector3* out) {
    // A zero vector turned by a random share of the angle: the draws are made, the result stays zero.
    (void)UnitRandom();
    (void)win32::CrtRand();
    *out = HalixVector3(0.0f, 0.0f, 0.0f);
}

void SplinterEmitter::InitParticle(EmitterParticle* particle, float /*tickTime*/) {
    PlaceAt(particle, m_Position);
    const float lifetime = PickLifetime();
    PickColour(&particle->colour);
    PickHeadingAndVelocity(particle);
    StoreLifetime(particle, lifetime);
    FinishParticle(particle);
}
