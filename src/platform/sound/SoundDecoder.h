#pragma once
// Decoding of sound files (WAV, MP3 and whatever else libsndfile reads) to 16-bit PCM for the OpenAL
// backend: whole samples from a file image, and streams read piece by piece from a file.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct sf_private_tag;

// 16-bit interleaved PCM, one or two channels.
struct PcmSound {
    int channels = 0;
    int rate = 0;
    std::vector<int16_t> samples;

    size_t Frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// The limits a decoded file must keep; anything outside is refused as a bad file.
constexpr int kMaxSoundRate = 384000;
constexpr int kMaxSoundChannels = 16;
// About ten minutes of 44.1 kHz stereo: a sound effect never comes near it.
constexpr size_t kMaxSampleValues = 64u * 1024u * 1024u;

enum class DecodeResult { Ok, Format, Bad };

// Decodes a whole file image. `mono` folds every channel into one; otherwise files of more than two
// channels are folded to stereo.
DecodeResult DecodeSoundImage(const void* data, size_t size, bool mono, PcmSound& out);

// A file decoded in pieces (music streams). Files of more than two channels come out as stereo.
class SoundStreamDecoder {
public:
    SoundStreamDecoder() = default;
    ~SoundStreamDecoder();
    SoundStreamDecoder(const SoundStreamDecoder&) = delete;
    SoundStreamDecoder& operator=(const SoundStreamDecoder&) = delete;

    // Takes the descriptor of an open file: it is closed with the decoder, or at once when the file is
    // refused.
    DecodeResult Open(int fd);
    void Close();
    bool IsOpen() const { return m_File != nullptr; }
    int Channels() const { return m_Channels; }
    int Rate() const { return m_Rate; }
    // Up to `frames` frames into `out` (resized); 0 at the end of the file or on a read error.
    size_t Read(size_t frames, std::vector<int16_t>& out);
    bool Rewind();

private:
    sf_private_tag* m_File = nullptr;
    int m_FileChannels = 0;
    int m_Channels = 0;
    int m_Rate = 0;
    std::vector<int16_t> m_Scratch;
};

// Folds interleaved frames of `from` channels into `to` (1 or 2) channels.
void FoldChannels(const int16_t* in, size_t frames, int from, int to, int16_t* out);
