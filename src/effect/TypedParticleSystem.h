#pragma once
// A typed particle system: emits particles from its part's place, ages, colours and sizes them along
// the description's curves, moves them in its kind's way and queues them as quads. Particles come
// from the shared ParticlePool and are held by index.
#include <cstdint>
#include <memory>
#include <vector>

#include "core/ResHandle.h"
#include "effect/TextureFrameAnimation.h"
#include "platform/d3d9/D3DXMath.h"

class ParticleSystemDesc;
class ParticleQuadQueue;
struct Particle;

class TypedParticleSystem {
public:
    static constexpr float kEmitDistance = 10000.0f;
    static constexpr float kEmitCullRadius = 200.0f;

    virtual ~TypedParticleSystem();
    TypedParticleSystem(const TypedParticleSystem&) = delete;
    TypedParticleSystem& operator=(const TypedParticleSystem&) = delete;

    // The system of a description's SystemType; null for kinds that make none.
    static std::unique_ptr<TypedParticleSystem> Create(uint32_t systemType);

    virtual void Init(ParticleSystemDesc* desc, int32_t keyA, int32_t keyB);
    virtual void ReleaseParticles();
    virtual void Update();
    virtual void Render();
    virtual void Emit(float dt) = 0;
    virtual void Move(float dt) = 0;

    void StepParticle(Particle* particle, float dt);
    void InitParticle(Particle* particle);
    uint32_t EmissionCount(float dt);
    // With scaling, the rotation matrix's diagonal is multiplied by the scale first, in place: the
    // part rewrites the matrix each frame, so a second scaling step in one update scales again.
    D3DXVECTOR3 EmitterPosition(bool scaled);
    // A new ring particle's direction by the description's mode, from the emitter and the ring's axis.
    void SetParticleDirection(uint32_t mode, Particle* particle, const D3DXVECTOR3& emitter,
                              const D3DXVECTOR3& axis, const D3DXVECTOR3& e1, const D3DXVECTOR3& e2);

    void RenderBillboard(int index);
    void RenderViewBillboard(int index);
    void RenderStretched(int index);
    void RenderTrail(int index);
    // The quad stretched along the particle's direction; null (after a billboard or nothing) when it
    // has no direction across the view or is not drawn.
    const Particle* SubmitStretched(int index, bool animatedFrames, D3DXVECTOR3* d);

    uint8_t StepFrames = 1, StepMove = 1, StepAge = 1, StepKeys = 1;
    D3DXMATRIX WorldMatrix;
    D3DXMATRIX RotationMatrix;
    D3DXVECTOR3 Offset{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 BasePosition{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 Scale{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 RotationAngles{0.0f, 0.0f, 0.0f};
    uint8_t BoneAttached = 0;
    std::vector<int32_t> ParticleIndices;
    float LastUpdateTime = 0.0f;
    float EmissionRemainder = 0.0f;
    ParticleSystemDesc* Desc = nullptr;
    uint8_t FrameAnimated = 0;
    ResHandle TextureHandle;
    TextureFrameAnimation Frames;
    int32_t ResourceKeyA = 0, ResourceKeyB = 0;
    uint8_t Active = 0;
    uint8_t StopEmitting = 0;

protected:
    TypedParticleSystem();
    // Pops, fills and appends up to count particles; fill sets what the kind sets.
    template <typename Fill>
    void EmitParticles(uint32_t count, Fill fill);
    // The emission direction: world Y when on a bone, else the description's; normalised.
    D3DXVECTOR3 EmissionDirection() const;
    ParticleQuadQueue* GetQuadQueue() const;
    void Submit(ParticleQuadQueue* queue);
    // False when the particle's bounding sphere lies outside the view.
    bool IsVisible(const Particle& p) const;
};

// e1 and e2 across v; a zero v gives no basis, so the Y axis stands in for it.
void BuildPerpendicularBasis(D3DXVECTOR3 v, D3DXVECTOR3* e1, D3DXVECTOR3* e2, bool normalised);

// Whether a vector holds only finite numbers and is not zero.
bool IsUsableDirection(const D3DXVECTOR3& v);
// v at unit length; a zero (or overflowing) v comes back unchanged instead of as NaN.
D3DXVECTOR3 NormalisedOrSame(const D3DXVECTOR3& v);

#include "effect/Particle.h"

template <typename Fill>
void TypedParticleSystem::EmitParticles(uint32_t count, Fill fill) {
    ParticlePool* pool = ParticlePool::GetInstance();
    if (!pool) return;
    for (uint32_t i = 0; i < count; ++i) {
        const int index = pool->Pop();
        if (index < 0) return;  // the pool is spent: fewer particles this frame
        Particle* p = pool->Get(index);
        InitParticle(p);
        fill(p);
        ParticleIndices.push_back(index);
    }
}
