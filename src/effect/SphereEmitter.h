#pragma once
// Places particles on a sphere round the emitter position, each in a fresh random direction.
#include "effect/ParticleEmitter.h"

class SphereEmitter : public ParticleEmitter {
public:
    static constexpr const char* TYPE_NAME = "Sphere";
    SphereEmitter();
    void InitParticle(EmitterParticle* particle, float tickTime) override;
    int GetEmissionCount(float fraction) override { return SharedEmissionCount(fraction); }
    float GetRadius() const { return m_Radius; }

protected:
    void OnKindValue(int slot, float value) override;

private:
    float m_Radius = 3.0f;
};
