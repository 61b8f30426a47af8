#pragma once
// The FSOUND-style sound interface the sound system is written against: outputs, drivers, a 3D
// listener, sample and stream playback on numbered channels, reverb. The calls forward to one
// backend: OpenAL Soft with libsndfile decoding by default; tests put a recording backend in its place.
// Channels are ints, -1 for none; samples and streams are opaque handles, null for none.
// Paths are Windows paths and go through the platform path layer.
#include <cstdint>
#include <memory>

#include "platform/win32/WinDefs.h"

struct FSOUND_SAMPLE;
struct FSOUND_STREAM;

// Outputs.
constexpr int FSOUND_OUTPUT_NOSOUND = 0;
constexpr int FSOUND_OUTPUT_WINMM = 1;
constexpr int FSOUND_OUTPUT_DSOUND = 2;

// Driver capability bits.
constexpr unsigned FSOUND_CAPS_HARDWARE = 0x1;
constexpr unsigned FSOUND_CAPS_EAX2 = 0x2;
constexpr unsigned FSOUND_CAPS_EAX3 = 0x10;

// Sample and stream modes.
constexpr unsigned FSOUND_LOOP_OFF = 0x1;
constexpr unsigned FSOUND_LOOP_NORMAL = 0x2;
constexpr unsigned FSOUND_HW3D = 0x1000;
constexpr unsigned FSOUND_2D = 0x2000;
constexpr unsigned FSOUND_16BITS = 0x10;
constexpr unsigned FSOUND_MONO = 0x20;
constexpr unsigned FSOUND_SIGNED = 0x100;
constexpr unsigned FSOUND_NORMAL = FSOUND_16BITS | FSOUND_SIGNED | FSOUND_MONO;
constexpr unsigned FSOUND_LOADMEMORY = 0x8000;
constexpr unsigned FSOUND_MPEGACCURATE = 0x20000;
constexpr unsigned FSOUND_FORCEMONO = 0x40000;
constexpr unsigned FSOUND_HW2D = 0x80000;

constexpr int FSOUND_FREE = -1;
constexpr int FSOUND_ALL = -3;

// Error codes of FSOUND_GetError (0 none .. 18).
enum FSOUND_ERRORS {
    FMOD_ERR_NONE = 0,
    FMOD_ERR_BUSY,
    FMOD_ERR_UNINITIALIZED,
    FMOD_ERR_INIT,
    FMOD_ERR_ALLOCATED,
    FMOD_ERR_PLAY,
    FMOD_ERR_OUTPUT_FORMAT,
    FMOD_ERR_COOPERATIVELEVEL,
    FMOD_ERR_CREATEBUFFER,
    FMOD_ERR_FILE_NOTFOUND,
    FMOD_ERR_FILE_FORMAT,
    FMOD_ERR_FILE_BAD,
    FMOD_ERR_MEMORY,
    FMOD_ERR_VERSION,
    FMOD_ERR_INVALID_PARAM,
    FMOD_ERR_NO_EAX,
    FMOD_ERR_CHANNEL_ALLOC,
    FMOD_ERR_RECORD,
    FMOD_ERR_MEDIAPLAYER,
};

// A reverb environment: -1 is off, 0..22 the environments generic .. underwater in the usual order
// (generic, padded cell, room, bathroom, living room, stone room, auditorium, concert hall, cave, arena,
// hangar, carpeted hallway, hallway, stone corridor, alley, forest, city, mountains, quarry, plain,
// parking lot, sewer pipe, underwater). The values are the published environment reverb parameters.
struct FSOUND_REVERB_PROPERTIES {
    int Environment = -1;
    float Density = 1.0f, Diffusion = 1.0f, Gain = 0.0f, GainHF = 0.0f, DecayTime = 0.1f, DecayHFRatio = 0.1f,
          ReflectionsGain = 0.0f, ReflectionsDelay = 0.0f, LateReverbGain = 0.0f, LateReverbDelay = 0.0f,
          AirAbsorptionGainHF = 1.0f, RoomRolloffFactor = 0.0f;
    int DecayHFLimit = 1;
};
// The property record of an environment (-1 .. 22); any other value gives the "off" record.
FSOUND_REVERB_PROPERTIES FSOUND_ReverbPreset(int environment);

// What the sound system relies on; the free functions below forward to the installed backend.
class FsoundBackend {
public:
    virtual ~FsoundBackend() = default;

    virtual float GetVersion() = 0;
    virtual bool SetOutput(int output) = 0;
    virtual int GetOutput() = 0;
    virtual bool Init(int mixRate, int maxSoftwareChannels, unsigned flags) = 0;
    virtual void Close() = 0;
    virtual int GetNumDrivers() = 0;
    virtual bool GetDriverCaps(int driver, unsigned* caps) = 0;
    virtual bool SetDriver(int driver) = 0;
    virtual bool SetMixer(int mixer) = 0;
    virtual int GetMixer() = 0;
    virtual bool SetHWND(HWND window) = 0;
    virtual bool GetNumHWChannels(int* num2D, int* num3D, int* total) = 0;
    virtual bool StreamSetBufferSize(int milliseconds) = 0;
    virtual int GetError() = 0;

    // Listeners: SetCurrent picks which of `count` listeners the attribute calls address.
    virtual void ListenerSetCurrent(int current, int count) = 0;
    virtual void ListenerSetAttributes(const float* position, const float* velocity, float fx, float fy,
                                       float fz, float tx, float ty, float tz) = 0;
    virtual void ListenerGetAttributes(float* position, float* velocity, float* fx, float* fy, float* fz,
                                       float* tx, float* ty, float* tz) = 0;
    // Once a frame: applies 3D changes and keeps streams fed.
    virtual void Update() = 0;
    virtual bool ReverbSetProperties(const FSOUND_REVERB_PROPERTIES& properties) = 0;

    // Samples: from a file path (length 0) or from memory (mode has FSOUND_LOADMEMORY, data and length).
    virtual FSOUND_SAMPLE* SampleLoad(int index, const char* nameOrData, unsigned mode, int offset,
                                      int length) = 0;
    virtual void SampleFree(FSOUND_SAMPLE* sample) = 0;

    // Channels. PlaySoundEx starts a sample (paused when asked) on a free channel (index -1).
    virtual int PlaySoundEx(int channel, FSOUND_SAMPLE* sample, void* dsp, bool paused) = 0;
    virtual bool StopSound(int channel) = 0;
    virtual bool IsPlaying(int channel) = 0;
    virtual bool SetPaused(int channel, bool paused) = 0;
    virtual bool SetLoopMode(int channel, unsigned loopMode) = 0;
    virtual bool SetVolume(int channel, int volume) = 0;
    virtual bool SetMute(int channel, bool mute) = 0;
    virtual bool SetPriority(int channel, int priority) = 0;
    virtual bool Set3DAttributes(int channel, const float* position, const float* velocity) = 0;
    virtual bool Set3DMinMaxDistance(int channel, float minDistance, float maxDistance) = 0;

    // Streams (music): opened on a file path, played on a channel, closed when done.
    virtual FSOUND_STREAM* StreamOpen(const char* name, unsigned mode, int offset, int length) = 0;
    virtual bool StreamSetMode(FSOUND_STREAM* stream, unsigned mode) = 0;
    virtual int StreamPlayEx(int channel, FSOUND_STREAM* stream, void* dsp, bool paused) = 0;
    virtual bool StreamClose(FSOUND_STREAM* stream) = 0;
};

// The OpenAL Soft backend (the default).
std::unique_ptr<FsoundBackend> CreateOpenAlFsoundBackend();
// Installs a backend for the free functions; null puts the default back. Returns the previous one
// (not owned by the caller when it is the default).
FsoundBackend* SetFsoundBackend(FsoundBackend* backend);
FsoundBackend& GetFsoundBackend();

float FSOUND_GetVersion();
bool FSOUND_SetOutput(int output);
int FSOUND_GetOutput();
bool FSOUND_Init(int mixRate, int maxSoftwareChannels, unsigned flags);
void FSOUND_Close();
int FSOUND_GetNumDrivers();
bool FSOUND_GetDriverCaps(int driver, unsigned* caps);
bool FSOUND_SetDriver(int driver);
bool FSOUND_SetMixer(int mixer);
int FSOUND_GetMixer();
bool FSOUND_SetHWND(HWND window);
bool FSOUND_GetNumHWChannels(int* num2D, int* num3D, int* total);
bool FSOUND_Stream_SetBufferSize(int milliseconds);
int FSOUND_GetError();
void FSOUND_3D_Listener_SetCurrent(int current, int count);
void FSOUND_3D_Listener_SetAttributes(const float* position, const float* velocity, float fx, float fy,
                                      float fz, float tx, float ty, float tz);
void FSOUND_3D_Listener_GetAttributes(float* position, float* velocity, float* fx, float* fy, float* fz,
                                      float* tx, float* ty, float* tz);
void FSOUND_Update();
bool FSOUND_Reverb_SetProperties(const FSOUND_REVERB_PROPERTIES* properties);
FSOUND_SAMPLE* FSOUND_Sample_Load(int index, const char* nameOrData, unsigned mode, int offset, int length);
void FSOUND_Sample_Free(FSOUND_SAMPLE* sample);
int FSOUND_PlaySoundEx(int channel, FSOUND_SAMPLE* sample, void* dsp, bool paused);
bool FSOUND_StopSound(int channel);
bool FSOUND_IsPlaying(int channel);
bool FSOUND_SetPaused(int channel, bool paused);
bool FSOUND_SetLoopMode(int channel, unsigned loopMode);
bool FSOUND_SetVolume(int channel, int volume);
bool FSOUND_SetMute(int channel, bool mute);
bool FSOUND_SetPriority(int channel, int priority);
bool FSOUND_3D_SetAttributes(int channel, const float* position, const float* velocity);
bool FSOUND_3D_SetMinMaxDistance(int channel, float minDistance, float maxDistance);
FSOUND_STREAM* FSOUND_Stream_Open(const char* name, unsigned mode, int offset, int length);
bool FSOUND_Stream_SetMode(FSOUND_STREAM* stream, unsigned mode);
int FSOUND_Stream_PlayEx(int channel, FSOUND_STREAM* stream, void* dsp, bool paused);
bool FSOUND_Stream_Close(FSOUND_STREAM* stream);
