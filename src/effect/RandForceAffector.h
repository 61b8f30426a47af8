#pragma once
// Applies a force turned in a random direction once per tick to the particle velocities.
#include "effect/ParticleAffector.h"

class RandForceAffector : public ParticleAffector {
public:
    static constexpr const char* TYPE_NAME = "RandForce";
    RandForceAffector();
    void Affect(EmitterParticleSet& system, float tickTime) override;
    void SetForce(const HalixVector3& force) override { m_Force = force; }
    HalixVector3 GetForce() const override { return m_Force; }
    void SetApplication(int32_t mode) override { m_Application = mode; }
    int32_t GetApplication() const override { return m_Application; }

private:
    HalixVector3 m_Force{0.0f, -100.0f, 0.0f};
    int32_t m_Application = APPLY_ADD;
};
