/*
 * Plays samples and streams through OpenAL Soft on a fixed pool of sources. Init opens the device
 * and creates the sources; a play call takes one through TakeChannel and returns a handle that
 * Resolve checks on later calls. Samples are decoded whole into one buffer, while streams are
 * decoded piece by piece in FeedStream, so they run dry unless Update is called regularly. m_Lock
 * guards the shared state: public calls take it, and the private helpers expect it to be held.
 * Failures leave a code in m_Error for GetError.
 */
#include "platform/sound/OpenAlFsoundBackend.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "platform/win32/Paths.h"
#include "platform/win32/Thread.h"

static_assert(sizeof(ALuint) == sizeof(unsigned));

namespace {

// A channel handle keeps the pool index in its low 7 bits, which is room for 128 channels, and the
// channel's generation above them.
constexpr int kHandleShift = 7;
static_assert(OpenAlFsoundBackend::kChannelCount <= (1 << kHandleShift));
// 23 generation bits and 7 index bits make 30, so the largest handle is 1073741823. It fits a
// positive int and cannot be mistaken for -1 or FSOUND_ALL.
constexpr uint32_t kGenerationMask = (1u << 23) - 1;
// The time set by StreamSetBufferSize is split over this many buffers, so one can be refilled
// while the others play.
constexpr int kStreamBufferCount = 4;
constexpr int kLoopbackFrames = 1024;

void Log(const char* text, const std::string& detail = {}) {
    std::fprintf(stderr, "[zerav] sound: %s%s%s\n", text, detail.empty() ? "" : " ", detail.c_str());
}

bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

// OpenAL Soft picks its backend once per process, at its first call, and does not move on to the next
// backend when opening the device fails; so without any sign of an output the null backend is chosen here.
bool OutputLikely() {
    if (const char* server = std::getenv("PULSE_SERVER"); server && *server) return true;
    if (const char* run = std::getenv("XDG_RUNTIME_DIR"); run && *run) {
        std::string dir = run;
        if (Exists(dir + "/pulse/native") || Exists(dir + "/pipewire-0")) return true;
    }
    std::ifstream cards("/proc/asound/cards");
    std::string line;
    // A card's line begins with its number after some blanks, as in " 0 [PCH", while the text
    // shown for no cards begins with dashes. A missing file ends the loop at once and counts as no
    // card.
    while (std::getline(cards, line)) {
        size_t at = line.find_first_not_of(' ');
        if (at != std::string::npos && line[at] >= '0' && line[at] <= '9') return true;
    }
    return false;
}

std::once_flag g_DriverSetup;
std::string g_ConfigDir;

// Decides the output through environment variables, so it must run before the first OpenAL call. A
// requested wave file comes first, then an ALSOFT_DRIVERS value the user has set, then the null
// driver if no output is in sight. When the wave setup fails, the later choices still apply.
void PrepareDrivers() {
    const char* wave = std::getenv("ZERAV_SOUND_WAVE_FILE");
    if (wave && *wave) {
        std::string target = wave;
        // The path is written into a line-based configuration file, where a line break would end
        // the file entry and turn the rest into further settings.
        if (target.find_first_of("\r\n") != std::string::npos) {
            Log("ZERAV_SOUND_WAVE_FILE holds a line break; ignored");
        } else {
            // A writable array, because mkdtemp puts the chosen name in place of the X characters.
            char dir[] = "/tmp/zerav-alsoft-XXXXXX";
            if (mkdtemp(dir)) {
                std::string conf = std::string(dir) + "/alsoft.conf";
                std::ofstream out(conf);
                out << "[general]\ndrivers=wave\n[wave]\nfile=" << target << "\n";
                // Closed before the test, so that a write error which only shows when the buffer
                // is flushed is noticed too.
                out.close();
                if (out) {
                    setenv("ALSOFT_CONF", conf.c_str(), 1);
                    setenv("ALSOFT_DRIVERS", "wave", 1);
                    // Remembered for DropDriverConfig, which removes the directory once a device
                    // has opened.
                    g_ConfigDir = dir;
                    return;
                }
                std::remove(conf.c_str());
                rmdir(dir);
            }
            Log("cannot write the wave output configuration");
        }
    }
    if (const char* drivers = std::getenv("ALSOFT_DRIVERS"); drivers && *drivers) return;
    if (!OutputLikely()) setenv("ALSOFT_DRIVERS", "null", 1);
}

// OpenAL Soft has read the configuration by the time a device opened; the file is not needed any more.
void DropDriverConfig() {
    if (g_ConfigDir.empty()) return;
    std::remove((g_ConfigDir + "/alsoft.conf").c_str());
    rmdir(g_ConfigDir.c_str());
    g_ConfigDir.clear();
}

bool Finite3(const float* v) {
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

// NaN and both infinities give the lower bound, so positive infinity ends at lo and not at hi.
// Finite values are limited as usual: 1.5 in the range 0 to 1 becomes 1.
float Clamp(float v, float lo, float hi) {
    return std::isfinite(v) ? std::clamp(v, lo, hi) : lo;
}

ALenum FormatOf(int channels) {
    return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

constexpr size_t kMaxSoundFileBytes = 128u * 1024u * 1024u;

// The whole file through the platform layer, which refuses pipes and devices; FMOD_ERR_NONE on success.
int ReadFileImage(const char* windowsPath, std::vector<unsigned char>& out) {
    FILE* file = win32::OpenRegularFile(windowsPath);
    // Tells a file that is there but cannot be opened as a regular file from one that does not
    // exist.
    if (!file) return win32::FileExists(windowsPath) ? FMOD_ERR_FILE_BAD : FMOD_ERR_FILE_NOTFOUND;
    int error = FMOD_ERR_NONE;
    unsigned char block[65536];
    for (;;) {
        const size_t n = std::fread(block, 1, sizeof(block), file);
        if (n == 0) break;
        // Checked before the block is added, so the image never grows past 128 MiB. On an error,
        // out may still hold the part read so far.
        if (out.size() + n > kMaxSoundFileBytes) {
            error = FMOD_ERR_FILE_BAD;
            break;
        }
        out.insert(out.end(), block, block + n);
    }
    // fread returns 0 at the end of the file and on a read error alike; only ferror tells them
    // apart.
    if (std::ferror(file)) error = FMOD_ERR_FILE_BAD;
    std::fclose(file);
    return error;
}

}  // namespace

void PrepareOpenAlDrivers() {
    // Runs the setup once per process, however many backends are created, since OpenAL Soft does
    // not look at the variables again.
    std::call_once(g_DriverSetup, PrepareDrivers);
}

std::unique_ptr<FsoundBackend> CreateOpenAlFsoundBackend() {
    return std::make_unique<OpenAlFsoundBackend>();
}

OpenAlFsoundBackend::OpenAlFsoundBackend() = default;

OpenAlFsoundBackend::~OpenAlFsoundBackend() {
    // Also ends the render thread, which works on this object's members.
    Close();
}

float OpenAlFsoundBackend::GetVersion() {
    return 3.75f;
}

bool OpenAlFsoundBackend::SetOutput(int output) {
    std::lock_guard lock(m_Lock);
    if (output != FSOUND_OUTPUT_WINMM && output != FSOUND_OUTPUT_DSOUND) {
        Fail(FMOD_ERR_INVALID_PARAM);
        return false;
    }
    m_Output = output;
    return true;
}

int OpenAlFsoundBackend::GetOutput() {
    std::lock_guard lock(m_Lock);
    return m_Output;
}

// Keeps the latest failure. Successful calls do not clear it, except Init, so GetError can report
// something that happened several calls ago.
void OpenAlFsoundBackend::Fail(int error) {
    m_Error = error;
}

// Opens the device and makes its context current. The members are set only at the very end, so a
// failure leaves the backend closed with nothing to undo.
bool OpenAlFsoundBackend::OpenDevice(int mixRate) {
    PrepareOpenAlDrivers();
    // A rate outside 8000 to 192000 is replaced, not refused: 0 gives 44100.
    const int rate = mixRate >= 8000 && mixRate <= 192000 ? mixRate : 44100;
    ALCdevice* device = alcOpenDevice(nullptr);
    bool loopback = false;
    // With no output available, a loopback device keeps the sound logic running: sources still
    // advance and end, as long as RenderSilently pulls the mix.
    if (!device && alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        static std::once_flag logged;
        std::call_once(logged, [] { Log("no output device opens; mixing into nothing"); });
        device = alcLoopbackOpenDeviceSOFT(nullptr);
        loopback = device != nullptr;
    }
    if (!device) return false;
    DropDriverConfig();
    const bool efx = alcIsExtensionPresent(device, "ALC_EXT_EFX") == ALC_TRUE;
    // Pairs of name and value, ended by the single 0 pushed below.
    std::vector<ALCint> attributes = {ALC_FREQUENCY, rate};
    if (efx) attributes.insert(attributes.end(), {ALC_MAX_AUXILIARY_SENDS, 1});
    // A loopback device has no hardware to take a format from, so it is named here. It must match
    // the scratch buffer of RenderSilently: stereo, 16 bits.
    if (loopback)
        attributes.insert(attributes.end(),
                          {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_SHORT_SOFT});
    attributes.push_back(0);
    ALCcontext* context = alcCreateContext(device, attributes.data());
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return false;
    }
    m_Device = device;
    m_Context = context;
    m_Efx = efx;
    m_EfxSeen = efx;
    m_Loopback = loopback;
    m_LoopbackRate = rate;
    return true;
}

// Starts afresh each time: an open device is closed first, which makes earlier samples, streams
// and channel handles invalid. The channel count and flags are ignored; the pool size decides.
bool OpenAlFsoundBackend::Init(int mixRate, int, unsigned) {
    // Before the guard, because Close takes m_Lock itself and joins the render thread.
    Close();
    std::lock_guard lock(m_Lock);
    if (!OpenDevice(mixRate)) {
        Fail(FMOD_ERR_INIT);
        return false;
    }
    // Clears an older error. alGetError keeps the first error until it is read, so a stale one
    // would be blamed on the calls that follow.
    alGetError();
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    m_Spatialize = alIsExtensionPresent("AL_SOFT_source_spatialize") == AL_TRUE;
    m_Channels = 0;
    for (auto& channel : m_Pool) {
        // Back to defaults except for the generation, so handles from an earlier device do not
        // match new sounds.
        channel = Channel{.generation = channel.generation};
        ALuint source = 0;
        alGenSources(1, &source);
        // A device may offer fewer sources than the pool has places. The ones obtained fill the
        // indices from 0 to m_Channels - 1, and loops elsewhere stop there.
        if (alGetError() != AL_NO_ERROR) break;
        channel.source = source;
        ++m_Channels;
    }
    if (m_Efx) {
        alGenAuxiliaryEffectSlots(1, &m_Slot);
        alGenEffects(1, &m_Effect);
        if (alGetError() != AL_NO_ERROR) {
            Log("reverb is not available on this device");
            if (alIsAuxiliaryEffectSlot(m_Slot)) alDeleteAuxiliaryEffectSlots(1, &m_Slot);
            if (alIsEffect(m_Effect)) alDeleteEffects(1, &m_Effect);
            // Without reverb, sound goes on; ReverbSetProperties then fails with FMOD_ERR_NO_EAX
            // and GetDriverCaps no longer reports EAX2.
            m_Slot = m_Effect = 0;
            m_Efx = m_EfxSeen = false;
        } else {
            alEffecti(m_Effect, AL_EFFECT_TYPE, AL_EFFECT_EAXREVERB);
            // Not every device accepts the EAX form of the effect. The flag also chooses the
            // parameter names and ranges in ReverbSetProperties, so it has to agree with the type
            // set here.
            m_EaxReverb = alGetError() == AL_NO_ERROR;
            if (!m_EaxReverb) alEffecti(m_Effect, AL_EFFECT_TYPE, AL_EFFECT_REVERB);
            // Each source feeds the slot from the start. Nothing is heard of it until
            // ReverbSetProperties loads an effect into the slot.
            for (int i = 0; i < m_Channels; ++i)
                alSource3i(m_Pool[i].source, AL_AUXILIARY_SEND_FILTER, static_cast<ALint>(m_Slot), 0,
                           AL_FILTER_NULL);
            alGetError();
        }
    }
    // Listener values set before Init are dropped here and have to be set again.
    m_Listeners = {};
    m_CurrentListener = 0;
    m_ListenerCount = 1;
    ApplyListener();
    if (m_Channels == 0) {
        // CloseDevice and not Close, as the lock is already held.
        CloseDevice();
        Fail(FMOD_ERR_INIT);
        return false;
    }
    if (m_Loopback) {
        // Set before the thread starts, since its loop ends as soon as the flag is false. This is
        // the last step, so no failure path above has a thread to stop.
        m_Rendering = true;
        m_Renderer = win32::StartThread([this] { RenderSilently(); });
    }
    m_Error = FMOD_ERR_NONE;
    return true;
}

// Stands in for the sound card's clock by mixing blocks at real-time pace and throwing them away.
// It runs without m_Lock, so m_Device has to stay open until Close has joined the thread.
void OpenAlFsoundBackend::RenderSilently() {
    std::vector<int16_t> scratch(static_cast<size_t>(kLoopbackFrames) * 2);
    // The playing time of one block: 1024 frames at 44100 Hz give 23219 microseconds.
    const auto step = std::chrono::microseconds(1000000LL * kLoopbackFrames / m_LoopbackRate);
    auto next = std::chrono::steady_clock::now();
    while (m_Rendering) {
        alcRenderSamplesSOFT(m_Device, scratch.data(), kLoopbackFrames);
        // Counted from the previous target and not from now, so a late wake-up is made good in the
        // next rounds.
        next += step;
        std::this_thread::sleep_until(next);
    }
}

void OpenAlFsoundBackend::Close() {
    if (m_Renderer.joinable()) {
        // The flag goes first, or the join would wait for ever. Both come before CloseDevice,
        // which destroys the device the thread mixes from.
        m_Rendering = false;
        m_Renderer.join();
    }
    std::lock_guard lock(m_Lock);
    CloseDevice();
}

// Frees everything in order of use: sources first, as OpenAL refuses to delete a buffer or an
// effect slot that a source still holds, then buffers, slot and effect, and last context and
// device. Does nothing when no device is open, so Close may be repeated.
void OpenAlFsoundBackend::CloseDevice() {
    if (!m_Device) return;
    MakeCurrent();
    for (int i = 0; i < m_Channels; ++i) {
        ResetChannel(i);
        alDeleteSources(1, &m_Pool[i].source);
        // The generation outlives the device: a handle from before never reaches a sound after.
        m_Pool[i] = Channel{.generation = m_Pool[i].generation};
    }
    m_Channels = 0;
    for (auto& [id, stream] : m_Streams)
        if (!stream->buffers.empty())
            alDeleteBuffers(static_cast<ALsizei>(stream->buffers.size()), stream->buffers.data());
    m_Streams.clear();
    for (auto& [id, sample] : m_Samples) alDeleteBuffers(1, &sample.buffer);
    m_Samples.clear();
    if (m_Efx) {
        alAuxiliaryEffectSloti(m_Slot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
        alDeleteAuxiliaryEffectSlots(1, &m_Slot);
        alDeleteEffects(1, &m_Effect);
    }
    m_Slot = m_Effect = 0;
    // m_EfxSeen is left as it is, so after Close GetDriverCaps still reports what the last device
    // offered.
    m_Efx = m_EaxReverb = false;
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(m_Context);
    alcCloseDevice(m_Device);
    m_Context = nullptr;
    m_Device = nullptr;
    m_Loopback = false;
}

// OpenAL calls act on the process's current context, which other code may have changed. Each
// public path calls this before it touches a source or buffer.
void OpenAlFsoundBackend::MakeCurrent() {
    if (m_Context && alcGetCurrentContext() != m_Context) alcMakeContextCurrent(m_Context);
}

int OpenAlFsoundBackend::GetNumDrivers() {
    return 1;
}

bool OpenAlFsoundBackend::GetDriverCaps(int driver, unsigned* caps) {
    std::lock_guard lock(m_Lock);
    if (driver != 0 || !caps) {
        // Set to 0 even on failure, so a caller that ignores the result reads no capabilities.
        if (caps) *caps = 0;
        Fail(FMOD_ERR_INVALID_PARAM);
        return false;
    }
    *caps = FSOUND_CAPS_HARDWARE | (m_EfxSeen ? FSOUND_CAPS_EAX2 : 0u);
    return true;
}

bool OpenAlFsoundBackend::SetDriver(int driver) {
    std::lock_guard lock(m_Lock);
    if (driver != 0) Fail(FMOD_ERR_INVALID_PARAM);
    return driver == 0;
}

bool OpenAlFsoundBackend::SetMixer(int mixer) {
    std::lock_guard lock(m_Lock);
    m_Mixer = mixer;
    return true;
}

int OpenAlFsoundBackend::GetMixer() {
    std::lock_guard lock(m_Lock);
    return m_Mixer;
}

bool OpenAlFsoundBackend::SetHWND(HWND) {
    return true;
}

bool OpenAlFsoundBackend::GetNumHWChannels(int* num2D, int* num3D, int* total) {
    // Fixed figures, not the number of sources the device gave. Null pointers are skipped.
    if (num2D) *num2D = 32;
    if (num3D) *num3D = 32;
    if (total) *total = 64;
    return true;
}

bool OpenAlFsoundBackend::StreamSetBufferSize(int milliseconds) {
    std::lock_guard lock(m_Lock);
    // Half a second is passed as 500. The new value applies to streams opened afterwards, because
    // StreamOpen works out the buffer size once.
    if (milliseconds < 50 || milliseconds > 10000) {
        Fail(FMOD_ERR_INVALID_PARAM);
        return false;
    }
    m_StreamBufferMs = milliseconds;
    return true;
}

int OpenAlFsoundBackend::GetError() {
    std::lock_guard lock(m_Lock);
    return m_Error;
}

// Listeners. OpenAL has one: with several, listener 0 places it and panning stays neutral, as the
// listeners of a split pair face opposite ways and cancel out.
void OpenAlFsoundBackend::ListenerSetCurrent(int current, int count) {
    std::lock_guard lock(m_Lock);
    // Out-of-range values are pulled in, count first because it bounds current: count 1 with
    // current 3 gives listener 0.
    count = std::clamp(count, 1, kListenerCount);
    current = std::clamp(current, 0, count - 1);
    const bool changed = count != m_ListenerCount;
    m_ListenerCount = count;
    m_CurrentListener = current;
    // A change of current alone alters nothing audible: with one listener it can only be 0, and
    // with several the output follows listener 0.
    if (!m_Device || !changed) return;
    MakeCurrent();
    for (int i = 0; i < m_Channels; ++i)
        if (m_Pool[i].inUse) ApplySpatial(m_Pool[i]);
    ApplyListener();
}

void OpenAlFsoundBackend::ListenerSetAttributes(const float* position, const float* velocity, float fx,
                                                float fy, float fz, float tx, float ty, float tz) {
    std::lock_guard lock(m_Lock);
    Listener& l = m_Listeners[static_cast<size_t>(m_CurrentListener)];
    // Position and velocity are each optional, and one holding NaN or infinity is skipped, so the
    // earlier value stays.
    if (position && Finite3(position)) std::copy(position, position + 3, l.position);
    if (velocity && Finite3(velocity)) std::copy(velocity, velocity + 3, l.velocity);
    const float forward[3] = {fx, fy, fz}, top[3] = {tx, ty, tz};
    // Forward and top are taken together or not at all, since half of a new orientation would not
    // fit the other half of the old one.
    if (Finite3(forward) && Finite3(top)) {
        std::copy(forward, forward + 3, l.forward);
        std::copy(top, top + 3, l.top);
    }
    // Without a device the values are still stored, though Init resets them.
    if (!m_Device) return;
    MakeCurrent();
    ApplyListener();
}

void OpenAlFsoundBackend::ListenerGetAttributes(float* position, float* velocity, float* fx, float* fy,
                                                float* fz, float* tx, float* ty, float* tz) {
    std::lock_guard lock(m_Lock);
    const Listener& l = m_Listeners[static_cast<size_t>(m_CurrentListener)];
    if (position) std::copy(l.position, l.position + 3, position);
    if (velocity) std::copy(l.velocity, l.velocity + 3, velocity);
    float* out[6] = {fx, fy, fz, tx, ty, tz};
    const float values[6] = {l.forward[0], l.forward[1], l.forward[2], l.top[0], l.top[1], l.top[2]};
    for (int i = 0; i < 6; ++i)
        if (out[i]) *out[i] = values[i];
}

void OpenAlFsoundBackend::ApplyListener() {
    const Listener& l = m_Listeners[m_ListenerCount > 1 ? 0 : static_cast<size_t>(m_CurrentListener)];
    alListenerfv(AL_POSITION, l.position);
    alListenerfv(AL_VELOCITY, l.velocity);
    if (m_ListenerCount > 1) {
        const float neutral[6] = {0, 0, -1, 0, 1, 0};
        alListenerfv(AL_ORIENTATION, neutral);
    } else {
        const float orientation[6] = {l.forward[0], l.forward[1], l.forward[2], l.top[0], l.top[1], l.top[2]};
        alListenerfv(AL_ORIENTATION, orientation);
    }
}

// Turns positioning on for a 3D channel while there is a single listener. Without the extension
// the source keeps OpenAL's own rule, which positions mono buffers and not stereo ones.
void OpenAlFsoundBackend::ApplySpatial(Channel& channel) {
    if (!m_Spatialize) return;
    alSourcei(channel.source, AL_SOURCE_SPATIALIZE_SOFT,
              !channel.is2D && m_ListenerCount == 1 ? AL_TRUE : AL_FALSE);
}

void OpenAlFsoundBackend::ApplyGain(Channel& channel) {
    // Volume 255 is full gain and 128 about 0.5. Mute leaves the stored volume alone, so unmuting
    // brings the earlier loudness back.
    alSourcef(channel.source, AL_GAIN, channel.mute ? 0.0f : static_cast<float>(channel.volume) / 255.0f);
}

void OpenAlFsoundBackend::Update() {
    std::lock_guard lock(m_Lock);
    if (!m_Device) return;
    MakeCurrent();
    for (auto& [id, stream] : m_Streams)
        if (stream->channel >= 0) FeedStream(*stream);
}

namespace {

// The float parameters of the two reverb effects with their valid ranges, in the order of the record.
struct ReverbParameter {
    float FSOUND_REVERB_PROPERTIES::*field;
    ALenum eax;
    float eaxMin, eaxMax;
    ALenum standard;
    float standardMin, standardMax;
};
// Builds one table row from a field and the name shared by the constants: GainHF with GAINHF gives
// the EAX parameter and its limits, then the standard parameter and its limits.
#define ZERAV_REVERB_PARAMETER(field, name)                                                       \
    {                                                                                             \
        &FSOUND_REVERB_PROPERTIES::field, AL_EAXREVERB_##name, AL_EAXREVERB_MIN_##name,           \
            AL_EAXREVERB_MAX_##name, AL_REVERB_##name, AL_REVERB_MIN_##name, AL_REVERB_MAX_##name \
    }
constexpr ReverbParameter kReverbParameters[] = {
    ZERAV_REVERB_PARAMETER(Density, DENSITY),
    ZERAV_REVERB_PARAMETER(Diffusion, DIFFUSION),
    ZERAV_REVERB_PARAMETER(Gain, GAIN),
    ZERAV_REVERB_PARAMETER(GainHF, GAINHF),
    ZERAV_REVERB_PARAMETER(DecayTime, DECAY_TIME),
    ZERAV_REVERB_PARAMETER(DecayHFRatio, DECAY_HFRATIO),
    ZERAV_REVERB_PARAMETER(ReflectionsGain, REFLECTIONS_GAIN),
    ZERAV_REVERB_PARAMETER(ReflectionsDelay, REFLECTIONS_DELAY),
    ZERAV_REVERB_PARAMETER(LateReverbGain, LATE_REVERB_GAIN),
    ZERAV_REVERB_PARAMETER(LateReverbDelay, LATE_REVERB_DELAY),
    ZERAV_REVERB_PARAMETER(AirAbsorptionGainHF, AIR_ABSORPTION_GAINHF),
    ZERAV_REVERB_PARAMETER(RoomRolloffFactor, ROOM_ROLLOFF_FACTOR),
};
#undef ZERAV_REVERB_PARAMETER

}  // namespace

// Applies an environment to all channels through the shared slot. A negative environment unloads
// the effect; otherwise the values come from the record's fields, and the environment number
// itself is not looked up.
bool OpenAlFsoundBackend::ReverbSetProperties(const FSOUND_REVERB_PROPERTIES& p) {
    std::lock_guard lock(m_Lock);
    if (!m_Device || !m_Efx) {
        Fail(FMOD_ERR_NO_EAX);
        return false;
    }
    MakeCurrent();
    alGetError();
    if (p.Environment < 0) {
        alAuxiliaryEffectSloti(m_Slot, AL_EFFECTSLOT_EFFECT, AL_EFFECT_NULL);
        return alGetError() == AL_NO_ERROR;
    }
    const bool eax = m_EaxReverb;
    // OpenAL rejects values out of range, so each one is limited first. The two effect types are
    // allowed different ranges, hence the pair of limits.
    for (const ReverbParameter& r : kReverbParameters)
        alEffectf(m_Effect, eax ? r.eax : r.standard,
                  Clamp(p.*r.field, eax ? r.eaxMin : r.standardMin, eax ? r.eaxMax : r.standardMax));
    alEffecti(m_Effect, eax ? AL_EAXREVERB_DECAY_HFLIMIT : AL_REVERB_DECAY_HFLIMIT,
              p.DecayHFLimit ? AL_TRUE : AL_FALSE);
    // The slot takes a copy of the effect: it is loaded again after every change.
    alAuxiliaryEffectSloti(m_Slot, AL_EFFECTSLOT_EFFECT, static_cast<ALint>(m_Effect));
    if (alGetError() != AL_NO_ERROR) {
        Fail(FMOD_ERR_INVALID_PARAM);
        return false;
    }
    return true;
}

// Samples and streams are handed out as ids, never reused, so a handle freed twice or kept across
// Close never reaches another object.
OpenAlFsoundBackend::Sample* OpenAlFsoundBackend::FindSample(FSOUND_SAMPLE* handle) {
    auto it = m_Samples.find(reinterpret_cast<uintptr_t>(handle));
    return it == m_Samples.end() ? nullptr : &it->second;
}

OpenAlFsoundBackend::Stream* OpenAlFsoundBackend::FindStream(FSOUND_STREAM* handle) {
    auto it = m_Streams.find(reinterpret_cast<uintptr_t>(handle));
    return it == m_Streams.end() ? nullptr : it->second.get();
}

FSOUND_SAMPLE* OpenAlFsoundBackend::SampleLoad(int, const char* nameOrData, unsigned mode, int offset,
                                               int length) {
    std::lock_guard lock(m_Lock);
    if (!m_Device) {
        Fail(FMOD_ERR_UNINITIALIZED);
        return nullptr;
    }
    if (!nameOrData || offset < 0 || length < 0 || ((mode & FSOUND_LOADMEMORY) && length == 0)) {
        Fail(FMOD_ERR_INVALID_PARAM);
        return nullptr;
    }
    const unsigned char* data = nullptr;
    size_t size = 0;
    std::vector<unsigned char> image;
    if (mode & FSOUND_LOADMEMORY) {
        // For memory, the offset moves the start and length counts from there. Neither can be
        // checked against the real size of the caller's block.
        data = reinterpret_cast<const unsigned char*>(nameOrData) + offset;
        size = static_cast<size_t>(length);
    } else {
        if (int error = ReadFileImage(nameOrData, image); error != FMOD_ERR_NONE) {
            Fail(error);
            return nullptr;
        }
        // For files, an offset past the end gives an empty image, and length 0 means up to the
        // end. With 1000 bytes, offset 200 and length 900, 800 bytes are used.
        const size_t start = std::min(image.size(), static_cast<size_t>(offset));
        data = image.data() + start;
        size = image.size() - start;
        if (length > 0) size = std::min(size, static_cast<size_t>(length));
    }
    const bool is2D = (mode & (FSOUND_HW2D | FSOUND_2D)) != 0;
    PcmSound pcm;
    // 3D samples are mixed down to mono, because OpenAL does not place stereo buffers in space.
    switch (DecodeSoundImage(data, size, !is2D || (mode & FSOUND_FORCEMONO), pcm)) {
        case DecodeResult::Ok:
            break;
        case DecodeResult::Format:
            Fail(FMOD_ERR_FILE_FORMAT);
            return nullptr;
        case DecodeResult::Bad:
            Fail(FMOD_ERR_FILE_BAD);
            return nullptr;
    }
    MakeCurrent();
    alGetError();
    ALuint buffer = 0;
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) {
        Fail(FMOD_ERR_CREATEBUFFER);
        return nullptr;
    }
    alBufferData(buffer, FormatOf(pcm.channels), pcm.samples.data(),
                 static_cast<ALsizei>(pcm.samples.size() * sizeof(int16_t)), pcm.rate);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        Fail(FMOD_ERR_MEMORY);
        return nullptr;
    }
    // Registered only after the buffer is filled, so a failed load leaves no id behind.
    const uintptr_t id = m_NextId++;
    m_Samples[id] = Sample{buffer, mode, is2D};
    return reinterpret_cast<FSOUND_SAMPLE*>(id);
}

void OpenAlFsoundBackend::SampleFree(FSOUND_SAMPLE* handle) {
    std::lock_guard lock(m_Lock);
    Sample* sample = FindSample(handle);
    if (!sample) return;
    MakeCurrent();
    const uintptr_t id = reinterpret_cast<uintptr_t>(handle);
    // Channels playing the sample are stopped first, as OpenAL will not delete a buffer that is
    // attached to a source. Their handles become invalid.
    for (int i = 0; i < m_Channels; ++i) {
        if (m_Pool[i].inUse && m_Pool[i].sample == id) {
            ResetChannel(i);
            m_Pool[i].inUse = false;
        }
    }
    alDeleteBuffers(1, &sample->buffer);
    m_Samples.erase(id);
}

// Channels.
int OpenAlFsoundBackend::HandleOf(int index) const {
    // Generation 3 at index 5 gives 3 * 128 + 5 = 389.
    return static_cast<int>(m_Pool[static_cast<size_t>(index)].generation << kHandleShift) | index;
}

// Turns a handle back into its channel: 389 gives index 5 and generation 3. It fails once the
// channel was stopped or given to another sound. A sound that merely played out keeps its handle
// until the channel is reused. The context is current on success, so callers can use the source
// directly.
OpenAlFsoundBackend::Channel* OpenAlFsoundBackend::Resolve(int handle) {
    if (handle < 0 || !m_Device) {
        Fail(FMOD_ERR_INVALID_PARAM);
        return nullptr;
    }
    const int index = handle & ((1 << kHandleShift) - 1);
    const uint32_t generation = static_cast<uint32_t>(handle) >> kHandleShift;
    if (index >= m_Channels || m_Pool[static_cast<size_t>(index)].generation != generation ||
        !m_Pool[static_cast<size_t>(index)].inUse) {
        Fail(FMOD_ERR_INVALID_PARAM);
        return nullptr;
    }
    MakeCurrent();
    return &m_Pool[static_cast<size_t>(index)];
}

// A paused channel counts as busy, and so does a stream with data left to decode, even if its
// source ran dry for a moment. Otherwise the source's own state decides.
bool OpenAlFsoundBackend::Busy(Channel& channel) {
    if (!channel.inUse) return false;
    if (channel.paused) return true;
    if (channel.stream) {
        auto it = m_Streams.find(channel.stream);
        if (it != m_Streams.end() && !it->second->ended) return true;
    }
    ALint state = AL_STOPPED;
    alGetSourcei(channel.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

// Detaches whatever the channel plays. It leaves inUse as it is, so callers clear or set that
// themselves.
void OpenAlFsoundBackend::ResetChannel(int index) {
    Channel& channel = m_Pool[static_cast<size_t>(index)];
    // Rewound, not only stopped: a source left stopped would not start again from a paused start.
    alSourceRewind(channel.source);
    // Removing the buffer also empties a stream's queue and lets the source switch between one
    // fixed buffer and queued ones.
    alSourcei(channel.source, AL_BUFFER, 0);
    if (channel.stream) {
        auto it = m_Streams.find(channel.stream);
        if (it != m_Streams.end()) {
            Stream& stream = *it->second;
            // With the queue gone, all buffers are free again. Marking the stream as ended makes
            // StreamPlayEx rewind it.
            stream.idle = stream.buffers;
            stream.channel = -1;
            stream.ended = true;
        }
        channel.stream = 0;
    }
    channel.sample = 0;
    channel.paused = channel.started = false;
}

// Returns the pool index of a channel prepared with default settings, or -1. A requested number is
// a plain index, not a handle, and is taken even if a sound plays there.
int OpenAlFsoundBackend::TakeChannel(int requested) {
    int index = -1;
    if (requested >= 0) {
        if (requested >= m_Channels) return -1;
        index = requested;
    } else {
        for (int i = 0; i < m_Channels && index < 0; ++i)
            if (!Busy(m_Pool[static_cast<size_t>(i)])) index = i;
        if (index < 0) {
            // All busy: the lowest priority below 255 gives way, the oldest of equals first.
            for (int i = 0; i < m_Channels; ++i) {
                const Channel& c = m_Pool[static_cast<size_t>(i)];
                // Priority 255 protects a channel from being taken. With priorities 128, 100 and
                // 255, the one at 100 is chosen; if all are 255, the call fails.
                if (c.priority >= 255) continue;
                if (index < 0 || c.priority < m_Pool[static_cast<size_t>(index)].priority ||
                    (c.priority == m_Pool[static_cast<size_t>(index)].priority &&
                     c.order < m_Pool[static_cast<size_t>(index)].order))
                    index = i;
            }
        }
        if (index < 0) return -1;
    }
    ResetChannel(index);
    Channel& channel = m_Pool[static_cast<size_t>(index)];
    // The new generation makes the old handle of this channel fail in Resolve. After the largest
    // value it wraps to 1, as 0 is skipped.
    channel.generation = (channel.generation + 1) & kGenerationMask;
    if (channel.generation == 0) channel.generation = 1;
    channel.inUse = true;
    channel.volume = 255;
    channel.mute = false;
    channel.priority = 128;
    // Start order, used above to find the oldest among equal priorities.
    channel.order = ++m_PlayOrder;
    return index;
}

int OpenAlFsoundBackend::PlaySoundEx(int channelIndex, FSOUND_SAMPLE* handle, void*, bool paused) {
    std::lock_guard lock(m_Lock);
    if (!m_Device) {
        Fail(FMOD_ERR_UNINITIALIZED);
        return -1;
    }
    Sample* sample = FindSample(handle);
    // Of the negative numbers only FSOUND_FREE is accepted; FSOUND_ALL makes no sense for starting
    // a sound.
    if (!sample || (channelIndex < 0 && channelIndex != FSOUND_FREE)) {
        Fail(FMOD_ERR_INVALID_PARAM);
        return -1;
    }
    MakeCurrent();
    const int index = TakeChannel(channelIndex);
    if (index < 0) {
        Fail(FMOD_ERR_CHANNEL_ALLOC);
        return -1;
    }
    Channel& channel = m_Pool[static_cast<size_t>(index)];
    channel.sample = reinterpret_cast<uintptr_t>(handle);
    channel.is2D = sample->is2D;
    channel.paused = paused;
    const ALuint source = channel.source;
    alSourcei(source, AL_BUFFER, static_cast<ALint>(sample->buffer));
    alSourcei(source, AL_LOOPING, (sample->mode & FSOUND_LOOP_NORMAL) ? AL_TRUE : AL_FALSE);
    // A 2D sound sits at the listener's own position with no rolloff, so it stays equally loud
    // wherever the listener goes. All these values are set each time because the source may keep
    // those of the sound before.
    alSourcei(source, AL_SOURCE_RELATIVE, channel.is2D ? AL_TRUE : AL_FALSE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSource3f(source, AL_VELOCITY, 0, 0, 0);
    alSourcef(source, AL_REFERENCE_DISTANCE, 1.0f);
    // So far away that distance keeps lowering the gain until Set3DMinMaxDistance sets a real
    // limit.
    alSourcef(source, AL_MAX_DISTANCE, 1.0e9f);
    alSourcef(source, AL_ROLLOFF_FACTOR, channel.is2D ? 0.0f : 1.0f);
    ApplySpatial(channel);
    ApplyGain(channel);
    if (!paused) {
        alSourcePlay(source);
        // Stays false for a paused start, which tells SetPaused that the source still has to be
        // played for the first time.
        channel.started = true;
    }
    return HandleOf(index);
}

bool OpenAlFsoundBackend::StopSound(int handle) {
    std::lock_guard lock(m_Lock);
    // Handled before Resolve, which refuses negative handles. Without a device, it falls through
    // and fails there.
    if (handle == FSOUND_ALL && m_Device) {
        MakeCurrent();
        for (int i = 0; i < m_Channels; ++i)
            if (m_Pool[static_cast<size_t>(i)].inUse) {
                ResetChannel(i);
                m_Pool[static_cast<size_t>(i)].inUse = false;
            }
        return true;
    }
    Channel* channel = Resolve(handle);
    if (!channel) return false;
    ResetChannel(static_cast<int>(channel - m_Pool.data()));
    channel->inUse = false;
    return true;
}

bool OpenAlFsoundBackend::IsPlaying(int handle) {
    std::lock_guard lock(m_Lock);
    Channel* channel = Resolve(handle);
    return channel && Busy(*channel);
}

bool OpenAlFsoundBackend::SetPaused(int handle, bool paused) {
    std::lock_guard lock(m_Lock);
    Channel* channel = Resolve(handle);
    if (!channel) return false;
    if (paused) {
        if (channel->started) alSourcePause(channel->source);
        channel->paused = true;
        return true;
    }
    // Resuming a channel that is not paused must do nothing, or a sound that has played out could
    // begin again.
    if (!channel->paused) return true;
    channel->paused = false;
    ALint state = AL_STOPPED;
    alGetSourcei(channel->source, AL_SOURCE_STATE, &state);
    // Plays a source that never started or is held in the middle. One that had ended before it was
    // paused stays silent.
    if (!channel->started || state == AL_PAUSED) {
        ALint queued = 0;
        alGetSourcei(channel->source, AL_BUFFERS_QUEUED, &queued);
        // A stream may have nothing queued yet; as started is set below, the next FeedStream sets
        // it going.
        if (queued > 0) alSourcePlay(channel->source);
    }
    channel->started = true;
    return true;
}

bool OpenAlFsoundBackend::SetLoopMode(int handle, unsigned loopMode) {
    std::lock_guard lock(m_Lock);
    Channel* channel = Resolve(handle);
    if (!channel) return false;
    if (loopMode != FSOUND_LOOP_OFF && loopMode != FSOUND_LOOP_NORMAL) {
        Fail(FMOD_ERR_INVALID_PARAM);
        return false;
    }
    const bool loop = loopMode == FSOUND_LOOP_NORMAL;
    if (channel->stream) {
        // Stream looping is done by rewinding the decoder. AL_LOOPING would repeat the queued
        // buffers, and none would come free for new data.
        if (Stream* stream = FindStream(reinterpret_cast<FSOUND_STREAM*>(channel->stream)))
            stream->loop = loop;
    } else {
        alSourcei(channel->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
    }
    return true;
}

bool OpenAlFsoundBackend::SetVolume(int handle, int volume) {
    std::lock_guard lock(m_Lock);
    Channel* channel = Resolve(handle);
    if (!channel) return false;
    channel->volume = std::clamp(volume, 0, 255);
    ApplyGain(*channel);
    return true;
}

bool OpenAlFsoundBackend::SetMute(int handle, bool mute) {
    std::lock_guard lock(m_Lock);
    Channel* channel = Resolve(handle);
    if (!channel) return false;
    channel->mute = mute;
    ApplyGain(*channel);
    return true;
}

bool OpenAlFsoundBackend::SetPriority(int handle, int priority) {
    std::lock_guard lock(m_Lock);
    Channel* channel = Resolve(handle);
    if (!channel) return false;
    channel->priority = std::clamp(priority, 0, 255);
    return true;
}

bool OpenAlFsoundBackend::Set3DAttributes(int handle, const float* position, const float* velocity) {
    std::lock_guard lock(m_Lock);
    Channel* channel = Resolve(handle);
    if (!channel) return false;
    if ((position && !Finite3(position)) || (velocity && !Finite3(velocity))) {
        Fail(FMOD_ERR_INVALID_PARAM);
        return false;
    }
    // Accepted but ignored, since moving a 2D sound away from the listener's position would break
    // the setup of PlaySoundEx.
    if (channel->is2D) return true;
    if (position) alSourcefv(channel->source, AL_POSITION, position);
    if (velocity) alSourcefv(channel->source, AL_VELOCITY, velocity);
    return true;
}

// Up to the minimum distance the sound has full gain, then it falls as minimum over distance and
// stops falling at the maximum. With 10 and 100, a distance of 40 gives 0.25, and anything from
// 100 on gives 0.1.
bool OpenAlFsoundBackend::Set3DMinMaxDistance(int handle, float minDistance, float maxDistance) {
    std::lock_guard lock(m_Lock);
    Channel* channel = Resolve(handle);
    if (!channel) return false;
    if (!std::isfinite(minDistance) || !std::isfinite(maxDistance) || minDistance <= 0 ||
        maxDistance < minDistance) {
        Fail(FMOD_ERR_INVALID_PARAM);
        return false;
    }
    alSourcef(channel->source, AL_REFERENCE_DISTANCE, minDistance);
    alSourcef(channel->source, AL_MAX_DISTANCE, maxDistance);
    return true;
}

// Streams.
FSOUND_STREAM* OpenAlFsoundBackend::StreamOpen(const char* name, unsigned mode, int, int) {
    std::lock_guard lock(m_Lock);
    if (!m_Device) {
        Fail(FMOD_ERR_UNINITIALIZED);
        return nullptr;
    }
    if (!name) {
        Fail(FMOD_ERR_INVALID_PARAM);
        return nullptr;
    }
    const int fd = win32::OpenRegularFd(name);
    if (fd < 0) {
        Fail(win32::FileExists(name) ? FMOD_ERR_FILE_BAD : FMOD_ERR_FILE_NOTFOUND);
        return nullptr;
    }
    auto stream = std::make_unique<Stream>();
    if (stream->decoder.Open(fd) != DecodeResult::Ok) {
        Fail(FMOD_ERR_FILE_FORMAT);
        return nullptr;
    }
    MakeCurrent();
    alGetError();
    stream->buffers.resize(kStreamBufferCount);
    alGenBuffers(kStreamBufferCount, stream->buffers.data());
    if (alGetError() != AL_NO_ERROR) {
        Fail(FMOD_ERR_CREATEBUFFER);
        return nullptr;
    }
    stream->idle = stream->buffers;
    stream->loop = (mode & FSOUND_LOOP_NORMAL) != 0;
    // At 44100 Hz and 200 ms, each of the four buffers holds 2205 frames. The floor of 256 matters
    // for low rates: 8000 Hz and 50 ms would give only 100.
    stream->framesPerBuffer =
        std::max<size_t>(256, static_cast<size_t>(stream->decoder.Rate()) *
                                  static_cast<size_t>(m_StreamBufferMs) / 1000 / kStreamBufferCount);
    const uintptr_t id = m_NextId++;
    m_Streams[id] = std::move(stream);
    return reinterpret_cast<FSOUND_STREAM*>(id);
}

bool OpenAlFsoundBackend::StreamSetMode(FSOUND_STREAM* handle, unsigned mode) {
    std::lock_guard lock(m_Lock);
    Stream* stream = FindStream(handle);
    if (!stream) {
        Fail(FMOD_ERR_INVALID_PARAM);
        return false;
    }
    // If both bits are set, looping wins; if neither is, the setting stays. A change takes effect
    // when the decoder next reaches the end of the file.
    if (mode & FSOUND_LOOP_NORMAL)
        stream->loop = true;
    else if (mode & FSOUND_LOOP_OFF)
        stream->loop = false;
    return true;
}

// Plays the stream on one channel at a time; starting it again stops the earlier playback and
// begins at the front of the file.
int OpenAlFsoundBackend::StreamPlayEx(int channelIndex, FSOUND_STREAM* handle, void*, bool paused) {
    std::lock_guard lock(m_Lock);
    Stream* stream = FindStream(handle);
    if (!m_Device || !stream || (channelIndex < 0 && channelIndex != FSOUND_FREE)) {
        Fail(m_Device ? FMOD_ERR_INVALID_PARAM : FMOD_ERR_UNINITIALIZED);
        return -1;
    }
    MakeCurrent();
    if (stream->channel >= 0) {
        // Cleared before ResetChannel, which sets stream->channel to -1 and so loses the index.
        m_Pool[static_cast<size_t>(stream->channel)].inUse = false;
        ResetChannel(stream->channel);
    }
    // Played out or stopped: it starts again from the beginning.
    if (stream->ended) stream->decoder.Rewind();
    const int index = TakeChannel(channelIndex);
    if (index < 0) {
        Fail(FMOD_ERR_CHANNEL_ALLOC);
        return -1;
    }
    Channel& channel = m_Pool[static_cast<size_t>(index)];
    channel.stream = reinterpret_cast<uintptr_t>(handle);
    channel.is2D = true;
    channel.paused = paused;
    // Set before FeedStream, whose last step starts the source when the channel is started and not
    // paused.
    channel.started = !paused;
    stream->channel = index;
    stream->ended = false;
    stream->idle = stream->buffers;
    const ALuint source = channel.source;
    // Needed because a looping sample may have used this source before.
    alSourcei(source, AL_LOOPING, AL_FALSE);
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    alSource3f(source, AL_VELOCITY, 0, 0, 0);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    ApplySpatial(channel);
    ApplyGain(channel);
    FeedStream(*stream);
    return HandleOf(index);
}

// Fills the buffers the source has played with what follows in the file; a source that ran dry before
// the end (a long frame) is started again.
void OpenAlFsoundBackend::FeedStream(Stream& stream) {
    Channel& channel = m_Pool[static_cast<size_t>(stream.channel)];
    const ALuint source = channel.source;
    alGetError();
    ALint processed = 0;
    alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
    while (processed-- > 0) {
        ALuint buffer = 0;
        alSourceUnqueueBuffers(source, 1, &buffer);
        // Stops at the first failure, so a buffer OpenAL did not give back is not put on the idle
        // list.
        if (alGetError() != AL_NO_ERROR) break;
        stream.idle.push_back(buffer);
    }
    bool rewound = false;
    while (!stream.idle.empty() && !stream.ended) {
        // May return fewer frames than asked for near the end; the buffer is then filled with just
        // those.
        const size_t frames = stream.decoder.Read(stream.framesPerBuffer, stream.pcm);
        if (frames == 0) {
            // A file that gives nothing right after a rewind would spin here for ever.
            if (stream.loop && !rewound && stream.decoder.Rewind()) {
                rewound = true;
                continue;
            }
            // Only decoding has ended. Buffers already queued play on, and Busy reports the
            // channel as playing until the source stops.
            stream.ended = true;
            break;
        }
        // Data arrived, so the next end of file may rewind again, and the stream can loop any
        // number of times.
        rewound = false;
        const ALuint buffer = stream.idle.back();
        alBufferData(buffer, FormatOf(stream.decoder.Channels()), stream.pcm.data(),
                     static_cast<ALsizei>(stream.pcm.size() * sizeof(int16_t)), stream.decoder.Rate());
        alSourceQueueBuffers(source, 1, &buffer);
        if (alGetError() != AL_NO_ERROR) {
            stream.ended = true;
            break;
        }
        // Removed only after queueing worked, so a buffer that failed is still counted as idle.
        stream.idle.pop_back();
    }
    // A paused stream has its buffers filled but is not started; SetPaused does that.
    if (!channel.started || channel.paused) return;
    ALint state = AL_STOPPED, queued = 0;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
    // Played buffers were taken off above, so anything still queued is unheard. A finished stream
    // has an empty queue and is not restarted.
    if (state != AL_PLAYING && queued > 0) alSourcePlay(source);
}

bool OpenAlFsoundBackend::StreamClose(FSOUND_STREAM* handle) {
    std::lock_guard lock(m_Lock);
    Stream* stream = FindStream(handle);
    if (!stream) {
        Fail(FMOD_ERR_INVALID_PARAM);
        return false;
    }
    MakeCurrent();
    if (stream->channel >= 0) {
        // Copied because ResetChannel overwrites stream->channel. The channel is released first,
        // so the buffers are no longer attached when they are deleted.
        const int index = stream->channel;
        ResetChannel(index);
        m_Pool[static_cast<size_t>(index)].inUse = false;
    }
    alDeleteBuffers(static_cast<ALsizei>(stream->buffers.size()), stream->buffers.data());
    m_Streams.erase(reinterpret_cast<uintptr_t>(handle));
    return true;
}
