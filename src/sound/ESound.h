#pragma once
// The engine resource of category 70 (files ending in "mp3"): a sound file described through the WAVE
// reader as a buffer description. Created empty; the resource manager loads it on first use.
#include <cstdint>
#include <memory>

#include "core/HalixResource.h"
#include "sound/WaveFileReader.h"

struct SoundBufferDesc {
    uint32_t size = 36;
    uint32_t flags = 0;  // kFlag3D for a 3D sound
    uint32_t bytes = 0;
    uint32_t reserved = 0;
    const WAVEFORMATEX* format = nullptr;  // the reader's, not a copy
    uint8_t algorithm[16] = {};
};

class ESound : public HalixResource {
public:
    static constexpr uint32_t kFlag3D = 16;
    static constexpr int kCategory = 70;

    ESound();
    ~ESound() override;

    // Registers the class with the resource factory for its category.
    static void RegisterWithFactory();

    // The request's loadMode carries the 3D flag: a sound resource has no other use for it.
    bool Create(ResHandle handle, const ResourceRequest& request) override;
    void Destroy() override;
    bool Load(EngineMemoryFile* file, int flag) override;
    // The reader is freed only through Destroy (locked by Unload and Evict).
    bool ReleaseData() override { return false; }
    bool Recreate() override;
    bool Unload() override;
    bool Evict() override;
    bool IsUnloaded() override;

    // The HRESULT of a load: 0 when the buffer description was filled.
    HRESULT LoadWave();

    const SoundBufferDesc& GetBufferDesc() const { return m_Desc; }
    const WaveFileReader* GetReader() const { return m_pReader.get(); }
    bool Is3D() const { return m_3D; }

private:
    void Report(uint32_t code, const char* what, int line) const;

    SoundBufferDesc m_Desc;
    std::unique_ptr<WaveFileReader> m_pReader;
    bool m_3D = false;
};
