#pragma once
// The registry of particle emitter and affector kinds: the templates read from the effect file ask it
// for emitters and affectors by type name (exact, case-sensitive). One per process.
#include <map>
#include <memory>

#include "effect/EffectTypeName.h"
#include "effect/ParticleEmitterFactory.h"

class Halix3DClass;

class ParticleSystemManager {
public:
    explicit ParticleSystemManager(Halix3DClass* system3D);
    ParticleSystemManager(const ParticleSystemManager&) = delete;
    ParticleSystemManager& operator=(const ParticleSystemManager&) = delete;
    virtual ~ParticleSystemManager();

    static ParticleSystemManager* GetInstance() { return s_pInstance; }

    // Registers the built-in kinds; runs before any effect template is read.
    void Init();
    void RegisterDefaultFactories();
    // Takes ownership. A later factory under a name already held replaces the earlier one.
    void AddEmitterFactory(ParticleEmitterFactory* factory);
    void AddAffectorFactory(ParticleAffectorFactory* factory);

    // A new object owned by the caller, or null (with a log line the first time for that name) when no
    // factory carries the name; callers skip the record then.
    ParticleEmitter* CreateEmitter(const EffectTypeName& typeName) const;
    ParticleAffector* CreateAffector(const EffectTypeName& typeName) const;

    size_t GetEmitterFactoryCount() const { return m_EmitterFactories.size(); }
    size_t GetAffectorFactoryCount() const { return m_AffectorFactories.size(); }
    Halix3DClass* Get3DSystem() const { return m_p3DSystem; }

private:
    inline static ParticleSystemManager* s_pInstance = nullptr;
    std::map<EffectTypeName, std::unique_ptr<ParticleEmitterFactory>> m_EmitterFactories;
    std::map<EffectTypeName, std::unique_ptr<ParticleAffectorFactory>> m_AffectorFactories;
    Halix3DClass* m_p3DSystem = nullptr;
};

// Creates the process's manager and registers the built-in kinds; the caller owns the result.
ParticleSystemManager* InstallParticleSystemManager(Halix3DClass* system3D);
