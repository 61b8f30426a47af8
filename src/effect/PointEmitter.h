/*
 * Declares an emitter kind that leaves its emission count to shared base code.
 */
#pragma once
// Places every particle at the emitter position.
#include "effect/ParticleEmitter.h"

class PointEmitter : public ParticleEmitter {
public:
    // The factory registers the kind under this name, so lookups depend on it.
    static constexpr const char* TYPE_NAME = "Point";
    PointEmitter() : ParticleEmitter(TYPE_NAME) {}
    void InitParticle(EmitterParticle* particle, float tickTime) override;
    int GetEmissionCount(float fraction) override { return SharedEmissionCount(fraction); }
};
