/*
 * Changes particle velocities by a force in one of three ways chosen by the application mode. The
 * constructor publishes the force and the mode as named settings. Affect draws one random turn
 * before its loop, so all particles of a tick share the same turned force.
 */
#include "effect/RandForceAffector.h"

#include "effect/AffectorSettingTable.h"
#include "effect/EffectRandom.h"
#include "effect/EmitterParticle.h"
#include "effect/EmitterParticleSet.h"

RandForceAffector::RandForceAffector() : ParticleAffector(TYPE_NAME) {
    // Without a setting table the affector simply keeps its default force and mode.
    if (!CreateSettingTable("RandForceAffector")) return;
    AffectorSettingTable* table = MutableSettingTable();
    table->AddSetting(
        {EffectTypeName("wind_vector"), EffectTypeName("The vector representing the force to apply."), 9},
        &ForceVectorAccessor());
    table->AddSetting(
        {EffectTypeName("wind_application"), EffectTypeName("How to apply the force vector to partices."), 3},
        &ApplicationModeAccessor());
}

void RandForceAffector::Affect(EmitterParticleSet& system, float tickTime) {
    const float t = tickTime;
    HalixVector3 turned(0.0f, 0.0f, 0.0f);
    // The averaging mode uses the force unturned, so it draws no random number.
    if (m_Application == APPLY_ADD || m_Application == APPLY_MULTIPLY) {
        const float angle = UnitRandom() * 3.141592f;
        m_Force.RandomPerpendicular(&turned, angle, HalixVector3::Zero);
    }
    const float turnedLength = D3DXVec3Length(&turned);
    for (size_t n = 0; n < system.GetParticleCount(); ++n) {
        EmitterParticle* particle = system.GetParticle(n);
        if (!particle) continue;
        switch (m_Application) {
            case APPLY_ADD:
                particle->velocity += turned * t;
                break;
            case APPLY_MULTIPLY:
                // Only the length of the turned force counts here: with a length of 100 and a tick
                // of 0.02 the velocity is multiplied by 0.02 * 101 = 2.02.
                particle->velocity *= t * (turnedLength + 1.0f);
                break;
            case APPLY_AVERAGE:
                particle->velocity += (m_Force + particle->heading) * 0.5f * t;
                break;
            default:
                break;
        }
    }
}
