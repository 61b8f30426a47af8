/*
 * Checks video playback from AVI files that the tests write to a temporary folder: the file
 * reader, the conversion of pixel rows, and the texture that plays and draws the frames. The
 * expected colours come from spec.pixel of the spec the file was written from, so a shown texel
 * can be traced to its frame, column and row. Sound goes through a replaceable factory, which lets
 * a fake log the calls or fail at a chosen one. The playback test advances a manual clock, so its
 * timing does not depend on the machine.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "fixtures/AviWriter.h"
#include "frontend/CAviFile.h"
#include "frontend/CVideoTexture.h"
#include "render/HalixCamera.h"
#include "render/HalixTexture.h"
#include "render/RenderTestSupport.h"
#include "support/ManualClock.h"
#include "support/Recording2DBatcher.h"
#include "support/TempDir.h"

namespace {

using testsupport::AviVideoSpec;
using testsupport::TempDir;
using testsupport::WriteAviFile;

int32_t FrameLe32(const uint8_t* p) {
    // Copies the bytes because the pointer may not be aligned for a 32-bit read. The value is
    // taken in the machine's own byte order, so this expects a little-endian one.
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Records what the video asks of its playback object; fails the call named in `failAt`.
struct FakeSoundStream : IAMMultiMediaStream {
    // Compared with the names passed to Note. When the caller gives none, every logged call
    // succeeds.
    std::string failAt;
    // Not owned. The log must outlive the stream, since Release still writes to it.
    std::vector<std::string>* calls;
    explicit FakeSoundStream(std::vector<std::string>* log, std::string fail = {})
        : failAt(std::move(fail)), calls(log) {}
    HRESULT Note(const std::string& call) {
        // Logged before the outcome is decided, so the failing call shows up in the list too.
        calls->push_back(call);
        return call == failAt ? E_FAIL : S_OK;
    }
    HRESULT Initialize(DWORD, DWORD, void*) override { return Note("Initialize"); }
    HRESULT AddPrimaryAudio(DWORD) override { return Note("AddPrimaryAudio"); }
    HRESULT OpenFile(const wchar_t*, DWORD) override { return Note("OpenFile"); }
    // Any state other than running is logged as "Stop".
    HRESULT SetState(STREAM_STATE state) override { return Note(state == STREAMSTATE_RUN ? "Run" : "Stop"); }
    HRESULT Seek(LONGLONG) override { return Note("Seek"); }
    // Left out of the log, so that asking for the time does not disturb the expected call lists.
    HRESULT GetTime(STREAM_TIME* time) override {
        *time = 0;
        return S_OK;
    }
    // There is no reference count: the first call destroys the object, so it must come from new
    // and be released once. The log entry comes first because the members are gone after the
    // delete.
    ULONG Release() override {
        calls->push_back("Release");
        delete this;
        return 0;
    }
};

// Installs a factory for one scope. The destructor clears it even when a failed ASSERT leaves the
// test early. It does not bring back an earlier factory, so these scopes must not be nested.
struct SoundFactoryScope {
    explicit SoundFactoryScope(std::function<IAMMultiMediaStream*()> f) {
        SetMultiMediaStreamFactory(std::move(f));
    }
    ~SoundFactoryScope() { SetMultiMediaStreamFactory({}); }
};

TEST(CAviFileTest, StreamsFormatsAndFramesByTime) {
    TempDir dir;
    AviVideoSpec spec;
    // More streams than the reader keeps, so the count below stops at its maximum and stream 5 has
    // no format.
    spec.videoStreams = 7;
    spec.withSound = true;
    std::string path = dir.Write("intro.avi", WriteAviFile(spec));

    CAviFile avi;
    ASSERT_TRUE(avi.Open(path.c_str(), false));
    EXPECT_EQ(avi.GetVideoStreamCount(), CAviFile::kMaxStreams);
    EXPECT_EQ(avi.GetAudioStreamCount(), 1);
    const uint8_t* format = avi.GetVideoFormat(0);
    ASSERT_NE(format, nullptr);
    // The format is a standard bitmap header: its own size of 40 bytes first, then the width at
    // byte 4 and the height at byte 8.
    EXPECT_EQ(FrameLe32(format), 40);
    EXPECT_EQ(FrameLe32(format + 4), spec.width);
    EXPECT_EQ(FrameLe32(format + 8), spec.height);
    EXPECT_EQ(avi.GetVideoFormat(5), nullptr);

    EXPECT_FALSE(avi.BeginFrames(5));
    ASSERT_TRUE(avi.BeginFrames(0));
    EXPECT_EQ(avi.GetEndTime(0), 300u);  // 3 frames at 10 per second
    // Rows are padded to a multiple of four bytes. A width of 6 needs 18 bytes and takes 20.
    const int stride = (spec.width * 3 + 3) & ~3;
    // The times fall in frames 0, 1, 2 and 0 again; the last step goes backwards, so frames can be
    // fetched out of order.
    for (uint32_t ms : {0u, 150u, 299u, 30u}) {
        const uint8_t* frame = avi.GetFrame(0, ms);
        ASSERT_NE(frame, nullptr) << ms;
        const int f = static_cast<int>(ms / 100);
        EXPECT_EQ(FrameLe32(frame + 4), spec.width);
        // Byte 14 of the header is the number of bits per pixel.
        EXPECT_EQ(frame[14], 24);
        // Bottom-up: the picture's top row is the last one stored.
        const uint8_t* top = frame + 40 + stride * (spec.height - 1);
        uint32_t bgr = spec.pixel(f, 3, 0);
        // Column 3 starts at byte 9, and a pixel is stored as blue, green, red.
        EXPECT_EQ(top[9], static_cast<uint8_t>(bgr)) << ms;
        EXPECT_EQ(top[10], static_cast<uint8_t>(bgr >> 8)) << ms;
        EXPECT_EQ(top[11], static_cast<uint8_t>(bgr >> 16)) << ms;
    }
    // One millisecond past the end time of 300 there is no frame.
    EXPECT_EQ(avi.GetFrame(0, 301), nullptr);
    EXPECT_EQ(avi.GetFrame(7, 0), nullptr);
    EXPECT_TRUE(avi.EndFrames(0));
    // The first call already ended the frames, so there is nothing left to end.
    EXPECT_FALSE(avi.EndFrames(0));
}

TEST(CAviFileTest, OpenFailuresAndSoundOutcomes) {
    TempDir dir;
    CAviFile avi;
    EXPECT_FALSE(avi.Open(dir.Join("missing.avi").c_str(), true));
    // Starts like an AVI file, so the opening letters alone must not be enough. A failed Open
    // leaves no streams behind.
    EXPECT_FALSE(avi.Open(dir.Write("junk.avi", "RIFF....not a video").c_str(), true));
    EXPECT_EQ(avi.GetVideoStreamCount(), 0);

    AviVideoSpec spec;
    spec.withSound = true;
    std::string path = dir.Write("intro.avi", WriteAviFile(spec));

    // The platform's own playback object plays the track (or, without an output device, the video is silent).
    ASSERT_TRUE(avi.Open(path.c_str(), true));
    // The result depends on the machine's sound device, so only agreement is checked: all of these
    // are true with a playback object and false without one.
    EXPECT_EQ(avi.IsSoundOn(), avi.HasSoundStream());
    EXPECT_EQ(avi.PlaySound(), avi.HasSoundStream());
    EXPECT_EQ(avi.StopSound(), avi.HasSoundStream());
    avi.Close();

    {
        // No playback object can be made: the video opens and keeps sound on without one.
        SoundFactoryScope factory([] { return nullptr; });
        ASSERT_TRUE(avi.Open(path.c_str(), true));
        EXPECT_TRUE(avi.IsSoundOn());
        EXPECT_FALSE(avi.HasSoundStream());
        EXPECT_FALSE(avi.PlaySound());
        avi.Close();
    }

    struct SoundCase {
        std::string failAt;
        bool soundOn;
        std::vector<std::string> calls;
    };
    // The first case sets up, plays, stops and releases. In the other two the failing call is the
    // last setup step, the object is released at once, and playing and stopping then add no calls.
    // The video itself opens in all three.
    const SoundCase cases[] = {
        {"", true, {"Initialize", "AddPrimaryAudio", "OpenFile", "Run", "Seek", "Stop", "Seek", "Release"}},
        {"AddPrimaryAudio", false, {"Initialize", "AddPrimaryAudio", "Release"}},
        {"OpenFile", false, {"Initialize", "AddPrimaryAudio", "OpenFile", "Release"}},
    };
    for (const SoundCase& c : cases) {
        std::vector<std::string> calls;
        // The reader takes over the new object, which deletes itself on release.
        SoundFactoryScope factory([&] { return new FakeSoundStream(&calls, c.failAt); });
        ASSERT_TRUE(avi.Open(path.c_str(), true)) << c.failAt;
        EXPECT_EQ(avi.IsSoundOn(), c.soundOn) << c.failAt;
        EXPECT_EQ(avi.PlaySound(), c.soundOn);
        EXPECT_EQ(avi.StopSound(), c.soundOn);
        // Must come before the comparison, since in the case without a failure "Release" is logged
        // only once the file is closed.
        avi.Close();
        EXPECT_EQ(calls, c.calls) << c.failAt;
    }
}

TEST(CVideoTextureTest, RowConversionGroupsOfFour) {
    // 640 pixels are 160 full groups of four, 638 are 159 groups and two pixels over, and 3 never
    // fill a group.
    for (int width : {640, 638, 3}) {
        std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
        for (size_t i = 0; i < row.size(); ++i) row[i] = static_cast<uint8_t>(i * 7);
        // One element more than the row, holding a marker that shows any write past the end.
        std::vector<uint32_t> out(static_cast<size_t>(width) + 1, 0x12345678u);
        CVideoTexture::ConvertRowToX8R8G8B8(row.data(), out.data(), width);
        for (int x = 0; x < width; ++x) {
            const uint8_t* p = &row[static_cast<size_t>(x) * 3];
            // Blue, green, red bytes become one word with full alpha on top. The first pixel is 0,
            // 7, 14, which gives 0xFF0E0700.
            ASSERT_EQ(out[static_cast<size_t>(x)], 0xFF000000u | p[2] << 16 | p[1] << 8 | p[0])
                << width << " " << x;
        }
        EXPECT_EQ(out.back(), 0x12345678u) << width;  // nothing written past the row
    }
}

TEST(CVideoTextureTest, PlaysOnceIntoTheTextureWithoutShear) {
    testsupport::ManualClock clock;
    rendertest::Headless3D engine;
    ASSERT_TRUE(engine.created);
    TempDir dir;
    // Width 6 has two padding bytes in each row (18 to 20) and width 8 has none (24). Ignoring the
    // padding would shift each row a little further than the one before, which is the shear this
    // test looks for.
    for (int width : {6, 8}) {
        AviVideoSpec spec;
        spec.width = width;
        spec.height = 5;
        std::string path = dir.Write("v" + std::to_string(width) + ".avi", WriteAviFile(spec));

        CVideoTexture video(engine.system.get());
        ASSERT_TRUE(video.Open(path.c_str()));
        EXPECT_TRUE(video.IsPlaying());
        EXPECT_EQ(video.GetStride(), (width * 3 + 3) & ~3);
        EXPECT_EQ(video.GetTextureFormat(), D3DFMT_X8R8G8B8);
        ASSERT_NE(video.GetTexture()->GetTexture(), nullptr);

        int frameShown = 0;
        // The limit of ten only keeps the loop finite; it should end earlier, when Update returns
        // 0.
        for (int step = 0; step < 10; ++step) {
            if (video.Update() == 0) break;
            ASSERT_TRUE(video.CopyFrameToTexture());
            EXPECT_FALSE(video.CopyFrameToTexture());  // the frame was taken
            // The position is in milliseconds and a frame lasts 100, so 200 is frame 2.
            const int f = static_cast<int>(video.GetPosition() / 100);
            D3DLOCKED_RECT locked{};
            IDirect3DTexture9* texture = video.GetTexture()->GetTexture();
            ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), D3D_OK);
            for (int y = 0; y < spec.height; ++y)
                for (int x = 0; x < spec.width; ++x) {
                    // Steps by the locked pitch and not by the video width, because the texture is
                    // much wider than the frame.
                    uint32_t texel = reinterpret_cast<const uint32_t*>(
                        static_cast<const uint8_t*>(locked.pBits) + static_cast<size_t>(locked.Pitch) * y)[x];
                    ASSERT_EQ(texel, 0xFF000000u | spec.pixel(f, x, y)) << width << " " << x << "," << y;
                }
            texture->UnlockRect(0);
            ++frameShown;
            // A tenth of a second is one frame at 10 per second. After the third step the clock is
            // at the end, and Update keeps returning 0 from then on.
            clock.Advance(0.1);
        }
        EXPECT_EQ(frameShown, 3) << width;
        EXPECT_EQ(video.Update(), 0);
    }
}

// The texture is 1024 x 1024; only the frame's own rectangle in its top-left corner is drawn.
TEST(CVideoTextureTest, DrawsOnlyTheFrameRectangleCentred) {
    rendertest::Headless3D engine;
    ASSERT_TRUE(engine.created);
    TempDir dir;
    AviVideoSpec spec;
    spec.width = 6;
    spec.height = 5;
    CVideoTexture video(engine.system.get());
    ASSERT_TRUE(video.Open(dir.Write("v.avi", WriteAviFile(spec)).c_str()));
    // Set up before the draw call so that it can record the sprite.
    testsupport::Recording2DBatcher batcher;
    ASSERT_TRUE(video.DrawCentred(800.0f, 600.0f));
    ASSERT_EQ(batcher.sprites.size(), 1u);
    const testsupport::Recording2DBatcher::Sprite& s = batcher.sprites[0];
    EXPECT_EQ(s.texture, video.GetTexture());
    ASSERT_TRUE(s.hasSource);
    EXPECT_EQ(s.source.left, 0);
    EXPECT_EQ(s.source.top, 0);
    // Right and bottom are exclusive, so they equal the width of 6 and the height of 5.
    EXPECT_EQ(s.source.right, 6);
    EXPECT_EQ(s.source.bottom, 5);
    EXPECT_EQ(s.x, 397);  // 400 - 3
    EXPECT_EQ(s.y, 297);  // 300 - 2.5, truncated
    EXPECT_EQ(s.layer, 2);
    EXPECT_FLOAT_EQ(s.scale, video.GetFitScale());
}

TEST(CVideoTextureTest, FitScale) {
    rendertest::Headless3D engine(800, 600);
    ASSERT_TRUE(engine.created);
    TempDir dir;
    struct FitCase {
        int width, height;
        float scale;
    };
    HalixCamera* camera = engine.system->GetCamera();
    ASSERT_NE(camera, nullptr);
    // Expected scales are computed from the camera's real viewport and not from the 800 and 600
    // requested above.
    const float vw = camera->GetViewportWidth(), vh = camera->GetViewportHeight();
    // With a viewport of 800 by 600, a 200 x 100 video scales by 4, a 100 x 200 one by 3 and a 100
    // x 100 one by 6, where the picture first reaches an edge. A video already as wide as the
    // viewport, or taller than it, stays at 1 and is not shrunk.
    const FitCase cases[] = {
        {200, 100, vw / 200.0f},
        {100, 200, vh / 200.0f},
        {100, 100, vh / 100.0f},
        {static_cast<int>(vw), 10, 1.0f},
        {10, static_cast<int>(vh) + 2, 1.0f},
    };
    for (const FitCase& c : cases) {
        AviVideoSpec spec;
        spec.width = c.width;
        spec.height = c.height;
        // One frame is enough, because only the picture size matters here.
        spec.frames = 1;
        std::string path = dir.Write("fit.avi", WriteAviFile(spec));
        CVideoTexture video(engine.system.get());
        ASSERT_TRUE(video.Open(path.c_str()));
        EXPECT_FLOAT_EQ(video.GetFitScale(), c.scale) << c.width << "x" << c.height;
    }
    // Without an open video there is no size to fit, and the scale is a neutral 1.
    CVideoTexture closed(engine.system.get());
    EXPECT_FLOAT_EQ(closed.GetFitScale(), 1.0f);
}

}  // namespace
