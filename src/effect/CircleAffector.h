#pragma once
// Turns the particle velocities into a horizontal circling round their emitter, with pull and lift.
#include "effect/ParticleAffector.h"

class CircleAffector : public ParticleAffector {
public:
    static constexpr const char* TYPE_NAME = "Circle";
    CircleAffector() : ParticleAffector(TYPE_NAME) {}
    void Affect(EmitterParticleSet& system, float tickTime) override;
    void SetPull(float pull) { m_Pull = pull; }
    void SetLift(float lift) { m_Lift = lift; }
    void SetSpeed(float speed) { m_Speed = speed; }
    float GetPull() const { return m_Pull; }
    float GetLift() const { return m_Lift; }
    float GetSpeed() const { return m_Speed; }

private:
    float m_Pull = 0.0f;
    float m_Lift = 0.0f;
    float m_Speed = 0.0f;
};
