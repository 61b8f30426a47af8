#pragma once
// Places particles at random on the soul axis below the origin.
#include "effect/ParticleEmitter.h"

class SoulEmitter : public ParticleEmitter {
public:
    static constexpr const char* TYPE_NAME = "Soul";
    SoulEmitter();
    void InitParticle(EmitterParticle* particle, float tickTime) override;
    int GetEmissionCount(float fraction) override { return SharedEmissionCount(fraction); }
    const HalixVector3& GetSoulAxis() const { return m_SoulAxis; }

protected:
    void OnKindValue(int slot, float value) override;

private:
    // Kept from the record; nothing reads them.
    float m_KindValues[3] = {0.0f, 0.0f, 0.0f};
    HalixVector3 m_SoulAxis{0.0f, 1.0f, 0.0f};
};
