/*
 * Hands out particle slots by index from a stack, so the slot released last is the next one given
 * out.
 */
#include "effect/EmitterParticlePool.h"

EmitterParticlePool::EmitterParticlePool(uint32_t capacity)
    : m_Particles(new EmitterParticle[capacity]),
      m_FreeStack(capacity),
      m_Capacity(capacity),
      m_Top(static_cast<int64_t>(capacity) - 1),
      m_Live(capacity, 0) {
    // With 1000 slots the first Acquire returns 999, the next 998. Position 100 is the last one
    // handed out, so a pool of 100 slots or fewer never gives any.
    for (uint32_t i = 0; i < capacity; ++i) m_FreeStack[i] = static_cast<int32_t>(i);
    s_pInstance = this;
}

EmitterParticlePool::~EmitterParticlePool() {
    if (s_pInstance == this) s_pInstance = nullptr;
}

int32_t EmitterParticlePool::Acquire() {
    if (m_Top < static_cast<int64_t>(kReservedDepth) || m_Top >= static_cast<int64_t>(m_Capacity)) return -1;
    const size_t top = static_cast<size_t>(m_Top);
    const int32_t index = m_FreeStack[top];
    m_FreeStack[top] = -1;
    --m_Top;
    m_Live[static_cast<size_t>(index)] = 1;
    ++m_LiveCount;
    return index;
}

void EmitterParticlePool::Release(int32_t index) {
    // Only a live slot goes back: a second release would hand one slot to two particles.
    if (!IsLive(index) || m_Top + 1 >= static_cast<int64_t>(m_Capacity)) return;
    ++m_Top;
    EmitterParticle& slot = m_Particles[static_cast<size_t>(index)];
    slot = EmitterParticle();
    // The default-constructed particle's colour is overwritten, so a free slot holds zero in all
    // four channels.
    slot.colour = EffectColour(0, 0, 0, 0);
    m_FreeStack[static_cast<size_t>(m_Top)] = index;
    m_Live[static_cast<size_t>(index)] = 0;
    --m_LiveCount;
}

EmitterParticlePool* InstallEmitterParticlePool() {
    return new EmitterParticlePool();
}
