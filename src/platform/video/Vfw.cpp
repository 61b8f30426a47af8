/*
 * Emulates the AVI file calls on FFmpeg: a file is opened into a shared container, streams are
 * picked from it by kind and index, and format, length and timing queries are answered from
 * FFmpeg's stream parameters. Video frames come from a separate reader that opens the file again
 * by its path, so decoding never moves the shared container's read position. A request travels
 * from sample number to decoded frame to a bitmap held in the reader. Frames are counted from the
 * file's start as they leave the decoder, so stepping forward is cheap and stepping back rewinds
 * and decodes again. File, stream and reader handles are heap objects that the caller releases
 * with the matching call.
 */
#include "platform/video/Vfw.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include "platform/win32/Paths.h"

// Sole owner of the FFmpeg context, held through a shared_ptr by the file handle and by each
// stream taken from it. The context closes when the last of them is released, in whichever order
// that happens.
struct AviContainer {
    std::string path;  // host path
    AVFormatContext* format = nullptr;
    ~AviContainer() { avformat_close_input(&format); }
};

// Streams keep their container open after the file handle is released.
struct AviFileHandle {
    std::shared_ptr<AviContainer> container;
};

struct AviStreamHandle {
    std::shared_ptr<AviContainer> container;
    int index = -1;  // FFmpeg stream index
    DWORD type = 0;
    // The pointer is borrowed from the container and stays valid only while this handle, or
    // another holder, keeps the container alive.
    AVStream* Stream() const { return container->format->streams[index]; }
};

// Owns everything one decoding session needs and holds no reference to the file or stream handle,
// so it can outlive both.
struct AviFrameReader {
    std::string path;
    int index = -1;
    LONG length = 0;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    SwsContext* scaler = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int width = 0;
    int height = 0;
    // Counted, not read from timestamps: it is right only if decoding began at the first frame and
    // each decoded frame adds one.
    LONG nextSample = 0;    // the sample the next decoded frame has
    LONG shownSample = -1;  // the sample in `bitmap`
    // Set once the decoder has been told that no more packets come; from then on it only hands out
    // the frames it still buffers.
    bool drained = false;
    std::vector<uint8_t> bitmap;
    // The FFmpeg free functions accept null members, so a reader abandoned halfway through opening
    // is cleaned up here too.
    ~AviFrameReader() {
        sws_freeContext(scaler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

namespace {

AVFormatContext* OpenVideoContainer(const std::string& hostPath) {
    AVFormatContext* format = nullptr;
    if (avformat_open_input(&format, hostPath.c_str(), nullptr, nullptr) < 0) return nullptr;
    // A failed avformat_open_input frees the context itself, but from here on a failure has to
    // close it.
    if (avformat_find_stream_info(format, nullptr) < 0) {
        avformat_close_input(&format);
        return nullptr;
    }
    return format;
}

DWORD StreamKindOf(const AVStream* stream) {
    switch (stream->codecpar->codec_type) {
        case AVMEDIA_TYPE_VIDEO:
            return streamtypeVIDEO;
        case AVMEDIA_TYPE_AUDIO:
            return streamtypeAUDIO;
        default:
            // Zero equals neither stream type code, so subtitle or data streams are not counted
            // when video or audio is asked for.
            return 0;
    }
}

// Samples per second as a fraction: frames for video, audio samples for sound.
AVRational SampleRateOf(const AVStream* stream) {
    if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO)
        return AVRational{stream->codecpar->sample_rate > 0 ? stream->codecpar->sample_rate : 1, 1};
    // The average rate is preferred, then the base rate, then 25 per second. Numerator and
    // denominator are thus positive on return, which the time conversions rely on when they divide
    // by them.
    AVRational rate = stream->avg_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) rate = stream->r_frame_rate;
    if (rate.num <= 0 || rate.den <= 0) rate = AVRational{25, 1};
    return rate;
}

// Uses the container's frame count when there is one, else converts the duration: 10000 units of
// 1/1000 s at 25 frames per second give 250. Results are capped at INT32_MAX, and 0 means the
// length is unknown, in which case the frame reader refuses every position.
LONG StreamLengthOf(const AVStream* stream) {
    if (stream->nb_frames > 0) return static_cast<LONG>(std::min<int64_t>(stream->nb_frames, INT32_MAX));
    if (stream->duration > 0) {
        AVRational rate = SampleRateOf(stream);
        int64_t samples = av_rescale_q(stream->duration, stream->time_base, av_inv_q(rate));
        return static_cast<LONG>(std::min<int64_t>(samples, INT32_MAX));
    }
    return 0;
}

void PutLe16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Three bytes per pixel, rounded up to a multiple of 4: a width of 5 gives 15 bytes of pixels and
// a stride of 16.
int DibStride(int width) {
    return (width * 3 + 3) & ~3;
}

// The fields must add up to kBitmapInfoHeaderSize (40 bytes, the last 16 of them zero), since the
// pixel offset is computed from that constant. A positive height marks the rows as bottom-up.
void PutBitmapHeader(std::vector<uint8_t>& out, int width, int height, uint16_t bits, uint32_t compression,
                     uint32_t imageSize) {
    PutLe32(out, kBitmapInfoHeaderSize);
    PutLe32(out, static_cast<uint32_t>(width));
    PutLe32(out, static_cast<uint32_t>(height));
    PutLe16(out, 1);
    PutLe16(out, bits);
    PutLe32(out, compression);
    PutLe32(out, imageSize);
    for (int i = 0; i < 4; ++i) PutLe32(out, 0);
}

// Video yields the 40-byte header and audio an 18-byte one whose last field is the size of the
// extra data; the codec's extra data follows either.
std::vector<uint8_t> FormatBlockOf(const AVStream* stream) {
    const AVCodecParameters* p = stream->codecpar;
    std::vector<uint8_t> block;
    if (p->codec_type == AVMEDIA_TYPE_VIDEO) {
        uint16_t bits = p->bits_per_coded_sample > 0 ? static_cast<uint16_t>(p->bits_per_coded_sample) : 24;
        PutBitmapHeader(block, p->width, p->height, bits, p->codec_tag, 0);
    } else {
        PutLe16(block, static_cast<uint16_t>(p->codec_tag));
        PutLe16(block, static_cast<uint16_t>(p->ch_layout.nb_channels));
        PutLe32(block, static_cast<uint32_t>(p->sample_rate));
        PutLe32(block, static_cast<uint32_t>(p->bit_rate / 8));
        PutLe16(block, static_cast<uint16_t>(p->block_align));
        PutLe16(block, static_cast<uint16_t>(p->bits_per_coded_sample));
        PutLe16(block, static_cast<uint16_t>(p->extradata_size));
    }
    if (p->extradata && p->extradata_size > 0)
        block.insert(block.end(), p->extradata, p->extradata + p->extradata_size);
    return block;
}

// Decodes the next frame into reader->frame; false at the end of the stream or on an error.
bool DecodeNextVideoFrame(AviFrameReader* reader) {
    for (;;) {
        int got = avcodec_receive_frame(reader->codec, reader->frame);
        if (got == 0) return true;
        // EAGAIN means the decoder wants another packet. Any other error, or EAGAIN after
        // draining, ends the loop instead of reading on.
        if (got != AVERROR(EAGAIN) || reader->drained) return false;
        int read = av_read_frame(reader->format, reader->packet);
        if (read < 0) {
            reader->drained = true;
            // A null packet starts draining: frames the decoder held back for reordering still
            // come out on the next passes. A read error is treated like the end of the file.
            avcodec_send_packet(reader->codec, nullptr);
            continue;
        }
        // The container interleaves its streams, so packets of the others are dropped; each packet
        // is unreferenced either way before the next read.
        if (reader->packet->stream_index == reader->index) avcodec_send_packet(reader->codec, reader->packet);
        av_packet_unref(reader->packet);
    }
}

bool RewindVideoReader(AviFrameReader* reader) {
    if (av_seek_frame(reader->format, reader->index, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
    // Without the flush, frames buffered from the old position would be counted as the first ones,
    // and a drained decoder would accept no new packets.
    avcodec_flush_buffers(reader->codec);
    reader->drained = false;
    reader->nextSample = 0;
    reader->shownSample = -1;
    return true;
}

// Converts the current frame to BGR24 behind a fresh header. Both failures return before the
// bitmap is touched, so shownSample still describes its contents.
bool StoreVideoBitmap(AviFrameReader* reader) {
    AVFrame* f = reader->frame;
    if (f->width != reader->width || f->height != reader->height) return false;
    // The cached context is reused while size and pixel format stay the same. Source and target
    // sizes match, so only the pixel format is converted.
    reader->scaler =
        sws_getCachedContext(reader->scaler, f->width, f->height, static_cast<AVPixelFormat>(f->format),
                             f->width, f->height, AV_PIX_FMT_BGR24, SWS_POINT, nullptr, nullptr, nullptr);
    if (!reader->scaler) return false;
    const int stride = DibStride(reader->width);
    const uint32_t imageSize = static_cast<uint32_t>(stride) * static_cast<uint32_t>(reader->height);
    reader->bitmap.clear();
    PutBitmapHeader(reader->bitmap, reader->width, reader->height, 24, 0, imageSize);
    reader->bitmap.resize(kBitmapInfoHeaderSize + imageSize);
    // Bottom-up: the top image row goes last.
    uint8_t* last =
        reader->bitmap.data() + kBitmapInfoHeaderSize + static_cast<size_t>(stride) * (reader->height - 1);
    uint8_t* planes[4] = {last, nullptr, nullptr, nullptr};
    // The negative stride makes the scaler walk upwards: with stride 16 and height 3, rows go to
    // offsets 72, 56 and 40.
    int strides[4] = {-stride, 0, 0, 0};
    sws_scale(reader->scaler, f->data, f->linesize, 0, f->height, planes, strides);
    return true;
}

}  // namespace

void AVIFileInit() {
    // This sets FFmpeg's log level for the whole process, not just for these calls.
    av_log_set_level(AV_LOG_QUIET);
}
void AVIFileExit() {}

HRESULT AVIFileOpenA(PAVIFILE* file, const char* path, UINT, void*) {
    if (!file) return E_INVALIDARG;
    *file = nullptr;
    if (!path) return AVIERR_FILEOPEN;
    // Only regular files: a FIFO would block the demuxer.
    if (!win32::FileExists(path)) return AVIERR_FILEOPEN;
    std::string hostPath = win32::HostPath(path);
    AVFormatContext* format = OpenVideoContainer(hostPath);
    if (!format) return AVIERR_FILEOPEN;
    auto container = std::make_shared<AviContainer>();
    container->path = hostPath;
    container->format = format;
    *file = new AviFileHandle{std::move(container)};
    return AVIERR_OK;
}

ULONG AVIFileRelease(PAVIFILE file) {
    delete file;
    return 0;
}

HRESULT AVIFileGetStream(PAVIFILE file, PAVISTREAM* stream, DWORD type, LONG index) {
    if (!stream) return E_INVALIDARG;
    *stream = nullptr;
    if (!file || !file->container || index < 0) return AVIERR_NODATA;
    AVFormatContext* format = file->container->format;
    LONG seen = 0;
    for (unsigned i = 0; i < format->nb_streams; ++i) {
        if (StreamKindOf(format->streams[i]) != type) continue;
        // Counts only streams of the wanted kind: in a file with audio, video, audio, audio index
        // 1 is FFmpeg stream 2.
        if (seen++ == index) {
            *stream = new AviStreamHandle{file->container, static_cast<int>(i), type};
            return AVIERR_OK;
        }
    }
    return AVIERR_NODATA;
}

ULONG AVIStreamRelease(PAVISTREAM stream) {
    delete stream;
    return 0;
}

LONG AVIStreamStart(PAVISTREAM) {
    return 0;
}

LONG AVIStreamLength(PAVISTREAM stream) {
    return stream ? StreamLengthOf(stream->Stream()) : 0;
}

HRESULT AVIStreamReadFormat(PAVISTREAM stream, LONG, void* format, LONG* size) {
    if (!stream || !size) return E_INVALIDARG;
    std::vector<uint8_t> block = FormatBlockOf(stream->Stream());
    if (!format) {
        *size = static_cast<LONG>(block.size());
        return AVIERR_OK;
    }
    if (*size < 0) return AVIERR_BUFFERTOOSMALL;
    // A short buffer gets the leading part, and the size reports what was copied, not what is
    // needed: 16 bytes offered for a 40-byte block return 16 and AVIERR_BUFFERTOOSMALL.
    size_t copy = std::min(block.size(), static_cast<size_t>(*size));
    std::copy(block.begin(), block.begin() + static_cast<std::ptrdiff_t>(copy),
              static_cast<uint8_t*>(format));
    *size = static_cast<LONG>(copy);
    return copy < block.size() ? AVIERR_BUFFERTOOSMALL : AVIERR_OK;
}

LONG AVIStreamSampleToTime(PAVISTREAM stream, LONG sample) {
    if (!stream) return -1;
    AVRational rate = SampleRateOf(stream->Stream());
    // Rounds to the nearest millisecond: at 30000/1001 frames per second, sample 1 is at 33 ms.
    return static_cast<LONG>(av_rescale(sample, 1000LL * rate.den, rate.num));
}

LONG AVIStreamTimeToSample(PAVISTREAM stream, LONG milliseconds) {
    if (!stream) return -1;
    AVRational rate = SampleRateOf(stream->Stream());
    // Rounds down to the sample already begun: at 25 per second, 79 ms is sample 1. Because the
    // other direction rounds to nearest, a round trip may land one sample lower.
    return static_cast<LONG>(av_rescale_rnd(milliseconds, rate.num, 1000LL * rate.den, AV_ROUND_DOWN));
}

PGETFRAME AVIStreamGetFrameOpen(PAVISTREAM stream, const void* wanted) {
    if (!stream || wanted || stream->type != streamtypeVIDEO) return nullptr;
    const AVCodecParameters* params = stream->Stream()->codecpar;
    if (params->width <= 0 || params->height <= 0) return nullptr;
    // Held by unique_ptr until the end, so each early return frees whatever has been opened so
    // far.
    auto reader = std::make_unique<AviFrameReader>();
    reader->path = stream->container->path;
    reader->index = stream->index;
    reader->length = StreamLengthOf(stream->Stream());
    reader->width = params->width;
    reader->height = params->height;
    // A reader of its own demuxes independently of the file's other streams.
    reader->format = OpenVideoContainer(reader->path);
    // The index was found in the shared container, so it is checked against this second opening
    // before use.
    if (!reader->format || reader->index >= static_cast<int>(reader->format->nb_streams)) return nullptr;
    const AVCodecParameters* own = reader->format->streams[reader->index]->codecpar;
    const AVCodec* decoder = avcodec_find_decoder(own->codec_id);
    if (!decoder) return nullptr;
    reader->codec = avcodec_alloc_context3(decoder);
    if (!reader->codec || avcodec_parameters_to_context(reader->codec, own) < 0 ||
        avcodec_open2(reader->codec, decoder, nullptr) < 0)
        return nullptr;
    reader->packet = av_packet_alloc();
    reader->frame = av_frame_alloc();
    if (!reader->packet || !reader->frame) return nullptr;
    return reader.release();
}

const void* AVIStreamGetFrame(PGETFRAME reader, LONG position) {
    if (!reader || position < 0 || position >= reader->length) return nullptr;
    // Must come before the rewind test: the shown sample lies below nextSample, so asking for it
    // again would otherwise decode from the start.
    if (position == reader->shownSample) return reader->bitmap.data();
    // After sample 10, nextSample is 11: asking for 13 decodes 11 to 13, while asking for 5
    // rewinds and decodes 0 to 5.
    if (position < reader->nextSample && !RewindVideoReader(reader)) return nullptr;
    while (reader->nextSample <= position) {
        if (!DecodeNextVideoFrame(reader)) return nullptr;
        // Frames passed on the way are counted but not converted; only the requested one is stored
        // as a bitmap.
        LONG sample = reader->nextSample++;
        if (sample == position) {
            if (!StoreVideoBitmap(reader)) return nullptr;
            reader->shownSample = sample;
            return reader->bitmap.data();
        }
    }
    return nullptr;
}

HRESULT AVIStreamGetFrameClose(PGETFRAME reader) {
    if (!reader) return E_INVALIDARG;
    delete reader;
    return AVIERR_OK;
}
