#pragma once
// One particle of an emitter-driven particle system: a slot of the shared particle pool that an emitter
// fills and the affectors change.
#include <cstdint>

#include "effect/EffectColour.h"
#include "effect/TextureFrameAnimation.h"
#include "render/HalixVector3.h"

struct EmitterParticle {
    enum Phase : int32_t { PHASE_NORMAL = 0, PHASE_ENDING = 2 };

    uint8_t inUse = 0;
    float width = 0.0f;
    float height = 0.0f;
    HalixVector3 position{0.0f, 0.0f, 0.0f};
    HalixVector3 origin{0.0f, 0.0f, 0.0f};
    // The first emitted direction times the speed.
    HalixVector3 heading{0.0f, 0.0f, 0.0f};
    EffectColour colour;
    float remainingLifetime = 0.0f;
    float totalLifetime = 0.0f;
    uint8_t flagA = 0;
    uint8_t flagB = 0;
    int32_t phase = PHASE_NORMAL;
    uint32_t spare3 = 0;
    uint32_t subImage = 0;
    int32_t emitterIndex = 0;
    HalixVector3 acceleration{0.0f, 0.0f, 0.0f};
    HalixVector3 velocity{0.0f, 0.0f, 0.0f};
    // Its corners are the texture coordinates of the particle's quad.
    TextureFrameAnimation animation;
};
