/*
 * Plays a music file as an FMOD stream and moves its volume through linear fades. Open has to
 * succeed before Play does anything; Play then takes a channel and enters the stream in the sound
 * system's playing list, which Stop leaves again. Update advances the fade from the elapsed time
 * and answers false once it has closed the stream. Fade levels are measured against the system's
 * current music channel volume, so a change of that volume shows in a running fade.
 */
#include "sound/HalixStreamSound.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/HalixException.h"
#include "platform/win32/Paths.h"
#include "sound/HalixSoundSystem.h"

namespace {
constexpr const char* kStreamSource = "Render/HalixStreamSound";

void ReportStream(const std::string& text, int line) {
    HalixException(10, text, "no function info", kStreamSource, line);
}
}  // namespace

const char* GetFmodErrorText(int code) {
    static const char* const kTexts[] = {
        "No errors",
        "Cannot call this command after FSOUND_Init.  Call FSOUND_Close first.",
        "This command failed because FSOUND_Init was not called",
        "Error initializing output device.",
        "The output device is already in use and cannot be reused.",
        "Playing the sound failed.",
        "Soundcard does not support the features needed for this soundsystem (16bit stereo output)",
        "Error setting cooperative level for hardware.",
        "Error creating hardware sound buffer.",
        "File not found",
        "Unknown file format",
        "Error loading file",
        "Not enough memory or resources",
        "The version number of this file format is not supported",
        "An invalid parameter was passed to this function",
        "Tried to use an EAX command on a non EAX enabled channel or output.",
        "Failed to allocate a new channel",
        "Recording is not supported on this machine",
        "Required Mediaplayer codec is not installed",
    };
    // The table holds 19 texts, so codes 0 to 18 are valid indexes; 9 gives "File not found". The
    // order of the texts is the meaning of the codes and must not change.
    if (code < 0 || code >= static_cast<int>(std::size(kTexts))) return "Unknown error";
    return kTexts[code];
}

HalixStreamSound::HalixStreamSound(HalixSoundSystem& system, std::string path, std::string name)
    : m_System(system), m_Path(std::move(path)), m_Name(std::move(name)) {
    // Decided on the name under the music folder, not on the whole path: an install folder whose
    // name holds "bg" would otherwise pin every track.
    m_IsBackground = m_Name.find("bg") != std::string::npos;
}

HalixStreamSound::~HalixStreamSound() {
    Close();
}

// An open stream counts as success and keeps the loop mode it already has.
bool HalixStreamSound::Open(bool loop) {
    if (m_Stream) return true;
    // The trial open only separates a missing file from one FMOD rejects, so that each gets its
    // own log text.
    if (FILE* file = win32::OpenRegularFile(m_Path)) {
        std::fclose(file);
    } else {
        ReportStream(m_Path + " ..file not found..", __LINE__);
        return false;
    }
    m_Stream = FSOUND_Stream_Open(m_Path.c_str(), kOpenMode, 0, 0);
    if (!m_Stream) {
        ReportStream(m_Path + " " + GetFmodErrorText(FSOUND_GetError()) + " \n", __LINE__);
        return false;
    }
    if (loop) FSOUND_Stream_SetMode(m_Stream, FSOUND_LOOP_NORMAL);
    return true;
}

// Stops the channel before the stream it plays from is closed. The cleared fields make a second
// call do nothing. The playing list is not touched here.
void HalixStreamSound::Close() {
    if (m_Stream && m_Channel != -1 && FSOUND_IsPlaying(m_Channel)) FSOUND_StopSound(m_Channel);
    if (m_Stream) FSOUND_Stream_Close(m_Stream);
    m_Stream = nullptr;
    m_Channel = -1;
}

bool HalixStreamSound::IsPlaying() const {
    return m_Channel != -1 && FSOUND_IsPlaying(m_Channel);
}

void HalixStreamSound::Play() {
    if (!m_Stream) return;
    // Starts paused, so that volume, priority and mute are in place before anything is heard.
    m_Channel = FSOUND_Stream_PlayEx(FSOUND_FREE, m_Stream, nullptr, true);
    if (m_Channel == -1) return;
    FSOUND_SetVolume(m_Channel, m_Volume);
    // 255 is FMOD's highest priority, which keeps effect samples from taking the music's channel.
    FSOUND_SetPriority(m_Channel, 255);
    FSOUND_SetMute(m_Channel, m_System.IsMusicMuted() || m_System.IsMasterMuted());
    FSOUND_SetPaused(m_Channel, false);
    m_System.AddPlayingStream(this);
}

void HalixStreamSound::Stop() {
    if (!m_Stream) return;
    if (m_Channel != -1) FSOUND_StopSound(m_Channel);
    m_System.RemovePlayingStream(this);
}

// The value is kept even with no channel, and the next Play applies it.
void HalixStreamSound::SetVolume(unsigned char volume) {
    m_Volume = volume;
    if (m_Stream && m_Channel != -1) FSOUND_SetVolume(m_Channel, m_Volume);
}

// Only sets the fade state; the volume first changes in the next Update.
void HalixStreamSound::BeginFade(unsigned char mode, double seconds) {
    m_FadeMode = mode;
    m_FadeLength = seconds;
    m_FadeElapsed = 0.0;
}

void HalixStreamSound::BeginFadeIn(double seconds) {
    BeginFade(kFadeIn, seconds);
}

void HalixStreamSound::BeginFadeOut(double seconds) {
    BeginFade(kFadeOut, seconds);
}

bool HalixStreamSound::Update(float dt) {
    if (!IsPlaying()) {
        m_FadeMode = kFinished;
        Close();
        return false;
    }
    const int full = m_System.GetMusicChannelVolume();
    if (m_FadeMode == kFadeIn) {
        // With a music volume of 200 and a 2 second fade, 0.5 seconds elapsed gives level 50 here
        // and 150 in the fade-out below.
        if (m_FadeElapsed > m_FadeLength) {
            m_FadeMode = kNone;
            return true;
        }
        int level = std::min(full, static_cast<int>(m_FadeElapsed / m_FadeLength * full));
        // Clamped before narrowing, because 256 would wrap to 0 in an unsigned char.
        SetVolume(static_cast<unsigned char>(std::clamp(level, 0, 255)));
    } else if (m_FadeMode == kFadeOut) {
        if (m_FadeElapsed > m_FadeLength) {
            Close();
            m_FadeMode = kFinished;
            return false;
        }
        int level = std::max(0, static_cast<int>(full - m_FadeElapsed / m_FadeLength * full));
        SetVolume(static_cast<unsigned char>(std::min(level, 255)));
    } else {
        return true;
    }
    // Time is added after the level is set, so the first Update shows the fade's starting level. A
    // negative, infinite or NaN step leaves the fade where it is.
    if (std::isfinite(dt) && dt > 0.0f) m_FadeElapsed += dt;
    return true;
}
