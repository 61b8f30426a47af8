#pragma once
// Makers of emitters and affectors of one kind, known by the kind's type name.
#include "effect/EffectTypeName.h"

class ParticleAffector;
class ParticleEmitter;

class ParticleEmitterFactory {
public:
    virtual ~ParticleEmitterFactory() = default;
    virtual EffectTypeName GetName() const = 0;
    // A new emitter with the kind's defaults, owned by the caller.
    virtual ParticleEmitter* CreateEmitter() const = 0;
};

class ParticleAffectorFactory {
public:
    virtual ~ParticleAffectorFactory() = default;
    virtual EffectTypeName GetName() const = 0;
    virtual ParticleAffector* CreateAffector() const = 0;
};

// The factory of a kind whose class names its type in TYPE_NAME.
template <class Emitter>
class BuiltInEmitterFactory : public ParticleEmitterFactory {
public:
    EffectTypeName GetName() const override { return EffectTypeName(Emitter::TYPE_NAME); }
    ParticleEmitter* CreateEmitter() const override { return new Emitter; }
};

template <class Affector>
class BuiltInAffectorFactory : public ParticleAffectorFactory {
public:
    EffectTypeName GetName() const override { return EffectTypeName(Affector::TYPE_NAME); }
    ParticleAffector* CreateAffector() const override { return new Affector; }
};
