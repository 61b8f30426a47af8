/*
 * Checks that the wiring creates one sound system through the engine's start-up hook, and that
 * listener updates and volume settings reach it. The recording backend collects the listener
 * calls, so positions and directions are read from it instead of being heard. The sound system and
 * the hook are process-wide, so the fixture clears both after each test.
 */
#include <gtest/gtest.h>

#include "render/Halix3DClass.h"
#include "shell/CombatSoundWiring.h"
#include "shell/SoundSystemWiring.h"
#include "skill/EffectSynthesizer.h"
#include "sound/HalixSoundSystem.h"
#include "support/PlainSceneEntity.h"
#include "support/RecordingFsoundBackend.h"

namespace {

class FacingEntity : public testsupport::PlainSceneEntity {
public:
    using PlainSceneEntity::PlainSceneEntity;
    const D3DXVECTOR3& GetSceneRotation() const override { return m_Rot; }
};

struct SoundWiring : ::testing::Test {
    void TearDown() override {
        // The tests leave the system they made for this line; it goes while the backend member
        // still exists, and deleting null does nothing.
        delete HalixSoundSystem::GetInstance();
        Halix3DClass::Hooks().createSoundSystem = nullptr;
    }
    testsupport::RecordingFsoundBackend backend;
};

TEST_F(SoundWiring, TheThreeDStartUpMakesTheOneSoundSystem) {
    InstallSoundSystem();
    ASSERT_TRUE(Halix3DClass::Hooks().createSoundSystem.IsSet());
    Halix3DClass engine;
    Halix3DClass::Hooks().createSoundSystem(engine, nullptr);
    HalixSoundSystem* sound = HalixSoundSystem::GetInstance();
    ASSERT_NE(sound, nullptr);
    EXPECT_TRUE(sound->IsActive());
    EXPECT_EQ(sound->GetProgramFolder(), engine.GetModulePath());
    Halix3DClass::Hooks().createSoundSystem(engine, nullptr);
    EXPECT_EQ(HalixSoundSystem::GetInstance(), sound);
}

TEST_F(SoundWiring, TheListenerHearsAtThePlayersEarsFacingItsWay) {
    FacingEntity player(HalixID2(1, 1), D3DXVECTOR3(1000.0f, 50.0f, 2000.0f));
    UpdateSoundListener(&player, 0.1f);  // no sound system yet: nothing happens
    auto* sound = new HalixSoundSystem(nullptr, ".");
    UpdateSoundListener(&player, 0.1f);
    ASSERT_EQ(backend.listener.size(), 2u);
    const auto& left = backend.listener[0];
    // The expected values fit a scale of 0.009: 1000 gives 9 and 2000 gives 18, while 1.98 is 220
    // units, 170 above the entity's 50.
    EXPECT_FLOAT_EQ(left.position[0], 9.0f);
    EXPECT_FLOAT_EQ(left.position[1], 1.98f);
    EXPECT_FLOAT_EQ(left.position[2], 18.0f);
    // Facing +z: the two listeners face -x and +x.
    EXPECT_NEAR(left.forward[0], -1.0f, 1e-6f);
    EXPECT_NEAR(backend.listener[1].forward[0], 1.0f, 1e-6f);

    // Without a camera the listener stays with the player.
    sound->SetListenerAtCamera(true);
    player.m_Rot.y = 3.14159265f / 2.0f;
    UpdateSoundListener(&player, 0.1f);
    ASSERT_EQ(backend.listener.size(), 4u);
    EXPECT_FLOAT_EQ(backend.listener[2].position[0], 9.0f);

    ApplySoundVolumes(0.5f, 0.25f, 0.5f);
    // The arguments are master, music and effect. Each product is scaled to 255 and cut off: 0.5 *
    // 0.5 gives 63.75, so 63, and 0.5 * 0.25 gives 31.875, so 31.
    EXPECT_EQ(sound->GetEffectChannelVolume(), 63);
    EXPECT_EQ(sound->GetMusicChannelVolume(), 31);

    // The sound overlay prints the volumes the sound system plays with.
    InstallCombatSoundWiring();
    float master = -1.0f, effect = -1.0f, music = -1.0f;
    GetEffectSynthesizerHooks().soundVolumes(&master, &effect, &music);
    EXPECT_FLOAT_EQ(master, 0.5f);
    EXPECT_FLOAT_EQ(effect, 0.5f);
    EXPECT_FLOAT_EQ(music, 0.25f);
}

}  // namespace
