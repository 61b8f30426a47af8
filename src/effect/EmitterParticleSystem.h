#pragma once
// One running emitter-driven particle system: it takes its particles from the shared pool, advances
// them in ticks of more than 0.025 seconds of summed frame time (expire, emit, move, affect) and
// queues one camera-facing quad per visible particle.
#include <cstdint>
#include <vector>

#include "core/ResHandle.h"
#include "effect/EmitterParticleSet.h"
#include "render/HalixVector3.h"

class Halix3DClass;
struct EmitterSystemSettings;
using ParticleSystemTemplate = EmitterSystemSettings;

class EmitterParticleSystem : public EmitterParticleSet {
public:
    static constexpr float kTickTime = 0.025f;

    EmitterParticleSystem(const ParticleSystemTemplate* system, Halix3DClass* system3D,
                          const HalixVector3& ownerPosition, void* owner, int32_t ownerKind);
    ~EmitterParticleSystem() override;
    EmitterParticleSystem(const EmitterParticleSystem&) = delete;
    EmitterParticleSystem& operator=(const EmitterParticleSystem&) = delete;

    virtual void ReleaseResources();

    bool Update(float dt);
    void Render();
    void LoadResources();

    // The key pair the emitters' pictures are registered under: the effect's serial and the item's index.
    void SetTextureKeys(int32_t keyA, int32_t keyB) { m_TextureKeyA = keyA, m_TextureKeyB = keyB; }
    int32_t GetTextureKeyA() const { return m_TextureKeyA; }
    int32_t GetTextureKeyB() const { return m_TextureKeyB; }

    size_t GetParticleCount() const override { return m_Particles.size(); }
    EmitterParticle* GetParticle(size_t n) override;
    ParticleEmitter* GetEmitter(uint16_t index) override;

    const std::vector<int32_t>& GetParticleIndices() const { return m_Particles; }
    const HalixVector3& GetOwnerPosition() const { return m_OwnerPosition; }
    float GetAge() const { return m_Age; }
    float GetAccumulator() const { return m_Accumulator; }
    const std::vector<uint32_t>& GetEmitCounts() const { return m_EmitCounts; }
    const ParticleSystemTemplate* GetTemplate() const { return m_pTemplate; }

    // The steps of one tick, in their order, with the tick time.
    void Expire(float tickTime);
    void Emit(float tickTime);
    void Move(float tickTime);
    void ApplyAffectors(float tickTime);

private:
    void PlaceEmitter(ParticleEmitter* emitter);
    void MakeParticles(ParticleEmitter* emitter, uint32_t count, float tickTime);

    std::vector<int32_t> m_Particles;
    HalixVector3 m_OwnerPosition{0.0f, 0.0f, 0.0f};
    void* m_pOwner;
    int32_t m_OwnerKind;
    Halix3DClass* m_p3DSystem;
    const ParticleSystemTemplate* m_pTemplate;
    std::vector<uint32_t> m_EmitCounts;
    // Time carried by an emitter whose rate made no whole particle yet; one per emitter of this system,
    // so one emitter's particles never eat another's carry.
    std::vector<float> m_RateRemainders;
    float m_Age = 0.0f;
    std::vector<uint32_t> m_BurstsDone;
    uint8_t m_bEnabled = 1;
    int32_t m_TextureKeyB = 0;
    int32_t m_TextureKeyA = 0;
    // Frame time summed until a tick runs; this system's own, so other systems never run its ticks.
    float m_Accumulator = 0.0f;
};
