// Sound file images as the sample loader decodes them: the first byte picks mono or not.
#include "FuzzTarget.h"
#include "platform/sound/SoundDecoder.h"
#include "support/SoundFiles.h"

namespace {
// Bit 0 of the first byte becomes the mono flag, the rest is decoded as a sound file, and a result
// reported as Ok must keep the rules checked below or the run is stopped.
std::vector<std::string> Seeds() {
    return {
        "\x01" + testsupport::WavImage(1, 22050, {0, 1000, -1000, 32767}),
        std::string(1, '\0') + testsupport::WavImage(2, 44100, {1, 2, 3, 4, 5, 6}),
        std::string(1, '\0') + testsupport::WavImage(3, 8000, {1, 2, 3}),
        "\x01" + testsupport::WavImage(1, 8000, {9, 9}, 0x7FFFFFFF),
    };
}
}  // namespace

ZERAV_FUZZ_TARGET(fuzz_sound_image, Seeds) {
    if (size < 1) return 0;
    PcmSound pcm;
    if (DecodeSoundImage(data + 1, size - 1, data[0] & 1, pcm) == DecodeResult::Ok) {
        // The channel test comes first, so the remainder never divides by zero. Five values on two
        // channels would trap, as 5 % 2 leaves half a frame.
        if (pcm.channels < 1 || pcm.channels > 2 || pcm.rate <= 0 || pcm.samples.empty() ||
            pcm.samples.size() % static_cast<size_t>(pcm.channels) != 0 ||
            pcm.samples.size() > kMaxSampleValues)
            __builtin_trap();
    }
    return 0;
}
