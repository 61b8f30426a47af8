#pragma once
// Sound files for tests and the sample data: sine tones written with libsndfile, and measures of a
// written wave file (the client's own output when ZERAV_SOUND_WAVE_FILE is set).
#include <string>

namespace testsupport {

// A sine tone at half of full scale, 16-bit PCM. False when the file cannot be written.
bool WriteToneWav(const std::string& path, double seconds, double hz, int channels = 1, int rate = 44100);
// The same tone as MPEG layer III.
bool WriteToneMp3(const std::string& path, double seconds, double hz, int channels = 2, int rate = 44100);

// Root mean square of every sample of the file, full scale 1.0; -1 when it cannot be read.
double WaveRms(const std::string& path);
// The file reads and no sample strays from zero by more than a rounding step.
bool IsSilentWave(const std::string& path);

}  // namespace testsupport
