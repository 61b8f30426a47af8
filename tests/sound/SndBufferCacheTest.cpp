/*
 * Plays sounds through a HalixSoundSystem over a recording backend and checks how its buffer cache
 * hands out, reuses, ranks and fades voices. Files go into the SoundWorld first, because Start
 * builds the sound banks from the folders it finds. The play calls then return a channel number,
 * or -1 when refused, and that number is the key for looking up volume, priority and position in
 * the backend. Finish marks a channel as ended, which is how a voice becomes idle here. Fades and
 * distance ranks move on only when UpdateListener runs, directly or through ListenAt.
 */
#include <gtest/gtest.h>

#include <string>

#include "sound/HalixSoundSystem.h"
#include "sound/SndBufferCache.h"
#include "sound/SoundTestWorld.h"

using soundtest::SoundWorld;

namespace {

// Numbered("ui", 5) gives "ui5.wav"; a different name per index makes each sound its own sample,
// so the per-sample voice limit stays out of the way of the list limits.
std::string Numbered(const char* stem, int i) {
    return std::string(stem) + std::to_string(i) + ".wav";
}

// One interface sample may hold two voices. While both play, a third request gets -1; once one has
// finished, the same request succeeds on that voice.
TEST(SndBufferCache, AnInterfaceSampleHasTwoVoicesAndReusesAnIdleOne) {
    SoundWorld world;
    world.Put("sound\\interface\\click.wav");
    HalixSoundSystem& sound = world.Start();
    int a = sound.PlayInterfaceSound("click.wav", false, 0.0f);
    int b = sound.PlayInterfaceSound("click.wav", false, 0.0f);
    ASSERT_NE(a, -1);
    ASSERT_NE(b, -1);
    EXPECT_EQ(sound.PlayInterfaceSound("click.wav", false, 0.0f), -1);
    world.backend.Finish(a);
    int c = sound.PlayInterfaceSound("click.wav", false, 0.0f);
    EXPECT_NE(c, -1);
    // The idle voice was reused: still two voices, one resource load.
    EXPECT_EQ(sound.GetCache()->InterfaceVoiceCount(), 2u);
    // Four play calls share one loaded sample, so the limit concerns voices and not loads.
    EXPECT_EQ(world.backend.sampleLoads.size(), 1u);
    // Voices are taken out of a pool of kPoolSize and stay out while their sample keeps them, even
    // when idle, so exactly two are missing.
    EXPECT_EQ(sound.GetCache()->FreeVoiceCount(), SndBufferCache::kPoolSize - 2);
}

// The interface list holds twenty voices over all samples. A playing voice is never given up for a
// new sound, so a full list refuses until one of its voices goes idle.
TEST(SndBufferCache, AFullInterfaceListEvictsOnlyIdleVoices) {
    SoundWorld world;
    // The bound is inclusive: ui0 to ui19 fill the list and ui20 is the one that finds no room.
    for (int i = 0; i <= 20; ++i) world.Put("sound\\interface\\" + Numbered("ui", i));
    HalixSoundSystem& sound = world.Start();
    std::vector<int> channels;
    for (int i = 0; i < 20; ++i)
        channels.push_back(sound.PlayInterfaceSound(Numbered("ui", i).c_str(), false, 0.0f));
    for (int c : channels) ASSERT_NE(c, -1);
    EXPECT_EQ(sound.PlayInterfaceSound("ui20.wav", false, 0.0f), -1);
    // Ending ui5 leaves one idle voice in the list. It belongs to another sample, so ui20 can't
    // simply reuse it as in the test above; it has to be evicted first.
    world.backend.Finish(channels[5]);
    EXPECT_NE(sound.PlayInterfaceSound("ui20.wav", false, 0.0f), -1);
    // Eviction and insertion cancel out: the list stays at 20 and the pool gets no voice back on
    // balance.
    EXPECT_EQ(sound.GetCache()->InterfaceVoiceCount(), 20u);
    EXPECT_EQ(sound.GetCache()->FreeVoiceCount(), SndBufferCache::kPoolSize - 20);
}

// The entity list holds fifty voices. Unlike the interface list it may cut off a playing sound,
// but only the farthest one and only for a sound that starts nearer to the listener.
TEST(SndBufferCache, AFullEntityListStealsTheFarthestOnlyForANearerSound) {
    SoundWorld world;
    // Creates e0 to e51: fifty to fill the list, e50 for the refused request and e51 for the one
    // that steals.
    for (int i = 0; i <= 51; ++i) world.Put("sound\\entity\\" + Numbered("e", i));
    HalixSoundSystem& sound = world.Start();
    world.ListenAt(0.0f, 0.0f, 0.0f);
    // Voice i sits 100 + i world units away; e49 is the farthest.
    std::vector<int> channels;
    for (int i = 0; i < 50; ++i) {
        const float at[3] = {100.0f + static_cast<float>(i), 0.0f, 0.0f};
        // Looping keeps all fifty voices busy, so no idle voice can explain the later success.
        channels.push_back(sound.PlayEntitySound(Numbered("e", i), at, true, 1.0f, 100.0f, 1.0f, 0));
        ASSERT_NE(channels.back(), -1);
    }
    // Ranks the complete list from the origin before the two requests that compete with it.
    world.ListenAt(0.0f, 0.0f, 0.0f);
    const float farther[3] = {1000.0f, 0.0f, 0.0f};
    // At 1000 units this sound is farther than e49 at 149, so nothing is stolen.
    EXPECT_EQ(sound.PlayEntitySound("e50.wav", farther, false, 1.0f, 100.0f, 1.0f, 0), -1);
    const float nearer[3] = {10.0f, 0.0f, 0.0f};
    // At 10 units it beats e49 at 149, which is stopped; e48 at 148 plays on, which shows that
    // just one voice was taken.
    int stolen = sound.PlayEntitySound("e51.wav", nearer, false, 1.0f, 100.0f, 1.0f, 0);
    EXPECT_NE(stolen, -1);
    EXPECT_FALSE(world.backend.At(channels[49]).playing);
    EXPECT_TRUE(world.backend.At(channels[48]).playing);
    EXPECT_EQ(sound.GetCache()->EntityVoiceCount(), 50u);
}

// One entity sample may hold four voices. A fifth request is measured against the sample's first
// voice, not against its farthest one.
TEST(SndBufferCache, AFifthVoiceOfASampleReplacesTheFirstOnlyWhenNearer) {
    SoundWorld world;
    world.Put("sound\\entity\\hit.wav");
    HalixSoundSystem& sound = world.Start();
    world.ListenAt(0.0f, 0.0f, 0.0f);
    std::vector<int> channels;
    for (int i = 0; i < 4; ++i) {
        // The z offset makes voice 0 the nearest of the four, at exactly 500 units, with the
        // others slightly beyond. That it is still the one replaced shows that order decides, not
        // distance.
        const float at[3] = {500.0f, 0.0f, static_cast<float>(i)};
        channels.push_back(sound.PlayEntitySound("hit.wav", at, false, 1.0f, 100.0f, 1.0f, 3));
    }
    const float far[3] = {900.0f, 0.0f, 0.0f};
    // 900 is farther than 500, so the request fails and the four voices stay as they are.
    EXPECT_EQ(sound.PlayEntitySound("hit.wav", far, false, 1.0f, 100.0f, 1.0f, 0), -1);
    const float near[3] = {50.0f, 0.0f, 0.0f};
    // 50 is nearer than 500, so voice 0 gives way. The new sound also brings priority 255 where
    // the old one had 3.
    int replaced = sound.PlayEntitySound("hit.wav", near, false, 1.0f, 100.0f, 1.0f, 255);
    ASSERT_NE(replaced, -1);
    EXPECT_FALSE(world.backend.At(channels[0]).playing);
    // World units reach the backend scaled by 0.009: 50 x 0.009 = 0.45.
    EXPECT_FLOAT_EQ(world.backend.At(replaced).position[0], 0.45f);
    EXPECT_EQ(sound.GetCache()->EntityVoiceCount(), 4u);
    // The higher priority was taken over: the voice keeps FMOD's top priority from now on.
    world.ListenAt(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(world.backend.At(replaced).priority, 255);
}

// Ranks count upwards from the farthest voice, so a nearer voice gets a higher priority. A voice
// started with 255 is left out of the ranking and keeps that value.
TEST(SndBufferCache, EntityVoicesAreRankedByDistanceExceptTopPriority) {
    SoundWorld world;
    for (int i = 0; i < 3; ++i) world.Put("sound\\entity\\" + Numbered("r", i));
    HalixSoundSystem& sound = world.Start();
    world.ListenAt(0.0f, 0.0f, 0.0f);
    const float nearAt[3] = {10.0f, 0.0f, 0.0f}, midAt[3] = {20.0f, 0.0f, 0.0f},
                farAt[3] = {30.0f, 0.0f, 0.0f};
    int nearest = sound.PlayEntitySound("r0.wav", nearAt, true, 1, 100, 1, 0);
    // Placed farthest away on purpose: if it were ranked, it would take rank 0 and push the other
    // two up to 1 and 2.
    int top = sound.PlayEntitySound("r1.wav", farAt, true, 1, 100, 1, 255);
    int mid = sound.PlayEntitySound("r2.wav", midAt, true, 1, 100, 1, 0);
    // The ranks are read only after this call, since ranking is part of the frame work and not of
    // starting a sound.
    world.ListenAt(0.0f, 0.0f, 0.0f);
    EXPECT_EQ(world.backend.At(top).priority, 255);
    EXPECT_EQ(world.backend.At(mid).priority, 0);  // the farthest ranked voice gets rank 0
    EXPECT_EQ(world.backend.At(nearest).priority, 1);
    // Walking away turns the order around.
    world.ListenAt(40.0f, 0.0f, 0.0f);
    // From x = 40 the first voice is 30 units away and the middle one 20, so their ranks swap.
    EXPECT_EQ(world.backend.At(nearest).priority, 0);
    EXPECT_EQ(world.backend.At(mid).priority, 1);
    EXPECT_EQ(world.backend.At(top).priority, 255);
}

TEST(SndBufferCache, AFadeInReachesItsTargetExactlyWhenTimeRunsOut) {
    SoundWorld world;
    world.Put("sound\\interface\\bell.wav");
    HalixSoundSystem& sound = world.Start();
    sound.SetSoundVolume(0.785f);  // 200.175 -> 200
    ASSERT_EQ(sound.GetEffectChannelVolume(), 200);
    int channel = sound.PlayInterfaceSound("bell.wav", false, 2.0f);
    ASSERT_NE(channel, -1);
    // A sound with a fade-in starts silent, not at its target volume.
    EXPECT_EQ(world.backend.At(channel).volume, 0);
    std::vector<int> seen;
    const float p[3] = {0, 0, 0}, f[3] = {0, 0, 1};
    // Four frames of 0.5 s use up the 2 s fade. The volume must rise in each frame, still be short
    // of 200 after 1.5 s and land on exactly 200 at the end, with no rounding loss.
    for (int i = 0; i < 4; ++i) {
        sound.UpdateListener(p, f, 0.5f, false);
        seen.push_back(world.backend.At(channel).volume);
    }
    for (size_t i = 1; i < seen.size(); ++i) EXPECT_GT(seen[i], seen[i - 1]);
    EXPECT_LT(seen[2], 200);
    EXPECT_EQ(seen[3], 200);
    // The curve is logarithmic: a quarter of the time gives far less than a quarter of the volume.
    EXPECT_EQ(seen[0], 19);
}

// A fade time of zero stops the voice inside the call. With a positive time the call returns true
// while the sound still plays, and later frames lower the volume and finally stop it.
TEST(SndBufferCache, StoppingAnInterfaceSoundAtOnceOrWithAFadeOut) {
    SoundWorld world;
    world.Put("sound\\interface\\loop.wav");
    HalixSoundSystem& sound = world.Start();
    int now = sound.PlayInterfaceSound("loop.wav", true, 0.0f);
    EXPECT_TRUE(sound.StopInterfaceSound(now, 0.0f));
    EXPECT_FALSE(world.backend.At(now).playing);

    int faded = sound.PlayInterfaceSound("loop.wav", true, 0.0f);
    const int start = world.backend.At(faded).volume;
    EXPECT_TRUE(sound.StopInterfaceSound(faded, 1.5f));
    const float p[3] = {0, 0, 0}, f[3] = {0, 0, 1};
    int previous = start;
    // After 0.5 s and 1.0 s of the 1.5 s fade the voice must still play, each time more quietly;
    // the third frame uses up the time and stops it.
    for (int i = 0; i < 2; ++i) {
        sound.UpdateListener(p, f, 0.5f, false);
        ASSERT_TRUE(world.backend.At(faded).playing);
        EXPECT_LT(world.backend.At(faded).volume, previous);
        previous = world.backend.At(faded).volume;
    }
    sound.UpdateListener(p, f, 0.5f, false);
    EXPECT_FALSE(world.backend.At(faded).playing);
    // A channel number that belongs to no voice is reported with false.
    EXPECT_FALSE(sound.StopInterfaceSound(12345, 0.0f));

    // A voice whose fade-out was cut short by the sound's end does not fade out its next sound.
    int cut = sound.PlayInterfaceSound("loop.wav", true, 0.0f);
    ASSERT_TRUE(sound.StopInterfaceSound(cut, 1.5f));
    world.backend.Finish(cut);
    int next = sound.PlayInterfaceSound("loop.wav", true, 0.0f);
    ASSERT_NE(next, -1);
    // Four frames make 2 s, longer than the 1.5 s fade-out that was cut off. Had the fade survived
    // on the voice, the new loop would be stopped by now.
    for (int i = 0; i < 4; ++i) sound.UpdateListener(p, f, 0.5f, false);
    EXPECT_TRUE(world.backend.At(next).playing);
    EXPECT_EQ(world.backend.At(next).volume, start);
}

// A volume or mute change is passed on to playing voices only. A voice started later takes over
// the current mute state itself.
TEST(SndBufferCache, VolumeAndMuteReachOnlyPlayingVoicesAndNewVoicesStartMuted) {
    SoundWorld world;
    world.Put("sound\\interface\\a.wav");
    world.Put("sound\\entity\\b.wav");
    HalixSoundSystem& sound = world.Start();
    const float at[3] = {0, 0, 0};
    int a = sound.PlayInterfaceSound("a.wav", true, 0.0f);
    int b = sound.PlayEntitySound("b.wav", at, true, 1, 100, 0.5f, 0);
    // A second voice of a.wav, ended at once, so that there is an idle voice the changes below
    // must pass by.
    int idle = sound.PlayInterfaceSound("a.wav", false, 0.0f);
    world.backend.Finish(idle);
    EXPECT_EQ(world.backend.At(b).volume, 63);  // 127 x 0.5
    sound.SetSoundVolume(1.0f);
    EXPECT_EQ(world.backend.At(a).volume, 255);
    EXPECT_EQ(world.backend.At(b).volume, 127);
    // The idle voice keeps the 127 it was started with, while the playing voice of the same sample
    // went to 255.
    EXPECT_EQ(world.backend.At(idle).volume, 127);
    sound.SetSoundMute(true);
    EXPECT_TRUE(world.backend.At(a).muted);
    EXPECT_TRUE(world.backend.At(b).muted);
    EXPECT_FALSE(world.backend.At(idle).muted);
    // Voice a still plays, so the sample's idle voice serves this request and has to be muted as
    // it starts.
    int later = sound.PlayInterfaceSound("a.wav", false, 0.0f);
    EXPECT_TRUE(world.backend.At(later).muted);

    // Muting silences a voice without ending it, so it still counts as playing.
    EXPECT_TRUE(sound.IsEntitySoundPlaying(b));
    EXPECT_TRUE(sound.StopEntitySound(b));
    EXPECT_FALSE(sound.IsEntitySoundPlaying(b));
    EXPECT_FALSE(sound.StopEntitySound(a));  // not an entity voice
    sound.StopAllSounds();
    EXPECT_EQ(world.backend.PlayingCount(), 0);
}

// A sound is started paused and then released. If the release fails, the play call returns -1 and
// the voice goes back from the interface list to the pool.
TEST(SndBufferCache, AFailedStartPutsTheVoiceBack) {
    SoundWorld world;
    world.Put("sound\\interface\\a.wav");
    HalixSoundSystem& sound = world.Start();
    world.backend.unpauseFails = true;
    EXPECT_EQ(sound.PlayInterfaceSound("a.wav", false, 0.0f), -1);
    EXPECT_EQ(sound.GetCache()->InterfaceVoiceCount(), 0u);
    EXPECT_EQ(sound.GetCache()->FreeVoiceCount(), SndBufferCache::kPoolSize);
    // The paused channel is not left behind.
    EXPECT_EQ(world.backend.PlayingCount(), 0);
    world.backend.unpauseFails = false;
    // The same request works once the backend does, so the failure left nothing behind that blocks
    // the sample.
    EXPECT_NE(sound.PlayInterfaceSound("a.wav", false, 0.0f), -1);
}

}  // namespace
