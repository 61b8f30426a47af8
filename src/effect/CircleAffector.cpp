/*
 * Recomputes each particle's velocity on every tick from its place relative to its emitter. The
 * velocity is replaced, not added to, so pull and lift do not build up over ticks and earlier
 * velocity changes are lost.
 */
#include "effect/CircleAffector.h"

#include "effect/EmitterParticle.h"
#include "effect/EmitterParticleSet.h"
#include "effect/ParticleEmitter.h"

void CircleAffector::Affect(EmitterParticleSet& system, float tickTime) {
    for (size_t n = 0; n < system.GetParticleCount(); ++n) {
        EmitterParticle* particle = system.GetParticle(n);
        if (!particle) continue;
        // The emitter index is read as 16 bits; a particle whose emitter is gone is left alone.
        ParticleEmitter* emitter = system.GetEmitter(static_cast<uint16_t>(particle->emitterIndex));
        if (!emitter) continue;
        HalixVector3 centre;
        emitter->GetPosition(&centre);
        HalixVector3 outward = particle->position - centre;
        NormalizeInPlace(&outward);
        HalixVector3 tangent(-outward.z, 0.0f, outward.x);
        // Dropping y shortens the vector: outward (0.6, 0.8, 0) gives (0, 0, 0.6), which must
        // return to length 1 for m_Speed to hold.
        NormalizeInPlace(&tangent);
        HalixVector3 v = tangent * m_Speed;
        v -= outward * m_Pull * tickTime;
        v.y += m_Lift * tickTime;
        particle->velocity = v;
    }
}
