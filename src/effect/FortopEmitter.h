#pragma once
// Places particles at random on a horizontal circle round the world origin; they start at rest.
#include "effect/ParticleEmitter.h"

class FortopEmitter : public ParticleEmitter {
public:
    static constexpr const char* TYPE_NAME = "Fortop";
    FortopEmitter();
    void InitParticle(EmitterParticle* particle, float tickTime) override;
    int GetEmissionCount(float fraction) override { return SharedEmissionCount(fraction); }
    float GetRadius() const { return m_Radius; }

protected:
    void OnKindValue(int slot, float value) override;

private:
    // Values 1, 3 and 4 are kept from the record; nothing reads them.
    float m_KindValue1 = 0.0f;
    float m_Radius = 3.0f;
    float m_KindValue3 = 0.0f;
    float m_KindValue4 = 0.0f;
};
