#pragma once
// A projectile aimed at one target of an attack: it waits at the shooter's launch bone until it is
// fired, then homes in on a point between the target's spine and head, carrying its running effect and
// a ribbon trail, and reports its arrival to the projectile controllers once. Pooled and reused.
#include <cstdint>
#include <string>

#include "core/HalixID2.h"
#include "effect/UFO_Entity.h"
#include "effect/polygon/S_ProgramaticEffect.h"
#include "render/HalixVector3.h"

class ProgEffectDefinition;

class TargetTraceFlyingObject : public UFO_Entity {
public:
    static constexpr float kBoneRange = 400.0f;
    static constexpr float kLaunchHeight = 120.0f;
    static constexpr float kHeadHeight = 180.0f;
    static constexpr float kSpeed = 3000.0f;
    static constexpr float kJitterStep = 30.0f;
    static constexpr float kJitterAngle = 0.2f * 1.5707963f;
    static constexpr float kLifetime = 2.0f;
    static constexpr float kArrivalDistance = 300.0f;

    TargetTraceFlyingObject();
    ~TargetTraceFlyingObject() override;

    void Update() override;
    void Render() override;
    void TrackTarget() override;
    void Fly() override;
    void Activate() override;
    virtual void Reset();
    virtual void Start();

    void SetEffectDefinition(const ProgEffectDefinition* definition);
    void Init(const HalixID2& shooter, const HalixID2& target);
    // The aim point on the target and the shooter's position; false when either cannot be had.
    bool OnUFOFlying(D3DXVECTOR3* aim, D3DXVECTOR3* shooterPosition);

    const HalixID2& GetShooter() const { return m_Shooter; }
    const HalixID2& GetTarget() const { return m_Target; }
    bool HasArrived() const { return m_bArrived != 0; }
    bool IsNotified() const { return m_bNotified != 0; }
    bool IsSpread() const { return m_bSpread != 0; }
    void SetSpread(bool spread) { m_bSpread = spread ? 1 : 0; }
    float GetFlightTime() const { return m_FlightTime; }
    const std::string& GetLaunchBone() const { return m_LaunchBone; }
    const std::string& GetAimBone() const { return m_AimBone; }
    const std::string& GetEffectName() const { return m_EffectName; }

protected:
    // The frame's time step in seconds.
    static float FrameStep();
    void AdvanceTrail();

    HalixID2 m_Shooter;
    HalixID2 m_Target;
    uint8_t m_bArrived = 0;
    uint8_t m_bNotified = 0;
    uint8_t m_bSpread = 0;
    // A target without an actor is reported once per launch, not every frame.
    uint8_t m_bActorNullReported = 0;
    std::string m_LaunchBone;
    std::string m_AimBone;
    std::string m_EffectName;
    S_ProgramaticEffect m_Trail;
    HalixVector3 m_TrailPoint;
    float m_FlightTime = 0.0f;
};
