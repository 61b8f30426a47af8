#pragma once
// Registered under its effect-file name; it changes nothing.
#include "effect/ParticleAffector.h"

class CheckCollisionToTerrianAffector : public ParticleAffector {
public:
    static constexpr const char* TYPE_NAME = "CheckCollisionToTerrian";
    CheckCollisionToTerrianAffector() : ParticleAffector(TYPE_NAME) {}
    void Affect(EmitterParticleSet& system, float tickTime) override { NoOpMethod(system, tickTime); }
    float GetStoredFloat() const { return m_Unused; }

private:
    static void NoOpMethod(EmitterParticleSet& /*system*/, float /*tickTime*/) {}
    // Kept as the kind has it; nothing reads it.
    float m_Unused = 0.01f;
};
