/*
 * Simulates the sound library in memory: each call returns a result chosen by the public set-up
 * fields, and most also log their name and arguments. A play call passes through NewChannel, which
 * creates the entry that the later setters, StopSound, Finish and IsPlaying find by number.
 * Streams are tracked as open or closed as well, and closing one stops its channels. The
 * constructor swaps the object in as the current backend and the destructor puts the previous one
 * back.
 */
#include "support/RecordingFsoundBackend.h"

#include <algorithm>

namespace testsupport {

RecordingFsoundBackend::RecordingFsoundBackend() : m_Previous(SetFsoundBackend(this)) {}

// With nested backends the inner one must go first, or a backend that is already destroyed would
// be put back.
RecordingFsoundBackend::~RecordingFsoundBackend() {
    SetFsoundBackend(m_Previous);
}

void RecordingFsoundBackend::Finish(int channel) {
    // Only the flag changes: the entry stays readable and, unlike StopSound, nothing is logged.
    if (Channel* c = Find(channel)) c->playing = false;
}

int RecordingFsoundBackend::PlayingCount() const {
    // A paused channel still counts, since pausing leaves playing true.
    return static_cast<int>(
        std::count_if(channels.begin(), channels.end(), [](const auto& c) { return c.second.playing; }));
}

int RecordingFsoundBackend::CountOf(const std::string& call) const {
    return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}

// Returns null for a number never handed out. The pointer stays valid as channels are added,
// because std::map doesn't move its elements.
RecordingFsoundBackend::Channel* RecordingFsoundBackend::Find(int channel) {
    auto it = channels.find(channel);
    return it == channels.end() ? nullptr : &it->second;
}

int RecordingFsoundBackend::NewChannel(Channel channel) {
    // Numbers are never reused: the first play gets 1, the next 2, even if 1 has stopped. A stale
    // number therefore can't reach a newer sound.
    int number = m_NextChannel++;
    channels[number] = channel;
    plays.push_back(number);
    return number;
}

float RecordingFsoundBackend::GetVersion() {
    calls.push_back("GetVersion");
    return version;
}

bool RecordingFsoundBackend::SetOutput(int output) {
    calls.push_back("SetOutput");
    outputsSet.push_back(output);
    // Selects which probe switch the next Init obeys.
    m_Output = output;
    return true;
}

// The attempt is counted before its result is decided, so inits includes the failures.
bool RecordingFsoundBackend::Init(int, int, unsigned) {
    calls.push_back("Init");
    ++inits;
    // The probes run first; the last Init is the real start.
    if (m_Output == FSOUND_OUTPUT_WINMM && !winmmInits) return false;
    if (m_Output == FSOUND_OUTPUT_DSOUND && !dsoundInits) return false;
    // A SetDriver call in the log is what marks the real start. With finalInitFails set, an Init
    // before SetDriver can still succeed, and one after it fails.
    if (finalInitFails && CountOf("SetDriver") > 0) return false;
    return true;
}

void RecordingFsoundBackend::Close() {
    calls.push_back("Close");
    ++closes;
}

int RecordingFsoundBackend::GetNumDrivers() {
    calls.push_back("GetNumDrivers");
    return static_cast<int>(driverCaps.size());
}

bool RecordingFsoundBackend::GetDriverCaps(int driver, unsigned* caps) {
    calls.push_back("GetDriverCaps");
    // An index out of range returns before the write, leaving the caller's value untouched.
    if (driver < 0 || driver >= static_cast<int>(driverCaps.size())) return false;
    *caps = driverCaps[static_cast<size_t>(driver)];
    return true;
}

bool RecordingFsoundBackend::SetDriver(int driver) {
    calls.push_back("SetDriver");
    // Logged whatever the result, so a SetDriver that fails still counts for the check in Init.
    driversSet.push_back(driver);
    return setDriverWorks;
}

bool RecordingFsoundBackend::SetMixer(int) {
    calls.push_back("SetMixer");
    return true;
}

bool RecordingFsoundBackend::SetHWND(HWND) {
    calls.push_back("SetHWND");
    return setHwndWorks;
}

bool RecordingFsoundBackend::GetNumHWChannels(int* num2D, int* num3D, int* total) {
    calls.push_back("GetNumHWChannels");
    *num2D = hw2D;
    *num3D = hw3D;
    *total = hw2D + hw3D;
    return true;
}

bool RecordingFsoundBackend::StreamSetBufferSize(int) {
    calls.push_back("StreamSetBufferSize");
    return true;
}

// The number is stamped on every listener entry recorded from here on.
void RecordingFsoundBackend::ListenerSetCurrent(int current, int) {
    calls.push_back("ListenerSetCurrent");
    m_Current = current;
}

void RecordingFsoundBackend::ListenerSetAttributes(const float* position, const float* velocity, float fx,
                                                   float fy, float fz, float tx, float ty, float tz) {
    calls.push_back("ListenerSetAttributes");
    ListenerCall call{m_Current, {}, {}, {fx, fy, fz}, {tx, ty, tz}};
    for (int i = 0; i < 3; ++i) {
        // A null pointer is recorded as zeros, while listenerPosition keeps the last position
        // really given.
        call.position[i] = position ? position[i] : 0.0f;
        call.velocity[i] = velocity ? velocity[i] : 0.0f;
        if (position) listenerPosition[i] = position[i];
    }
    listener.push_back(call);
}

// Gives back the stored position and zeros for the rest; each output pointer may be null. The
// query is not logged.
void RecordingFsoundBackend::ListenerGetAttributes(float* position, float* velocity, float* fx, float* fy,
                                                   float* fz, float* tx, float* ty, float* tz) {
    for (int i = 0; i < 3; ++i) {
        if (position) position[i] = listenerPosition[i];
        if (velocity) velocity[i] = 0.0f;
    }
    for (float* f : {fx, fy, fz, tx, ty, tz})
        if (f) *f = 0.0f;
}

void RecordingFsoundBackend::Update() {
    calls.push_back("Update");
    ++updates;
}

bool RecordingFsoundBackend::ReverbSetProperties(const FSOUND_REVERB_PROPERTIES& properties) {
    calls.push_back("ReverbSetProperties");
    reverbs.push_back(properties);
    return reverbWorks;
}

FSOUND_SAMPLE* RecordingFsoundBackend::SampleLoad(int, const char* nameOrData, unsigned mode, int,
                                                  int length) {
    calls.push_back("SampleLoad");
    // In memory mode the pointer is raw data with no promised terminator, so it is replaced by a
    // marker instead of being read as text.
    sampleLoads.push_back(
        {(mode & FSOUND_LOADMEMORY) ? "<memory>" : (nameOrData ? nameOrData : ""), mode, length});
    // Counts down: with 2 set, the next two loads return null and the third succeeds. Failed loads
    // are in sampleLoads too.
    if (sampleLoadFailures > 0) {
        --sampleLoadFailures;
        return nullptr;
    }
    // An invented number in pointer form. It is non-null and distinct, but nothing lies behind it,
    // so it must never be dereferenced.
    return reinterpret_cast<FSOUND_SAMPLE*>(m_NextHandle++);
}

void RecordingFsoundBackend::SampleFree(FSOUND_SAMPLE* sample) {
    calls.push_back("SampleFree");
    // Only records the call; channels playing the sample are left as they are.
    sampleFrees.push_back(sample);
}

int RecordingFsoundBackend::PlaySoundEx(int, FSOUND_SAMPLE* sample, void*, bool paused) {
    calls.push_back("PlaySoundEx");
    // No channel is created for a null sample, so plays holds successful starts only.
    if (!sample) return -1;
    Channel c;
    c.sample = sample;
    c.paused = paused;
    return NewChannel(c);
}

bool RecordingFsoundBackend::StopSound(int channel) {
    calls.push_back("StopSound");
    // Recorded before the lookup, so a stop on an unknown channel shows up here as well.
    stops.push_back(channel);
    Channel* c = Find(channel);
    if (!c) return false;
    c->playing = false;
    return true;
}

bool RecordingFsoundBackend::IsPlaying(int channel) {
    Channel* c = Find(channel);
    return c && c->playing;
}

bool RecordingFsoundBackend::SetPaused(int channel, bool paused) {
    calls.push_back("SetPaused");
    Channel* c = Find(channel);
    if (!c) return false;
    // Blocks resuming only; pausing still works and the channel stays paused.
    if (!paused && unpauseFails) return false;
    c->paused = paused;
    return true;
}

bool RecordingFsoundBackend::SetLoopMode(int channel, unsigned loopMode) {
    calls.push_back("SetLoopMode");
    // Unlike SetPaused, this setter and the ones below return true for an unknown channel too.
    if (Channel* c = Find(channel)) c->loopMode = loopMode;
    return true;
}

bool RecordingFsoundBackend::SetVolume(int channel, int volume) {
    calls.push_back("SetVolume");
    volumes.emplace_back(channel, volume);
    if (Channel* c = Find(channel)) c->volume = volume;
    return true;
}

bool RecordingFsoundBackend::SetMute(int channel, bool mute) {
    calls.push_back("SetMute");
    mutes.emplace_back(channel, mute);
    if (Channel* c = Find(channel)) c->muted = mute;
    return true;
}

bool RecordingFsoundBackend::SetPriority(int channel, int priority) {
    calls.push_back("SetPriority");
    priorities.emplace_back(channel, priority);
    if (Channel* c = Find(channel)) c->priority = priority;
    return true;
}

bool RecordingFsoundBackend::Set3DAttributes(int channel, const float* position, const float*) {
    calls.push_back("Set3DAttributes");
    if (Channel* c = Find(channel))
        for (int i = 0; i < 3; ++i) c->position[i] = position ? position[i] : 0.0f;
    return true;
}

bool RecordingFsoundBackend::Set3DMinMaxDistance(int channel, float minDistance, float maxDistance) {
    calls.push_back("Set3DMinMaxDistance");
    if (Channel* c = Find(channel)) {
        c->minDistance = minDistance;
        c->maxDistance = maxDistance;
    }
    return true;
}

FSOUND_STREAM* RecordingFsoundBackend::StreamOpen(const char* name, unsigned mode, int, int) {
    calls.push_back("StreamOpen");
    streamOpens.push_back({name ? name : "", mode});
    if (streamOpenFails) return nullptr;
    // Samples and streams draw on the same counter, so their handles never coincide.
    uintptr_t handle = m_NextHandle++;
    m_OpenStreams.insert(handle);
    return reinterpret_cast<FSOUND_STREAM*>(handle);
}

bool RecordingFsoundBackend::StreamSetMode(FSOUND_STREAM* stream, unsigned mode) {
    calls.push_back("StreamSetMode");
    return stream && mode != 0;
}

int RecordingFsoundBackend::StreamPlayEx(int, FSOUND_STREAM* stream, void*, bool paused) {
    calls.push_back("StreamPlayEx");
    // A stream that was never opened, or is already closed, gets -1 and no channel.
    if (!m_OpenStreams.count(reinterpret_cast<uintptr_t>(stream))) return -1;
    Channel c;
    c.stream = stream;
    c.paused = paused;
    return NewChannel(c);
}

bool RecordingFsoundBackend::StreamClose(FSOUND_STREAM* stream) {
    calls.push_back("StreamClose");
    streamCloses.push_back(stream);
    // erase returns how many handles it removed, so a second close returns false, though
    // streamCloses lists both.
    if (!m_OpenStreams.erase(reinterpret_cast<uintptr_t>(stream))) return false;
    // A stream may have been played more than once; every channel that uses it stops.
    for (auto& [number, c] : channels)
        if (c.stream == stream) c.playing = false;
    return true;
}

}  // namespace testsupport
