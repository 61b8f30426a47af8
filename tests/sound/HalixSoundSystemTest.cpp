/*
 * Runs the sound system against a recording backend that can be told to refuse single steps. Each
 * test sets up the backend in a SoundWorld first, then calls Start, because the outputs, driver
 * abilities and channel counts are taken up during the start. After that the tests call the
 * system's operations and compare what reached the backend: outputs, reverb records, listener
 * placements and closes. The system also publishes itself as a global instance, which must be gone
 * once its world is destroyed.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sound/HalixSoundSystem.h"
#include "sound/HalixStreamSound.h"
#include "sound/SndBufferCache.h"
#include "sound/SoundTestWorld.h"

using soundtest::SoundWorld;

namespace {

struct StartCase {
    const char* what;
    // Runs on the backend before Start. A plain function pointer is enough because the lambdas in
    // the table capture nothing.
    void (*setUp)(testsupport::RecordingFsoundBackend&);
    bool active;
    int output;  // the output selected last, when active
};

TEST(HalixSoundSystem, StartsOnTheBestOutputOrStaysInactive) {
    const StartCase cases[] = {
        {"both outputs", [](auto&) {}, true, FSOUND_OUTPUT_DSOUND},
        {"WinMM only", [](auto& b) { b.dsoundInits = false; }, true, FSOUND_OUTPUT_WINMM},
        {"no output", [](auto& b) { b.dsoundInits = b.winmmInits = false; }, false, 0},
        {"old version", [](auto& b) { b.version = 3.74f; }, false, 0},
        {"no drivers", [](auto& b) { b.driverCaps.clear(); }, false, 0},
        {"driver 0 refused", [](auto& b) { b.setDriverWorks = false; }, false, 0},
        {"window refused", [](auto& b) { b.setHwndWorks = false; }, false, 0},
        {"final init fails", [](auto& b) { b.finalInitFails = true; }, false, 0},
    };
    for (const StartCase& c : cases) {
        SCOPED_TRACE(c.what);
        SoundWorld world;
        // Both files exist, so in the inactive cases the refusals below come from the state of the
        // system and not from an unknown name.
        world.Put("sound\\interface\\click.wav");
        world.Put("music\\background\\zone01.mp3", "ID3");
        c.setUp(world.backend);
        HalixSoundSystem& sound = world.Start();
        // The instance is published even when the start failed, so a non-null GetInstance does not
        // mean there is sound; IsActive tells that.
        EXPECT_EQ(HalixSoundSystem::GetInstance(), &sound);
        EXPECT_EQ(sound.IsActive(), c.active);
        if (c.active) {
            // Only the last selection counts, as an output that could not be opened may stand
            // before it.
            EXPECT_EQ(world.backend.outputsSet.back(), c.output);
            EXPECT_EQ(world.backend.CountOf("StreamSetBufferSize"), 1);
            continue;
        }
        // Nothing after the failure, and every operation is a no-op.
        EXPECT_EQ(world.backend.CountOf("StreamSetBufferSize"), 0);
        EXPECT_EQ(sound.GetCache(), nullptr);
        EXPECT_EQ(sound.PlayInterfaceSound("click.wav", false, 0.0f), -1);
        EXPECT_FALSE(sound.StopInterfaceSound(1, 0.0f));
        EXPECT_FALSE(sound.PlayMusic("zone01.mp3", false, 0.0f));
        EXPECT_FALSE(sound.IsMusicPlaying("zone01.mp3"));
        const float p[3] = {0, 0, 0};
        sound.UpdateListener(p, p, 0.016f, true);
        EXPECT_EQ(world.backend.updates, 0);
    }
    // The worlds of the loop are destroyed by now, and their systems have withdrawn the instance.
    EXPECT_EQ(HalixSoundSystem::GetInstance(), nullptr);
}

TEST(HalixSoundSystem, DriverCapabilitiesComeFromTheFirstHardwareDriverButDriverZeroIsUsed) {
    SoundWorld world;
    // Driver 1 has EAX2 but no hardware, driver 2 is the first with hardware, and driver 3 has
    // hardware with EAX2. Reading driver 2 gives EAX3 without EAX2; merging all drivers would
    // report both.
    world.backend.driverCaps = {0, FSOUND_CAPS_EAX2, FSOUND_CAPS_HARDWARE | FSOUND_CAPS_EAX3,
                                FSOUND_CAPS_HARDWARE | FSOUND_CAPS_EAX2};
    // 0x118 is 280 and its low byte 0x18 is 24, so 280 channels count as 24, one too few for
    // SetReverbPreset.
    world.backend.hw3D = 0x118;  // only the low byte is kept
    HalixSoundSystem& sound = world.Start();
    ASSERT_TRUE(sound.IsActive());
    EXPECT_EQ(world.backend.driversSet, std::vector<int>{0});
    EXPECT_TRUE(sound.HasHardware3D());
    EXPECT_TRUE(sound.HasEax3());
    EXPECT_FALSE(sound.HasEax2());
    EXPECT_EQ(sound.GetHardware3DChannels(), 0x18);
}

TEST(HalixSoundSystem, VolumesMultiplyWithMasterAndMutesStaySeparate) {
    SoundWorld world;
    HalixSoundSystem& sound = world.Start();
    // Channel volumes run up to 255. The master and sound volumes start with a product of 0.5, and
    // 127.5 is cut to 127.
    EXPECT_EQ(sound.GetEffectChannelVolume(), 127);
    sound.SetMasterVolume(0.5f);
    sound.SetSoundVolume(0.5f);
    EXPECT_EQ(sound.GetEffectChannelVolume(), 63);  // 63.75, fraction dropped
    sound.SetMusicVolume(1.0f);
    EXPECT_EQ(sound.GetMusicChannelVolume(), 127);
    // Out of range is clamped; not a number changes nothing.
    sound.SetMasterVolume(2.0f);
    // The master is held at 1.0, which gives 255 x 1 x 1; unclamped it would be 510.
    EXPECT_EQ(sound.GetMusicChannelVolume(), 255);
    sound.SetSoundVolume(std::numeric_limits<float>::quiet_NaN());
    EXPECT_FLOAT_EQ(sound.GetSoundVolume(), 0.5f);

    // The master mute leaves the other two flags as they were, so each of the three has to be
    // asked for on its own.
    sound.SetMasterMute(true);
    EXPECT_TRUE(sound.IsMasterMuted());
    EXPECT_FALSE(sound.IsSoundMuted());
    EXPECT_FALSE(sound.IsMusicMuted());
}

struct ReverbCase {
    const char* what;
    bool dsound;
    unsigned caps;
    int hw3D;
    // Accepted from 0 to 23; 0 switches the reverb off.
    unsigned index;
    bool result;
    // One less than the index: 7 gives 6, 23 gives 22 and 0 gives -1. A refused case passes no
    // record, so its 0 is not compared.
    int environment;  // of the record passed, when one is
};

// Each refused row breaks just one condition of the first row, so a failing row points at the
// condition concerned. The channel limit lies between 24, which is refused, and 25, which is
// enough.
TEST(HalixSoundSystem, ReverbNeedsDirectSoundEaxAndEnoughHardwareChannels) {
    const ReverbCase cases[] = {
        {"auditorium", true, FSOUND_CAPS_HARDWARE | FSOUND_CAPS_EAX2, 32, 7, true, 6},
        {"off", true, FSOUND_CAPS_HARDWARE | FSOUND_CAPS_EAX3, 32, 0, true, -1},
        {"underwater", true, FSOUND_CAPS_HARDWARE | FSOUND_CAPS_EAX2, 25, 23, true, 22},
        {"index 24", true, FSOUND_CAPS_HARDWARE | FSOUND_CAPS_EAX2, 32, 24, false, 0},
        {"24 channels", true, FSOUND_CAPS_HARDWARE | FSOUND_CAPS_EAX2, 24, 7, false, 0},
        {"no EAX", true, FSOUND_CAPS_HARDWARE, 32, 7, false, 0},
        {"WinMM only", false, FSOUND_CAPS_HARDWARE | FSOUND_CAPS_EAX2, 32, 7, false, 0},
    };
    for (const ReverbCase& c : cases) {
        SCOPED_TRACE(c.what);
        SoundWorld world;
        world.backend.dsoundInits = c.dsound;
        world.backend.driverCaps = {c.caps};
        world.backend.hw3D = c.hw3D;
        HalixSoundSystem& sound = world.Start();
        EXPECT_EQ(sound.SetReverbPreset(c.index), c.result);
        ASSERT_EQ(world.backend.reverbs.size(), c.result ? 1u : 0u);
        if (c.result) {
            EXPECT_EQ(world.backend.reverbs[0].Environment, c.environment);
        }
    }
}

TEST(HalixSoundSystem, ResetReverbSkipsTheChannelCount) {
    SoundWorld world;
    // Four channels are too few for SetReverbPreset, yet the reset must get through; it passes the
    // same environment, -1, as index 0.
    world.backend.hw3D = 4;
    world.Start().ResetReverb();
    ASSERT_EQ(world.backend.reverbs.size(), 1u);
    EXPECT_EQ(world.backend.reverbs[0].Environment, -1);
}

TEST(HalixSoundSystem, ListenerIsPlacedInSoundSpaceWithASafeVelocity) {
    SoundWorld world;
    HalixSoundSystem& sound = world.Start();
    const float forward[3] = {0.0f, 0.0f, 1.0f};
    const float a[3] = {200.0f, 0.0f, -400.0f};
    sound.UpdateListener(a, forward, 0.5f, false);
    ASSERT_EQ(world.backend.listener.size(), 1u);
    const auto& first = world.backend.listener[0];
    // Positions are scaled by 0.009: 200 becomes 1.8 and -400 becomes -3.6. The velocity is taken
    // after scaling, 1.8 / 0.5 = 3.6.
    EXPECT_FLOAT_EQ(first.position[0], 1.8f);
    EXPECT_FLOAT_EQ(first.position[2], -3.6f);
    EXPECT_FLOAT_EQ(first.velocity[0], 3.6f);  // from the origin in half a second
    EXPECT_FLOAT_EQ(first.forward[2], 1.0f);
    EXPECT_FLOAT_EQ(first.top[1], 1.0f);
    EXPECT_EQ(world.backend.updates, 1);

    // No time step or a broken one: standing still, not an infinite speed.
    const float b[3] = {400.0f, 0.0f, -400.0f};
    // The move from a to b is 1.8 along x in sound space, so dividing it by the first step, 0,
    // would give infinity.
    for (float dt :
         {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        sound.UpdateListener(b, forward, dt, false);
        const auto& last = world.backend.listener.back();
        for (float v : last.velocity) EXPECT_EQ(v, 0.0f);
    }
    // A broken position keeps the last listener.
    const float broken[3] = {std::numeric_limits<float>::quiet_NaN(), 0.0f, 0.0f};
    size_t before = world.backend.listener.size();
    sound.UpdateListener(broken, forward, 0.1f, false);
    EXPECT_EQ(world.backend.listener.size(), before);
}

TEST(HalixSoundSystem, TwoListenersFaceSidewaysAndTheSecondStaysCurrent) {
    SoundWorld world;
    HalixSoundSystem& sound = world.Start();
    const float position[3] = {0.0f, 0.0f, 0.0f};
    const float forward[3] = {0.0f, 0.0f, 1.0f};
    // The last argument asks for two listeners. They are written in the order 0, 1, and the one
    // written last stays current.
    sound.UpdateListener(position, forward, 0.1f, true);
    ASSERT_EQ(world.backend.listener.size(), 2u);
    // r = d x X = (0, 1, 0); listener 0 faces d x r, listener 1 faces r x d.
    const auto& l0 = world.backend.listener[0];
    const auto& l1 = world.backend.listener[1];
    EXPECT_EQ(l0.current, 0);
    EXPECT_EQ(l1.current, 1);
    EXPECT_FLOAT_EQ(l0.forward[0], -1.0f);
    EXPECT_FLOAT_EQ(l1.forward[0], 1.0f);
    EXPECT_FLOAT_EQ(l0.top[1], 1.0f);
    // A direction along X crosses with Y instead of giving a zero vector.
    const float alongX[3] = {1.0f, 0.0f, 0.0f};
    // Here d x X would be zero. With Y the side vector lies along z, and the listener then faces
    // along the y axis with length 1.
    sound.UpdateListener(position, alongX, 0.1f, true);
    const auto& l2 = world.backend.listener[2];
    EXPECT_NE(l2.forward[0] * l2.forward[0] + l2.forward[1] * l2.forward[1] + l2.forward[2] * l2.forward[2],
              0.0f);
}

TEST(HalixSoundSystem, ShutdownStopsMusicAndClosesTheLayer) {
    SoundWorld world;
    world.Put("music\\background\\zone01.mp3", "ID3");
    HalixSoundSystem& sound = world.Start();
    ASSERT_TRUE(sound.PlayMusic("zone01.mp3", true, 0.0f));
    // Start may already have closed the layer while trying outputs, so the count is compared with
    // its earlier value and not with 1.
    int closesBefore = world.backend.closes;
    // Destroying the system is the shutdown. The track loops, so it would not have ended by
    // itself, and its one close must come from here.
    world.system.reset();
    EXPECT_EQ(world.backend.streamCloses.size(), 1u);
    EXPECT_EQ(world.backend.PlayingCount(), 0);
    EXPECT_EQ(world.backend.closes, closesBefore + 1);
    EXPECT_EQ(HalixSoundSystem::GetInstance(), nullptr);
}

}  // namespace
