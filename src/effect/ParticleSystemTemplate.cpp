/*
 * Adds emitters and affectors to a particle-system template by asking the process's manager for
 * the named kind. The template keeps what it adds, and the returned pointer lets the caller set it
 * up; null means nothing was added.
 */
#include "effect/ParticleSystemTemplate.h"

#include "effect/ParticleAffector.h"
#include "effect/ParticleEmitter.h"
#include "effect/ParticleSystemManager.h"

ParticleSystemTemplate::ParticleSystemTemplate() = default;
ParticleSystemTemplate::~ParticleSystemTemplate() = default;

ParticleEmitter* ParticleSystemTemplate::AddEmitter(const EffectTypeName& type) {
    ParticleSystemManager* manager = ParticleSystemManager::GetInstance();
    ParticleEmitter* emitter = manager ? manager->CreateEmitter(type) : nullptr;
    if (!emitter) return nullptr;
    // Taken before the append, so the first emitter gets 0 and the third 2.
    emitter->SetIndex(static_cast<int32_t>(emitters.size()));
    emitters.emplace_back(emitter);
    return emitter;
}

ParticleAffector* ParticleSystemTemplate::AddAffector(const EffectTypeName& type) {
    ParticleSystemManager* manager = ParticleSystemManager::GetInstance();
    ParticleAffector* affector = manager ? manager->CreateAffector(type) : nullptr;
    if (affector) affectors.emplace_back(affector);
    return affector;
}
