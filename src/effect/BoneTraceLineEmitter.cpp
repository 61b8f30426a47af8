/*
 * Spawns particles along part of a line that the caller supplies. SetLine applies the two
 * fractions at the moment it is called, so fractions changed later, by SetFractions or
 * OnKindValue, take effect only with the next SetLine.
 */
#include "effect/BoneTraceLineEmitter.h"

#include "effect/EffectRandom.h"

BoneTraceLineEmitter::BoneTraceLineEmitter() : ParticleEmitter(TYPE_NAME) {
    m_Direction = HalixVector3(0.0f, 0.0f, 1.0f);
    m_Up = HalixVector3(0.0f, 1.0f, 0.0f);
}

void BoneTraceLineEmitter::OnKindValue(int slot, float value) {
    if (slot == 1) m_StartFraction = value;
    if (slot == 2) m_EndFraction = value;
}

void BoneTraceLineEmitter::SetFractions(float startFraction, float endFraction) {
    m_StartFraction = startFraction;
    m_EndFraction = endFraction;
}

void BoneTraceLineEmitter::SetLine(const HalixVector3& a, const HalixVector3& b) {
    const HalixVector3 d = b - a;
    // With a at x = 0, b at x = 10 and fractions 0.2 and 0.6, the segment runs from x = 2 to x =
    // 6.
    m_SegmentStart = a + d * m_StartFraction;
    m_SegmentEnd = a + d * m_EndFraction;
}

void BoneTraceLineEmitter::InitParticle(EmitterParticle* particle, float /*tickTime*/) {
    const float r = UnitRandom();
    InitCommon(particle, m_SegmentStart + (m_SegmentEnd - m_SegmentStart) * r);
}
