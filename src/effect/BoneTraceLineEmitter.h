#pragma once
// Places particles at random on a stretch of the line between two bone points.
#include "effect/ParticleEmitter.h"

class BoneTraceLineEmitter : public ParticleEmitter {
public:
    static constexpr const char* TYPE_NAME = "BoneTraceLineEmitter";
    BoneTraceLineEmitter();
    void InitParticle(EmitterParticle* particle, float tickTime) override;
    int GetEmissionCount(float fraction) override { return SharedEmissionCount(fraction); }
    // The segment from a + (b - a) x startFraction to a + (b - a) x endFraction.
    void SetLine(const HalixVector3& a, const HalixVector3& b);
    void SetFractions(float startFraction, float endFraction);
    float GetStartFraction() const { return m_StartFraction; }
    float GetEndFraction() const { return m_EndFraction; }
    const HalixVector3& GetSegmentStart() const { return m_SegmentStart; }
    const HalixVector3& GetSegmentEnd() const { return m_SegmentEnd; }

protected:
    void OnKindValue(int slot, float value) override;

private:
    float m_StartFraction = 0.0f;
    float m_EndFraction = 0.0f;
    HalixVector3 m_SegmentStart{0.0f, 0.0f, 0.0f};
    HalixVector3 m_SegmentEnd{0.0f, 0.0f, 0.0f};
};
