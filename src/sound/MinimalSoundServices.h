#pragma once
// The sound services while no sound system runs (before start-up and after its shutdown).
// Minimal: nothing plays; each operation logs its first use by name, and music remembers only
// which file it was asked to play.
#include <string>

#include "core/NeutralServices.h"

class MinimalSoundServices final : public NeutralSoundServices {
public:
    bool IsStandIn() const override { return true; }
    bool PlayMusic(const char* fileName, bool loop, float fadeSeconds) override;
    bool IsMusicPlaying(const char* fileName) override;
    bool StopMusic(const char* fileName, float fadeSeconds) override;
    void StopAllSounds() override;
    void ChangeBackgroundMusic(const char* fileName, int loop) override;
    std::string GetCurrentBackgroundMusic() override { return m_Music; }

protected:
    void Unserved(const char* operation) override;

private:
    std::string m_Music;
};
