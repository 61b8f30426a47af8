#pragma once
// A sound backend for tests: simulated channels (numbered from 1, playing until stopped or finished by
// the test) and a record of every call. Installed for its lifetime; the previous backend is put back.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/sound/Fsound.h"

namespace testsupport {

class RecordingFsoundBackend final : public FsoundBackend {
public:
    // State of one simulated channel. Normally either sample or stream is set, depending on which
    // play call made it; -1 in volume or priority means no call has set it yet.
    struct Channel {
        FSOUND_SAMPLE* sample = nullptr;
        FSOUND_STREAM* stream = nullptr;
        // True from the start, even for a channel that begins paused.
        bool playing = true;
        bool paused = false;
        bool muted = false;
        int volume = -1;
        int priority = -1;
        unsigned loopMode = 0;
        float position[3] = {};
        float minDistance = 0.0f, maxDistance = 0.0f;
    };
    struct ListenerCall {
        int current = 0;
        // No initial values here; ListenerSetAttributes fills all four arrays.
        float position[3], velocity[3], forward[3], top[3];
    };
    struct SampleLoad {
        std::string source;  // the name, or "<memory>"
        unsigned mode = 0;
        int length = 0;
    };
    struct StreamOpen {
        std::string name;
        unsigned mode = 0;
    };

    RecordingFsoundBackend();
    ~RecordingFsoundBackend() override;
    // A copy would hold the same m_Previous and put it back a second time.
    RecordingFsoundBackend(const RecordingFsoundBackend&) = delete;
    RecordingFsoundBackend& operator=(const RecordingFsoundBackend&) = delete;

    // ---- set-up ----
    float version = 3.75f;
    // Init checks the first two against the output chosen last; the third takes effect only once
    // SetDriver has been called.
    bool winmmInits = true, dsoundInits = true, finalInitFails = false;
    // One element per driver, and the size is the driver count: an empty list simulates a machine
    // with no sound device.
    std::vector<unsigned> driverCaps = {FSOUND_CAPS_HARDWARE | FSOUND_CAPS_EAX2};
    bool setDriverWorks = true, setHwndWorks = true;
    int hw2D = 32, hw3D = 32;
    bool reverbWorks = true;
    int sampleLoadFailures = 0;  // the next n loads fail
    bool streamOpenFails = false;
    // Affects SetPaused(channel, false) only.
    bool unpauseFails = false;
    // Handed out by GetError as it stands; no failing call changes it.
    int error = 0;

    // Makes a channel stop playing on its own (the end of a one-shot sound).
    void Finish(int channel);
    // Stays true after a channel has stopped; use IsPlaying for the current state.
    bool Exists(int channel) const { return channels.count(channel) != 0; }
    // Throws std::out_of_range for a number that was never handed out.
    const Channel& At(int channel) const { return channels.at(channel); }
    int PlayingCount() const;

    // ---- record ----
    std::vector<std::string> calls;  // every call by name, in order
    // Entries are never erased by the backend, whether the sound is stopped, finished or its
    // stream closed.
    std::map<int, Channel> channels;
    // Sounds and streams share this list and its numbering.
    std::vector<int> plays;  // channels handed out, in order
    std::vector<int> stops;
    // Pairs of channel and value for each call, including repeats and unknown channels; Channel
    // holds just the latest value.
    std::vector<std::pair<int, int>> volumes, priorities;
    std::vector<std::pair<int, bool>> mutes;
    std::vector<ListenerCall> listener;
    std::vector<FSOUND_REVERB_PROPERTIES> reverbs;
    std::vector<SampleLoad> sampleLoads;
    std::vector<FSOUND_SAMPLE*> sampleFrees;
    std::vector<StreamOpen> streamOpens;
    std::vector<FSOUND_STREAM*> streamCloses;
    std::vector<int> outputsSet, driversSet;
    int inits = 0, closes = 0, updates = 0;
    // The last non-null position given to ListenerSetAttributes.
    float listenerPosition[3] = {};
    int CountOf(const std::string& call) const;

    // ---- FsoundBackend ----
    float GetVersion() override;
    bool SetOutput(int output) override;
    // This query, GetMixer, GetError, ListenerGetAttributes and IsPlaying add nothing to calls, so
    // polling them doesn't disturb a check on the call order.
    int GetOutput() override { return m_Output; }
    bool Init(int mixRate, int maxSoftwareChannels, unsigned flags) override;
    void Close() override;
    int GetNumDrivers() override;
    bool GetDriverCaps(int driver, unsigned* caps) override;
    bool SetDriver(int driver) override;
    bool SetMixer(int mixer) override;
    int GetMixer() override { return 0; }
    bool SetHWND(HWND window) override;
    bool GetNumHWChannels(int* num2D, int* num3D, int* total) override;
    bool StreamSetBufferSize(int milliseconds) override;
    int GetError() override { return error; }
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

private:
    Channel* Find(int channel);
    int NewChannel(Channel channel);

    // Not owned; it must still be alive when this object is destroyed.
    FsoundBackend* m_Previous;
    int m_Output = 0;
    int m_Current = 0;
    // Starts at 1 and failed plays return -1, so 0 is never a channel.
    int m_NextChannel = 1;
    // Starts above zero so that no handle equals null, which is the failure result.
    uintptr_t m_NextHandle = 0x1000;
    // Handles are kept as integers, since they are only compared and never followed.
    std::set<uintptr_t> m_OpenStreams;
};

}  // namespace testsupport
