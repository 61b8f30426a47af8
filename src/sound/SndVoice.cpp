/*
 * Takes a sample from the resource manager, starts it on a sound channel and passes volume, mute
 * and 3D placement on to that channel. Acquire has to succeed before Play, which refuses to start
 * without m_Sample; Play then stores the channel that SetVolume, Stop and IsPlaying work on. A
 * successful Acquire keeps a resource reference until Release gives it back.
 */
#include "sound/SndVoice.h"

#include <ctime>

#include "core/FloatToInt.h"
#include "core/HalixResourceManager.h"
#include "sound/HalixSoundSample.h"
#include "sound/HalixSoundSystem.h"

// Touches fields alone: a running channel is not stopped, no reference is given back, and m_Handle
// and m_PoolIndex keep their values.
void SndVoice::Reset() {
    for (int i = 0; i < 3; ++i) m_Position[i] = m_Velocity[i] = 0.0f;
    m_Volume = 0;
    m_MaxDistance = 10.0f;
    m_MinDistance = 5.0f;
    m_Priority = 0;
    m_Is3D = true;
    m_StartTime = static_cast<int64_t>(std::time(nullptr));
    m_Distance = 0.0f;
    m_Muted = false;
    m_Sample = nullptr;
    ClearFade();
    m_VolumeScale = 1.0f;
    m_Channel = -1;
}

bool SndVoice::Acquire() {
    HalixResourceManager* manager = HalixResourceManager::GetInstance();
    if (!manager) return false;
    auto* sample = dynamic_cast<HalixSoundSample*>(manager->FindOrReloadResource(m_Handle));
    if (sample && sample->GetSample()) {
        m_Sample = sample->GetSample();
        m_Is3D = sample->Is3D();
        return true;
    }
    // A handle of another category still took a reference.
    manager->ReleaseResource(m_Handle);
    return false;
}

void SndVoice::Release() {
    if (HalixResourceManager* manager = HalixResourceManager::GetInstance())
        manager->ReleaseResource(m_Handle);
}

int SndVoice::Play(bool loop) {
    if (!m_Sample) return -1;
    m_StartTime = static_cast<int64_t>(std::time(nullptr));
    // Started paused, so that loop mode, volume, mute and 3D placement are in place before the
    // first sound is heard.
    m_Channel = FSOUND_PlaySoundEx(FSOUND_FREE, m_Sample, nullptr, true);
    if (m_Channel == -1) return -1;
    FSOUND_SetLoopMode(m_Channel, loop ? FSOUND_LOOP_NORMAL : FSOUND_LOOP_OFF);
    FSOUND_SetVolume(m_Channel, m_Volume);
    HalixSoundSystem* system = HalixSoundSystem::GetInstance();
    m_Muted = system && (system->IsSoundMuted() || system->IsMasterMuted());
    FSOUND_SetMute(m_Channel, m_Muted);
    if (m_Is3D) {
        FSOUND_3D_SetAttributes(m_Channel, m_Position, m_Velocity);
        FSOUND_3D_SetMinMaxDistance(m_Channel, m_MinDistance, m_MaxDistance);
    }
    if (!FSOUND_SetPaused(m_Channel, false)) {
        // A channel left paused would hold its slot for nothing.
        FSOUND_StopSound(m_Channel);
        m_Channel = -1;
        return -1;
    }
    return m_Channel;
}

void SndVoice::SetVolume(int volume) {
    if (m_Channel == -1) return;
    // m_Volume holds the scaled result, not the request: 200 at a scale of 0.5 stores 100, which a
    // later Play applies unscaled.
    m_Volume = FloatToInt(static_cast<float>(volume) * m_VolumeScale);
    FSOUND_SetVolume(m_Channel, m_Volume);
}

bool SndVoice::Stop() {
    if (!HoldsSampleAndChannel()) return false;
    // A channel that has already run out counts as stopped.
    return !FSOUND_IsPlaying(m_Channel) || FSOUND_StopSound(m_Channel);
}

bool SndVoice::IsPlaying() const {
    return m_Channel != -1 && FSOUND_IsPlaying(m_Channel);
}

void SndVoice::SetFade(int mode, float seconds, int target) {
    m_FadeMode = mode;
    m_FadeTotal = seconds;
    m_FadeRemaining = seconds;
    m_FadeTarget = target;
}
