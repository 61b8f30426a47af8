/*
 * Runs one emitter particle system on behalf of an effect instance. Update creates the system when
 * the part starts, then advances the key tracks and the system until the part is finished or too
 * old. Rendering and resource calls are passed on to the system and do nothing before it exists.
 */
#include "effect/EmitterSystemPart.h"

#include "effect/EffectEngine.h"
#include "effect/EffectInstance.h"
#include "effect/EffectTemplate.h"
#include "effect/EmitterParticlePool.h"
#include "effect/EmitterParticleSystem.h"
#include "effect/EmitterSystemPartTemplate.h"
#include "effect/ParticleSystemTemplate.h"

EmitterSystemPart::EmitterSystemPart(const EmitterSystemPartTemplate* part, EffectInstance* instance)
    : EffectPart(part, instance) {}

EmitterSystemPart::~EmitterSystemPart() {
    if (m_pSystem) m_pSystem->ReleaseResources();
}

const ParticleSystemTemplate* EmitterSystemPart::GetSystemTemplate() const {
    // The cast relies on the constructor, which accepts only an EmitterSystemPartTemplate.
    const auto* part = static_cast<const EmitterSystemPartTemplate*>(m_pTemplate);
    return part ? &part->GetSystem() : nullptr;
}

bool EmitterSystemPart::Update(float dt) {
    const EffectTemplate* effect = m_pInstance ? m_pInstance->GetTemplate() : nullptr;
    if (TryStart() && effect && effect->GetHeaderValueA() == 4 && GetSystemTemplate()) {
        m_pSystem =
            std::make_unique<EmitterParticleSystem>(GetSystemTemplate(), GetEffect3DSystem(), m_StartPosition,
                                                    m_pInstance->GetOwner(), m_pInstance->GetOwnerKind());
        // The keys go in before LoadResources, so that loading finds them set.
        m_pSystem->SetTextureKeys(static_cast<int32_t>(effect->GetSerial()), m_pTemplate->m_Index);
        LoadResources();
        m_LifeTimer = 0.0f;
    }
    if (m_pSystem) {
        AnimateKeys(dt);
        m_pSystem->Update(dt);
    }
    if (IsFinished()) return false;
    // The timer also counts while no system exists, and starting sets it back to zero. A total of
    // exactly 7 seconds still keeps the part alive.
    m_LifeTimer += dt;
    return m_LifeTimer <= kLifeLimit;
}

void EmitterSystemPart::Render() {
    if (m_pSystem) m_pSystem->Render();
}

void EmitterSystemPart::LoadResources() {
    if (m_pSystem) m_pSystem->LoadResources();
}

void EmitterSystemPart::ReleaseResources() {
    if (m_pSystem) m_pSystem->ReleaseResources();
}

EmitterParticlePool* InstallEmitterSystemParts() {
    GetEffectPartMakers().emitterSystem = [](const EmitterSystemPartTemplate& item,
                                             EffectInstance& instance) {
        return std::unique_ptr<EffectPart>(new EmitterSystemPart(&item, &instance));
    };
    // A non-null result is a pool made by this call, which the caller must own.
    return EmitterParticlePool::GetInstance() ? nullptr : InstallEmitterParticlePool();
}
