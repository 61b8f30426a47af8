/*
 * Routes the FSOUND calls to one backend object. Each free function asks GetFsoundBackend anew,
 * which gives the installed backend or, when there is none, a default created on first use. The
 * lock covers the installed pointer only, not the call made through the returned reference, so a
 * backend has to stay alive until calls already under way have returned. Replacing the backend
 * carries nothing over: an opened device, handles and settings stay with the object that made
 * them.
 */
#include "platform/sound/Fsound.h"

#include <mutex>

namespace {
std::mutex g_BackendLock;
// Not owned: whoever installs a backend keeps it alive while it is set. Null selects the default.
FsoundBackend* g_Installed = nullptr;

FsoundBackend& DefaultBackend() {
    // Built at the first call that finds nothing installed, with the language's own guard against
    // two threads building it at once. A test that installs its backend beforehand therefore never
    // creates the OpenAL one. It is destroyed at program exit.
    static std::unique_ptr<FsoundBackend> backend = CreateOpenAlFsoundBackend();
    return *backend;
}
}  // namespace

// The result can be passed back in later to restore the earlier state, and that includes null,
// which stands for the default. The backend being replaced is neither closed nor deleted here.
FsoundBackend* SetFsoundBackend(FsoundBackend* backend) {
    std::lock_guard lock(g_BackendLock);
    FsoundBackend* previous = g_Installed;
    g_Installed = backend;
    return previous;
}

FsoundBackend& GetFsoundBackend() {
    {
        std::lock_guard lock(g_BackendLock);
        // The lock is given up before the default is built, so a slow first construction does not
        // hold up SetFsoundBackend.
        if (g_Installed) return *g_Installed;
    }
    return DefaultBackend();
}

float FSOUND_GetVersion() {
    return GetFsoundBackend().GetVersion();
}
bool FSOUND_SetOutput(int output) {
    return GetFsoundBackend().SetOutput(output);
}
int FSOUND_GetOutput() {
    return GetFsoundBackend().GetOutput();
}
bool FSOUND_Init(int mixRate, int maxSoftwareChannels, unsigned flags) {
    return GetFsoundBackend().Init(mixRate, maxSoftwareChannels, flags);
}
void FSOUND_Close() {
    GetFsoundBackend().Close();
}
int FSOUND_GetNumDrivers() {
    return GetFsoundBackend().GetNumDrivers();
}
bool FSOUND_GetDriverCaps(int driver, unsigned* caps) {
    return GetFsoundBackend().GetDriverCaps(driver, caps);
}
bool FSOUND_SetDriver(int driver) {
    return GetFsoundBackend().SetDriver(driver);
}
bool FSOUND_SetMixer(int mixer) {
    return GetFsoundBackend().SetMixer(mixer);
}
int FSOUND_GetMixer() {
    return GetFsoundBackend().GetMixer();
}
bool FSOUND_SetHWND(HWND window) {
    return GetFsoundBackend().SetHWND(window);
}
bool FSOUND_GetNumHWChannels(int* num2D, int* num3D, int* total) {
    return GetFsoundBackend().GetNumHWChannels(num2D, num3D, total);
}
bool FSOUND_Stream_SetBufferSize(int milliseconds) {
    return GetFsoundBackend().StreamSetBufferSize(milliseconds);
}
int FSOUND_GetError() {
    return GetFsoundBackend().GetError();
}
void FSOUND_3D_Listener_SetCurrent(int current, int count) {
    GetFsoundBackend().ListenerSetCurrent(current, count);
}
void FSOUND_3D_Listener_SetAttributes(const float* position, const float* velocity, float fx, float fy,
                                      float fz, float tx, float ty, float tz) {
    GetFsoundBackend().ListenerSetAttributes(position, velocity, fx, fy, fz, tx, ty, tz);
}
void FSOUND_3D_Listener_GetAttributes(float* position, float* velocity, float* fx, float* fy, float* fz,
                                      float* tx, float* ty, float* tz) {
    GetFsoundBackend().ListenerGetAttributes(position, velocity, fx, fy, fz, tx, ty, tz);
}
void FSOUND_Update() {
    GetFsoundBackend().Update();
}
bool FSOUND_Reverb_SetProperties(const FSOUND_REVERB_PROPERTIES* properties) {
    // A null record gives false without reaching the backend, so FSOUND_GetError does not change.
    // The backend itself takes a reference and needs no null check.
    return properties && GetFsoundBackend().ReverbSetProperties(*properties);
}
FSOUND_SAMPLE* FSOUND_Sample_Load(int index, const char* nameOrData, unsigned mode, int offset, int length) {
    return GetFsoundBackend().SampleLoad(index, nameOrData, mode, offset, length);
}
void FSOUND_Sample_Free(FSOUND_SAMPLE* sample) {
    GetFsoundBackend().SampleFree(sample);
}
int FSOUND_PlaySoundEx(int channel, FSOUND_SAMPLE* sample, void* dsp, bool paused) {
    return GetFsoundBackend().PlaySoundEx(channel, sample, dsp, paused);
}
bool FSOUND_StopSound(int channel) {
    return GetFsoundBackend().StopSound(channel);
}
bool FSOUND_IsPlaying(int channel) {
    return GetFsoundBackend().IsPlaying(channel);
}
bool FSOUND_SetPaused(int channel, bool paused) {
    return GetFsoundBackend().SetPaused(channel, paused);
}
bool FSOUND_SetLoopMode(int channel, unsigned loopMode) {
    return GetFsoundBackend().SetLoopMode(channel, loopMode);
}
bool FSOUND_SetVolume(int channel, int volume) {
    return GetFsoundBackend().SetVolume(channel, volume);
}
bool FSOUND_SetMute(int channel, bool mute) {
    return GetFsoundBackend().SetMute(channel, mute);
}
bool FSOUND_SetPriority(int channel, int priority) {
    return GetFsoundBackend().SetPriority(channel, priority);
}
bool FSOUND_3D_SetAttributes(int channel, const float* position, const float* velocity) {
    return GetFsoundBackend().Set3DAttributes(channel, position, velocity);
}
bool FSOUND_3D_SetMinMaxDistance(int channel, float minDistance, float maxDistance) {
    return GetFsoundBackend().Set3DMinMaxDistance(channel, minDistance, maxDistance);
}
FSOUND_STREAM* FSOUND_Stream_Open(const char* name, unsigned mode, int offset, int length) {
    return GetFsoundBackend().StreamOpen(name, mode, offset, length);
}
bool FSOUND_Stream_SetMode(FSOUND_STREAM* stream, unsigned mode) {
    return GetFsoundBackend().StreamSetMode(stream, mode);
}
int FSOUND_Stream_PlayEx(int channel, FSOUND_STREAM* stream, void* dsp, bool paused) {
    return GetFsoundBackend().StreamPlayEx(channel, stream, dsp, paused);
}
bool FSOUND_Stream_Close(FSOUND_STREAM* stream) {
    return GetFsoundBackend().StreamClose(stream);
}
