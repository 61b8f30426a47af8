/*
 * Follows music tracks from the files found at the start, through playing and fading, to the
 * closing of their streams. PlayMusic and StopMusic look a track up by its path below the music
 * folder; fades and the removal of ended tracks then advance with each UpdateListener call, which
 * Frame stands for. The tests read volume, mute and pause from the backend's channels, and the
 * number of streams opened and closed from its records. Files must be put in place before Start,
 * since that is when the names are collected.
 */
#include <gtest/gtest.h>

#include <string>

#include "sound/HalixSoundSystem.h"
#include "sound/HalixStreamSound.h"
#include "sound/SoundTestWorld.h"

using soundtest::SoundWorld;

namespace {

const float kHere[3] = {0.0f, 0.0f, 0.0f};
const float kAhead[3] = {0.0f, 0.0f, 1.0f};

// One game frame of dt seconds with the listener standing still. UpdateListener also moves the
// fades forward and drops ended streams, so a test that skips it sees neither.
void Frame(HalixSoundSystem& sound, float dt) {
    sound.UpdateListener(kHere, kAhead, dt, true);
}

TEST(MusicStreams, PlayingFindsTheNameLoopsAndDoesNotRestart) {
    SoundWorld world;
    world.Put("music\\background\\Zone01.MP3", "ID3");
    world.Put("music\\background\\JukeBox\\01_Let_we_go.mp3", "ID3");
    world.Put("music\\background\\notes.txt", "x");
    HalixSoundSystem& sound = world.Start();
    // The text file is not counted. The other two can be found by their lower-case path, whatever
    // the case on disk.
    EXPECT_EQ(sound.MusicCount(), 2u);
    ASSERT_NE(sound.FindMusic("jukebox\\01_let_we_go.mp3"), nullptr);

    std::string name = "Zone01.mp3";
    EXPECT_TRUE(sound.PlayMusic(name, true, 0.0f));
    // The caller's own string is turned to lower case, so its original spelling is lost after the
    // call.
    EXPECT_EQ(name, "zone01.mp3");
    ASSERT_EQ(world.backend.streamOpens.size(), 1u);
    EXPECT_EQ(world.backend.streamOpens[0].mode, 0x20130u);
    EXPECT_EQ(world.backend.CountOf("StreamSetMode"), 1);
    int channel = world.backend.plays.back();
    EXPECT_EQ(world.backend.At(channel).volume, 127);
    EXPECT_EQ(world.backend.At(channel).priority, 255);
    EXPECT_FALSE(world.backend.At(channel).paused);
    EXPECT_TRUE(sound.IsMusicPlaying("ZONE01.mp3"));

    // The track is already playing, so the call answers true but opens no second stream, even
    // though the loop and fade arguments differ.
    EXPECT_TRUE(sound.PlayMusic("zone01.mp3", false, 5.0f));
    EXPECT_EQ(world.backend.streamOpens.size(), 1u);
    EXPECT_EQ(sound.PlayingStreamCount(), 1u);
    EXPECT_FALSE(sound.PlayMusic("unknown.mp3", false, 0.0f));
    EXPECT_FALSE(sound.StopMusic("unknown.mp3", 0.0f));
    EXPECT_FALSE(sound.IsMusicPlaying("unknown.mp3"));
}

TEST(MusicStreams, AFadeInClimbsLinearlyFromTheElapsedTimeBeforeEachStep) {
    SoundWorld world;
    world.Put("music\\background\\field.mp3", "ID3");
    HalixSoundSystem& sound = world.Start();
    ASSERT_TRUE(sound.PlayMusic("field.mp3", false, 3.0f));
    int channel = world.backend.plays.back();
    std::vector<int> seen;
    for (int i = 0; i < 5; ++i) {
        // The volume is 127 x elapsed / 3, set before dt is added: 1 second gives 42.3, cut to 42,
        // and 2 seconds give 84.7, cut to 84.
        Frame(sound, 1.0f);
        seen.push_back(world.backend.At(channel).volume);
    }
    // Elapsed 0, 1, 2, 3 (not yet beyond 3), then beyond: the fade ends and the last value stays.
    EXPECT_EQ(seen, (std::vector<int>{0, 42, 84, 127, 127}));
    EXPECT_EQ(sound.FindMusic("field.mp3")->GetFadeMode(), HalixStreamSound::kNone);
}

TEST(MusicStreams, AFadeOutEndsTheStreamAndAnEndedTrackLeavesThePlayingList) {
    SoundWorld world;
    world.Put("music\\background\\a.mp3", "ID3");
    world.Put("music\\background\\b.mp3", "ID3");
    HalixSoundSystem& sound = world.Start();
    ASSERT_TRUE(sound.PlayMusic("a.mp3", true, 0.0f));
    int a = world.backend.plays.back();
    ASSERT_TRUE(sound.PlayMusic("b.mp3", false, 0.0f));
    int b = world.backend.plays.back();
    EXPECT_TRUE(sound.StopMusic("a.mp3", 2.0f));
    std::vector<int> seen;
    for (int i = 0; i < 3; ++i) {
        Frame(sound, 1.0f);
        seen.push_back(world.backend.At(a).volume);
    }
    // The volume is 127 x (1 - elapsed / 2), so 63.5 after one second is cut to 63. At exactly 2
    // seconds it is 0 but the stream still plays; it ends on the next frame.
    EXPECT_EQ(seen, (std::vector<int>{127, 63, 0}));
    EXPECT_TRUE(sound.IsMusicPlaying("a.mp3"));
    world.backend.Finish(b);
    // Both tracks leave the list in this one frame, a through its finished fade and b through its
    // ended channel, so the update must cope with losing more than one entry.
    Frame(sound, 1.0f);
    EXPECT_FALSE(sound.IsMusicPlaying("a.mp3"));
    EXPECT_FALSE(sound.IsMusicPlaying("b.mp3"));
    EXPECT_EQ(sound.PlayingStreamCount(), 0u);
    EXPECT_EQ(world.backend.streamCloses.size(), 2u);
    // A completed fade-out stays marked kFinished, whereas a completed fade-in goes back to kNone.
    EXPECT_EQ(sound.FindMusic("a.mp3")->GetFadeMode(), HalixStreamSound::kFinished);
    // An ended track plays again from a new stream.
    EXPECT_TRUE(sound.PlayMusic("b.mp3", false, 0.0f));
    EXPECT_EQ(world.backend.streamOpens.size(), 3u);
    // With a fade of 0 the stream ends at once, with no frame in between.
    EXPECT_TRUE(sound.StopMusic("b.mp3", 0.0f));
    EXPECT_FALSE(sound.IsMusicPlaying("b.mp3"));
    EXPECT_EQ(sound.PlayingStreamCount(), 0u);
}

TEST(MusicStreams, AnInterruptedFadeOutDoesNotFollowTheNextPlay) {
    SoundWorld world;
    world.Put("music\\background\\town.mp3", "ID3");
    HalixSoundSystem& sound = world.Start();
    ASSERT_TRUE(sound.PlayMusic("town.mp3", true, 0.0f));
    ASSERT_TRUE(sound.StopMusic("town.mp3", 2.0f));
    Frame(sound, 1.0f);
    // Cuts the fade off after 1 of its 2 seconds, so the fade never reaches its own end.
    ASSERT_TRUE(sound.StopMusic("town.mp3", 0.0f));
    ASSERT_TRUE(sound.PlayMusic("town.mp3", true, 0.0f));
    int channel = world.backend.plays.back();
    // Four seconds outlast the old two-second fade: had its state survived the new play, the
    // volume would have dropped and the stream ended.
    for (int i = 0; i < 4; ++i) Frame(sound, 1.0f);
    EXPECT_TRUE(sound.IsMusicPlaying("town.mp3"));
    EXPECT_EQ(world.backend.At(channel).volume, 127);
}

TEST(MusicStreams, BgTracksKeepTheirVolumeAndIgnoreLaterMutes) {
    SoundWorld world;
    // The install folder's own name holds "bg": only the names under the music folder count.
    world.programSubFolder = "/Games/Zerav_bgm";
    world.Put("Games\\Zerav_bgm\\music\\background\\MiniCardGame\\b_bg_01.mp3", "ID3");
    world.Put("Games\\Zerav_bgm\\music\\background\\zone01.mp3", "ID3");
    HalixSoundSystem& sound = world.Start();
    ASSERT_EQ(sound.MusicCount(), 2u);
    ASSERT_TRUE(sound.PlayMusic("MiniCardGame\\b_bg_01.mp3", true, 0.0f));
    int bg = world.backend.plays.back();
    ASSERT_TRUE(sound.PlayMusic("zone01.mp3", true, 0.0f));
    int zone = world.backend.plays.back();
    EXPECT_EQ(world.backend.At(bg).volume, 216);
    // If the whole path were searched, this track would match "bg" as well and play at 216.
    EXPECT_EQ(world.backend.At(zone).volume, 127);

    sound.SetMusicMute(true);
    EXPECT_FALSE(world.backend.At(bg).muted);
    EXPECT_TRUE(world.backend.At(zone).muted);
    sound.SetMusicVolume(0.2f);
    EXPECT_EQ(world.backend.At(bg).volume, 216);
    // 255 x 0.2 = 51, with the master still at 1. The 216 of the other track does not take part in
    // this product.
    EXPECT_EQ(world.backend.At(zone).volume, 51);
    // The music mute is taken off first, so that the next checks are about the master mute.
    sound.SetMusicMute(false);
    sound.SetMasterMute(true);
    EXPECT_TRUE(world.backend.At(zone).muted);
    EXPECT_FALSE(world.backend.At(bg).muted);
}

// A known name answers true even when its file is gone or refused; nothing plays. An unknown name is false.
TEST(MusicStreams, AKnownStreamThatCannotOpenStaysSilentYetAnswersTrue) {
    SoundWorld world;
    std::string gone = world.Put("music\\background\\gone.mp3", "ID3");
    world.Put("music\\background\\bad.mp3", "ID3");
    HalixSoundSystem& sound = world.Start();
    // Removed after Start has collected the names; gone any earlier, the name would be unknown and
    // PlayMusic would answer false.
    std::remove(gone.c_str());
    EXPECT_TRUE(sound.PlayMusic("gone.mp3", false, 0.0f));
    // The missing file is noticed before the sound library is asked to open a stream.
    EXPECT_TRUE(world.backend.streamOpens.empty());
    EXPECT_FALSE(sound.IsMusicPlaying("gone.mp3"));
    world.backend.streamOpenFails = true;
    world.backend.error = 10;
    // The answer says that the name is known, not that music is heard; a caller who needs the
    // latter asks IsMusicPlaying.
    EXPECT_TRUE(sound.PlayMusic("bad.mp3", false, 0.0f));
    EXPECT_EQ(sound.PlayingStreamCount(), 0u);
    EXPECT_FALSE(sound.IsMusicPlaying("bad.mp3"));
    EXPECT_FALSE(sound.PlayMusic("never.mp3", false, 0.0f));
}

// Codes 0 and 18 have texts of their own; the neighbours just outside, -1 and 19, get the fallback
// text.
TEST(MusicStreams, ErrorTexts) {
    EXPECT_STREQ(GetFmodErrorText(0), "No errors");
    EXPECT_STREQ(GetFmodErrorText(9), "File not found");
    EXPECT_STREQ(GetFmodErrorText(18), "Required Mediaplayer codec is not installed");
    EXPECT_STREQ(GetFmodErrorText(19), "Unknown error");
    EXPECT_STREQ(GetFmodErrorText(-1), "Unknown error");
}

}  // namespace
