// Decoding file images to the PCM the OpenAL buffers take.
#include <gtest/gtest.h>

#include "platform/sound/SoundDecoder.h"
#include "support/SoundFiles.h"

namespace {

// EXPECT is used because ASSERT cannot return from a function with a result. After a failed decode
// the caller still compares whatever samples there are.
std::vector<int16_t> Decode(const std::string& image, bool mono, int* channels = nullptr) {
    PcmSound pcm;
    EXPECT_EQ(DecodeSoundImage(image.data(), image.size(), mono, pcm), DecodeResult::Ok);
    if (channels) *channels = pcm.channels;
    return pcm.samples;
}

// Folding averages: 1000 and 3000 give 2000 in mono. With three channels the first and third share
// the left side, so 100, 200, 300 becomes 200, 200. Sums need more than 16 bits, since 32767 +
// 32767 is 65534 and would wrap before the halving.
TEST(SoundDecoder, FoldsChannelsForMonoAndStereo) {
    struct Case {
        const char* what;
        int channels;
        std::vector<int16_t> in;
        bool mono;
        int outChannels;
        std::vector<int16_t> out;
    } cases[] = {
        {"stereo kept", 2, {1000, 3000, -2000, -4000}, false, 2, {1000, 3000, -2000, -4000}},
        {"stereo to mono", 2, {1000, 3000, -2000, -4000}, true, 1, {2000, -3000}},
        {"mono kept", 1, {7, -7}, true, 1, {7, -7}},
        {"three channels to stereo", 3, {100, 200, 300, -30000, 0, -30000}, false, 2, {200, 200, -30000, 0}},
        {"full scale does not wrap", 2, {32767, 32767, -32768, -32768}, true, 1, {32767, -32768}},
    };
    for (const Case& c : cases) {
        int channels = 0;
        EXPECT_EQ(Decode(testsupport::WavImage(c.channels, 8000, c.in), c.mono, &channels), c.out) << c.what;
        EXPECT_EQ(channels, c.outChannels) << c.what;
    }
}

TEST(SoundDecoder, RefusesWhatIsNoSoundAndKeepsWhatATruncatedFileHolds) {
    PcmSound pcm;
    const std::string good = testsupport::WavImage(1, 8000, {1, 2, 3, 4});
    EXPECT_EQ(DecodeSoundImage(nullptr, 10, false, pcm), DecodeResult::Format);
    EXPECT_EQ(DecodeSoundImage(good.data(), 0, false, pcm), DecodeResult::Format);
    // Twenty bytes end before the samples begin, so there is nothing to keep, unlike the cut-off
    // data further down.
    EXPECT_EQ(DecodeSoundImage(good.data(), 20, false, pcm), DecodeResult::Format);
    const std::string noSamples = testsupport::WavImage(1, 8000, {});
    // Just the refusal is checked here, not which error is given.
    EXPECT_NE(DecodeSoundImage(noSamples.data(), noSamples.size(), false, pcm), DecodeResult::Ok);
    const std::string noChannels = testsupport::WavImage(0, 8000, {1, 2});
    EXPECT_NE(DecodeSoundImage(noChannels.data(), noChannels.size(), false, pcm), DecodeResult::Ok);

    // The data chunk claims far more than the file holds: what is there is kept.
    const std::string lying = testsupport::WavImage(1, 8000, {5, 6, 7}, 0x7FFFFFF0);
    EXPECT_EQ(Decode(lying, false), (std::vector<int16_t>{5, 6, 7}));
}

}  // namespace
