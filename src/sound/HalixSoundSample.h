#pragma once
// A loaded sound effect as an engine resource (category 60): created from a WAVE file name, loaded
// on first use by the resource manager, played by the sound system's voice cache.
#include "core/HalixResource.h"
#include "platform/sound/Fsound.h"

class EngineMemoryFile;

class HalixSoundSample : public HalixResource {
public:
    // Sample modes: from memory (a packed file) or from a file name, 3D or 2D.
    static constexpr unsigned kMemory3D =
        FSOUND_FORCEMONO | FSOUND_LOADMEMORY | FSOUND_HW3D | FSOUND_LOOP_NORMAL;
    static constexpr unsigned kMemory2D = FSOUND_HW2D | FSOUND_LOADMEMORY | FSOUND_LOOP_NORMAL;
    static constexpr unsigned kFile3D = FSOUND_FORCEMONO | FSOUND_HW3D | FSOUND_LOOP_NORMAL;
    static constexpr unsigned kFile2D = FSOUND_HW2D | FSOUND_LOOP_NORMAL;
    // A request whose load mode is this value makes a 3D sample.
    static constexpr int kLoad3D = 1;

    HalixSoundSample() = default;
    ~HalixSoundSample() override;

    // Registers the category's factory with the resource factory.
    static void RegisterWithFactory();

    // Takes the file's size (the budgets read it) and registers with the resource manager; loads nothing.
    bool Create(ResHandle handle, const ResourceRequest& request) override;
    void Destroy() override;
    // From the memory file's bytes when it holds data, otherwise from the resource's file name.
    bool Load(EngineMemoryFile* file, int flag) override;
    bool Recreate() override;
    bool IsUnloaded() override;
    // Samples are kept once loaded: the budget trims do not drop them.
    bool ReleaseData() override { return false; }

    FSOUND_SAMPLE* GetSample() const { return m_Sample; }
    bool Is3D() const { return m_Is3D; }

private:
    bool LoadFrom(const char* source, unsigned mode, int length);

    bool m_Is3D = false;
    FSOUND_SAMPLE* m_Sample = nullptr;
};
