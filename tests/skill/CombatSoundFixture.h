/*
 * Takes the place of the sound service and records what reaches it, so a test can read back the
 * file, position and settings of a sound. Starting a sound yields a channel that counts as playing
 * until it is stopped or all are ended, which lets a test act out a sound finishing. The fixture
 * builds the world, its player and the log before a test body runs.
 */
#pragma once
// What the combat and ambience sound tests share: a flat world with a local player at the origin,
// and a sound service that keeps every positional sound with its arguments and plays each until the
// test stops it (channels start at 1000).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/CVariableManagerClass.h"
#include "core/NeutralServices.h"
#include "platform/win32/Crt.h"
#include "skill/EffectSynthesizer.h"
#include "skill/SkillSlotHooks.h"
#include "support/FlatEntityWorld.h"
#include "support/RecordingServices.h"

namespace combatsound {

struct PlayedSound {
    std::string file;
    D3DXVECTOR3 position;
    bool loop;
    float minDistance, maxDistance, volume;
    int channel;
};

using ScopedSound = testsupport::ScopedService<NeutralSoundServices, SoundServices,
                                               &ServiceHub::InstalledSound, &ServiceHub::SetSound>;

class PositionalSoundLog final : public ScopedSound {
public:
    int PlayEntitySound(const char* fileName, const D3DXVECTOR3& position, bool loop, float minDistance,
                        float maxDistance, float volume, int) override {
        // The number is taken before the push, so the first call gives 1000 and the next 1001. A
        // refused call is logged too, with channel -1, and clearing `played` restarts the numbers.
        const int channel = refuse ? -1 : 1000 + static_cast<int>(played.size());
        played.push_back(
            {fileName ? fileName : "", position, loop, minDistance, maxDistance, volume, channel});
        if (channel >= 0) playing[channel] = true;
        return channel;
    }
    bool IsEntitySoundPlaying(int channel) override {
        auto it = playing.find(channel);
        return it != playing.end() && it->second;
    }
    bool StopEntitySound(int channel) override {
        stopped.push_back(channel);
        playing[channel] = false;
        return true;
    }
    // Every sound started so far ends.
    void EndAll() {
        for (auto& [channel, on] : playing) on = false;
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> files;
        for (const PlayedSound& p : played) files.push_back(p.file);
        return files;
    }

    std::vector<PlayedSound> played;
    std::map<int, bool> playing;
    std::vector<int> stopped;
    bool refuse = false;
};

// The tests switch between the files for the two sexes with bit 0x80, which this type has and the
// next lacks.
constexpr uint32_t kMalePlayer = (3u << 16) | 0x80 | 0x100;
constexpr uint32_t kFemalePlayer = (3u << 16) | 0x200;
constexpr uint32_t kMonster = 4u << 16 | 7;

struct CombatSoundTest : ::testing::Test {
    CombatSoundTest() {
        InstallSkillSlotHooks();
        player = world.Add(kMalePlayer, 1, D3DXVECTOR3(0, 0, 0));
        world.SetLocalPlayer(player);
        // A fixed seed makes draws from this generator repeat from run to run.
        win32::CrtSrand(1);
    }

    void SetVariable(const char* name, const char* value) {
        // Registration happens once per name; the value is set on later calls too.
        if (!world.variables.FindVariable(name))
            world.variables.RegisterVariable(std::make_unique<CVariable>(name, value));
        world.variables.SetString(name, value);
    }

    testsupport::FlatEntityWorld world;
    PositionalSoundLog sound;
    testsupport::FlatWorldEntity* player = nullptr;
};

}  // namespace combatsound
