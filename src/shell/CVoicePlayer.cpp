/*
 * Plays voice clips by file name or by text and keeps a repeat delay for each clip. A play call
 * builds its clip table on first use, checks the switches and options, finds the clip's entry,
 * tests its delay against the clock and hands the file to the sound service. The start is then
 * stamped into the entry, which holds the next one back. System clips are keyed by full path, text
 * clips by bare file name with the folder added only for playing. Message and text voices share
 * one table, so a start through either delays the other.
 */
#include "shell/CVoicePlayer.h"

#include <cmath>
#include <cstdio>

#include "core/CFeatureSwitch.h"
#include "core/ClientLog.h"
#include "core/HalixSystemClass.h"
#include "core/PerformanceTime.h"
#include "core/ServiceHub.h"
#include "shell/CGameOptionStore.h"
#include "sound/CZoneBgmPlayer.h"
#include "tables/CTextTable.h"

namespace {

constexpr const char* kVoiceFolder = "SystemVoice\\";
// This clip holds the zone music down while it speaks.
constexpr const char* kMusicHoldVoice = "m_voice_70315.wav";
constexpr int32_t kMusicHoldSeconds = 11;

float SystemVoiceInterval(int number) {
    switch (number) {
        case 2:
        case 3:
        case 8:
        case 11:
        case 12:
        case 13:
        case 15:
        case 16:
        case 17:
        case 18:
            return 1.4f;
        case 27:
        case 31:
            return 2.1f;
        case 29:
        case 30:
        case 33:
            return 2.6f;
        default:
            return 1.8f;
    }
}

bool Enabled(int feature) {
    return CFeatureSwitch::Instance().IsEnabled(static_cast<uint32_t>(feature));
}

// A clip may start when it never played or its delay has passed.
bool DelayPassed(const VoiceDelay& d, float now) {
    // With an interval of 1.8 and a last start at 10.0, the clip is free again once the clock
    // reads 11.8.
    return d.lastPlayed == 0.0f || now >= d.lastPlayed + d.interval;
}

// The text voices' stricter test: a clip that played and has no positive delay never starts again.
bool TextDelayPassed(const VoiceDelay& d, float now) {
    // At an interval of 0 a text voice plays once, while PlayMessageVoice, which uses DelayPassed
    // alone, may repeat the same clip at once.
    if (d.lastPlayed != 0.0f && !(d.interval > 0.0f)) return false;
    return DelayPassed(d, now);
}

}  // namespace

float CVoicePlayer::Now() {
    // The stamp in Play and the delay tests both read the time here, so they must stay on this one
    // function to remain comparable.
    if (HalixSystemClass* clock = HalixSystemClass::GetInstance())
        return static_cast<float>(clock->GetElapsedTime());
    return static_cast<float>(GetPerformanceTime());
}

int CVoicePlayer::Play(const std::string& name, VoiceDelay& delay) {
    int channel = Services().Sound().PlayInterfaceSound(name.c_str(), false, 0.0f);
    // Stamped whatever channel comes back, so the delay runs from the attempt.
    delay.lastPlayed = Now();
    return channel;
}

void CVoicePlayer::BuildSystemVoiceTable() {
    for (int number = 1; number <= kSystemVoiceCount; ++number) {
        char name[64];
        std::snprintf(name, sizeof name, "%ssys_voice%02d.wav", kVoiceFolder, number);
        m_SystemVoices.emplace(name, VoiceDelay{SystemVoiceInterval(number), 0.0f});
    }
    m_SystemBuilt = true;
}

void CVoicePlayer::BuildMessageVoiceTable() {
    // The text table has to exist before the first message or text voice is asked for: the flag is
    // set first, so without a table the map stays empty and the play methods do not build it
    // again.
    m_MessageBuilt = true;
    if (!g_pTextTable) return;
    for (const TextEntry& entry : g_pTextTable->GetTexts()) {
        float interval = entry.RepeatDelay();
        // A NaN interval would make the comparison in DelayPassed false for good after the first
        // play, so 0 replaces it.
        if (!std::isfinite(interval)) {
            ClientLogOnce("voice.delay", "voices: text %d has no usable repeat delay; 0 is used", entry.id);
            interval = 0.0f;
        }
        // A name already present keeps its first entry.
        for (std::string_view file : {entry.voiceA, entry.voiceB})
            if (!file.empty()) m_MessageVoices.emplace(std::string(file), VoiceDelay{interval, 0.0f});
    }
}

int CVoicePlayer::ChosenVoiceSet(int feature) {
    const CGameOptionStore* options = CGameOptionStore::GetInstance();
    if (!options || !options->m_VoicesOn || !Enabled(feature)) return -1;
    // Set 0 wins when both sets are switched on.
    if (options->m_VoiceSet0) return 0;
    if (options->m_VoiceSet1) return 1;
    return -1;
}

int CVoicePlayer::PlaySystemVoice(const char* name, bool voicesOn) {
    if (!m_SystemBuilt) BuildSystemVoiceTable();
    if (!voicesOn || !Enabled(kSystemVoiceFeature) || !name) return -1;
    auto it = m_SystemVoices.find(name);
    if (it == m_SystemVoices.end() || !DelayPassed(it->second, Now())) return -1;
    return Play(it->first, it->second);
}

int CVoicePlayer::PlayMessageVoice(const char* text) {
    if (!m_MessageBuilt) BuildMessageVoiceTable();
    const int set = ChosenVoiceSet(kMessageVoiceFeature);
    if (set < 0 || !text || !g_pTextTable) return -1;
    const std::string file = g_pTextTable->GetVoiceFileByText(text, set);
    if (file.empty()) return -1;
    auto it = m_MessageVoices.find(file);
    if (it == m_MessageVoices.end() || !DelayPassed(it->second, Now())) return -1;
    return Play(kVoiceFolder + file, it->second);
}

int CVoicePlayer::PlayTextVoice(int32_t textId) {
    if (!m_MessageBuilt) BuildMessageVoiceTable();
    const int set = ChosenVoiceSet(kTextVoiceFeature);
    if (set < 0 || !g_pTextTable) return -1;
    const std::string file = g_pTextTable->GetVoiceFile(textId, set);
    if (file.empty()) return -1;
    auto it = m_MessageVoices.find(file);
    if (it == m_MessageVoices.end()) return -1;

    const float now = Now();
    // Clips started by PlayMessageVoice count here too: one with an interval of 5 started at 100
    // blocks the text voices until 105.
    if (Enabled(kAllVoicesWaitFeature)) {
        // No clip may start while any clip is still within its delay.
        for (const auto& [other, delay] : m_MessageVoices)
            if (!TextDelayPassed(delay, now)) return -1;
    } else if (!TextDelayPassed(it->second, now)) {
        return -1;
    }

    if (file == kMusicHoldVoice)
        if (CZoneBgmPlayer* music = CZoneBgmPlayer::GetInstance()) {
            const CGameOptionStore* options = CGameOptionStore::GetInstance();
            music->StartMusicRamp(kMusicHoldSeconds, options ? options->m_MusicVolume / 100 : 0, 1);
        }
    return Play(kVoiceFolder + file, it->second);
}
