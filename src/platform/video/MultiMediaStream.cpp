/*
 * Plays the sound track of a media file: FFmpeg demuxes and decodes it, swresample turns it into
 * 16-bit mono or stereo, and a worker thread feeds it to an OpenAL source on a device of its own.
 * Calls go in the order Initialize, AddPrimaryAudio, OpenFile, SetState, and a later step returns
 * E_UNEXPECTED until the one before it has succeeded. Samples pass from DecodeMore through
 * ConvertFrame into m_Pending, and from there through Fill into the buffers that Play queues. The
 * decoder fields have no lock: methods that change them first stop and join the worker. m_Position
 * is atomic because GetTime reads it while Play writes it.
 */
#include "platform/video/MultiMediaStream.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

#include "platform/sound/OpenAlFsoundBackend.h"
#include "platform/win32/CodePage.h"
#include "platform/win32/Paths.h"
#include "platform/win32/Thread.h"

namespace {

std::mutex g_StreamFactoryLock;
std::function<IAMMultiMediaStream*()> g_StreamFactory;

// Four buffers of a tenth of a second put about 0.4 seconds of sound ahead of the listener, which
// is how long decoding may stall before playback runs dry.
constexpr int kBufferCount = 4;
constexpr int kBufferDivisor = 10;  // a buffer holds a tenth of a second
constexpr int kLoopbackRate = 44100;
constexpr int kLoopbackFrames = 1024;
constexpr int kMaxSampleRate = 384000;
// STREAM_TIME counts units of 100 nanoseconds.
constexpr LONGLONG kUnitsPerSecond = 10000000;

void Log(const char* text, const std::string& detail = {}) {
    std::fprintf(stderr, "[zerav] video sound: %s%s%s\n", text, detail.empty() ? "" : " ", detail.c_str());
}

// wchar_t units as UTF-16 (surrogate pairs joined) or whole code points, to UTF-8.
std::string WideToUtf8(const wchar_t* text) {
    std::string out;
    for (size_t i = 0; text[i]; ++i) {
        uint32_t c = static_cast<uint32_t>(text[i]);
        // Looking one unit ahead stays inside the string, since text[i] is not the terminator. The
        // pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
        if (c >= 0xD800 && c <= 0xDBFF && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint32_t>(text[i + 1]) - 0xDC00);
            ++i;
        }
        // Surrogates left without a partner and values beyond Unicode have no valid UTF-8 form and
        // become '?'.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = '?';
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            // The lead byte carries the high bits and the next byte the low six: 0xE9 becomes C3
            // A9.
            out += static_cast<char>(0xC0 | c >> 6);
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | c >> 12);
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | c >> 18);
            out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
            out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// The sound system's mix goes to a wave file: a second device would write the same file.
bool WaveFileOutput() {
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    // The match is on the whole value, so a list that merely contains "wave" does not count.
    return drivers && std::strcmp(drivers, "wave") == 0;
}

class CMultiMediaStream final : public IAMMultiMediaStream {
public:
    // The worker uses both the decoder and the OpenAL source, so it must be joined before either
    // is freed.
    ~CMultiMediaStream() override {
        StopWorker();
        CloseFile();
        CloseOutput();
    }

    HRESULT Initialize(DWORD streamType, DWORD, void* filterGraph) override {
        if (streamType != STREAMTYPE_READ || filterGraph) return E_INVALIDARG;
        m_Initialized = true;
        return S_OK;
    }

    HRESULT AddPrimaryAudio(DWORD flags) override {
        if (!m_Initialized) return E_UNEXPECTED;
        if (!(flags & AMMSF_ADDDEFAULTRENDERER)) return E_INVALIDARG;
        // A repeated call keeps the device that is already open.
        if (m_Device) return S_OK;
        return OpenOutput() ? S_OK : VFW_E_NO_AUDIO_HARDWARE;
    }

    HRESULT OpenFile(const wchar_t* path, DWORD) override {
        if (!path) return E_POINTER;
        if (!m_Device) return E_UNEXPECTED;
        // The worker decodes with the objects CloseFile frees, so it has to be joined first.
        StopWorker();
        CloseFile();
        // A new file starts stopped at frame 0, even when the one before it was playing.
        m_Run = false;
        std::string utf8 = WideToUtf8(path);
        std::string windowsPath = utf8;
        // Files named in the game's code page keep those bytes on disk.
        if (!win32::FileExists(windowsPath)) windowsPath = win32::Utf8ToCodePage(utf8, win32::GetACP());
        // Only regular files: a FIFO would block the demuxer.
        if (!win32::FileExists(windowsPath)) return HRESULT_FILE_NOT_FOUND;
        HRESULT result = OpenDecoder(win32::HostPath(windowsPath));
        // A failed open can leave m_Format set, and the other methods take a non-null m_Format to
        // mean that a file is ready.
        if (FAILED(result)) CloseFile();
        return result;
    }

    HRESULT SetState(STREAM_STATE state) override {
        if (!m_Format) return E_UNEXPECTED;
        if (state == STREAMSTATE_RUN) {
            // m_Run holds what the caller asked for; the worker does not clear it at the end of
            // the track. A further RUN after the end therefore changes nothing until a STOP, a
            // Seek or a new file.
            if (m_Run) return S_OK;
            StopWorker();  // one that reached the end by itself
            m_Run = true;
            StartWorker();
            return S_OK;
        }
        if (state != STREAMSTATE_STOP) return E_INVALIDARG;
        m_Run = false;
        StopWorker();
        // The decoder ran ahead of what was heard: the next run goes on from what was heard.
        return SeekFrames(m_Position) ? S_OK : E_FAIL;
    }

    // While running, playing goes on from the new position.
    HRESULT Seek(STREAM_TIME time) override {
        if (!m_Format) return E_UNEXPECTED;
        if (time < 0) return E_INVALIDARG;
        StopWorker();
        // The time becomes a frame number: 25000000 units at 48000 Hz is frame 120000. av_rescale
        // keeps the intermediate product from overflowing.
        if (!SeekFrames(av_rescale(time, m_Rate, kUnitsPerSecond))) return E_FAIL;
        // Play takes m_Position as its starting point, so the worker is started after the seek has
        // set it. When stopped, only the position moves.
        if (m_Run) StartWorker();
        return S_OK;
    }

    // Reports the position Play last published, so it advances in small steps. With no file open
    // m_Rate is 0, and the time is 0 instead of a division by zero.
    HRESULT GetTime(STREAM_TIME* time) override {
        if (!time) return E_POINTER;
        *time = m_Rate > 0 ? av_rescale(m_Position, kUnitsPerSecond, m_Rate) : 0;
        return S_OK;
    }

    // There is no reference count: the first Release destroys the object, joining the worker on
    // the way, and the pointer is dead afterwards.
    ULONG Release() override {
        delete this;
        return 0;
    }

private:
    // Keeps the calling thread's own OpenAL context while this stream's is in use.
    struct ContextScope {
        ALCcontext* previous;
        explicit ContextScope(ALCcontext* context) : previous(alcGetThreadContext()) {
            alcSetThreadContext(context);
        }
        ~ContextScope() { alcSetThreadContext(previous); }
    };

    bool OpenOutput() {
        PrepareOpenAlDrivers();
        // ContextScope depends on this extension. Without it the context could be switched only
        // for the whole process, disturbing the rest of the sound.
        if (!alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context")) return false;
        m_Loopback = WaveFileOutput();
        std::vector<ALCint> attributes;
        // A loopback device renders into memory that Play discards. Nothing is heard or written,
        // but the source still advances, so the stream's time keeps running.
        if (m_Loopback) {
            if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return false;
            m_Device = alcLoopbackOpenDeviceSOFT(nullptr);
            // Pairs of name and value, ended by 0. Stereo 16-bit has to agree with the scratch
            // buffer that Play renders into.
            attributes = {ALC_FREQUENCY,
                          kLoopbackRate,
                          ALC_FORMAT_CHANNELS_SOFT,
                          ALC_STEREO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,
                          ALC_SHORT_SOFT,
                          0};
        } else {
            m_Device = alcOpenDevice(nullptr);
        }
        if (!m_Device) {
            Log("no output device opens; the video plays silent");
            return false;
        }
        m_Context = alcCreateContext(m_Device, attributes.empty() ? nullptr : attributes.data());
        if (!m_Context) {
            CloseOutput();
            return false;
        }
        ContextScope scope(m_Context);
        // Clears an older error, so that the check below speaks for the two alGen calls.
        alGetError();
        alGenSources(1, &m_Source);
        alGenBuffers(kBufferCount, m_Buffers.data());
        if (alGetError() != AL_NO_ERROR) {
            // No names are valid after a failure; zeroing them keeps CloseOutput from deleting
            // any.
            m_Source = 0;
            m_Buffers.fill(0);
            CloseOutput();
            return false;
        }
        // Relative to the listener and at the default position of zero, the source is not affected
        // by where the listener moves.
        alSourcei(m_Source, AL_SOURCE_RELATIVE, AL_TRUE);
        return true;
    }

    // Also handles a half-opened output. OpenAL refuses to delete a buffer still attached to a
    // source, so the source is stopped, emptied and deleted before the buffers, then the context
    // goes, then the device.
    void CloseOutput() {
        if (m_Context) {
            ContextScope scope(m_Context);
            if (m_Source) {
                alSourceStop(m_Source);
                alSourcei(m_Source, AL_BUFFER, 0);
                alDeleteSources(1, &m_Source);
            }
            // The buffers are generated in one call, so the first name answers for the whole set.
            if (m_Buffers[0]) alDeleteBuffers(kBufferCount, m_Buffers.data());
        }
        m_Source = 0;
        m_Buffers.fill(0);
        if (m_Context) alcDestroyContext(m_Context);
        if (m_Device) alcCloseDevice(m_Device);
        m_Context = nullptr;
        m_Device = nullptr;
    }

    // A failure part way leaves the objects made so far in place; the callers run CloseFile to
    // drop them.
    HRESULT OpenDecoder(const std::string& hostPath) {
        av_log_set_level(AV_LOG_QUIET);
        // Kept so that SeekFrames can open the same file again.
        m_HostPath = hostPath;
        if (avformat_open_input(&m_Format, hostPath.c_str(), nullptr, nullptr) < 0) {
            m_Format = nullptr;
            return VFW_E_INVALID_FILE_FORMAT;
        }
        if (avformat_find_stream_info(m_Format, nullptr) < 0) return VFW_E_INVALID_FILE_FORMAT;
        m_StreamIndex = av_find_best_stream(m_Format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
        if (m_StreamIndex < 0) return MS_E_NOSTREAM;
        const AVCodecParameters* params = m_Format->streams[m_StreamIndex]->codecpar;
        const AVCodec* decoder = avcodec_find_decoder(params->codec_id);
        // The rate limit bounds the buffer sizes computed later, and a rate of zero would break
        // the time conversions.
        if (!decoder || params->sample_rate <= 0 || params->sample_rate > kMaxSampleRate ||
            params->ch_layout.nb_channels <= 0)
            return VFW_E_UNSUPPORTED_STREAM;
        m_Codec = avcodec_alloc_context3(decoder);
        if (!m_Codec || avcodec_parameters_to_context(m_Codec, params) < 0 ||
            avcodec_open2(m_Codec, decoder, nullptr) < 0)
            return VFW_E_UNSUPPORTED_STREAM;
        m_Packet = av_packet_alloc();
        m_Frame = av_frame_alloc();
        if (!m_Packet || !m_Frame) return E_OUTOFMEMORY;
        m_Rate = params->sample_rate;
        // Mono stays mono and anything wider is mixed to stereo by the resampler: six channels
        // come out as two.
        m_Channels = params->ch_layout.nb_channels == 1 ? 1 : 2;
        m_Position = 0;
        return S_OK;
    }

    // The FFmpeg free functions accept null pointers and reset them, so this works on a half-open
    // file and when called twice. m_HostPath survives, for SeekFrames.
    void CloseFile() {
        swr_free(&m_Resampler);
        av_channel_layout_uninit(&m_InLayout);
        m_InFormat = -1;
        av_frame_free(&m_Frame);
        av_packet_free(&m_Packet);
        avcodec_free_context(&m_Codec);
        avformat_close_input(&m_Format);
        m_StreamIndex = -1;
        m_Rate = 0;
        m_Position = 0;
        m_Pending.clear();
        m_PendingAt = 0;
        m_Drained = false;
        m_EndOfFile = false;
        m_SkipFrames = 0;
        m_SeekTarget = -1;
    }

    // Positions the decoder at the frame; decoding from the nearest earlier point and dropping what
    // comes before the frame.
    bool SeekFrames(int64_t frame) {
        frame = std::max<int64_t>(frame, 0);
        AVStream* stream = m_Format->streams[m_StreamIndex];
        // The demuxer counts in the stream's time base from its own start time. Frame 96000 at
        // 48000 Hz with a base of 1/1000 and a start of 500 gives 2000 + 500 = 2500.
        const int64_t timestamp = av_rescale_q(frame, AVRational{1, m_Rate}, stream->time_base) +
                                  (stream->start_time != AV_NOPTS_VALUE ? stream->start_time : 0);
        // The upper bound equals the target, so the demuxer lands at or before it; ConvertFrame
        // drops the surplus.
        if (avformat_seek_file(m_Format, m_StreamIndex, INT64_MIN, timestamp, timestamp, 0) < 0) {
            // Some containers cannot seek in their sound track: start over and drop up to the frame.
            const std::string path = m_HostPath;
            CloseFile();
            // If the reopening fails, the file stays closed and later calls return E_UNEXPECTED.
            if (FAILED(OpenDecoder(path))) {
                CloseFile();
                return false;
            }
            // Decoding now begins at frame 0, so the target is itself the number of frames to
            // drop. These two are set after OpenDecoder because closing and opening reset them.
            m_SkipFrames = frame;
            m_Position = frame;
            return true;
        }
        // Discards frames from the old position and lets a decoder that was drained at the end of
        // the track accept packets again.
        avcodec_flush_buffers(m_Codec);
        // The resampler may hold samples from before the seek; ConvertFrame makes a fresh one.
        swr_free(&m_Resampler);
        m_Pending.clear();
        m_PendingAt = 0;
        m_Drained = false;
        m_EndOfFile = false;
        // How far short of the target the demuxer landed is not known yet, so the target waits for
        // the first decoded frame.
        m_SeekTarget = frame;
        m_SkipFrames = 0;
        m_Position = frame;
        return true;
    }

    // Appends the samples of m_Frame to m_Pending. An unusable or empty frame is passed over with
    // true; false means the conversion itself failed, which ends the track.
    bool ConvertFrame() {
        AVFrame* f = m_Frame;
        if (f->nb_samples <= 0 || f->sample_rate <= 0 || f->sample_rate > kMaxSampleRate ||
            f->ch_layout.nb_channels <= 0)
            return true;
        // The input format may change within a track. The resampler is then rebuilt with the same
        // output rate and channels, so the format Play chose at its start stays right.
        if (!m_Resampler || f->format != m_InFormat || f->sample_rate != m_InRate ||
            av_channel_layout_compare(&f->ch_layout, &m_InLayout) != 0) {
            swr_free(&m_Resampler);
            AVChannelLayout out;
            av_channel_layout_default(&out, m_Channels);
            const int made =
                swr_alloc_set_opts2(&m_Resampler, &out, AV_SAMPLE_FMT_S16, m_Rate, &f->ch_layout,
                                    static_cast<AVSampleFormat>(f->format), f->sample_rate, 0, nullptr);
            av_channel_layout_uninit(&out);
            if (made < 0 || swr_init(m_Resampler) < 0) {
                swr_free(&m_Resampler);
                return false;
            }
            m_InFormat = f->format;
            m_InRate = f->sample_rate;
            av_channel_layout_uninit(&m_InLayout);
            av_channel_layout_copy(&m_InLayout, &f->ch_layout);
        }
        if (m_SeekTarget >= 0) {
            // The first frame after a seek tells how far before the target decoding began.
            const AVStream* stream = m_Format->streams[m_StreamIndex];
            int64_t pts = f->best_effort_timestamp;
            if (pts != AV_NOPTS_VALUE) {
                if (stream->start_time != AV_NOPTS_VALUE) pts -= stream->start_time;
                const int64_t at = av_rescale_q(pts, stream->time_base, AVRational{1, m_Rate});
                // With a target of 48000 and a first frame at 47104, 896 frames are dropped.
                // Landing beyond the target drops none.
                m_SkipFrames = std::max<int64_t>(m_SeekTarget - at, 0);
            }
            m_SeekTarget = -1;
        }
        // An upper bound that includes samples the resampler still holds; the number really
        // written is in got.
        const int capacity = swr_get_out_samples(m_Resampler, f->nb_samples);
        if (capacity <= 0) return true;
        std::vector<int16_t> converted(static_cast<size_t>(capacity) * m_Channels);
        uint8_t* out[1] = {reinterpret_cast<uint8_t*>(converted.data())};
        const int got = swr_convert(m_Resampler, out, capacity, const_cast<const uint8_t**>(f->extended_data),
                                    f->nb_samples);
        // Zero means the resampler kept the input for later, which is no failure; a negative value
        // is.
        if (got <= 0) return got == 0;
        int64_t keep = got;
        size_t from = 0;
        if (m_SkipFrames > 0) {
            // The drop can span several decoded frames: 5000 to skip at 1024 a frame takes four
            // whole frames and 904 of the fifth.
            const int64_t skip = std::min<int64_t>(m_SkipFrames, keep);
            m_SkipFrames -= skip;
            keep -= skip;
            from = static_cast<size_t>(skip) * m_Channels;
        }
        // Samples already handed out are removed here, so m_Pending does not grow with the length
        // of the track. Unread ones stay ahead of the new ones.
        m_Pending.erase(m_Pending.begin(), m_Pending.begin() + static_cast<std::ptrdiff_t>(m_PendingAt));
        m_PendingAt = 0;
        m_Pending.insert(m_Pending.end(), converted.begin() + static_cast<std::ptrdiff_t>(from),
                         converted.begin() + static_cast<std::ptrdiff_t>(from + keep * m_Channels));
        return true;
    }

    // Decodes until a frame's samples are pending; false at the end of the track or on a broken one.
    bool DecodeMore() {
        for (;;) {
            // The decoder is asked for a frame before it is given more input, since one packet may
            // yield several frames.
            const int got = avcodec_receive_frame(m_Codec, m_Frame);
            if (got == 0) {
                const bool ok = ConvertFrame();
                av_frame_unref(m_Frame);
                if (!ok) return false;
                // A frame may add nothing, being skipped after a seek or held by the resampler, so
                // the loop goes on until samples are there.
                if (m_PendingAt < m_Pending.size()) return true;
                continue;
            }
            if (got != AVERROR(EAGAIN) || m_Drained) return false;
            if (av_read_frame(m_Format, m_Packet) < 0) {
                // The null packet tells the decoder that no input follows, which releases the
                // frames it still holds. The flag turns a later request for input into the end of
                // the track.
                m_Drained = true;
                avcodec_send_packet(m_Codec, nullptr);
                continue;
            }
            // A damaged packet is dropped; the ones after it still play.
            if (m_Packet->stream_index == m_StreamIndex) avcodec_send_packet(m_Codec, m_Packet);
            // Packets of other streams, such as the picture, are released here as well.
            av_packet_unref(m_Packet);
        }
    }

    // Up to `frames` frames of interleaved 16-bit samples; fewer only at the end of the track.
    size_t Fill(std::vector<int16_t>& out, size_t frames) {
        out.clear();
        // Counts single values, not frames: 4410 stereo frames are 8820 values.
        const size_t wanted = frames * m_Channels;
        while (out.size() < wanted && !m_EndOfFile) {
            if (m_PendingAt >= m_Pending.size() && !DecodeMore()) {
                // Stays set until a seek or a new file clears it, so a finished or broken track is
                // not decoded again.
                m_EndOfFile = true;
                break;
            }
            const size_t take = std::min(wanted - out.size(), m_Pending.size() - m_PendingAt);
            out.insert(out.end(), m_Pending.begin() + static_cast<std::ptrdiff_t>(m_PendingAt),
                       m_Pending.begin() + static_cast<std::ptrdiff_t>(m_PendingAt + take));
            m_PendingAt += take;
        }
        return out.size() / m_Channels;
    }

    void StartWorker() {
        // Needs no lock because no worker exists yet. The callers join the old one first:
        // assigning to a std::thread that is still joinable terminates the process.
        m_Stop = false;
        m_Worker = win32::StartThread([this] { Play(); });
    }

    void StopWorker() {
        if (!m_Worker.joinable()) return;
        {
            // Setting the flag under the lock keeps it from slipping in between the worker's test
            // of m_Stop and its going to sleep, where the notification would be lost.
            std::lock_guard lock(m_WakeLock);
            m_Stop = true;
        }
        m_Wake.notify_all();
        m_Worker.join();
    }

    // Waits a moment; false when asked to stop.
    bool Pause(std::chrono::steady_clock::time_point until) {
        std::unique_lock lock(m_WakeLock);
        return !m_Wake.wait_until(lock, until, [this] { return m_Stop; });
    }

    // The worker's loop: take back played buffers, refill and queue them, publish the position,
    // then wait. It ends when asked to stop or when the track has run out and the queue is empty.
    void Play() {
        ContextScope scope(m_Context);
        const ALenum format = m_Channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        // At 44100 Hz this is 4410 frames; the lower bound covers rates below 10, where the
        // division gives 0.
        const size_t framesPerBuffer = static_cast<size_t>(std::max(m_Rate / kBufferDivisor, 1));
        std::array<size_t, kBufferCount> queuedFrames{};
        std::vector<ALuint> idle(m_Buffers.begin(), m_Buffers.end());
        std::vector<int16_t> pcm;
        std::vector<int16_t> scratch(static_cast<size_t>(kLoopbackFrames) * 2);
        const int64_t start = m_Position;
        int64_t heard = 0;  // frames of buffers played through
        int queued = 0;
        auto next = std::chrono::steady_clock::now();
        alGetError();
        for (;;) {
            ALint processed = 0;
            alGetSourcei(m_Source, AL_BUFFERS_PROCESSED, &processed);
            for (; processed > 0; --processed) {
                ALuint buffer = 0;
                alSourceUnqueueBuffers(m_Source, 1, &buffer);
                const auto at = std::find(m_Buffers.begin(), m_Buffers.end(), buffer);
                if (at == m_Buffers.end()) break;
                // Buffers can differ in length, the last one above all, so the frames stored for
                // each are added rather than a fixed size.
                heard += static_cast<int64_t>(queuedFrames[static_cast<size_t>(at - m_Buffers.begin())]);
                idle.push_back(buffer);
                --queued;
            }
            while (!idle.empty() && !m_EndOfFile) {
                const size_t frames = Fill(pcm, framesPerBuffer);
                if (frames == 0) break;
                const ALuint buffer = idle.back();
                // alBufferData copies the samples, so pcm can be reused for the next buffer.
                alBufferData(buffer, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(int16_t)),
                             m_Rate);
                alSourceQueueBuffers(m_Source, 1, &buffer);
                // An OpenAL error is treated as the end of the track: nothing more is queued, and
                // what is already queued plays out.
                if (alGetError() != AL_NO_ERROR) {
                    m_EndOfFile = true;
                    break;
                }
                queuedFrames[static_cast<size_t>(std::find(m_Buffers.begin(), m_Buffers.end(), buffer) -
                                                 m_Buffers.begin())] = frames;
                idle.pop_back();
                ++queued;
            }
            ALint offset = 0;
            ALint state = AL_STOPPED;
            alGetSourcei(m_Source, AL_SAMPLE_OFFSET, &offset);
            alGetSourcei(m_Source, AL_SOURCE_STATE, &state);
            // The offset counts from the head of the queue, and heard covers the buffers taken off
            // it. Starting at 0, with 8820 frames heard and an offset of 1000, the position is
            // 9820.
            m_Position = start + heard + (queued > 0 ? std::max(offset, 0) : 0);
            if (queued == 0 && m_EndOfFile) break;
            // Started, or caught up again after running dry.
            if (queued > 0 && state != AL_PLAYING) alSourcePlay(m_Source);
            if (m_Loopback) {
                // A loopback device advances only when rendered, so each pass renders one block
                // and waits as long as it lasts: 1024 frames at 44100 Hz, 23219 microseconds.
                alcRenderSamplesSOFT(m_Device, scratch.data(), kLoopbackFrames);
                next += std::chrono::microseconds(1000000LL * kLoopbackFrames / kLoopbackRate);
            } else {
                // Adding to the previous deadline instead of to the current time keeps the work
                // done in a pass from stretching the period.
                next += std::chrono::milliseconds(10);
            }
            if (!Pause(next)) break;
        }
        alSourceStop(m_Source);
        // Detaching empties the queue, so the next Play can begin with the full set of buffers
        // idle. m_Position keeps its last value, from which SetState seeks on a stop.
        alSourcei(m_Source, AL_BUFFER, 0);
        alGetError();
    }

    bool m_Initialized = false;
    bool m_Run = false;
    ALCdevice* m_Device = nullptr;
    ALCcontext* m_Context = nullptr;
    bool m_Loopback = false;
    ALuint m_Source = 0;
    std::array<ALuint, kBufferCount> m_Buffers{};

    AVFormatContext* m_Format = nullptr;
    AVCodecContext* m_Codec = nullptr;
    SwrContext* m_Resampler = nullptr;
    AVPacket* m_Packet = nullptr;
    AVFrame* m_Frame = nullptr;
    std::string m_HostPath;
    int m_StreamIndex = -1;
    int m_Rate = 0;
    int m_Channels = 2;
    // Format, rate and layout of the input the resampler was built for, compared with each decoded
    // frame; -1 matches no format.
    int m_InFormat = -1;
    int m_InRate = 0;
    AVChannelLayout m_InLayout{};
    std::vector<int16_t> m_Pending;
    // Index in m_Pending of the first value not yet handed out. It counts values, not frames.
    size_t m_PendingAt = 0;
    bool m_Drained = false;
    bool m_EndOfFile = false;
    // Frame a seek is aiming for until the first decoded frame settles m_SkipFrames; -1 when none
    // is awaited.
    int64_t m_SeekTarget = -1;
    int64_t m_SkipFrames = 0;

    std::atomic<int64_t> m_Position{0};  // frames heard, from the file's start
    std::thread m_Worker;
    std::mutex m_WakeLock;
    std::condition_variable m_Wake;
    // Guarded by m_WakeLock while a worker runs.
    bool m_Stop = false;
};

}  // namespace

HRESULT CoInitialize(void*) {
    // There is nothing to set up here; success lets callers carry on.
    return S_OK;
}
void CoUninitialize() {}

HRESULT CreateMultiMediaStream(IAMMultiMediaStream** stream) {
    if (!stream) return E_INVALIDARG;
    *stream = nullptr;
    // The lock is held while the factory runs, so a factory must not call this function or
    // SetMultiMediaStreamFactory: std::mutex cannot be locked twice by one thread.
    std::lock_guard<std::mutex> lock(g_StreamFactoryLock);
    *stream = g_StreamFactory ? g_StreamFactory() : new CMultiMediaStream;
    // Reached with null when an installed factory declines to make a stream.
    return *stream ? S_OK : REGDB_E_CLASSNOTREG;
}

// Affects streams created from now on. An empty function brings back the built-in class.
void SetMultiMediaStreamFactory(std::function<IAMMultiMediaStream*()> factory) {
    std::lock_guard<std::mutex> lock(g_StreamFactoryLock);
    g_StreamFactory = std::move(factory);
}
