#pragma once
// The one object through which the client makes sound: starts the sound layer, owns the sample voice
// cache, the interface and entity sound banks and the music table, keeps the player's volumes and
// mutes, places the 3D listener once a frame and sets the reverb environment. Every operation runs on
// the main thread under one re-entrant lock.
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "core/ResHandle.h"
#include "platform/d3d9/D3DXMath.h"
#include "platform/win32/WinDefs.h"

class SndBufferCache;
class HalixStreamSound;

class HalixSoundSystemBase {
public:
    virtual ~HalixSoundSystemBase();
};

class HalixSoundSystem : public HalixSoundSystemBase {
public:
    static constexpr float kWorldToSound = 1.8f / 200.0f;
    static constexpr float kMinVersion = 3.75f;
    static constexpr int kMixRate = 44100;
    static constexpr int kSoftwareChannels = 32;
    static constexpr int kBackgroundTrackVolume = 216;
    static constexpr float kFarthest = 1000000000.0f;
    static constexpr long kFail = static_cast<long>(0x80004005);

    using Bank = std::map<std::string, ResHandle>;

    // `programFolder` is the folder the "sound" and "music" folders lie in (the 3D system's module path).
    HalixSoundSystem(HWND window, const char* programFolder);
    ~HalixSoundSystem() override;
    HalixSoundSystem(const HalixSoundSystem&) = delete;
    HalixSoundSystem& operator=(const HalixSoundSystem&) = delete;

    static HalixSoundSystem* GetInstance() { return s_pInstance; }

    long InitFmod(HWND window);
    bool IsActive() const { return m_Active; }

    // Volumes 0..1 and mutes.
    void SetSoundVolume(float volume);
    float GetSoundVolume() const { return m_SoundVolume; }
    void SetMusicVolume(float volume);
    float GetMusicVolume() const { return m_MusicVolume; }
    void SetMasterVolume(float volume);
    float GetMasterVolume() const { return m_MasterVolume; }
    int GetEffectChannelVolume() const { return m_EffectChannelVolume; }
    int GetMusicChannelVolume() const { return m_MusicChannelVolume; }
    void SetSoundMute(bool mute);
    void SetMusicMute(bool mute);
    void SetMasterMute(bool mute);
    bool IsSoundMuted() const { return m_SoundMute; }
    bool IsMusicMuted() const { return m_MusicMute; }
    bool IsMasterMuted() const { return m_MasterMute; }

    // Listener: world position and forward direction, the frame's time step in seconds.
    void SetListenerAtCamera(bool atCamera) { m_ListenerAtCamera = atCamera; }
    bool IsListenerAtCamera() const { return m_ListenerAtCamera; }
    void UpdateListener(const float* position, const float* direction, float dt, bool twoListeners);

    // 0 off, 1..23 the environments generic .. underwater.
    bool SetReverbPreset(unsigned index);
    void ResetReverb();

    // Interface (2D) sounds by file name; the name is lower-cased in place. A channel or -1.
    int PlayInterfaceSound(std::string& name, bool loop, float fadeIn);
    int PlayInterfaceSound(const char* name, bool loop, float fadeIn);
    bool StopInterfaceSound(int channel, float fadeOut);
    // Entity (3D) sounds: "folder\file.wav" or a bare file of the entity folder, at a world position.
    int PlayEntitySound(const std::string& name, const float* position, bool loop, float minDistance,
                        float maxDistance, float volumeScale, int priority);
    int PlayEntitySound(const char* name, const float* position, bool loop, float minDistance,
                        float maxDistance, float volumeScale, int priority);
    int PlayEntitySound(const std::string& name, const D3DXVECTOR3* position, bool loop, float minDistance,
                        float maxDistance, float volumeScale, int priority) {
        return PlayEntitySound(name, position ? &position->x : nullptr, loop, minDistance, maxDistance,
                               volumeScale, priority);
    }
    int PlayEntitySound(const char* name, const D3DXVECTOR3* position, bool loop, float minDistance,
                        float maxDistance, float volumeScale, int priority) {
        return PlayEntitySound(name, position ? &position->x : nullptr, loop, minDistance, maxDistance,
                               volumeScale, priority);
    }
    bool StopEntitySound(int channel);
    bool IsEntitySoundPlaying(int channel);
    void StopAllSounds();
    void SetEntitySoundsEnabled(bool enabled) { m_EntitySoundsEnabled = enabled; }
    bool AreEntitySoundsEnabled() const { return m_EntitySoundsEnabled; }

    // Music by name under the music folder; the name is lower-cased in place. True when the name is
    // known (playing now, already playing, or silent because its file could not be opened).
    bool PlayMusic(std::string& name, bool loop, float fadeIn);
    bool PlayMusic(const char* name, bool loop, float fadeIn);
    bool StopMusic(std::string& name, float fadeOut);
    bool StopMusic(const char* name, float fadeOut);
    bool IsMusicPlaying(std::string& name);
    bool IsMusicPlaying(const char* name);

    // The streams call these from Play and Stop.
    void AddPlayingStream(HalixStreamSound* stream);
    void RemovePlayingStream(HalixStreamSound* stream);

    // What start-up found (diagnostics and tests).
    SndBufferCache* GetCache() const { return m_Cache.get(); }
    const Bank& GetInterfaceBank() const { return m_InterfaceBank; }
    const Bank& GetDefaultEntityBank() const { return m_DefaultEntityBank; }
    const Bank* FindEntityBank(const std::string& folder) const;
    size_t EntityBankCount() const { return m_EntityBanks.size(); }
    HalixStreamSound* FindMusic(const std::string& name) const;
    size_t MusicCount() const { return m_Music.size(); }
    size_t PlayingStreamCount() const { return m_PlayingStreams.size(); }
    bool HasHardware3D() const { return m_Hardware3D; }
    bool HasEax2() const { return m_Eax2; }
    bool HasEax3() const { return m_Eax3; }
    bool IsWinMMUsable() const { return m_WinMMUsable; }
    bool IsDirectSoundUsable() const { return m_DirectSoundUsable; }
    int GetHardware3DChannels() const { return m_Hardware3DChannels; }
    const std::string& GetProgramFolder() const { return m_ProgramFolder; }

private:
    friend class HalixSoundSystemBase;

    void LoadInterfaceBank();
    void LoadEntityBanksFromPack();
    void LoadEntitySoundFolder(const std::string& path, int depth);
    void AddEntitySound(const std::string& folder, const std::string& file, const std::string& fullPath);
    void EnterEntitySound(const std::string& folder, const std::string& file, ResHandle handle);
    void RegisterMusic();
    void ReleaseSounds();
    void ApplyMusicVolume(int volume);
    void ApplyMusicMute(bool mute);
    ResHandle CreateSample(const std::string& path, bool is3D);
    const Bank* FindBankOf(const std::string& name, std::string& file) const;

    inline static HalixSoundSystem* s_pInstance = nullptr;

    Bank m_DefaultEntityBank;
    Bank m_InterfaceBank;
    std::vector<HalixStreamSound*> m_PlayingStreams;
    std::map<std::string, std::unique_ptr<HalixStreamSound>> m_Music;
    std::unique_ptr<SndBufferCache> m_Cache;
    mutable std::recursive_mutex m_Lock;
    float m_LastListener[3] = {};
    bool m_Active = true;
    int m_EffectChannelVolume = 127;
    int m_MusicChannelVolume = 127;
    float m_SoundVolume = 0.5f, m_MusicVolume = 0.5f, m_MasterVolume = 1.0f;
    bool m_SoundMute = false, m_MusicMute = false, m_MasterMute = false;
    std::map<std::string, std::unique_ptr<Bank>> m_EntityBanks;
    bool m_EntitySoundsEnabled = true;
    bool m_ListenerAtCamera = false;
    bool m_WinMMUsable = false, m_DirectSoundUsable = false, m_Hardware3D = false, m_Eax2 = false,
         m_Eax3 = false;
    unsigned char m_Hardware2DChannels = 32, m_Hardware3DChannels = 32;
    std::string m_ProgramFolder;
};
