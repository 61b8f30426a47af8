// The OpenAL Soft backend on OpenAL Soft's null output (and, in child processes, its wave output).
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <thread>

#include "platform/sound/Fsound.h"
#include "platform/sound/OpenAlFsoundBackend.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Both modes loop, so a test that waits for a sound to end must first switch its channel to
// FSOUND_LOOP_OFF.
constexpr unsigned k2DFile = FSOUND_HW2D | FSOUND_LOOP_NORMAL;
// Forced to mono because OpenAL places only mono buffers in space; stereo ones are played without
// position.
constexpr unsigned k3DFile = FSOUND_FORCEMONO | FSOUND_HW3D | FSOUND_LOOP_NORMAL;

// Calls Update every 10 ms until `done` holds or `limit` passes; returns the time it took.
std::chrono::milliseconds RunUntil(FsoundBackend& sound, const std::function<bool()>& done,
                                   std::chrono::milliseconds limit) {
    // Running into the limit is not reported as such, so callers check their condition again
    // afterwards. A condition that stays false simply keeps the sound updated for the whole limit.
    const auto start = Clock::now();
    while (!done() && Clock::now() - start < limit) {
        sound.Update();
        std::this_thread::sleep_for(10ms);
    }
    return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
}

// The sound files are written once and shared by the suite, while each test gets its own freshly
// started backend.
class OpenAlSound : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // OpenAL Soft takes its driver list once per process: this process stays on the null output.
        setenv("ALSOFT_DRIVERS", "null", 0);
        // Held by pointer so that the folder is created and removed by the suite hooks, not at
        // program start and exit.
        s_Files = new testsupport::TempDir;
        // The lengths matter to the tests below: 0.1 s to play out quickly, 0.4 s for streams, 0.8
        // s to outlast a stall.
        ASSERT_TRUE(testsupport::WriteToneWav(s_Files->Join("short.wav"), 0.1, 440));
        ASSERT_TRUE(testsupport::WriteToneWav(s_Files->Join("stereo.wav"), 0.5, 440, 2));
        ASSERT_TRUE(testsupport::WriteToneWav(s_Files->Join("long.wav"), 0.8, 440));
        ASSERT_TRUE(testsupport::WriteToneMp3(s_Files->Join("music.mp3"), 0.4, 440));
        ASSERT_TRUE(testsupport::WriteToneWav(s_Files->Join("music.wav"), 0.4, 440, 2));
    }
    static void TearDownTestSuite() {
        delete s_Files;
        s_Files = nullptr;
    }
    void SetUp() override { ASSERT_TRUE(m_Sound.Init(44100, 32, 0)); }

    static std::string File(const char* name) { return s_Files->Join(name); }
    FSOUND_SAMPLE* Load(const char* name, unsigned mode = k2DFile) {
        return m_Sound.SampleLoad(FSOUND_FREE, File(name).c_str(), mode, 0, 0);
    }

    static testsupport::TempDir* s_Files;
    OpenAlFsoundBackend m_Sound;
};
testsupport::TempDir* OpenAlSound::s_Files = nullptr;

TEST_F(OpenAlSound, StartsOnEitherOutputAndDescribesOneDriver) {
    EXPECT_GE(FSOUND_GetVersion(), 3.75f);
    // Both output names must start and be reported back as chosen. Each round closes again, so the
    // next output is set while nothing runs.
    for (int output : {FSOUND_OUTPUT_WINMM, FSOUND_OUTPUT_DSOUND}) {
        ASSERT_TRUE(FSOUND_SetOutput(output));
        EXPECT_TRUE(FSOUND_Init(44100, 32, 0)) << output;
        EXPECT_EQ(FSOUND_GetOutput(), output);
        FSOUND_Close();
    }
    // An output number that is not known is refused.
    EXPECT_FALSE(FSOUND_SetOutput(5));
    EXPECT_EQ(FSOUND_GetNumDrivers(), 1);
    unsigned caps = 0;
    ASSERT_TRUE(FSOUND_GetDriverCaps(0, &caps));
    EXPECT_TRUE(caps & FSOUND_CAPS_HARDWARE);
    EXPECT_TRUE(caps & FSOUND_CAPS_EAX2) << "the null output has EFX";
    EXPECT_TRUE(FSOUND_SetDriver(0));
    EXPECT_TRUE(FSOUND_SetHWND(nullptr));
    int n2D = 0, n3D = 0;
    ASSERT_TRUE(FSOUND_GetNumHWChannels(&n2D, &n3D, nullptr));
    EXPECT_EQ(n2D, 32);
    EXPECT_EQ(n3D, 32);
}

TEST_F(OpenAlSound, PlaysPausesStopsAndForgetsStaleChannels) {
    FSOUND_SAMPLE* tone = Load("stereo.wav");
    ASSERT_NE(tone, nullptr);
    // Starting paused gives time to set loop mode, volume and priority before anything is heard.
    // The channel counts as playing from here on.
    const int paused = m_Sound.PlaySoundEx(FSOUND_FREE, tone, nullptr, true);
    ASSERT_GE(paused, 0);
    EXPECT_TRUE(m_Sound.IsPlaying(paused)) << "paused before its start";
    EXPECT_TRUE(m_Sound.SetLoopMode(paused, FSOUND_LOOP_OFF));
    EXPECT_TRUE(m_Sound.SetVolume(paused, 128));
    EXPECT_TRUE(m_Sound.SetMute(paused, true));
    EXPECT_TRUE(m_Sound.SetPriority(paused, 200));
    EXPECT_TRUE(m_Sound.SetPaused(paused, false));
    EXPECT_TRUE(m_Sound.IsPlaying(paused));
    EXPECT_TRUE(m_Sound.StopSound(paused));
    EXPECT_FALSE(m_Sound.IsPlaying(paused));

    // The same source plays the next sound under a new handle; the old one reaches nothing.
    const int next = m_Sound.PlaySoundEx(FSOUND_FREE, tone, nullptr, true);
    ASSERT_GE(next, 0);
    // Handles are not reused with their source. If they were, the stale handle's StopSound and
    // SetVolume below would hit the new sound.
    EXPECT_NE(next, paused);
    EXPECT_TRUE(m_Sound.SetPaused(next, false));
    EXPECT_FALSE(m_Sound.StopSound(paused));
    EXPECT_FALSE(m_Sound.SetVolume(paused, 0));
    EXPECT_TRUE(m_Sound.IsPlaying(next));
    // -1 is what a failed PlaySoundEx returns, so asking about it must be answered with false like
    // any unknown number.
    EXPECT_FALSE(m_Sound.IsPlaying(-1));
    EXPECT_FALSE(m_Sound.IsPlaying(123456789));

    // A short sound without loop plays out on its own.
    FSOUND_SAMPLE* blip = Load("short.wav");
    const int once = m_Sound.PlaySoundEx(FSOUND_FREE, blip, nullptr, true);
    // The sample was loaded looping; without this the wait below would run to its 2 s limit and
    // the check after it would fail.
    ASSERT_TRUE(m_Sound.SetLoopMode(once, FSOUND_LOOP_OFF));
    ASSERT_TRUE(m_Sound.SetPaused(once, false));
    RunUntil(
        m_Sound, [&] { return !m_Sound.IsPlaying(once); }, 2000ms);
    EXPECT_FALSE(m_Sound.IsPlaying(once));
    // A number next to a real handle is not accepted either.
    EXPECT_FALSE(m_Sound.SetPaused(once + 1, false));

    // Freeing a sample stops what plays it; freeing twice or null is harmless.
    m_Sound.SampleFree(tone);
    EXPECT_FALSE(m_Sound.IsPlaying(next));
    m_Sound.SampleFree(tone);
    m_Sound.SampleFree(nullptr);
    // A freed sample is recognised as gone and gives -1 instead of a channel.
    EXPECT_EQ(m_Sound.PlaySoundEx(FSOUND_FREE, tone, nullptr, false), -1);

    m_Sound.Close();
    // After Close the samples are gone with the device, so `blip` cannot be played although it was
    // never freed by hand.
    EXPECT_EQ(m_Sound.PlaySoundEx(FSOUND_FREE, blip, nullptr, false), -1);
    EXPECT_FALSE(m_Sound.IsPlaying(once));

    // Nor across a restart of the device.
    ASSERT_TRUE(m_Sound.Init(44100, 32, 0));
    // Fills a channel on the restarted device, so old handles would be noticed if numbering began
    // again and one of them matched the new sound.
    const int later = m_Sound.PlaySoundEx(FSOUND_FREE, Load("stereo.wav"), nullptr, false);
    ASSERT_GE(later, 0);
    for (int old : {paused, next, once}) EXPECT_FALSE(m_Sound.IsPlaying(old));
}

TEST_F(OpenAlSound, AFullPoolGivesUpItsLowestPriorityBelow255) {
    // Loaded looping, so no channel ends by itself and frees a place while the pool is filled.
    FSOUND_SAMPLE* tone = Load("long.wav", k3DFile);
    ASSERT_NE(tone, nullptr);
    std::vector<int> channels;
    for (int i = 0; i < OpenAlFsoundBackend::kChannelCount; ++i) {
        const int channel = m_Sound.PlaySoundEx(FSOUND_FREE, tone, nullptr, false);
        ASSERT_GE(channel, 0) << i;
        // Raised at once, so the next start cannot take this channel over while places are still
        // free or when the last one is filled.
        m_Sound.SetPriority(channel, 255);
        channels.push_back(channel);
    }
    // Two channels are now below 255. Priority 3 on channel 10 loses to 7 on channel 40, so the
    // new sound takes 10 and leaves 40 playing.
    m_Sound.SetPriority(channels[40], 7);
    m_Sound.SetPriority(channels[10], 3);
    const int stolen = m_Sound.PlaySoundEx(FSOUND_FREE, tone, nullptr, false);
    ASSERT_GE(stolen, 0);
    EXPECT_FALSE(m_Sound.IsPlaying(channels[10]));
    EXPECT_TRUE(m_Sound.IsPlaying(channels[40]));
    // The new sound and channel 40 are raised as well, so nothing is left below 255 and the next
    // start must fail with a channel error.
    m_Sound.SetPriority(stolen, 255);
    m_Sound.SetPriority(channels[40], 255);
    EXPECT_EQ(m_Sound.PlaySoundEx(FSOUND_FREE, tone, nullptr, false), -1);
    EXPECT_EQ(m_Sound.GetError(), FMOD_ERR_CHANNEL_ALLOC);
}

TEST_F(OpenAlSound, SampleLoadsFromMemoryAndNamesWhatFailed) {
    // 2205 samples at 22050 Hz make 0.1 s of sound. With FSOUND_LOADMEMORY the first argument is
    // data and not a path, so the length has to be given.
    const std::string image = testsupport::WavImage(1, 22050, std::vector<int16_t>(2205, 1000));
    FSOUND_SAMPLE* fromMemory = m_Sound.SampleLoad(FSOUND_FREE, image.data(), FSOUND_LOADMEMORY | k3DFile, 0,
                                                   static_cast<int>(image.size()));
    EXPECT_NE(fromMemory, nullptr);

    // Carries the RIFF and WAVE tags in their right places but no usable chunk, so it must be
    // refused for its content and not for its first bytes.
    const std::string garbage = "RIFF....WAVEjunk";
    // The length counts only for memory loads: 0 is fine with a file name but an invalid parameter
    // with FSOUND_LOADMEMORY.
    struct Case {
        const char* what;
        const char* data;
        unsigned mode;
        int length;
        int error;
    } cases[] = {
        {"missing file", "\\sound\\nowhere\\none.wav", k2DFile, 0, FMOD_ERR_FILE_NOTFOUND},
        {"not a sound", garbage.data(), FSOUND_LOADMEMORY | k2DFile, static_cast<int>(garbage.size()),
         FMOD_ERR_FILE_FORMAT},
        {"empty memory", garbage.data(), FSOUND_LOADMEMORY | k2DFile, 0, FMOD_ERR_INVALID_PARAM},
        {"negative length", garbage.data(), FSOUND_LOADMEMORY | k2DFile, -4, FMOD_ERR_INVALID_PARAM},
        {"no name", nullptr, k2DFile, 0, FMOD_ERR_INVALID_PARAM},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m_Sound.SampleLoad(FSOUND_FREE, c.data, c.mode, 0, c.length), nullptr) << c.what;
        // The error is read after each case, so it must name the latest failure and not one left
        // from the case before.
        EXPECT_EQ(m_Sound.GetError(), c.error) << c.what;
    }
    m_Sound.Close();
    // The file is there and loads in other tests; what fails is only the closed device, and the
    // error says so.
    EXPECT_EQ(Load("short.wav"), nullptr);
    EXPECT_EQ(m_Sound.GetError(), FMOD_ERR_UNINITIALIZED);
    m_Sound.SampleFree(fromMemory);  // after Close: already gone, ignored
}

TEST_F(OpenAlSound, ListenersKeepWhatWasSetEach) {
    const float a[3] = {1, 2, 3}, va[3] = {0.5f, 0, 0}, b[3] = {4, 5, 6}, zero[3] = {0, 0, 0};
    // Takes the listener's index and the number of listeners; the attribute calls that follow act
    // on the chosen one until the next switch.
    m_Sound.ListenerSetCurrent(0, 2);
    m_Sound.ListenerSetAttributes(a, va, 0, 0, 1, 0, 1, 0);
    m_Sound.ListenerSetCurrent(1, 2);
    m_Sound.ListenerSetAttributes(b, zero, 0, 0, -1, 0, 1, 0);
    // One NaN spoils the whole call: listener 1 keeps position b and its direction, and no part of
    // the bad values is stored.
    const float bad[3] = {std::nanf(""), 0, 0};
    m_Sound.ListenerSetAttributes(bad, bad, 0, 0, -1, 0, 1, 0);  // dropped

    float p[3], v[3], fz = 0;
    // Null outputs are skipped, so a caller can ask for just some of the values.
    m_Sound.ListenerGetAttributes(p, v, nullptr, nullptr, &fz, nullptr, nullptr, nullptr);
    EXPECT_EQ(std::vector<float>(p, p + 3), std::vector<float>(b, b + 3));
    EXPECT_EQ(fz, -1);
    // Going back to listener 0 shows that setting listener 1 did not overwrite its position,
    // velocity or direction.
    m_Sound.ListenerSetCurrent(0, 2);
    m_Sound.ListenerGetAttributes(p, v, nullptr, nullptr, &fz, nullptr, nullptr, nullptr);
    EXPECT_EQ(std::vector<float>(p, p + 3), std::vector<float>(a, a + 3));
    EXPECT_EQ(v[0], 0.5f);
    EXPECT_EQ(fz, 1);
}

TEST_F(OpenAlSound, ReverbEnvironmentsInTheirOrder) {
    // Presets run from 0 to 22. Numbers on either side, such as -1 and 23, both give the "off"
    // preset, whose environment is -1.
    struct Case {
        int environment;
        int expected;
        float decay, gainHF;
    } cases[] = {
        {-1, -1, 0.1f, 0.0f},   {0, 0, 1.49f, 0.8913f}, {1, 1, 0.17f, 0.001f},
        {6, 6, 4.32f, 0.5781f}, {22, 22, 1.49f, 0.01f}, {23, -1, 0.1f, 0.0f},
    };
    for (const Case& c : cases) {
        const FSOUND_REVERB_PROPERTIES p = FSOUND_ReverbPreset(c.environment);
        EXPECT_EQ(p.Environment, c.expected) << c.environment;
        EXPECT_FLOAT_EQ(p.DecayTime, c.decay) << c.environment;
        EXPECT_FLOAT_EQ(p.GainHF, c.gainHF) << c.environment;
    }
    // Setting the "off" preset succeeds like any other; only a closed device makes the call fail.
    EXPECT_TRUE(m_Sound.ReverbSetProperties(FSOUND_ReverbPreset(6)));
    EXPECT_TRUE(m_Sound.ReverbSetProperties(FSOUND_ReverbPreset(-1)));
    m_Sound.Close();
    EXPECT_FALSE(m_Sound.ReverbSetProperties(FSOUND_ReverbPreset(6)));
}

TEST_F(OpenAlSound, StreamsPlayOutOrLoop) {
    for (const char* name : {"music.mp3", "music.wav"}) {
        SCOPED_TRACE(name);
        // Two streams on one file must each keep their own read position, since one ends while the
        // other goes round.
        FSOUND_STREAM* once =
            m_Sound.StreamOpen(File(name).c_str(), FSOUND_NORMAL | FSOUND_MPEGACCURATE, 0, 0);
        FSOUND_STREAM* looped =
            m_Sound.StreamOpen(File(name).c_str(), FSOUND_NORMAL | FSOUND_MPEGACCURATE, 0, 0);
        ASSERT_NE(once, nullptr);
        ASSERT_NE(looped, nullptr);
        ASSERT_TRUE(m_Sound.StreamSetMode(looped, FSOUND_LOOP_NORMAL));
        // Both start paused and are released together, so the time measured for the first also
        // holds for the looping one.
        const int a = m_Sound.StreamPlayEx(FSOUND_FREE, once, nullptr, true);
        const int b = m_Sound.StreamPlayEx(FSOUND_FREE, looped, nullptr, true);
        ASSERT_GE(a, 0);
        ASSERT_GE(b, 0);
        m_Sound.SetPaused(a, false);
        m_Sound.SetPaused(b, false);
        const auto played = RunUntil(
            m_Sound, [&] { return !m_Sound.IsPlaying(a); }, 3000ms);
        EXPECT_FALSE(m_Sound.IsPlaying(a));
        // The track lasts 0.4 s; 50 ms of slack allows for timing while still ruling out a stream
        // that ends at once.
        EXPECT_GE(played, 350ms);
        // No seek is needed between the two plays: starting a stream that reached its end begins
        // at the front.
        const int again = m_Sound.StreamPlayEx(FSOUND_FREE, once, nullptr, false);
        EXPECT_TRUE(m_Sound.IsPlaying(again)) << "a stream that played out starts over";
        // Keeps updating for the full 300 ms. With the 350 ms or more before, the looping stream
        // is then past 0.65 s of a 0.4 s track, so it must have started over.
        RunUntil(
            m_Sound, [] { return false; }, 300ms);
        EXPECT_TRUE(m_Sound.IsPlaying(b)) << "a looping stream starts over";
        EXPECT_TRUE(m_Sound.StreamClose(looped));
        // Closing a stream also ends the channel that plays it.
        EXPECT_FALSE(m_Sound.IsPlaying(b));
        EXPECT_TRUE(m_Sound.StreamClose(once));
        // The second close finds no such stream and returns false.
        EXPECT_FALSE(m_Sound.StreamClose(once));
    }
    EXPECT_EQ(m_Sound.StreamOpen(File("none.mp3").c_str(), FSOUND_NORMAL, 0, 0), nullptr);
    EXPECT_EQ(m_Sound.GetError(), FMOD_ERR_FILE_NOTFOUND);
    // The name ends in mp3 but the content is text, so the error is about the format and not about
    // a missing file.
    const std::string junk = s_Files->Write("junk.mp3", "this is no music");
    EXPECT_EQ(m_Sound.StreamOpen(junk.c_str(), FSOUND_NORMAL, 0, 0), nullptr);
    EXPECT_EQ(m_Sound.GetError(), FMOD_ERR_FILE_FORMAT);
}

TEST_F(OpenAlSound, AStreamThatRanDryResumesAfterALongFrame) {
    // Set before the stream is opened, so that it applies to it: about 200 ms are queued at a
    // time.
    ASSERT_TRUE(m_Sound.StreamSetBufferSize(200));
    FSOUND_STREAM* music = m_Sound.StreamOpen(File("long.wav").c_str(), FSOUND_NORMAL, 0, 0);
    ASSERT_NE(music, nullptr);
    const auto start = Clock::now();
    const int channel = m_Sound.StreamPlayEx(FSOUND_FREE, music, nullptr, false);
    ASSERT_GE(channel, 0);
    // No Update runs during this sleep, as in a long frame, so nothing refills the queue and the
    // source runs dry.
    std::this_thread::sleep_for(450ms);  // far longer than what is queued
    // OpenAL reports a starved source as stopped, just like a finished one. The channel must still
    // count as playing because the stream has data left.
    EXPECT_TRUE(m_Sound.IsPlaying(channel));
    RunUntil(
        m_Sound, [&] { return !m_Sound.IsPlaying(channel); }, 3000ms);
    EXPECT_FALSE(m_Sound.IsPlaying(channel));
    // 0.8 s of music after a stall of 0.45 s with 0.2 s queued: it cannot have ended before 1 s.
    EXPECT_GE(Clock::now() - start, 1000ms);
    m_Sound.StreamClose(music);
}

// The wave output is chosen once per process, so each rendering runs in a child process of its own.
class OpenAlWaveOutput : public testing::Test {
protected:
    void SetUp() override {
        // The threadsafe style starts the program anew for the child, which therefore loads OpenAL
        // Soft afresh and can choose another output than this process.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        // The child runs this test again from the start: it takes the parent's folder.
        if (const char* inherited = std::getenv("ZERAV_TEST_SOUND_FOLDER")) {
            // Only the child comes here. It writes into the parent's folder, as the parent could
            // not find files in one the child made for itself.
            m_Root = inherited;
        } else {
            m_Files = std::make_unique<testsupport::TempDir>();
            m_Root = m_Files->Path();
            // Set before a test reaches EXPECT_EXIT, because the child inherits the environment as
            // it is when it starts.
            setenv("ZERAV_TEST_SOUND_FOLDER", m_Root.c_str(), 1);
            ASSERT_TRUE(testsupport::WriteToneWav(m_Root + "/tone.wav", 0.3, 440));
        }
    }
    // The next test in this process would otherwise take itself for a child and use a folder that
    // is already removed.
    void TearDown() override { unsetenv("ZERAV_TEST_SOUND_FOLDER"); }

    // Plays the tone into `out` and leaves the process; the exit code says how far it got.
    [[noreturn]] void Render(const std::string& out,
                             const std::function<void(OpenAlFsoundBackend&, int)>& setUp, unsigned mode) {
        // Has to be in place before the backend starts, since the output is chosen then.
        setenv("ZERAV_SOUND_WAVE_FILE", out.c_str(), 1);
        OpenAlFsoundBackend sound;
        // Each step has its own exit code: 2 for the start, 3 for the sample, 4 for the channel.
        // EXPECT_EXIT wants 0, so a failure shows which step broke.
        if (!sound.Init(44100, 32, 0)) std::_Exit(2);
        FSOUND_SAMPLE* tone = sound.SampleLoad(FSOUND_FREE, (m_Root + "/tone.wav").c_str(), mode, 0, 0);
        if (!tone) std::_Exit(3);
        const int channel = sound.PlaySoundEx(FSOUND_FREE, tone, nullptr, true);
        if (channel < 0) std::_Exit(4);
        // Both file modes loop, and the rendering should hold the 0.3 s tone once and not fill the
        // 2 s limit.
        sound.SetLoopMode(channel, FSOUND_LOOP_OFF);
        // Runs while the channel is still paused, so a mute or a position applies from the first
        // sample written.
        setUp(sound, channel);
        sound.SetPaused(channel, false);
        RunUntil(
            sound, [&] { return !sound.IsPlaying(channel); }, 2000ms);
        // _Exit runs no destructors, so the backend is closed by hand first to let the wave output
        // finish its file.
        sound.Close();
        std::_Exit(0);
    }

    // Stays null in the child, so only the parent, which still has to read the results, removes
    // the folder.
    std::unique_ptr<testsupport::TempDir> m_Files;
    std::string m_Root;
};

TEST_F(OpenAlWaveOutput, CarriesTheToneAndNothingOfAMutedChannel) {
    const std::string audible = m_Root + "/audible.wav", muted = m_Root + "/muted.wav";
    // Render never returns, so it must run inside EXPECT_EXIT; called directly it would end the
    // whole test program.
    EXPECT_EXIT(Render(
                    audible, [](OpenAlFsoundBackend&, int) {}, k2DFile),
                testing::ExitedWithCode(0), "");
    EXPECT_EXIT(Render(
                    muted, [](OpenAlFsoundBackend& s, int c) { s.SetMute(c, true); }, k2DFile),
                testing::ExitedWithCode(0), "");
    // The audible file is the control: without it a silent muted file could just mean that the
    // output carried nothing at all.
    EXPECT_GT(testsupport::WaveRms(audible), 0.02);
    EXPECT_FALSE(testsupport::IsSilentWave(audible));
    EXPECT_TRUE(testsupport::IsSilentWave(muted));
}

TEST_F(OpenAlWaveOutput, TwoListenersKeepDistanceButNotSide) {
    const std::string one = m_Root + "/one.wav", two = m_Root + "/two.wav";
    // A 3D sound to the right of a listener looking down -z, 4 units away with a reference distance of 2.
    auto place = [](int listeners) {
        // Returns the set-up step for Render and captures the number of listeners by value, since
        // `place` has returned by the time the step runs.
        return [listeners](OpenAlFsoundBackend& s, int c) {
            const float at[3] = {4, 0, 0}, zero[3] = {0, 0, 0};
            // Every listener stands at the origin. The first looks down -z and the second down +z,
            // so the sound on the right of one is on the left of the other.
            for (int i = 0; i < listeners; ++i) {
                // Chooses the listener that the attribute call below writes to, so it has to come
                // first.
                s.ListenerSetCurrent(i, listeners);
                const float fz = i == 0 ? -1.0f : 1.0f;
                s.ListenerSetAttributes(zero, zero, 0, 0, fz, 0, 1, 0);
            }
            s.Set3DAttributes(c, at, zero);
            s.Set3DMinMaxDistance(c, 2, 100);
        };
    };
    EXPECT_EXIT(Render(one, place(1), k3DFile), testing::ExitedWithCode(0), "");
    EXPECT_EXIT(Render(two, place(2), k3DFile), testing::ExitedWithCode(0), "");
    // Channel 0 of the wave is left and channel 1 is right.
    const double left1 = testsupport::WaveRms(one, 0), right1 = testsupport::WaveRms(one, 1);
    const double left2 = testsupport::WaveRms(two, 0), right2 = testsupport::WaveRms(two, 1);
    EXPECT_GT(right1, 2 * left1) << "one listener pans the sound to its right";
    // The two directions cancel out, so left and right may differ by no more than a tenth of the
    // right side.
    EXPECT_NEAR(left2, right2, 0.1 * right2) << "two listeners facing apart leave it in the middle";
    // Two silent sides would also be equal; this makes sure that the sound is still heard.
    EXPECT_GT(right2, 0.005);
}

}  // namespace

namespace {

// Without a device the backend must still start, hand out a channel and let time pass on it. The
// sound lasts 2205 / 22050 = 0.1 s and has no loop flag, so it should end well within 2 s. Exit
// code 2 means no start, 3 no channel and 4 a sound that never ended.
TEST(OpenAlNoOutput, MixesIntoNothingWhenNoDeviceOpens) {
    // A fresh process is needed because the driver list is read only once, and this one may
    // already be bound to the null output.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            // ALSA alone: no card on a build machine, so the device does not open. Where there is a
            // card it opens for real, which passes as well.
            setenv("ALSOFT_DRIVERS", "alsa", 1);
            unsetenv("ZERAV_SOUND_WAVE_FILE");
            OpenAlFsoundBackend sound;
            if (!sound.Init(44100, 32, 0)) std::_Exit(2);
            const std::string image = testsupport::WavImage(1, 22050, std::vector<int16_t>(2205, 1000));
            FSOUND_SAMPLE* blip = sound.SampleLoad(FSOUND_FREE, image.data(), FSOUND_LOADMEMORY | FSOUND_HW2D,
                                                   0, static_cast<int>(image.size()));
            const int channel = sound.PlaySoundEx(FSOUND_FREE, blip, nullptr, false);
            if (channel < 0) std::_Exit(3);
            RunUntil(
                sound, [&] { return !sound.IsPlaying(channel); }, 2000ms);
            std::_Exit(sound.IsPlaying(channel) ? 4 : 0);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
