/*
 * Decodes audio through libsndfile into interleaved 16-bit PCM with at most two channels. A sound
 * held in memory is decoded whole: callbacks over a MemoryImage feed libsndfile, and the chunks it
 * returns are folded and appended until the data ends or the size cap is reached. A stream is
 * instead opened from a descriptor and read piece by piece, with the open file and its format kept
 * in the decoder between calls. Both paths apply the same format limits before they size a buffer.
 */
#include "platform/sound/SoundDecoder.h"

#include <sndfile.h>

#include <algorithm>
#include <cstring>

namespace {

// A read-only view of a file image for libsndfile's virtual I/O.
struct MemoryImage {
    // Borrowed, not copied, so the bytes must outlive the SNDFILE that reads them.
    const unsigned char* data;
    sf_count_t size;
    // Stays within 0 to size: seeks outside that range are refused and reads stop at the end.
    sf_count_t position;
};

sf_count_t ImageLength(void* user) {
    return static_cast<MemoryImage*>(user)->size;
}

sf_count_t ImageSeek(sf_count_t offset, int whence, void* user) {
    auto* image = static_cast<MemoryImage*>(user);
    sf_count_t base = 0;
    if (whence == SEEK_CUR)
        base = image->position;
    else if (whence == SEEK_END)
        base = image->size;
    else if (whence != SEEK_SET)
        return -1;
    // Comparing against size - offset avoids overflow in base + offset. With size 100 and base 90,
    // an offset of 20 fails (90 > 80), while 10 passes and lands exactly on the end, where reads
    // return 0.
    if ((offset > 0 && base > image->size - offset) || base + offset < 0) return -1;
    image->position = base + offset;
    return image->position;
}

sf_count_t ImageRead(void* ptr, sf_count_t count, void* user) {
    auto* image = static_cast<MemoryImage*>(user);
    if (count <= 0 || image->position >= image->size) return 0;
    sf_count_t n = std::min(count, image->size - image->position);
    std::memcpy(ptr, image->data + image->position, static_cast<size_t>(n));
    image->position += n;
    return n;
}

sf_count_t ImageWrite(const void*, sf_count_t, void*) {
    return 0;
}

sf_count_t ImageTell(void* user) {
    return static_cast<MemoryImage*>(user)->position;
}

// Must pass before any size is computed: zero channels would later cause a division by zero, and
// the upper limit bounds the chunk buffer.
bool UsableInfo(const SF_INFO& info) {
    return info.channels > 0 && info.channels <= kMaxSoundChannels && info.samplerate > 0 &&
           info.samplerate <= kMaxSoundRate;
}

// Needs count above 0. The int sum keeps loud samples from wrapping: two of 32767 add up to 65534
// and average to 32767. Division truncates toward zero, so -3 / 2 gives -1.
int16_t Average(const int16_t* frame, int count) {
    int sum = 0;
    for (int i = 0; i < count; ++i) sum += frame[i];
    return static_cast<int16_t>(sum / count);
}

}  // namespace

// Expects to as 1 or 2 and room in out for frames * to values.
void FoldChannels(const int16_t* in, size_t frames, int from, int to, int16_t* out) {
    for (size_t f = 0; f < frames; ++f) {
        const int16_t* frame = in + f * static_cast<size_t>(from);
        if (to == 1) {
            out[f] = Average(frame, from);
        } else if (from == 1) {
            out[2 * f] = out[2 * f + 1] = frame[0];
        } else {
            // Even channels to the left, odd ones to the right: the usual order puts left first.
            int left = 0, right = 0, nl = 0, nr = 0;
            // With five channels, 0, 2 and 4 are averaged into the left and 1 and 3 into the
            // right. Since from is at least 2 here, neither count stays 0.
            for (int c = 0; c < from; ++c) {
                if (c % 2 == 0) {
                    left += frame[c];
                    ++nl;
                } else {
                    right += frame[c];
                    ++nr;
                }
            }
            out[2 * f] = static_cast<int16_t>(left / nl);
            out[2 * f + 1] = static_cast<int16_t>(right / nr);
        }
    }
}

DecodeResult DecodeSoundImage(const void* data, size_t size, bool mono, PcmSound& out) {
    out = PcmSound{};
    if (!data || size == 0) return DecodeResult::Format;
    // This and io are locals that libsndfile uses until sf_close, so the file must be closed
    // before the function returns.
    MemoryImage image{static_cast<const unsigned char*>(data), static_cast<sf_count_t>(size), 0};
    SF_VIRTUAL_IO io{ImageLength, ImageSeek, ImageRead, ImageWrite, ImageTell};
    SF_INFO info{};
    SNDFILE* file = sf_open_virtual(&io, SFM_READ, &info, &image);
    if (!file) return DecodeResult::Format;
    if (!UsableInfo(info)) {
        sf_close(file);
        return DecodeResult::Format;
    }
    // Floating-point files usually hold values between -1 and 1; without scaling, nearly all would
    // become 0 as 16-bit integers.
    sf_command(file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    const int from = info.channels;
    const int to = mono ? 1 : std::min(from, 2);
    const size_t chunkFrames = 4096;
    std::vector<int16_t> chunk(chunkFrames * static_cast<size_t>(from));
    std::vector<int16_t> pcm;
    // The cap counts values over all output channels; turning it into frames keeps a stereo pair
    // from being split.
    const size_t maxFrames = kMaxSampleValues / static_cast<size_t>(to);
    for (;;) {
        sf_count_t got = sf_readf_short(file, chunk.data(), static_cast<sf_count_t>(chunkFrames));
        if (got <= 0) break;
        // Trims the last chunk to the room left, so an overlong sound is cut short and still
        // returns Ok. The subtraction cannot go below zero because the loop ends once the cap is
        // reached.
        size_t frames = std::min(static_cast<size_t>(got), maxFrames - pcm.size() / static_cast<size_t>(to));
        size_t at = pcm.size();
        pcm.resize(at + frames * static_cast<size_t>(to));
        FoldChannels(chunk.data(), frames, from, to, pcm.data() + at);
        if (pcm.size() / static_cast<size_t>(to) >= maxFrames) break;
    }
    // Must be read before sf_close, which frees the handle.
    bool readError = sf_error(file) != SF_ERR_NO_ERROR;
    sf_close(file);
    // Frames decoded before an error are kept and count as success; Bad is returned only when an
    // error left nothing at all.
    if (pcm.empty()) return readError ? DecodeResult::Bad : DecodeResult::Format;
    out.channels = to;
    out.rate = info.samplerate;
    out.samples = std::move(pcm);
    return DecodeResult::Ok;
}

SoundStreamDecoder::~SoundStreamDecoder() {
    Close();
}

// Takes over any non-negative descriptor, even on failure, so the caller must not close it
// afterwards. A file opened earlier is closed first in every case.
DecodeResult SoundStreamDecoder::Open(int fd) {
    Close();
    if (fd < 0) return DecodeResult::Format;
    SF_INFO info{};
    // libsndfile closes the descriptor with the file, also when the open fails.
    SNDFILE* file = sf_open_fd(fd, SFM_READ, &info, SF_TRUE);
    if (!file) return DecodeResult::Format;
    if (!UsableInfo(info)) {
        sf_close(file);
        return DecodeResult::Format;
    }
    sf_command(file, SFC_SET_SCALE_FLOAT_INT_READ, nullptr, SF_TRUE);
    // Set only after all checks have passed, so a non-null m_File means the channel counts and
    // rate are valid.
    m_File = file;
    m_FileChannels = info.channels;
    m_Channels = std::min(info.channels, 2);
    m_Rate = info.samplerate;
    return DecodeResult::Ok;
}

void SoundStreamDecoder::Close() {
    if (m_File) sf_close(m_File);
    m_File = nullptr;
    m_FileChannels = m_Channels = m_Rate = 0;
}

// Returns frames, not values, and sizes out to match. A result of 0 can mean the end, a read
// error, no open file or a request for 0 frames.
size_t SoundStreamDecoder::Read(size_t frames, std::vector<int16_t>& out) {
    out.clear();
    if (!m_File || frames == 0) return 0;
    // Mono and stereo files need no folding and are decoded straight into out.
    if (m_FileChannels == m_Channels) {
        out.resize(frames * static_cast<size_t>(m_Channels));
        sf_count_t got = sf_readf_short(m_File, out.data(), static_cast<sf_count_t>(frames));
        size_t n = got > 0 ? static_cast<size_t>(got) : 0;
        out.resize(n * static_cast<size_t>(m_Channels));
        return n;
    }
    // Sized by the file's channel count, since libsndfile writes whole source frames: 100 frames
    // of a six-channel file need 600 values here but 200 in out.
    m_Scratch.resize(frames * static_cast<size_t>(m_FileChannels));
    sf_count_t got = sf_readf_short(m_File, m_Scratch.data(), static_cast<sf_count_t>(frames));
    size_t n = got > 0 ? static_cast<size_t>(got) : 0;
    out.resize(n * static_cast<size_t>(m_Channels));
    FoldChannels(m_Scratch.data(), n, m_FileChannels, m_Channels, out.data());
    return n;
}

bool SoundStreamDecoder::Rewind() {
    // sf_seek returns the new frame position, or -1 on failure, so only 0 means that the next Read
    // starts from the beginning.
    return m_File && sf_seek(m_File, 0, SEEK_SET) == 0;
}
