#pragma once
// A hand-filled particle system for affector tests: a list of particles (null entries stand for
// particles already gone) and the emitters their indices name.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "effect/EmitterParticle.h"
#include "effect/EmitterParticleSet.h"
#include "effect/ParticleEmitter.h"
#include "platform/win32/Crt.h"

class ParticleTestSet : public EmitterParticleSet {
public:
    EmitterParticle& Add() {
        m_Particles.push_back(std::make_unique<EmitterParticle>());
        return *m_Particles.back();
    }
    void AddGone() { m_Particles.push_back(nullptr); }
    void AddEmitter(std::unique_ptr<ParticleEmitter> emitter) { m_Emitters.push_back(std::move(emitter)); }

    size_t GetParticleCount() const override { return m_Particles.size(); }
    EmitterParticle* GetParticle(size_t n) override {
        return n < m_Particles.size() ? m_Particles[n].get() : nullptr;
    }
    ParticleEmitter* GetEmitter(uint16_t index) override {
        return index < m_Emitters.size() ? m_Emitters[index].get() : nullptr;
    }

private:
    std::vector<std::unique_ptr<EmitterParticle>> m_Particles;
    std::vector<std::unique_ptr<ParticleEmitter>> m_Emitters;
};

// The Windows runtime's rand() after srand(1): the first draws, as that runtime gives them.
inline constexpr int kSeedOneDraws[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};

inline float SeedOneUnit(int n) {
    return static_cast<float>(kSeedOneDraws[n]) / 32767.0f;
}

// Seeds the runtime generator with 1, so the next draws are kSeedOneDraws.
inline void SeedRandWithOne() {
    win32::CrtSrand(1);
}

inline void ExpectVecNear(const D3DXVECTOR3& expected, const D3DXVECTOR3& actual, float eps = 1e-5f) {
    EXPECT_NEAR(expected.x, actual.x, eps);
    EXPECT_NEAR(expected.y, actual.y, eps);
    EXPECT_NEAR(expected.z, actual.z, eps);
}
