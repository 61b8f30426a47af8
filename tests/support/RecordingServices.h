#pragma once
// A sound subsystem that records what it was asked to play, installed in the service hub
// while it lives (the previous service comes back after it).
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "core/NeutralServices.h"
#include "core/ServiceHub.h"
#include "platform/d3d9/D3DXMath.h"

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

class RecordingSound final : public NeutralSoundServices {
public:
    RecordingSound() : m_Previous(Services().InstalledSound()) { Services().SetSound(this); }
    ~RecordingSound() override { Services().SetSound(m_Previous); }
    RecordingSound(const RecordingSound&) = delete;
    RecordingSound& operator=(const RecordingSound&) = delete;

    int PlayInterfaceSound(const char* fileName, bool, float) override {
        sounds.emplace_back(fileName ? fileName : "");
        return static_cast<int>(sounds.size());
    }
    bool StopInterfaceSound(int channel, float) override {
        stoppedChannels.push_back(channel);
        return true;
    }
    int PlayEntitySound(const char* fileName, const D3DXVECTOR3& position, bool, float, float, float volume,
                        int) override {
        entitySounds.emplace_back(fileName ? fileName : "");
        entitySoundPositions.push_back(position);
        entitySoundVolumes.push_back(volume);
        return 1000 + static_cast<int>(entitySounds.size());
    }
    int PlaySystemVoice(const char* fileName) override {
        voices.emplace_back(fileName ? fileName : "");
        return static_cast<int>(voices.size());
    }
    int PlayMessageVoice(const char* text) override {
        messageVoices.emplace_back(text ? text : "");
        return -1;
    }
    bool PlayMusic(const char* fileName, bool, float) override {
        music = fileName ? fileName : "";
        return true;
    }
    bool IsMusicPlaying(const char* fileName) override { return fileName && music == fileName; }
    bool StopMusic(const char* fileName, float) override {
        stoppedMusic.emplace_back(fileName ? fileName : "");
        if (fileName && music == fileName) music.clear();
        return true;
    }
    void StopAllSounds() override { ++soundStops; }
    void ChangeBackgroundMusic(const char* fileName, int) override { music = fileName ? fileName : ""; }
    std::string GetCurrentBackgroundMusic() override { return music; }

    std::vector<std::string> sounds, entitySounds, voices, messageVoices, stoppedMusic;
    std::vector<D3DXVECTOR3> entitySoundPositions;
    std::vector<float> entitySoundVolumes;
    std::vector<int> stoppedChannels;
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

// The frame manager's screens as a test sets them: the frame and sheet ids it names, the sheets it was
// given, and what was asked of the login error box and the loading sheet.
class RecordingScreens final : public ScreenServices {
public:
    RecordingScreens() : m_Previous(Services().InstalledScreens()) { Services().SetScreens(this); }
    ~RecordingScreens() override { Services().SetScreens(m_Previous); }
    RecordingScreens(const RecordingScreens&) = delete;
    RecordingScreens& operator=(const RecordingScreens&) = delete;

    int32_t CurrentFrameId() override { return frameId; }
    int32_t CurrentSheetId() override { return sheetId; }
    SheetClass* FindSheet(int32_t id) override {
        auto it = sheets.find(id);
        return it == sheets.end() ? nullptr : it->second;
    }
    bool GameFrameExists() override { return gameFrame; }
    void ShowLoginErrorBox(int32_t code) override { loginErrors.push_back(code); }
    void SetLoginStep(int32_t step) override { steps.push_back(step); }
    void ReportLoginFail(int32_t protocol, int32_t result) override { fails.emplace_back(protocol, result); }

    int32_t frameId = 0;
    int32_t sheetId = 0;
    bool gameFrame = false;
    std::map<int32_t, SheetClass*> sheets;
    std::vector<int32_t> loginErrors, steps;
    std::vector<std::pair<int32_t, int32_t>> fails;

private:
    ScreenServices* m_Previous;
};

}  // namespace testsupport
