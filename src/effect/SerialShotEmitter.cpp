/*
 * Lines particles up along the emitter direction, using a counter that grows by one per particle
 * and is put back to 1 by OnEmitTick.
 */
#include "effect/SerialShotEmitter.h"

#include "core/DebugTrace.h"
#include "effect/EmitterParticle.h"

SerialShotEmitter::SerialShotEmitter() : ParticleEmitter(TYPE_NAME) {
    m_Direction = HalixVector3(0.0f, 0.0f, 1.0f);
    m_Up = HalixVector3(0.0f, 0.0f, 1.0f);
}

void SerialShotEmitter::InitParticle(EmitterParticle* particle, float /*tickTime*/) {
    // Stepped along the emitter direction: the fresh slot has no heading to step along yet.
    HalixVector3 direction = m_Direction;
    NormalizeInPlace(&direction);
    // With a width of 2 the first particle starts 1 unit out and the second 2 units out. The width
    // is the one already held in the particle slot.
    const HalixVector3 start = m_Position + direction * (particle->width * m_SerialCounter * 0.5f);
    particle->position = start;
    particle->origin = start;
    particle->heading *= m_MinSpeed;
    StoreLifetime(particle, PickLifetime());
    m_SerialCounter += 1.0f;
    DebugTrace("serialshot\n");
    PickColour(&particle->colour);
    PickHeadingAndVelocity(particle);
    StoreLifetime(particle, PickLifetime());
    FinishParticle(particle);
}
