/*
 * Keeps one factory for each emitter or affector type name in two maps and makes new objects from
 * them on request. The constructor publishes the manager as the process instance, and Init then
 * fills the maps, so a lookup made before Init finds no built-in kind. The maps own the factories
 * and delete them with the manager. An unknown name is logged and gives null, leaving the maps
 * unchanged.
 */
#include "effect/ParticleSystemManager.h"

#include <new>
#include <string>

#include "core/ClientLog.h"
#include "effect/BoneTraceLineEmitter.h"
#include "effect/BoxEmitter.h"
#include "effect/CheckCollisionToTerrianAffector.h"
#include "effect/CircleAffector.h"
#include "effect/ColourFaderAffector.h"
#include "effect/ConcentrationEmitter.h"
#include "effect/FortopEmitter.h"
#include "effect/LinearForceAffector.h"
#include "effect/PointEmitter.h"
#include "effect/RandForceAffector.h"
#include "effect/RotationEmitter.h"
#include "effect/SerialShotEmitter.h"
#include "effect/SoulEmitter.h"
#include "effect/SphereEmitter.h"
#include "effect/SplinterEmitter.h"

using PointEmitterFactory = BuiltInEmitterFactory<PointEmitter>;
using BoxEmitterFactory = BuiltInEmitterFactory<BoxEmitter>;
using RotationEmitterFactory = BuiltInEmitterFactory<RotationEmitter>;
using ConcentrationEmitterFactory = BuiltInEmitterFactory<ConcentrationEmitter>;
using SerialShotEmitterFactory = BuiltInEmitterFactory<SerialShotEmitter>;
using FortopEmitterFactory = BuiltInEmitterFactory<FortopEmitter>;
using SphereEmitterFactory = BuiltInEmitterFactory<SphereEmitter>;
using SoulEmitterFactory = BuiltInEmitterFactory<SoulEmitter>;
using SplinterEmitterFactory = BuiltInEmitterFactory<SplinterEmitter>;
using BoneTraceLineEmitterFactory = BuiltInEmitterFactory<BoneTraceLineEmitter>;
using LinearForceAffectorFactory = BuiltInAffectorFactory<LinearForceAffector>;
using ColourFaderAffectorFactory = BuiltInAffectorFactory<ColourFaderAffector>;
using CircleAffectorFactory = BuiltInAffectorFactory<CircleAffector>;
using RandForceAffectorFactory = BuiltInAffectorFactory<RandForceAffector>;
using CheckCollisionToTerrianAffectorFactory = BuiltInAffectorFactory<CheckCollisionToTerrianAffector>;

// The newest manager becomes the instance even when another exists. The 3D system pointer is
// stored and handed back by Get3DSystem; it is not owned.
ParticleSystemManager::ParticleSystemManager(Halix3DClass* system3D) : m_p3DSystem(system3D) {
    s_pInstance = this;
}

ParticleSystemManager::~ParticleSystemManager() {
    m_EmitterFactories.clear();
    m_AffectorFactories.clear();
    // Destroying an older manager must not unpublish a newer one, so the pointer is cleared only
    // by the manager it names.
    if (s_pInstance == this) s_pInstance = nullptr;
}

void ParticleSystemManager::Init() {
    RegisterDefaultFactories();
}

// The order of these calls matters only if two kinds of the same sort share a type name, when the
// later one wins. A second run replaces each factory with an equivalent one and leaves the counts
// unchanged.
void ParticleSystemManager::RegisterDefaultFactories() {
    AddEmitterFactory(new PointEmitterFactory);
    AddEmitterFactory(new BoxEmitterFactory);
    AddEmitterFactory(new RotationEmitterFactory);
    AddEmitterFactory(new ConcentrationEmitterFactory);
    AddEmitterFactory(new SerialShotEmitterFactory);
    AddEmitterFactory(new FortopEmitterFactory);
    AddEmitterFactory(new SphereEmitterFactory);
    AddEmitterFactory(new SoulEmitterFactory);
    AddEmitterFactory(new SplinterEmitterFactory);
    AddEmitterFactory(new BoneTraceLineEmitterFactory);
    AddAffectorFactory(new LinearForceAffectorFactory);
    AddAffectorFactory(new ColourFaderAffectorFactory);
    AddAffectorFactory(new CircleAffectorFactory);
    AddAffectorFactory(new RandForceAffectorFactory);
    AddAffectorFactory(new CheckCollisionToTerrianAffectorFactory);
}

void ParticleSystemManager::AddEmitterFactory(ParticleEmitterFactory* factory) {
    if (!factory) return;
    // The replaced factory is deleted here rather than left behind; one registered twice stays.
    auto& slot = m_EmitterFactories[factory->GetName()];
    // Resetting a unique_ptr to the pointer it already holds would delete the factory and keep its
    // address, hence the comparison.
    if (slot.get() != factory) slot.reset(factory);
}

void ParticleSystemManager::AddAffectorFactory(ParticleAffectorFactory* factory) {
    if (!factory) return;
    // Indexing creates an empty slot for a new name, so a first registration and a replacement
    // take the same path.
    auto& slot = m_AffectorFactories[factory->GetName()];
    if (slot.get() != factory) slot.reset(factory);
}

namespace {

// "  <name> <suffix>", cut to 255 bytes; the suffix bytes are code page 949.
void ReportUnknownKind(const EffectTypeName& typeName, const char* suffix) {
    std::string text = "  " + typeName.GetString() + suffix;
    // The cut text is also the key for logging once, so two long names that differ only past the
    // cut share one log line.
    if (text.size() > 255) text.resize(255);
    // The text goes in as an argument to "%s", so a percent sign in a type name is printed and not
    // taken as a format.
    ClientLogOnce(text, "%s", text.c_str());
}

}  // namespace

ParticleEmitter* ParticleSystemManager::CreateEmitter(const EffectTypeName& typeName) const {
    // Indexing here would not compile in a const method, and it would leave an empty slot for each
    // unknown name; find leaves the map as it is.
    const auto it = m_EmitterFactories.find(typeName);
    if (it != m_EmitterFactories.end()) return it->second->CreateEmitter();
    ReportUnknownKind(typeName,
                      " \xb4\xc2 \xc1\xf6\xbf\xf8\xc7\xcf\xc1\xf6 \xbe\xca\xb4\xc2 Paticle Emitter "
                      "\xc5\xb8\xc0\xd4\xc0\xd4\xb4\xcf\xb4\xd9");
    return nullptr;
}

ParticleAffector* ParticleSystemManager::CreateAffector(const EffectTypeName& typeName) const {
    const auto it = m_AffectorFactories.find(typeName);
    if (it != m_AffectorFactories.end()) return it->second->CreateAffector();
    ReportUnknownKind(typeName,
                      " \xb4\xc2 \xc1\xf6\xbf\xf8\xc7\xcf\xc1\xf6 \xbe\xca\xb4\xc2 Paticle Affector "
                      "\xc5\xb8\xc0\xd4\xc0\xd4\xb4\xcf\xb4\xd9");
    return nullptr;
}

// Gives null when the manager itself cannot be allocated, so callers must check. The constructor
// publishes the instance before Init runs, which means GetInstance already returns the manager
// while its maps are being filled.
ParticleSystemManager* InstallParticleSystemManager(Halix3DClass* system3D) {
    auto* manager = new (std::nothrow) ParticleSystemManager(system3D);
    if (manager) manager->Init();
    return manager;
}
