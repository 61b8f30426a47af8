#pragma once
// The one store of particles for every emitter-driven system: a fixed array of slots handed out from a
// stack of free indices. The lowest stack positions are never handed out, so with 1000 slots at most
// 900 particles live at once. One per process.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "effect/EmitterParticle.h"

class EmitterParticlePool {
public:
    static constexpr uint32_t kDefaultCapacity = 1000;
    // Stack positions below this stay in the stack.
    static constexpr uint32_t kReservedDepth = 100;

    explicit EmitterParticlePool(uint32_t capacity = kDefaultCapacity);
    ~EmitterParticlePool();
    EmitterParticlePool(const EmitterParticlePool&) = delete;
    EmitterParticlePool& operator=(const EmitterParticlePool&) = delete;

    static EmitterParticlePool* GetInstance() { return s_pInstance; }

    // The index of a fresh live slot, or -1 when none may be handed out.
    int32_t Acquire();
    // Clears the slot and gives it back; an index that is not live is ignored.
    void Release(int32_t index);
    // The slot when the index is live, else null.
    EmitterParticle* Find(int32_t index) {
        return IsLive(index) ? &m_Particles[static_cast<size_t>(index)] : nullptr;
    }
    bool IsLive(int32_t index) const {
        return index >= 0 && static_cast<uint32_t>(index) < m_Capacity && m_Live[static_cast<size_t>(index)];
    }

    uint32_t GetCapacity() const { return m_Capacity; }
    uint32_t GetLiveCount() const { return m_LiveCount; }

private:
    inline static EmitterParticlePool* s_pInstance = nullptr;
    std::unique_ptr<EmitterParticle[]> m_Particles;
    std::vector<int32_t> m_FreeStack;
    uint32_t m_Capacity;
    int64_t m_Top;
    // One flag per slot stands for the live set: no allocation per particle.
    std::vector<uint8_t> m_Live;
    uint32_t m_LiveCount = 0;
};

// Creates the process's pool; the caller owns it.
EmitterParticlePool* InstallEmitterParticlePool();
