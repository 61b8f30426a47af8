/*
 * Makes sound files for tests and measures them again. WriteTone generates a sine through
 * libsndfile for both file formats, while WavImage assembles a WAV byte by byte in memory, which
 * lets its header disagree with its samples. WaveRms and IsSilentWave both decode a whole file
 * through ReadAll and reduce it to one answer.
 */
#include "support/SoundFiles.h"

#include <sndfile.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace testsupport {

namespace {

bool WriteTone(const std::string& path, int format, double seconds, double hz, int channels, int rate) {
    if (channels < 1 || rate <= 0 || seconds < 0) return false;
    SF_INFO info{};
    info.samplerate = rate;
    info.channels = channels;
    info.format = format;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!file) return false;
    // The cast drops a partial frame: 0.25 seconds at 22050 gives 5512, written as blocks of 4096
    // and 1416. Zero seconds writes no samples.
    const auto frames = static_cast<sf_count_t>(seconds * rate);
    std::vector<float> block(4096 * static_cast<size_t>(channels));
    bool ok = true;
    for (sf_count_t at = 0; at < frames && ok;) {
        const sf_count_t n = std::min<sf_count_t>(4096, frames - at);
        for (sf_count_t f = 0; f < n; ++f) {
            // The phase comes from the absolute frame at + f, so the wave runs on without a jump
            // between blocks. Half amplitude gives an RMS near 0.354 over whole cycles.
            const float v =
                0.5f *
                static_cast<float>(std::sin(2 * std::numbers::pi * hz * static_cast<double>(at + f) / rate));
            for (int c = 0; c < channels; ++c) block[static_cast<size_t>(f * channels + c)] = v;
        }
        ok = sf_writef_float(file, block.data(), n) == n;
        at += n;
    }
    // sf_close stands first so that the file is closed even after a failed write.
    return sf_close(file) == 0 && ok;
}

}  // namespace

bool WriteToneWav(const std::string& path, double seconds, double hz, int channels, int rate) {
    return WriteTone(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, seconds, hz, channels, rate);
}

// Returns false where libsndfile was built without MP3 encoding, as sf_open then fails.
bool WriteToneMp3(const std::string& path, double seconds, double hz, int channels, int rate) {
    return WriteTone(path, SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, seconds, hz, channels, rate);
}

std::string WavImage(int channels, int rate, const std::vector<int16_t>& samples, int64_t dataSize) {
    std::string out;
    // Bytes are split off by shifting, so the output is little-endian on any host.
    auto u16 = [&](uint32_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>((v >> 8) & 0xFF));
    };
    auto u32 = [&](uint32_t v) {
        u16(v & 0xFFFF);
        u16(v >> 16);
    };
    const auto bytes = static_cast<uint32_t>(samples.size() * 2);
    out += "RIFF";
    // This size follows the real samples even when dataSize is given: four samples are 8 bytes, so
    // it is 44.
    u32(4 + 8 + 16 + 8 + bytes);
    out += "WAVE";
    out += "fmt ";
    u32(16);
    u16(1);  // PCM
    u16(static_cast<uint32_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * 2));
    u16(static_cast<uint32_t>(channels * 2));
    u16(16);
    out += "data";
    // A negative dataSize means the true size; zero or more is written as given and the samples
    // still follow in full.
    u32(dataSize >= 0 ? static_cast<uint32_t>(dataSize) : bytes);
    for (int16_t v : samples) u16(static_cast<uint16_t>(v));
    return out;
}

namespace {

bool ReadAll(const std::string& path, std::vector<float>& out, int& channels) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return false;
    channels = info.channels;
    std::vector<float> block(4096 * static_cast<size_t>(info.channels));
    for (;;) {
        // sf_read_float counts single samples, not frames, so the block must hold a whole multiple
        // of the channel count.
        const sf_count_t n = sf_read_float(file, block.data(), static_cast<sf_count_t>(block.size()));
        if (n <= 0) break;
        out.insert(out.end(), block.begin(), block.begin() + n);
    }
    sf_close(file);
    return true;
}

}  // namespace

double WaveRms(const std::string& path, int channel) {
    std::vector<float> samples;
    int channels = 0;
    // Minus 1 marks a file that cannot be opened or a channel it lacks, which keeps both apart
    // from the 0 of silence or an empty file.
    if (!ReadAll(path, samples, channels) || channel >= channels) return -1;
    double sum = 0;
    size_t count = 0;
    for (size_t i = 0; i < samples.size(); ++i) {
        // Samples are interleaved, so in stereo channel 1 takes the odd indices. A negative
        // channel measures all of them together.
        if (channel >= 0 && static_cast<int>(i % static_cast<size_t>(channels)) != channel) continue;
        sum += static_cast<double>(samples[i]) * samples[i];
        ++count;
    }
    return count ? std::sqrt(sum / static_cast<double>(count)) : 0;
}

bool IsSilentWave(const std::string& path) {
    std::vector<float> samples;
    int channels = 0;
    if (!ReadAll(path, samples, channels)) return false;
    // Allows two 16-bit steps of noise either way. A file without samples counts as silent, an
    // unreadable one does not.
    for (float v : samples)
        if (std::fabs(v) > 2.0f / 32768.0f) return false;
    return true;
}

}  // namespace testsupport
