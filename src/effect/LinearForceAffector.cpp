/*
 * Changes the velocity of the particles in a set by a force, in the way the application mode
 * selects. The constructor registers the force vector and the mode as named settings with their
 * accessors, and Affect reads the resulting members on each tick.
 */
#include "effect/LinearForceAffector.h"

#include "effect/AffectorSettingTable.h"
#include "effect/EmitterParticle.h"
#include "effect/EmitterParticleSet.h"

LinearForceAffector::LinearForceAffector() : ParticleAffector(TYPE_NAME) {
    // When no table is created, there is nothing to register and the constructor ends here.
    if (!CreateSettingTable("LinearForceAffector")) return;
    AffectorSettingTable* table = MutableSettingTable();
    table->AddSetting(
        {EffectTypeName("force_vector"), EffectTypeName("The vector representing the force to apply."), 9},
        &ForceVectorAccessor());
    table->AddSetting({EffectTypeName("force_application"),
                       EffectTypeName("How to apply the force vector to partices."), 3},
                      &ApplicationModeAccessor());
}

void LinearForceAffector::Affect(EmitterParticleSet& system, float tickTime) {
    const float t = tickTime;
    // The averaging mode uses the unscaled force, so its step stays zero. Step and length are
    // computed once, since they are the same for the whole set.
    const bool scaled = m_Application == APPLY_ADD || m_Application == APPLY_MULTIPLY;
    const HalixVector3 step = scaled ? HalixVector3(m_Force * t) : HalixVector3(0.0f, 0.0f, 0.0f);
    const float stepLength = D3DXVec3Length(&step);
    for (size_t n = 0; n < system.GetParticleCount(); ++n) {
        EmitterParticle* particle = system.GetParticle(n);
        if (!particle) continue;
        switch (m_Application) {
            case APPLY_ADD:
                particle->velocity += step * t;
                break;
            case APPLY_MULTIPLY:
                particle->velocity *= (stepLength + 1.0f) * t;
                break;
            case APPLY_AVERAGE:
                // This overwrites the velocity instead of adding to it, so its earlier value has
                // no influence.
                particle->velocity = (m_Force + particle->heading) * 0.5f * t;
                break;
            default:
                break;
        }
    }
}
