// The sound system's frame work on OpenAL Soft's null output: 70 looping voices play (20 interface
// voices fading in, 50 entity voices ranked by distance from a listener that walks every frame) and
// 200 positioned emitters ask each frame whether their sound still plays and whether the listener is
// within their range. The floor makes the same output calls straight to the platform layer: the
// listener, the 70 channels' play state, the 50 entity voices' priorities and the layer's update. Prints the
// frame's CPU time against the 30 ms frame budget (at most 0.02) and against the floor.
#include <stdlib.h>
#include <time.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/HalixResourceManager.h"
#include "platform/sound/Fsound.h"
#include "platform/win32/Paths.h"
#include "sound/HalixSoundSample.h"
#include "sound/HalixSoundSystem.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"

namespace {

constexpr int kSoundFrames = 2000;
constexpr int kInterfaceSamples = 10;  // two voices each
constexpr int kEntitySamples = 13;     // up to four voices each
constexpr int kEntityVoices = 50;
constexpr int kEmitters = 200;
constexpr double kSoundFrameBudget = 0.030;
constexpr double kSoundBudgetShare = 0.02;

double SoundCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Emitter {
    float position[3];
    int channel = -1;
};

}  // namespace

int main() {
    setenv("ALSOFT_DRIVERS", "null", 1);
    testsupport::TempDir dir;
    const std::string folder = dir.Path();
    win32::CreateDirectories(folder + "/sound/interface");
    win32::CreateDirectories(folder + "/sound/entity/bench");
    for (int i = 0; i < kInterfaceSamples; ++i)
        testsupport::WriteToneWav(folder + "/sound/interface/ui" + std::to_string(i) + ".wav", 1.0, 400.0 + i,
                                  1, 22050);
    for (int i = 0; i < kEntitySamples; ++i)
        testsupport::WriteToneWav(folder + "/sound/entity/bench/e" + std::to_string(i) + ".wav", 1.0,
                                  200.0 + i, 1, 22050);

    HalixSoundSample::RegisterWithFactory();
    auto* resources = new HalixResourceManager();
    resources->SetBudgets(64u << 20, 64u << 20, 64u << 20, 64u << 20);
    auto sound = std::make_unique<HalixSoundSystem>(nullptr, folder.c_str());
    if (!sound->IsActive()) {
        std::printf("bench_sound: no sound output could be started\n");
        return 1;
    }

    std::vector<int> interfaceChannels;
    for (int i = 0; i < kInterfaceSamples * 2; ++i)
        interfaceChannels.push_back(
            sound->PlayInterfaceSound(("ui" + std::to_string(i / 2) + ".wav").c_str(), true, 2.0f));
    std::vector<Emitter> emitters(kEmitters);
    int playing = 0;
    for (int i = 0; i < kEmitters; ++i) {
        Emitter& e = emitters[static_cast<size_t>(i)];
        const float angle = static_cast<float>(i) * 0.0314f;
        const float radius = 500.0f + 40.0f * static_cast<float>(i % 50);
        e.position[0] = std::cos(angle) * radius;
        e.position[1] = 0.0f;
        e.position[2] = std::sin(angle) * radius;
        if (i < kEntityVoices) {
            const std::string name = "bench\\e" + std::to_string(i % kEntitySamples) + ".wav";
            e.channel = sound->PlayEntitySound(name.c_str(), e.position, true, 5.0f, 1e9f, 1.0f, 0);
        }
    }
    std::vector<int> channels;
    for (const Emitter& e : emitters)
        if (e.channel >= 0) channels.push_back(e.channel);
    playing = static_cast<int>(channels.size());

    const float forward[3] = {0.0f, 0.0f, 1.0f};
    auto listenerAt = [](int frame, float* p) {
        p[0] = std::sin(static_cast<float>(frame) * 0.01f) * 800.0f;
        p[1] = 170.0f;
        p[2] = std::cos(static_cast<float>(frame) * 0.013f) * 800.0f;
    };
    volatile int heard = 0;
    const double start = SoundCpuSeconds();
    for (int frame = 0; frame < kSoundFrames; ++frame) {
        float p[3];
        listenerAt(frame, p);
        sound->UpdateListener(p, forward, 0.016f, true);
        for (const Emitter& e : emitters) {
            const float dx = e.position[0] - p[0], dz = e.position[2] - p[2];
            if (dx * dx + dz * dz < 8000.0f * 8000.0f && e.channel >= 0 &&
                sound->IsEntitySoundPlaying(e.channel))
                heard = heard + 1;
        }
    }
    const double pass = (SoundCpuSeconds() - start) / kSoundFrames;

    // The floor: the platform calls alone, on the same voices.
    std::vector<int> all = channels;
    const double floorStart = SoundCpuSeconds();
    for (int frame = 0; frame < kSoundFrames; ++frame) {
        float p[3];
        listenerAt(frame, p);
        const float zero[3] = {0.0f, 0.0f, 0.0f};
        FSOUND_3D_Listener_SetAttributes(p, zero, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f);
        for (size_t i = 0; i < all.size(); ++i) {
            FSOUND_SetPriority(all[i], static_cast<int>(i));
            heard = heard + (FSOUND_IsPlaying(all[i]) ? 1 : 0);
        }
        for (int channel : interfaceChannels) heard = heard + (FSOUND_IsPlaying(channel) ? 1 : 0);
        FSOUND_Update();
    }
    const double floor = (SoundCpuSeconds() - floorStart) / kSoundFrames;

    std::printf("bench_sound: %d voices (%d entity voices of %d emitters), %d frames\n",
                kInterfaceSamples * 2 + playing, playing, kEmitters, kSoundFrames);
    std::printf("bench_sound: frame %.4f ms CPU = %.4f of the 30 ms budget (at most %.2f)\n", pass * 1e3,
                pass / kSoundFrameBudget, kSoundBudgetShare);
    std::printf("bench_sound: floor %.4f ms, frame/floor %.2f\n", floor * 1e3, pass / floor);
    sound.reset();
    delete resources;
    return pass / kSoundFrameBudget <= kSoundBudgetShare ? 0 : 1;
}
