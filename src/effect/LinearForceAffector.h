/*
 * Supplies the settings of a force affector by overriding the base class's hooks, which otherwise
 * drop the values. Until they are set, the force is 100 units along negative Y and the mode is
 * additive.
 */
#pragma once
// Applies a constant force to the particle velocities, by application mode.
#include "effect/ParticleAffector.h"

class LinearForceAffector : public ParticleAffector {
public:
    static constexpr const char* TYPE_NAME = "LinearForce";
    LinearForceAffector();
    void Affect(EmitterParticleSet& system, float tickTime) override;
    void SetForce(const HalixVector3& force) override { m_Force = force; }
    HalixVector3 GetForce() const override { return m_Force; }
    void SetApplication(int32_t mode) override { m_Application = mode; }
    int32_t GetApplication() const override { return m_Application; }

private:
    HalixVector3 m_Force{0.0f, -100.0f, 0.0f};
    int32_t m_Application = APPLY_ADD;
};
