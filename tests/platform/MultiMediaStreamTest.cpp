// The video's sound track played through the default playback object, on OpenAL Soft's null output.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

#include "fixtures/AviWriter.h"
#include "platform/video/MultiMediaStream.h"
#include "support/SoundFiles.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// Stream times count in units of 100 ns, so 0.4 s is 4,000,000.
constexpr STREAM_TIME kSecond = 10000000;

// Turns each byte into one wide character, which gives the right path only for ASCII names.
std::wstring Wide(const std::string& path) {
    return std::wstring(path.begin(), path.end());
}

// Owns one reference. A test that releases the stream itself must set the pointer to null, or the
// destructor would release it a second time.
struct StreamHandle {
    IAMMultiMediaStream* stream = nullptr;
    ~StreamHandle() {
        if (stream) stream->Release();
    }
    IAMMultiMediaStream* operator->() const { return stream; }
};

class MultiMediaStreamTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        // OpenAL Soft takes its driver list once per process: this process stays on the null output.
        setenv("ALSOFT_DRIVERS", "null", 0);
    }

    // Created, initialized and with the audio output; false (with the failure checked) without a device.
    bool Ready() {
        // EXPECT is used throughout because ASSERT returns without a value and cannot stand in a
        // function that returns bool; the null check does the early exit instead.
        EXPECT_EQ(CreateMultiMediaStream(&m_Stream.stream), S_OK);
        if (!m_Stream.stream) return false;
        EXPECT_EQ(m_Stream->Initialize(STREAMTYPE_READ, 0, nullptr), S_OK);
        HRESULT added = m_Stream->AddPrimaryAudio(AMMSF_ADDDEFAULTRENDERER);
        // A machine without an output device is no failure: the caller skips. Other errors are
        // recorded by the next check.
        if (added == VFW_E_NO_AUDIO_HARDWARE) return false;
        EXPECT_EQ(added, S_OK);
        return added == S_OK;
    }

    STREAM_TIME Time() {
        // Starts at -1 so that a failed GetTime cannot pass for a real position.
        STREAM_TIME time = -1;
        EXPECT_EQ(m_Stream->GetTime(&time), S_OK);
        return time;
    }

    // Polls every 5 ms, testing the condition before the limit, so a result that arrives late in a
    // sleep still counts.
    bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 3000ms) {
        const auto start = Clock::now();
        while (!done()) {
            if (Clock::now() - start > limit) return false;
            std::this_thread::sleep_for(5ms);
        }
        return true;
    }

    // Declared before the stream, so it is destroyed after it: the stream lets go of its file
    // before the folder is removed.
    testsupport::TempDir m_Dir;
    StreamHandle m_Stream;
};

TEST_F(MultiMediaStreamTest, PlaysStopsSeeksAndEndsAtTheTracksEnd) {
    const std::string path = m_Dir.Join("tone.wav");
    ASSERT_TRUE(testsupport::WriteToneWav(path, 0.4, 440, 2, 22050));
    if (!Ready()) GTEST_SKIP() << "no output device";
    ASSERT_EQ(m_Stream->OpenFile(Wide(path).c_str(), 0), S_OK);
    EXPECT_EQ(Time(), 0);

    ASSERT_EQ(m_Stream->SetState(STREAMSTATE_RUN), S_OK);
    ASSERT_TRUE(WaitFor([&] { return Time() > 0; }));
    ASSERT_EQ(m_Stream->SetState(STREAMSTATE_STOP), S_OK);
    const STREAM_TIME held = Time();
    EXPECT_GT(held, 0);
    // Below the track's 0.4 s, so the stream was stopped midway and its position is not just the
    // clamped end.
    EXPECT_LT(held, 4 * kSecond / 10);
    std::this_thread::sleep_for(60ms);
    EXPECT_EQ(Time(), held) << "a stopped stream holds its position";

    // Seek(0) restarts; a running stream goes on from the new position to the track's end and stays there.
    ASSERT_EQ(m_Stream->Seek(0), S_OK);
    EXPECT_EQ(Time(), 0);
    ASSERT_EQ(m_Stream->SetState(STREAMSTATE_RUN), S_OK);
    ASSERT_EQ(m_Stream->Seek(3 * kSecond / 10), S_OK);
    // At least, not equal: the stream is running and may have moved on since the seek.
    EXPECT_GE(Time(), 3 * kSecond / 10);
    ASSERT_TRUE(WaitFor([&] { return Time() >= 4 * kSecond / 10; }));
    std::this_thread::sleep_for(50ms);
    // The position stops at exactly 4,000,000 and does not run on with the clock.
    EXPECT_EQ(Time(), 4 * kSecond / 10);

    // Seeking while running after the end plays again.
    ASSERT_EQ(m_Stream->Seek(0), S_OK);
    // The upper bound matters: the old end position is also above 0 and would pass without any new
    // playback.
    ASSERT_TRUE(WaitFor([&] { return Time() > 0 && Time() < 4 * kSecond / 10; }));
}

// The intro video's own layout: an AVI with a PCM track beside the picture; released while playing.
TEST_F(MultiMediaStreamTest, PlaysAVideosTrackAndReleasesWhilePlaying) {
    testsupport::AviVideoSpec spec;
    spec.frames = 20;
    spec.withSound = true;
    const std::string path = m_Dir.Write("intro.avi", testsupport::WriteAviFile(spec));
    if (!Ready()) GTEST_SKIP() << "no output device";
    ASSERT_EQ(m_Stream->OpenFile(Wide(path).c_str(), 0), S_OK);
    ASSERT_EQ(m_Stream->SetState(STREAMSTATE_RUN), S_OK);
    ASSERT_EQ(m_Stream->Seek(0), S_OK);
    ASSERT_TRUE(WaitFor([&] { return Time() > 0; }));
    // Running a stream that already runs succeeds and changes nothing the caller must handle.
    EXPECT_EQ(m_Stream->SetState(STREAMSTATE_RUN), S_OK);
    // A count of 0 shows that playback holds no reference of its own that would keep the stream
    // alive. The pointer is then cleared for StreamHandle.
    EXPECT_EQ(m_Stream.stream->Release(), 0u);
    m_Stream.stream = nullptr;
}

TEST_F(MultiMediaStreamTest, FilesItCannotPlayAndCallsOutOfOrderFail) {
    // The default spec has no sound track, so the file is a proper AVI that still has nothing to
    // play.
    testsupport::AviVideoSpec silent;
    const std::string noSound = m_Dir.Write("silent.avi", testsupport::WriteAviFile(silent));
    const std::string junk = m_Dir.Write("junk.avi", "RIFF....not a video at all");

    ASSERT_EQ(CreateMultiMediaStream(&m_Stream.stream), S_OK);
    // The order is Initialize, AddPrimaryAudio, OpenFile, then SetState or Seek; a call ahead of
    // its turn gives E_UNEXPECTED and leaves the stream usable.
    EXPECT_EQ(m_Stream->AddPrimaryAudio(AMMSF_ADDDEFAULTRENDERER), E_UNEXPECTED);
    EXPECT_EQ(m_Stream->Initialize(STREAMTYPE_READ, 0, nullptr), S_OK);
    EXPECT_EQ(m_Stream->OpenFile(Wide(noSound).c_str(), 0), E_UNEXPECTED);
    EXPECT_EQ(m_Stream->AddPrimaryAudio(0), E_INVALIDARG);
    HRESULT added = m_Stream->AddPrimaryAudio(AMMSF_ADDDEFAULTRENDERER);
    if (added == VFW_E_NO_AUDIO_HARDWARE) GTEST_SKIP() << "no output device";
    ASSERT_EQ(added, S_OK);

    EXPECT_EQ(m_Stream->SetState(STREAMSTATE_RUN), E_UNEXPECTED);
    EXPECT_EQ(m_Stream->Seek(0), E_UNEXPECTED);
    // A folder counts as a missing file, while junk and a video without sound each have their own
    // code.
    const struct {
        std::string path;
        HRESULT result;
    } cases[] = {
        {m_Dir.Join("missing.avi"), HRESULT_FILE_NOT_FOUND},
        {m_Dir.Path(), HRESULT_FILE_NOT_FOUND},
        {junk, VFW_E_INVALID_FILE_FORMAT},
        {noSound, MS_E_NOSTREAM},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_Stream->OpenFile(Wide(c.path).c_str(), 0), c.result) << c.path;
        // A failed open leaves no file behind, so the stream still cannot run and the next open
        // starts fresh.
        EXPECT_EQ(m_Stream->SetState(STREAMSTATE_RUN), E_UNEXPECTED) << c.path;
    }
    EXPECT_EQ(m_Stream->OpenFile(nullptr, 0), E_POINTER);
}

}  // namespace
