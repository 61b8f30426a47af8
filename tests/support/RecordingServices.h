#pragma once
// A sound subsystem that records what it was asked to play, installed in the service hub
// while it lives (the previous service comes back after it).
#include <string>
#include <vector>

#include "core/NeutralServices.h"
#include "core/ServiceHub.h"

namespace testsupport {

// A fake service in its hub slot while it lives, the previous one back after. It answers like an
// empty slot (nothing held, nothing shown) until a test's subclass overrides what it records or
// answers; the subclass says which neighbour it stands in for.
template <class Neutral, class Interface, Interface* (ServiceHub::*Installed)() const,
          void (ServiceHub::*Install)(Interface*)>
class ScopedService : public Neutral {
public:
    ScopedService() : m_Previous((Services().*Installed)()) { (Services().*Install)(this); }
    ~ScopedService() override { (Services().*Install)(m_Previous); }
    ScopedService(const ScopedService&) = delete;
    ScopedService& operator=(const ScopedService&) = delete;

private:
    Interface* m_Previous;
};

using FakeSkills =
    ScopedService<NeutralSkillServices, SkillServices, &ServiceHub::InstalledSkills, &ServiceHub::SetSkills>;
using FakeEffects = ScopedService<NeutralEffectServices, EffectServices, &ServiceHub::InstalledEffects,
                                  &ServiceHub::SetEffects>;
using FakeTargeting = ScopedService<NeutralTargetingServices, TargetingServices,
                                    &ServiceHub::InstalledTargeting, &ServiceHub::SetTargeting>;
using FakeItemWindows = ScopedService<NeutralItemWindowServices, ItemWindowServices,
                                      &ServiceHub::InstalledItemWindows, &ServiceHub::SetItemWindows>;

class RecordingSound final : public SoundServices {
public:
    RecordingSound() : m_Previous(Services().InstalledSound()) { Services().SetSound(this); }
    ~RecordingSound() override { Services().SetSound(m_Previous); }
    RecordingSound(const RecordingSound&) = delete;
    RecordingSound& operator=(const RecordingSound&) = delete;

    int PlayInterfaceSound(const char* fileName, int, int) override {
        sounds.emplace_back(fileName ? fileName : "");
        return static_cast<int>(sounds.size());
    }
    void StopInterfaceSound(int, float) override {}
    void PlaySystemVoice(const char* fileName) override { voices.emplace_back(fileName ? fileName : ""); }
    void PlayMusic(const char* fileName) override { music = fileName ? fileName : ""; }
    bool IsMusicPlaying(const char* fileName) override { return fileName && music == fileName; }
    void StopMusic(const char* fileName) override {
        stoppedMusic.emplace_back(fileName ? fileName : "");
        if (fileName && music == fileName) music.clear();
    }
    void StopAllSounds() override { ++soundStops; }
    void ChangeBackgroundMusic(const char* fileName) override { music = fileName ? fileName : ""; }

    std::vector<std::string> sounds, voices, stoppedMusic;
    std::string music;
    int soundStops = 0;

private:
    SoundServices* m_Previous;
};

// The chat window set's system lines, recorded the same way.
class RecordingChat final : public ChatServices {
public:
    RecordingChat() : m_Previous(Services().InstalledChat()) { Services().SetChat(this); }
    ~RecordingChat() override { Services().SetChat(m_Previous); }
    RecordingChat(const RecordingChat&) = delete;
    RecordingChat& operator=(const RecordingChat&) = delete;

    void AddSystemMessage(const char* text, int kind) override {
        lines.emplace_back(text ? text : "");
        kinds.push_back(kind);
    }
    void OpenInput() override { ++inputsOpened; }
    bool ProcessInputText(const char* text) override {
        processed.emplace_back(text ? text : "");
        return true;
    }

    std::vector<std::string> lines, processed;
    std::vector<int> kinds;
    int inputsOpened = 0;

private:
    ChatServices* m_Previous;
};

}  // namespace testsupport
