#pragma once
// A particle quad queue that keeps a copy of every request, for the effect engine's drawing tests;
// installed as the effect engine's queue for its lifetime.
#include <vector>

#include "effect/EffectQuadQueue.h"
#include "render/HalixParticleRender.h"

namespace testsupport {

class RecordingQuadQueue final : public ParticleQuadQueue {
public:
    RecordingQuadQueue() { SetEffectQuadQueueOverride(this); }
    ~RecordingQuadQueue() override { SetEffectQuadQueueOverride(nullptr); }
    void AddQuad(ParticleQuadRequest& request) override { quads.push_back(request); }
    std::vector<ParticleQuadRequest> quads;
};

}  // namespace testsupport
