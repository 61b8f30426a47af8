#pragma once
// Places particles at the emitter position with no motion of their own.
#include "effect/ParticleEmitter.h"

class SplinterEmitter : public ParticleEmitter {
public:
    static constexpr const char* TYPE_NAME = "Splinter";
    SplinterEmitter() : ParticleEmitter(TYPE_NAME) {}
    void InitParticle(EmitterParticle* particle, float tickTime) override;
    int GetEmissionCount(float fraction) override { return SharedEmissionCount(fraction); }
    // Always the zero vector.
    void PickDirection(HalixVector3* out) override;
};
