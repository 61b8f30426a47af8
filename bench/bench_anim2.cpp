// 200 actor instances of a 30-bone rigged model, each playing a looping animation and cross-fading
// to another now and then, advanced and posed every frame (mixer, bone blending, bone states,
// skinning matrices) and queued and drawn through the shader meshes on the null device (bone
// palettes, transforms). Prints the CPU time of one frame as a share of the 30 ms frame budget.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "BenchClient.h"
#include "BenchLimit.h"
#include "anim/HalixActorCoreClass.h"
#include "anim/HalixActorInst.h"
#include "anim/HalixModelLayer.h"
#include "anim/HalixShaderMesh.h"
#include "core/GemFileSystem.h"
#include "core/HalixResourceManager.h"
#include "fixtures/GbfWriter.h"
#include "fixtures/RiggedTestModel.h"
#include "platform/d3d9/D3D9.h"
#include "render/Halix3DClass.h"
#include "render/HalixCamera.h"
#include "render/HalixD3DDevice.h"
#include "support/TempDir.h"

namespace {

constexpr int kActors = 200;
constexpr int kBones = 30;
constexpr double kBudgetSeconds = 0.030;
// A share of the 30 ms budget, so 0.2 allows 6 ms a frame: 4.5 ms is 0.15 and passes, 7.5 ms is
// 0.25 and fails.
constexpr double kBudgetShareLimit = 0.2;

// Owns everything a frame needs. The actors hold raw pointers to the core and the system, and the
// core one to the system, so the three are built in the order system, core, actors and released in
// reverse.
struct ActorBenchWorld {
    ActorBenchWorld() {
        // Has to come before the 3D system is created, as the model layer and the sound system are
        // installed ahead of it.
        bench::InstallClientStartUp();
        system = std::make_unique<Halix3DClass>();
        constexpr uint32_t budget = 256u << 20;
        ok = system->Create(nullptr, nullptr, true, 800, 600, budget, budget, budget, budget, 0.7f, 1.0f,
                            5000.0f, false, false, false, 0);
        system->GetCamera()->SetLookAt(0, 20, -60, 0, 0, 0);
        SetModelScrambleKey(fixtures::kTestGbfKey);
        const std::string folder = fixtures::WriteRiggedTestModel(dir, kBones);
        core = std::make_unique<HalixActorCoreClass>(fixtures::kRiggedModelFile, folder,
                                                     HalixActorCoreClass::TextureList{}, system.get(), 10,
                                                     false, 1);
        for (int i = 0; i < kActors; ++i) {
            actors.push_back(std::make_unique<HalixActorInst>(core.get(), system.get(), i, false));
            // Odd actors start walking and even ones running. The factor goes from 1.00 to 1.06 in
            // seven steps, so neighbours do not all play alike.
            actors.back()->PlayAnimation(i % 2 ? "ani_char_walk" : "ani_char_run", 1, 0, false, 0, -1,
                                         1.0f + 0.01f * static_cast<float>(i % 7), 0.0);
        }
    }
    ~ActorBenchWorld() {
        // Released by hand because the two singletons below are deleted in this body, while
        // members would be destroyed only after it. The temporary folder is such a member, so it
        // outlives the file system.
        actors.clear();
        core.reset();
        // The material table the model layer made lives on, as in the client.
        system.reset();
        delete GemFileSystem::Instance();
        delete HalixResourceManager::GetInstance();
    }

    void Frame(int frame) {
        for (int i = 0; i < kActors; ++i) {
            HalixActorInst& actor = *actors[static_cast<size_t>(i)];
            // Each actor restarts an animation once in 90 frames, at its own offset, which spreads
            // the switches: frame 0 has actors 0, 90 and 180, frame 1 has 89 and 179. The choice
            // alternates with frame / 90, so actor 0 gets run at frame 0 and walk at frame 90.
            if ((frame + i) % 90 == 0)
                actor.PlayAnimation((frame / 90 + i) % 2 ? "ani_char_walk" : "ani_char_run", 1, 0, false, 0,
                                    -1, 1.0f, 0.3);
            // Rows of 20 actors, 3 units apart: actor 45 stands at x = 5 * 3 - 30 = -15 and z = 2
            // * 3 = 6.
            const float x = static_cast<float>(i % 20) * 3.0f - 30.0f;
            const float z = static_cast<float>(i / 20) * 3.0f;
            actor.Update(x, 0, z, 0, 0.01f * static_cast<float>(frame), 0, true, 1.0f, 1.0f, 1.0f);
            actor.Render();
        }
        HalixShaderMesh* meshes = HalixShaderMesh::GetInstance(system.get());
        meshes->RenderOpaque();
        meshes->RenderAlpha();
        // The null device's list of draws would otherwise grow with every frame.
        system->GetDevice()->GetD3DDevice()->NullControl().draws.clear();
    }

    testsupport::TempDir dir;
    std::unique_ptr<Halix3DClass> system;
    std::unique_ptr<HalixActorCoreClass> core;
    std::vector<std::unique_ptr<HalixActorInst>> actors;
    bool ok = false;
};

ActorBenchWorld* g_ActorBench = nullptr;
double g_ActorBenchSeconds = 0;
int64_t g_ActorBenchFrames = 0;

// The frame number restarts at 0 with each call by the library, while the actors carry their state
// over from the call before.
void BM_AdvanceAndSkin200Actors(benchmark::State& state) {
    int frame = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        g_ActorBench->Frame(frame++);
        g_ActorBenchSeconds +=
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++g_ActorBenchFrames;
    }
}
BENCHMARK(BM_AdvanceAndSkin200Actors)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    ActorBenchWorld world;
    if (!world.ok) {
        std::fprintf(stderr, "no 3D system on the null device\n");
        return 1;
    }
    g_ActorBench = &world;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Zero when no frame ran. The return below then fails on frame > 0.0 before any limit is
    // looked at.
    const double frame =
        g_ActorBenchFrames ? g_ActorBenchSeconds / static_cast<double>(g_ActorBenchFrames) : 0.0;
    std::printf("200 actors x 30 bones advanced, posed, skinned and drawn (null device): %.2f ms per frame\n",
                frame * 1000.0);
    return frame > 0.0 &&
                   bench::WithinLimit("share of the 30 ms budget", frame / kBudgetSeconds, kBudgetShareLimit)
               ? 0
               : 1;
}
