#include "platform/sound/Fsound.h"

// Placeholder until the OpenAL Soft backend lands: no output can be started.
namespace {
class NoOutputBackend final : public FsoundBackend {
public:
    float GetVersion() override { return 3.75f; }
    bool SetOutput(int) override { return true; }
    int GetOutput() override { return FSOUND_OUTPUT_NOSOUND; }
    bool Init(int, int, unsigned) override { return false; }
    void Close() override {}
    int GetNumDrivers() override { return 0; }
    bool GetDriverCaps(int, unsigned* caps) override {
        if (caps) *caps = 0;
        return false;
    }
    bool SetDriver(int) override { return false; }
    bool SetMixer(int) override { return false; }
    int GetMixer() override { return 0; }
    bool SetHWND(HWND) override { return false; }
    bool GetNumHWChannels(int*, int*, int*) override { return false; }
    bool StreamSetBufferSize(int) override { return false; }
    int GetError() override { return FMOD_ERR_INIT; }
    void ListenerSetCurrent(int, int) override {}
    void ListenerSetAttributes(const float*, const float*, float, float, float, float, float,
                               float) override {}
    void ListenerGetAttributes(float*, float*, float*, float*, float*, float*, float*, float*) override {}
    void Update() override {}
    bool ReverbSetProperties(const FSOUND_REVERB_PROPERTIES&) override { return false; }
    FSOUND_SAMPLE* SampleLoad(int, const char*, unsigned, int, int) override { return nullptr; }
    void SampleFree(FSOUND_SAMPLE*) override {}
    int PlaySoundEx(int, FSOUND_SAMPLE*, void*, bool) override { return -1; }
    bool StopSound(int) override { return false; }
    bool IsPlaying(int) override { return false; }
    bool SetPaused(int, bool) override { return false; }
    bool SetLoopMode(int, unsigned) override { return false; }
    bool SetVolume(int, int) override { return false; }
    bool SetMute(int, bool) override { return false; }
    bool SetPriority(int, int) override { return false; }
    bool Set3DAttributes(int, const float*, const float*) override { return false; }
    bool Set3DMinMaxDistance(int, float, float) override { return false; }
    FSOUND_STREAM* StreamOpen(const char*, unsigned, int, int) override { return nullptr; }
    bool StreamSetMode(FSOUND_STREAM*, unsigned) override { return false; }
    int StreamPlayEx(int, FSOUND_STREAM*, void*, bool) override { return -1; }
    bool StreamClose(FSOUND_STREAM*) override { return false; }
};
}  // namespace

std::unique_ptr<FsoundBackend> CreateOpenAlFsoundBackend() {
    return std::make_unique<NoOutputBackend>();
}

FSOUND_REVERB_PROPERTIES FSOUND_ReverbPreset(int environment) {
    FSOUND_REVERB_PROPERTIES off;
    off.Environment = environment >= 0 && environment <= 22 ? environment : -1;
    return off;
}
