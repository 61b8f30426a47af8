/*
 * Passes m_Position unchanged to the shared particle set-up.
 */
#include "effect/PointEmitter.h"

void PointEmitter::InitParticle(EmitterParticle* particle, float /*tickTime*/) {
    InitCommon(particle, m_Position);
}
