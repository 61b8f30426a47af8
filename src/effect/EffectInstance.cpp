/*
 * Builds a running effect from its template, then steps, draws and stops its parts.
 * CreateEffectInstance turns template items into parts, either directly or through an installed
 * maker; Update is then called until it returns false. Update drops parts as they end, while Stop
 * only passes the request on, so a stopped instance needs further updates to finish. Sound and
 * model parts receive raw pointers to their template item and to the instance, so the template
 * must outlive the instance.
 */
#include "effect/EffectInstance.h"

#include <string>

#include "core/ClientLog.h"
#include "effect/EffectPart.h"
#include "effect/EffectTemplate.h"
#include "effect/EffectTimer.h"
#include "effect/EmitterSystemPartTemplate.h"
#include "effect/ParticlePartTemplate.h"
#include "effect/ProgramaticPart.h"
#include "effect/ProgramaticPartTemplate.h"
#include "effect/SEP_Model.h"
#include "effect/SoundPart.h"
#include "effect/SoundPartTemplate.h"

namespace {

// Updates every part with dt; a part that ends is deleted and the next one moves into its place.
template <typename Part>
void UpdateParts(std::vector<std::unique_ptr<Part>>& parts, float dt) {
    for (size_t i = 0; i < parts.size();) {
        if (parts[i]->Update(dt))
            ++i;
        else
            parts.erase(parts.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void MissingMaker(const char* kind) {
    // The kind is part of the key, so a missing bolt maker does not hide the message for a missing
    // quad maker.
    ClientLogOnce(std::string("effects.maker.") + kind,
                  "effects: no %s part maker installed; effects play without them", kind);
}

}  // namespace

EffectPartMakers& GetEffectPartMakers() {
    static EffectPartMakers makers;
    return makers;
}

EffectInstance::EffectInstance(const EffectTemplate* effect) : m_pTemplate(effect) {
    m_EmitterSystemParts.reserve(10);
    m_SoundParts.reserve(10);
    m_ProgramaticParts.reserve(10);
    m_CreationTime = static_cast<float>(EffectTimer::Now());
}

EffectInstance::~EffectInstance() {
    // The parts go while the instance's other fields still exist, and in this order instead of the
    // reverse of their declaration.
    m_SoundParts.clear();
    m_ProgramaticParts.clear();
    m_EmitterSystemParts.clear();
    m_ParticleParts.clear();
}

void EffectInstance::Attach(void* owner, int32_t ownerKind, float x, float y, float z, int32_t param1,
                            int32_t param2) {
    m_pOwner = owner;
    m_OwnerKind = ownerKind;
    m_Position = {x, y, z};
    m_Param1 = param1;
    m_Param2 = param2;
    // Earlier links are dropped here, so a second entity, actor or target set before Attach is
    // lost and must be set after it.
    m_pSecondEntity = nullptr;
    m_pActorInst = nullptr;
    m_Target.Reset();
    // The request's two values are the target's id and a flag saying that it is given: the target is
    // then known by its id alone.
    if (param2 == 1 && param1 != 0) m_Target = HalixID2(0, static_cast<uint32_t>(param1));
}

bool EffectInstance::Update() {
    // Emitter-system parts do not keep an instance alive: they go with it.
    if (m_SoundParts.empty() && m_ProgramaticParts.empty() && m_ParticleParts.empty()) return false;
    const float now = static_cast<float>(EffectTimer::Now());
    // Skipped time is not lost, because the last update time stays put: calls 0.02 apart step on
    // every second call, with 0.04.
    if (now - m_LastUpdateTime < kMinimumStep) return true;
    const float passed = now - m_LastUpdateTime;
    m_PreviousUpdateTime = m_LastUpdateTime;
    m_LastUpdateTime = now;
    // A gap of 0.05 or more counts as 0.05, so after a pause of 2 the parts move one small step
    // instead of jumping.
    const float dt = passed > 0.025f && passed < 0.05f ? passed : 0.05f;
    UpdateParts(m_SoundParts, dt);
    UpdateParts(m_ProgramaticParts, dt);
    UpdateParts(m_EmitterSystemParts, dt);
    UpdateParts(m_ParticleParts, kParticleStep);
    // True even when the last part has just ended; the empty test at the top of the next call ends
    // the instance.
    return true;
}

void EffectInstance::Stop() {
    for (auto& part : m_ProgramaticParts) part->Stop();
    for (auto& part : m_EmitterSystemParts) part->Stop();
    for (auto& part : m_SoundParts) part->Stop();
    for (auto& part : m_ParticleParts) part->Stop();
}

void EffectInstance::PrepareRender() {
    for (auto& part : m_ProgramaticParts) part->Prepare();
    for (auto& part : m_EmitterSystemParts) part->Render();
    for (auto& part : m_ParticleParts) part->Render();
}

// A null part is dropped here, as in the three methods below, which lets the loops above
// dereference every entry without a test.
void EffectInstance::AddEmitterSystemPart(std::unique_ptr<EffectPart> part) {
    if (part) m_EmitterSystemParts.push_back(std::move(part));
}
void EffectInstance::AddSoundPart(std::unique_ptr<EffectPart> part) {
    if (part) m_SoundParts.push_back(std::move(part));
}
void EffectInstance::AddProgramaticPart(std::unique_ptr<ProgramaticPart> part) {
    if (part) m_ProgramaticParts.push_back(std::move(part));
}
void EffectInstance::AddParticlePart(std::unique_ptr<EffectPart> part) {
    if (part) m_ParticleParts.push_back(std::move(part));
}

std::unique_ptr<EffectInstance> CreateEffectInstance(const EffectTemplate* effect) {
    if (!effect) return nullptr;
    auto instance = std::make_unique<EffectInstance>(effect);
    const float now = static_cast<float>(EffectTimer::Now());
    // All three times start at now, so Update leaves the parts alone until kMinimumStep has
    // passed.
    instance->SetTimes(now, now, now);
    EffectPartMakers& makers = GetEffectPartMakers();

    for (const auto& item : effect->GetProgramaticItems()) {
        // An unknown type name is skipped without a message; only a known kind that lacks its
        // maker is logged.
        const std::string& kind = item->m_TypeName;
        const EffectPartMakers::Programatic* maker = nullptr;
        if (kind == "SEP_Cylinder")
            maker = &makers.cylinder;
        else if (kind == "SEP_Quad")
            maker = &makers.quad;
        else if (kind == "SEP_Ellipse")
            maker = &makers.ellipse;
        else if (kind == "SEP_Bolt")
            maker = &makers.bolt;
        else if (kind == "SEP_Model") {
            instance->AddProgramaticPart(std::make_unique<SEP_Model>(item.get(), instance.get()));
            continue;
        } else
            continue;
        if (*maker)
            instance->AddProgramaticPart((*maker)(*item, *instance));
        else
            MissingMaker(kind.c_str());
    }
    for (const auto& item : effect->GetEmitterSystemItems()) {
        if (makers.emitterSystem)
            instance->AddEmitterSystemPart(makers.emitterSystem(*item, *instance));
        else
            MissingMaker("emitter-system");
    }
    for (const auto& item : effect->GetSoundItems())
        instance->AddSoundPart(std::make_unique<SoundPart>(item.get(), instance.get()));
    for (const auto& item : effect->GetParticleItems()) {
        if (makers.particleSystem)
            instance->AddParticlePart(makers.particleSystem(*item, *instance));
        else
            MissingMaker("particle-system");
    }
    // An effect for which no part was made is still returned; its first Update returns false.
    return instance;
}
