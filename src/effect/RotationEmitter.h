#pragma once
// Places particles at a random whole degree on a horizontal circle round the emitter position.
#include "effect/ParticleEmitter.h"

class RotationEmitter : public ParticleEmitter {
public:
    static constexpr const char* TYPE_NAME = "Rotation";
    RotationEmitter();
    void InitParticle(EmitterParticle* particle, float tickTime) override;
    int GetEmissionCount(float fraction) override { return SharedEmissionCount(fraction); }
    int32_t GetLastAngleDegrees() const { return m_LastAngleDegrees; }
    float GetRadius() const { return m_Radius; }

protected:
    void OnKindValue(int slot, float value) override;

private:
    int32_t m_LastAngleDegrees = 0;
    float m_Radius = 3.0f;
};
