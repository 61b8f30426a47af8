/*
 * Creates emitters and affectors by type name through the global particle system manager and
 * stores them in the settings that own them. Without a manager nothing is added and the caller
 * gets null.
 */
#include "effect/EmitterSystemPartTemplate.h"

#include "core/ClientLog.h"
#include "effect/ParticleAffector.h"
#include "effect/ParticleEmitter.h"
#include "effect/ParticleSystemManager.h"

namespace {

ParticleSystemManager* Manager() {
    ParticleSystemManager* manager = ParticleSystemManager::GetInstance();
    if (!manager)
        ClientLogOnce("effects.records.nomanager",
                      "effects: no particle system manager; emitter and affector records stay unapplied");
    return manager;
}

}  // namespace

// Constructor and destructor are defined here because the header only forward-declares the emitter
// and affector classes, and deleting through unique_ptr needs the complete types.
EmitterSystemSettings::EmitterSystemSettings() = default;
EmitterSystemSettings::~EmitterSystemSettings() = default;

ParticleEmitter* EmitterSystemSettings::AddEmitter(const EffectTypeName& type) {
    ParticleSystemManager* manager = Manager();
    ParticleEmitter* emitter = manager ? manager->CreateEmitter(type) : nullptr;
    if (!emitter) return nullptr;
    // The index is taken before the append, so the third emitter gets index 2.
    emitter->SetIndex(static_cast<int32_t>(emitters.size()));
    emitters.emplace_back(emitter);
    return emitter;
}

ParticleAffector* EmitterSystemSettings::AddAffector(const EffectTypeName& type) {
    ParticleSystemManager* manager = Manager();
    ParticleAffector* affector = manager ? manager->CreateAffector(type) : nullptr;
    if (affector) affectors.emplace_back(affector);
    return affector;
}

EmitterSystemPartTemplate::~EmitterSystemPartTemplate() = default;
