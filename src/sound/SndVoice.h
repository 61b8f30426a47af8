#pragma once
// One sample voice of the cache: the sample resource it holds, the channel it plays on, and the
// volume, 3D placement and fade state of that channel.
#include <cstdint>

#include "core/ResHandle.h"
#include "platform/sound/Fsound.h"

class SndVoice {
public:
    enum FadeMode { kFadeNone = 0, kFadeIn = 1, kFadeOut = 2 };

    explicit SndVoice(int poolIndex = 0) : m_PoolIndex(poolIndex) { Reset(); }
    virtual ~SndVoice() = default;

    void Reset();
    // Locks the sample resource of m_Handle; false (reference given back) when it has no sample.
    bool Acquire();
    void Release();
    // Starts the sample on a free channel; the channel or -1.
    int Play(bool loop);
    void SetVolume(int volume);
    // True when the channel is silent afterwards; false without a sample or a channel.
    bool Stop();
    bool HoldsSampleAndChannel() const { return m_Sample && m_Channel != -1; }
    bool IsPlaying() const;
    void SetFade(int mode, float seconds, int target);
    void ClearFade() { SetFade(kFadeNone, 0.0f, 0); }

    int m_PoolIndex;
    ResHandle m_Handle;
    FSOUND_SAMPLE* m_Sample = nullptr;
    int m_Volume = 0;
    float m_VolumeScale = 1.0f;
    int m_Channel = -1;
    int m_Priority = 0;
    bool m_Is3D = true;
    int64_t m_StartTime = 0;
    float m_Distance = 0.0f;
    float m_MaxDistance = 10.0f;
    float m_MinDistance = 5.0f;
    float m_Position[3] = {};
    float m_Velocity[3] = {};
    bool m_Muted = false;
    float m_FadeTotal = 0.0f;
    float m_FadeRemaining = 0.0f;
    int m_FadeMode = kFadeNone;
    int m_FadeTarget = 0;
};
