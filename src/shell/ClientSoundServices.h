#pragma once
// The hub's sound slot in the running client: the sound system's operations, the client manager's
// voices and the zone music player's background music. Before the 3D start-up has made the sound
// system (and after the client manager has deleted it) it answers as the stand-in does.
#include "sound/MinimalSoundServices.h"

class ClientSoundServices final : public SoundServices {
public:
    static ClientSoundServices& Instance();

    bool IsStandIn() const override;
    int PlayInterfaceSound(const char* fileName, bool loop, float fadeSeconds) override;
    bool StopInterfaceSound(int channel, float fadeSeconds) override;
    int PlayEntitySound(const char* fileName, const D3DXVECTOR3& position, bool loop, float minDistance,
                        float maxDistance, float volumeScale, int priority) override;
    bool StopEntitySound(int channel) override;
    bool IsEntitySoundPlaying(int channel) override;
    void StopAllSounds() override;
    void SetEntitySoundsEnabled(bool enabled) override;
    int PlaySystemVoice(const char* fileName) override;
    int PlayMessageVoice(const char* text) override;
    bool PlayMusic(const char* fileName, bool loop, float fadeSeconds) override;
    bool IsMusicPlaying(const char* fileName) override;
    bool StopMusic(const char* fileName, float fadeSeconds) override;
    void ChangeBackgroundMusic(const char* fileName, int loop) override;
    std::string GetCurrentBackgroundMusic() override;
    void SetSoundVolume(float volume) override;
    void SetMusicVolume(float volume) override;
    void SetMasterVolume(float volume) override;
    float GetMusicVolume() override;
    void SetSoundMute(bool mute) override;
    void SetMusicMute(bool mute) override;
    void SetMasterMute(bool mute) override;
    bool SetReverbPreset(unsigned index) override;
    void ResetReverb() override;

private:
    MinimalSoundServices m_Absent;
};
