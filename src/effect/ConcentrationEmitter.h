#pragma once
// Places particles on a sphere round the emitter position flying in ("in"), or at its centre flying out.
#include "effect/ParticleEmitter.h"

class ConcentrationEmitter : public ParticleEmitter {
public:
    static constexpr const char* TYPE_NAME = "Concentration";
    ConcentrationEmitter();
    void InitParticle(EmitterParticle* particle, float tickTime) override;
    int GetEmissionCount(float fraction) override { return SharedEmissionCount(fraction); }
    void SetMode(std::string mode) { m_Mode = std::move(mode); }
    const std::string& GetMode() const { return m_Mode; }
    float GetRadius() const { return m_Radius; }

protected:
    void OnKindValue(int slot, float value) override;

private:
    float m_Radius = 300.0f;
    std::string m_Mode = "in";
};
