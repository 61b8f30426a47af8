#pragma once
// The sound services until the sound system is built. Minimal for now: nothing plays; each operation
// logs its first use by name, and music remembers only which file it was asked to play.
#include <string>

#include "core/ServiceHub.h"

class MinimalSoundServices final : public SoundServices {
public:
    bool IsStandIn() const override { return true; }
    int PlayInterfaceSound(const char* fileName, int flag, int unused) override;
    void StopInterfaceSound(int channel, float fadeSeconds) override;
    void PlaySystemVoice(const char* fileName) override;
    void PlayMusic(const char* fileName) override;
    bool IsMusicPlaying(const char* fileName) override;
    void StopMusic(const char* fileName) override;
    void StopAllSounds() override;
    void ChangeBackgroundMusic(const char* fileName) override;

private:
    std::string m_Music;
};
