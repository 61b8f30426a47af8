/*
 * Runs a particle item within an effect instance. CreateSystem decodes the item's block and makes
 * the typed system, then each Update passes on the part's transform before advancing that system.
 * Once the keys end, emission stops and the part lingers until its particles are gone or the time
 * limit passes. InstallTypedParticleSystems hooks this part into the effect engine's table of
 * makers.
 */
#include "effect/ParticleSystemPart.h"

#include <new>

#include "core/ClientLog.h"
#include "effect/EffectInstance.h"
#include "effect/EffectPolygon.h"
#include "effect/EffectTemplate.h"
#include "effect/Particle.h"
#include "effect/ParticlePartTemplate.h"

ParticleSystemPart::ParticleSystemPart(const ParticlePartTemplate* part, EffectInstance* instance)
    : EffectPart(part, instance) {}

ParticleSystemPart::~ParticleSystemPart() {
    // Init was handed the address of m_Desc, so the system goes first, while the description still
    // exists.
    m_pSystem.reset();
}

void ParticleSystemPart::CreateSystem() {
    // The downcast relies on the constructor, which accepts no other template type.
    const auto* part = static_cast<const ParticlePartTemplate*>(m_pTemplate);
    if (!part) return;
    const auto& block = part->GetDescBlock();
    if (!m_Desc.Decode(block.data(), block.size())) return;
    m_pSystem = TypedParticleSystem::Create(m_Desc.SystemType);
    if (!m_pSystem) {
        ClientLogOnce("effects.particle.kind." + std::to_string(m_Desc.SystemType),
                      "effects: particle item of kind %u makes no particle system", m_Desc.SystemType);
        return;
    }
    const EffectTemplate* effect = m_pInstance ? m_pInstance->GetTemplate() : nullptr;
    const int32_t serial = effect ? static_cast<int32_t>(effect->GetSerial()) : 0;
    m_pSystem->Init(&m_Desc, serial, part->m_Index);
}

void ParticleSystemPart::Stop() {
    EffectPart::Stop();
    // The system is kept, so Update can go on advancing the particles it still holds.
    if (m_pSystem) m_pSystem->StopEmitting = 1;
}

void ParticleSystemPart::CopyTransform() {
    TypedParticleSystem& s = *m_pSystem;
    D3DXMATRIX turn;
    D3DXMatrixIdentity(&s.RotationMatrix);
    // D3DX treats vectors as rows, so this product turns a point about X first, then Y, then Z;
    // another order would give a different pose.
    D3DXMatrixMultiply(&s.RotationMatrix, &s.RotationMatrix, D3DXMatrixRotationX(&turn, m_Rotation.x));
    D3DXMatrixMultiply(&s.RotationMatrix, &s.RotationMatrix, D3DXMatrixRotationY(&turn, m_Rotation.y));
    D3DXMatrixMultiply(&s.RotationMatrix, &s.RotationMatrix, D3DXMatrixRotationZ(&turn, m_Rotation.z));
    s.Offset = m_Translation;
    s.BasePosition = m_pTemplate->m_Vector;
    s.Scale = m_Scale;
    s.RotationAngles = m_Rotation;
    s.BoneAttached = m_pTemplate->m_StartBone.empty() ? 0 : 1;
    D3DXVECTOR3 at;
    D3DXMatrixIdentity(&s.WorldMatrix);
    ComputeTransform(&s.WorldMatrix, &at, false);
}

bool ParticleSystemPart::Update(float dt) {
    if (!m_pSystem) return false;
    if (TryStart()) m_pSystem->Active = 1;
    // While the part waits for its start it stays alive, but neither its keys nor its particles
    // advance.
    if (!IsStarted()) return true;
    // The end track's last key reports the end without counting past itself.
    if (!m_bEnded && (IsFinished() || !AnimateKeys(dt))) m_bEnded = true;
    // Lingering particles keep following the owner.
    CopyTransform();
    // Particles age on after the part ends, so they can finish their lives.
    m_pSystem->Update();
    if (!m_bEnded) return true;
    m_pSystem->StopEmitting = 1;
    m_Linger += dt;
    // The frame that finds the end already counts towards the wait. With dt = 0.5 the twentieth
    // such frame reaches 10.0 and still passes, and the next, at 10.5, returns false.
    return !m_pSystem->ParticleIndices.empty() && m_Linger <= kLingerLimit;
}

void ParticleSystemPart::Render() {
    if (m_pSystem) m_pSystem->Render();
}

EffectObjectPools::EffectObjectPools()
    : m_pQuads(std::make_unique<PolygonQuadPool>()), m_pParticles(std::make_unique<ParticlePool>()) {}

EffectObjectPools::~EffectObjectPools() {
    // Reverse order of registration.
    m_pParticles.reset();
    m_pQuads.reset();
}

EffectObjectPools* InstallTypedParticleSystems() {
    auto* pools = new (std::nothrow) EffectObjectPools;
    GetEffectPartMakers().particleSystem = [](const ParticlePartTemplate& item, EffectInstance& instance) {
        // The part uses both the item and the instance through pointers, so they must outlive it.
        auto part = std::make_unique<ParticleSystemPart>(&item, &instance);
        // A part is returned even if no system could be made; its first Update then returns false.
        part->CreateSystem();
        return std::unique_ptr<EffectPart>(std::move(part));
    };
    return pools;
}
