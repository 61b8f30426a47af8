/*
 * Declares the concrete classes that TypedParticleSystem::Create hands out. The base's Update
 * calls Move on each active pass and then Emit, unless emission is stopped or the emitter is too
 * far away or out of view.
 */
#pragma once
// The kinds of typed particle system, one per SystemType: how each emits and moves its particles.
#include "effect/TypedParticleSystem.h"

class SprayParticleSystem final : public TypedParticleSystem {
public:
    void Emit(float dt) override;
    void Move(float dt) override;
    uint8_t BurstDone = 0;
};

class FountainParticleSystem final : public TypedParticleSystem {
public:
    static constexpr float kGravity = 980.0f;
    void Emit(float dt) override;
    void Move(float dt) override;
    uint8_t BurstDone = 0;
};

class GatherParticleSystem final : public TypedParticleSystem {
public:
    void Emit(float dt) override;
    void Move(float dt) override;
    D3DXVECTOR3 AttractorWorld{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 EmitterWorld{0.0f, 0.0f, 0.0f};
    float AttractStrength = 0.0f;
    uint8_t BurstDone = 0;
};

class WhirlParticleSystem final : public TypedParticleSystem {
public:
    // With StepMove at 0, StepParticle leaves Position alone, so this kind's Move has to place its
    // particles itself.
    WhirlParticleSystem() { StepMove = 0; }
    void Emit(float dt) override;
    void Move(float dt) override;
};

// Both steps are empty, so Update and Render run over a list that this class never fills.
class InertParticleSystem final : public TypedParticleSystem {
public:
    void Emit(float) override {}
    void Move(float) override {}
};

class RingParticleSystem final : public TypedParticleSystem {
public:
    void Emit(float dt) override;
    void Move(float dt) override;
    uint8_t BurstDone = 0;
};
