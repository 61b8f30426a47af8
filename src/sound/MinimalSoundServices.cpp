#include "sound/MinimalSoundServices.h"

#include "core/ClientLog.h"

namespace {
void FirstUse(const char* operation) {
    ClientLogOnce(std::string("sound.standin.") + operation,
                  "sound: %s asked; no sound system yet, nothing plays", operation);
}
}  // namespace

int MinimalSoundServices::PlayInterfaceSound(const char*, int, int) {
    FirstUse("PlayInterfaceSound");
    return -1;
}

void MinimalSoundServices::StopInterfaceSound(int, float) {
    FirstUse("StopInterfaceSound");
}

void MinimalSoundServices::PlaySystemVoice(const char*) {
    FirstUse("PlaySystemVoice");
}

void MinimalSoundServices::PlayMusic(const char* fileName) {
    FirstUse("PlayMusic");
    m_Music = fileName ? fileName : "";
}

bool MinimalSoundServices::IsMusicPlaying(const char* fileName) {
    return fileName && !m_Music.empty() && m_Music == fileName;
}

void MinimalSoundServices::StopMusic(const char* fileName) {
    FirstUse("StopMusic");
    if (fileName && m_Music == fileName) m_Music.clear();
}

void MinimalSoundServices::StopAllSounds() {
    FirstUse("StopAllSounds");
    m_Music.clear();
}

void MinimalSoundServices::ChangeBackgroundMusic(const char* fileName) {
    FirstUse("ChangeBackgroundMusic");
    m_Music = fileName ? fileName : "";
}
