#pragma once
// One particle of the typed particle systems, and the pool of 500 that every such system shares.
#include <cstdint>

#include "effect/EffectColour.h"
#include "effect/EffectIndexPool.h"
#include "platform/d3d9/D3DXMath.h"

struct Particle {
    uint32_t RenderMode = 0;
    float Width = 0.0f;
    float Height = 0.0f;
    EffectColour Colour;
    float Rotation = 0.0f;
    int32_t Frame = 0;
    uint32_t AlphaBlend = 0;
    D3DXVECTOR3 Position{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 Direction{0.0f, 0.0f, 0.0f};
    D3DXVECTOR3 Velocity{0.0f, 0.0f, 0.0f};
    float Speed = 0.0f;
    float Life = 0.0f;
    float Age = 0.0f;
    float FrameTimer = 0.0f;
};

class ParticlePool final : public EffectIndexPool<Particle> {
public:
    static constexpr uint32_t kCapacity = 500;

    ParticlePool() : EffectIndexPool(kParticles, kCapacity) {}
    static ParticlePool* GetInstance() {
        return static_cast<ParticlePool*>(EffectIndexPoolBase::GetInstance(kParticles));
    }

protected:
    // A freed record is all zero, colour included.
    void ClearRecord(int index) override {
        Particle& p = m_Items[static_cast<size_t>(index)];
        p = Particle();
        p.Colour = EffectColour(0, 0, 0, 0);
    }
};
