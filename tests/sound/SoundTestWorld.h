#pragma once
// A sound-system test world: the recording backend, a resource manager with the sample resources
// registered, and a program folder with "sound" and "music" folders to fill.
#include <memory>
#include <string>
#include <string_view>

#include "core/HalixResourceManager.h"
#include "sound/HalixSoundSample.h"
#include "sound/HalixSoundSystem.h"
#include "support/RecordingFsoundBackend.h"
#include "support/TempDir.h"

namespace soundtest {

// A PCM WAVE file, mono 16-bit, written field by field.
inline std::string PcmWave(int samples = 8) {
    std::string out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    auto u16 = [&](uint16_t v) {
        out.push_back(static_cast<char>(v & 0xFF));
        out.push_back(static_cast<char>(v >> 8));
    };
    const uint32_t dataBytes = static_cast<uint32_t>(samples) * 2;
    out += "RIFF";
    u32(4 + 8 + 16 + 8 + dataBytes);
    out += "WAVE";
    out += "fmt ";
    u32(16);
    u16(1);          // PCM
    u16(1);          // channels
    u32(22050);      // sample rate
    u32(22050 * 2);  // byte rate
    u16(2);          // block align
    u16(16);         // bits per sample
    out += "data";
    u32(dataBytes);
    for (int i = 0; i < samples; ++i) u16(static_cast<uint16_t>(i * 1000));
    return out;
}

struct SoundWorld {
    SoundWorld() {
        HalixSoundSample::RegisterWithFactory();
        manager = new HalixResourceManager();
        manager->SetBudgets(64u << 20, 64u << 20, 64u << 20, 64u << 20);
    }
    ~SoundWorld() {
        system.reset();
        delete manager;
    }
    // A file under the program folder, by a Windows-style relative path ("sound\\interface\\a.wav").
    std::string Put(std::string_view relative, std::string_view bytes = {}) {
        std::string host(relative);
        for (char& c : host)
            if (c == '\\') c = '/';
        return dir.Write(host, bytes.empty() ? std::string_view(wave) : bytes);
    }
    HalixSoundSystem& Start() {
        system.reset();
        system = std::make_unique<HalixSoundSystem>(nullptr, Folder().c_str());
        return *system;
    }
    std::string Folder() const { return dir.Path() + programSubFolder; }
    // The listener at a world position, and the entity voices ranked from there (the cache's frame
    // work runs before the listener moves, so it takes two frames).
    void ListenAt(float x, float y, float z) {
        const float p[3] = {x, y, z};
        const float forward[3] = {0.0f, 0.0f, 1.0f};
        system->UpdateListener(p, forward, 0.0f, false);
        system->UpdateListener(p, forward, 0.0f, false);
    }

    testsupport::RecordingFsoundBackend backend;
    testsupport::TempDir dir;
    std::string programSubFolder;
    std::string wave = PcmWave();
    HalixResourceManager* manager = nullptr;
    std::unique_ptr<HalixSoundSystem> system;
};

}  // namespace soundtest
