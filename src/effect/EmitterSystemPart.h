#pragma once
// The run-time part of an emitter-system item: once it starts it runs one emitter-driven particle
// system from the item's template, until its key tracks end or it has lived 7 seconds.
#include <memory>

#include "effect/EffectPart.h"
#include "effect/EmitterParticlePool.h"

class EmitterParticleSystem;
class EmitterSystemPartTemplate;
struct EmitterSystemSettings;
using ParticleSystemTemplate = EmitterSystemSettings;

class EmitterSystemPart : public EffectPart {
public:
    static constexpr float kLifeLimit = 7.0f;

    EmitterSystemPart(const EmitterSystemPartTemplate* part, EffectInstance* instance);
    ~EmitterSystemPart() override;

    bool Update(float dt) override;
    void Render() override;
    void LoadResources() override;
    void ReleaseResources() override;
    // The system runs on after a stop: it ends by its own rules.
    void Stop() override {}

    EmitterParticleSystem* GetSystem() const { return m_pSystem.get(); }
    float GetLifeTimer() const { return m_LifeTimer; }

private:
    const ParticleSystemTemplate* GetSystemTemplate() const;

    std::unique_ptr<EmitterParticleSystem> m_pSystem;
    float m_LifeTimer = 0.0f;
};

// The particle element of an effect: an emitter item's part by its other name.
using ParticleEffectElement = EmitterSystemPart;

// Has effect instances make this part for their emitter-system items; creates the particle pool when
// there is none (the caller owns it; null when one exists).
EmitterParticlePool* InstallEmitterSystemParts();
