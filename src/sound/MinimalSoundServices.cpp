/*
 * Stores the last requested music name for IsMusicPlaying to compare and the stop calls to clear,
 * without playing anything.
 */
#include "sound/MinimalSoundServices.h"

#include "core/ClientLog.h"

// The operation name is part of the key, so each operation gets its own single log entry.
void MinimalSoundServices::Unserved(const char* operation) {
    ClientLogOnce(std::string("sound.standin.") + operation,
                  "sound: %s asked; no sound system runs, nothing plays", operation);
}

bool MinimalSoundServices::PlayMusic(const char* fileName, bool, float) {
    Unserved("PlayMusic");
    m_Music = fileName ? fileName : "";
    return false;
}

bool MinimalSoundServices::IsMusicPlaying(const char* fileName) {
    // The empty check keeps an empty name from matching when nothing is remembered.
    return fileName && !m_Music.empty() && m_Music == fileName;
}

bool MinimalSoundServices::StopMusic(const char* fileName, float) {
    Unserved("StopMusic");
    if (fileName && m_Music == fileName) m_Music.clear();
    return false;
}

void MinimalSoundServices::StopAllSounds() {
    Unserved("StopAllSounds");
    m_Music.clear();
}

void MinimalSoundServices::ChangeBackgroundMusic(const char* fileName, int) {
    Unserved("ChangeBackgroundMusic");
    m_Music = fileName ? fileName : "";
}
