#pragma once
// Sound files for tests and the sample data: sine tones written with libsndfile, and measures of a
// written wave file (the client's own output when ZERAV_SOUND_WAVE_FILE is set).
#include <cstdint>
#include <string>
#include <vector>

namespace testsupport {

// A sine tone at half of full scale, 16-bit PCM. False when the file cannot be written.
bool WriteToneWav(const std::string& path, double seconds, double hz, int channels = 1, int rate = 44100);
// The same tone as MPEG layer III.
bool WriteToneMp3(const std::string& path, double seconds, double hz, int channels = 2, int rate = 44100);

// A RIFF WAVE image written field by field: "fmt " with PCM 16-bit, then "data" with the interleaved
// samples. `dataSize` overrides the data chunk's size field (a lying header) when not negative.
std::string WavImage(int channels, int rate, const std::vector<int16_t>& samples, int64_t dataSize = -1);

// Root mean square of the samples of the file (of one channel when `channel` is not negative), full
// scale 1.0; -1 when it cannot be read.
double WaveRms(const std::string& path, int channel = -1);
// The file reads and no sample strays from zero by more than a rounding step.
bool IsSilentWave(const std::string& path);

}  // namespace testsupport
