// A typed particle item's description block: decoded, made into its kind of system, stepped for a
// while with its particles moving, drawn in its mode, stopped and released.
#include <cstring>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "effect/Particle.h"
#include "effect/ParticleSystemDesc.h"
#include "effect/TypedParticleSystem.h"
#include "fixtures/ParticleDescWriter.h"
#include "support/FakeEffectClock.h"
#include "support/RecordingQuadQueue.h"

namespace {

std::string Block(const fixtures::ParticleDescFields& fields) {
    const auto bytes = fixtures::WriteParticleDesc(fields);
    return std::string(bytes.begin(), bytes.end());
}

// Six kinds of system are seeded, and the render mode follows from the kind: types 0 to 3 give
// modes 0 to 3, while 5 and 6 wrap to modes 1 and 2. Since ringSlots is the type as well, the
// first seed also covers a ring with zero slots.
std::vector<std::string> ParticleDescSeeds() {
    std::vector<std::string> seeds;
    for (uint32_t type : {0u, 1u, 2u, 3u, 5u, 6u}) {
        fixtures::ParticleDescFields f;
        f.systemType = type;
        f.renderMode = type % 4;
        f.rate = 30.0f;
        f.directionWeight = 1.0f;
        f.ringRadius = 5.0f;
        f.ringSlots = type;
        f.area = {3, 1, 3};
        f.frameColumns = 2;
        f.frameRows = 2;
        seeds.push_back(Block(f));
    }
    return seeds;
}

}  // namespace

ZERAV_FUZZ_TARGET(fuzz_particle_desc, ParticleDescSeeds) {
    // The block starts zeroed, so an input shorter than kBlockSize decodes with a zero tail, and a
    // longer one is cut. An empty input skips the copy, because its data pointer may be null.
    std::array<uint8_t, ParticleSystemDesc::kBlockSize> block{};
    if (size) std::memcpy(block.data(), data, std::min(size, block.size()));
    // These locals come before the system so that it is destroyed first: Init receives the address
    // of desc, which has to outlive it.
    testsupport::FakeEffectTimer timer;
    testsupport::RecordingQuadQueue queue;
    ParticlePool pool;
    ParticleSystemDesc desc;
    desc.Decode(block.data(), block.size());
    std::unique_ptr<TypedParticleSystem> system = TypedParticleSystem::Create(desc.SystemType);
    // A SystemType for which Create makes nothing ends the run here, as there is nothing to step.
    if (!system) return 0;
    system->Init(&desc, 1, 1);
    system->Active = 1;
    system->Scale = D3DXVECTOR3(1.0f, 1.0f, 1.0f);
    for (int i = 0; i < 8; ++i) {
        timer.Advance(0.04);
        system->Update();
        system->Render();
        queue.quads.clear();
    }
    // One more update after the stop request, at 0.36 s of fake time, runs the stopping branch
    // before the unique_ptr releases the system.
    system->StopEmitting = 1;
    timer.Advance(0.04);
    system->Update();
    return 0;
}
