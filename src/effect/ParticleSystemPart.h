#pragma once
// The run-time part of a particle item: owns the typed particle system its description names, feeds
// it the part's place every frame and lets its particles live out their lives after the part ends.
#include <memory>

#include "effect/EffectPart.h"
#include "effect/ParticleSystemDesc.h"
#include "effect/TypedParticleSystem.h"

class ParticlePartTemplate;
class PolygonQuadPool;
class ParticlePool;

class ParticleSystemPart final : public EffectPart {
public:
    // How long a finished part waits for its particles.
    static constexpr float kLingerLimit = 10.0f;

    ParticleSystemPart(const ParticlePartTemplate* part, EffectInstance* instance);
    ~ParticleSystemPart() override;

    // Decodes the item's description and makes the system of its kind (none for an unknown kind or
    // a block that does not decode).
    void CreateSystem();

    void LoadResources() override {}
    void ReleaseResources() override {}
    void Stop() override;
    bool Update(float dt) override;
    void Render() override;

    TypedParticleSystem* GetSystem() const { return m_pSystem.get(); }
    const ParticleSystemDesc& GetDesc() const { return m_Desc; }

private:
    void CopyTransform();

    ParticleSystemDesc m_Desc;
    std::unique_ptr<TypedParticleSystem> m_pSystem;
    float m_Linger = 0.0f;
    bool m_bEnded = false;
};

// The polygon element of an effect: a particle item's part by its other name.
using PolygonEffectElement = ParticleSystemPart;

// The process-wide record pools of the effect engine, made at start-up.
class EffectObjectPools {
public:
    EffectObjectPools();
    ~EffectObjectPools();

private:
    std::unique_ptr<PolygonQuadPool> m_pQuads;
    std::unique_ptr<ParticlePool> m_pParticles;
};

// Makes the pools and has effect instances make typed particle-system parts for their particle items.
EffectObjectPools* InstallTypedParticleSystems();
