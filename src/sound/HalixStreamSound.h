#pragma once
// One music file played as a stream: opened on play, closed when it ends or is stopped, with linear
// fades against the music channel volume.
#include <string>

#include "platform/sound/Fsound.h"

class HalixSoundSystem;

class HalixStreamSound {
public:
    enum FadeMode : unsigned char { kNone = 0, kFadeIn = 1, kFadeOut = 2, kFinished = 7 };
    static constexpr unsigned kOpenMode = FSOUND_NORMAL | FSOUND_MPEGACCURATE;

    // `name` is the lower-case name under the music folder; `path` the file to open.
    HalixStreamSound(HalixSoundSystem& system, std::string path, std::string name);
    virtual ~HalixStreamSound();
    HalixStreamSound(const HalixStreamSound&) = delete;
    HalixStreamSound& operator=(const HalixStreamSound&) = delete;

    // False when the file is missing or cannot be opened as a stream (logged).
    bool Open(bool loop);
    void Close();
    void Play();
    void Stop();
    void SetVolume(unsigned char volume);
    void BeginFadeIn(double seconds);
    void BeginFadeOut(double seconds);
    void ClearFade() { BeginFade(kNone, 0.0); }
    // False once the stream has ended and must leave the playing list.
    bool Update(float dt);

    bool IsOpen() const { return m_Stream != nullptr; }
    bool IsPlaying() const;
    // Tracks named with "bg" keep a fixed volume and ignore later mutes.
    bool IsBackgroundTrack() const { return m_IsBackground; }
    const std::string& GetPath() const { return m_Path; }
    const std::string& GetName() const { return m_Name; }
    int GetChannel() const { return m_Channel; }
    unsigned char GetVolume() const { return m_Volume; }
    unsigned char GetFadeMode() const { return m_FadeMode; }

private:
    void BeginFade(unsigned char mode, double seconds);

    HalixSoundSystem& m_System;
    std::string m_Path;
    std::string m_Name;
    bool m_IsBackground = false;
    unsigned char m_Volume = 128;
    int m_Channel = -1;
    FSOUND_STREAM* m_Stream = nullptr;
    double m_FadeLength = 0.0;
    unsigned char m_FadeMode = kNone;
    double m_FadeElapsed = 0.0;
};

// FMOD 3's description of an FSOUND error code; "Unknown error" for any other code.
const char* GetFmodErrorText(int code);
