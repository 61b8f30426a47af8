/*
 * Forwards the game's sound calls to whichever object can serve them at that moment. Effects,
 * music, volumes, mutes and reverb go to the sound system, voices to the client manager, and both
 * fall back to m_Absent while their target does not exist. The two background music calls go
 * straight to free functions and have no fallback. The target is looked up again on each call, so
 * callers may hold on to the one instance across the sound system's creation and deletion.
 */
#include "shell/ClientSoundServices.h"

#include "shell/GameClientManagerClass.h"
#include "sound/CZoneBgmPlayer.h"
#include "sound/HalixSoundSystem.h"

namespace {
// The pointer is not kept between calls: a stored one would dangle once the sound system is
// deleted.
HalixSoundSystem* System() {
    return HalixSoundSystem::GetInstance();
}
const char* Name(const char* fileName) {
    return fileName ? fileName : "";
}
}  // namespace

// Allocated on the first call and never deleted, so no static destructor ends it before a late
// caller and the returned reference stays valid.
ClientSoundServices& ClientSoundServices::Instance() {
    // Lives for the whole process: sounds may be asked for during the exit.
    static ClientSoundServices* services = new ClientSoundServices;
    return *services;
}

// Looks at the sound system alone. The voices depend on the client manager instead, so they may
// reach a real target while this returns true.
bool ClientSoundServices::IsStandIn() const {
    return System() == nullptr;
}

int ClientSoundServices::PlayInterfaceSound(const char* fileName, bool loop, float fadeSeconds) {
    if (HalixSoundSystem* s = System()) return s->PlayInterfaceSound(Name(fileName), loop, fadeSeconds);
    return m_Absent.PlayInterfaceSound(fileName, loop, fadeSeconds);
}

bool ClientSoundServices::StopInterfaceSound(int channel, float fadeSeconds) {
    if (HalixSoundSystem* s = System()) return s->StopInterfaceSound(channel, fadeSeconds);
    return m_Absent.StopInterfaceSound(channel, fadeSeconds);
}

int ClientSoundServices::PlayEntitySound(const char* fileName, const D3DXVECTOR3& position, bool loop,
                                         float minDistance, float maxDistance, float volumeScale,
                                         int priority) {
    // The position arrives as a reference and goes on as an address into the caller's vector, so
    // the sound system gets a non-null pointer here.
    if (HalixSoundSystem* s = System())
        return s->PlayEntitySound(Name(fileName), &position, loop, minDistance, maxDistance, volumeScale,
                                  priority);
    return m_Absent.PlayEntitySound(fileName, position, loop, minDistance, maxDistance, volumeScale,
                                    priority);
}

bool ClientSoundServices::StopEntitySound(int channel) {
    if (HalixSoundSystem* s = System()) return s->StopEntitySound(channel);
    return m_Absent.StopEntitySound(channel);
}

bool ClientSoundServices::IsEntitySoundPlaying(int channel) {
    if (HalixSoundSystem* s = System()) return s->IsEntitySoundPlaying(channel);
    return m_Absent.IsEntitySoundPlaying(channel);
}

void ClientSoundServices::StopAllSounds() {
    if (HalixSoundSystem* s = System()) return s->StopAllSounds();
    m_Absent.StopAllSounds();
}

void ClientSoundServices::SetEntitySoundsEnabled(bool enabled) {
    if (HalixSoundSystem* s = System()) return s->SetEntitySoundsEnabled(enabled);
    m_Absent.SetEntitySoundsEnabled(enabled);
}

// Chooses by the client manager, not by the sound system, so this can take a different branch from
// the other sound calls made at the same time.
int ClientSoundServices::PlaySystemVoice(const char* fileName) {
    if (GameClientManagerClass* manager = GameClientManagerClass::GetInstance())
        return manager->PlaySystemVoice(Name(fileName));
    return m_Absent.PlaySystemVoice(fileName);
}

// The argument is a text rather than a file name, but null becomes an empty string in the same
// way.
int ClientSoundServices::PlayMessageVoice(const char* text) {
    if (GameClientManagerClass* manager = GameClientManagerClass::GetInstance())
        return manager->PlayMessageVoice(Name(text));
    return m_Absent.PlayMessageVoice(text);
}

bool ClientSoundServices::PlayMusic(const char* fileName, bool loop, float fadeSeconds) {
    if (HalixSoundSystem* s = System()) return s->PlayMusic(Name(fileName), loop, fadeSeconds);
    return m_Absent.PlayMusic(fileName, loop, fadeSeconds);
}

bool ClientSoundServices::IsMusicPlaying(const char* fileName) {
    if (HalixSoundSystem* s = System()) return s->IsMusicPlaying(Name(fileName));
    return m_Absent.IsMusicPlaying(fileName);
}

bool ClientSoundServices::StopMusic(const char* fileName, float fadeSeconds) {
    if (HalixSoundSystem* s = System()) return s->StopMusic(Name(fileName), fadeSeconds);
    return m_Absent.StopMusic(fileName, fadeSeconds);
}

// The leading :: is needed: an unqualified name would find this method again and call itself
// without end.
void ClientSoundServices::ChangeBackgroundMusic(const char* fileName, int loop) {
    ::ChangeBackgroundMusic(Name(fileName), loop);
}

// Also needs the :: to reach the free function. The string is returned by value, so the caller
// owns its copy.
std::string ClientSoundServices::GetCurrentBackgroundMusic() {
    return ::GetCurrentBackgroundMusic();
}

// A volume or mute reaches only the target present at the time. Nothing here copies a value set on
// m_Absent to a sound system made later.
void ClientSoundServices::SetSoundVolume(float volume) {
    if (HalixSoundSystem* s = System()) return s->SetSoundVolume(volume);
    m_Absent.SetSoundVolume(volume);
}

void ClientSoundServices::SetMusicVolume(float volume) {
    if (HalixSoundSystem* s = System()) return s->SetMusicVolume(volume);
    m_Absent.SetMusicVolume(volume);
}

void ClientSoundServices::SetMasterVolume(float volume) {
    if (HalixSoundSystem* s = System()) return s->SetMasterVolume(volume);
    m_Absent.SetMasterVolume(volume);
}

float ClientSoundServices::GetMusicVolume() {
    if (HalixSoundSystem* s = System()) return s->GetMusicVolume();
    return m_Absent.GetMusicVolume();
}

void ClientSoundServices::SetSoundMute(bool mute) {
    if (HalixSoundSystem* s = System()) return s->SetSoundMute(mute);
    m_Absent.SetSoundMute(mute);
}

void ClientSoundServices::SetMusicMute(bool mute) {
    if (HalixSoundSystem* s = System()) return s->SetMusicMute(mute);
    m_Absent.SetMusicMute(mute);
}

void ClientSoundServices::SetMasterMute(bool mute) {
    if (HalixSoundSystem* s = System()) return s->SetMasterMute(mute);
    m_Absent.SetMasterMute(mute);
}

// The index is passed on unchecked, and the result is the answer of whichever object received it.
bool ClientSoundServices::SetReverbPreset(unsigned index) {
    if (HalixSoundSystem* s = System()) return s->SetReverbPreset(index);
    return m_Absent.SetReverbPreset(index);
}

void ClientSoundServices::ResetReverb() {
    if (HalixSoundSystem* s = System()) return s->ResetReverb();
    m_Absent.ResetReverb();
}
