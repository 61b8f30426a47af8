#pragma once
// One running effect: one part per item of its template, attached to the object it follows. Made by
// CreateEffectInstance, owned by the effect list that accepted it.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/HalixID2.h"
#include "effect/EffectTypeName.h"
#include "platform/d3d9/D3DXMath.h"

class EffectPart;
class EffectTemplate;
class HalixActorInst;
class ProgramaticPart;
class ProgramaticPartTemplate;
class EmitterSystemPartTemplate;
class ParticlePartTemplate;

class EffectInstance {
public:
    // Parts that update by themselves are stepped at no more than this rate.
    static constexpr float kMinimumStep = 0.03f;
    static constexpr float kParticleStep = 0.05f;

    explicit EffectInstance(const EffectTemplate* effect = nullptr);
    virtual ~EffectInstance();
    EffectInstance(const EffectInstance&) = delete;
    EffectInstance& operator=(const EffectInstance&) = delete;

    virtual void PrepareRender();

    void Attach(void* owner, int32_t ownerKind, float x, float y, float z, int32_t param1, int32_t param2);
    // Whether the instance lives on.
    bool Update();
    void Stop();

    const EffectTemplate* GetTemplate() const { return m_pTemplate; }
    uint32_t GetHandle() const { return m_Handle; }
    void SetHandle(uint32_t handle) { m_Handle = handle; }
    void* GetOwner() const { return m_pOwner; }
    void* GetSecondEntity() const { return m_pSecondEntity; }
    void SetSecondEntity(void* entity) { m_pSecondEntity = entity; }
    HalixActorInst* GetActorInst() const { return m_pActorInst; }
    void SetActorInst(HalixActorInst* actor) { m_pActorInst = actor; }
    int32_t GetOwnerKind() const { return m_OwnerKind; }
    // The entity the effect aims at, by id (it may leave the world first); empty for none.
    const HalixID2& GetTarget() const { return m_Target; }
    void SetTarget(const HalixID2& target) { m_Target = target; }
    // The far end of a beam started with an offset: this instance's own, the template stays as it is.
    bool HasParticleOffset() const { return m_bParticleOffset != 0; }
    const D3DXVECTOR3& GetParticleOffset() const { return m_ParticleOffset; }
    void SetParticleOffset(const D3DXVECTOR3& offset) {
        m_ParticleOffset = offset;
        m_bParticleOffset = 1;
    }
    int32_t GetParam1() const { return m_Param1; }
    int32_t GetParam2() const { return m_Param2; }
    D3DXVECTOR3& GetStruckBone1Cache() { return m_StruckBone1Cache; }
    D3DXVECTOR3& GetStruckBoneCache() { return m_StruckBoneCache; }
    const D3DXVECTOR3& GetPosition() const { return m_Position; }
    void SetPosition(const D3DXVECTOR3& position) { m_Position = position; }
    float GetCreationTime() const { return m_CreationTime; }
    float GetLastUpdateTime() const { return m_LastUpdateTime; }
    float GetPreviousUpdateTime() const { return m_PreviousUpdateTime; }
    void SetTimes(float creation, float last, float previous) {
        m_CreationTime = creation;
        m_LastUpdateTime = last;
        m_PreviousUpdateTime = previous;
    }

    void AddEmitterSystemPart(std::unique_ptr<EffectPart> part);
    void AddSoundPart(std::unique_ptr<EffectPart> part);
    void AddProgramaticPart(std::unique_ptr<ProgramaticPart> part);
    void AddParticlePart(std::unique_ptr<EffectPart> part);
    const std::vector<std::unique_ptr<EffectPart>>& GetEmitterSystemParts() const {
        return m_EmitterSystemParts;
    }
    const std::vector<std::unique_ptr<EffectPart>>& GetSoundParts() const { return m_SoundParts; }
    const std::vector<std::unique_ptr<ProgramaticPart>>& GetProgramaticParts() const {
        return m_ProgramaticParts;
    }
    const std::vector<std::unique_ptr<EffectPart>>& GetParticleParts() const { return m_ParticleParts; }

private:
    const EffectTemplate* m_pTemplate;
    uint32_t m_Handle = 0;
    std::vector<std::unique_ptr<EffectPart>> m_EmitterSystemParts;
    std::vector<std::unique_ptr<EffectPart>> m_SoundParts;
    std::vector<std::unique_ptr<ProgramaticPart>> m_ProgramaticParts;
    std::vector<std::unique_ptr<EffectPart>> m_ParticleParts;
    void* m_pOwner = nullptr;
    void* m_pSecondEntity = nullptr;
    HalixActorInst* m_pActorInst = nullptr;
    int32_t m_OwnerKind = 0;
    int32_t m_Param1 = 0;
    int32_t m_Param2 = 0;
    HalixID2 m_Target;
    D3DXVECTOR3 m_ParticleOffset{0.0f, 0.0f, 0.0f};
    uint8_t m_bParticleOffset = 0;
    D3DXVECTOR3 m_StruckBone1Cache{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_StruckBoneCache{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 m_Position{0.0f, 0.0f, 0.0f};
    float m_CreationTime = 0.0f;
    float m_LastUpdateTime = 0.0f;
    float m_PreviousUpdateTime = 0.0f;
    EffectTypeName m_Name;
};

// The makers of the part kinds that live outside this library's core (polygon parts, the two
// particle-system parts). An empty maker makes no part, and the instance is built without it.
struct EffectPartMakers {
    using Programatic =
        std::function<std::unique_ptr<ProgramaticPart>(const ProgramaticPartTemplate&, EffectInstance&)>;
    Programatic cylinder, quad, ellipse, bolt;
    std::function<std::unique_ptr<EffectPart>(const EmitterSystemPartTemplate&, EffectInstance&)>
        emitterSystem;
    std::function<std::unique_ptr<EffectPart>(const ParticlePartTemplate&, EffectInstance&)> particleSystem;
};
EffectPartMakers& GetEffectPartMakers();

// A new, unattached instance with its parts; null for a null template.
std::unique_ptr<EffectInstance> CreateEffectInstance(const EffectTemplate* effect);
