/*
 * Picks the queue for effect quads: the override while one is set, otherwise the 3D system's, or
 * null without a system.
 */
#include "effect/EffectQuadQueue.h"

#include "effect/EffectEngine.h"
#include "render/Halix3DClass.h"
#include "render/HalixParticleRender.h"

namespace {
ParticleQuadQueue* g_pOverride = nullptr;
}

ParticleQuadQueue* GetEffectQuadQueue() {
    if (g_pOverride) return g_pOverride;
    Halix3DClass* system = GetEffect3DSystem();
    return system ? system->GetParticles() : nullptr;
}

void SetEffectQuadQueueOverride(ParticleQuadQueue* queue) {
    g_pOverride = queue;
}
