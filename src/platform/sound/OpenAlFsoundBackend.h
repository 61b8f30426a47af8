/*
 * Holds the state that ties integer channels and opaque sample and stream pointers to OpenAL
 * objects. Channels sit in a fixed array, while samples and streams sit in maps keyed by an
 * integer id, and private lookups turn a caller's handle into the matching record. A channel
 * refers to its sample or stream by integer, and a stream refers back to its channel by pool
 * index, so both sides have to change together. One mutex member sits beside all of this, and a
 * separate thread with its own atomic flag belongs to the loopback device.
 */
#pragma once
// The FSOUND-style calls on OpenAL Soft: a fixed pool of sources as channels, samples decoded whole into
// buffers, music streams fed through a queue of buffers from Update, reverb through one EFX slot.
#include <array>
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/sound/Fsound.h"
#include "platform/sound/SoundDecoder.h"

// Only pointers to these are stored, so forward declarations are enough and includers do not need
// the OpenAL headers.
struct ALCdevice_struct;
struct ALCcontext_struct;

// Chooses OpenAL Soft's driver (wave file, null output when none is likely, else its default) once per
// process; every opener of an OpenAL device calls it first, since OpenAL Soft reads it only once.
void PrepareOpenAlDrivers();

class OpenAlFsoundBackend final : public FsoundBackend {
public:
    static constexpr int kChannelCount = 96;
    static constexpr int kListenerCount = 4;

    OpenAlFsoundBackend();
    ~OpenAlFsoundBackend() override;

    float GetVersion() override;
    bool SetOutput(int output) override;
    int GetOutput() override;
    bool Init(int mixRate, int maxSoftwareChannels, unsigned flags) override;
    void Close() override;
    int GetNumDrivers() override;
    bool GetDriverCaps(int driver, unsigned* caps) override;
    bool SetDriver(int driver) override;
    bool SetMixer(int mixer) override;
    int GetMixer() override;
    bool SetHWND(HWND window) override;
    bool GetNumHWChannels(int* num2D, int* num3D, int* total) override;
    bool StreamSetBufferSize(int milliseconds) override;
    int GetError() override;

    void ListenerSetCurrent(int current, int count) override;
    void ListenerSetAttributes(const float* position, const float* velocity, float fx, float fy, float fz,
                               float tx, float ty, float tz) override;
    void ListenerGetAttributes(float* position, float* velocity, float* fx, float* fy, float* fz, float* tx,
                               float* ty, float* tz) override;
    void Update() override;
    bool ReverbSetProperties(const FSOUND_REVERB_PROPERTIES& properties) override;

    FSOUND_SAMPLE* SampleLoad(int index, const char* nameOrData, unsigned mode, int offset,
                              int length) override;
    void SampleFree(FSOUND_SAMPLE* sample) override;

    int PlaySoundEx(int channel, FSOUND_SAMPLE* sample, void* dsp, bool paused) override;
    bool StopSound(int channel) override;
    bool IsPlaying(int channel) override;
    bool SetPaused(int channel, bool paused) override;
    bool SetLoopMode(int channel, unsigned loopMode) override;
    bool SetVolume(int channel, int volume) override;
    bool SetMute(int channel, bool mute) override;
    bool SetPriority(int channel, int priority) override;
    bool Set3DAttributes(int channel, const float* position, const float* velocity) override;
    bool Set3DMinMaxDistance(int channel, float minDistance, float maxDistance) override;

    FSOUND_STREAM* StreamOpen(const char* name, unsigned mode, int offset, int length) override;
    bool StreamSetMode(FSOUND_STREAM* stream, unsigned mode) override;
    int StreamPlayEx(int channel, FSOUND_STREAM* stream, void* dsp, bool paused) override;
    bool StreamClose(FSOUND_STREAM* stream) override;

    // Whether Init fell back to a device of our own that renders into nothing (no usable output).
    bool IsSilentFallback() const { return m_Loopback; }

private:
    struct Sample {
        // Name 0 is OpenAL's null buffer, so a default record refers to no audio.
        unsigned buffer = 0;
        unsigned mode = 0;
        bool is2D = false;
    };
    // Destroying a Stream closes its file through the decoder's destructor, but the buffer names
    // are plain integers and stay allocated in OpenAL until they are deleted explicitly.
    struct Stream {
        SoundStreamDecoder decoder;
        bool loop = false;
        int channel = -1;  // pool index while attached to a source
        std::vector<unsigned> buffers;
        std::vector<unsigned> idle;  // buffers not queued on the source
        // Counted in frames, not values: 1000 stereo frames are 2000 int16 values in pcm. It has
        // to be above 0 before decoding, because the decoder's Read returns 0 for a request of 0
        // frames, just as it does at the end of the file.
        size_t framesPerBuffer = 0;
        bool ended = false;  // nothing more to decode
        std::vector<int16_t> pcm;
    };
    struct Channel {
        unsigned source = 0;
        uint32_t generation = 0;
        bool inUse = false;
        bool paused = false;
        bool started = false;
        // Starts true, whereas the flag of the same name in Sample starts false.
        bool is2D = true;
        // Ids start at 1, which leaves 0 free to mean that nothing is attached; the same holds for
        // stream.
        uintptr_t sample = 0;
        uintptr_t stream = 0;
        // FSOUND volumes run from 0 to 255, so a fresh channel is at full volume. Mute is a
        // separate flag, so the volume survives while a channel is muted.
        int volume = 255;
        bool mute = false;
        int priority = 128;
        uint64_t order = 0;
    };
    struct Listener {
        float position[3] = {0, 0, 0};
        float velocity[3] = {0, 0, 0};
        // The default view is along +Z with +Y up. OpenAL's own default listener looks along -Z,
        // so the two conventions differ in handedness.
        float forward[3] = {0, 0, 1};
        float top[3] = {0, 1, 0};
    };

    bool OpenDevice(int mixRate);
    void CloseDevice();
    void Fail(int error);
    void MakeCurrent();
    Channel* Resolve(int handle);
    int HandleOf(int index) const;
    bool Busy(Channel& channel);
    int TakeChannel(int requested);
    void ResetChannel(int index);
    void ApplyGain(Channel& channel);
    void ApplySpatial(Channel& channel);
    void ApplyListener();
    void FeedStream(Stream& stream);
    void DetachStream(Stream& stream);
    Sample* FindSample(FSOUND_SAMPLE* handle);
    Stream* FindStream(FSOUND_STREAM* handle);
    void RenderSilently();

    // This mutex is not recursive: a method that already holds it would deadlock by calling
    // another that locks it.
    std::mutex m_Lock;
    int m_Output = FSOUND_OUTPUT_DSOUND;
    int m_Mixer = 0;
    int m_Error = FMOD_ERR_NONE;
    // A duration, so the matching frame count depends on the stream's rate: 1000 ms is 44100
    // frames at 44100 Hz but 22050 at 22050 Hz.
    int m_StreamBufferMs = 1000;
    bool m_EfxSeen = false;

    ALCdevice_struct* m_Device = nullptr;
    // The context belongs to m_Device and must be destroyed first, since OpenAL will not close a
    // device that still has contexts.
    ALCcontext_struct* m_Context = nullptr;
    bool m_Efx = false;
    bool m_EaxReverb = false;
    bool m_Spatialize = false;
    unsigned m_Effect = 0;
    // An EFX slot copies the effect's parameters when the effect is attached, so later changes to
    // m_Effect are heard only after it is attached again.
    unsigned m_Slot = 0;
    int m_Channels = 0;
    std::array<Channel, kChannelCount> m_Pool{};
    uint64_t m_PlayOrder = 0;

    std::array<Listener, kListenerCount> m_Listeners{};
    int m_CurrentListener = 0;
    int m_ListenerCount = 1;

    uintptr_t m_NextId = 1;
    std::map<uintptr_t, Sample> m_Samples;
    std::map<uintptr_t, std::unique_ptr<Stream>> m_Streams;

    bool m_Loopback = false;
    int m_LoopbackRate = 0;
    std::atomic<bool> m_Rendering{false};
    // Destroying a std::thread that is still joinable ends the process, so it must be joined
    // before this object goes away.
    std::thread m_Renderer;
};
