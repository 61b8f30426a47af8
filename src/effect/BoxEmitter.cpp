/*
 * Spawns particles at random points of an axis-aligned box. The setters turn the sizes into three
 * half-length axes, and InitParticle adds a random share of each axis to the emitter position.
 */
#include "effect/BoxEmitter.h"

#include "effect/EffectRandom.h"

BoxEmitter::BoxEmitter() : ParticleEmitter(TYPE_NAME) {
    m_Direction = HalixVector3(0.0f, 0.0f, 1.0f);
    m_Up = HalixVector3(0.0f, 1.0f, 0.0f);
}

void BoxEmitter::SetDirection(const HalixVector3& direction) {
    ParticleEmitter::SetDirection(direction);
    UpdateAxes();
}

void BoxEmitter::SetWidth(float width) {
    m_Width = width;
    UpdateAxes();
}

void BoxEmitter::SetHeight(float height) {
    m_Height = height;
    UpdateAxes();
}

void BoxEmitter::SetDepth(float depth) {
    m_Depth = depth;
    UpdateAxes();
}

void BoxEmitter::UpdateAxes() {
    // The axes are fixed to x, y and z, so the direction does not turn the box.
    m_XAxis = HalixVector3(m_Width * 0.5f, 0.0f, 0.0f);
    m_YAxis = HalixVector3(0.0f, m_Height * 0.5f, 0.0f);
    m_ZAxis = HalixVector3(0.0f, 0.0f, m_Depth * 0.5f);
}

void BoxEmitter::InitParticle(EmitterParticle* particle, float /*tickTime*/) {
    const float r1 = UnitRandom();
    const float r2 = UnitRandom();
    const float r3 = UnitRandom();
    // Maps a draw of 0 to -1, 0.5 to 0 and 1 to +1; a width of 10 thus gives x offsets from -5 to
    // 5.
    const HalixVector3 start = m_Position + m_XAxis * (2.0f * r1 - 1.0f) + m_YAxis * (2.0f * r2 - 1.0f) +
                               m_ZAxis * (2.0f * r3 - 1.0f);
    InitCommon(particle, start);
}
