#pragma once
// Places the particles of one tick one after another along the emitter direction, half a particle
// width apart, starting half a width out from the emitter position.
#include "effect/ParticleEmitter.h"

class SerialShotEmitter : public ParticleEmitter {
public:
    static constexpr const char* TYPE_NAME = "SerialShot";
    SerialShotEmitter();
    void InitParticle(EmitterParticle* particle, float tickTime) override;
    int GetEmissionCount(float fraction) override { return SharedEmissionCount(fraction); }
    void OnEmitTick() override { m_SerialCounter = 1.0f; }
    float GetSerialCounter() const { return m_SerialCounter; }

private:
    float m_SerialCounter = 1.0f;
};
